#pragma once

#include <QDialog>

class TLumarControl : public QDialog {
    Q_OBJECT
public:
    explicit TLumarControl(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
};

extern TLumarControl* LumarControl;

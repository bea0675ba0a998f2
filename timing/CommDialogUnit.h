#pragma once

#include <QDialog>

class TCommdialog : public QDialog {
    Q_OBJECT
public:
    explicit TCommdialog(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
};

extern TCommdialog* Commdialog;

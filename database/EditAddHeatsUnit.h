#pragma once

#include <QDialog>

class TEditAddHeats : public QDialog {
    Q_OBJECT
public:
    explicit TEditAddHeats(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
};

extern TEditAddHeats* EditAddHeats;

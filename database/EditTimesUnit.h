#pragma once

#include <QDialog>

class TEditTimes : public QDialog {
    Q_OBJECT
public:
    explicit TEditTimes(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
};

extern TEditTimes* EditTimes;

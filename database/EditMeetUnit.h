#pragma once

#include <QDialog>

class TEditMeet : public QDialog {
    Q_OBJECT
public:
    explicit TEditMeet(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
};

extern TEditMeet* EditMeet;

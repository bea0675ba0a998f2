#pragma once

#include <QDialog>

class TEditSession : public QDialog {
    Q_OBJECT
public:
    explicit TEditSession(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
};

extern TEditSession* EditSession;

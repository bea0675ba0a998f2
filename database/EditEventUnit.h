#pragma once

#include <QDialog>

class TEditEvent : public QDialog {
    Q_OBJECT
public:
    explicit TEditEvent(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
};

extern TEditEvent* EditEvent;

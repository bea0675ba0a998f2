#pragma once

#include <QDialog>

class TShowMessageNBForm : public QDialog {
    Q_OBJECT
public:
    explicit TShowMessageNBForm(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
};

extern TShowMessageNBForm* ShowMessageNBForm;

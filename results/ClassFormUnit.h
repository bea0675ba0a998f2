#pragma once

#include <QDialog>

class TClassForm : public QDialog {
    Q_OBJECT
public:
    explicit TClassForm(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
};

extern TClassForm* ClassForm;

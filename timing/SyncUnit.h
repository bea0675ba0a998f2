#pragma once

#include <QDialog>

class TSyncForm : public QDialog {
    Q_OBJECT
public:
    explicit TSyncForm(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
};

extern TSyncForm* SyncForm;

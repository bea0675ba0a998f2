#pragma once

#include <QDialog>

class TImportLenForm : public QDialog {
    Q_OBJECT
public:
    explicit TImportLenForm(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
};

extern TImportLenForm* ImportLenForm;

#pragma once

#include <QDialog>

class TWinGrodanImportForm : public QDialog {
    Q_OBJECT
public:
    explicit TWinGrodanImportForm(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
};

extern TWinGrodanImportForm* WinGrodanImportForm;

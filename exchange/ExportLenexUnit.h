#pragma once

#include <QDialog>

class TExportLenForm : public QDialog {
    Q_OBJECT
public:
    explicit TExportLenForm(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
};

extern TExportLenForm* ExportLenForm;

#pragma once

#include "exchange/TextImportDialog.h"

// A WinGrodan start-list report before it is imported. The box shows the
// report as loaded; "Import" reads the working copy Lines, which the parser
// consumes.
class TWinGrodanImportForm : public TTextImportDialog {
    Q_OBJECT
public:
    explicit TWinGrodanImportForm(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
    // Loads an existing file into the box and Lines; a missing file changes
    // nothing. Returns FileName.
    QString LoadFile(const QString& fileName);
    // Fills ImportMeet from Lines; false (and shown) when the report cannot be read.
    bool ImportStartlist();

    // The file last loaded.
    QString FileName;
    // The report's lines not read yet.
    QStringList Lines;

protected:
    bool Parse() override { return ImportStartlist(); }
};

extern TWinGrodanImportForm* WinGrodanImportForm;

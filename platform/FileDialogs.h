#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Open and save dialogs as components of a form: they keep their filter, title,
// file name, default extension and folder between uses, so that the language
// file can set the filter and title and callers preset the file name. The
// filter is kept in the pipe form of the language file
// ("Tarvelon database|*.tdb|All files|*.*"); the dialog itself runs through the
// replaceable FileDialogService.
namespace platform {

// "Text Files|*.txt; *.csv|All|*.*" -> "Text Files (*.txt *.csv);;All (*.*)".
QString qtFilterFromPipeFilter(const QString& pipeFilter);

// The user's documents folder (else the home folder): where a file dialog
// starts when its caller names no folder, never the program's folder, where
// an installed program cannot write.
QString documentsFolder();

class TFileDialogBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QString Filter;
    QString Title;
    QString FileName;
    QString DefaultExt;
    QString InitialDir;

    // Runs the dialog; true with FileName set when the operator chose a file.
    virtual bool Execute() = 0;

protected:
    // Where the dialog starts: InitialDir, else FileName when it is absolute,
    // else FileName (or nothing) in the documents folder.
    QString startFolder() const;
    // FileName with DefaultExt appended when the chosen name has no extension.
    QString withDefaultExt(const QString& chosen) const;
};

class TOpenDialog : public TFileDialogBase {
    Q_OBJECT
public:
    using TFileDialogBase::TFileDialogBase;
    bool Execute() override;

    // With AllowMultiSelect the operator may choose several files: Files
    // holds them in the dialog's order and FileName the first.
    bool AllowMultiSelect = false;
    QStringList Files;
};

class TSaveDialog : public TFileDialogBase {
    Q_OBJECT
public:
    using TFileDialogBase::TFileDialogBase;
    bool Execute() override;
};

} // namespace platform

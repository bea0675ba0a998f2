#pragma once

#include "platform/LogSink.h"

#include <QString>
#include <QStringList>

#include <memory>

class CompetitionDatabase;
class TLenexImporter;
class TMainTexts;
struct TSettings;

// What the import of Lenex files sees of the main window.
class TLenexFileImportView {
public:
    virtual ~TLenexFileImportView() = default;

    // The files the operator chooses in the Lenex file dialog, several at
    // once; none when the dialog is cancelled. Throws what the dialog throws.
    virtual QStringList ChooseFiles() = 0;
    // A message box with OK.
    virtual void ShowMessage(const QString& text, const QString& caption) = 0;
    // The busy cursor on or off.
    virtual void SetBusy(bool busy) = 0;
    // The Splash poll (which imports through the same window) on or off.
    virtual void SetSplashPoll(bool on) = 0;
};

// The import of the Lenex files the operator chooses: .lef files and the
// .lef files of .lxf archives, gathered in one working folder and imported
// one after the other through the Lenex import window, with the main
// window's tables closed meanwhile and opened again afterwards, so that the
// navigation reads its lists again. The Splash poll is paused from before
// the file dialog until the end, and runs again afterwards when the Splash
// exchange is on, whatever happened in between.
class TLenexFileImport {
public:
    struct Parts {
        CompetitionDatabase* database; // null while there is none
        TLenexImporter* importer;      // null while there is none
        const TSettings& settings;
        const TMainTexts& texts;
        // The zip library's folder of the global settings file (empty: the program's folder).
        QString zipLibraryFolder;
        // The last error text.
        QString& errorText;
        std::unique_ptr<TLenexFileImportView> view;
        // The program log, and its file alone.
        LogSink log;
        LogSink fileLog;
    };

    explicit TLenexFileImport(Parts parts);

    void ImportChosenFiles();

private:
    void importStaged(const QStringList& files);
    void log(const QString& line) const;

    Parts parts_;
};

#pragma once

#include "lenex/LenexImport.h"
#include "platform/LogSink.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class CompetitionDatabase;
class TMainTexts;
struct TSettings;

// The Lenex import window (TImportLenForm) as the imports drive it: its
// tables on a connection, the import of one file after another, and the
// operator's Cancel.
class TLenexImporter {
public:
    virtual ~TLenexImporter() = default;

    // Attaches the import's tables and its query to a connection and opens the tables.
    virtual void AttachAndOpen(const QSqlDatabase& connection) = 0;
    virtual void CloseTables() = 0;
    // The words for an event's gender: "female", "male", "mixed", "all".
    virtual void SetGenderWords(const std::array<QString, 4>& words) = 0;
    // The lanes the main window shows: entries placed outside them are named.
    virtual void SetShownLanes(const TShownLanes& lanes) = 0;
    // Between BeginBatch and EndBatch the window stays up from one file to the next.
    virtual void BeginBatch() = 0;
    virtual void EndBatch() = 0;
    // False when the file was not found.
    virtual bool ImportLenex(const QString& path) = 0;
    // The operator clicked Cancel.
    virtual bool CancelImport() const = 0;
};

// The import's tables on a connection for the length of one import: attached
// and opened on construction, closed again on every way out.
class TLenexImportTablesOpen {
public:
    TLenexImportTablesOpen(TLenexImporter& importer, const QSqlDatabase& connection);
    ~TLenexImportTablesOpen();
    TLenexImportTablesOpen(const TLenexImportTablesOpen&) = delete;
    TLenexImportTablesOpen& operator=(const TLenexImportTablesOpen&) = delete;

private:
    TLenexImporter& importer_;
};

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

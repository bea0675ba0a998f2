#pragma once

#include "database/SqlRunner.h"
#include "platform/DataSet.h"
#include "platform/LogSink.h"
#include "platform/RowSet.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <functional>

class TRegTools;
class TMainTexts;

// The competition database the program works on: one SQLite file (.tdb) made
// from the template Empty.tdb of the program folder. This object owns the
// connection, the main window's tables with their master/detail links and data
// sources, and the shared query and command through which nearly every part
// of the program reads and writes.
//
// It opens a file (LoadDatabase), lets the operator choose an existing file
// (Open1Click) or create a new one from the template (NewFileClick), and keeps
// the path of the database opened last in the settings ("Used Database").
//
// A file that is not a competition database is never written to: the open
// checks its tables before it changes anything in it.
//
// The object is the program's one SQL runner: Query and Command are the
// shared query and command.
// Where the program remembers the database file in use ("Used Database"):
// the owner reads and writes it through the settings values. Either may be
// empty: nothing is then remembered.
struct TUsedDatabaseSetting {
    std::function<QString()> read;
    std::function<void(const QString& file)> write;
};

class CompetitionDatabase : public TSqlRunner {
public:
    // Who started Open1Click or NewFileClick.
    enum class Caller {
        Menu,       // the operator, from the menu
        StartUp,    // the start-up, which has no database yet
        NewAborted, // the start-up's new-file dialog was cancelled
    };

    CompetitionDatabase(TUsedDatabaseSetting usedDatabase, const TMainTexts& texts, LogSink log);
    ~CompetitionDatabase() override;
    CompetitionDatabase(const CompetitionDatabase&) = delete;
    CompetitionDatabase& operator=(const CompetitionDatabase&) = delete;

    // --- what the owner supplies ---------------------------------------------
    // Stores the text of the last failure (the main window's ErrorText).
    std::function<void(const QString& text)> onErrorText;
    // Sets the window caption after a successful open.
    std::function<void(const QString& caption)> onCaption;
    // Forgets the navigation's current rows before another database opens.
    std::function<void()> onResetNavigation;
    // Ends the program: the start-up found no database and the operator
    // cancelled both dialogs.
    std::function<void()> onTerminate;
    // The open and save dialogs: the folder to start in and the file name to
    // preset; an empty result means cancelled. Unset, they run through the
    // platform's file dialog service.
    std::function<QString(const QString& folder, const QString& fileName)> chooseExistingFile;
    std::function<QString(const QString& folder, const QString& fileName)> chooseNewFile;

    QString ProgramCaption;     // the caption the file name is appended to
    QString CommonDocumentsDir; // where the dialogs start without a database
    QString ProgramDir;         // where Empty.tdb lies; the program's folder by default

    // --- open and create -------------------------------------------------------
    // Opens a database file. False when the file does not exist or could not
    // be opened as a competition database (the operator was told). The file
    // is checked before the open database is closed: a refused file leaves
    // that database open and "Used Database"; without an open database
    // "Used Database" is emptied. A table that fails to open after the file
    // was accepted is reported, and the result is still true. A file that
    // another program holds locked is offered again (Retry) until the
    // operator cancels; "Used Database" then stays and the result is false.
    bool LoadDatabase(const QString& path);
    void Open1Click(Caller caller);
    void NewFileClick(Caller caller);

    // Closes the tables, the shared query and the connection.
    void CloseDatabase();

    bool isOpen() const;
    QSqlDatabase connection() const;
    // The name of the connection, fixed for the object's life (also while closed).
    const QString& connectionName() const { return connectionName_; }
    // The file of the open database; empty when none is open.
    const QString& fileName() const { return fileName_; }

    // --- the shared query and command -----------------------------------------
    // Runs a SELECT with its values bound in order. The rows stay current in
    // SQLADOQuery1 until the next call and are also returned, fully read, so a
    // caller that runs another query while it reads keeps its rows. A failure
    // is logged and shown once; the shared query is then closed and nothing is
    // returned.
    platform::RowSet SendSQLQry(const QString& statement, const QVariantList& values = {});
    // Runs a statement without rows. A failure is logged and shown once
    // (the text ends with " Command:" and the statement); the result tells
    // whether it ran. insertedId receives the id of an inserted row.
    bool SendSQLCmd(const QString& statement, const QVariantList& values = {}, qint64* insertedId = nullptr);
    // The same statement, for a caller on a path that must not stop for the
    // operator: nothing is logged or shown; a failure's reason is returned,
    // empty when the statement ran.
    QString TryCommand(const QString& statement, const QVariantList& values = {}, qint64* insertedId = nullptr);

    // Runs work, whose statements go through TryCommand, as one transaction:
    // committed when work returns no failure, else rolled back. The failure's
    // reason, empty when committed; nothing is logged or shown.
    QString TryInOneTransaction(const std::function<QString()>& work);

    // Between Begin and End (nested pairs count), a failure is logged and
    // becomes the error text as always, but no box is shown, and a lock
    // another program holds on the file costs a statement a short wait
    // (ShortBusyMilliseconds) instead of seconds: for a path that must not
    // wait, such as a time being recorded.
    void BeginQuietFailures();
    void EndQuietFailures();
    static constexpr int ShortBusyMilliseconds = 100;

    // The same two as the runner the navigation and the editors' logic take.
    TSqlRows Query(const QString& statement, const QVariantList& values = {}) override
    {
        return SendSQLQry(statement, values);
    }
    bool Command(const QString& statement, const QVariantList& values = {}, qint64* insertedId = nullptr) override
    {
        return SendSQLCmd(statement, values, insertedId);
    }
    bool IsOpen() const override { return isOpen(); }

    // --- the main window's tables -------------------------------------------
    platform::DataSet SQLADOQuery1;
    platform::DataSet MeetADOTable;
    platform::DataSet SessionADOTable;
    platform::DataSet EventADOTable;
    platform::DataSet HeatADOTable;
    platform::DataSet AgeGroupADOTable;
    platform::DataSet LanesADOTable;
    platform::DataSet TimesADOTable;
    platform::DataSet CompetitorsADOTable;
    platform::DataSet RelayTeamADOTable;
    platform::DataSet RecordsADOTable;

    platform::DataSource MeetDataSource;
    platform::DataSource SessionDataSource;
    platform::DataSource EventDataSource;
    platform::DataSource HeatDataSource;
    platform::DataSource AgeGroupDataSource;
    platform::DataSource LanesDataSource;
    platform::DataSource TimesDataSource;
    platform::DataSource CompetitorsDataSource;
    platform::DataSource RelayTeamDataSource;
    platform::DataSource RecordsDataSource;

    // The statement that adds the record lists to a database without them.
    static const QString CreateRecordsTable;
    // The template's file name in the program folder.
    static const QString TemplateFileName;

private:
    void log(const QString& text) const;
    void setErrorText(const QString& text);
    void showError(const QString& text);
    void reportFailure(const QString& text);
    void clearUsedDatabase();
    void rememberUsedDatabase(const QString& file);
    QString usedDatabase();
    QString startFolder() const;
    void closeTables();
    void openTables();
    // Opens a file already proved a competition database on the connection,
    // switches its journal and brings its schema up to date.
    void openCompetitionFile(const QString& file);
    bool copyTemplate(const QString& target);
    // How long a statement waits for another connection's lock, now.
    void setBusyWait(int milliseconds);

    TUsedDatabaseSetting usedDatabase_;
    const TMainTexts& texts_;
    LogSink log_;
    QString connectionName_;
    QString fileName_;
    QString lastNewFileName_;
    int quiet_ = 0;
};

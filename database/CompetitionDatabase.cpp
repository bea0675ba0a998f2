/*
 * Owns the named SQLite connection to the competition file and the data sets that work on it, and
 * lets the operator choose, create and load such a file. Loading runs in stages: a check on a
 * second connection, closing the current database, opening and upgrading the new file, then
 * opening its tables. A file refused by the check leaves the current database open; after that
 * stage the old one is gone. Statements run through a shared query or a command that either
 * reports its failure or returns it as text. Reported failures meet in reportFailure, where a
 * counter of quiet sections holds back the message box.
 */
#include "database/CompetitionDatabase.h"

#include "database/FullDiskRetry.h"
#include "database/MeetLevelLinks.h"
#include "database/SchemaVersions.h"
#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "platform/FileDialogService.h"
#include "platform/MessageBoxService.h"
#include "platform/SqlText.h"
#include "platform/WholeFileSave.h"
#include "foundations/MainTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QScopeGuard>

namespace {


const QString databaseFilter = QStringLiteral("Tarvelon database (*.tdb)");
const QString databaseSuffix = QStringLiteral("tdb");
const QString openTitle = QStringLiteral("open existing Tarvelon database");
const QString saveTitle = QStringLiteral("save new Tarvelon database");
const QString nonCompetitionHint = QStringLiteral(" MAYBE YOU TRIED TO OPEN A NON-Tarvelon DATABASE");

// Text indexes of the main window's table.
constexpr int overwriteFileText = 16;
constexpr int fileExistsText = 17;
constexpr int newCompetitionText = 73;

// The tables the main window opens, in this order, with the name its messages
// use and whether a failure empties "Used Database" at once.
// The columns name those that tie the tables together and that every part of
// the program relies on: a file whose tables lack them is someone else's.
struct TableStep {
    // A pointer to member names the table without an object, so one constant list serves the
    // check, which has no CompetitionDatabase, and openTables, which applies it to its own object.
    platform::DataSet CompetitionDatabase::*table;
    const char* tableName;
    const char* label;
    bool emptiesUsedDatabase;
    std::initializer_list<const char*> columns;
};

// Records is not in this list, so the check accepts a file without it and openTables does not open
// it.
const TableStep tableSteps[] = {
    {&CompetitionDatabase::MeetADOTable, "Meet", "Meet", false, {"ID", "Name", "EntryDate"}},
    {&CompetitionDatabase::SessionADOTable, "Sessions", "Session", true, {"ID", "MeetID", "SessionNumber", "Course"}},
    {&CompetitionDatabase::AgeGroupADOTable, "AgeGroup", "Age Group", true, {"ID", "EventID", "AgeMin", "AgeMax"}},
    {&CompetitionDatabase::EventADOTable, "Event", "Event", true, {"ID", "SessionID", "EventNr", "Distance"}},
    {&CompetitionDatabase::HeatADOTable, "Heat", "Heat", true, {"ID", "EventID", "HeatNumber", "Finished"}},
    {&CompetitionDatabase::LanesADOTable, "Lanes", "Lanes", true, {"ID", "HeatID", "LaneNr", "Status"}},
    {&CompetitionDatabase::CompetitorsADOTable, "Competitors", "Competitors", true, {"ID", "FirstName", "LastName"}},
    {&CompetitionDatabase::RelayTeamADOTable, "RelayTeam", "RelayTeam", true, {"ID", "TeamName"}},
    {&CompetitionDatabase::TimesADOTable, "Times", "Times", true, {"ID", "LaneID", "DayTime", "Channel"}},
};

// How long the check of a file waits for a lock another program holds before
// the operator is asked, and how long every later statement waits (outside
// the quiet paths, which wait ShortBusyMilliseconds).
constexpr int checkBusyMilliseconds = 1000;
constexpr int busyMilliseconds = 5000;

// Another connection holds a lock on the file: the file is fine, only busy.
class EDatabaseInUse : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// The engine could not read the file at all; the text names the file.
class EDatabaseUnreadable : public std::exception {
public:
    explicit EDatabaseUnreadable(const QString& text) : what_(text.toLocal8Bit()) {}
    const char* what() const noexcept override { return what_.constData(); }

private:
    // The bytes are stored because what() returns a pointer into them, which must stay valid as
    // long as the exception lives.
    QByteArray what_;
};

// A competition database written by a newer program.
class EDatabaseTooNew : public std::exception {
public:
    explicit EDatabaseTooNew(int version) : version(version) {}
    const char* what() const noexcept override { return "newer database"; }
    int version;
};

bool isBusy(const QSqlError& error)
{
    bool ok = false;
    // SQLite's extended result codes carry the primary code in their low byte: 261 & 0xff is 5, so
    // the special forms of "busy" are recognised too. A code that is not a number leaves ok false,
    // and then only the text decides.
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    return (ok && (code == 5 || code == 6)) // SQLITE_BUSY, SQLITE_LOCKED
        || error.databaseText().contains(QLatin1String("database is locked"), Qt::CaseInsensitive);
}

// Raises the failure of a statement of the check, telling a busy file apart.
[[noreturn]] void raise(const QSqlError& error, const QString& file)
{
    // A busy file gets its own type because LoadDatabase offers a retry for it, while any other
    // failure refuses the file.
    if (isBusy(error))
        throw EDatabaseInUse(platform::sqlErrorText(error));
    throw EDatabaseUnreadable(platform::sqlErrorText(error) + QStringLiteral(": ") + QDir::toNativeSeparators(file));
}

// Proves a file a competition database of a version this program reads, on a
// connection of its own and without writing to it, so the database that is
// open stays open until the file is accepted. Throws EDatabaseInUse while
// another program holds a lock on it, EDatabaseTooNew for a newer file, and
// the reason for any other file.
void checkCompetitionFile(const QString& connectionName, const QString& file, const LogSink& log)
{
    // The connection goes once its last handle is gone, also on a throw.
    const auto removeAfter = qScopeGuard([&connectionName] { QSqlDatabase::removeDatabase(connectionName); });
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(checkBusyMilliseconds));
    // Locals are destroyed in reverse order: the queries, then this close, then the handle, and
    // last the guard that removes the connection. The handle must stay declared after that guard,
    // since Qt expects no handle to be left when a connection is removed.
    const auto closeAfter = qScopeGuard([&db] { db.close(); });
    if (!db.open())
        raise(db.lastError(), file);

    // SQLite does not read a file's content when it opens it, so a file that is no database
    // usually fails at this first query and not at open().
    QSqlQuery names(db);
    if (!names.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        raise(names.lastError(), file);
    QStringList tables;
    while (names.next())
        tables.append(names.value(0).toString());
    // Finishing the query ends its read of the file before the further statements run on this
    // connection.
    names.finish();
    const auto hasTable = [&tables](const QString& name) { return tables.contains(name, Qt::CaseInsensitive); };
    for (const TableStep& step : tableSteps) {
        const QString table = QString::fromLatin1(step.tableName);
        // All missing columns of a table are collected before the file is refused, so the message
        // names them together. The columns are read only for a table that exists; an absent one is
        // reported as "no such table".
        QStringList missing;
        if (hasTable(table)) {
            const QSqlRecord columns = db.record(table);
            for (const char* column : step.columns)
                if (!columns.contains(QString::fromLatin1(column)))
                    missing << QString::fromLatin1(column);
        }
        if (!hasTable(table) || !missing.isEmpty()) {
            const QString reason = QStringLiteral("Could not open ") + QString::fromLatin1(step.label)
                + QStringLiteral(" Table: ") + QDir::toNativeSeparators(file) + QStringLiteral(": ")
                + (missing.isEmpty() ? QStringLiteral("no such table: ") + table
                                     : QStringLiteral("the table has no column ")
                                           + missing.join(QStringLiteral(", ")));
            // The reason is logged without the hint; the exception carries both.
            if (log)
                log(reason);
            throw EDatabaseError(reason + nonCompetitionHint);
        }
    }

    const int version = schema::VersionOf(db);
    // A negative version means it could not be read; the error may again be a lock, which raise()
    // tells apart.
    if (version < 0)
        raise(db.lastError(), file);
    // An older version passes, because openCompetitionFile upgrades it later on the real
    // connection.
    if (version > schema::CurrentVersion)
        throw EDatabaseTooNew(version);

    // A program that holds the write lock would block every time stored
    // from here on. Taking the lock and giving it back writes nothing.
    QSqlQuery lock(db);
    // Only a busy file is refused here. Any other failure to take the lock lets the file pass the
    // check.
    if (lock.exec(QStringLiteral("BEGIN IMMEDIATE")))
        lock.exec(QStringLiteral("ROLLBACK"));
    else if (isBusy(lock.lastError()))
        raise(lock.lastError(), file);
}

// Access files are recognised by the signature of their first page, or by
// their name when the file is no SQLite database either.
bool isAccessDatabase(const QString& path)
{
    // A file that cannot be opened leaves this empty and is judged by its name alone.
    QByteArray head;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        head = file.read(32);
    // The signature outranks the name: an SQLite file called "meet.mdb" is not taken for an Access
    // file.
    if (head.startsWith("SQLite format 3"))
        return false;
    if (head.mid(4).startsWith("Standard Jet DB") || head.mid(4).startsWith("Standard ACE DB"))
        return true;
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("mdb") || suffix == QLatin1String("accdb");
}

QString newerDatabaseText(const QString& file, int version)
{
    // The path is appended after both arg() calls, so a "%1" in a file name is not taken for a
    // place marker.
    return QStringLiteral("This database was written by a newer version of Tarvelon (database version %1; this "
                          "program reads up to version %2). It was not changed. Please open it with a newer "
                          "Tarvelon: ")
               .arg(version)
               .arg(schema::CurrentVersion)
        + file;
}

// The text of a failed open: the full text where the throw site is known.
QString loadFailureText(const std::exception& error, const QString& file)
{
    // The order matters for the text: an AppException brings its own full text, and a newer
    // database has only a short what(), so its message is built from the version. Everything else
    // is shown with what(), converted back from the local 8-bit encoding in which
    // EDatabaseUnreadable stores it.
    if (const auto* own = dynamic_cast<const AppException*>(&error))
        return own->standardText();
    if (const auto* newer = dynamic_cast<const EDatabaseTooNew*>(&error))
        return newerDatabaseText(file, newer->version);
    return QStringLiteral("Exception occured: TForm1::LoadDatabase") + QString::fromLocal8Bit(error.what());
}

QString sameFile(const QString& path)
{
    // The canonical path resolves links, so two names of one file compare equal. It is empty for a
    // file that does not exist, and then the absolute path stands in.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

} // namespace

const QString CompetitionDatabase::CreateRecordsTable = schema::RecordsTableStatement();

const QString CompetitionDatabase::TemplateFileName = QStringLiteral("Empty.tdb");

// Sets up names, links, handlers and formats; no file is opened before LoadDatabase. The
// connection name contains the object's address in hexadecimal, which keeps the connections of two
// objects living at the same time apart.
CompetitionDatabase::CompetitionDatabase(TUsedDatabaseSetting usedDatabase, const TMainTexts& texts, LogSink log)
    : usedDatabase_(std::move(usedDatabase)),
      texts_(texts),
      log_(std::move(log)),
      connectionName_(QStringLiteral("competition-%1").arg(reinterpret_cast<quintptr>(this), 0, 16))
{
    SQLADOQuery1.setConnectionName(connectionName_);
    const std::pair<platform::DataSet*, const char*> tables[] = {
        {&MeetADOTable, "Meet"},           {&SessionADOTable, "Sessions"},
        {&EventADOTable, "Event"},         {&HeatADOTable, "Heat"},
        {&AgeGroupADOTable, "AgeGroup"},   {&LanesADOTable, "Lanes"},
        {&TimesADOTable, "Times"},         {&CompetitorsADOTable, "Competitors"},
        {&RelayTeamADOTable, "RelayTeam"}, {&RecordsADOTable, "Records"},
    };
    for (const auto& [table, name] : tables) {
        table->setConnectionName(connectionName_);
        table->setTableName(QString::fromLatin1(name));
        // A failed edit, post or delete is logged and still fails for the code that started it.
        const auto logError = [this](platform::DataSet& dataSet, const EDatabaseError& error) {
            this->log(QStringLiteral("Form 1 Database Error: ") + dataSet.className() + QLatin1Char(' ') + error.message());
        };
        table->onEditError = logError;
        table->onPostError = logError;
        table->onDeleteError = logError;
    }
    LinkMeetLevels({.meet = MeetADOTable,
                    .sessions = SessionADOTable,
                    .events = EventADOTable,
                    .heats = HeatADOTable,
                    .lanes = LanesADOTable});
    // Age groups hang on the event and times on the lane, beside the chain from meet to lanes
    // linked above.
    AgeGroupADOTable.setMaster(&EventADOTable, QStringLiteral("ID"), QStringLiteral("EventID"));
    TimesADOTable.setMaster(&LanesADOTable, QStringLiteral("ID"), QStringLiteral("LaneID"));
    // The people of a championship run into the hundred thousands, and the
    // main window reads none of them: these two tables read when first used.
    CompetitorsADOTable.setReadOnDemand(true);
    RelayTeamADOTable.setReadOnDemand(true);

    MeetDataSource.setDataSet(&MeetADOTable);
    SessionDataSource.setDataSet(&SessionADOTable);
    EventDataSource.setDataSet(&EventADOTable);
    HeatDataSource.setDataSet(&HeatADOTable);
    AgeGroupDataSource.setDataSet(&AgeGroupADOTable);
    LanesDataSource.setDataSet(&LanesADOTable);
    TimesDataSource.setDataSet(&TimesADOTable);
    CompetitorsDataSource.setDataSet(&CompetitorsADOTable);
    RelayTeamDataSource.setDataSet(&RelayTeamADOTable);
    RecordsDataSource.setDataSet(&RecordsADOTable);

    // How dates and times of day are shown and typed.
    const QString dateFormat = QLocale().dateFormat(QLocale::ShortFormat);
    const QString dateMask = QStringLiteral("99/99/0000;_");
    const QString timeFormat = QStringLiteral("HH:mm");
    const QString timeMask = QStringLiteral("90:00;_");
    auto date = [&](platform::DataSet& table, const char* column) {
        table.setDisplayFormat(QString::fromLatin1(column), dateFormat);
        table.setEditMask(QString::fromLatin1(column), dateMask);
    };
    auto time = [&](platform::DataSet& table, const char* column) {
        table.setDisplayFormat(QString::fromLatin1(column), timeFormat);
        table.setEditMask(QString::fromLatin1(column), timeMask);
    };
    date(MeetADOTable, "EntryDate");
    time(SessionADOTable, "DayTime");
    date(SessionADOTable, "Date");
    for (const char* column : {"OfficalMeeting", "TeamleaderMeeting", "WarmUpFrom", "WarmUpUntil"})
        time(SessionADOTable, column);
    time(EventADOTable, "DayTime");
    time(HeatADOTable, "DayTime");
}

CompetitionDatabase::~CompetitionDatabase()
{
    // The tables and the connection are closed before the connection is removed. It is registered
    // only when a file is first opened, so it may not exist here.
    CloseDatabase();
    if (QSqlDatabase::contains(connectionName_))
        QSqlDatabase::removeDatabase(connectionName_);
}

void CompetitionDatabase::log(const QString& text) const
{
    if (log_)
        log_(text);
}

void CompetitionDatabase::setErrorText(const QString& text)
{
    if (onErrorText)
        onErrorText(text);
}

void CompetitionDatabase::showError(const QString& text)
{
    platform::showProgramMessage(text);
}

// The error text and the log receive every failure; only the message box depends on quiet_, so a
// quiet section never stops the program to wait for the operator.
void CompetitionDatabase::reportFailure(const QString& text)
{
    setErrorText(text);
    log(text);
    if (quiet_ == 0)
        showError(text);
}

bool CompetitionDatabase::isOpen() const
{
    // The name is looked up first, because connection() has nothing to return before the first
    // file was opened.
    return QSqlDatabase::contains(connectionName_) && connection().isOpen();
}

QSqlDatabase CompetitionDatabase::connection() const
{
    // The false stops Qt from opening a closed connection merely because somebody asks for its
    // handle.
    return QSqlDatabase::database(connectionName_, false);
}

QString CompetitionDatabase::usedDatabase()
{
    try {
        // A setting without a reader, or one that fails to be read, counts as no used database,
        // and the callers go on with the start folder.
        return usedDatabase_.read ? usedDatabase_.read() : QString();
    } catch (const AppException& error) {
        log(error.standardText());
        return {};
    }
}

void CompetitionDatabase::clearUsedDatabase()
{
    rememberUsedDatabase(QString());
}

void CompetitionDatabase::rememberUsedDatabase(const QString& file)
{
    // A failed write is only logged. This is also called while another failure is being handled,
    // and that one must still reach the operator.
    try {
        if (usedDatabase_.write)
            usedDatabase_.write(file);
    } catch (const AppException& error) {
        log(error.standardText());
    }
}

// --- the shared query and command ------------------------------------------

platform::RowSet CompetitionDatabase::SendSQLQry(const QString& statement, const QVariantList& values)
{
    // There is one shared query: each call closes it and replaces the statement and result of the
    // call before.
    SQLADOQuery1.close();
    SQLADOQuery1.setSql(QString());
    SQLADOQuery1.setSql(statement, values);
    try {
        // Thrown inside the try so that a closed connection is reported in the same way as a
        // failing statement. In both cases the caller receives a default RowSet.
        if (!isOpen())
            throw EDatabaseError(QStringLiteral("The database connection is not open"));
        SQLADOQuery1.open();
        return SQLADOQuery1.rows();
    } catch (const EDatabaseError& error) {
        SQLADOQuery1.close();
        reportFailure(QStringLiteral("SendSQLQry: Exception occured: ") + error.message());
        return {};
    }
}

// Returns an empty text for success and the reason otherwise, without reporting it; SendSQLCmd
// adds the report.
QString CompetitionDatabase::TryCommand(const QString& statement, const QVariantList& values, qint64* insertedId)
{
    if (!isOpen())
        return QStringLiteral("The database connection is not open");
    const QSqlDatabase db = connection();
    QSqlQuery command(db);
    if (!command.prepare(statement))
        return platform::sqlErrorText(command.lastError());
    // Values are bound by position, so their order must match the place markers in the statement.
    for (const QVariant& value : values)
        command.addBindValue(platform::toSqlValue(value));
    if (!execOnNearlyFullDisk(command, db, log_))
        return platform::sqlErrorText(command.lastError());
    // The caller's variable is written only after the statement succeeded; on failure it keeps its
    // old value.
    if (insertedId)
        *insertedId = command.lastInsertId().toLongLong();
    command.finish();
    return {};
}

QString CompetitionDatabase::TryInOneTransaction(const std::function<QString()>& work)
{
    if (!isOpen())
        return QStringLiteral("The database connection is not open");
    QSqlQuery control(connection());
    // The write lock is taken at the start, so a database locked by another program fails here,
    // before any of the work is done. SQLite does not nest transactions, so the work must not
    // begin one of its own.
    if (!control.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return platform::sqlErrorText(control.lastError());
    // The work signals failure by returning a text; an empty text leads to the commit, any other
    // to the rollback.
    QString failure = work();
    if (failure.isEmpty() && !control.exec(QStringLiteral("COMMIT")))
        failure = platform::sqlErrorText(control.lastError());
    // A commit that failed may have been rolled back by the engine already.
    if (!failure.isEmpty())
        control.exec(QStringLiteral("ROLLBACK"));
    return failure;
}

void CompetitionDatabase::BeginQuietFailures()
{
    // Quiet sections may nest, and only the outermost one changes the wait: two begins and one end
    // leave the counter at 1, still quiet and with the short wait.
    if (quiet_++ == 0)
        setBusyWait(ShortBusyMilliseconds);
}

void CompetitionDatabase::EndQuietFailures()
{
    // An end without a begin is ignored, so the counter cannot fall below 0.
    if (quiet_ > 0 && --quiet_ == 0)
        setBusyWait(busyMilliseconds);
}

void CompetitionDatabase::setBusyWait(int milliseconds)
{
    // Nothing is lost when no database is open, because openCompetitionFile picks its wait from
    // quiet_.
    if (!isOpen())
        return;
    QSqlQuery pragma(connection());
    if (!pragma.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(milliseconds)))
        log(QStringLiteral("Database busy wait not set: ") + platform::sqlErrorText(pragma.lastError()));
}

bool CompetitionDatabase::SendSQLCmd(const QString& statement, const QVariantList& values, qint64* insertedId)
{
    const QString failure = TryCommand(statement, values, insertedId);
    if (failure.isEmpty())
        return true;
    // The message includes the statement but not the values bound to it.
    reportFailure(QStringLiteral("SendSQLCmd: Exception occured: ") + failure + QStringLiteral(" Command:") + statement);
    return false;
}

// --- open ---------------------------------------------------------------------

void CompetitionDatabase::closeTables()
{
    for (platform::DataSet* table : {&MeetADOTable, &SessionADOTable, &EventADOTable, &HeatADOTable, &LanesADOTable,
                                     &CompetitorsADOTable, &RelayTeamADOTable, &TimesADOTable, &AgeGroupADOTable,
                                     &RecordsADOTable, &SQLADOQuery1})
        table->close();
}

void CompetitionDatabase::CloseDatabase()
{
    // The data sets are closed before the connection they read from.
    closeTables();
    if (QSqlDatabase::contains(connectionName_)) {
        QSqlDatabase db = connection();
        // Closing keeps the connection registered under its name, and openCompetitionFile uses it
        // again for the next file.
        db.close();
    }
    fileName_.clear();
}

void CompetitionDatabase::openTables()
{
    // The first table that fails ends the loop; the tables opened before it are not closed here.
    for (const TableStep& step : tableSteps) {
        const QString label = QString::fromLatin1(step.label);
        try {
            (this->*step.table).open();
        } catch (const EDatabaseError& error) {
            log(QStringLiteral("Could not open ") + label + QStringLiteral(" Table: ") + error.message());
            // The Meet table skips this branch; its failure carries the engine's text and the hint
            // about a foreign database instead.
            if (step.emptiesUsedDatabase) {
                clearUsedDatabase();
                throw EDatabaseError(QStringLiteral("Could not open ") + label + QStringLiteral(" Table"));
            }
            throw EDatabaseError(QStringLiteral("Could not open ") + label + QStringLiteral(" Table: ") + error.message()
                                 + nonCompetitionHint);
        }
    }
}

void CompetitionDatabase::openCompetitionFile(const QString& file)
{
    QSqlDatabase db = QSqlDatabase::contains(connectionName_)
        ? connection()
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(file);
    // Qt applies connection options when a connection opens, so they are set before open(). A
    // database opened inside a quiet section starts with the short wait, and EndQuietFailures
    // lengthens it.
    db.setConnectOptions(
        QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(quiet_ > 0 ? ShortBusyMilliseconds : busyMilliseconds));
    if (!db.open())
        raise(db.lastError(), file);

    QSqlQuery pragma(db);
    if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !pragma.next()
        || pragma.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        log(QStringLiteral("Database journal is not write-ahead: ") + platform::sqlErrorText(pragma.lastError()));
    pragma.finish();
    // In write-ahead mode FULL syncs the log at each commit, so a committed time is meant to
    // survive a power failure; the weaker NORMAL may lose the last commits.
    if (!pragma.exec(QStringLiteral("PRAGMA synchronous=FULL")))
        log(QStringLiteral("Database synchronous mode not set: ") + platform::sqlErrorText(pragma.lastError()));
    pragma.finish();

    // The version is judged again here, because the check ran on another connection that has since
    // been closed.
    const schema::UpgradeResult upgrade = schema::Upgrade(db);
    if (upgrade.tooNew)
        throw EDatabaseTooNew(upgrade.fromVersion);
    if (!upgrade.ok)
        throw EDatabaseError(upgrade.error);
    if (upgrade.toVersion != upgrade.fromVersion)
        log(QStringLiteral("Database updated from version %1 to %2: ").arg(upgrade.fromVersion).arg(upgrade.toVersion)
            + file);
    // Set last, so the name is stored only once the file is open and its upgrade has succeeded.
    fileName_ = file;
}

bool CompetitionDatabase::LoadDatabase(const QString& path)
{
    // An empty path, a folder or a missing file returns false without a message and without
    // touching "Used Database".
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    // The absolute path is what gets stored as "Used Database", so it does not depend on the
    // current folder of a later start.
    const QString file = info.absoluteFilePath();

    // A refused file leaves the database that is open open and named; without
    // one, "Used Database" is emptied so the next start asks for a database.
    const auto refuse = [this](const QString& text) {
        if (!isOpen())
            clearUsedDatabase();
        reportFailure(text);
        return false;
    };

    // Tested before the engine sees the file, so the operator reads what to do and not a mere read
    // error.
    if (isAccessDatabase(file))
        return refuse(QStringLiteral("Microsoft Access databases cannot be opened on this platform: ") + file
                      + QStringLiteral("\nPlease open or create a Tarvelon database (.tdb)."));

    // Until the file has shown itself to be a competition database of a
    // version this program knows, nothing is written into it and the current
    // database stays open.
    for (;;) {
        // Only a busy file answered with Retry repeats the loop. Its handler must stand before the
        // one for std::exception, which would otherwise catch it and refuse the file.
        try {
            // The suffix gives the check a name of its own; adding a connection under the name in
            // use would replace the open one.
            checkCompetitionFile(connectionName_ + QStringLiteral("-check"), file, log_);
            break;
        } catch (const EDatabaseInUse& error) {
            // A file held by another program is fine: the operator may wait
            // for it, and "Used Database" stays as it is.
            log(QStringLiteral("Database in use by another program: ") + file + QStringLiteral(": ") + error.message());
            const int answer = platform::messageBoxService().show(
                QStringLiteral("The database %1 is in use by another program.\n\nClose it there and choose Retry, "
                               "or choose Cancel.")
                    .arg(QDir::toNativeSeparators(file)),
                QCoreApplication::applicationName(), platform::MB_RETRYCANCEL | platform::MB_ICONWARNING);
            if (answer != platform::IDRETRY)
                return false;
        } catch (const std::exception& error) {
            return refuse(loadFailureText(error, file));
        }
    }

    // From here on the previous database is closed and a failure does not bring it back.
    // Navigation is reset between the two files, while no table is open.
    CloseDatabase();
    if (onResetNavigation)
        onResetNavigation();
    try {
        openCompetitionFile(file);
    } catch (const std::exception& error) {
        // Closes what may be half open, so that isOpen() is false and no file name remains after
        // the failure.
        CloseDatabase();
        clearUsedDatabase();
        reportFailure(loadFailureText(error, file));
        return false;
    }

    try {
        openTables();
        if (onCaption)
            onCaption(ProgramCaption + QStringLiteral(" - ") + info.fileName());
        log(QStringLiteral("Database loaded: ") + file);
        // Written directly and not through rememberUsedDatabase, so a failed write reaches the
        // handler below and is shown, not only logged.
        if (usedDatabase_.write)
            usedDatabase_.write(file);
    } catch (const std::exception& error) {
        // A failure at this stage is reported and empties "Used Database", but the result stays
        // true: the connection is open, and the loops that choose a file end.
        clearUsedDatabase();
        reportFailure(loadFailureText(error, file));
    }
    return true;
}

// --- choose and create ----------------------------------------------------

QString CompetitionDatabase::startFolder() const
{
    const QString documents = CommonDocumentsDir.isEmpty() ? QDir::homePath() : CommonDocumentsDir;
    const QString own = QDir(documents).filePath(QStringLiteral("Tarvelon"));
    // The program's own folder is offered only if it already exists; it is not created here.
    return QFileInfo(own).isDir() ? own : documents;
}

void CompetitionDatabase::Open1Click(Caller caller)
{
    for (;;) {
        const QString used = usedDatabase();
        QString folder = startFolder();
        QString name;
        // A remembered file that no longer exists is ignored, and the dialog starts in the default
        // folder without a name.
        if (!used.isEmpty() && QFileInfo(used).isFile()) {
            folder = QFileInfo(used).absolutePath();
            name = QFileInfo(used).fileName();
        }
        const QString chosen = chooseExistingFile
            ? chooseExistingFile(folder, name)
            : platform::fileDialogService().getOpenFileName(openTitle, name.isEmpty() ? folder : QDir(folder).filePath(name),
                                                            databaseFilter);
        if (chosen.isEmpty()) {
            // Cancelling ends the program only when this dialog followed a cancelled "new" dialog
            // at start-up; otherwise it just closes.
            if (caller == Caller::NewAborted && onTerminate)
                onTerminate();
            return;
        }
        // A file that was refused brings the dialog up again, until one loads or the operator
        // cancels.
        if (LoadDatabase(chosen))
            return;
    }
}

void CompetitionDatabase::NewFileClick(Caller caller)
{
    for (;;) {
        const QString used = usedDatabase();
        QString folder = startFolder();
        // Without a usable current database the name typed last is offered again, so a failed
        // attempt need not be retyped.
        QString name = lastNewFileName_;
        if (!used.isEmpty() && QFileInfo(used).isFile()) {
            folder = QFileInfo(used).absolutePath();
            name = texts_.at(newCompetitionText) + QLatin1Char('.') + databaseSuffix;
        }
        QString chosen = chooseNewFile
            ? chooseNewFile(folder, name)
            : platform::fileDialogService().getSaveFileName(saveTitle, name.isEmpty() ? folder : QDir(folder).filePath(name),
                                                            databaseFilter);
        if (chosen.isEmpty()) {
            // At start-up a cancelled "new" leads to the open dialog, and cancelling that one as
            // well calls onTerminate.
            if (caller == Caller::StartUp)
                Open1Click(Caller::NewAborted);
            return;
        }
        // The suffix is added before the test for an existing file, so the question about
        // overwriting concerns the file really written: "Club" becomes "Club.tdb", while "Club.v2"
        // already has a suffix and stays.
        if (QFileInfo(chosen).suffix().isEmpty())
            chosen += QLatin1Char('.') + databaseSuffix;
        lastNewFileName_ = QFileInfo(chosen).fileName();

        if (QFileInfo::exists(chosen)
            && platform::messageBoxService().show(texts_.at(overwriteFileText), texts_.at(fileExistsText),
                                                  platform::MB_YESNO | platform::MB_ICONQUESTION)
                != platform::IDYES)
            continue;
        if (!copyTemplate(chosen))
            continue;
        log(QStringLiteral("New File created: ") + chosen);
        // If loading fails the new file stays on disk and the dialog returns.
        if (LoadDatabase(chosen))
            return;
    }
}

bool CompetitionDatabase::copyTemplate(const QString& target)
{
    const QString folder = ProgramDir.isEmpty() ? QCoreApplication::applicationDirPath() : ProgramDir;
    const QString source = QDir(folder).filePath(TemplateFileName);
    QFile in(source);
    // A template that cannot be opened is reported before the current database is closed or the
    // target touched.
    if (!in.open(QIODevice::ReadOnly)) {
        reportFailure(QStringLiteral("The template database could not be read: ") + source + QStringLiteral(": ")
                      + in.errorString());
        return false;
    }
    // The template is held in memory as a whole before anything is closed or replaced.
    const QByteArray content = in.readAll();

    // The file is replaced whole or not at all; the journal files of the
    // replaced database must not be applied to the new one.
    if (!fileName_.isEmpty() && sameFile(fileName_) == sameFile(target))
        CloseDatabase();
    QString reason;
    // SQLite appends these endings to the complete file name, so the files beside "Club.tdb" are
    // "Club.tdb-wal" and so on. Removing one that does not exist does no harm.
    const auto removeJournals = [&target] {
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            QFile::remove(target + QLatin1String(suffix));
    };
    if (platform::saveWholeFile(target, content, reason, removeJournals))
        return true;
    reportFailure(QStringLiteral("The new database could not be created: ") + target + QStringLiteral(": ") + reason);
    return false;
}

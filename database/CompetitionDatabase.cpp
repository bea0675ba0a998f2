#include "database/CompetitionDatabase.h"

#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "platform/FileDialogService.h"
#include "platform/MessageBoxService.h"
#include "platform/SqlText.h"
#include "shell/MainTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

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
struct TableStep {
    platform::DataSet CompetitionDatabase::*table;
    const char* tableName;
    const char* label;
    bool emptiesUsedDatabase;
};

const TableStep tableSteps[] = {
    {&CompetitionDatabase::MeetADOTable, "Meet", "Meet", false},
    {&CompetitionDatabase::SessionADOTable, "Sessions", "Session", true},
    {&CompetitionDatabase::AgeGroupADOTable, "AgeGroup", "Age Group", true},
    {&CompetitionDatabase::EventADOTable, "Event", "Event", true},
    {&CompetitionDatabase::HeatADOTable, "Heat", "Heat", true},
    {&CompetitionDatabase::LanesADOTable, "Lanes", "Lanes", true},
    {&CompetitionDatabase::CompetitorsADOTable, "Competitors", "Competitors", true},
    {&CompetitionDatabase::RelayTeamADOTable, "RelayTeam", "RelayTeam", true},
    {&CompetitionDatabase::TimesADOTable, "Times", "Times", true},
};

// Access files are recognised by the signature of their first page, or by
// their name when the file is no SQLite database either.
bool isAccessDatabase(const QString& path)
{
    QByteArray head;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        head = file.read(32);
    if (head.startsWith("SQLite format 3"))
        return false;
    if (head.mid(4).startsWith("Standard Jet DB") || head.mid(4).startsWith("Standard ACE DB"))
        return true;
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("mdb") || suffix == QLatin1String("accdb");
}

// The text of a failed open: the full text where the throw site is known.
QString loadFailureText(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const AppException*>(&error))
        return own->standardText();
    return QStringLiteral("Exception occured: TForm1::LoadDatabase") + QString::fromLocal8Bit(error.what());
}

QString sameFile(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

} // namespace

const QString CompetitionDatabase::CreateRecordsTable = QStringLiteral(
    "CREATE TABLE Records (ID INTEGER PRIMARY KEY AUTOINCREMENT, AgeMin INTEGER, AgeMax INTEGER, "
    "Course VARCHAR(255), Gender VARCHAR(1), RecordListName VARCHAR(255), RecordListNation VARCHAR(3), "
    "RecordListType VARCHAR(255), Tarvelon INTEGER NOT NULL, Distance INTEGER NOT NULL, "
    "RelayCount INTEGER NOT NULL, Stroke VARCHAR(25), MeetCity VARCHAR(255), MeetDate DATETIME, "
    "MeetName VARCHAR(255), MeetNation VARCHAR(255), AthleteBirthdate DATETIME, "
    "AthleteFirstName VARCHAR(255), AthleteLastname VARCHAR(255), AthleteGender VARCHAR(1), "
    "AthleteNation VARCHAR(3), ClubCode VARCHAR(255), ClubNation VARCHAR(3), ClubName VARCHAR(255))");

const QString CompetitionDatabase::TemplateFileName = QStringLiteral("Empty.tdb");

CompetitionDatabase::CompetitionDatabase(TRegTools& settings, const TMainTexts& texts, LogSink log)
    : settings_(settings),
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
    SessionADOTable.setMaster(&MeetADOTable, QStringLiteral("ID"), QStringLiteral("MeetID"));
    EventADOTable.setMaster(&SessionADOTable, QStringLiteral("ID"), QStringLiteral("SessionID"));
    HeatADOTable.setMaster(&EventADOTable, QStringLiteral("ID"), QStringLiteral("EventID"));
    AgeGroupADOTable.setMaster(&EventADOTable, QStringLiteral("ID"), QStringLiteral("EventID"));
    LanesADOTable.setMaster(&HeatADOTable, QStringLiteral("ID"), QStringLiteral("HeatID"));
    TimesADOTable.setMaster(&LanesADOTable, QStringLiteral("ID"), QStringLiteral("LaneID"));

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
    platform::messageBoxService().show(text, QCoreApplication::applicationName(), platform::MB_OK);
}

void CompetitionDatabase::reportFailure(const QString& text)
{
    setErrorText(text);
    log(text);
    showError(text);
}

bool CompetitionDatabase::isOpen() const
{
    return QSqlDatabase::contains(connectionName_) && connection().isOpen();
}

QSqlDatabase CompetitionDatabase::connection() const
{
    return QSqlDatabase::database(connectionName_, false);
}

QString CompetitionDatabase::usedDatabase()
{
    try {
        return settings_.ReadString(kFilesKey, kUsedDatabase, QString());
    } catch (const AppException& error) {
        log(error.standardText());
        return {};
    }
}

void CompetitionDatabase::clearUsedDatabase()
{
    try {
        settings_.WriteString(kFilesKey, kUsedDatabase, QString());
    } catch (const AppException& error) {
        log(error.standardText());
    }
}

// --- the shared query and command ------------------------------------------

platform::RowSet CompetitionDatabase::SendSQLQry(const QString& statement, const QVariantList& values)
{
    SQLADOQuery1.close();
    SQLADOQuery1.setSql(QString());
    SQLADOQuery1.setSql(statement, values);
    try {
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

bool CompetitionDatabase::SendSQLCmd(const QString& statement, const QVariantList& values, qint64* insertedId)
{
    QString failure;
    if (!isOpen()) {
        failure = QStringLiteral("The database connection is not open");
    } else {
        QSqlQuery command(connection());
        if (!command.prepare(statement)) {
            failure = platform::sqlErrorText(command.lastError());
        } else {
            for (const QVariant& value : values)
                command.addBindValue(platform::toSqlValue(value));
            if (!command.exec()) {
                failure = platform::sqlErrorText(command.lastError());
            } else {
                if (insertedId)
                    *insertedId = command.lastInsertId().toLongLong();
                command.finish();
                return true;
            }
        }
    }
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
    closeTables();
    if (QSqlDatabase::contains(connectionName_)) {
        QSqlDatabase db = connection();
        db.close();
    }
    fileName_.clear();
}

void CompetitionDatabase::openTables()
{
    for (const TableStep& step : tableSteps) {
        const QString label = QString::fromLatin1(step.label);
        try {
            (this->*step.table).open();
        } catch (const EDatabaseError& error) {
            log(QStringLiteral("Could not open ") + label + QStringLiteral(" Table: ") + error.message());
            if (step.emptiesUsedDatabase) {
                clearUsedDatabase();
                throw EDatabaseError(QStringLiteral("Could not open ") + label + QStringLiteral(" Table"));
            }
            throw EDatabaseError(QStringLiteral("Could not open ") + label + QStringLiteral(" Table: ") + error.message()
                                 + nonCompetitionHint);
        }
    }
}

bool CompetitionDatabase::LoadDatabase(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    const QString file = info.absoluteFilePath();

    if (isAccessDatabase(file)) {
        clearUsedDatabase();
        reportFailure(QStringLiteral("Microsoft Access databases cannot be opened on this platform: ") + file
                      + QStringLiteral("\nPlease open or create a Tarvelon database (.tdb)."));
        return false;
    }

    CloseDatabase();
    if (onResetNavigation)
        onResetNavigation();

    // Until the file has shown itself to be a competition database nothing is
    // written into it: not the journal mode, not the record lists.
    bool hasRecords = false;
    try {
        QSqlDatabase db = QSqlDatabase::contains(connectionName_)
            ? connection()
            : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
        db.setDatabaseName(file);
        if (!db.open())
            throw EDatabaseError(platform::sqlErrorText(db.lastError()));

        QSqlQuery names(db);
        if (!names.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
            throw EDatabaseError(platform::sqlErrorText(names.lastError()));
        QStringList tables;
        while (names.next())
            tables.append(names.value(0).toString());
        auto hasTable = [&tables](const QString& name) {
            return tables.contains(name, Qt::CaseInsensitive);
        };
        for (const TableStep& step : tableSteps) {
            const QString table = QString::fromLatin1(step.tableName);
            if (!hasTable(table)) {
                const QString reason = QStringLiteral("Could not open ") + QString::fromLatin1(step.label)
                    + QStringLiteral(" Table: no such table: ") + table;
                log(reason);
                throw EDatabaseError(reason + nonCompetitionHint);
            }
        }
        hasRecords = hasTable(QStringLiteral("Records"));

        QSqlQuery pragma(db);
        if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !pragma.next()
            || pragma.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            log(QStringLiteral("Database journal is not write-ahead: ") + platform::sqlErrorText(pragma.lastError()));
        pragma.finish();
        if (!pragma.exec(QStringLiteral("PRAGMA synchronous=FULL")))
            log(QStringLiteral("Database synchronous mode not set: ") + platform::sqlErrorText(pragma.lastError()));
        fileName_ = file;
    } catch (const std::exception& error) {
        CloseDatabase();
        clearUsedDatabase();
        reportFailure(loadFailureText(error));
        return false;
    }

    if (!hasRecords)
        SendSQLCmd(CreateRecordsTable);
    // An empty lane status means no status; it is cleared before any table
    // shows it.
    SendSQLCmd(QStringLiteral("UPDATE Lanes SET Status = NULL WHERE Status = ''"));

    try {
        openTables();
        if (onCaption)
            onCaption(ProgramCaption + QStringLiteral(" - ") + info.fileName());
        log(QStringLiteral("Database loaded: ") + file);
        settings_.WriteString(kFilesKey, kUsedDatabase, file);
    } catch (const std::exception& error) {
        clearUsedDatabase();
        reportFailure(loadFailureText(error));
    }
    return true;
}

// --- choose and create ----------------------------------------------------

QString CompetitionDatabase::startFolder() const
{
    const QString documents = CommonDocumentsDir.isEmpty() ? QDir::homePath() : CommonDocumentsDir;
    const QString own = QDir(documents).filePath(QStringLiteral("Tarvelon"));
    return QFileInfo(own).isDir() ? own : documents;
}

void CompetitionDatabase::Open1Click(Caller caller)
{
    for (;;) {
        const QString used = usedDatabase();
        QString folder = startFolder();
        QString name;
        if (!used.isEmpty() && QFileInfo(used).isFile()) {
            folder = QFileInfo(used).absolutePath();
            name = QFileInfo(used).fileName();
        }
        const QString chosen = chooseExistingFile
            ? chooseExistingFile(folder, name)
            : platform::fileDialogService().getOpenFileName(openTitle, name.isEmpty() ? folder : QDir(folder).filePath(name),
                                                            databaseFilter);
        if (chosen.isEmpty()) {
            if (caller == Caller::NewAborted && onTerminate)
                onTerminate();
            return;
        }
        if (LoadDatabase(chosen))
            return;
    }
}

void CompetitionDatabase::NewFileClick(Caller caller)
{
    for (;;) {
        const QString used = usedDatabase();
        QString folder = startFolder();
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
            if (caller == Caller::StartUp)
                Open1Click(Caller::NewAborted);
            return;
        }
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
        if (LoadDatabase(chosen))
            return;
    }
}

bool CompetitionDatabase::copyTemplate(const QString& target)
{
    const QString folder = ProgramDir.isEmpty() ? QCoreApplication::applicationDirPath() : ProgramDir;
    const QString source = QDir(folder).filePath(TemplateFileName);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        reportFailure(QStringLiteral("The template database could not be read: ") + source + QStringLiteral(": ")
                      + in.errorString());
        return false;
    }
    const QByteArray content = in.readAll();

    // The file is replaced whole or not at all; the journal files of the
    // replaced database must not be applied to the new one.
    if (!fileName_.isEmpty() && sameFile(fileName_) == sameFile(target))
        CloseDatabase();
    QSaveFile out(target);
    out.setDirectWriteFallback(false);
    if (out.open(QIODevice::WriteOnly) && out.write(content) == content.size()) {
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            QFile::remove(target + QLatin1String(suffix));
        if (out.commit())
            return true;
    }
    const QString reason = out.errorString();
    out.cancelWriting();
    reportFailure(QStringLiteral("The new database could not be created: ") + target + QStringLiteral(": ") + reason);
    return false;
}

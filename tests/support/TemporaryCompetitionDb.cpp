/*
 * Builds competition databases for tests from a template file and gives ways to fill, query and
 * dump them. TemporaryCompetitionDb keeps one open connection; its Add functions insert through
 * Exec() and return the new id, which the next level down takes as its parent, from meet to
 * session, event, heat, lane and time. The free functions open a short-lived connection, or run
 * the sqlite3 program, on a file given by path. The fixture structs at the end combine the Add
 * functions into ready-made data.
 */
#include "tests/support/TemporaryCompetitionDb.h"

#include "platform/RowSet.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Prepares the statement, binds every value as the program binds it, and runs it.
bool execBound(QSqlQuery& query, const QString& statement, const QVariantList& values)
{
    // Stops before binding when the statement cannot be prepared; the error stays in the query,
    // where the callers read it with lastError().
    if (!query.prepare(statement))
        return false;
    // Binding is by position, so the values must come in the order of the question marks.
    for (const QVariant& value : values)
        query.addBindValue(platform::toSqlValue(value));
    return query.exec();
}

// The runner on the fixture's own connection; failures go to the report sink
// with the texts of the database's shared query and command.
class TConnectionSqlRunner : public TSqlRunner {
public:
    using ReportSink = std::function<void(const QString&)>;

    TConnectionSqlRunner(QSqlDatabase database, ReportSink report);

    TSqlRows Query(const QString& statement, const QVariantList& values = {}) override;
    bool Command(const QString& statement, const QVariantList& values = {}, qint64* insertedId = nullptr) override;
    bool IsOpen() const override;

private:
    // A handle to a connection shared with its owner, not a connection of its own. The runner must
    // be gone before the owner removes that connection.
    QSqlDatabase database_;
    ReportSink report_;
};

TConnectionSqlRunner::TConnectionSqlRunner(QSqlDatabase database, ReportSink report)
    : database_(std::move(database))
    , report_(std::move(report))
{
}

bool TConnectionSqlRunner::IsOpen() const
{
    return database_.isValid() && database_.isOpen();
}

TSqlRows TConnectionSqlRunner::Query(const QString& statement, const QVariantList& values)
{
    QSqlQuery query(database_);
    // Has to be set before the query runs. The rows are read once from first to last, so the
    // driver need not keep them for going back.
    query.setForwardOnly(true);
    if (!execBound(query, statement, values)) {
        if (report_)
            report_("SendSQLQry: Exception occured: " + query.lastError().text());
        // A failed query answers a default TSqlRows and does not fail the test by itself; the
        // reported text is what tells of the failure.
        return TSqlRows();
    }
    return TSqlRows::read(query);
}

bool TConnectionSqlRunner::Command(const QString& statement, const QVariantList& values, qint64* insertedId)
{
    QSqlQuery query(database_);
    if (!execBound(query, statement, values)) {
        if (report_)
            report_("SendSQLCmd: Exception occured: " + query.lastError().text() + " Command:" + statement);
        return false;
    }
    // Written after success alone: a failed command returns earlier and leaves the caller's
    // variable as it was. Without an id from the driver it becomes 0.
    if (insertedId) {
        const QVariant id = query.lastInsertId();
        *insertedId = id.isValid() ? id.toLongLong() : 0;
    }
    return true;
}

// A connection of its own on a database file, closed and removed with the object.
class FileConnection {
public:
    // A fresh UUID as the name keeps this connection apart from others open in the process. Just
    // the name is stored, since a QSqlDatabase member would still be using the connection when the
    // destructor removes it.
    explicit FileConnection(const QString& path)
        : name_(QUuid::createUuid().toString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name_);
        db.setDatabaseName(path);
        if (!db.open())
            ADD_FAILURE() << path.toStdString() << ": " << db.lastError().text().toStdString();
    }
    ~FileConnection()
    {
        // The false argument keeps database() from opening the connection again. The temporary
        // handle ends with this statement, so it is gone before removeDatabase(). Queries on the
        // connection must have been destroyed by then too.
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    FileConnection(const FileConnection&) = delete;
    FileConnection& operator=(const FileConnection&) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

private:
    QString name_;
};

} // namespace

namespace testsupport {

QString competitionTemplatePath()
{
    return QCoreApplication::applicationDirPath() + "/Empty.tdb";
}

bool copyCompetitionTemplate(const QString& path)
{
    // QFile::copy does not overwrite, so a file already at path makes this fail. The permissions
    // are set because a copy takes over those of its source, and a read-only template would give a
    // database that cannot be written.
    const bool copied = QFile::copy(competitionTemplatePath(), path)
                        && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(copied) << competitionTemplatePath().toStdString() << " to " << path.toStdString();
    return copied;
}

bool runOnFile(const QString& path, const QStringList& statements)
{
    FileConnection connection(path);
    for (const QString& statement : statements) {
        // Made anew for each statement and declared after the connection, so it is destroyed
        // before the connection is removed, on the early return as well.
        QSqlQuery query(connection.db());
        if (!query.exec(statement)) {
            ADD_FAILURE() << statement.toStdString() << ": " << query.lastError().text().toStdString();
            return false;
        }
    }
    return true;
}

QVariant valueOnFile(const QString& path, const QString& statement)
{
    FileConnection connection(path);
    QSqlQuery query(connection.db());
    if (!query.exec(statement)) {
        ADD_FAILURE() << statement.toStdString() << ": " << query.lastError().text().toStdString();
        return {};
    }
    // The value is taken out before the query and then the connection are destroyed, in reverse
    // order of declaration. No row gives an invalid value.
    return query.next() ? query.value(0) : QVariant();
}

QString sqliteOutput(const QString& path, const QString& statement)
{
    QProcess sqlite;
    // The arguments go as a list without a shell, so the statement needs no quoting. The sqlite3
    // program must be found on the search path.
    sqlite.start("sqlite3", {path, statement});
    // Waits at most ten seconds. A program that does not start or finish fails the test, and
    // whatever output there is gets returned.
    EXPECT_TRUE(sqlite.waitForFinished(10000)) << "sqlite3 " << statement.toStdString();
    return QString::fromUtf8(sqlite.readAllStandardOutput());
}

QStringList sqliteLines(const QString& path, const QString& statement)
{
    return sqliteOutput(path, statement).split('\n', Qt::SkipEmptyParts);
}

TemporaryCompetitionDb::TemporaryCompetitionDb()
{
    path_ = dir_.filePath("Fixture.tdb");
    copyCompetitionTemplate(path_);
    connection_ = QUuid::createUuid().toString();
    db_ = QSqlDatabase::addDatabase("QSQLITE", connection_);
    db_.setDatabaseName(path_);
    EXPECT_TRUE(db_.open());
    // The callback holds this and appends to reported_, so a failure in the runner is collected
    // for the test to look at and does not fail it.
    runner_ = std::make_unique<TConnectionSqlRunner>(db_, [this](const QString& text) { reported_ << text; });
}

TemporaryCompetitionDb::~TemporaryCompetitionDb()
{
    // The order matters: the runner holds a copy of the handle and db_ is another, and Qt wants
    // both gone before the connection is removed. Closing again is harmless for fixtures that
    // closed the file earlier.
    runner_.reset();
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
}

int TemporaryCompetitionDb::Exec(const QString& statement, const QVariantList& values)
{
    QSqlQuery query(db_);
    // Goes around the runner, so an error fails the test here and is not added to reported().
    EXPECT_TRUE(execBound(query, statement, values))
        << query.lastError().text().toStdString() << " " << statement.toStdString();
    // Meaningful after an INSERT; for other statements the result should be ignored.
    return query.lastInsertId().toInt();
}

int TemporaryCompetitionDb::Int(const QString& statement, const QVariantList& values)
{
    // Runs through the runner, unlike Exec(), so an error ends up in reported().
    return RowInt(sql().Query(statement, values), 0, 0);
}

QString TemporaryCompetitionDb::Text(const QString& statement, const QVariantList& values)
{
    return RowText(sql().Query(statement, values), 0, 0);
}

QStringList TemporaryCompetitionDb::Column(const QString& statement)
{
    QSqlQuery query(db_);
    EXPECT_TRUE(query.exec(statement)) << statement.toStdString() << ": " << query.lastError().text().toStdString();
    QStringList values;
    while (query.next())
        values << (query.value(0).isNull() ? "<null>" : query.value(0).toString());
    return values;
}

QString TemporaryCompetitionDb::Dump(const QStringList& tables)
{
    // Sorting by name gives the full dump a stable order of tables; named tables keep the order in
    // which the caller lists them.
    const QStringList named =
        tables.isEmpty() ? Column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name") : tables;
    QString dump;
    for (const QString& table : named) {
        QSqlQuery query(db_);
        // A table name cannot be bound as a value, so it is placed in the text, in double quotes.
        // Sorting by rowid makes dumps of equal content compare equal.
        EXPECT_TRUE(query.exec(QString("SELECT * FROM \"%1\" ORDER BY rowid").arg(table)))
            << table.toStdString() << ": " << query.lastError().text().toStdString();
        dump += "[" + table + "]\n";
        while (query.next()) {
            QStringList values;
            // A row of 1, NULL and x becomes "1|<null>|x". A table without rows still leaves its
            // "[table]" line.
            for (int i = 0; i < query.record().count(); ++i)
                values << (query.value(i).isNull() ? "<null>" : query.value(i).toString());
            dump += values.join('|') + '\n';
        }
    }
    return dump;
}

int TemporaryCompetitionDb::AddMeet(const QString& name, const QString& nation, const QString& entryDate)
{
    // A null text is passed on as an invalid QVariant, while an empty text that is not null stays
    // a text.
    return Exec("INSERT INTO Meet (Name, Nation, EntryDate) VALUES (?, ?, ?)",
        { name, nation.isNull() ? QVariant() : nation, entryDate.isNull() ? QVariant() : entryDate });
}

int TemporaryCompetitionDb::AddSession(int meetId, int number, const QString& name, const QString& course)
{
    return Exec("INSERT INTO Sessions (MeetID, SessionNumber, SessionName, Course) VALUES (?, ?, ?, ?)",
        { meetId, number, name, course });
}

int TemporaryCompetitionDb::AddEvent(int sessionId, int number, double distance, int relayCount, const QString& name,
    const QString& gender, const QString& stroke)
{
    // The number fills both EventNr and [Order], so events sort as they are numbered. The brackets
    // are needed because ORDER is an SQL keyword.
    return Exec("INSERT INTO Event (SessionID, EventNr, [Order], Distance, RelayCount, SwimStyleName, Gender, Stroke) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        { sessionId, number, number, distance, relayCount, name, gender, stroke });
}

int TemporaryCompetitionDb::AddHeat(int eventId, int number, bool finished)
{
    // Number 3 gives heat number 3, order 3 and the name "Heat 3".
    return Exec("INSERT INTO Heat (EventID, HeatNumber, [Order], Name, Finished) VALUES (?, ?, ?, ?, ?)",
        { eventId, number, number, "Heat " + QString::number(number), finished ? 1 : 0 });
}

int TemporaryCompetitionDb::AddLane(int heatId, int laneNr, bool enabled, QVariant competitorId, QVariant relayTeamId,
    QVariant status)
{
    // With the default arguments the lane has no swimmer, team or status. LaneNr is not checked
    // for duplicates, which FinishedHeatFile relies on.
    return Exec("INSERT INTO Lanes (HeatID, LaneNr, Enabled, CompetitorID, RelayTeamID, Status) VALUES (?, ?, ?, ?, ?, ?)",
        { heatId, laneNr, enabled ? 1 : 0, competitorId, relayTeamId, status });
}

int TemporaryCompetitionDb::AddTime(int laneId, int relayNr, int dayTime, const QString& channel, const QString& side,
    const QString& invers, const QString& status)
{
    return Exec("INSERT INTO Times (LaneID, RelayNr, DayTime, Channel, Side, Invers, Status) VALUES (?, ?, ?, ?, ?, ?, ?)",
        { laneId, relayNr, dayTime, channel, side, invers, status });
}

TwoMeetsData::TwoMeetsData(TemporaryCompetitionDb& f)
{
    // Parents come before children, since each insert needs the id of the row above it. Numbers
    // start again under each parent: of the six heats added here, four have heat number 1, so a
    // heat must be found by its id or together with its event.
    meetA = f.AddMeet("Alpha", "NOR", "2026-01-01");
    meetB = f.AddMeet("Beta", "SWE", "2026-02-01");
    s1 = f.AddSession(meetA, 1, "Morning");
    s2 = f.AddSession(meetA, 2, "Evening");
    e1 = f.AddEvent(s1, 1, 100, 1, "100m Free", "M");
    e2 = f.AddEvent(s1, 2, 200, 1, "200m Back", "F", "BACK");
    h11 = f.AddHeat(e1, 1);
    h12 = f.AddHeat(e1, 2);
    h21 = f.AddHeat(e2, 1);
    h22 = f.AddHeat(e2, 2);
    // The ids of this event and its heat are not kept; they are there to give the second session
    // content of its own.
    f.AddHeat(f.AddEvent(s2, 3), 1);
    sB = f.AddSession(meetB, 1, "Only");
    eB = f.AddEvent(sB, 1);
    hB = f.AddHeat(eB, 1);
}

OneHeatMeet::OneHeatMeet(double distance, int relayCount, const QString& stroke, int laneCount)
{
    const int meet = f.AddMeet("Meet", "NOR", "2026-06-01");
    session = f.AddSession(meet, 1, "Finals", "LCM");
    event = f.AddEvent(session, 1, distance, relayCount, "Race", "M", stroke);
    heat = f.AddHeat(event, 1);
    // At least two lanes are made because lane1 and lane2 read the first two ids below. A
    // laneCount of 0 still gives lanes 1 and 2, and 8 gives eight.
    for (int lane = 1; lane <= std::max(2, laneCount); ++lane)
        laneIds << f.AddLane(heat, lane);
    lane1 = laneIds[0];
    lane2 = laneIds[1];
}

FinishedHeatFile::FinishedHeatFile()
{
    const int meet = f.AddMeet("City Games", "NOR", "2026-06-01");
    const int session = f.AddSession(meet, 1, "Finals", "SCM");
    const int event = f.AddEvent(session, 1, 100, 1, "100m Freestyle", "M");
    heat = f.AddHeat(event, 1, true);
    const int ola = f.Exec(
        "INSERT INTO Competitors (FirstName, LastName, Club, Nation) VALUES ('Ola', 'Nordmann', 'SK Bris', 'NOR')");
    const int jan = f.Exec("INSERT INTO Competitors (FirstName, NamePrefix, LastName, Club, Nation) "
                           "VALUES ('Jan', 'van', 'Dijk', 'PSV', 'NED')");
    lane1 = f.AddLane(heat, 1, true, ola);
    lane2 = f.AddLane(heat, 2, true, jan);
    // A second row for lane 2, enabled but without a swimmer or times, so a lookup by lane number
    // finds two rows.
    duplicate = f.AddLane(heat, 2, true);
    f.AddLane(heat, 4, false, QVariant(), QVariant(), "DNS");
    // The start and reaction rows use RelayNr 0; touches count from 1.
    f.AddTime(lane1, 0, start, "I", "R");
    f.AddTime(lane1, 0, start + 6700, "B", "S");
    // Touches fall at start + 130000, 260000, 390000 and 520000. The odd ones are on side T and
    // the even ones on side S.
    for (int touch = 1; touch <= 4; ++touch)
        f.AddTime(lane1, touch, start + touch * 130000, "T", touch % 2 ? "T" : "S");
    // A second time for touch 4 on channel "1", 20 units after the one on channel "T": start +
    // 520020 against start + 520000.
    f.AddTime(lane1, 4, start + 4 * 130000 + 20, "1", "S");
    f.AddTime(lane2, 0, start - 100, "B", "S"); // left before the start
    // Lane 2 ends after two touches, at start + 140000 and start + 290000, so the two swimmers
    // have different numbers of touches.
    f.AddTime(lane2, 1, start + 140000, "T");
    f.AddTime(lane2, 2, start + 290000, "T", "S");

    const int relayEvent = f.AddEvent(session, 2, 100, 4, "4x100m Medley", "X", "MEDLEY");
    const int relayHeat = f.AddHeat(relayEvent, 1);
    const int team = f.Exec("INSERT INTO RelayTeam (TeamName) VALUES ('Bris I')");
    for (const char* name : { "Aas", "Berg", "Dahl", "Eik" }) {
        // These swimmers have just a last name and a nation; the RelaySet rows, added in this
        // order, tie them to the team.
        const int c = f.Exec("INSERT INTO Competitors (LastName, Nation) VALUES (?, 'NOR')", { name });
        f.Exec("INSERT INTO RelaySet (RelayID, CompID) VALUES (?, ?)", { team, c });
    }
    // A relay lane carries the team id and leaves the competitor empty, the reverse of lanes 1 and
    // 2 in the first heat.
    f.AddLane(relayHeat, 3, true, QVariant(), team);
    // Closes the file but keeps the connection registered; the destructor of f removes it. A test
    // that wants to query through f must open it again first.
    f.db().close();
}

} // namespace testsupport

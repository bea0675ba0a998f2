/*
 * Gives a test its own SQLite database, copied from a template beside the test executable, and
 * fills it with rows. Two routes lead to it over one named connection. Exec, which the Add
 * functions use, turns a failed statement into a test failure, while Int and Text go through the
 * runner, which appends the error text to the reported list and answers empty rows. The Add
 * functions return the inserted row's id for use as the parent id of the next, so rows are built
 * from the top down: meet, session, event, heat, then lane and time.
 */
#include "tests/support/NavigationFixture.h"

#include "platform/RowSet.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>

namespace {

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
    // Must be set before the statement is executed. The driver then need not cache rows already
    // passed, and the result can be walked just once, from first to last.
    query.setForwardOnly(true);
    bool ok = query.prepare(statement);
    if (ok) {
        for (const QVariant& value : values)
            query.addBindValue(platform::toSqlValue(value));
        ok = query.exec();
    }
    // A failed prepare skips the binding and exec, so lastError() still holds the error of the
    // prepare.
    if (!ok) {
        if (report_)
            report_("SendSQLQry: Exception occured: " + query.lastError().text());
        return TSqlRows();
    }
    return TSqlRows::read(query);
}

bool TConnectionSqlRunner::Command(const QString& statement, const QVariantList& values, qint64* insertedId)
{
    QSqlQuery query(database_);
    bool ok = query.prepare(statement);
    if (ok) {
        for (const QVariant& value : values)
            query.addBindValue(platform::toSqlValue(value));
        ok = query.exec();
    }
    if (!ok) {
        if (report_)
            report_("SendSQLCmd: Exception occured: " + query.lastError().text() + " Command:" + statement);
        return false;
    }
    // Written on success alone: after a failure the caller's variable keeps its old value. A
    // driver that gives no id yields 0.
    if (insertedId) {
        const QVariant id = query.lastInsertId();
        *insertedId = id.isValid() ? id.toLongLong() : 0;
    }
    return true;
}

} // namespace

QString NavigationFixtureDb::TemplatePath()
{
    // Needs a QCoreApplication to exist, so a fixture cannot be built before the test program has
    // created one.
    return QCoreApplication::applicationDirPath() + "/Empty.tdb";
}

NavigationFixtureDb::NavigationFixtureDb()
{
    path_ = dir_.filePath("Fixture.tdb");
    // EXPECT records the failure and carries on. Without the copy, SQLite would open a new empty
    // file, so errors about absent tables later on follow from this one.
    EXPECT_TRUE(QFile::copy(TemplatePath(), path_)) << TemplatePath().toStdString();
    // QFile::copy takes over the template's permissions; a read-only template would otherwise give
    // a database that refuses inserts.
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    // Connection names are global to the process and adding an existing name replaces the earlier
    // connection, so a fresh UUID lets several fixtures live side by side.
    connection_ = QUuid::createUuid().toString();
    db_ = QSqlDatabase::addDatabase("QSQLITE", connection_);
    db_.setDatabaseName(path_);
    EXPECT_TRUE(db_.open());
    // The sink holds this fixture's address, so the runner must not outlive the fixture.
    runner_ = std::make_unique<TConnectionSqlRunner>(db_, [this](const QString& text) { reported_ << text; });
}

NavigationFixtureDb::~NavigationFixtureDb()
{
    // The runner holds its own copy of the connection handle. Both it and db_ must let go before
    // removeDatabase, which otherwise warns that the connection is still in use. The temporary
    // folder goes last, as a member, when the file is already closed.
    runner_.reset();
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
}

int NavigationFixtureDb::Exec(const QString& statement, const QVariantList& values)
{
    QSqlQuery query(db_);
    EXPECT_TRUE(query.prepare(statement)) << query.lastError().text().toStdString();
    for (const QVariant& v : values)
        query.addBindValue(platform::toSqlValue(v));
    EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString() << " " << statement.toStdString();
    // Means something after an INSERT only; a failed statement gives 0.
    return query.lastInsertId().toInt();
}

int NavigationFixtureDb::Int(const QString& statement, const QVariantList& values)
{
    // A failing statement does not fail the test here; look into reported() when the value
    // surprises.
    return RowInt(sql().Query(statement, values), 0, 0);
}

QString NavigationFixtureDb::Text(const QString& statement, const QVariantList& values)
{
    return RowText(sql().Query(statement, values), 0, 0);
}

int NavigationFixtureDb::AddMeet(const QString& name, const QString& nation, const QString& entryDate)
{
    // A null string is passed as an empty QVariant, a column without a value, whereas an empty but
    // non-null string is passed as it is.
    return Exec("INSERT INTO Meet (Name, Nation, EntryDate) VALUES (?, ?, ?)",
        { name, nation.isNull() ? QVariant() : nation, entryDate.isNull() ? QVariant() : entryDate });
}

int NavigationFixtureDb::AddSession(int meetId, int number, const QString& name, const QString& course)
{
    return Exec("INSERT INTO Sessions (MeetID, SessionNumber, SessionName, Course) VALUES (?, ?, ?, ?)",
        { meetId, number, name, course });
}

int NavigationFixtureDb::AddEvent(int sessionId, int number, double distance, int relayCount, const QString& name,
    const QString& gender, const QString& stroke)
{
    // Order is an SQL keyword and needs the brackets. The number fills both EventNr and Order, so
    // sorting by either gives the same sequence.
    return Exec("INSERT INTO Event (SessionID, EventNr, [Order], Distance, RelayCount, SwimStyleName, Gender, Stroke) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        { sessionId, number, number, distance, relayCount, name, gender, stroke });
}

int NavigationFixtureDb::AddHeat(int eventId, int number, bool finished)
{
    return Exec("INSERT INTO Heat (EventID, HeatNumber, [Order], Name, Finished) VALUES (?, ?, ?, ?, ?)",
        { eventId, number, number, "Heat " + QString::number(number), finished ? 1 : 0 });
}

int NavigationFixtureDb::AddLane(int heatId, int laneNr, bool enabled, QVariant competitorId, QVariant relayTeamId,
    QVariant status)
{
    return Exec("INSERT INTO Lanes (HeatID, LaneNr, Enabled, CompetitorID, RelayTeamID, Status) VALUES (?, ?, ?, ?, ?, ?)",
        { heatId, laneNr, enabled ? 1 : 0, competitorId, relayTeamId, status });
}

int NavigationFixtureDb::AddTime(int laneId, int relayNr, int dayTime, const QString& channel, const QString& side,
    const QString& invers, const QString& status)
{
    return Exec("INSERT INTO Times (LaneID, RelayNr, DayTime, Channel, Side, Invers, Status) VALUES (?, ?, ?, ?, ?, ?, ?)",
        { laneId, relayNr, dayTime, channel, side, invers, status });
}

TwoMeetsData::TwoMeetsData(NavigationFixtureDb& f)
{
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
    // Event 3 carries on the numbering of the first session. Its ids are not kept, so a test
    // reaches it through s2.
    f.AddHeat(f.AddEvent(s2, 3), 1);
    // Session, event and heat number 1 occur in meet A too, so a lookup by number finds the right
    // row only when it is bound to the parent's id.
    sB = f.AddSession(meetB, 1, "Only");
    eB = f.AddEvent(sB, 1);
    hB = f.AddHeat(eB, 1);
}

#pragma once

#include "database/SqlRunner.h"

#include <QSqlDatabase>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

// Competition databases for tests: copies of the template the build places
// beside every test program, in temporary folders.
namespace testsupport {

// The template competition database.
QString competitionTemplatePath();

// Copies the template to path, readable and writable by its owner whatever
// the template's own permissions; fails the running test when it cannot.
bool copyCompetitionTemplate(const QString& path);

// Runs the statements in order on the database file at path, over a connection
// that is closed and removed again before the call returns. Fails the running
// test at the first statement that fails and runs none after it.
bool runOnFile(const QString& path, const QStringList& statements);

// The first field of the first row a query answers on the database file at
// path (an invalid value without a row), over a connection of its own that is
// gone again when the call returns.
QVariant valueOnFile(const QString& path, const QString& statement);

// What the sqlite3 program prints for a statement (or a dot command) on the
// database file at path: a reader outside this process.
QString sqliteOutput(const QString& path, const QString& statement);
// The same, one entry a printed line, empty lines left out.
QStringList sqliteLines(const QString& path, const QString& statement);

// A copy of the template in a temporary folder with a connection of its own
// and a runner on it that binds every value as the program does and records
// the failures it reports. The file and the connection go with the object.
class TemporaryCompetitionDb {
public:
    TemporaryCompetitionDb();
    ~TemporaryCompetitionDb();
    TemporaryCompetitionDb(const TemporaryCompetitionDb&) = delete;
    TemporaryCompetitionDb& operator=(const TemporaryCompetitionDb&) = delete;

    QSqlDatabase& db() { return db_; }
    TSqlRunner& sql() { return *runner_; }
    QString path() const { return path_; }
    // The folder of the file, for whatever else a test writes beside it.
    QString folder() const { return dir_.path(); }
    QStringList& reported() { return reported_; }

    // Runs a statement with values and answers the new row's id; fails the test on error.
    int Exec(const QString& statement, const QVariantList& values = {});
    int Int(const QString& statement, const QVariantList& values = {});
    QString Text(const QString& statement, const QVariantList& values = {});
    // The first field of every row as text, NULL as "<null>"; fails the test on error.
    QStringList Column(const QString& statement);
    // Every row of the tables (of every table when none are named), in the
    // order they were written: "[table]" and then a line a row, its fields
    // joined by '|', NULL as "<null>".
    QString Dump(const QStringList& tables = {});

    int AddMeet(const QString& name, const QString& nation = QString(), const QString& entryDate = QString());
    int AddSession(int meetId, int number, const QString& name = "Session", const QString& course = "LCM");
    int AddEvent(int sessionId, int number, double distance = 100, int relayCount = 1, const QString& name = "Free",
        const QString& gender = QString(), const QString& stroke = "FREE");
    int AddHeat(int eventId, int number, bool finished = false);
    int AddLane(int heatId, int laneNr, bool enabled = true, QVariant competitorId = QVariant(),
        QVariant relayTeamId = QVariant(), QVariant status = QVariant());
    int AddTime(int laneId, int relayNr, int dayTime, const QString& channel, const QString& side = "T",
        const QString& invers = "N", const QString& status = "V");

private:
    QTemporaryDir dir_;
    QString path_;
    QString connection_;
    QSqlDatabase db_;
    QStringList reported_;
    std::unique_ptr<TSqlRunner> runner_;
};

// Two meets: A with two sessions, the first with two events of two heats each
// (the second event a backstroke) and the second with one event of one heat;
// B with one session, one event, one heat.
struct TwoMeetsData {
    int meetA, meetB, s1, s2, e1, e2, h11, h12, h21, h22, sB, eB, hB;
    explicit TwoMeetsData(TemporaryCompetitionDb& f);
};

// The two meets in a closed file.
struct TwoMeetsFileDb {
    TemporaryCompetitionDb f;
};
struct TwoMeetsFile : TwoMeetsFileDb, TwoMeetsData {
    TwoMeetsFile()
        : TwoMeetsData(f)
    {
        f.db().close();
    }
};

// One meet, one session, event 1 (100 m freestyle by default, long course)
// with heat 1 and lanes 1 to laneCount (at least 2) enabled, in an open file.
struct OneHeatMeet {
    TemporaryCompetitionDb f;
    int session = 0;
    int event = 0;
    int heat = 0;
    int lane1 = 0;
    int lane2 = 0;
    QList<int> laneIds; // of lane n at n - 1
    explicit OneHeatMeet(double distance = 100, int relayCount = 1, const QString& stroke = "FREE", int laneCount = 2);
};

// A finished heat of a 4-lane pool in a closed file: an individual event with
// two swimmers (lane 1 with four touches, a start and a reaction; lane 2 with
// two touches and a reaction before the start), lane 2's row twice, lane 3's
// missing and lane 4 DNS; and a relay event whose heat has a relay team of
// four in lane 3.
struct FinishedHeatFile {
    TemporaryCompetitionDb f;
    int heat, lane1, lane2, duplicate;
    static constexpr int start = 36000000; // 10:00:00
    FinishedHeatFile();
};

} // namespace testsupport

#pragma once

#include "database/SqlRunner.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A competition database copied from the template into a temporary folder,
// with a runner that records the failures it reports.
class NavigationFixtureDb {
public:
    NavigationFixtureDb();
    ~NavigationFixtureDb();

    QSqlDatabase& db() { return db_; }
    TSqlRunner& sql() { return *runner_; }
    QString path() const { return path_; }
    QStringList& reported() { return reported_; }

    // Runs a statement with values and answers the new row's id; fails the test on error.
    int Exec(const QString& statement, const QVariantList& values = {});
    int Int(const QString& statement, const QVariantList& values = {});
    QString Text(const QString& statement, const QVariantList& values = {});

    int AddMeet(const QString& name, const QString& nation = QString(), const QString& entryDate = QString());
    int AddSession(int meetId, int number, const QString& name = "Session", const QString& course = "LCM");
    int AddEvent(int sessionId, int number, double distance = 100, int relayCount = 1, const QString& name = "Free",
        const QString& gender = QString(), const QString& stroke = "FREE");
    int AddHeat(int eventId, int number, bool finished = false);
    int AddLane(int heatId, int laneNr, bool enabled = true, QVariant competitorId = QVariant(),
        QVariant relayTeamId = QVariant(), QVariant status = QVariant());
    int AddTime(int laneId, int relayNr, int dayTime, const QString& channel, const QString& side = "T",
        const QString& invers = "N", const QString& status = "V");

    static QString TemplatePath();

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
    explicit TwoMeetsData(NavigationFixtureDb& f);
};

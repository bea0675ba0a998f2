#include "ProgramRun.h"

#include "platform/PumpingWait.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace endtoend;
using testsupport::ConsoleSimulator;

constexpr int Burst = 200;
constexpr int TouchesPerLane = Burst / Lanes;
// 25 bytes a record at 38400 baud: a record every 6.5 ms.
constexpr double LineMsPerRecord = 6.5;

// 25 lengths of every lane, 30 s apart, in the order of their times.
QList<QByteArray> burst()
{
    QList<std::pair<int, QByteArray>> records;
    for (int touch = 1; touch <= TouchesPerLane; ++touch)
        for (int lane = 1; lane <= Lanes; ++lane) {
            const int time = T0 + touch * 300000 + lane * 1234;
            records << std::make_pair(time, ConsoleSimulator::timeRecord(lane, 0, touch % 2 ? 'T' : 'S', touch, true, time));
        }
    std::sort(records.begin(), records.end());
    QList<QByteArray> lines;
    for (const auto& record : records)
        lines << record.second;
    return lines;
}

// The program killed while a burst of records arrives at the line's full
// speed: whatever the log reported as stored before the kill is in the
// database, and the database is whole. Each run kills at another moment,
// drawn from its own seed (the run's number), so a failing run kills at the
// same moment again.
class Durability : public ::testing::TestWithParam<int> {};

TEST_P(Durability, NoReportedTimeIsLostWhenTheProgramIsKilled)
{
    ProgramRun run(1500);
    ASSERT_TRUE(run.startReady());
    const QList<QByteArray> records = burst();
    // Between the 10th and the 190th record of the burst.
    QRandomGenerator moments(static_cast<quint32>(GetParam()));
    const int killAfterMs = static_cast<int>(10 * LineMsPerRecord)
        + static_cast<int>(moments.bounded((Burst - 20) * LineMsPerRecord));
    SCOPED_TRACE(testing::Message() << "seed " << GetParam() << ", kill after " << killAfterMs << " ms");

    run.console.injectLine(ConsoleSimulator::timeRecord(0, 0, 'E', 0, true, T0));
    QElapsedTimer clock;
    clock.start();
    int sent = 0;
    while (run.program.state() == QProcess::Running && clock.elapsed() < killAfterMs) {
        // The line's speed, up to the moment of the kill however late the loop runs.
        const qint64 now = std::min<qint64>(clock.elapsed(), killAfterMs);
        while (sent < records.size() && sent * LineMsPerRecord <= now)
            run.console.injectLine(records[sent++]);
        platform::waitPumping(1);
    }
    // The kill falls inside the burst: the program runs, some records went
    // out and others were still to come.
    ASSERT_EQ(run.program.state(), QProcess::Running);
    ASSERT_GT(sent, 0);
    ASSERT_LT(sent, records.size());
    run.kill();

    const QRegularExpression added(QStringLiteral("Add new Time: Lane=(\\d+) .* Time=(\\d+)"));
    QStringList reported;
    for (const QString& line : run.log()) {
        const QRegularExpressionMatch match = added.match(line);
        if (!match.hasMatch())
            continue;
        const int lane = std::max(1, match.captured(1).toInt());  // the start is stored under the first lane
        reported << QStringLiteral("%1|%2").arg(run.laneIds[lane - 1]).arg(match.captured(2));
    }
    ASSERT_TRUE(run.log().filter("time not stored").isEmpty());

    // The program comes up again on the same file.
    run.console.clearReceived();
    ASSERT_TRUE(run.startReady());
    run.kill();

    const QStringList rows = run.sql("SELECT LaneID || '|' || DayTime FROM Times");
    const QSet<QString> stored(rows.begin(), rows.end());
    for (const QString& row : reported)
        EXPECT_TRUE(stored.contains(row)) << row.toStdString() << " was reported stored";
    EXPECT_LE(rows.size(), Burst + 1);
    EXPECT_EQ(run.sql("PRAGMA integrity_check"), QStringList { "ok" });
}

INSTANTIATE_TEST_SUITE_P(TenKills, Durability, ::testing::Range(0, 10));

} // namespace

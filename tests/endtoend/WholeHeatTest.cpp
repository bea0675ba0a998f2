#include "ProgramRun.h"

#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "platform/PumpingWait.h"
#include "tests/support/Patience.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using namespace endtoend;
using testsupport::ConsoleSimulator;

constexpr int sec(double seconds) { return static_cast<int>(seconds * 10000 + 0.5); }

// The finish of each lane (1 to 8) after the start: the places are 7 5 3 1 2 4 6 8.
const double kFinish[Lanes] = { 58.12, 55.40, 54.01, 53.33, 53.87, 55.02, 57.45, 59.90 };

struct Record {
    int time;
    QByteArray line;
};

// The heat as the console sends it, in the order of the times: per lane the
// turn at 50 m on the far end, a manual button and then the touch pad at the
// finish on the start end.
QList<Record> heatRecords()
{
    QList<Record> records;
    for (int lane = 1; lane <= Lanes; ++lane) {
        const int finish = T0 + sec(kFinish[lane - 1]);
        const int turn = T0 + sec(kFinish[lane - 1] / 2 - 1);
        records << Record { turn, ConsoleSimulator::timeRecord(lane, 0, 'T', 1, true, turn) };
        records << Record { finish - sec(0.08), ConsoleSimulator::timeRecord(lane, 1, 'S', 2, true, finish - sec(0.08)) };
        records << Record { finish, ConsoleSimulator::timeRecord(lane, 0, 'S', 2, true, finish) };
    }
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.time < b.time; });
    return records;
}

// The console's external start and the heat's records, its life tick
// following the time of the last record.
void swimHeat(ProgramRun& run, int& consoleTime)
{
    consoleTime = T0 - sec(5);
    run.console.startLifeTick(1000, [&consoleTime] { return consoleTime; });
    consoleTime = T0;
    run.console.injectLine(ConsoleSimulator::timeRecord(0, 0, 'E', 0, true, T0));
    for (const Record& record : heatRecords()) {
        platform::waitPumping(15);
        consoleTime = record.time;
        run.console.injectLine(record.line);
    }
}

TEST(WholeHeat, TheProgramTimesAHeatFromASimulatedConsole)
{
    ProgramRun run;
    // The handshake ends with the race made ready.
    ASSERT_TRUE(run.startReady());
    int consoleTime = 0;
    swimHeat(run, consoleTime);
    // The last touch ends the heat: the console is told to stop and reports the stopped race.
    ASSERT_TRUE(run.waitForLine("SSTS"));
    ASSERT_TRUE(run.waitForLog("End of heat: Lane=8"));
    ASSERT_TRUE(testsupport::eventually([&] {
        return run.sql(QStringLiteral("SELECT Finished FROM Heat WHERE ID=%1").arg(run.heat)) == QStringList { "1" };
    }));
    platform::waitPumping(300);
    const QStringList log = run.log();
    run.kill();

    // Every record is a row: the start under the first lane, the touches and the manual buttons.
    QStringList expected { QStringLiteral("%1|0|%2|E|R|N|V").arg(run.laneIds[0]).arg(T0) };
    for (int lane = 1; lane <= Lanes; ++lane) {
        const int finish = T0 + sec(kFinish[lane - 1]);
        const int id = run.laneIds[lane - 1];
        expected << QStringLiteral("%1|1|%2|T|T|N|V").arg(id).arg(T0 + sec(kFinish[lane - 1] / 2 - 1))
                 << QStringLiteral("%1|2|%2|1|S|N|V").arg(id).arg(finish - sec(0.08))
                 << QStringLiteral("%1|2|%2|T|S|N|V").arg(id).arg(finish);
    }
    QStringList rows = run.sql(
        "SELECT LaneID, RelayNr, DayTime, Channel, Side, Invers, Status FROM Times ORDER BY LaneID, RelayNr, DayTime");
    std::sort(expected.begin(), expected.end());
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(run.sql("SELECT COUNT(*) FROM Times WHERE Status='V' AND Channel IN ('E', 'T')"), QStringList { "17" });
    EXPECT_EQ(run.sql("PRAGMA integrity_check"), QStringList { "ok" });

    // The places on the panels follow the finish times.
    const int places[Lanes] = { 7, 5, 3, 1, 2, 4, 6, 8 };
    for (int lane = 1; lane <= Lanes; ++lane) {
        const QString outcome = QStringLiteral("End of heat: Lane=%1 Place=%2 Touches=2 Time=%3 Status=0")
                                    .arg(lane)
                                    .arg(places[lane - 1])
                                    .arg(sec(kFinish[lane - 1]));
        EXPECT_EQ(log.filter(outcome).size(), 1) << outcome.toStdString();
    }
    EXPECT_TRUE(log.filter("time not stored").isEmpty());
    EXPECT_TRUE(log.filter("Did not receive correct ControllerState yet!").isEmpty());

    // The transcript in the handshake's order: the life ticks and echoes
    // answer it, the heat's stop ends it. A console that answers late (on a
    // busy machine) is asked its version again, so the queries may come more
    // than once before the pass that leads to the settings.
    const QList<QByteArray> sent = run.console.lines();
    const auto at = [&](const QByteArray& prefix) {
        return std::find_if(sent.begin(), sent.end(), [&](const QByteArray& l) { return l.startsWith(prefix); })
            - sent.begin();
    };
    const QList<QByteArray> queries { "NSF?", "SST?", "ZRCINIT" };
    const qsizetype settings = sent.indexOf("DTM200");
    ASSERT_GE(settings, 3) << sent.join(' ').toStdString();
    for (qsizetype i = 0; i < settings; ++i)
        EXPECT_TRUE(queries.contains(sent[i])) << i << ": " << sent.join(' ').toStdString();
    EXPECT_EQ(sent.first(), "NSF?");
    EXPECT_LT(sent.indexOf("SST?"), sent.indexOf("ZRCINIT"));
    EXPECT_EQ(sent[settings - 1], "ZRCINIT");
    const QList<qsizetype> order { at("DTM"), at("SDM"), at("SYNA"), at("BEW"), at("LNR"), at("ANS"), at("SSTR"),
                                   sent.lastIndexOf("SSTS") };
    for (qsizetype i = 1; i < order.size(); ++i)
        EXPECT_LT(order[i - 1], order[i]) << i << ": " << sent.join(' ').toStdString();
    EXPECT_EQ(order.last(), sent.size() - 1) << "nothing after the stop";
}

// The same heat with a Calypso board on port 3 and a Colorado board on port
// 4, both rank-ordered ("Display mode" 1): the start-up blanks them, the
// running time and the results reach them while the heat runs.
TEST(WholeHeat, TheSerialBoardsFollowTheHeat)
{
    ProgramRun run;
    ConsoleSimulator calypso;
    ConsoleSimulator colorado;
    TRegTools::SetStoreFileName(run.root.filePath(QStringLiteral("home/.config/Orsk-Timing/Tarvelon.reg")));
    {
        TRegTools reg;
        calypso.mapToPort(reg, 3);
        colorado.mapToPort(reg, 4);
        reg.WriteInteger(kSettingsKey, kCalypsoComPort, 3);
        reg.WriteInteger(kSettingsKey, kColoradoComPort, 4);
        reg.WriteInteger(kSettingsKey, kDisplayMode, 1);
    }
    TRegTools::SetStoreFileName(QString());
    ASSERT_TRUE(run.startReady());
    EXPECT_EQ(run.log().filter(QStringLiteral("Try to open Calypso Com Port:3")).size(), 1);
    // Eight blank lines and eight blank channels.
    ASSERT_TRUE(calypso.waitForBytes(8 * 22 + 36));
    ASSERT_TRUE(colorado.waitForBytes(8 * 18));
    EXPECT_TRUE(calypso.peerOpen());
    // The ready race shows the zero time on the running-time line.
    ASSERT_TRUE(testsupport::eventually([&] { return calypso.bytes().contains("\x01\x14R02"); }));

    int consoleTime = 0;
    swimHeat(run, consoleTime);
    ASSERT_TRUE(run.waitForLog("End of heat: Lane=8"));
    // The running time went to channel 0; the winner (lane 4, 53.33 s) to
    // channel 1 as place 1, and to the Calypso board's first line by place.
    const QByteArray coloradoWinner("\xBC\x0E\x1B\x20\x30\x4A\x5C\x6C\x7C\xBD", 10);
    const QByteArray calypsoWinner("\x01\x14S02\x02\x08" "1 \x02 4    53.33 \x04");
    testsupport::eventually([&] {
        return colorado.bytes().contains('\xBE') && colorado.bytes().contains(coloradoWinner)
            && calypso.bytes().contains(calypsoWinner);
    });
    run.kill();

    EXPECT_TRUE(colorado.bytes().contains('\xBE'));
    EXPECT_TRUE(colorado.bytes().contains(coloradoWinner));
    EXPECT_TRUE(calypso.bytes().contains(calypsoWinner));
}

} // namespace

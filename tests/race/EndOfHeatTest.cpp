// The end of a heat, the false start and a lane's switch, status and block
// time, on race control as the program core holds it: the real race
// controller and navigation on a competition file, plain lane panels, and a
// recording console link or the real one on a link in memory. No window.

#include "tests/race/HeatFile.h"

#include "platform/ClockService.h"
#include "platform/MessageBoxService.h"
#include "tests/support/CoreProgram.h"
#include "tests/support/Patience.h"
#include "tests/support/ScriptedMessageBox.h"
#include "timing/ConsoleCommands.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace raceheat;
using testsupport::CoreProgram;

// A heat of `lanes` lanes and 4 touches, started at T0. The console link is a
// recording fake unless the test runs the real one on a link in memory.
struct StartedHeat {
    testsupport::ScriptedMessageBox boxes;  // an unexpected box fails the test
    HeatFile file;
    CoreProgram race;
    QList<QByteArray>& sent;

    explicit StartedHeat(int lanes, int touches = 4, bool realConsole = false)
        : file(50, 1, "FREE", lanes)
        , race(lanes, realConsole ? CoreProgram::Console::OnMemoryLink : CoreProgram::Console::Recording)
        , sent(race.recordingConsole.lines)
    {
        EXPECT_TRUE(race.load(file.f.path()));
        race.runs().Touches = touches;
        for (int lane = 1; lane <= lanes; ++lane)
            race.lane(lane).SetMaxTouches(touches);
        EXPECT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
    }
    // Touch-pad touches 1..count of a lane, 30 s apart plus the lane's tenths.
    void swim(int lane, int count)
    {
        for (int touch = 1; touch <= count; ++touch)
            EXPECT_TRUE(race.feed(lane, 0, touch % 2 ? 'T' : 'S', touch, 1, padTime(lane, touch)));
    }
    static int padTime(int lane, int touch) { return T0 + touch * ms(30000) + lane * ms(100); }
    void console(bool operational) { race.recordingConsole.operational = operational; }
    QStringList sql(const QString& query) { return testsupport::sqliteLines(file.f.path(), query); }
    QStringList laneStatuses() { return sql("SELECT LaneNr || '=' || IFNULL(Status, '-') FROM Lanes ORDER BY LaneNr"); }
    bool endHeatEnabled() const { return race.navigationView->EndHeatEnabled(); }
    bool falseStartEnabled() const { return race.navigationView->FalseStartEnabled(); }
};

QList<QByteArray> endOfHeatPrinterLines()
{
    return { "DTP ", "DTP ", "DTP-----------------------" };
}

TEST(EndOfHeat, UnfinishedLanesAreMarkedAndTheConsoleStopsTheRace)
{
    StartedHeat heat(5, 4, true);
    CoreProgram& race = heat.race;
    heat.swim(1, 4);  // finished
    heat.swim(3, 2);  // DNF
    heat.swim(4, 2);  // disqualified, stays so
    race.lane(4).SetStatus(LaneStatus::DSQ);
    race.lane(5).SetLaneEnabled(false);  // not swimming: unchanged
    // lane 2 never touched: DNS

    race.takeOperational();
    // The console echoes the printer lines and answers the stop with its
    // race-state notice, which race control handles while it waits.
    ASSERT_EQ(race.race->ControllerState, TControllerState::RunningHeat);

    heat.boxes.expect(platform::IDYES);  // not all lanes reached the finish
    race.race->EndHeat(nullptr);
    // The notice ended the wait, not the half second.
    EXPECT_FALSE(race.logged("Did not receive correct ControllerState yet!"));

    EXPECT_EQ(heat.boxes.texts(), QStringList { race.texts[100] });
    // The printer lines, then the stop, once: the finished heat's reload and
    // the end of heat both want the console stopped.
    EXPECT_EQ(race.link->WrittenLines().mid(0, 3), endOfHeatPrinterLines());
    EXPECT_EQ(race.link->WrittenLines().mid(3), QList<QByteArray> { "SSTS" });
    EXPECT_EQ(race.race->ControllerState, TControllerState::RaceStopped);

    const LaneStatus expected[] = { LaneStatus::None, LaneStatus::DNS, LaneStatus::DNF, LaneStatus::DSQ,
        LaneStatus::None };
    for (int lane = 1; lane <= 5; ++lane)
        EXPECT_EQ(race.lane(lane).GetStatus(), expected[lane - 1]) << lane;
    // DSQ was set on the panel alone; the end of heat writes only what it decides.
    EXPECT_EQ(heat.laneStatuses(), QStringList({ "1=-", "2=DNS", "3=DNF", "4=-", "5=-" }));
    EXPECT_EQ(heat.sql(QStringLiteral("SELECT Finished FROM Heat WHERE ID=%1").arg(heat.file.heat)),
        QStringList { "1" });
    EXPECT_TRUE(race.runs().Finished);
    EXPECT_FALSE(heat.endHeatEnabled());
    EXPECT_FALSE(race.navigationLocked);
    EXPECT_EQ(race.lane(1).GetRank(), 1);
    EXPECT_EQ(race.lane(3).GetRank(), -1);  // did not finish: no place
}

TEST(EndOfHeat, AConsoleThatNeverReportsTheStopIsWaitedForHalfASecond)
{
    StartedHeat heat(2, 2, true);
    CoreProgram& race = heat.race;
    heat.swim(1, 2);
    heat.swim(2, 2);
    race.takeOperational();
    // The console echoes the printer lines, takes the stop and never reports the stopped race.
    race.scripted->ignore("SSTS");

    QElapsedTimer waited;
    waited.start();
    race.race->EndHeat(nullptr);
    const qint64 elapsed = waited.elapsed();

    EXPECT_GE(elapsed, 450);
    EXPECT_LT(elapsed, 500 + 5000);  // bounded, with room for a loaded machine
    EXPECT_TRUE(race.link->WrittenLines().contains("SSTS"));
    EXPECT_TRUE(race.logged("Did not receive correct ControllerState yet!"));
    EXPECT_EQ(heat.sql(QStringLiteral("SELECT Finished FROM Heat WHERE ID=%1").arg(heat.file.heat)),
        QStringList { "1" });
}

TEST(EndOfHeat, AllFinishedAsksNothingAndASilentConsoleIsWaitedForHalfASecond)
{
    StartedHeat heat(2, 2);
    CoreProgram& race = heat.race;
    heat.swim(1, 2);
    heat.swim(2, 2);
    heat.console(true);
    // Just before midnight on a clock that stands still: the wait is timed on its own clock.
    platform::FixedClock clock(QDateTime(QDate(2026, 6, 1), QTime(23, 59, 59, 950)));
    platform::setClockService(&clock);
    // Ctrl+E and the delay timer while the first end of heat waits are not a second end of heat.
    QTimer::singleShot(100, race.navigationView->Sender(), [&] {
        race.race->EndHeat(nullptr);
        race.race->EndHeatDelayElapsed();
    });

    QElapsedTimer waited;
    waited.start();
    race.race->EndHeat(nullptr);  // no box scripted: none may appear
    const qint64 elapsed = waited.elapsed();
    platform::setClockService(nullptr);

    EXPECT_GE(elapsed, 450);
    EXPECT_EQ(heat.sent.mid(0, 3), QList<QByteArray>({ "DTP \r", "DTP \r", "DTP-----------------------\r" }));
    EXPECT_EQ(heat.sent.last(), "SSTS\r");
    EXPECT_TRUE(race.logged("Did not receive correct ControllerState yet!"));
    EXPECT_EQ(race.logLines().filter("the heat is being ended already").size(), 2);
    EXPECT_EQ(race.race->ControllerState, TControllerState::RunningHeat);  // nobody said otherwise
    EXPECT_EQ(heat.laneStatuses(), QStringList({ "1=-", "2=-" }));
}

TEST(EndOfHeat, WithTheHandTimerStandingInTheHeatIsStoppedHereAndHandedOn)
{
    StartedHeat heat(2, 2);
    CoreProgram& race = heat.race;
    race.recordingConsole.handTimerProgram = true;
    race.settings.TimingComPort = 0;
    race.settings.SplashSendStatusAutomatic = true;
    race.settings.HyTekAutoResult = true;
    race.settings.PrintProtocolAfterEndHeat = true;
    race.database->SendSQLCmd("UPDATE Event SET Len_EventID=17");
    race.database->SendSQLCmd("UPDATE Heat SET LEN_HeatID=4");
    race.database->EventADOTable.refresh();
    race.database->HeatADOTable.refresh();
    heat.swim(1, 2);
    heat.swim(2, 2);

    race.race->EndHeat(nullptr);
    EXPECT_EQ(race.handTimer.lines, QList<QByteArray>({ "DTP \r", "DTP \r", "DTP-----------------------\r" }));
    EXPECT_TRUE(heat.sent.isEmpty());
    EXPECT_EQ(race.race->ControllerState, TControllerState::RaceStopped);
    EXPECT_EQ(race.handOver.calls, QStringList({ "Splash 17 4", "HyTek", "Report" }));

    // On the console printer instead, when so set; a second end repeats the steps.
    race.settings.UseK7ForPrintResult = true;
    race.handOver.calls.clear();
    race.race->EndHeat(nullptr);
    EXPECT_EQ(race.handOver.calls, QStringList({ "Splash 17 4", "HyTek", "K7" }));
}

TEST(EndOfHeat, FalseStartInvalidatesEveryTimeAndKeepsEveryRow)
{
    StartedHeat heat(2, 2);
    CoreProgram& race = heat.race;
    heat.swim(1, 2);
    heat.swim(2, 1);
    heat.boxes.expect(platform::IDYES);
    race.race->EndHeat(nullptr);
    ASSERT_EQ(heat.laneStatuses(), QStringList({ "1=-", "2=DNF" }));
    const QStringList rowsBefore = heat.sql("SELECT ID, DayTime FROM Times ORDER BY ID");
    ASSERT_EQ(rowsBefore.size(), 4);  // the start and three touches
    heat.sent.clear();
    heat.console(true);

    heat.boxes.expect(platform::IDYES);
    race.race->FalseStart();

    EXPECT_EQ(heat.sql("SELECT ID, DayTime FROM Times ORDER BY ID"), rowsBefore);
    EXPECT_EQ(heat.sql("SELECT COUNT(*) FROM Times WHERE Status<>'I'"), QStringList { "0" });
    EXPECT_EQ(heat.sql(QStringLiteral("SELECT Finished FROM Heat WHERE ID=%1").arg(heat.file.heat)),
        QStringList { "0" });
    EXPECT_EQ(heat.laneStatuses(), QStringList({ "1=-", "2=-" }));
    // The rule on the console's printer; the heat, loaded again, is then made ready for a new start.
    EXPECT_EQ(heat.sent.value(0), "DTP-----------------------\r");
    EXPECT_FALSE(heat.sent.contains("SSTS\r"));
    EXPECT_EQ(race.runs().StartTime, NoRunTime);
    EXPECT_FALSE(race.runs().Finished);
    for (int lane = 1; lane <= 2; ++lane) {
        EXPECT_EQ(race.lane(lane).GetTouches(), 0) << lane;
        EXPECT_EQ(race.lane(lane).GetStatus(), LaneStatus::None) << lane;
        EXPECT_EQ(race.lane(lane).GetTotalTime(), 0) << lane;
    }
    EXPECT_FALSE(race.navigationLocked);
    EXPECT_FALSE(heat.endHeatEnabled());
    EXPECT_FALSE(heat.falseStartEnabled());

    // Asked again the second time; declined, nothing happens.
    heat.boxes.expect(platform::IDNO);
    heat.sent.clear();
    race.race->FalseStart();
    EXPECT_EQ(heat.boxes.texts().count(race.texts[74]), 2);
    EXPECT_TRUE(heat.sent.isEmpty());
}

// An invalid start soon after the start is a false start: the console is
// made ready for the new start once, though the heat's reload asks for it at
// each table it refreshes.
TEST(EndOfHeat, AutomaticFalseStartMakesTheConsoleReadyOnce)
{
    testsupport::ScriptedMessageBox boxes;
    HeatFile file(50, 1, "FREE");
    CoreProgram race;
    ASSERT_TRUE(race.load(file.f.path()));
    race.takeOperational();
    race.linkController->ComOXELStringReceived("TIM000E0001" + QByteArray("10:00:00.0000\r"));
    ASSERT_EQ(race.runs().StartTime, T0);
    testsupport::settle();
    race.link->ClearWritten();

    boxes.expect(platform::IDYES);  // a false start?
    race.linkController->ComOXELStringReceived("TIM000E0000" + QByteArray("10:00:02.0000\r"));
    testsupport::settle();
    EXPECT_EQ(boxes.pendingAnswers(), 0);
    EXPECT_EQ(race.runs().StartTime, NoRunTime);
    EXPECT_EQ(race.link->WrittenLines().count("SSTR"), 1) << race.link->Written().constData();
}

TEST(EndOfHeat, FalseStartWithoutDatabaseResetsTheRunAndLeavesTheFileAlone)
{
    StartedHeat heat(2, 2);
    CoreProgram& race = heat.race;
    heat.swim(1, 1);
    race.database->CloseDatabase();
    heat.boxes.expect(platform::IDYES);
    race.race->FalseStart();  // no error box per lane
    EXPECT_EQ(race.runs().StartTime, NoRunTime);
    EXPECT_EQ(race.lane(1).GetTouches(), 0);
    EXPECT_EQ(heat.sql("SELECT COUNT(*) FROM Times WHERE Status='V'"), QStringList { "2" });
    EXPECT_EQ(race.logLines().filter("Lane statuses not cleared, no database connection").size(), 1);
}

// A heat of a start list with one swimmer in a four-lane pool: the lanes
// nobody swims in come off at the heat load, so the end of the heat asks
// nothing and marks nobody.
TEST(EndOfHeat, EmptyLanesOfAStartListAreNeitherAskedAboutNorMarked)
{
    HeatFile file(50, 1, "FREE", 2);
    ASSERT_TRUE(testsupport::runOnFile(file.f.path(),
        { "INSERT INTO Competitors (FirstName, LastName) VALUES ('Ann', 'Ash')",
            QStringLiteral("UPDATE Lanes SET CompetitorID = last_insert_rowid() WHERE ID = %1").arg(file.lane2),
            QStringLiteral("DELETE FROM Lanes WHERE ID = %1").arg(file.lane1) }));
    testsupport::ScriptedMessageBox boxes;  // no box scripted: none may appear
    CoreProgram race(4, CoreProgram::Console::Recording);
    ASSERT_TRUE(race.load(file.f.path()));
    const auto lanes = [&](const char* column) {
        return testsupport::sqliteLines(file.f.path(),
            QStringLiteral("SELECT LaneNr || '=' || IFNULL(%1, '-') FROM Lanes "
                           "WHERE LaneNr > 0 ORDER BY LaneNr")
                .arg(QLatin1String(column)));
    };
    EXPECT_EQ(lanes("Enabled"), QStringList({ "1=0", "2=1", "3=0", "4=0" }));
    EXPECT_FALSE(race.lane(1).GetLaneEnabled());
    EXPECT_TRUE(race.lane(2).GetLaneEnabled());
    ASSERT_EQ(race.runs().Touches, 1);

    EXPECT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
    EXPECT_TRUE(race.feed(2, 0, 'S', 1, 1, T0 + ms(30000)));
    race.race->EndHeat(nullptr);

    EXPECT_TRUE(race.runs().Finished);
    EXPECT_EQ(lanes("Status"), QStringList({ "1=-", "2=-", "3=-", "4=-" }));
    for (int lane = 1; lane <= 4; ++lane)
        EXPECT_EQ(race.lane(lane).GetStatus(), LaneStatus::None) << lane;
}

// A finished 100 m heat in a 50 m pool looked at again without the console:
// its two stored touches are lengths, whatever buses the panels show.
TEST(EndOfHeat, AFinishedHeatSeenWithoutTheConsoleShowsTheDistancesOfItsTouches)
{
    HeatFile file(100, 1, "FREE", 2);
    const int start = T0;
    ASSERT_TRUE(testsupport::runOnFile(file.f.path(),
        { QStringLiteral("UPDATE Heat SET Finished = 1"),
            QStringLiteral("INSERT INTO Times (LaneID, RelayNr, DayTime, Channel, Side, Invers, Status) "
                           "VALUES (%1, 0, %2, 'I', 'R', 'N', 'V')")
                .arg(file.lane2)
                .arg(start),
            QStringLiteral("INSERT INTO Times (LaneID, RelayNr, DayTime, Channel, Side, Invers, Status) "
                           "VALUES (%1, 1, %2, 'T', 'T', 'N', 'V')")
                .arg(file.lane1)
                .arg(start + ms(30100)),
            QStringLiteral("INSERT INTO Times (LaneID, RelayNr, DayTime, Channel, Side, Invers, Status) "
                           "VALUES (%1, 2, %2, 'T', 'S', 'N', 'V')")
                .arg(file.lane1)
                .arg(start + ms(62000)) }));
    CoreProgram race(2, CoreProgram::Console::Recording);
    ASSERT_TRUE(race.load(file.f.path()));
    for (testsupport::FakeRaceLane& panel : race.lanes)
        panel.SetSecondBusEnabled(false);
    race.navigationView->reloadLanes = true;
    race.navigationView->loadedLanesHeatId = -1;
    race.database->LanesDataSource.onDataChange(QStringLiteral("test"));
    ASSERT_FALSE(race.lane(0).GetSecondBusEnabled());  // the panels show one bus
    ASSERT_EQ(race.runs().Touches, 2);
    EXPECT_FALSE(race.runs().TouchesAtOneEnd);
    EXPECT_EQ(race.lane(1).distanceText, "100 m");
}

TEST(LaneEnable, SwitchingACompleteLaneBackOnResendsItsLastTime)
{
    StartedHeat heat(2, 2);
    CoreProgram& race = heat.race;
    heat.swim(1, 2);
    race.lane(1).SetSecondBusEnabled(true);
    heat.console(true);

    race.lane(1).SetLaneEnabled(false);
    race.race->LaneEnabledChanged(1, false);
    EXPECT_EQ(heat.sent, QList<QByteArray> { "SLM011\r" });
    EXPECT_EQ(heat.sql(QStringLiteral("SELECT Enabled FROM Lanes WHERE ID=%1").arg(heat.file.lane1)),
        QStringList { "0" });

    heat.sent.clear();
    race.lane(1).SetLaneEnabled(true);
    race.race->LaneEnabledChanged(1, true);
    EXPECT_EQ(heat.sent, QList<QByteArray>({ "SLM010\r", "SBA01002\r",
                             ConsoleCommands::InsertTime(1, 0, 'S', 2, StartedHeat::padTime(1, 2)) }));
    EXPECT_EQ(heat.sql(QStringLiteral("SELECT Enabled FROM Lanes WHERE ID=%1").arg(heat.file.lane1)),
        QStringList { "1" });
    EXPECT_EQ(heat.sql(QStringLiteral("SELECT Status FROM Times WHERE LaneID=%1 AND RelayNr=2").arg(heat.file.lane1)),
        QStringList { "I" });
}

TEST(LaneStatusChange, StatusWriterAndBoardAddresses)
{
    StartedHeat heat(2, 2);
    for (const int status : { 1, 2, 3, 0, 7, -1 }) {
        heat.race.race->SetLaneStatusInDatabase(2, LaneStatus(status));
        const QString stored
            = heat.sql(QStringLiteral("SELECT IFNULL(Status, '-') FROM Lanes WHERE ID=%1").arg(heat.file.lane2))
                  .value(0);
        EXPECT_EQ(stored, status >= 1 && status <= 3 ? LaneStatusText(LaneStatus(status)) : "-") << status;
    }
}

TEST(LaneStatusChange, EraseBlockTimeAndLapOver)
{
    StartedHeat heat(2, 2);
    CoreProgram& race = heat.race;
    race.race->EraseBlockTime(12);
    EXPECT_TRUE(heat.sent.isEmpty());
    heat.console(true);
    race.race->EraseBlockTime(12);
    EXPECT_EQ(heat.sent, QList<QByteArray> { "EBT12\r" });
    EXPECT_EQ(race.logLines().filter("erase block time lane: 12").size(), 2);

    race.settings.MonitorDiffTouchpadManual = true;
    race.race->LapOverTime(1);
    EXPECT_TRUE(race.lane(1).GetTouchesWarning());
    race.runs().Finished = true;
    race.race->LapOverTime(2);
    EXPECT_FALSE(race.lane(2).GetTouchesWarning());
}

} // namespace

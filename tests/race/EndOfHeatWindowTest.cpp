#include "RaceWindowFixture.h"

#include "platform/ClockService.h"
#include "platform/MessageBoxService.h"
#include "platform/PumpingWait.h"
#include "race/HeatHandOver.h"
#include "race/LaneUnit.h"
#include "tests/support/ConsoleSimulator.h"
#include "tests/support/RecordingNeighbours.h"
#include "timing/ConsoleCommands.h"
#include "timing/HandTimerLink.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace racewindow;

// What the end of heat hands on, in order.
struct RecordingHandOver final : THeatHandOver {
    void AnnounceToSplash(int lenEventId, int lenHeatId) override
    {
        calls << QStringLiteral("Splash %1 %2").arg(lenEventId).arg(lenHeatId);
    }
    void WriteHyTekResultFile() override { calls << QStringLiteral("HyTek"); }
    void PrintHeatOnConsolePrinter(QObject*) override { calls << QStringLiteral("K7"); }
    void PrintHeatReport() override { calls << QStringLiteral("Report"); }
    QStringList calls;
};

// A heat of `lanes` lanes and 4 touches, started at T0, on the window of a
// Race. The console link is a recording fake unless the test runs the real
// one on the console simulator.
struct StartedHeat {
    // Set while the window is made, so declared first.
    testsupport::RecordingConsoleLink* link = nullptr;
    RecordingHandOver* handOver = nullptr;
    QList<QByteArray> unused;
    HeatFile file;
    Race race;
    QList<QByteArray>& sent;

    explicit StartedHeat(int lanes, int touches = 4, bool realConsole = false)
        : file(50, 1, "FREE", lanes)
        , race(file, lanes,
               [&](TForm1& form) {
                   auto fake = std::make_unique<RecordingHandOver>();
                   handOver = fake.get();
                   form.HeatHandOver = std::move(fake);
                   if (realConsole)
                       return;
                   auto console = std::make_unique<testsupport::RecordingConsoleLink>();
                   link = console.get();
                   form.ConsoleLink = std::move(console);
               })
        , sent(link ? link->lines : unused)
    {
        TForm1& form = *race.form;
        form.Runs.Touches = touches;
        for (int lane = 1; lane <= lanes; ++lane)
            race.lane(lane).SetMaxTouches(touches);
        EXPECT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
    }
    TForm1& form() { return *race.form; }
    // Touch-pad touches 1..count of a lane, 30 s apart plus the lane's tenths.
    void swim(int lane, int count)
    {
        for (int touch = 1; touch <= count; ++touch)
            EXPECT_TRUE(race.feed(lane, 0, touch % 2 ? 'T' : 'S', touch, 1, padTime(lane, touch)));
    }
    static int padTime(int lane, int touch) { return T0 + touch * ms(30000) + lane * ms(100); }
    void console(bool operational) { link->operational = operational; }
    QStringList sql(const QString& query) { return testsupport::sqliteLines(file.f.path(), query); }
    QStringList laneStatuses() { return sql("SELECT LaneNr || '=' || IFNULL(Status, '-') FROM Lanes ORDER BY LaneNr"); }
};

QList<QByteArray> endOfHeatPrinterLines()
{
    return { "DTP ", "DTP ", "DTP-----------------------" };
}

TEST(EndOfHeatWindow, UnfinishedLanesAreMarkedAndTheConsoleStopsTheRace)
{
    StartedHeat heat(5, 4, true);
    TForm1& form = heat.form();
    heat.swim(1, 4);   // finished
    heat.swim(3, 2);   // DNF
    heat.swim(4, 2);   // disqualified, stays so
    heat.race.lane(4).SetStatus(LaneStatus::DSQ);
    heat.race.lane(5).SetLaneEnabled(false);  // not swimming: unchanged
    // lane 2 never touched: DNS

    testsupport::ConsoleSimulator console;
    ASSERT_NO_FATAL_FAILURE(attachOperational(form, console));
    // The console echoes the printer lines and answers the stop with its
    // race-state notice, which the window handles while it waits.
    console.setEcho(true);
    console.answer("SSTS", { "SSTS" });
    ASSERT_EQ(form.ControllerState, TControllerState::RunningHeat);

    heat.race.boxes.expect(platform::IDYES);  // not all lanes reached the finish
    QElapsedTimer waited;
    waited.start();
    form.EndHeatBClick(form.EndHeatB);
    EXPECT_LT(waited.elapsed(), 400);  // the notice ends the wait, not the half second

    EXPECT_EQ(heat.race.boxes.texts(), QStringList { form.Messages[100] });
    // The printer lines, then the stop, once: the finished heat's reload and
    // the end of heat both want the console stopped.
    EXPECT_EQ(console.lines().mid(0, 3), endOfHeatPrinterLines());
    EXPECT_EQ(console.lines().mid(3), QList<QByteArray> { "SSTS" });
    EXPECT_FALSE(heat.race.logged("Did not receive correct ControllerState yet!"));
    EXPECT_EQ(form.ControllerState, TControllerState::RaceStopped);

    const LaneStatus expected[] = { LaneStatus::None, LaneStatus::DNS, LaneStatus::DNF, LaneStatus::DSQ, LaneStatus::None };
    for (int lane = 1; lane <= 5; ++lane)
        EXPECT_EQ(heat.race.lane(lane).GetStatus(), expected[lane - 1]) << lane;
    // DSQ was set on the panel alone; the end of heat writes only what it decides.
    EXPECT_EQ(heat.laneStatuses(), QStringList({ "1=-", "2=DNS", "3=DNF", "4=-", "5=-" }));
    EXPECT_EQ(heat.sql(QStringLiteral("SELECT Finished FROM Heat WHERE ID=%1").arg(heat.file.heat)),
              QStringList { "1" });
    EXPECT_TRUE(form.Runs.Finished);
    EXPECT_FALSE(form.EndHeatB->isEnabled());
    EXPECT_TRUE(form.PMeetButton->isEnabled());
    EXPECT_EQ(heat.race.lane(1).GetRank(), 1);
    EXPECT_EQ(heat.race.lane(3).GetRank(), -1);  // did not finish: no place
}

// A heat of a start list with one swimmer in a four-lane pool: the lanes
// nobody swims in come off at the heat load, so the end of the heat asks
// nothing and marks nobody.
TEST(EndOfHeatWindow, EmptyLanesOfAStartListAreNeitherAskedAboutNorMarked)
{
    HeatFile file(50, 1, "FREE", 2);
    ASSERT_TRUE(testsupport::runOnFile(
        file.f.path(), { "INSERT INTO Competitors (FirstName, LastName) VALUES ('Ann', 'Ash')",
                         QStringLiteral("UPDATE Lanes SET CompetitorID = last_insert_rowid() WHERE ID = %1").arg(file.lane2),
                         QStringLiteral("DELETE FROM Lanes WHERE ID = %1").arg(file.lane1) }));
    Race race(file, 4, [](TForm1& form) {
        form.HeatHandOver = std::make_unique<RecordingHandOver>();
        form.ConsoleLink = std::make_unique<testsupport::RecordingConsoleLink>();
    });
    TForm1& form = *race.form;
    const auto lanes = [&](const char* column) {
        return testsupport::sqliteLines(file.f.path(),
                                        QStringLiteral("SELECT LaneNr || '=' || IFNULL(%1, '-') FROM Lanes "
                                                       "WHERE LaneNr > 0 ORDER BY LaneNr")
                                            .arg(QLatin1String(column)));
    };
    EXPECT_EQ(lanes("Enabled"), QStringList({ "1=0", "2=1", "3=0", "4=0" }));
    EXPECT_FALSE(race.lane(1).GetLaneEnabled());
    EXPECT_TRUE(race.lane(2).GetLaneEnabled());
    ASSERT_EQ(form.Runs.Touches, 1);

    EXPECT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
    EXPECT_TRUE(race.feed(2, 0, 'S', 1, 1, T0 + ms(30000)));
    form.EndHeatBClick(form.EndHeatB);  // no box scripted: none may appear

    EXPECT_TRUE(form.Runs.Finished);
    EXPECT_EQ(lanes("Status"), QStringList({ "1=-", "2=-", "3=-", "4=-" }));
    for (int lane = 1; lane <= 4; ++lane)
        EXPECT_EQ(race.lane(lane).GetStatus(), LaneStatus::None) << lane;
}

// A finished 100 m heat in a 50 m pool looked at again without the console:
// its two stored touches are lengths, whatever buses the panels show.
TEST(EndOfHeatWindow, AFinishedHeatSeenWithoutTheConsoleShowsTheDistancesOfItsTouches)
{
    HeatFile file(100, 1, "FREE", 2);
    const int start = T0;
    ASSERT_TRUE(testsupport::runOnFile(
        file.f.path(),
        { QStringLiteral("UPDATE Heat SET Finished = 1"),
          QStringLiteral("INSERT INTO Times (LaneID, RelayNr, DayTime, Channel, Side, Invers, Status) "
                         "VALUES (%1, 0, %2, 'I', 'R', 'N', 'V')").arg(file.lane2).arg(start),
          QStringLiteral("INSERT INTO Times (LaneID, RelayNr, DayTime, Channel, Side, Invers, Status) "
                         "VALUES (%1, 1, %2, 'T', 'T', 'N', 'V')").arg(file.lane1).arg(start + ms(30100)),
          QStringLiteral("INSERT INTO Times (LaneID, RelayNr, DayTime, Channel, Side, Invers, Status) "
                         "VALUES (%1, 2, %2, 'T', 'S', 'N', 'V')").arg(file.lane1).arg(start + ms(62000)) }));
    Race race(file, 2, [](TForm1& form) { form.ConsoleLink = std::make_unique<testsupport::RecordingConsoleLink>(); });
    TForm1& form = *race.form;
    for (TLane* panel : form.LanePanels)
        if (panel)
            panel->SetSecondBusEnabled(false);
    form.ReloadLanes = true;
    form.LoadedLanesHeatID = -1;
    form.Database->LanesDataSource.onDataChange(QStringLiteral("test"));
    ASSERT_FALSE(race.lane(0).GetSecondBusEnabled());  // the panels show one bus
    ASSERT_EQ(form.Runs.Touches, 2);
    EXPECT_FALSE(form.Runs.TouchesAtOneEnd);
    EXPECT_EQ(race.lane(1).DistanceL->text(), "100 m");
}

TEST(EndOfHeatWindow, AConsoleThatNeverReportsTheStopIsWaitedForHalfASecond)
{
    StartedHeat heat(2, 2, true);
    TForm1& form = heat.form();
    heat.swim(1, 2);
    heat.swim(2, 2);
    testsupport::ConsoleSimulator console;
    ASSERT_NO_FATAL_FAILURE(attachOperational(form, console));
    // The console echoes the printer lines, takes the stop and never reports the stopped race.
    console.setEcho(true);
    console.answer("SSTS", {});

    QElapsedTimer waited;
    waited.start();
    form.EndHeatBClick(form.EndHeatB);
    const qint64 elapsed = waited.elapsed();

    EXPECT_GE(elapsed, 450);
    EXPECT_LT(elapsed, 2000);
    EXPECT_TRUE(console.lines().contains("SSTS"));
    EXPECT_TRUE(heat.race.logged("Did not receive correct ControllerState yet!"));
    EXPECT_EQ(heat.sql(QStringLiteral("SELECT Finished FROM Heat WHERE ID=%1").arg(heat.file.heat)),
              QStringList { "1" });
}

TEST(EndOfHeatWindow, AllFinishedAsksNothingAndASilentConsoleIsWaitedForHalfASecond)
{
    StartedHeat heat(2, 2);
    TForm1& form = heat.form();
    heat.swim(1, 2);
    heat.swim(2, 2);
    heat.console(true);
    // Just before midnight on a clock that stands still: the wait is timed on its own clock.
    platform::FixedClock clock(QDateTime(QDate(2026, 6, 1), QTime(23, 59, 59, 950)));
    platform::setClockService(&clock);
    // Ctrl+E and the delay timer while the first end of heat waits are not a second end of heat.
    QTimer::singleShot(100, &form, [&] {
        form.EndHeatBClick(form.EndHeatB);
        form.EndHeatBClickDelayTimerTimer(form.EndHeatBClickDelayTimer);
    });

    QElapsedTimer waited;
    waited.start();
    form.EndHeatBClick(form.EndHeatB);  // no box scripted: none may appear
    const qint64 elapsed = waited.elapsed();
    platform::setClockService(nullptr);

    EXPECT_GE(elapsed, 450);
    EXPECT_EQ(heat.sent.mid(0, 3), QList<QByteArray>({ "DTP \r", "DTP \r", "DTP-----------------------\r" }));
    EXPECT_EQ(heat.sent.last(), "SSTS\r");
    EXPECT_TRUE(heat.race.logged("Did not receive correct ControllerState yet!"));
    EXPECT_EQ(heat.race.log().filter("the heat is being ended already").size(), 2);
    EXPECT_EQ(form.ControllerState, TControllerState::RunningHeat);  // nobody said otherwise
    EXPECT_EQ(heat.laneStatuses(), QStringList({ "1=-", "2=-" }));
}

TEST(EndOfHeatWindow, WithTheHandTimerStandingInTheHeatIsStoppedHereAndHandedOn)
{
    struct RecordingHandTimer final : THandTimerLink {
        void SendString(const QByteArray& line) override { lines << line; }
        QList<QByteArray> lines;
    };
    StartedHeat heat(2, 2);
    TForm1& form = heat.form();
    auto timer = std::make_unique<RecordingHandTimer>();
    RecordingHandTimer& handTimer = *timer;
    form.HandTimer = std::move(timer);
    heat.link->handTimerProgram = true;
    form.Settings.TimingComPort = 0;
    form.Settings.SplashSendStatusAutomatic = true;
    form.Settings.HyTekAutoResult = true;
    form.Settings.PrintProtocolAfterEndHeat = true;
    form.SendSQLCmd("UPDATE Event SET Len_EventID=17");
    form.SendSQLCmd("UPDATE Heat SET LEN_HeatID=4");
    form.Database->EventADOTable.refresh();
    form.Database->HeatADOTable.refresh();
    heat.swim(1, 2);
    heat.swim(2, 2);

    form.EndHeatBClick(form.EndHeatB);
    EXPECT_EQ(handTimer.lines, QList<QByteArray>({ "DTP \r", "DTP \r", "DTP-----------------------\r" }));
    EXPECT_TRUE(heat.sent.isEmpty());
    EXPECT_EQ(form.ControllerState, TControllerState::RaceStopped);
    EXPECT_EQ(heat.handOver->calls, QStringList({ "Splash 17 4", "HyTek", "Report" }));

    // On the console printer instead, when so set; a second end repeats the steps.
    form.Settings.UseK7ForPrintResult = true;
    heat.handOver->calls.clear();
    form.EndHeatBClick(form.EndHeatB);
    EXPECT_EQ(heat.handOver->calls, QStringList({ "Splash 17 4", "HyTek", "K7" }));
}

TEST(EndOfHeatWindow, FalseStartInvalidatesEveryTimeAndKeepsEveryRow)
{
    StartedHeat heat(2, 2);
    TForm1& form = heat.form();
    heat.swim(1, 2);
    heat.swim(2, 1);
    heat.race.boxes.expect(platform::IDYES);
    form.EndHeatBClick(form.EndHeatB);
    ASSERT_EQ(heat.laneStatuses(), QStringList({ "1=-", "2=DNF" }));
    const QStringList rowsBefore = heat.sql("SELECT ID, DayTime FROM Times ORDER BY ID");
    ASSERT_EQ(rowsBefore.size(), 4);  // the start and three touches
    heat.sent.clear();
    heat.console(true);

    heat.race.boxes.expect(platform::IDYES);
    form.FalseStartBClick(form.FalseStartB);

    EXPECT_EQ(heat.sql("SELECT ID, DayTime FROM Times ORDER BY ID"), rowsBefore);
    EXPECT_EQ(heat.sql("SELECT COUNT(*) FROM Times WHERE Status<>'I'"), QStringList { "0" });
    EXPECT_EQ(heat.sql(QStringLiteral("SELECT Finished FROM Heat WHERE ID=%1").arg(heat.file.heat)),
              QStringList { "0" });
    EXPECT_EQ(heat.laneStatuses(), QStringList({ "1=-", "2=-" }));
    // The rule on the console's printer; the heat, loaded again, is then made ready for a new start.
    EXPECT_EQ(heat.sent.value(0), "DTP-----------------------\r");
    EXPECT_FALSE(heat.sent.contains("SSTS\r"));
    EXPECT_EQ(form.Runs.StartTime, NoRunTime);
    EXPECT_FALSE(form.Runs.Finished);
    for (int lane = 1; lane <= 2; ++lane) {
        EXPECT_EQ(heat.race.lane(lane).GetTouches(), 0) << lane;
        EXPECT_EQ(heat.race.lane(lane).GetStatus(), LaneStatus::None) << lane;
        EXPECT_EQ(heat.race.lane(lane).GetTotalTime(), 0) << lane;
    }
    EXPECT_TRUE(form.PMeetButton->isEnabled());
    EXPECT_FALSE(form.EndHeatB->isEnabled());
    EXPECT_FALSE(form.FalseStartB->isEnabled());

    // Asked again the second time; declined, nothing happens.
    heat.race.boxes.expect(platform::IDNO);
    heat.sent.clear();
    form.FalseStartBClick(form.FalseStartB);
    EXPECT_EQ(heat.race.boxes.texts().count(form.Messages[74]), 2);
    EXPECT_TRUE(heat.sent.isEmpty());
}

// An invalid start soon after the start is a false start: the console is
// made ready for the new start once, though the heat's reload asks for it at
// each table it refreshes.
TEST(EndOfHeatWindow, AutomaticFalseStartMakesTheConsoleReadyOnce)
{
    HeatFile file(50, 1, "FREE");
    Race race(file);
    TForm1& form = *race.form;
    testsupport::ConsoleSimulator console;
    ASSERT_NO_FATAL_FAILURE(attachOperational(form, console));
    form.ComOXELStringReceived(nullptr, "TIM000E0001" + QByteArray("10:00:00.0000\r"));
    ASSERT_EQ(form.Runs.StartTime, T0);
    console.clearReceived();

    race.boxes.expect(platform::IDYES); // a false start?
    form.ComOXELStringReceived(nullptr, "TIM000E0000" + QByteArray("10:00:02.0000\r"));
    platform::waitPumping(200);
    EXPECT_EQ(race.boxes.pendingAnswers(), 0);
    EXPECT_EQ(form.Runs.StartTime, NoRunTime);
    EXPECT_EQ(console.lines().count("SSTR"), 1) << console.lines().join(' ').constData();
}

TEST(EndOfHeatWindow, FalseStartWithoutDatabaseResetsTheRunAndLeavesTheFileAlone)
{
    StartedHeat heat(2, 2);
    TForm1& form = heat.form();
    heat.swim(1, 1);
    form.Database->CloseDatabase();
    heat.race.boxes.expect(platform::IDYES);
    form.FalseStartBClick(form.FalseStartB);  // no error box per lane
    EXPECT_EQ(form.Runs.StartTime, NoRunTime);
    EXPECT_EQ(heat.race.lane(1).GetTouches(), 0);
    EXPECT_EQ(heat.sql("SELECT COUNT(*) FROM Times WHERE Status='V'"), QStringList { "2" });
    EXPECT_EQ(heat.race.log().filter("Lane statuses not cleared, no database connection").size(), 1);
}

TEST(TouchCountWindow, LoweringTheLastLaneOfAFinishedHeatReopensIt)
{
    StartedHeat heat(2, 2);
    TForm1& form = heat.form();
    heat.swim(1, 2);
    heat.swim(2, 2);
    form.EndHeatBClick(form.EndHeatB);
    ASSERT_TRUE(form.Runs.Finished);
    heat.console(true);
    heat.sent.clear();
    // Touch pads at the start end only: a touch is two lengths, but the first of a 50 m race.
    form.LanePanels[0]->SetMainBusEnabled(true);
    form.LanePanels[0]->SetSecondBusEnabled(false);

    heat.race.lane(2).Touchmm->trigger();

    EXPECT_EQ(heat.race.lane(2).GetTouches(), 1);
    EXPECT_FALSE(form.Runs.Finished);
    EXPECT_TRUE(form.EndHeatB->isEnabled());
    EXPECT_EQ(heat.sent, QList<QByteArray>({ "EBT02\r", "EBT02\r", "SBA02001\r" }));
    EXPECT_EQ(heat.sql(QStringLiteral("SELECT Status FROM Times WHERE LaneID=%1 AND RelayNr=2").arg(heat.file.lane2)),
              QStringList { "I" });
    EXPECT_EQ(heat.sql(QStringLiteral("SELECT Status FROM Times WHERE LaneID=%1 AND RelayNr=1").arg(heat.file.lane2)),
              QStringList { "V" });
    EXPECT_EQ(heat.race.lane(2).GetTotalTime(), StartedHeat::padTime(2, 1) - T0);
    EXPECT_EQ(heat.race.lane(2).GetRank(), 2);  // one touch behind lane 1
    EXPECT_EQ(heat.race.lane(2).DistanceL->text(), "50 m");
    EXPECT_TRUE(heat.race.logged("erase block time lane: 2"));

    // Back up without a time for touch 2: the time of touch 1, a lap of zero.
    heat.sent.clear();
    heat.race.lane(2).touchpp->trigger();
    EXPECT_EQ(heat.race.lane(2).GetTouches(), 2);
    EXPECT_EQ(heat.race.lane(2).GetLapTime(), 0);
    EXPECT_EQ(heat.race.lane(2).GetTotalTime(), StartedHeat::padTime(2, 1) - T0);
    EXPECT_EQ(heat.sent, QList<QByteArray> { "SBA02002\r" });
    EXPECT_EQ(heat.race.lane(2).DistanceL->text(), "200 m");
}

TEST(TouchCountWindow, BeforeTheStartOnlyZeroIsAllowed)
{
    HeatFile file(50, 1, "FREE");
    Race race(file);
    race.form->Runs.Touches = 2;
    race.lane(1).SetMaxTouches(2);
    race.lane(1).touchpp->trigger();
    EXPECT_EQ(race.lane(1).GetTouches(), 0);
    EXPECT_TRUE(race.logged("OnBeforeTouchesChanged Event: Lane:1 Touches:1 Allow Change:-1"));
}

TEST(LaneEnableWindow, SwitchingACompleteLaneBackOnResendsItsLastTime)
{
    StartedHeat heat(2, 2);
    TForm1& form = heat.form();
    heat.swim(1, 2);
    heat.race.lane(1).SetSecondBusEnabled(true);
    heat.console(true);

    heat.race.lane(1).SetLaneEnabled(false);
    form.OnLaneEnabledChanged(&heat.race.lane(1), 1, false);
    EXPECT_EQ(heat.sent, QList<QByteArray> { "SLM011\r" });
    EXPECT_EQ(heat.sql(QStringLiteral("SELECT Enabled FROM Lanes WHERE ID=%1").arg(heat.file.lane1)),
              QStringList { "0" });

    heat.sent.clear();
    heat.race.lane(1).SetLaneEnabled(true);
    form.OnLaneEnabledChanged(&heat.race.lane(1), 1, true);
    EXPECT_EQ(heat.sent, QList<QByteArray>({ "SLM010\r", "SBA01002\r",
                                             ConsoleCommands::InsertTime(1, 0, 'S', 2, StartedHeat::padTime(1, 2)) }));
    EXPECT_EQ(heat.sql(QStringLiteral("SELECT Enabled FROM Lanes WHERE ID=%1").arg(heat.file.lane1)),
              QStringList { "1" });
    EXPECT_EQ(heat.sql(QStringLiteral("SELECT Status FROM Times WHERE LaneID=%1 AND RelayNr=2").arg(heat.file.lane1)),
              QStringList { "I" });
}

TEST(LaneStatusWindow, DisqualificationReachesDatabasePanelAndPlacesAndOkRestoresThem)
{
    StartedHeat heat(2, 2);
    TForm1& form = heat.form();
    heat.swim(1, 2);
    heat.swim(2, 2);
    ASSERT_EQ(heat.race.lane(1).GetRank(), 1);
    ASSERT_EQ(heat.race.lane(2).GetRank(), 2);
    heat.console(true);
    form.Settings.SendStatusToDisplayBoard = true;

    heat.race.lane(1).StatusDSQ->trigger();
    EXPECT_EQ(heat.laneStatuses(), QStringList({ "1=DSQ", "2=-" }));
    EXPECT_FALSE(heat.race.lane(1).GetLaneEnabled());
    EXPECT_EQ(heat.race.lane(1).StatusL->text(), "DSQ");
    EXPECT_EQ(heat.race.lane(1).GetRank(), -1);
    EXPECT_EQ(heat.race.lane(2).GetRank(), 1);
    // Rank-ordered boards show the status from the last board up; with the
    // race stopped the heat's whole result follows, the status at its end.
    const QByteArray header = "DTG" + QByteArray(12, ' ') + "1     1\r";
    EXPECT_EQ(heat.sent, (QList<QByteArray> { "DTGB   C     1  D SQ.  \r", header, "DTGA   C     2  1:00.20 \r",
                                               "DTGB   C     1  D SQ.  \r" }));
    heat.sent.clear();
    // The lane's row keeps its switch: only the panel shows it off.
    EXPECT_EQ(heat.sql(QStringLiteral("SELECT Enabled FROM Lanes WHERE ID=%1").arg(heat.file.lane1)),
              QStringList { "1" });

    heat.race.lane(1).StatusOK->trigger();
    EXPECT_EQ(heat.laneStatuses(), QStringList({ "1=-", "2=-" }));
    EXPECT_TRUE(heat.race.lane(1).GetLaneEnabled());
    EXPECT_EQ(heat.race.lane(1).GetRank(), 1);
    EXPECT_EQ(heat.race.lane(2).GetRank(), 2);
    EXPECT_EQ(heat.sent, (QList<QByteArray> { "DTGA" + QByteArray(22, ' ') + "\r", header,
                                               "DTGA   C     1  1:00.10 \r", "DTGB   C     2  1:00.20 \r" }));
}

TEST(LaneStatusWindow, StatusWriterAndBoardAddresses)
{
    StartedHeat heat(2, 2);
    TForm1& form = heat.form();
    for (const int status : { 1, 2, 3, 0, 7, -1 }) {
        form.SetLaneStatusInDatabase(2, LaneStatus(status));
        const QString stored = heat.sql(QStringLiteral("SELECT IFNULL(Status, '-') FROM Lanes WHERE ID=%1")
                                            .arg(heat.file.lane2))
                                   .value(0);
        EXPECT_EQ(stored, status >= 1 && status <= 3 ? LaneStatusText(LaneStatus(status)) : "-") << status;
    }
}

TEST(LaneStatusWindow, EraseBlockTimeAndLapOver)
{
    StartedHeat heat(2, 2);
    TForm1& form = heat.form();
    form.OnEraseBlockTimeEvent(&form, 12);
    EXPECT_TRUE(heat.sent.isEmpty());
    heat.console(true);
    form.OnEraseBlockTimeEvent(&form, 12);
    EXPECT_EQ(heat.sent, QList<QByteArray> { "EBT12\r" });
    EXPECT_EQ(heat.race.log().filter("erase block time lane: 12").size(), 2);

    form.Settings.MonitorDiffTouchpadManual = true;
    form.OnLapOverTimeEvent(&form, 1);
    EXPECT_TRUE(heat.race.lane(1).GetTouchesWarning());
    form.Runs.Finished = true;
    form.OnLapOverTimeEvent(&form, 2);
    EXPECT_FALSE(heat.race.lane(2).GetTouchesWarning());
}

} // namespace

// What the operator's lane corrections tell the boards: each lane as its panel
// shows it after the change and, while the race is stopped with the console
// operational, the heat's result once more.
TEST(LaneCorrectionBoards, StatusTouchesAndSwitchReachTheBoards)
{
    StartedHeat heat(2, 2);
    TForm1& form = heat.form();
    heat.swim(1, 2);
    const int total = StartedHeat::padTime(1, 2) - T0;
    auto& boards = form.Boards->Add(std::make_unique<testsupport::RecordingBoardDriver>());

    // Running: the lane alone.
    heat.race.lane(1).StatusDSQ->trigger();
    heat.race.lane(2).touchpp->trigger();
    // Stopped with the console operational: the heat result follows.
    heat.console(true);
    form.ControllerState = TControllerState::RaceStopped;
    heat.race.lane(1).StatusOK->trigger();
    heat.race.lane(2).SetLaneEnabled(false);
    form.OnLaneEnabledChanged(&heat.race.lane(2), 2, false);

    const QString heatId = QString::number(form.Runs.HeatID);
    EXPECT_EQ(boards.calls.join('\n').toStdString(),
              (QStringList {
                  QStringLiteral("LaneStatusChanged lane=1 time=%1 place=-1 touches=2 finished=1 status=1 enabled=0 "
                                 "heatResult=0").arg(total),
                  "LaneTouchesChanged lane=2 time=-1 place=-1 touches=0 finished=0 status=0 enabled=1 newTouches=1",
                  QStringLiteral("LaneStatusChanged lane=1 time=%1 place=1 touches=2 finished=1 status=0 enabled=1 "
                                 "heatResult=1").arg(total),
                  "HeatRanked heat=" + heatId + " end=0",
                  "HeatRanked heat=" + heatId + " end=0",
                  "LaneSwitched lane=2 time=-1 place=-1 touches=1 finished=0 status=0 enabled=0 runTouches=1",
              }).join('\n').toStdString());
}

#include "RaceWindowFixture.h"

#include "database/CompetitionDatabase.h"
#include "foundations/KeTools.h"
#include "platform/ClockService.h"
#include "platform/MessageBoxService.h"
#include "platform/PumpingWait.h"
#include "platform/StatusBar.h"
#include "race/LaneUnit.h"
#include "tests/support/Patience.h"
#include "timing/TimeRecord.h"
#include "shell/Unit1.h"
#include "tests/support/ConsoleSimulator.h"
#include "tests/support/RecordingNeighbours.h"
#include "tests/support/ScriptedMessageBox.h"
#include "timing/ConsoleLink.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace racewindow;

TEST(RaceWindow, FreestyleHeatFromStartToLastTouch)
{
    HeatFile file(100, 1, "FREE");
    Race race(file);
    TForm1& form = *race.form;
    form.Runs.Touches = 2;
    race.lane(1).SetMaxTouches(2);
    race.lane(2).SetMaxTouches(2);

    EXPECT_TRUE(form.PMeetButton->isEnabled());
    ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
    EXPECT_EQ(form.Runs.StartTime, T0);
    EXPECT_EQ(form.ControllerState, TControllerState::RunningHeat);
    EXPECT_FALSE(form.PMeetButton->isEnabled());
    EXPECT_FALSE(form.Open1->isEnabled());
    EXPECT_TRUE(form.FalseStartB->isEnabled());
    EXPECT_EQ(form.StatusBar1->panelText(1), "Running heat");
    EXPECT_EQ(race.lane(1).GetBlockTimeMain(), form.Settings.BlockTimeForStart);

    EXPECT_TRUE(race.feed(1, 4, 'S', 1, 1, T0 + ms(650)));          // reaction
    EXPECT_TRUE(race.feed(2, 4, 'S', 1, 1, T0 + ms(710)));
    EXPECT_TRUE(race.feed(1, 0, 'T', 1, 1, T0 + ms(30000)));
    EXPECT_TRUE(race.feed(2, 0, 'T', 1, 1, T0 + ms(31500)));
    EXPECT_TRUE(race.feed(1, 1, 'S', 1, 1, T0 + ms(61200)));        // button 1 before the pad: touch 2
    EXPECT_TRUE(race.feed(1, 0, 'S', 2, 1, T0 + ms(61230)));
    form.Settings.EndHeatAutomatic = true;
    EXPECT_TRUE(race.feed(2, 0, 's', 2, 1, T0 + ms(62400)));  // a release ends nothing
    EXPECT_FALSE(form.EndHeatBClickDelayTimer->isActive());
    EXPECT_TRUE(race.feed(2, 0, 'S', 2, 1, T0 + ms(62500)));
    EXPECT_TRUE(form.EndHeatBClickDelayTimer->isActive());
    EXPECT_EQ(form.EndHeatBClickDelayTimer->interval(), 300);
    form.EndHeatBClickDelayTimer->stop();

    EXPECT_EQ(race.lane(1).GetTouches(), 2);
    EXPECT_EQ(race.lane(1).GetTotalTime(), ms(61230));
    EXPECT_EQ(race.lane(1).GetLapTime(), ms(31230));
    EXPECT_EQ(race.lane(1).GetManualTime(), ms(61200));
    EXPECT_EQ(race.lane(2).GetTotalTime(), ms(62500));
    EXPECT_EQ(race.lane(2).GetLapTime(), ms(31000));
    EXPECT_TRUE(form.AllLanesFinished());

    const QStringList rows = storedRows(file.f.path());
    EXPECT_EQ(rows, QStringList({ row(file.lane1, 0, T0, "ERNV"),
                                  row(file.lane1, 0, T0 + ms(650), "BSNV"),
                                  row(file.lane2, 0, T0 + ms(710), "BSNV"),
                                  row(file.lane1, 1, T0 + ms(30000), "TTNV"),
                                  row(file.lane2, 1, T0 + ms(31500), "TTNV"),
                                  row(file.lane1, 2, T0 + ms(61200), "1SNV"),
                                  row(file.lane1, 2, T0 + ms(61230), "TSNV"),
                                  row(file.lane2, 2, T0 + ms(62400), "TSIV"),
                                  row(file.lane2, 2, T0 + ms(62500), "TSNV") }));
    EXPECT_TRUE(race.logged(QStringLiteral("Add new Time: Lane=2 Channel=0 Source=S Touchnumber=2 Valid=1 Time=%1")
                                .arg(T0 + ms(62500))));
}

TEST(RaceWindow, StartClearsStatusesAndSwitchesOnALaneLessHeat)
{
    HeatFile file(100, 1, "FREE");
    Race race(file, 3);
    TForm1& form = *race.form;
    form.SendSQLCmd("UPDATE Lanes SET Status='DNS' WHERE ID=?", { file.lane2 });
    race.lane(2).SetStatus(LaneStatus::DNS);
    ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
    EXPECT_EQ(race.lane(2).GetStatus(), LaneStatus::None);
    EXPECT_EQ(testsupport::sqliteLines(file.f.path(), "SELECT COUNT(*) FROM Lanes WHERE Status IS NOT NULL"),
              QStringList { "0" });

    for (int lane = 1; lane <= 3; ++lane)
        race.lane(lane).SetLaneEnabled(false);
    ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, T0 + ms(90000)));
    for (int lane = 1; lane <= 3; ++lane) {
        EXPECT_TRUE(race.lane(lane).GetLaneEnabled()) << lane;
        EXPECT_EQ(race.lane(lane).GetBlockTimeMain(), form.Settings.BlockTimeForStart) << lane;
    }
    EXPECT_FALSE(race.lane(4).GetLaneEnabled());
}

TEST(RaceWindow, ReleaseStartRelayTakeOffAndCorrection)
{
    {
        HeatFile file(100, 1, "BACK");
        Race race(file);
        race.form->Runs.Touches = 2;
        ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
        EXPECT_TRUE(race.feed(1, 0, 't', 1, 0, T0 + ms(450)));
        EXPECT_EQ(storedRows(file.f.path()).last(), row(file.lane1, 0, T0 + ms(450), "TTIV"));
    }
    {
        // 4 x 100 m: the second swimmer takes off 0.3 s after touch 4.
        HeatFile file(100, 4, "FREE");
        Race race(file);
        race.form->Runs.Touches = 8;
        race.lane(1).SetMaxTouches(8);
        ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
        for (int touch = 1; touch <= 4; ++touch)
            race.feed(1, 0, touch % 2 ? 'T' : 'S', touch, 1, T0 + ms(30000 * touch));
        EXPECT_TRUE(race.feed(1, 4, 'S', 1, 1, T0 + ms(120300)));
        EXPECT_EQ(storedRows(file.f.path()).last(), row(file.lane1, 4, T0 + ms(120300), "BSNV"));
        EXPECT_EQ(race.form->Runs.Lanes[1].BlockTime[4], T0 + ms(120300));

        // A correction of touch 2 makes the older touch-pad rows of touch 2 invalid.
        EXPECT_TRUE(race.feed(1, 0, 'C', 2, 1, T0 + ms(60100)));
        const QStringList rows = storedRows(file.f.path());
        EXPECT_TRUE(rows.contains(row(file.lane1, 2, T0 + ms(60000), "TSNI")));
        EXPECT_EQ(rows.last(), row(file.lane1, 2, T0 + ms(60100), "CUNV"));
        EXPECT_EQ(race.form->Runs.Lanes[1].TouchCount, 2);
    }
}

TEST(RaceWindow, InvalidStartSoonAfterTheStartIsAFalseStart)
{
    HeatFile file(100, 1, "FREE");
    for (const int after : { 3000, 6000 }) {
        Race race(file);
        ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
        if (after < 5000)
            race.boxes.expect(platform::IDNO);  // asked, and the operator keeps the start
        EXPECT_TRUE(race.feed(0, 0, 'E', 0, 0, T0 + ms(after)));
        EXPECT_EQ(race.boxes.texts().size(), after < 5000 ? 1 : 0) << after;
        EXPECT_EQ(race.logged("Automatic false start detection"), after < 5000) << after;
        EXPECT_EQ(storedRows(file.f.path()).last(), row(file.lane1, 0, T0 + ms(after), "ERNI"));
        EXPECT_EQ(race.form->Runs.StartTime, T0);
    }
}

TEST(RaceWindow, HeatAcrossMidnight)
{
    HeatFile file(100, 1, "FREE");
    Race race(file);
    race.form->Runs.Touches = 2;
    race.lane(1).SetMaxTouches(2);
    const int start = kTimeDay - ms(2000);  // 23:59:58
    ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, start));
    EXPECT_TRUE(race.feed(1, 4, 'S', 1, 1, start + ms(700)));
    EXPECT_TRUE(race.feed(1, 0, 'T', 1, 1, ms(28000)));
    EXPECT_TRUE(race.feed(1, 1, 'T', 1, 1, ms(28100)));
    EXPECT_EQ(race.lane(1).GetTotalTime(), ms(30000));
    EXPECT_EQ(race.lane(1).GetManualTime(), ms(30100));
    EXPECT_EQ(race.form->Runs.Lanes[1].BlockTime[0], start + ms(700));

    // The running time on the clock service across midnight.
    platform::FixedClock clock(QDateTime(QDate(2026, 6, 2), QTime(0, 0, 5)));
    platform::setClockService(&clock);
    race.form->Settings.EnableSimulator = true;
    race.form->RunTimeTimerTimer(race.form->RunTimeTimer);
    EXPECT_EQ(race.form->RunTimeL->text(), "7.00");
    platform::setClockService(nullptr);
}

TEST(RaceWindow, ManualStartWithoutDeviceStartsAtThePcTime)
{
    HeatFile file(100, 1, "FREE");
    Race race(file);
    platform::FixedClock clock(QDateTime(QDate(2026, 6, 1), QTime(9, 30, 0)));
    platform::setClockService(&clock);
    race.form->ManualStartB->click();
    EXPECT_EQ(race.form->Runs.StartTime, 9 * kTimeHour + 30 * kTimeMinute);
    EXPECT_FALSE(race.form->PMeetButton->isEnabled());
    platform::setClockService(nullptr);
}

TEST(RaceWindow, ManualStartWithTheConsoleAsksTheConsoleToStart)
{
    HeatFile file(100, 1, "FREE");
    Race race(file);
    TForm1& form = *race.form;
    testsupport::ConsoleSimulator console;
    ASSERT_NO_FATAL_FAILURE(attachOperational(form, console));
    form.ComOXELStringReceived(nullptr, "NSFF 08A1\r"); // the console tells its kind
    // The console starts its race and reports the start as its own record.
    console.answer("AST", { "TIM000E0001" + QByteArray("09:31:00.1234") });

    form.ManualStartB->click();
    const int start = 9 * kTimeHour + 31 * kTimeMinute + 1234;
    ASSERT_TRUE(testsupport::eventually([&] { return form.Runs.StartTime == start; }));

    // Whatever the start makes the window send has arrived by now.
    platform::waitPumping(200);
    EXPECT_EQ(console.lines(), QList<QByteArray> { "AST" });
    EXPECT_EQ(console.bytes(), QByteArray("AST\r"));
    EXPECT_EQ(form.ControllerState, TControllerState::RunningHeat);
    EXPECT_FALSE(form.PMeetButton->isEnabled());
    EXPECT_EQ(storedRows(file.f.path()), QStringList { row(file.lane1, 0, start, "ERNV") });
}

// What a touch tells the scoreboards and the classification: the lane's own
// line on lane-ordered boards, the line of its place on rank-ordered ones.
TEST(RaceWindow, ATouchReachesTheScoreboardsAndTheClassification)
{
    struct Case {
        int displayMode;
        QStringList expected;
    };
    const Case cases[] = {
        { 0,
          { "LaneTime lane=2 time=312000 place=2 touches=1 finished=0 status=0 enabled=1 changed=1 rankLine=0" } },
        // Second at the turn: the line of place 2.
        { 1,
          { "LaneTime lane=2 time=312000 place=2 touches=1 finished=0 status=0 enabled=1 changed=1 rankLine=2" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayMode);
        HeatFile file(100, 1, "FREE");
        testsupport::RecordingBoardDriver* boards = nullptr;
        Race race(file, 2, [&](TForm1& form) {
            boards = &form.Boards->Add(std::make_unique<testsupport::RecordingBoardDriver>());
        });
        TForm1& form = *race.form;
        form.Settings.DisplayMode = c.displayMode;
        form.Runs.Touches = 2;
        ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
        // The start reaches the boards (the Calypso board blanks its running line).
        EXPECT_TRUE(boards->calls.contains(QStringLiteral("RaceStarted time=%1").arg(T0)));
        ASSERT_TRUE(race.feed(1, 0, 'T', 1, 1, T0 + ms(30000)));
        boards->calls.clear();
        ASSERT_TRUE(race.feed(2, 0, 'T', 1, 1, T0 + ms(31200)));
        EXPECT_EQ(boards->calls.join(" / ").toStdString(), c.expected.join(" / ").toStdString());
    }
}

TEST(RaceWindow, TimeNotStoredIsReportedAndStillShown)
{
    HeatFile file(100, 1, "FREE");
    testsupport::RecordingCurrentMessages* messages = nullptr;
    Race race(file, 2, [&messages](TForm1& form) {
        auto recording = std::make_unique<testsupport::RecordingCurrentMessages>();
        messages = recording.get();
        form.CurrentMessages = std::move(recording);
    });
    race.form->Runs.Touches = 2;
    race.lane(1).SetMaxTouches(2);
    ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
    // The database turns read-only in the middle of the heat: the time is
    // kept, and the current-messages window says so, no modal box.
    QSqlQuery(race.form->Database->connection()).exec("PRAGMA query_only=1");
    EXPECT_TRUE(race.feed(1, 0, 'T', 1, 1, T0 + ms(30000)));
    EXPECT_EQ(race.lane(1).GetTotalTime(), ms(30000));
    EXPECT_TRUE(race.logged("Time not stored, kept in memory: Lane=1 Touch=1 LaneID=" + QString::number(file.lane1)));
    EXPECT_EQ(storedRows(file.f.path()).size(), 1);
    ASSERT_EQ(messages->texts.size(), 1);
    EXPECT_TRUE(messages->texts[0].contains("lane 1, touch 1")) << messages->texts[0].toStdString();

    // Without a database: one line for the heat, the panel still follows.
    race.form->Database->CloseDatabase();
    EXPECT_FALSE(race.feed(1, 0, 'S', 2, 1, T0 + ms(61000)));
    EXPECT_FALSE(race.feed(2, 0, 'S', 2, 1, T0 + ms(62000)));
    EXPECT_EQ(race.lane(1).GetTotalTime(), ms(61000));
    EXPECT_EQ(race.log().filter("time not stored, no database connection").size(), 1);
}

TEST(RaceWindow, RefusedRecordsChangeNothing)
{
    HeatFile file(100, 1, "FREE");
    Race race(file);
    ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
    EXPECT_FALSE(race.feed(33, 0, 'S', 1, 1, T0 + 1));
    EXPECT_FALSE(race.feed(1, 0, 'S', 1, 1, kTimeDay));
    EXPECT_FALSE(race.feed(1, 0, 'P', 1, 1, T0 + 2));
    EXPECT_TRUE(race.logged("Possible Protocol error: Lane=33 Channel=0 Source=S Touchnumber=1 Valid=1"));
    EXPECT_TRUE(race.logged("Unknown new Time: Lane=1 Channel=0 Source=P"));
    EXPECT_EQ(storedRows(file.f.path()).size(), 1);
}

TEST(RaceWindow, NumberOfLanesAndNavigationLock)
{
    HeatFile file(100, 1, "FREE");
    Race race(file, 8);
    TForm1& form = *race.form;
    form.ApplyNumberOfLanes();
    EXPECT_EQ(form.AvoidLumarDayTimeOnRaceStoped->interval(), 1100);
    form.Settings.NumberOfLanes = 10;
    form.ApplyNumberOfLanes();
    EXPECT_EQ(form.AvoidLumarDayTimeOnRaceStoped->interval(), 1210);
    EXPECT_FALSE(race.lane(10).isHidden());
    EXPECT_TRUE(race.lane(11).isHidden());
    form.Settings.NumberOfLanes = 40;
    form.ApplyNumberOfLanes();
    EXPECT_TRUE(race.logged("Too much number of Lanes: 40"));
    EXPECT_FALSE(race.lane(10).isHidden());

    form.DisableNavigation();
    EXPECT_FALSE(form.AddMeetingPopup->isEnabled());
    EXPECT_FALSE(form.PMeetButton->isEnabled());
    EXPECT_TRUE(form.EndHeatB->isEnabled());
    EXPECT_TRUE(form.HeatComboBox->isEnabled());
    form.EnableNavigation();
    EXPECT_TRUE(form.AddMeetingPopup->isEnabled());
    EXPECT_FALSE(form.NextMeeting->isEnabled());  // the only meet
    EXPECT_TRUE(form.PMeetButton->isEnabled());
}

} // namespace

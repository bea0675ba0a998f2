// Race control on a loaded heat, as the program core holds it: the real race
// controller and navigation on a competition file, plain lane panels, and a
// recording console link or the real one on a link in memory. No window.

#include "tests/race/HeatFile.h"

#include "foundations/KeTools.h"
#include "platform/ClockService.h"
#include "platform/MessageBoxService.h"
#include "tests/support/CoreProgram.h"
#include "tests/support/Patience.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

using namespace raceheat;
using testsupport::CoreProgram;

// The tests that name it read stored rows and panels; the manual start test leaves it out, because
// it needs a console that answers.
constexpr auto Recording = CoreProgram::Console::Recording;

// The arguments of feed are lane, channel, source, touch number, valid flag and time of day. Lane
// 0 with source E is the start. A stored row holds the lane's row ID, the touch, the time and four
// letters for channel, side, inverse and status.
TEST(RaceControl, FreestyleHeatFromStartToLastTouch)
{
    HeatFile file(100, 1, "FREE");
    CoreProgram race(2, Recording);
    ASSERT_TRUE(race.load(file.f.path()));
    race.runs().Touches = 2;
    race.lane(1).SetMaxTouches(2);
    race.lane(2).SetMaxTouches(2);

    EXPECT_FALSE(race.navigationLocked);
    ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
    EXPECT_EQ(race.runs().StartTime, T0);
    EXPECT_EQ(race.race->ControllerState, TControllerState::RunningHeat);
    EXPECT_TRUE(race.navigationLocked);
    EXPECT_TRUE(race.navigationView->FalseStartEnabled());
    EXPECT_EQ(race.raceState, "Running heat");
    // The start itself blocks the lanes, so the swimmers' first contact with the pads is not taken
    // for a touch at once.
    EXPECT_EQ(race.lane(1).GetBlockTimeMain(), race.settings.BlockTimeForStart);

    // Channel 4 is the starting block. The record says touch 1, but the row is stored under touch
    // 0, because the lane has not touched yet.
    EXPECT_TRUE(race.feed(1, 4, 'S', 1, 1, T0 + ms(650)));  // reaction
    EXPECT_TRUE(race.feed(2, 4, 'S', 1, 1, T0 + ms(710)));
    EXPECT_TRUE(race.feed(1, 0, 'T', 1, 1, T0 + ms(30000)));
    EXPECT_TRUE(race.feed(2, 0, 'T', 1, 1, T0 + ms(31500)));
    // The record says touch 1, yet the lane already has that touch from its pad, so the button is
    // stored under touch 2. The pad time 30 ms later belongs to the same touch and becomes the
    // total time, while the button's time stays the manual time.
    EXPECT_TRUE(race.feed(1, 1, 'S', 1, 1, T0 + ms(61200)));  // button 1 before the pad: touch 2
    EXPECT_TRUE(race.feed(1, 0, 'S', 2, 1, T0 + ms(61230)));
    race.settings.EndHeatAutomatic = true;
    EXPECT_TRUE(race.feed(2, 0, 's', 2, 1, T0 + ms(62400)));  // a release ends nothing
    EXPECT_FALSE(race.race->EndHeatDelayTimer.isActive());
    EXPECT_TRUE(race.feed(2, 0, 'S', 2, 1, T0 + ms(62500)));
    EXPECT_TRUE(race.race->EndHeatDelayTimer.isActive());
    // QTimer counts in milliseconds, so the heat ends 0.3 s after the last touch, unlike race
    // times, which count in tenths of a millisecond.
    EXPECT_EQ(race.race->EndHeatDelayTimer.interval(), 300);
    // Stopped so that a turn of the event loop cannot end the heat while its state is still being
    // checked.
    race.race->EndHeatDelayTimer.stop();

    EXPECT_EQ(race.lane(1).GetTouches(), 2);
    EXPECT_EQ(race.lane(1).GetTotalTime(), ms(61230));
    // A lap is the difference between two touches of the lane: 61230 - 30000 = 31230 ms.
    EXPECT_EQ(race.lane(1).lapTime, ms(31230));
    EXPECT_EQ(race.lane(1).GetManualTime(), ms(61200));
    EXPECT_EQ(race.lane(2).GetTotalTime(), ms(62500));
    EXPECT_EQ(race.lane(2).lapTime, ms(31000));
    EXPECT_TRUE(race.race->AllLanesFinished());

    // Rows come in order of arrival. The start belongs to no lane and is stored under the ID of
    // lane 1.
    EXPECT_EQ(storedRows(file.f.path()),
        QStringList({ row(file.lane1, 0, T0, "ERNV"), row(file.lane1, 0, T0 + ms(650), "BSNV"),
            row(file.lane2, 0, T0 + ms(710), "BSNV"), row(file.lane1, 1, T0 + ms(30000), "TTNV"),
            row(file.lane2, 1, T0 + ms(31500), "TTNV"), row(file.lane1, 2, T0 + ms(61200), "1SNV"),
            row(file.lane1, 2, T0 + ms(61230), "TSNV"), row(file.lane2, 2, T0 + ms(62400), "TSIV"),
            row(file.lane2, 2, T0 + ms(62500), "TSNV") }));
    EXPECT_TRUE(race.logged(QStringLiteral("Add new Time: Lane=2 Channel=0 Source=S Touchnumber=2 Valid=1 Time=%1")
                                .arg(T0 + ms(62500))));
}

TEST(RaceControl, StartClearsStatusesAndSwitchesOnALaneLessHeat)
{
    HeatFile file(100, 1, "FREE");
    CoreProgram race(3, Recording);
    ASSERT_TRUE(race.load(file.f.path()));
    // The status is set in the file and on the panel, because the start has to clear both.
    race.database->SendSQLCmd("UPDATE Lanes SET Status='DNS' WHERE ID=?", { file.lane2 });
    race.lane(2).SetStatus(LaneStatus::DNS);
    ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
    EXPECT_EQ(race.lane(2).GetStatus(), LaneStatus::None);
    EXPECT_EQ(testsupport::sqliteLines(file.f.path(), "SELECT COUNT(*) FROM Lanes WHERE Status IS NOT NULL"),
        QStringList { "0" });

    for (int lane = 1; lane <= 3; ++lane)
        race.lane(lane).SetLaneEnabled(false);
    // A second valid start, 90 s later on the running heat, finds no lane switched on and switches
    // on the lanes in use, blocking them like a first start.
    ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, T0 + ms(90000)));
    for (int lane = 1; lane <= 3; ++lane) {
        EXPECT_TRUE(race.lane(lane).GetLaneEnabled()) << lane;
        EXPECT_EQ(race.lane(lane).GetBlockTimeMain(), race.settings.BlockTimeForStart) << lane;
    }
    // Lane 4 lies beyond the three lanes of this program and must stay off.
    EXPECT_FALSE(race.lane(4).GetLaneEnabled());
}

TEST(RaceControl, ReleaseStartRelayTakeOffAndCorrection)
{
    {
        HeatFile file(100, 1, "BACK");
        CoreProgram race(2, Recording);
        ASSERT_TRUE(race.load(file.f.path()));
        race.runs().Touches = 2;
        ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
        // In backstroke the swimmer leaves the pad, so the release is the reaction. It arrives as
        // touch 1 with valid flag 0 but is stored as a valid, inverse pad row of touch 0.
        EXPECT_TRUE(race.feed(1, 0, 't', 1, 0, T0 + ms(450)));
        EXPECT_EQ(storedRows(file.f.path()).last(), row(file.lane1, 0, T0 + ms(450), "TTIV"));
    }
    {
        // 4 x 100 m: the second swimmer takes off 0.3 s after touch 4.
        HeatFile file(100, 4, "FREE");
        CoreProgram race(2, Recording);
        ASSERT_TRUE(race.load(file.f.path()));
        // Two lengths for each of four swimmers make eight touches.
        race.runs().Touches = 8;
        race.lane(1).SetMaxTouches(8);
        ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
        // Odd touches come from the turn end (T), even ones from the start end (S), 30 s apart, so
        // touch 4 falls at 120 s.
        for (int touch = 1; touch <= 4; ++touch)
            race.feed(1, 0, touch % 2 ? 'T' : 'S', touch, 1, T0 + ms(30000 * touch));
        EXPECT_TRUE(race.feed(1, 4, 'S', 1, 1, T0 + ms(120300)));
        EXPECT_EQ(storedRows(file.f.path()).last(), row(file.lane1, 4, T0 + ms(120300), "BSNV"));
        // Block times are indexed by the touches the lane had at the take-off: 0 for the first
        // swimmer, 4 for the second.
        EXPECT_EQ(race.runs().Lanes[1].BlockTime[4], T0 + ms(120300));

        // A correction of touch 2 makes the older touch-pad rows of touch 2 invalid.
        EXPECT_TRUE(race.feed(1, 0, 'C', 2, 1, T0 + ms(60100)));
        const QStringList rows = storedRows(file.f.path());
        EXPECT_TRUE(rows.contains(row(file.lane1, 2, T0 + ms(60000), "TSNI")));
        EXPECT_EQ(rows.last(), row(file.lane1, 2, T0 + ms(60100), "CUNV"));
        // The lane's count follows the corrected touch back from 4 to 2.
        EXPECT_EQ(race.runs().Lanes[1].TouchCount, 2);
    }
}

TEST(RaceControl, InvalidStartSoonAfterTheStartIsAFalseStart)
{
    HeatFile file(100, 1, "FREE");
    // The two times lie on either side of the limit for asking. Both passes write to the same
    // file, so only the last row is compared.
    for (const int after : { 3000, 6000 }) {
        testsupport::ScriptedMessageBox boxes;
        CoreProgram race(2, Recording);
        ASSERT_TRUE(race.load(file.f.path()));
        ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
        if (after < 5000)
            boxes.expect(platform::IDNO);  // asked, and the operator keeps the start
        EXPECT_TRUE(race.feed(0, 0, 'E', 0, 0, T0 + ms(after)));
        EXPECT_EQ(boxes.texts().size(), after < 5000 ? 1 : 0) << after;
        EXPECT_EQ(race.logged("Automatic false start detection"), after < 5000) << after;
        EXPECT_EQ(storedRows(file.f.path()).last(), row(file.lane1, 0, T0 + ms(after), "ERNI"));
        EXPECT_EQ(race.runs().StartTime, T0);
    }
}

TEST(RaceControl, HeatAcrossMidnight)
{
    HeatFile file(100, 1, "FREE");
    CoreProgram race(2, Recording);
    ASSERT_TRUE(race.load(file.f.path()));
    race.runs().Touches = 2;
    race.lane(1).SetMaxTouches(2);
    const int start = kTimeDay - ms(2000);  // 23:59:58
    ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, start));
    EXPECT_TRUE(race.feed(1, 4, 'S', 1, 1, start + ms(700)));
    // The time of day is now smaller than the start's, so a plain difference would be negative. 2
    // s before midnight and 28 s after it make 30 s.
    EXPECT_TRUE(race.feed(1, 0, 'T', 1, 1, ms(28000)));
    EXPECT_TRUE(race.feed(1, 1, 'T', 1, 1, ms(28100)));
    EXPECT_EQ(race.lane(1).GetTotalTime(), ms(30000));
    EXPECT_EQ(race.lane(1).GetManualTime(), ms(30100));
    // Block times are kept as time of day, not as a difference from the start.
    EXPECT_EQ(race.runs().Lanes[1].BlockTime[0], start + ms(700));

    // The running time on the clock service across midnight.
    platform::FixedClock clock(QDateTime(QDate(2026, 6, 2), QTime(0, 0, 5)));
    platform::setClockService(&clock);
    race.settings.EnableSimulator = true;
    race.race->RunTimeTick();
    EXPECT_EQ(race.runTime, "7.00");
    // The clock is a local object, so the service must let go of it before the test returns. Only
    // EXPECT checks stand in between, because a failed ASSERT would return early and leave the
    // pointer set.
    platform::setClockService(nullptr);
}

TEST(RaceControl, ManualStartWithTheConsoleAsksTheConsoleToStart)
{
    HeatFile file(100, 1, "FREE");
    CoreProgram race;
    ASSERT_TRUE(race.load(file.f.path()));
    race.takeOperational();
    race.linkController->ComOXELStringReceived("NSFF 08A1\r"); // the console tells its kind
    // The console starts its race and reports the start as its own record.
    race.scripted->answer("AST", "TIM000E0001" + QByteArray("09:31:00.1234"));

    race.race->ManualStart();
    // The start is the console's own time, not the PC's: the fraction .1234 s is 1234 units.
    const int start = 9 * kTimeHour + 31 * kTimeMinute + 1234;
    // The answer comes back through the event loop, so the start time is not there yet when
    // ManualStart returns.
    ASSERT_TRUE(testsupport::eventually([&] { return race.runs().StartTime == start; }));

    // Whatever the start makes the program send has gone out by now.
    testsupport::settle();
    // The whole list is compared, so a further command sent because of the start would fail here.
    EXPECT_EQ(race.link->WrittenLines(), QList<QByteArray> { "AST" });
    EXPECT_EQ(race.link->Written(), QByteArray("AST\r"));
    EXPECT_EQ(race.race->ControllerState, TControllerState::RunningHeat);
    EXPECT_TRUE(race.navigationLocked);
    EXPECT_EQ(storedRows(file.f.path()), QStringList { row(file.lane1, 0, start, "ERNV") });
}

// What a touch tells the scoreboards and the classification: the lane's own
// line on lane-ordered boards, the line of its place on rank-ordered ones.
TEST(RaceControl, ATouchReachesTheScoreboardsAndTheClassification)
{
    struct Case {
        int displayMode;
        QStringList expected;
    };
    const Case cases[] = {
        { 0, { "LaneTime lane=2 time=312000 place=2 touches=1 finished=0 status=0 enabled=1 changed=1 rankLine=0" } },
        // Second at the turn: the line of place 2.
        { 1, { "LaneTime lane=2 time=312000 place=2 touches=1 finished=0 status=0 enabled=1 changed=1 rankLine=2" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayMode);
        HeatFile file(100, 1, "FREE");
        CoreProgram race(2, Recording);
        ASSERT_TRUE(race.load(file.f.path()));
        race.settings.DisplayMode = c.displayMode;
        race.runs().Touches = 2;
        ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
        // The start reaches the boards (the Calypso board blanks its running line).
        EXPECT_TRUE(race.board->calls.contains(QStringLiteral("RaceStarted time=%1").arg(T0)));
        ASSERT_TRUE(race.feed(1, 0, 'T', 1, 1, T0 + ms(30000)));
        // Lane 1's turn is forgotten, so the list holds just what lane 2's touch causes. The
        // expected 312000 is 31.2 s since the start, not a time of day.
        race.board->calls.clear();
        ASSERT_TRUE(race.feed(2, 0, 'T', 1, 1, T0 + ms(31200)));
        EXPECT_EQ(race.board->calls.join(" / ").toStdString(), c.expected.join(" / ").toStdString());
    }
}

TEST(RaceControl, TimeNotStoredIsReportedAndStillShown)
{
    HeatFile file(100, 1, "FREE");
    CoreProgram race(2, Recording);
    ASSERT_TRUE(race.load(file.f.path()));
    race.runs().Touches = 2;
    race.lane(1).SetMaxTouches(2);
    ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
    // The database turns read-only in the middle of the heat: the time is
    // kept, and the current-messages window says so, no modal box.
    QSqlQuery(race.database->connection()).exec("PRAGMA query_only=1");
    // feed still reports success, because the time is kept in memory to be stored later. Only the
    // start's row is in the file.
    EXPECT_TRUE(race.feed(1, 0, 'T', 1, 1, T0 + ms(30000)));
    EXPECT_EQ(race.lane(1).GetTotalTime(), ms(30000));
    EXPECT_TRUE(race.logged("Time not stored, kept in memory: Lane=1 Touch=1 LaneID=" + QString::number(file.lane1)));
    EXPECT_EQ(storedRows(file.f.path()).size(), 1);
    ASSERT_EQ(race.messages.texts.size(), 1);
    EXPECT_TRUE(race.messages.texts[0].contains("lane 1, touch 1")) << race.messages.texts[0].toStdString();

    // Without a database: one line for the heat, the panel still follows.
    race.database->CloseDatabase();
    // With the database closed feed returns false, but the lane's total time still moves on to 61
    // s. Two lanes fail, and the log line comes once.
    EXPECT_FALSE(race.feed(1, 0, 'S', 2, 1, T0 + ms(61000)));
    EXPECT_FALSE(race.feed(2, 0, 'S', 2, 1, T0 + ms(62000)));
    EXPECT_EQ(race.lane(1).GetTotalTime(), ms(61000));
    EXPECT_EQ(race.logLines().filter("time not stored, no database connection").size(), 1);
}

TEST(RaceControl, RefusedRecordsChangeNothing)
{
    HeatFile file(100, 1, "FREE");
    CoreProgram race(2, Recording);
    ASSERT_TRUE(race.load(file.f.path()));
    ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
    EXPECT_FALSE(race.feed(33, 0, 'S', 1, 1, T0 + 1));
    // A time of day must be below kTimeDay, so the first value past the range is refused.
    EXPECT_FALSE(race.feed(1, 0, 'S', 1, 1, kTimeDay));
    EXPECT_FALSE(race.feed(1, 0, 'P', 1, 1, T0 + 2));
    EXPECT_TRUE(race.logged("Possible Protocol error: Lane=33 Channel=0 Source=S Touchnumber=1 Valid=1"));
    EXPECT_TRUE(race.logged("Unknown new Time: Lane=1 Channel=0 Source=P"));
    // Only the start's row is there: a refused record leaves nothing in the file.
    EXPECT_EQ(storedRows(file.f.path()).size(), 1);
}

} // namespace

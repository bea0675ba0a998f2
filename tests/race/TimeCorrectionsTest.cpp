/*
 * Tests how a lane's times are corrected: a manual time taken for a pad time, a pad time restored,
 * a time edited by hand and a simulated impulse. Bench holds the state the corrections work on,
 * namely the run store, the console link, the Times table, the lane panel and the pending flag.
 * corrections() builds a new object over that state for a call, and its callbacks note their order
 * in log and calls. The tests then compare console lines, table rows and callbacks. The plain
 * decision functions are checked from tables of cases without a bench.
 */
#include "race/TimeCorrections.h"

#include "race/LaneEnableRules.h"
#include "settings/Settings.h"
#include "timing/ConsoleCommands.h"
#include "tests/support/FakeRaceLane.h"
#include "tests/support/RecordingNeighbours.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TemporaryCompetitionDb.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using testsupport::FakeRaceLane;

constexpr int T0 = 10 * kTimeHour;  // the start, 10:00:00
constexpr int Lane = 1;

// A second has 10000 units, so at(92) is T0 + 920000, which the console lines show as
// 10:01:32.0000.
int at(int seconds)
{
    return T0 + seconds * 10000;
}

// Lane 1's run: its touch count and the touch-pad and manual times by touch
// number (seconds after the start; 0 none).
struct LaneRun {
    // Kept apart from the vectors so that a case can make the count disagree with the stored
    // times: { 2, { 30, 61, 92 }, ... } is a lane counted at two touches that already has three
    // pad times.
    int count;
    std::vector<int> pads;
    std::vector<int> manuals;
};

TRunLane laneOf(const LaneRun& run)
{
    TRuns runs;  // its lanes start without times
    TRunLane lane = runs.Lanes[Lane];
    lane.TouchCount = run.count;
    // Index i stands for touch i + 1. A 0 is skipped, so that touch keeps the empty value it
    // started with and reads as missing instead of as a time at T0. The vectors may be shorter
    // than the count.
    for (size_t i = 0; i < run.pads.size(); ++i)
        if (run.pads[i])
            TRunLane::SetTouch(lane.TouchpadTime, static_cast<int>(i) + 1, at(run.pads[i]));
    for (size_t i = 0; i < run.manuals.size(); ++i)
        if (run.manuals[i])
            TRunLane::SetTouch(lane.ManualTime1, static_cast<int>(i) + 1, at(run.manuals[i]));
    return lane;
}

// A heat of 4 touches on a competition file, started at T0, with what the
// corrections do around them recorded.
struct Bench {
    testsupport::TemporaryCompetitionDb f;
    int heat = 0;
    int laneId = 0;
    TRuns runs;
    TSettings settings;
    testsupport::RecordingConsoleLink console;
    FakeRaceLane panel;
    TControllerState raceState = TControllerState::RunningHeat;
    // The corrections set this flag through a reference, which is why a test can read it here
    // after the object from corrections() is gone.
    bool pending = false;
    QStringList log;
    // Holds the callbacks in the order they ran. A processTimes entry lists lane, channel, source,
    // touch, valid flag and time. A clearLaneStatus entry also notes how many console lines had
    // been sent by then, which lets a test prove that the status was cleared before the command
    // went out.
    QStringList calls;

    explicit Bench(const LaneRun& run = { 0, {}, {} })
    {
        // The rows are made from the top down because each level needs the id of the one above it.
        // The lane's id is then given to the panel, and panel and run store start with the same
        // touch count.
        const int meet = f.AddMeet("Meet");
        const int event = f.AddEvent(f.AddSession(meet, 1), 1, 200);
        heat = f.AddHeat(event, 1);
        laneId = f.AddLane(heat, Lane);
        f.AddLane(heat, 2);
        runs.HeatID = heat;
        runs.StartTime = T0;
        runs.Touches = 4;
        runs.Lanes[Lane] = laneOf(run);
        panel.laneId = laneId;
        panel.touches = run.count;
    }

    TTimeCorrections corrections()
    {
        // The lambdas capture this and work on the bench's own log, calls and console, so the
        // object must not outlive the bench. The tests use it as a temporary within one statement.
        return TTimeCorrections({ runs, settings, console, &f.sql(), raceState, pending,
            [this](const QString& line) { log << line; },
            [this](const TTimeRecord& r) {
                calls << QStringLiteral("processTimes %1 %2 %3 %4 %5 %6")
                             .arg(r.Lane).arg(r.Channel).arg(QChar::fromLatin1(r.Source)).arg(r.Touchnumber)
                             .arg(r.Valid).arg(r.Time);
            },
            [this](int lane) { calls << QStringLiteral("clearLaneStatus %1 after %2 lines").arg(lane).arg(console.lines.size()); },
            [this] { calls << QStringLiteral("updateLaneRanks"); },
            [this] { calls << QStringLiteral("reloadHeat"); },
            [this](int lane) { calls << QStringLiteral("showRestoredTime %1").arg(lane); },
            [this] { calls << QStringLiteral("showHeatResult"); } });
    }

    // Writes to the table only and leaves the run store as it is, so a test that needs a time in
    // both places has to fill both. The returned row id lets a test look up or edit that one row.
    int addTime(int touch, int seconds, const char* channel, const char* status, const char* side = "S")
    {
        return f.AddTime(laneId, touch, at(seconds), channel, side, "N", status);
    }
    // Touch, channel and status of every row, in the order they were written.
    QStringList rows() { return f.Column("SELECT RelayNr || Channel || Status FROM Times ORDER BY ID"); }
};

} // namespace

// The choice falls on the lane's last counted touch, with its manual time if there is one. A later
// touch is chosen only when it alone has a manual time: with count 3 and a button time for touch
// 4, the result is touch 4 at 123 s. Without a manual time the touch is still named but its time
// is NoRunTime, and when the pads already cover touch 4, beyond a count of 2, the result is the
// default one.
TEST(TimeCorrections, TheTouchAndTimeTheManualTimeReplaces)
{
    struct Case {
        const char* what;
        LaneRun run;
        TManualReplacement expected;
    };
    const Case cases[] = {
        { "the last touch lacks its pad time", { 3, { 30, 61, 0 }, { 0, 0, 92 } }, { 3, at(92) } },
        { "the last touch lacks both", { 3, { 30, 61, 0 }, { 0, 0, 0 } }, { 3, NoRunTime } },
        { "a manual time for the next touch only", { 3, { 30, 61, 92 }, { 0, 0, 0, 123 } }, { 4, at(123) } },
        { "the last pad time taken for a wrong one", { 3, { 30, 61, 92 }, { 0, 0, 93 } }, { 3, at(93) } },
        { "no manual time anywhere", { 3, { 30, 61, 92 }, {} }, { 3, NoRunTime } },
        { "before the first touch, nothing", { 0, {}, {} }, { 0, NoRunTime } },
        { "the touch after next, its pad missed", { 2, { 30, 61, 92 }, { 0, 0, 0, 123 } }, { 4, at(123) } },
        { "the pads have every touch", { 2, { 30, 61, 92, 123 }, { 0, 0, 0, 124 } }, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseManualReplacement(laneOf(c.run)), c.expected) << c.what;
}

TEST(TimeCorrections, ReplacementGoesToTheConsoleAndOnlyItsTimeStaysValid)
{
    struct Case {
        const char* what;
        LaneRun run;
        bool turnEndBus;
        LaneStatus status;
        // The command holds lane, channel, source, touch, a 1 and the time of day: IDT 01 0 S 003
        // 1 10:01:32.0000 is lane 1, channel 0, start end, touch 3 at 92 s.
        QList<QByteArray> lines;
        // An entry such as 3TI reads touch 3, channel T, status I. Only rows of the replaced touch
        // lose their V, so when touch 4 is the one replaced, both rows of touch 3 stay valid.
        QStringList rowsAfter;  // the rows of the lane: touch 3 valid at first, touch 2 valid
    };
    const Case cases[] = {
        { "missing pad time of touch 3", { 3, { 30, 61, 0 }, { 0, 0, 92 } }, false, LaneStatus::None,
          { "IDT010S003110:01:32.0000\r" }, { "2TV", "3TI", "3CI" } },
        { "a manual time for touch 4 only", { 3, { 30, 61, 92 }, { 0, 0, 0, 123 } }, true, LaneStatus::None,
          { "IDT010S004110:02:03.0000\r" }, { "2TV", "3TV", "3CV" } },
        { "wrong pad time of touch 3", { 3, { 30, 61, 92 }, { 0, 0, 93 } }, false, LaneStatus::None,
          { "IDT010S003110:01:33.0000\r" }, { "2TV", "3TI", "3CI" } },
        { "a disqualified lane", { 3, { 30, 61, 0 }, { 0, 0, 92 } }, false, LaneStatus::DSQ,
          { "IDT010S003110:01:32.0000\r" }, { "2TV", "3TI", "3CI" } },
        { "no time to hand on", { 3, { 30, 61, 0 }, {} }, false, LaneStatus::None, {}, { "2TV", "3TV", "3CV" } },
    };
    for (const Case& c : cases) {
        Bench bench(c.run);
        bench.console.operational = true;
        bench.panel.status = c.status;
        // This row belongs to an earlier touch and must come through valid in all the cases; the
        // two rows of touch 3 show that pad and corrected times are both made invalid.
        bench.addTime(2, 61, "T", "V");
        bench.addTime(3, 90, "T", "V");
        bench.addTime(3, 91, "C", "V");
        bench.corrections().ReplaceWithManual(Lane, bench.panel, c.turnEndBus);

        EXPECT_EQ(bench.console.lines, c.lines) << c.what;
        EXPECT_EQ(bench.rows(), c.rowsAfter) << c.what;
        // Compares in both directions: a disqualified lane must have its status cleared while no
        // line has been sent yet, and a lane without a status must not get that call.
        EXPECT_EQ(bench.calls.contains("clearLaneStatus 1 after 0 lines"), c.status != LaneStatus::None) << c.what;
        // The ranks are updated last even when there was no manual time to hand on, and the
        // pending flag is set in that case too.
        EXPECT_EQ(bench.calls.last(), "updateLaneRanks") << c.what;
        EXPECT_TRUE(bench.pending) << c.what;
        if (c.lines.isEmpty()) {
            EXPECT_TRUE(bench.log.last().contains("its touch-pad times are kept")) << c.what;
        }
    }
    // The run store holds the manual time as the touch's pad time until the console reports it.
    Bench bench({ 3, { 30, 61, 0 }, { 0, 0, 92 } });
    bench.console.operational = true;
    bench.corrections().ReplaceWithManual(Lane, bench.panel, false);
    // The lane began with no pad time for touch 3, so the 92 s can only have come from the
    // replacement.
    EXPECT_EQ(TRunLane::Touch(bench.runs.Lanes[Lane].TouchpadTime, 3), at(92));
}

// A touch goes back to the console from the end of the pool where it was
// made, by one rule for the manual time taken in its place and for the last
// time of a lane switched on again.
TEST(TimeCorrections, TouchesGoBackFromTheEndOfThePoolTheyWereMadeAt)
{
    struct Case {
        bool turnEndBus;
        bool startAtTurnEnd;
        int touch;
        char source;
    };
    // The source is T when there are pads at the turn end and the touch is odd for a start at the
    // start end, or even for a start at the turn end; otherwise it is S. Touch 3 from the start
    // end gives T, touch 2 from the turn end gives T as well, and without the turn-end bus the
    // answer is S whatever the touch.
    const Case cases[] = {
        { true, false, 1, 'T' },  // 50 m in a 50 m pool, started at the start end
        { true, false, 2, 'S' },  // 100 m
        { true, false, 3, 'T' },
        { true, false, 4, 'S' },
        { true, true, 1, 'S' },   // 50 m started at the turn end
        { true, true, 2, 'T' },
        { false, false, 1, 'S' }, // pads at the start end only
        { false, true, 2, 'S' },
    };
    for (const Case& c : cases) {
        const QString what = QStringLiteral("touch %1, turn bus %2, started at the turn end %3")
                                 .arg(c.touch).arg(c.turnEndBus).arg(c.startAtTurnEnd);
        // The touch lacks its pad time; its manual time takes the place.
        LaneRun run { c.touch - 1, std::vector<int>(static_cast<size_t>(c.touch - 1), 0), {} };
        // Gives the touches before the tested one a pad time, 30 s apart. For touch 3 the run
        // becomes count 2, pads { 30, 60 } and manuals { 0, 0, 90 }, so the manual time belongs to
        // the touch after the counted ones.
        for (int touch = 1; touch < c.touch; ++touch)
            run.pads[static_cast<size_t>(touch - 1)] = 30 * touch;
        run.manuals.assign(static_cast<size_t>(c.touch), 0);
        run.manuals.back() = 30 * c.touch;
        Bench bench(run);
        bench.console.operational = true;
        bench.runs.StartAtTurnEnd = c.startAtTurnEnd;
        bench.corrections().ReplaceWithManual(Lane, bench.panel, c.turnEndBus);
        EXPECT_EQ(bench.console.lines,
                  QList<QByteArray> { ConsoleCommands::InsertTime(Lane, 0, c.source, c.touch, at(30 * c.touch)) })
            << what.toStdString();

        // The lane had all its touches and is switched on again.
        TRuns runs = bench.runs;
        // With the heat's touches equal to the tested touch, the lane counts as complete. The
        // copied run store brings StartAtTurnEnd along, so both ways back to the console are
        // judged on the same pool set-up.
        runs.Touches = c.touch;
        TRunLane::SetTouch(runs.Lanes[Lane].TouchpadTime, c.touch, at(30 * c.touch));
        runs.Lanes[Lane].TouchCount = c.touch;
        // Looks at the last command only, so commands sent ahead of the time do not matter to this
        // check.
        EXPECT_EQ(DecideLaneSwitch(runs, { Lane, true, c.touch, c.turnEndBus, true }).lines.last(),
                  ConsoleCommands::InsertTime(Lane, 0, c.source, c.touch, at(30 * c.touch)))
            << what.toStdString();
    }
}

TEST(TimeCorrections, WithoutConsoleTheReplacementIsProcessedOnlyWhenSomethingTimesTheHeat)
{
    const LaneRun run { 3, { 30, 61, 0 }, { 0, 0, 92 } };
    for (const bool simulator : { true, false }) {
        // The bench's console is left not operational here, so the simulator setting alone decides
        // whether the manual time is processed.
        Bench bench(run);
        bench.settings.EnableSimulator = simulator;
        bench.addTime(3, 90, "T", "V");
        bench.corrections().ReplaceWithManual(Lane, bench.panel, false);

        EXPECT_TRUE(bench.console.lines.isEmpty());
        if (simulator) {
            // The wrong pad row goes before the manual time is stored in its place.
            EXPECT_EQ(bench.rows(), QStringList { "3TI" });
            // The replacement is handed on as an ordinary valid pad record: lane 1, channel 0,
            // source S, touch 3. Comparing the whole list also shows that updateLaneRanks is not
            // called on this path.
            EXPECT_EQ(bench.calls, QStringList { QStringLiteral("processTimes 1 0 S 3 1 %1").arg(at(92)) });
        } else {
            EXPECT_EQ(bench.rows(), QStringList { "3TV" });
            EXPECT_EQ(bench.calls, QStringList { "updateLaneRanks" });
            EXPECT_TRUE(bench.log.last().startsWith("No console to take the manual time of touch 3 of lane 1"));
        }
        // Only the console path writes the manual time into the run store ahead of its return.
        // Here processTimes merely records the call, so the slot stays empty in both rounds.
        EXPECT_EQ(TRunLane::Touch(bench.runs.Lanes[Lane].TouchpadTime, 3), NoRunTime);
    }
    // Before the start nothing is replaced.
    Bench idle(run);
    idle.runs.StartTime = NoRunTime;
    // Set so that the missing start time, and not a missing console, is what stops the
    // replacement. The call leaves its entry line in the log and nothing more.
    idle.console.operational = true;
    idle.corrections().ReplaceWithManual(Lane, idle.panel, false);
    EXPECT_TRUE(idle.console.lines.isEmpty());
    EXPECT_EQ(idle.log, QStringList { "OnReplaceWithManualEvent: Lane 1" });
}

TEST(TimeCorrections, RestoreBringsBackThePadTimeAsTheTouchsOnlyValidRow)
{
    struct Case {
        const char* what;
        TControllerState state;
        bool operational;
        QList<QByteArray> lines;
        QStringList rowsAfter;
        QStringList calls;
    };
    const Case cases[] = {
        { "stopped", TControllerState::RaceStopped, true, {}, { "3TV", "3CI", "3TI" },
          { "updateLaneRanks", "showRestoredTime 1", "showHeatResult" } },
        { "running without a console", TControllerState::RunningHeat, false, {}, { "3TV", "3CI", "3TI" },
          { "updateLaneRanks", "showRestoredTime 1" } },
        { "running with the console", TControllerState::RunningHeat, true, { "IDT010T003110:01:31.0000\r" },
          { "3TI", "3CI", "3TI" }, { "updateLaneRanks" } },
    };
    for (const Case& c : cases) {
        // Touch 3's pad time 91 s was replaced by the manual 92 s; a pad row
        // of the same touch left valid by mistake goes too.
        Bench bench({ 3, { 30, 61, 92 }, { 0, 0, 92 } });
        bench.raceState = c.state;
        bench.console.operational = c.operational;
        // The side T stored with this row becomes the source letter of the command when the time
        // goes back to the console.
        bench.addTime(3, 91, "T", "I", "T");
        bench.addTime(3, 92, "C", "V");
        bench.addTime(3, 95, "T", "V");
        bench.corrections().RestoreLastTime(Lane, bench.panel);

        EXPECT_EQ(bench.console.lines, c.lines) << c.what;
        // Without the console path the 91 s row turns valid and the other two invalid. With it,
        // the 91 s row stays invalid as well, because the time is sent to the console instead of
        // being made valid in the table.
        EXPECT_EQ(bench.rows(), c.rowsAfter) << c.what;
        EXPECT_EQ(bench.calls, c.calls) << c.what;
        // The run store gets the pad time back on all three paths, whether or not the console was
        // asked to insert it.
        EXPECT_EQ(TRunLane::Touch(bench.runs.Lanes[Lane].TouchpadTime, 3), at(91)) << c.what;
        if (c.lines.isEmpty()) {
            EXPECT_EQ(bench.panel.totalTime, 910000) << c.what;
            // The lap runs from touch 2: 91 s less 61 s is 30 s, or 300000 units.
            EXPECT_EQ(bench.panel.lapTime, 300000) << c.what;
        }
    }
    // A second restore finds the last pad time no longer the manual one.
    Bench again({ 3, { 30, 61, 91 }, { 0, 0, 92 } });
    again.raceState = TControllerState::RaceStopped;
    again.console.operational = true;
    // The stored pad time of 91 s differs from the manual 92 s, so the touch does not count as
    // replaced and this older invalid row must not be revived. Since the race is stopped, the heat
    // result is still shown.
    again.addTime(3, 90, "T", "I");
    again.corrections().RestoreLastTime(Lane, again.panel);
    EXPECT_EQ(again.rows(), QStringList { "3TI" });
    EXPECT_EQ(again.calls, QStringList { "showHeatResult" });
}

TEST(TimeCorrections, WhereATimeChangedInTheEditorGoes)
{
    using R = TTimeEditRoute;
    struct Case {
        const char* what;
        // The fields are time of day, row id, valid flag, channel, lane, lane id and touch count.
        TTimeEdit edit;
        char side;
        bool operational;
        TControllerState state;
        R route;
        QByteArray line;
    };
    const int t = at(75);
    const TControllerState running = TControllerState::RunningHeat;
    const Case cases[] = {
        { "finish time while running", { t, 7, true, 'T', 3, 12, 4 }, 'T', true, running, R::Console,
          "IDT030T004110:01:15.0000\r" },
        { "corrected finish time", { t, 7, true, 'C', 3, 12, 4 }, 'S', true, running, R::Console,
          "IDT030S004110:01:15.0000\r" },
        { "intermediate pad time", { t, 7, true, 'T', 3, 12, 2 }, 'S', true, running, R::Database, {} },
        { "finish time of a stopped race", { t, 7, true, 'T', 3, 12, 4 }, 'S', true, TControllerState::RaceStopped,
          R::Database, {} },
        { "finish time without console", { t, 7, true, 'T', 3, 12, 4 }, 'S', false, running, R::Database, {} },
        { "start while ready", { t, 7, true, 'E', 1, 12, 0 }, 'S', true, TControllerState::ReadyForStart,
          R::Console, "IDT005S001110:01:15.0000\r" },
        { "internal start while running", { t, 7, true, 'I', 1, 12, 0 }, 'S', true, running, R::Console,
          "IDT005S001110:01:15.0000\r" },
        { "start of a stopped race", { t, 7, true, 'E', 1, 12, 0 }, 'S', true, TControllerState::RaceStopped,
          R::Database, {} },
        { "manual button", { t, 7, true, '2', 3, 12, 4 }, 'S', true, running, R::Database, {} },
        { "start block", { t, 7, true, 'B', 3, 12, 1 }, 'S', true, running, R::Database, {} },
        { "an invalid finish time", { t, 7, false, 'T', 3, 12, 4 }, 'S', true, running, R::KeepInvalid, {} },
        { "an undetermined channel", { t, 7, true, 'U', 3, 12, 4 }, 'S', true, running, R::Ignore, {} },
    };
    for (const Case& c : cases) {
        const TTimeEditDecision decision = DecideTimeEdit(c.edit, c.side, c.operational, c.state, 4);
        EXPECT_EQ(decision.route, c.route) << c.what;
        EXPECT_EQ(decision.line, c.line) << c.what;
    }
}

TEST(TimeCorrections, EditedTimeIsWrittenOnlyWhereItDoesNotGoToTheConsole)
{
    Bench bench;
    bench.console.operational = true;
    const int finish = bench.addTime(4, 120, "T", "I", "T");
    const int lap = bench.addTime(2, 60, "T", "I");
    const int unknown = bench.addTime(2, 61, "U", "I");

    bench.corrections().TimeEdited({ at(119), finish, true, 'T', Lane, bench.laneId, 4 });
    EXPECT_EQ(bench.console.lines, QList<QByteArray> { "IDT010T004110:01:59.0000\r" });
    // The row still has its old 120 s and its I, because an edit that goes to the console leaves
    // the table alone. The calls still reload the heat and update the ranks.
    EXPECT_EQ(bench.f.Text("SELECT DayTime || Status FROM Times WHERE ID=?", { finish }), QString::number(at(120)) + "I");
    EXPECT_EQ(bench.calls, QStringList({ "reloadHeat", "updateLaneRanks" }));

    bench.corrections().TimeEdited({ at(59), lap, true, 'T', Lane, bench.laneId, 3 });
    EXPECT_EQ(bench.f.Text("SELECT RelayNr || '|' || DayTime || Status FROM Times WHERE ID=?", { lap }),
              QStringLiteral("3|%1V").arg(at(59)));
    EXPECT_EQ(bench.log.last(), "Could not send change to controller: changed in database.");

    // Cleared so that the empty list below speaks for the edit with channel U alone, which is
    // logged but causes no callback. In that log line a true valid flag appears as -1.
    bench.calls.clear();
    bench.corrections().TimeEdited({ at(62), unknown, true, 'U', Lane, bench.laneId, 2 });
    EXPECT_TRUE(bench.calls.isEmpty());
    EXPECT_EQ(bench.log.last(),
              QStringLiteral("Time changed in TimeEdit: DayTime:%1 TimeID:%2 Valid:-1 Channel:U Lane:1 LaneID:%3 "
                             "TouchCount:2").arg(at(62)).arg(unknown).arg(bench.laneId));
    EXPECT_EQ(bench.console.lines.size(), 1);
}

TEST(TimeCorrections, WhichSimulatedImpulsesAreTaken)
{
    struct Case {
        const char* what;
        TTimeRecord record;
        bool taken;
    };
    // Two touches; lane 1 has touched once, button 2 already has the last touch.
    const Case cases[] = {
        { "pad press of the next touch", { Lane, 0, 'S', 2, 1, at(60) }, true },
        { "pad press beyond the touches", { Lane, 0, 'T', 3, 1, at(60) }, false },
        { "pad release of no touch", { Lane, 0, 's', 0, 1, at(60) }, false },
        { "block of the first touch", { Lane, 4, 'S', 1, 1, at(60) }, true },
        { "block of the last touch", { Lane, 4, 'S', 2, 1, at(60) }, false },
        { "button 1 for the next touch", { Lane, 1, 'S', 2, 1, at(60) }, true },
        { "button 1 after the last touch", { Lane, 1, 'S', 3, 1, at(60) }, true },
        { "button 1 two beyond", { Lane, 1, 'S', 4, 1, at(60) }, false },
        { "button 2, its last slot taken, ahead of the lane", { Lane, 2, 'S', 2, 1, at(60) }, false },
        { "button 2 for a touch the lane has", { Lane, 2, 'S', 1, 1, at(60) }, true },
    };
    // Buttons are allowed one touch beyond the heat's two, so touch 3 is taken and touch 4
    // refused; a pad press stops at touch 2. A block impulse is refused at the last touch, after
    // which nobody takes off.
    TRuns runs;
    runs.StartTime = T0;
    runs.Touches = 2;
    runs.Lanes[Lane].TouchCount = 1;
    // Fills button 2's slot for touch 2 while the lane has counted only touch 1. This is what
    // refuses a further press for touch 2, whereas touch 1, already counted, is still taken.
    TRunLane::SetTouch(runs.Lanes[Lane].ManualTime2, 2, at(58));
    for (const Case& c : cases)
        EXPECT_EQ(SimulatedTimeTaken(runs, c.record), c.taken) << c.what;
    // Reuses the first case, which was taken above, so the changed field is the sole reason for
    // the refusal. Finished is reset before the start time is removed to keep the two conditions
    // apart.
    runs.Finished = true;
    EXPECT_FALSE(SimulatedTimeTaken(runs, cases[0].record));
    runs.Finished = false;
    runs.StartTime = NoRunTime;
    EXPECT_FALSE(SimulatedTimeTaken(runs, cases[0].record));
}

TEST(TimeCorrections, SimulatedPadTimesGoThroughTheOperationalConsole)
{
    Bench bench;
    bench.console.operational = true;
    // Four impulses take three ways: the pad press and the button become console commands, the pad
    // release t goes straight to processTimes, and touch 5 of a heat of 4 is refused and reaches
    // neither.
    bench.corrections().SimulatedTime({ Lane, 0, 'T', 1, 1, at(30) });
    bench.corrections().SimulatedTime({ Lane, 0, 't', 1, 1, at(31) });
    bench.corrections().SimulatedTime({ Lane, 1, 'S', 1, 1, at(32) });
    bench.corrections().SimulatedTime({ Lane, 0, 'S', 5, 1, at(33) });
    EXPECT_EQ(bench.console.lines,
              QList<QByteArray>({ "IDT010T001110:00:30.0000\r", "IDT011S001110:00:32.0000\r" }));
    EXPECT_EQ(bench.calls, QStringList { QStringLiteral("processTimes 1 0 t 1 1 %1").arg(at(31)) });
    EXPECT_EQ(bench.log.first(),
              QStringLiteral("Timesimulator Event on Lane: 1 Channel:0 Source:T Touchnumber:1 Valid: 1 Time:%1").arg(at(30)));
}

TEST(TimeCorrections, WarningsBeepOnlyWhenSoSet)
{
    testsupport::ScopedBeepRecorder beeps;
    Bench bench;
    bench.settings.BeepOnDifftimeWarning = false;
    bench.corrections().TouchesWarning();
    bench.corrections().DiffTimeWarning();
    // Two warnings give a single beep, as the setting silences the one for the time difference;
    // both are still logged.
    EXPECT_EQ(beeps.beeps, QList<platform::BeepKind> { platform::BeepKind::Warning });
    EXPECT_EQ(bench.log, QStringList({ "OnTouchesWarningEvent", "OnDiffTimeWarningEvent" }));

    bench.panel.touchesWarning = bench.panel.diffWarning = true;
    bench.corrections().TimeIsOk(Lane, bench.panel);
    EXPECT_FALSE(bench.panel.touchesWarning || bench.panel.diffWarning);
}

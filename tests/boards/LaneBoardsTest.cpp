/*
 * Checks the exact lines that the lane boards write to the console link, and the decision taken
 * when a start-difference timer fires. The fixture hands TLaneBoards its settings, race state and
 * timer together with callbacks for the link and the lane panels, so a test changes those, calls
 * one method and reads the recorded lines. Recorded lines pile up until a test clears them, which
 * is why cases in a loop begin with a clear. The timer decision needs no fixture: it is a plain
 * function from inputs and settings to a result.
 */
#include "boards/LaneBoards.h"
#include "boards/StartDifference.h"
#include "database/CompetitionDatabase.h"
#include "foundations/RegTools.h"
#include "foundations/Runs.h"
#include "settings/Settings.h"
#include "foundations/MainTexts.h"
#include "tests/support/Patience.h"
#include "tests/support/TemporaryCompetitionDb.h"
#include "tests/support/FakeRaceLane.h"
#include "tests/support/RecordingNeighbours.h"

#include <QCoreApplication>
#include <QTimer>

#include <map>

#include <gtest/gtest.h>

namespace {

// A lane panel with a status, switched off as a lane with a status is.
testsupport::FakeRaceLane laneWith(LaneStatus status)
{
    testsupport::FakeRaceLane lane;
    lane.status = status;
    lane.enabled = status == LaneStatus::None;
    return lane;
}

// The board addresses of the lines sent, in order ('?' for a line without one).
QByteArray addresses(const QList<QByteArray>& lines)
{
    // Takes the fourth character as the address. Other lines stay in the result as '?', so an
    // unexpected line makes a comparison fail instead of dropping out.
    QByteArray result;
    for (const QByteArray& line : lines)
        result += line.startsWith("DTG") && line.size() > 3 ? line.at(3) : '?';
    return result;
}

class LaneBoardsTest : public ::testing::Test {
protected:
    // The lambdas look up the link and the panels at each call, so panels added later are found; a
    // lane without a panel gives a null pointer. The timer repeats at 5000 ms, which lets a test
    // see that the boards set their own interval and stop it themselves.
    LaneBoardsTest()
        : boards([this]() -> TConsoleLink& { return console; }, settings, runs,
                 [this](int lane) -> const TRaceLane* {
                     auto found = panels.find(lane);
                     return found == panels.end() ? nullptr : &found->second;
                 },
                 reactivate)
    {
        console.operational = true;
        settings.CountLanesFrom = 1;
        settings.NumberOfLanes = 8;
        settings.DisplayMode = 0;
        reactivate.setSingleShot(false);
        reactivate.setInterval(5000);
    }

    testsupport::RecordingConsoleLink console;
    TSettings settings;
    TRuns runs;
    std::map<int, testsupport::FakeRaceLane> panels;
    QTimer reactivate;
    // Declared last, because it is built from the members above and must be destroyed before them.
    TLaneBoards boards;
};

TEST_F(LaneBoardsTest, ClearingBlanksEveryPositionByItsAddress)
{
    struct Case {
        int countFrom;
        int lanes;
        QByteArray positions;
    };
    // Addresses follow the position, not the lane number: eleven lanes counted from 0 still begin
    // at A. After J comes M, as K and L are left out.
    for (const Case& c : {Case{1, 10, "ABCDEFGHIJ"}, Case{1, 12, "ABCDEFGHIJMN"}, Case{0, 11, "ABCDEFGHIJM"}}) {
        settings.CountLanesFrom = c.countFrom;
        settings.NumberOfLanes = c.lanes;
        console.lines.clear();
        boards.BoardsCleared({ true, false });
        // Two general lines come first, then one for each lane.
        ASSERT_EQ(console.lines.size(), c.lanes + 2);
        EXPECT_EQ(console.lines[0], QByteArray("DTGL") + QByteArray(22, ' ') + '\r');
        EXPECT_EQ(console.lines[1], QByteArray("DTG \r"));
        EXPECT_EQ(addresses(console.lines.mid(2)), c.positions);
        EXPECT_EQ(console.lines[2], QByteArray("DTGA \r"));
    }
    settings.NumberOfLanes = 32;
    console.lines.clear();
    boards.BoardsCleared({ true, false });
    // Position 11 is M, so position 32 is M plus 21, the character 'b'.
    EXPECT_EQ(console.lines.last(), QByteArray("DTGb \r"));

    console.lines.clear();
    boards.BoardsCleared({ false, false });
    EXPECT_TRUE(console.lines.isEmpty());
}

TEST_F(LaneBoardsTest, StatusLinesByLaneOrByRank)
{
    panels.emplace(2, laneWith(LaneStatus::DSQ));
    panels.emplace(5, laneWith(LaneStatus::DNF));
    panels.emplace(7, laneWith(LaneStatus::DNS));
    panels.emplace(3, laneWith(LaneStatus::None));

    struct Case {
        int mode;
        int lanes;
        QByteArray addresses;
    };
    // Mode 0 uses the lane's own board: lanes 2, 5 and 7 are B, E and G. Modes 1 and 3 fill from
    // the last board upwards, so with eight lanes the same three go to H, G and F. Mode 5 sends
    // none, and lane 3 without a status is skipped throughout.
    for (const Case& c : {Case{0, 8, "BEG"}, Case{1, 8, "HGF"}, Case{3, 10, "JIH"}, Case{5, 8, ""}}) {
        settings.DisplayMode = c.mode;
        settings.NumberOfLanes = c.lanes;
        console.lines.clear();
        boards.LaneStatusChanged({});
        EXPECT_EQ(addresses(console.lines), c.addresses) << c.mode;
    }

    settings.DisplayMode = 0;
    console.lines.clear();
    boards.LaneStatusChanged({});
    EXPECT_EQ(console.lines[0], QByteArray("DTGB   C        D SQ.  \r"));

    // Lane-ordered boards rank the statuses once a finished heat's ranking shows.
    settings.ShowRankingAfterHeatFinished = true;
    settings.SendResultIfHeatFinished = true;
    runs.Finished = true;
    console.lines.clear();
    boards.LaneStatusChanged({});
    // Board H is not lane 2's own, so the line now names the lane: the 2 stands where the
    // lane-ordered line had a blank.
    EXPECT_EQ(console.lines[0], QByteArray("DTGH   C     2  D SQ.  \r"));

    // Nothing without the switch, nothing without an operational link.
    settings.SendStatusToDisplayBoard = false;
    console.lines.clear();
    boards.LaneStatusChanged({});
    settings.SendStatusToDisplayBoard = true;
    console.operational = false;
    boards.LaneStatusChanged({});
    EXPECT_TRUE(console.lines.isEmpty());
}

// Between heats the statuses come from the database: only lanes whose status
// is a text (NULL and empty rows are no status).
TEST_F(LaneBoardsTest, StatusesOfAHeatFromTheDatabase)
{
    testsupport::TemporaryCompetitionDb meet;
    const int meetId = meet.AddMeet("Open");
    const int heat = meet.AddHeat(meet.AddEvent(meet.AddSession(meetId, 1), 1), 1);
    for (int lane = 1; lane <= 6; ++lane)
        meet.AddLane(heat, lane);
    meet.Exec("UPDATE Lanes SET Status='DNS' WHERE LaneNr=5");
    meet.Exec("UPDATE Lanes SET Status='DSQ' WHERE LaneNr=2");
    meet.Exec("UPDATE Lanes SET Status='' WHERE LaneNr=3");
    // A text that is no known status; lane 4 must get no line either.
    meet.Exec("UPDATE Lanes SET Status='XYZ' WHERE LaneNr=4");
    // The writing connection is closed before the program's database class opens the same file.
    meet.db().close();

    TMainTexts texts;
    CompetitionDatabase database(TUsedDatabaseSetting {}, texts, [](const QString&) {});
    ASSERT_TRUE(database.LoadDatabase(meet.path()));
    // No panels exist in this test, so the statuses can only come from the database. They go out
    // by lane, although lane 5 was set first.
    boards.SendLaneStatusesOfHeatToLumar(database, heat);
    EXPECT_EQ(console.lines, (QList<QByteArray>{"DTGB   C        D SQ.  \r", "DTGE   C        D NS.  \r"}));
}

TEST_F(LaneBoardsTest, RankedStatusOfALaneAboveNine)
{
    settings.DisplayMode = 1;
    settings.NumberOfLanes = 16;
    settings.DisplayDigits = 8;
    // The last argument counts the statuses already placed: 0 takes the last board, position 16 or
    // R, and 1 the one above it, Q. The returned 2 is the count for the next call. With eight
    // digits lane 14 is split into a 1 in front and a 4 at the end; with seven only the 4 is
    // shown.
    boards.SendLaneStatusToLumar(14, LaneStatus::DSQ, 0);
    settings.DisplayDigits = 7;
    EXPECT_EQ(boards.SendLaneStatusToLumar(14, LaneStatus::DSQ, 1), 2);
    EXPECT_EQ(console.lines, (QList<QByteArray>{"DTGR   C     1  D SQ.    4\r", "DTGQ   C     4  D SQ.  \r"}));
}

TEST_F(LaneBoardsTest, BackstrokeStartDifferenceSwitchesTheOutputOffWhileShown)
{
    TStartDifference start;
    start.lane = 4;
    // Tenths of a millisecond: 0.657 s is cut to 0.65, not rounded to 0.66.
    start.difference = 6570;
    start.shownOnBoards = true;
    start.backstroke = true;
    start.displayMs = 50;
    start.raceRunning = true;
    boards.StartDifference(start);
    start.lane = 5;
    start.difference = -300;
    boards.StartDifference(start);
    const QByteArray line4 = "DTGD   C           0.65\r";
    // Only the first difference switches the output off and repeats its lane line three times. The
    // second finds the output already off and sends its line once.
    EXPECT_EQ(console.lines,
              (QList<QByteArray>{"DIS0\r", line4, line4, line4, "DTP04 SBs          +0.65\r",
                                 "DTGE   C          -0.03\r", "DTP05 SBs          -0.03\r"}));
    ASSERT_TRUE(reactivate.isActive());
    EXPECT_EQ(reactivate.interval(), 50);

    console.lines.clear();
    // The timer repeats, so it becomes inactive only because its handler stops it. That handler
    // blanks the boards with two general and eight lane lines before it switches the output on
    // again.
    ASSERT_TRUE(testsupport::eventually([&] { return !reactivate.isActive(); }));
    ASSERT_EQ(console.lines.size(), 2 + 8 + 1);
    EXPECT_EQ(console.lines.first(), QByteArray("DTGL") + QByteArray(22, ' ') + '\r');
    EXPECT_EQ(console.lines.last(), QByteArray("DIS1\r"));

    // A freestyle start leaves the lane boards to the console.
    console.lines.clear();
    start.backstroke = false;
    boards.StartDifference(start);
    EXPECT_TRUE(console.lines.isEmpty());
}

TEST_F(LaneBoardsTest, TeamPointsOnlyWhenShownAndOperational)
{
    // The switch is still off here; the next call has the switch on but no link. Neither may leave
    // a line.
    boards.SendTeamPoints(7, 102);
    settings.ShowTeamPoints = true;
    console.operational = false;
    boards.SendTeamPoints(7, 102);
    EXPECT_TRUE(console.lines.isEmpty());
    console.operational = true;
    boards.SendTeamPoints(7, 102);
    EXPECT_EQ(console.lines, QList<QByteArray>{"DTGT 007 102\r"});
}

// The start-difference timer's decision, one case per row.
TEST(StartDifferenceTick, WhatATimerFindsAndWhereItGoes)
{
    TSettings settings;
    settings.PrecisionStartblock = 2;
    settings.TimingWindowStartBlocks = 20000;
    settings.MaxBlockOffTime = 300;
    settings.DisplayTime = 50000;
    using Kind = TStartDifferenceTick::Kind;

    struct Case {
        const char* label;
        int touches;
        TTimeValue difference;
        const char* stroke;
        int reactionTimeMode;
        Kind kind;
        bool highlight;
        bool shownOnBoards;
        bool backstroke;
    };
    // A negative difference means leaving before the reference. At the start, with no touches,
    // -100 is already highlighted; at a take-over MaxBlockOffTime allows 300, so -200 passes and
    // -500 does not. 25000 lies beyond the window of 20000. In mode 2 the difference is still
    // worked out, only not shown.
    const Case cases[] = {
        {"freestyle reaction", 0, 6500, "FREE", 0, Kind::Difference, false, true, false},
        {"backstroke reaction", 0, 6500, "BACK", 0, Kind::Difference, false, true, true},
        {"false start", 0, -100, "FREE", 0, Kind::Difference, true, true, false},
        {"early take-over", 4, -500, "FREE", 0, Kind::Difference, true, true, false},
        {"take-over inside the allowance", 4, -200, "FREE", 0, Kind::Difference, false, true, false},
        {"medley relay after the start", 4, 3000, "MEDLEY", 0, Kind::Difference, false, true, false},
        {"take-over not shown in mode 1", 4, 3000, "FREE", 1, Kind::Difference, false, false, false},
        {"nothing shown in mode 2", 0, 6500, "BACK", 2, Kind::Difference, false, false, true},
        {"outside the window", 0, 25000, "FREE", 0, Kind::None, false, false, false},
        {"every touch done", 8, 3000, "FREE", 0, Kind::BlockGauges, false, false, false},
    };
    for (const Case& c : cases) {
        settings.DisplayReactionTime = c.reactionTimeMode;
        TStartDifferenceInputs in;
        in.lane = 4;
        in.started = true;
        in.touches = c.touches;
        in.eventTouches = 8;
        in.reference = 1000000;
        in.blockTime = in.reference + c.difference;
        in.stroke = QString::fromLatin1(c.stroke);
        in.relayCount = 4;
        const TStartDifferenceTick tick = StartDifferenceTick(in, settings);
        EXPECT_EQ(tick.kind, c.kind) << c.label;
        // The remaining fields are compared only where a difference was found.
        if (tick.kind != Kind::Difference)
            continue;
        EXPECT_EQ(tick.difference.difference, c.difference) << c.label;
        EXPECT_EQ(tick.highlight, c.highlight) << c.label;
        EXPECT_EQ(tick.difference.shownOnBoards, c.shownOnBoards) << c.label;
        EXPECT_EQ(tick.difference.backstroke, c.backstroke) << c.label;
        EXPECT_EQ(tick.difference.displayMs, 3000) << c.label;
    }

    // The difference is cut to the start blocks' precision.
    settings.DisplayReactionTime = 0;
    TStartDifferenceInputs cut;
    cut.started = true;
    cut.eventTouches = 8;
    cut.reference = 1000000;
    cut.blockTime = 1006579;
    // Two decimals remain and the rest is dropped: 6579 is 0.6579 s and becomes 0.65 s, or 6500.
    EXPECT_EQ(StartDifferenceTick(cut, settings).difference.difference, 6500);

    // The turn end's timer waits for a race started at the turn end, or a touch.
    TStartDifferenceInputs turn;
    turn.started = true;
    turn.turnEnd = true;
    turn.eventTouches = 8;
    turn.reference = 1000000;
    turn.blockTime = 1006570;
    // Started and inside the window, yet nothing results, as there is neither a touch nor a start
    // at the turn end. Setting startAtTurnEnd alone changes that.
    EXPECT_EQ(StartDifferenceTick(turn, settings).kind, Kind::None);
    turn.startAtTurnEnd = true;
    EXPECT_EQ(StartDifferenceTick(turn, settings).kind, Kind::Difference);
}

} // namespace

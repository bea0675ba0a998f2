/*
 * Checks the bytes that a Calypso and a Colorado scoreboard put on their serial links, and when a
 * held result is blanked again. The fixture hands both boards to a hub, which owns them; a test
 * then calls a board directly or raises an event on the hub and compares what the memory links
 * recorded. Both boards share the settings, race state and lane panels, so those are arranged
 * before the write is triggered. Written bytes pile up until they are cleared. Times are in
 * ten-thousandths of a second: 654300 is 1:05.43.
 */
#include "boards/BoardHub.h"
#include "boards/CalypsoBoard.h"
#include "boards/ColoradoBoard.h"
#include "foundations/Runs.h"
#include "settings/Settings.h"
#include "tests/support/FakeRaceLane.h"
#include "tests/support/MemoryLink.h"
#include "tests/support/Patience.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <map>

#include <gtest/gtest.h>

namespace {

using FakeLane = testsupport::FakeRaceLane;

// Takes ints because values above 0x7F, such as 0xB6, would be a narrowing error in a list of
// signed chars.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int value : values)
        result += static_cast<char>(value);
    return result;
}

// A Calypso and a Colorado board on memory links, fed by a board hub.
class SerialBoards : public ::testing::Test {
protected:
    // The raw pointer to a link is taken before the link moves into its board, and stays usable as
    // long as the hub holds that board. The two lambdas read panels and state when they are
    // called, so a test can still change a lane later. An unknown lane gives a null pointer.
    SerialBoards()
    {
        settings.CountLanesFrom = 1;
        settings.NumberOfLanes = 8;
        settings.DisplayMode = 0;
        runs.Touches = 2;
        const auto lanes = [this](int lane) -> const TRaceLane* {
            auto found = panels.find(lane);
            return found == panels.end() ? nullptr : &found->second;
        };
        const auto raceState = [this] { return state; };
        auto calypsoLink = std::make_unique<testsupport::MemoryLink>();
        calypsoDevice = calypsoLink.get();
        calypso = &hub.Add(std::make_unique<TARES>(std::move(calypsoLink), settings, runs, lanes, raceState));
        auto coloradoLink = std::make_unique<testsupport::MemoryLink>();
        coloradoDevice = coloradoLink.get();
        colorado = &hub.Add(std::make_unique<TCOLORADO>(std::move(coloradoLink), settings, runs, lanes, raceState));
        calypso->Set_ComPort(3);
        colorado->Set_ComPort(4);
        // Two touches finish a lane.
        for (int lane = 1; lane <= 8; ++lane)
            panels[lane].maxTouches = 2;
    }

    void rankOrdered(bool on)
    {
        settings.DisplayMode = on ? 1 : 0;
        calypso->SetRankOriented(on);
        colorado->SetRankOriented(on);
    }
    void clearWritten()
    {
        calypsoDevice->ClearWritten();
        coloradoDevice->ClearWritten();
    }

    TSettings settings;
    TRuns runs;
    TControllerState state = TControllerState::RunningHeat;
    std::map<int, FakeLane> panels;
    // Declared after the settings, runs, state and panels, so it is destroyed, with its boards,
    // while those still exist.
    TBoardHub hub;
    TARES* calypso = nullptr;
    TCOLORADO* colorado = nullptr;
    testsupport::MemoryLink* calypsoDevice = nullptr;
    testsupport::MemoryLink* coloradoDevice = nullptr;
};

TEST_F(SerialBoards, LaneResultFramesByteForByte)
{
    calypso->ShowLaneResult(3, 654300, 2, false);
    EXPECT_EQ(calypsoDevice->Written(),
              bytes({0x01, 0x14, 0x53, 0x30, 0x32, 0x02, 0x08, 0x0A, 0x0A, 0x33, 0x20, 0x02, 0x20, 0x32, 0x20, 0x20,
                     0x31, 0x3A, 0x30, 0x35, 0x2E, 0x34, 0x33, 0x20, 0x04}));

    colorado->ShowLaneResult(4, 653700, 1, false);
    EXPECT_EQ(coloradoDevice->Written(), bytes({0xB6, 0x0B, 0x1E, 0x20, 0x3E, 0x4F, 0x5A, 0x6C, 0x78, 0xB7, 0x0F,
                                                0x1F, 0x2F, 0x3F, 0x4D, 0x5D, 0x6F, 0x7F}));
    coloradoDevice->ClearWritten();
    // Rank-ordered, the channel is the place and not the lane, so place 1 gives 0xBC. The first
    // two digits swap too: 0x0E for place 1, then 0x1B for lane 4.
    colorado->SetRankOriented(true);
    colorado->ShowLaneResult(4, 653700, 1, false);
    EXPECT_EQ(coloradoDevice->Written().left(3), bytes({0xBC, 0x0E, 0x1B}));
    EXPECT_EQ(coloradoDevice->Written().at(9), static_cast<char>(0xBD));
}

TEST_F(SerialBoards, CalypsoLinesFollowTheFirstLane)
{
    calypso->SetFirstLane(0);
    calypso->ShowLaneResult(3, 654300, 2, false);
    const QByteArray frame = calypsoDevice->Written();
    EXPECT_EQ(frame.size(), 22 + 4);
    EXPECT_EQ(frame.mid(7, 4), QByteArray(3, '\n') + '3');

    // Event 12, heat 3 on line 2; a value with its plus sign blanked, a minus kept.
    calypsoDevice->ClearWritten();
    calypso->SetFirstLane(1);
    calypso->ShowEventHeat(2, 12, 3);
    EXPECT_EQ(calypsoDevice->Written().mid(11, 12), QByteArray("   12  0 03 "));
    calypsoDevice->ClearWritten();
    calypso->ShowValue(4, 1230);
    EXPECT_EQ(calypsoDevice->Written().mid(13, 12), QByteArray("       0.123"));
    calypsoDevice->ClearWritten();
    calypso->ShowValue(4, -500);
    EXPECT_EQ(calypsoDevice->Written().mid(13, 12), QByteArray("      -0.050"));

    // Rank-ordered, the line number in two digits takes the place of the two blanks.
    calypso->SetRankOriented(true);
    for (const auto& [lane, text] : {std::pair{4, "04     0.123"}, std::pair{12, "12     0.123"}}) {
        calypsoDevice->ClearWritten();
        calypso->ShowValue(lane, 1230);
        EXPECT_EQ(calypsoDevice->Written().right(13).left(12), QByteArray(text)) << lane;
        EXPECT_EQ(calypsoDevice->Written().at(calypsoDevice->Written().size() - 16), ' ') << "column 1";
    }
}

TEST_F(SerialBoards, CalypsoTextStaysOnTheBoardAndPrintable)
{
    calypso->ShowText(0, 'X', "12", "abcdefgh");
    calypso->ShowText(33, 'X', "12", "abcdefgh");
    EXPECT_TRUE(calypsoDevice->Written().isEmpty());
    calypso->ShowText(2, '\r', "1\x04", "ab\x01");
    EXPECT_EQ(calypsoDevice->Written().mid(8, 16), QByteArray("  \x02" "1  ab") + QByteArray(7, ' ') + '\x04');
}

// Event 7 is right-aligned in positions 0 to 2 (0x28 is 15 - 8 = 7), heat 12 stands in 6 and 7.
// The running time goes out from the last digit backwards: 12.34 is 0x7B, 0x6C, 0x5D, 0x4E, then
// two blanks.
TEST_F(SerialBoards, ColoradoFramesOfTheOtherChannels)
{
    colorado->ShowEventHeat(2, 7, 12);
    EXPECT_EQ(coloradoDevice->Written(), bytes({0xA6, 0x00, 0x10, 0x28, 0x30, 0x40, 0x50, 0x6E, 0x7D, 0xA7, 0x0F,
                                                0x1F, 0x2F, 0x3F, 0x4F, 0x5F, 0x6F, 0x7F}));
    coloradoDevice->ClearWritten();
    colorado->ShowRunningTime(1, 123400);
    EXPECT_EQ(coloradoDevice->Written(), bytes({0xBE, 0x7B, 0x6C, 0x5D, 0x4E, 0x30, 0x20}));

    struct ValueCase {
        TTimeValue value;
        QByteArray positions567;
    };
    // Index 6 is position 5, as the lead byte comes first. 0.65 s shows as 0, 6, 5; a negative
    // value and 12.34 s leave these positions blank.
    for (const ValueCase& c : {ValueCase{6500, bytes({0x5F, 0x69, 0x7A})}, ValueCase{-300, bytes({0x50, 0x60, 0x70})},
                               ValueCase{123400, bytes({0x50, 0x60, 0x70})}}) {
        coloradoDevice->ClearWritten();
        colorado->ShowValue(4, c.value);
        EXPECT_EQ(coloradoDevice->Written().mid(6, 3), c.positions567) << c.value;
    }
}

// With a channel held in five bits, 32 would wrap to 0, whose lead byte 0xBE is the running
// time's. So lane 32 is dropped on a lane-ordered board and place 32 on a rank-ordered one.
TEST_F(SerialBoards, ColoradoChannel32NeverReachesTheRunningTime)
{
    colorado->ShowLaneResult(32, 653700, 1, false);
    colorado->ClearLane(32);
    colorado->ShowValue(32, 6500);
    colorado->SetRankOriented(true);
    colorado->ShowResult(5, 5, false, 32, 653700);
    EXPECT_TRUE(coloradoDevice->Written().isEmpty());
    // A result without a place goes to channel 10 on a rank-ordered board.
    colorado->ShowResult(5, 5, false, 0, 653700);
    EXPECT_EQ(coloradoDevice->Written().at(0), static_cast<char>(0xAA));
}

TEST_F(SerialBoards, HeldResultsAreBlankedAfterTheDisplayTime)
{
    // 5000 ten-thousandths are half a second, hence the hold of 500 ms.
    calypso->SetDisplayTime(5000);
    colorado->SetDisplayTime(5000);
    EXPECT_EQ(calypso->HoldTime(), 500);

    hub.LaneTime({{3, 654300, 2, 1, false}, true, 0});
    ASSERT_TRUE(calypso->HoldRunning(3));
    EXPECT_EQ(colorado->HoldInterval(3), 500);
    // Drops the result itself from the record while the holds still run, so that the blanking
    // alone is left to compare.
    clearWritten();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(testsupport::eventually([&] { return !calypso->HoldRunning(3) && !colorado->HoldRunning(3); }));
    EXPECT_GE(clock.elapsed(), 450);
    EXPECT_EQ(calypsoDevice->Written(), bytes({0x01, 0x14, 0x53, 0x30, 0x32, 0x02, 0x08, 0x0A, 0x0A, 0x33, 0x20, 0x02})
                                            + QByteArray(12, ' ') + '\x04');
    EXPECT_EQ(coloradoDevice->Written().left(2), bytes({0xB8, 0x00}));

    // A final result stays on the Calypso board; the Colorado holds it ten times as long.
    hub.LaneTime({{4, 654300, 1, 2, true}, true, 0});
    EXPECT_FALSE(calypso->HoldRunning(4));
    EXPECT_EQ(colorado->HoldInterval(4), 5000);

    calypso->SetDisplayTime(-100);
    EXPECT_EQ(calypso->HoldTime(), 0);
}

TEST_F(SerialBoards, ClosedPortSendsNothing)
{
    calypso->Set_ComPort(0);
    colorado->Set_ComPort(0);
    EXPECT_FALSE(calypso->GetConnected());
    // A closed board must not start a hold timer either, or a blanking would fall due for a result
    // that was not shown.
    hub.LaneTime({{3, 654300, 2, 1, false}, true, 0});
    hub.RunningTime({TRunningTime::Phase::Running, 123400, 0, QString()});
    hub.BoardsCleared({ true, false });
    EXPECT_TRUE(calypsoDevice->Written().isEmpty());
    EXPECT_TRUE(coloradoDevice->Written().isEmpty());
    EXPECT_FALSE(calypso->HoldRunning(3));
    EXPECT_FALSE(colorado->HoldRunning(3));
}

TEST_F(SerialBoards, RunningTimePausesForTheLeaderOnRankOrderedBoards)
{
    rankOrdered(true);
    // The leader's 300000 plus this 50000 gives 350000: the ticks at 320000 and 349999 stay off
    // the boards, 350001 appears.
    settings.DisplayTime = 50000;
    FakeLane& leader = panels[3];
    leader.rank = 1;
    leader.touches = 1;
    leader.totalTime = 300000;

    struct Tick {
        TTimeValue runTime;
        bool shown;
    };
    for (const Tick& tick : {Tick{320000, false}, Tick{349999, false}, Tick{350001, true}}) {
        clearWritten();
        hub.RunningTime({TRunningTime::Phase::Running, tick.runTime, 1, QString()});
        EXPECT_EQ(!coloradoDevice->Written().isEmpty(), tick.shown) << tick.runTime;
        EXPECT_EQ(!calypsoDevice->Written().isEmpty(), tick.shown) << tick.runTime;
    }
    // After the leader's last touch the running time stays off.
    leader.touches = 2;
    leader.totalTime = 600000;
    clearWritten();
    // This is 300000 past the leader's time, so the pause alone would be over; two touches of two
    // keep the running time off.
    hub.RunningTime({TRunningTime::Phase::Running, 900000, 2, QString()});
    EXPECT_TRUE(coloradoDevice->Written().isEmpty());

    // A ready console shows the zero time; a running hold timer of that index is stopped for it.
    hub.RunningTime({TRunningTime::Phase::Ready, 0, 0, QString()});
    EXPECT_EQ(coloradoDevice->Written(), bytes({0xBE, 0x7F, 0x6F, 0x5F, 0x40, 0x30, 0x20}));
}

TEST_F(SerialBoards, HeldLineOneKeepsTheRunningTimeOff)
{
    calypso->ShowResult(1, 1, false, 1, 300000);
    clearWritten();
    calypso->ShowRunningTime(1, 320000);
    EXPECT_TRUE(calypsoDevice->Written().isEmpty());
    // A time of 0 overrides the hold and stops its timer. Byte 2 is then 'R', where a lane result
    // has 'S' (0x53).
    calypso->ShowRunningTime(1, 0);
    EXPECT_FALSE(calypso->HoldRunning(1));
    EXPECT_EQ(calypsoDevice->Written().at(2), 'R');
}

TEST_F(SerialBoards, CalypsoRebuildsTheLinesByPlace)
{
    rankOrdered(true);
    panels[2].rank = 2;
    panels[2].totalTime = 1900000;
    panels[5].rank = 1;
    panels[5].totalTime = 1800000;
    panels[5].touches = 2;
    // Lane 7 shares place 2 and has a time, but it is disabled, so lane 2 must take the line.
    panels[7].rank = 2;
    panels[7].totalTime = 310000;
    panels[7].enabled = false;
    calypso->UpdateCalypso();
    const QByteArray written = calypsoDevice->Written();
    // Place 1 (lane 5, final, kept) on line 1, place 2 (lane 2) on line 2,
    // then lines 3 to 8 blanked.
    const QList<QByteArray> frames = written.split('\x04');
    // Eight frames end in 0x04, and the split adds an empty piece after the last.
    ASSERT_EQ(frames.size(), 9);
    EXPECT_TRUE(frames[0].endsWith("\x02" " 5  3:00.00 ")) << frames[0].toStdString();
    EXPECT_TRUE(frames[1].endsWith("\x02" " 2  3:10.00 ")) << frames[1].toStdString();
    EXPECT_FALSE(calypso->HoldRunning(1));
    EXPECT_TRUE(calypso->HoldRunning(2));
    EXPECT_EQ(frames[2].count('\n'), 2);

    // While lane 2's touch count goes up to the last touch its panel still
    // shows the old count: the new one makes its result final.
    hub.LaneTouchesChanged({{2, 1900000, 2, 1, false}, 2});
    EXPECT_FALSE(calypso->HoldRunning(2));
}

// A heat pushed to the boards blanks lanes 3 to the last and shows event and
// heat on line 2, on both boards.
TEST_F(SerialBoards, AHeatPushBlanksTheLowerLanesAndShowsEventAndHeat)
{
    clearWritten();
    hub.HeatPushedToBoards({ 12, 3 });
    // Copied before clearing, because the direct calls below write the expected bytes to the same
    // links. The whole stream is compared, so the order counts too.
    const QByteArray calypsoPush = calypsoDevice->Written();
    const QByteArray coloradoPush = coloradoDevice->Written();

    clearWritten();
    for (int lane = 3; lane <= 8; ++lane) {
        calypso->ClearLane(lane);
        colorado->ClearLane(lane);
    }
    calypso->ShowEventHeat(2, 12, 3);
    colorado->ShowEventHeat(2, 12, 3);
    // Without this check two silent boards would compare as equal.
    EXPECT_FALSE(calypsoPush.isEmpty());
    EXPECT_EQ(calypsoPush, calypsoDevice->Written());
    EXPECT_EQ(coloradoPush, coloradoDevice->Written());
}

} // namespace

/*
 * Runs three functions for the Skorvid board against tables of cases: the choice of a layout, the
 * points value that goes with a time, and the reading and acceptance of version texts. A failing
 * row is identified by its name or its version text, so rows can be added without touching the
 * loops.
 */
#include "boards/SkorvidLayout.h"
#include "boards/SkorvidLibrary.h"

#include <gtest/gtest.h>

// A missing console wins even over a running race. Mode 2 with the last flag set keeps the lane
// layout while running and changes to the ranked one once finished.
TEST(SkorvidLayout, FollowsConsoleRaceStateAndDisplayMode)
{
    struct Case {
        const char* name;
        TSkorvidLayoutState state;
        int layout;
    };
    const Case cases[] = {
        {"no console", {false, true, false, 0, false}, SkorvidLayoutInit},
        {"ready for the start", {true, false, false, 0, false}, SkorvidLayoutStartlist},
        {"running, lane mode 0", {true, true, false, 0, false}, SkorvidLayoutLaneOriented},
        {"running, lane mode 2", {true, true, false, 2, true}, SkorvidLayoutLaneOriented},
        {"running, rank mode 1", {true, true, false, 1, false}, SkorvidLayoutRankOriented},
        {"finished, lanes kept", {true, false, true, 0, false}, SkorvidLayoutLaneOriented},
        {"finished, ranking wanted", {true, false, true, 2, true}, SkorvidLayoutRankOriented},
        {"finished, mode 3", {true, false, true, 3, false}, SkorvidLayoutRankOriented},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseSkorvidLayout(c.state), c.layout) << c.name;
}

// Distance times relay count times lap, divided by touches: 100 * 4 * 3 / 8 = 150. With lap 0, a
// negative time or the ready kind, the given 7 comes back unchanged.
TEST(SkorvidLayout, PointsCarryTheDistanceCoveredAtTheTouch)
{
    struct Case {
        const char* name;
        double distance;
        int relayCount, lap, touches, time, kind;
        float given, points;
    };
    const Case cases[] = {
        {"4 x 100 m, touch 3 of 8", 100, 4, 3, 8, 123400, SkorvidLaneTime, 0.0f, 150.0f},
        {"running time at touch 1 of 2", 50, 1, 1, 2, 5000, SkorvidRunningTime, 0.0f, 25.0f},
        {"heat without touches", 100, 1, 3, 0, 123400, SkorvidLaneTime, 0.0f, 0.0f},
        {"no lap yet", 100, 1, 0, 8, 123400, SkorvidLaneTime, 7.0f, 7.0f},
        {"no time (a lane status)", 100, 1, 2, 8, -2, SkorvidLaneTime, 7.0f, 7.0f},
        {"ready", 100, 1, 2, 8, 100, SkorvidReady, 7.0f, 7.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SkorvidPoints(c.distance, c.relayCount, c.lap, c.touches, c.time, c.kind, c.given), c.points)
            << c.name;
}

// A part that is no number reads as 0, and the last part goes to the fourth place, so "3, 1"
// becomes 3, 0, 0, 1. That is refused while 1, 0, 0, 6 passes: a higher first number does not make
// up for a low last one.
TEST(SkorvidLayout, VersionTextsReadAsFourNumbers)
{
    struct Case {
        QString text;
        bool comma;
        std::array<int, 4> numbers;
        bool accepted;
    };
    const Case cases[] = {
        {"1, 0, 0, 6", true, {1, 0, 0, 6}, true},
        {"2, 0, 0, 7", true, {2, 0, 0, 7}, true},
        {"1, 0, 0, 5", true, {1, 0, 0, 5}, false},
        {"0, 9, 9, 9", true, {0, 9, 9, 9}, false},
        {"1, x, 0, 12", true, {1, 0, 0, 12}, true},
        {"3, 1", true, {3, 0, 0, 1}, false},
        {"No Version", false, {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        const TSkorvidVersion version = ParseSkorvidVersion(c.text);
        EXPECT_EQ(version.hasComma, c.comma) << c.text.toStdString();
        EXPECT_EQ(version.numbers, c.numbers) << c.text.toStdString();
        EXPECT_EQ(SkorvidVersionAccepted(version), c.accepted) << c.text.toStdString();
    }
}

/*
 * Checks the arithmetic behind the main window's layout without creating a window: lane heights
 * and rows, the lanes shown, the status bar widths and the place of a restored window. The height
 * from lanePanelHeight is what laneRow takes to place a lane.
 */
#include "shell/MainWindowLayout.h"
#include "race/LanePanelLayout.h"

#include <gtest/gtest.h>

using namespace mainlayout;

TEST(MainWindowLayout, EightLanesFromOneShareTheHeightBelowTheTopArea)
{
    // (860 - 60 - 19) / 8 = 97, rounded down; lane 8 then starts at 60 + 7 * 97 = 739.
    const int height = lanePanelHeight(860, 19, 8);
    EXPECT_EQ(height, 97);
    EXPECT_EQ(laneRow(1, height, 8, 1, false, false).top, 60);
    EXPECT_EQ(laneRow(8, height, 8, 1, false, false).top, 739);
    EXPECT_EQ(laneRow(0, height, 8, 1, false, false).top, -37); // above, and hidden
    EXPECT_FALSE(laneShown(0, 1, 8));
    EXPECT_TRUE(laneShown(1, 1, 8));
    EXPECT_TRUE(laneShown(8, 1, 8));
    EXPECT_FALSE(laneShown(9, 1, 8));
}

TEST(MainWindowLayout, ShownLanesFollowCountFromAndNumber)
{
    struct Case {
        int from, number, first, last;
    };
    // Counting 8 lanes from 30 would reach 37, but the panels end at index 32, so three are shown.
    const Case cases[] = {{1, 8, 1, 8}, {0, 10, 0, 9}, {30, 8, 30, 32}, {1, 32, 1, 32}};
    for (const auto& c : cases) {
        for (int lane = 0; lane < kLanePanelCount; ++lane)
            EXPECT_EQ(laneShown(lane, c.from, c.number), lane >= c.first && lane <= c.last)
                << c.from << "+" << c.number << " lane " << lane;
    }
}

TEST(MainWindowLayout, ReverseOrderWhenExactlyOneSwitchIsOn)
{
    struct Case {
        bool invers, finishFirst, reversed;
    };
    // Two switches that are both on cancel each other, so the last case gives the normal order
    // again.
    const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, false}};
    for (const auto& c : cases) {
        const LaneRow highest = laneRow(8, 97, 8, 1, c.invers, c.finishFirst);
        EXPECT_EQ(highest.top, c.reversed ? 60 : 739);
        EXPECT_EQ(highest.mainSideLeft, c.reversed);
        EXPECT_EQ(laneRow(1, 97, 8, 1, c.invers, c.finishFirst).top, c.reversed ? 739 : 60);
    }
    // Counted from 0: lane 9 of 10 is the top one in reverse.
    EXPECT_EQ(laneRow(9, 50, 10, 0, true, false).top, 60);
    EXPECT_EQ(laneRow(0, 50, 10, 0, true, false).top, 60 + 9 * 50);
}

TEST(MainWindowLayout, NoLanesOrATinyWindowGiveNoNegativeOrInfiniteSizes)
{
    // A count of zero or less is treated as one lane, which gets the whole 860 - 60 - 19 = 781 and
    // avoids a division by zero.
    EXPECT_EQ(lanePanelHeight(860, 19, 0), 781);
    EXPECT_EQ(lanePanelHeight(860, 19, -4), 781);
    // 50 - 60 - 19 is negative and becomes 0.
    EXPECT_EQ(lanePanelHeight(50, 19, 8), 0);
    // Four panels get a quarter of the width less 30: 1000 / 4 - 30 = 220. For 100 that would be
    // -5, which becomes 0.
    EXPECT_EQ(statusBarPanelWidths(1000), (QList<int>{220, 220, 220, 220, 30}));
    EXPECT_EQ(statusBarPanelWidths(100), (QList<int>{0, 0, 0, 0, 30}));
}

TEST(MainWindowLayout, RestoredWindowStaysReachable)
{
    const QRect desktop(0, 0, 3840, 1080); // two screens side by side
    struct Case {
        QPoint stored, shown;
    };
    // Each coordinate is judged by itself: in the third case x falls back to the left edge while y
    // stays at 100.
    const Case cases[] = {
        {{100, 100}, {100, 100}},
        {{2000, 500}, {2000, 500}},   // on the second screen
        {{5000, 100}, {0, 100}},      // on a screen that is gone: left edge
        {{100, -30}, {100, 0}},       // above: top edge
        {{3821, 1061}, {0, 0}},       // less than 20 pixels inside
        {{3820, 1060}, {3820, 1060}}, // exactly 20 pixels inside
        {{-10, 200}, {0, 200}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keepOnDesktop(c.stored, desktop), c.shown) << c.stored.x() << "," << c.stored.y();
    // A desktop may begin left of zero, so a negative x is kept when it lies inside.
    EXPECT_EQ(keepOnDesktop({-500, 100}, QRect(-1920, 0, 3840, 1080)), QPoint(-500, 100));
}

/*
 * Checks the pure rules behind a lane panel: how a time becomes text, how a panel's size becomes
 * rectangles and font heights, and which bus zone a horizontal position falls in. Each test passes
 * plain numbers and compares the result, so no window is needed and no state carries over between
 * tests. Times count in tenths of a millisecond, and the expected font sizes repeat the integer
 * divisions step by step, because a different order would round differently.
 */
#include "race/LanePanelLayout.h"
#include "race/LaneTimeText.h"

#include <gtest/gtest.h>

TEST(LaneTimeText, NoTimeAndWidthsFollowPrecisionModeAndMagnitude)
{
    const platform::LocaleSeparators comma{QLatin1Char(':'), QLatin1Char(',')};
    struct Case {
        TTimeValue time;
        int precision;
        bool seconds;
        const char* text;
    };
    // Digits beyond the precision are cut, not rounded: 1234567 is 123.4567 s and shows as
    // 02:03,45. With seconds set, the whole seconds fill five places, and a missing time shows no
    // decimals even at precision 2.
    const Case cases[] = {
        {-1, 2, false, "??:??,??"},
        {-5, 3, false, "??:??,???"},
        {-1, 0, false, "??:??"},
        {-1, 2, true, "??:??"},
        {0, 2, false, "00:00,00"},
        {1234567, 2, false, "02:03,45"},
        {35999999, 2, false, "59:59,99"},
        {36000000, 2, false, "1:00:00,00"},    // one hour: two places more
        {359999999, 1, false, "9:59:59,9"},
        {360000000, 2, false, "10:00:00,00"},  // ten hours: three places more
        {12345, 2, true, "00001,23"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(laneTimeText(c.time, c.precision, c.seconds, comma), QString::fromLatin1(c.text)) << c.time;
}

TEST(LaneTimeText, StartDifferenceIsSignedInFivePlaces)
{
    // 6500 is 0.65 s. -40 is only 4 ms, less than the two decimals can show, so just the width is
    // checked.
    EXPECT_EQ(laneStartDiffText(6500, 2), QStringLiteral("+0.65"));
    EXPECT_EQ(laneStartDiffText(-40, 2).size(), 5);
}

TEST(LanePanelLayout, WideAndNarrowAspectsChooseHeightAndFonts)
{
    // Too tall for its width: the height drops to a seventh of the width.
    const LanePanelGeometry tall = layoutLanePanel(1008, 200, 96, false, true);
    ASSERT_TRUE(tall.apply);
    EXPECT_EQ(tall.clientHeight, 144);

    // q = 10: the large fonts; q = 8: the middle ones; q = 7: the small ones.
    const LanePanelGeometry large = layoutLanePanel(1008, 100, 96, false, true);
    // 100 is below 1008 / 7 = 144, so the height stays. The quotient that picks the fonts is 1008
    // / 100 = 10.
    EXPECT_EQ(large.clientHeight, 100);
    EXPECT_EQ(large.fontTimes, 100 * 1344 / 96 / 64);
    EXPECT_EQ(large.fontDistance, 100 * 12 / 64);
    EXPECT_EQ(large.fontStartDiff, 100 * 1344 / 96 / 64);
    EXPECT_EQ(layoutLanePanel(1008, 100, 96, true, true).fontStartDiff, 100 * 1152 / 96 / 64);
    const LanePanelGeometry middle = layoutLanePanel(1008, 126, 96, false, true);
    EXPECT_EQ(middle.fontTimes, 126 * 1152 / 96 / 64);
    EXPECT_EQ(middle.fontDistance, 126 * 960 / 96 / 64);
    const LanePanelGeometry small = layoutLanePanel(1008, 144, 96, true, true);
    EXPECT_EQ(small.fontTimes, 144 * 960 / 96 / 64);
    EXPECT_EQ(small.fontStartDiff, 144 * 768 / 96 / 64);

    // The controls of the design formulas.
    EXPECT_EQ(large.nameL, QRect(204, 0, 338, 50));
    EXPECT_EQ(large.clubNatL, QRect(204, 50, 338, 50));
    EXPECT_EQ(large.lapTimeL, QRect(745, 0, 138, 33));
    EXPECT_EQ(large.manualTimeL, QRect(745, 64, 138, 34));
    EXPECT_EQ(large.startdiffL, QRect(0, 66, 92, 33));
    const LanePanelGeometry sim = layoutLanePanel(1008, 100, 96, true, true);
    // The left edge moves from 0 to 21 while the right edge stays at 92.
    EXPECT_EQ(sim.startdiffL, QRect(21, 66, 71, 33));
    EXPECT_EQ(sim.startdiffR.width(), 70);
}

TEST(LanePanelLayout, DegenerateSizesNeitherDivideByZeroNorGoNegative)
{
    EXPECT_FALSE(layoutLanePanel(1008, 0, 96, false, true).apply);
    EXPECT_FALSE(layoutLanePanel(1008, -5, 96, false, true).apply);
    EXPECT_FALSE(layoutLanePanel(6, 40, 96, false, true).apply); // 6 / 7 = 0 high
    EXPECT_FALSE(layoutLanePanel(0, 40, 96, false, true).apply);
    for (const int ch : {1, 5, 11}) {
        // The width is just over seven times the height, so the height is kept: for 5 it is 38,
        // and 38 / 7 = 5. The third argument is 0 here and must still give fonts of at least 1.
        const LanePanelGeometry g = layoutLanePanel(7 * ch + 3, ch, 0, true, false);
        ASSERT_TRUE(g.apply) << ch;
        for (const QRect& r : {g.statusL, g.distanceL, g.startdiffL, g.mbl[2], g.blockTimeL, g.touchesUD})
            EXPECT_TRUE(r.width() >= 0 && r.height() >= 0) << ch;
        EXPECT_GE(g.fontTimes, 1);
        EXPECT_GE(g.fontStatus, 1);
    }
}

TEST(LanePanelLayout, BusZonesLieStrictlyInsideTheirBounds)
{
    struct Case {
        int x, w, zone;
    };
    const Case cases[] = {{92, 1008, 0}, {93, 1008, 1}, {138, 1008, 1}, {139, 1008, 0},
                          {607, 1008, 0}, {608, 1008, 2}, {653, 1008, 2}, {654, 1008, 0},
                          {400, 1008, 0}, {10, 100, 1}, {62, 100, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(laneBusZoneAt(c.x, c.w), c.zone) << c.x << " of " << c.w;
}

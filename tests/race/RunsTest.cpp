/*
 * Checks the run store's limits and clearing rules, and how up to three button times become one. A
 * store holds lanes 0 to 32, each with arrays of 400 times in which -1 stands for no time. The
 * tests fill slots directly or through the static writers, then read back both what must change
 * and what must stay. Each test builds its own store, so their order does not matter.
 */
#include "foundations/Runs.h"

#include <gtest/gtest.h>

namespace {

// The three button times and the result they must give; -1 is a button without a time.
struct ManualCase {
    int a, b, c, expected;
};

class ManualButtonTime : public testing::TestWithParam<ManualCase> {};

TEST_P(ManualButtonTime, CombinesTheThreeButtons)
{
    const ManualCase& cs = GetParam();
    TRuns runs;
    TRunLane& lane = runs.Lanes[4];
    lane.ManualTime1[7] = cs.a;
    lane.ManualTime2[7] = cs.b;
    lane.ManualTime3[7] = cs.c;
    EXPECT_EQ(GetManualButtonTime(lane, 7), cs.expected);
}

// With two times the mean is cut to a whole number: 500 and 701 give 1201 / 2 = 600. With three
// the middle one counts, so 5, 5, 9 gives 5, where a mean would give 6.
INSTANTIATE_TEST_SUITE_P(Cases, ManualButtonTime,
    testing::Values(ManualCase { 10001, 10002, -1, 10001 },  // mean rounded down
        ManualCase { 10001, 10003, -1, 10002 },
        ManualCase { -1, 20000, -1, 20000 },  // one button
        ManualCase { -1, -1, 777, 777 },
        ManualCase { -1, -1, -1, -1 },
        ManualCase { -1, 500, 701, 600 },  // buttons 2 and 3
        ManualCase { 3, 1, 2, 2 },  // median
        ManualCase { 5, 5, 9, 5 },
        ManualCase { 9, 1, 5, 5 },
        ManualCase { 4, 4, 4, 4 },
        // Two late day times: the sum passes 2^31 in 32 bits
        ManualCase { 863999999, 863999997, -1, 863999998 }));

TEST(ManualButtonTimeIndex, OutsideTheArraysIsNoTime)
{
    TRuns runs;
    // Every slot holds 100, so a -1 below can only come from the index check and not from an empty
    // slot.
    runs.Lanes[0].ManualTime1.fill(100);
    EXPECT_EQ(GetManualButtonTime(runs.Lanes[0], -1), -1);
    EXPECT_EQ(GetManualButtonTime(runs.Lanes[0], 400), -1);
    EXPECT_EQ(GetManualButtonTime(runs.Lanes[0], 399), 100);
}

TEST(RunStore, ResetClearsEverythingButTheTurnEndStart)
{
    TRuns runs;
    runs.StartTime = 5;
    runs.EventNr = runs.HeatNr = 9;
    runs.Touches = 16;
    runs.HeatID = 44;
    runs.Finished = true;
    runs.StartAtTurnEnd = true;
    // The last slot of the last lane shows that the clearing runs to the end of both arrays.
    runs.Lanes[32].VideoForceTime[399] = 7;
    runs.Lanes[0].TouchCount = 3;

    runs.Reset();

    EXPECT_EQ(runs.StartTime, -1);
    EXPECT_EQ(runs.EventNr, 1);
    EXPECT_EQ(runs.HeatNr, 1);
    EXPECT_EQ(runs.Touches, 0);
    EXPECT_EQ(runs.HeatID, 0);
    EXPECT_FALSE(runs.Finished);
    EXPECT_TRUE(runs.StartAtTurnEnd);
    EXPECT_EQ(runs.Lanes[32].VideoForceTime[399], -1);
    EXPECT_EQ(runs.Lanes[0].TouchCount, 0);
    // A new store has the flag off, so the true above was carried through Reset and is not a
    // default.
    EXPECT_FALSE(TRuns().StartAtTurnEnd);
}

TEST(RunStore, NewStartKeepsFirstBlockTimeAndOptionallyFirstTouchpadTime)
{
    for (const bool clearFirst : { true, false }) {
        TRuns runs;
        for (TRunLane& lane : runs.Lanes) {
            for (TRunTimes* t : { &lane.TouchpadTime, &lane.ManualTime1, &lane.ManualTime2, &lane.ManualTime3,
                     &lane.VideoTime, &lane.ForceTime, &lane.VideoForceTime, &lane.BlockTime })
                t->fill(1234);
            lane.TouchCount = 8;
        }
        runs.ClearLanesForNewStart(clearFirst);
        const TRunLane& lane = runs.Lanes[17];
        // The argument decides only over the first touchpad time; the first manual times go either
        // way.
        EXPECT_EQ(lane.TouchpadTime[0], clearFirst ? -1 : 1234);
        EXPECT_EQ(lane.ManualTime1[0], -1);
        EXPECT_EQ(lane.ManualTime3[0], -1);
        for (const TRunTimes* t : { &lane.VideoTime, &lane.ForceTime, &lane.VideoForceTime, &lane.BlockTime })
            EXPECT_EQ((*t)[0], 1234);
        for (const TRunTimes* t : { &lane.TouchpadTime, &lane.VideoTime, &lane.BlockTime, &lane.ManualTime2 })
            EXPECT_EQ((*t)[1], -1);
        EXPECT_EQ(lane.TouchCount, 0);

        // The first block times outlast the new start and need this separate call, which leaves
        // the first video times alone.
        runs.ClearFirstBlockTimes();
        EXPECT_EQ(runs.Lanes[0].BlockTime[0], -1);
        EXPECT_EQ(runs.Lanes[32].BlockTime[0], -1);
        EXPECT_EQ(runs.Lanes[32].VideoTime[0], 1234);
    }
}

TEST(RunStore, WritersNeverLeaveTheArrays)
{
    TRuns runs;
    TRunLane& lane = runs.Lanes[3];
    struct {
        int touch;
        // Touches count from 1 to 400, changeovers below from 0 to 399; a refused write returns
        // false and its read gives -1.
        bool stored;
    } touches[] = { { 0, false }, { 1, true }, { 400, true }, { 401, false }, { -5, false } };
    for (const auto& cs : touches) {
        EXPECT_EQ(TRunLane::SetTouch(lane.TouchpadTime, cs.touch, 42), cs.stored) << cs.touch;
        EXPECT_EQ(TRunLane::Touch(lane.TouchpadTime, cs.touch), cs.stored ? 42 : -1) << cs.touch;
    }
    struct {
        int changeover;
        bool stored;
    } changeovers[] = { { -1, false }, { 0, true }, { 399, true }, { 400, false } };
    for (const auto& cs : changeovers) {
        EXPECT_EQ(TRunLane::SetChangeover(lane.BlockTime, cs.changeover, 9), cs.stored) << cs.changeover;
        EXPECT_EQ(TRunLane::Changeover(lane.BlockTime, cs.changeover), cs.stored ? 9 : -1) << cs.changeover;
    }
    // The neighbouring lane is untouched by the refused writes
    EXPECT_EQ(runs.Lanes[4].TouchpadTime[0], -1);
    // Lane numbers outside 0 to 32 give a null pointer, so callers must check before use.
    EXPECT_EQ(runs.Lane(33), nullptr);
    EXPECT_EQ(runs.Lane(-1), nullptr);
    EXPECT_EQ(runs.Lane(32), &runs.Lanes[32]);

    // The touch count is clamped to 0 to 400, the length of the arrays, instead of being refused.
    runs.SetTouches(1000);
    EXPECT_EQ(runs.Touches, 400);
    runs.SetTouches(-3);
    EXPECT_EQ(runs.Touches, 0);
}

TEST(RunStore, InWaterStartRule)
{
    EXPECT_TRUE(IsInWaterStart("BACK", 1));
    // A medley relay opens with backstroke, an individual medley with butterfly, so the stroke
    // name alone does not settle it.
    EXPECT_TRUE(IsInWaterStart("MEDLEY", 4));
    EXPECT_FALSE(IsInWaterStart("MEDLEY", 1));
    EXPECT_FALSE(IsInWaterStart("FREE", 4));
    EXPECT_FALSE(IsInWaterStart("", 1));
}

} // namespace

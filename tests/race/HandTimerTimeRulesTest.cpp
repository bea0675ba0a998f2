// Which of the hand-held timer's times race control takes, and as what.

#include "race/HandTimerTimeRules.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

namespace {

// Times count in steps of 0.1 ms from midnight: 10 * 3600 * 10000 = 360000000. An offset of 10000
// is therefore one second.
constexpr int T0 = 360000000; // 10:00:00
// A whole day in the same unit, 24 * 3600 * 10000; the midnight case places its start one second
// before it.
constexpr int kDay = 864000000;

// One row gives the state of the run and of the lane panel, the reported time, and the decision
// expected for it. The last two fields are compared only for Process and ProcessStart, so their
// zeros in the other rows are not checked.
struct Case {
    const char* what;
    int startTime;       // of the run; -1 none
    bool finished;
    int laneTouches;     // the lane panel's counter
    TTimeRecord reported;
    THandTimerTimeAction action;
    int touchnumber;
    int valid;
};

using A = THandTimerTimeAction;

class HandTimerTimes : public ::testing::TestWithParam<Case> {};

TEST_P(HandTimerTimes, AreTakenAsTheRulesSay)
{
    const Case& c = GetParam();
    TRuns run;
    run.StartTime = c.startTime;
    run.Finished = c.finished;
    run.Touches = 2;
    // Lane 1 has a first touch 30 s after T0 in every row, which the second touch cases measure
    // from. With 10 s of block time, T0 + 350000 comes 5 s after it and is invalid, while T0 +
    // 700000 comes 40 s after it and is valid.
    TRunLane::SetTouch(run.Lanes[1].TouchpadTime, 1, T0 + 300000);
    TSettings settings; // block times 10 s
    const THandTimerTimeDecision d = DecideHandTimerTime(run, settings, c.reported, c.laneTouches);
    EXPECT_EQ(d.Action, c.action) << c.what;
    // Only these two actions pass a record on. Its touch number and validity may differ from the
    // reported ones, but its time must come through unchanged.
    if (c.action == A::Process || c.action == A::ProcessStart) {
        EXPECT_EQ(d.Record.Touchnumber, c.touchnumber) << c.what;
        EXPECT_EQ(d.Record.Valid, c.valid) << c.what;
        EXPECT_EQ(d.Record.Time, c.reported.Time) << c.what;
    }
}

// The start cases measure the distance to the run's start: 3 s is a false start, while 6 s later
// or 1 s earlier is ignored. In the midnight case the start is 23:59:59 and the report 00:00:02,
// so a plain subtraction would be negative and the rule must wrap at the day's end to find 3 s.
INSTANTIATE_TEST_SUITE_P(
    Quib, HandTimerTimes,
    ::testing::Values(
        Case{"start before the run", -1, false, 0, {0, 0, 'E', 0, 1, T0}, A::ProcessStart, 0, 1},
        Case{"manual start before the run", -1, false, 0, {0, 1, 'I', 0, 1, T0}, A::ProcessStart, 0, 1},
        Case{"invalid start before the run", -1, false, 0, {0, 0, 'E', 0, 0, T0}, A::Drop, 0, 0},
        Case{"touch before the run", -1, false, 0, {1, 0, 'S', 0, 1, T0}, A::Drop, 0, 0},
        Case{"start after a finished run", T0, true, 0, {0, 0, 'E', 0, 1, T0 + 900000}, A::ProcessStart, 0, 1},
        Case{"touch after a finished run", T0, true, 0, {1, 0, 'S', 0, 1, T0 + 900000}, A::Drop, 0, 0},
        Case{"second start 3 s after", T0, false, 0, {0, 0, 'E', 0, 1, T0 + 30000}, A::FalseStart, 0, 0},
        Case{"second start 6 s after", T0, false, 0, {0, 0, 'E', 0, 1, T0 + 60000}, A::SecondStartIgnored, 0, 0},
        Case{"second start before the first", T0, false, 0, {0, 0, 'E', 0, 1, T0 - 10000}, A::SecondStartIgnored, 0,
             0},
        Case{"second start 3 s after, across midnight", kDay - 10000, false, 0, {0, 1, 'I', 0, 1, 20000},
             A::FalseStart, 0, 0},
        Case{"first touch within the start's block time", T0, false, 0, {1, 0, 'S', 0, 1, T0 + 50000}, A::Process, 1,
             0},
        Case{"first touch after the block time", T0, false, 0, {1, 0, 'S', 0, 1, T0 + 300000}, A::Process, 1, 1},
        Case{"second touch within the finish block time", T0, false, 1, {1, 0, 'S', 0, 1, T0 + 350000}, A::Process,
             2, 0},
        Case{"second touch after it", T0, false, 1, {1, 0, 'S', 0, 1, T0 + 700000}, A::Process, 2, 1},
        Case{"released pad keeps the counter", T0, false, 1, {1, 0, 's', 0, 1, T0 + 700000}, A::Process, 1, 1},
        Case{"start block", T0, false, 1, {1, 4, 'S', 0, 1, T0 + 7000}, A::Process, 1, 1},
        Case{"manual button", T0, false, 1, {1, 2, 'S', 0, 1, T0 + 700000}, A::Process, 1, 1},
        Case{"lane outside the pool", T0, false, 0, {40, 0, 'S', 0, 1, T0 + 700000}, A::Drop, 0, 0}));

// The table's start block row sends the same record with Touches at 2 and has it processed; here
// Touches is 0. It is a plain TEST because the table's body fixes Touches for all its rows.
TEST(HandTimerTimes, AStartBlockIsDroppedWhenTheEventHasNoTouch)
{
    TRuns run;
    run.StartTime = T0;
    run.Touches = 0;
    const TSettings settings;
    EXPECT_EQ(DecideHandTimerTime(run, settings, {1, 4, 'S', 0, 1, T0 + 7000}, 0).Action, A::Drop);
}

} // namespace

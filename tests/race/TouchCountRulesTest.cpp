#include "race/LaneEnableRules.h"
#include "race/TouchCountRules.h"

#include <gtest/gtest.h>

namespace {

constexpr int kStartTime = 10 * kTimeHour;
constexpr int Lane = 3;

// A heat of 4 touches started at kStartTime whose lane 3 touched at the given run times.
TRuns heatWith(std::initializer_list<TTimeValue> runTimes)
{
    TRuns runs;
    runs.StartTime = kStartTime;
    runs.Touches = 4;
    int touch = 0;
    for (TTimeValue t : runTimes)
        TRunLane::SetTouch(runs.Lanes[Lane].TouchpadTime, ++touch, kStartTime + t);
    runs.Lanes[Lane].TouchCount = touch;
    return runs;
}

} // namespace

TEST(TouchCountRules, WhichCountsTheCounterMayTake)
{
    struct Case {
        bool hasStart;
        int count;
        bool allowed;
    };
    const Case cases[] = {
        { false, 1, false }, // raising before the start
        { false, 0, true },
        { true, 0, true },
        { true, 4, true },
        { true, 5, false },  // more than the event has
        { true, -1, false }, // the counter at 0 lowered once more
        { false, -1, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TouchCountAllowed(c.hasStart, c.count, 4), c.allowed) << c.hasStart << " " << c.count;
}

TEST(TouchCountRules, LoweringTakesAwayEveryTouchAboveAndReopensTheHeat)
{
    TRuns runs = heatWith({ 300000, 610000, 920000, 1230000 });
    runs.Finished = true;
    TTouchChangeOutcome outcome = ApplyTouchCountChange(runs, Lane, 3, 4, true);
    EXPECT_EQ(outcome.kind, TTouchChange::Lowered);
    EXPECT_EQ(outcome.removedTouches, QList<int>({ 4 }));
    EXPECT_TRUE(outcome.reopened);
    EXPECT_FALSE(runs.Finished);
    EXPECT_EQ(runs.Lanes[Lane].TouchCount, 3);
    EXPECT_EQ(TRunLane::Touch(runs.Lanes[Lane].TouchpadTime, 4), NoRunTime);
    EXPECT_EQ(TRunLane::Touch(runs.Lanes[Lane].TouchpadTime, 3), kStartTime + 920000);

    // Two at once (the heat load's counter or a typed count): both go.
    runs = heatWith({ 300000, 610000, 920000 });
    outcome = ApplyTouchCountChange(runs, Lane, 1, 3, true);
    EXPECT_EQ(outcome.removedTouches, QList<int>({ 2, 3 }));
    EXPECT_FALSE(outcome.reopened);  // it was not finished
    EXPECT_EQ(TRunLane::Touch(runs.Lanes[Lane].TouchpadTime, 2), NoRunTime);
    EXPECT_EQ(TouchTimes(runs, Lane, 1).total, 300000);

    // A lane switched off does not re-open a finished heat.
    runs = heatWith({ 300000, 610000, 920000, 1230000 });
    runs.Finished = true;
    EXPECT_FALSE(ApplyTouchCountChange(runs, Lane, 3, 4, false).reopened);
    EXPECT_TRUE(runs.Finished);
}

TEST(TouchCountRules, RaisingFillsTheNewTouchFromWhatIsKnown)
{
    // Neither pad nor manual time: the time of touch 2, a lap of zero.
    TRuns runs = heatWith({ 300000, 610000 });
    EXPECT_EQ(ApplyTouchCountChange(runs, Lane, 3, 2, true).kind, TTouchChange::RaisedWithoutPad);
    const TTouchTimes raised = TouchTimes(runs, Lane, 3);
    EXPECT_EQ(raised.total, 610000);
    EXPECT_EQ(raised.lap, 0);
    EXPECT_EQ(raised.manual, NoRunTime);

    // A manual time for the new touch: the replacement takes it.
    runs = heatWith({ 300000, 610000 });
    TRunLane::SetTouch(runs.Lanes[Lane].ManualTime1, 3, kStartTime + 925000);
    EXPECT_EQ(ApplyTouchCountChange(runs, Lane, 3, 2, true).kind, TTouchChange::RaisedByManual);
    EXPECT_EQ(TRunLane::Touch(runs.Lanes[Lane].TouchpadTime, 3), NoRunTime);
    EXPECT_EQ(TouchTimes(runs, Lane, 3).manual, 925000);

    // The pad time is there already (a touch that was taken away and comes back).
    runs = heatWith({ 300000, 610000, 920000 });
    runs.Lanes[Lane].TouchCount = 2;
    EXPECT_EQ(ApplyTouchCountChange(runs, Lane, 3, 2, true).kind, TTouchChange::Raised);
    EXPECT_EQ(TouchTimes(runs, Lane, 3).lap, 310000);

    // Touch 1 without any time: nothing to show.
    runs = heatWith({});
    EXPECT_EQ(ApplyTouchCountChange(runs, Lane, 1, 0, true).kind, TTouchChange::RaisedWithoutPad);
    EXPECT_EQ(TouchTimes(runs, Lane, 1).total, NoRunTime);

    // The count the run store has already (a refresh of the panel) changes nothing.
    runs = heatWith({ 300000, 610000 });
    EXPECT_EQ(ApplyTouchCountChange(runs, Lane, 2, 1, true).kind, TTouchChange::Refresh);
    EXPECT_EQ(TouchTimes(runs, Lane, 0).total, NoRunTime);
}

TEST(TouchCountRules, DistanceTexts)
{
    struct Case {
        int touches;
        bool bothEnds;
        double distance;
        int relayCount;
        const char* text;
    };
    const Case cases[] = {
        { 1, false, 50, 1, "50 m" },    // pads only at the start end, 50 m race
        { 2, false, 200, 1, "200 m" },  // one touch per two lengths
        { 2, true, 200, 1, "100 m" },   // pads at both ends
        { 1, false, 200, 1, "100 m" },
        { 1, false, 50, 4, "100 m" },   // a relay's first touch
        { 0, true, 50, 1, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DistanceText(true, c.touches, 50, c.bothEnds, c.distance, c.relayCount), c.text) << c.text;
    EXPECT_EQ(DistanceText(false, 2, 50, true, 100, 1), "");
    EXPECT_EQ(DistanceText(true, 3, 33.33, true, 100, 1), "100 m");  // 99.99 rounds half up
    EXPECT_EQ(DistanceText(true, 1, 12.5, true, 100, 1), "13 m");
}

TEST(LaneSwitch, LinesOfALaneSwitchedOnAndOff)
{
    TRuns runs = heatWith({ 300000, 610000, 920000, 1230000 });
    TLaneSwitchInputs on { Lane, true, 4, true, true };
    TLaneSwitch result = DecideLaneSwitch(runs, on);
    EXPECT_EQ(result.lines, QList<QByteArray>({ "SLM030\r", "SBA03004\r", "IDT030S0041" + QByteArray("10:02:03.0000") + "\r" }));
    EXPECT_EQ(result.resentTouch, 4);

    // Short of touches: only the count.
    runs.Lanes[Lane].TouchCount = 3;
    EXPECT_EQ(DecideLaneSwitch(runs, { Lane, true, 3, true, true }).lines,
              QList<QByteArray>({ "SLM030\r", "SBA03003\r" }));
    // Switched off, no console or no touches: the lane mode alone.
    for (const TLaneSwitchInputs& in : { TLaneSwitchInputs { Lane, false, 4, true, true },
                                         TLaneSwitchInputs { Lane, true, 4, true, false },
                                         TLaneSwitchInputs { Lane, true, 0, true, true } }) {
        result = DecideLaneSwitch(runs, in);
        EXPECT_EQ(result.lines.size(), 1);
        EXPECT_EQ(result.resentTouch, 0);
    }
    EXPECT_EQ(DecideLaneSwitch(runs, { Lane, false, 4, true, true }).lines.first(), "SLM031\r");
}

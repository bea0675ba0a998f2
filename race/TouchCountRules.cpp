/*
 * Applies a changed touch count to a lane's run data and works out the times and the distance to
 * show for it. TouchCountAllowed is meant to be asked first; ApplyTouchCountChange then edits
 * count and pad times and reports what is left for the caller to do. TouchTimes reads the same pad
 * times, so it has to come after the change.
 */
#include "race/TouchCountRules.h"

#include "foundations/KeTools.h"

#include <algorithm>
#include <cmath>

bool TouchCountAllowed(bool hasStart, int newCount, int eventTouches)
{
    if (newCount < 0)
        return false;
    // Before the start only 0 is allowed, which still lets a panel be reset.
    return hasStart ? newCount <= eventTouches : newCount == 0;
}

TTouchChangeOutcome ApplyTouchCountChange(TRuns& runs, int laneNumber, int newCount, int shownCount,
                                          bool laneEnabled)
{
    TTouchChangeOutcome outcome;
    TRunLane* lane = runs.Lane(laneNumber);
    if (!lane || newCount < 0 || newCount == lane->TouchCount)
        return outcome;
    const int before = lane->TouchCount;
    lane->TouchCount = std::min(newCount, RunTouchEntries);

    if (newCount < shownCount) {
        outcome.kind = TTouchChange::Lowered;
        // Starts from the higher of the shown and the stored count, so no pad time survives above
        // the new one: shown 4, stored 5 and new 2 clears touches 3, 4 and 5.
        const int highest = std::min(std::max(shownCount, before), RunTouchEntries);
        for (int touch = newCount + 1; touch <= highest; ++touch) {
            outcome.removedTouches << touch;
            TRunLane::SetTouch(lane->TouchpadTime, touch, NoRunTime);
        }
        // An enabled lane that is short of touches again means the heat is no longer over.
        if (laneEnabled && newCount < runs.Touches && runs.Finished) {
            runs.Finished = false;
            outcome.reopened = true;
        }
        return outcome;
    }
    if (newCount == shownCount || TRunLane::Touch(lane->TouchpadTime, newCount) != NoRunTime) {
        outcome.kind = TTouchChange::Raised;
        return outcome;
    }
    if (GetManualButtonTime(*lane, newCount - 1) != NoRunTime) {
        outcome.kind = TTouchChange::RaisedByManual;
        return outcome;
    }
    outcome.kind = TTouchChange::RaisedWithoutPad;
    // Touch 3 without any time takes over the time of touch 2, which makes its lap 0. Touch 1 has
    // no predecessor and stays empty.
    if (newCount >= 2)
        TRunLane::SetTouch(lane->TouchpadTime, newCount, TRunLane::Touch(lane->TouchpadTime, newCount - 1));
    return outcome;
}

TTouchTimes TouchTimes(const TRuns& runs, int laneNumber, int touch)
{
    TTouchTimes times;
    const TRunLane* lane = runs.Lane(laneNumber);
    if (!lane || touch < 1 || runs.StartTime == NoRunTime)
        return times;
    const TTimeValue pad = TRunLane::Touch(lane->TouchpadTime, touch);
    if (pad != NoRunTime) {
        times.total = KeTools::DayTimeDiff(pad, runs.StartTime);
        if (touch == 1) {
            times.lap = times.total;
        } else {
            const TTimeValue previous = TRunLane::Touch(lane->TouchpadTime, touch - 1);
            if (previous != NoRunTime)
                times.lap = KeTools::DayTimeDiff(pad, previous);
        }
    }
    const TTimeValue manual = GetManualButtonTime(*lane, touch - 1);
    if (manual != NoRunTime)
        times.manual = KeTools::DayTimeDiff(manual, runs.StartTime);
    return times;
}

QString DistanceText(bool hasStart, int touches, double poolLength, bool padsAtBothEnds, double eventDistance,
                     int relayCount)
{
    if (!hasStart || touches < 1)
        return {};
    // With pads at one end a touch normally means two lengths: 2 touches in a 25 m pool are 100 m.
    // The exception is a single event with one touch that is shorter than two lengths, such as 50
    // m in a 50 m pool.
    const bool oneLengthPerTouch
        = padsAtBothEnds || (touches == 1 && eventDistance < 2.0 * touches * poolLength && relayCount < 2);
    const double metres = touches * poolLength * (oneLengthPerTouch ? 1.0 : 2.0);
    return QString::number(static_cast<long long>(std::floor(metres + 0.5))) + QStringLiteral(" m");
}

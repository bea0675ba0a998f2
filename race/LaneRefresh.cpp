/*
 * Brings one lane's panel in line with the run store and answers two questions about the heat:
 * whether the lanes are done and whether the clock runs. RefreshLanePanel sets the touch count
 * first, because the panel's lap logic reads it, and then derives each time from the stored day
 * times and the start. The other two functions only read their arguments.
 */
#include "race/LaneRefresh.h"

#include "foundations/KeTools.h"
#include "timing/TimeRecord.h"
#include "settings/Settings.h"

#include <cstdlib>

bool RefreshLanePanel(const TRuns& runs, int laneNumber, TRaceLane& panel, const TSettings& settings)
{
    const TRunLane* run = runs.Lane(laneNumber);
    if (!run)
        return false;
    const int n = run->TouchCount;
    const TTimeValue start = runs.StartTime;
    // Worked out before SetTouches replaces the old count, else the comparison would find no
    // difference.
    const bool changed = panel.GetTouches() != n || panel.GetTouches() == 0;
    panel.SetTouches(n);

    if (n <= 0) {
        panel.SetTotalTime(0);
        panel.SetLapTime(0);
        panel.SetManualTime(0);
        // Manual entries count from 0 and touches from 1, so entry 0 belongs to touch 1 and entry
        // n - 1 to touch n.
        const TTimeValue manual = GetManualButtonTime(*run, 0);
        if (manual != NoRunTime) {
            panel.SetManualTime(KeTools::DayTimeDiff(manual, start));
            panel.SetTouchesWarning(true);
        }
        return changed;
    }

    const auto touchpad = [&](int touch) { return TRunLane::Touch(run->TouchpadTime, touch); };
    const TTimeValue last = touchpad(n);
    if (last == NoRunTime || start == NoRunTime) {
        panel.SetLapTime(-1);
    } else {
        const TTimeValue total = KeTools::DayTimeDiff(last, start);
        panel.SetTotalTime(total);
        TTimeValue lap = 0;
        // With touch 2 missing, touch 1 at 30 s and touch 3 at 95 s give a lap of 65 s. If both
        // earlier touches are missing, the lap stays 0.
        if (n < 2)
            lap = total;
        else if (touchpad(n - 1) != NoRunTime)
            lap = KeTools::DayTimeDiff(last, touchpad(n - 1));
        else if (n > 2 && touchpad(n - 2) != NoRunTime)
            lap = KeTools::DayTimeDiff(last, touchpad(n - 2));  // a missed touch: the lap over two lengths
        else if (n == 2)
            lap = total;
        panel.SetLapTime(lap);
    }

    // Manual times already pressed for the next touch are shown first.
    const TTimeValue next = n < RunTouchEntries ? GetManualButtonTime(*run, n) : NoRunTime;
    const TTimeValue manual = next != NoRunTime ? next : GetManualButtonTime(*run, n - 1);
    panel.SetManualTime(manual != NoRunTime ? KeTools::DayTimeDiff(manual, start) : -1);

    const TTimeValue manualOfLast = GetManualButtonTime(*run, n - 1);
    if (manualOfLast != NoRunTime && last != NoRunTime) {
        // The first touch-pad time settles the warning raised above for a manual time that came
        // alone.
        if (n == 1 && panel.GetTouchesWarning())
            panel.SetTouchesWarning(false);
        if (settings.MonitorDiffTouchpadManual)
            panel.SetDiffTimeWarning(std::abs(SignedDayTimeDiff(manualOfLast, last)) >= settings.MaxDiffTouchpadManual);
    }
    return changed;
}

bool AllLanesFinished(const TRaceLanes& lanes, int touches)
{
    for (const TRaceLane* lane : lanes)
        if (lane && lane->GetLaneEnabled() && lane->GetTouches() < touches && lane->GetStatus() == LaneStatus{})
            return false;
    return true;
}

bool HeatClockRuns(const TRunningInputs& in)
{
    if (!in.hasStart || in.finished)
        return false;
    return (in.consoleOperational && in.consolePortOpen && in.controllerState == TControllerState::RunningHeat) || in.simulator
        || (in.automaticPort && in.handTimerProgram);
}

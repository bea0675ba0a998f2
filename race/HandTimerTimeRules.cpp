/*
 * Sorts a time from the hand-held timer into dropped, start, false start or normal processing, and
 * settles its touch number and validity on the way. The checks narrow step by step: known lane,
 * running heat, accepted channel, start record, then touch numbering. An early return before an
 * action is chosen means Drop, the default. The run store and the settings are only read; the
 * changes go into a copy of the record.
 */
#include "race/HandTimerTimeRules.h"

#include "foundations/KeTools.h"
#include "settings/Settings.h"

namespace {

bool isStartRecord(const TTimeRecord& r)
{
    const bool startChannel = (r.Channel == 1 && r.Source == 'I') || (r.Channel == 0 && r.Source == 'E');
    return r.Lane == 0 && startChannel && r.Valid && r.Time > 0;
}

// Whether a running heat takes the record at all.
bool takenWhileRunning(const TRuns& run, const TRunLane& lane, const TTimeRecord& r)
{
    switch (r.Channel) {
    case 0:
        return true;
    case 4:
        return run.Touches >= 1;
    case 1:
    case 2:
    case 3: {
        const TRunTimes& button = r.Channel == 1 ? lane.ManualTime1 : r.Channel == 2 ? lane.ManualTime2 : lane.ManualTime3;
        return lane.TouchCount >= 0 || TRunLane::Touch(button, run.Touches) == NoRunTime;
    }
    default:
        return false;
    }
}

} // namespace

THandTimerTimeDecision DecideHandTimerTime(const TRuns& run, const TSettings& settings, const TTimeRecord& reported,
                                           int laneTouches)
{
    THandTimerTimeDecision decision;
    decision.Record = reported;
    // A reference into the decision, so every change to r below is what the caller receives.
    TTimeRecord& r = decision.Record;
    const TRunLane* lane = run.Lane(r.Lane);
    if (!lane)
        return decision;

    const bool running = run.StartTime != NoRunTime && !run.Finished;
    if (!running) {
        if (isStartRecord(r)) {
            r.Touchnumber = 0;
            decision.Action = THandTimerTimeAction::ProcessStart;
        }
        return decision;
    }
    if (!takenWhileRunning(run, *lane, r))
        return decision;

    // Starts must be picked out before the numbering below, which would otherwise treat them as
    // ordinary times of channel 0 or 1.
    if (isStartRecord(r)) {
        // The signed difference keeps a start earlier than the run's own apart: it is negative and
        // counts as ignored, not as a false start. The window excludes its upper end.
        const TTimeValue sinceStart = SignedDayTimeDiff(r.Time, run.StartTime);
        decision.Action = sinceStart >= 0 && sinceStart < FalseStartWindow ? THandTimerTimeAction::FalseStart
                                                                             : THandTimerTimeAction::SecondStartIgnored;
        return decision;
    }

    if (r.Channel == 0 && r.Source == 'S' && r.Valid && r.Time > 0) {
        // With 2 touches counted, the time is compared with touch 2 and becomes touch 3. With none
        // counted, the start time and its own block time apply.
        const int n = laneTouches;
        if (n == 0) {
            if (KeTools::DayTimeDiff(r.Time, run.StartTime) < settings.BlockTimeForStart)
                r.Valid = 0;
        } else if (KeTools::DayTimeDiff(r.Time, TRunLane::Touch(lane->TouchpadTime, n)) < settings.BlockTimeForFinish) {
            r.Valid = 0;
        }
        // A touch made invalid by the block time still gets the next number and still goes to
        // processing.
        r.Touchnumber = n + 1;
    } else if (r.Channel == 4) {
        r.Touchnumber = 1;
    } else {
        // Other times belong to the touch already counted, so the number is not raised.
        r.Touchnumber = laneTouches;
    }
    decision.Action = THandTimerTimeAction::Process;
    return decision;
}

QString HandTimerTimeLogLine(const TTimeRecord& r)
{
    return QStringLiteral("Quib Time Event on Lane: %1 Channel:%2 Source:%3 Touchnumber:%4 Valid: %5 Time:%6")
        .arg(r.Lane)
        .arg(r.Channel)
        .arg(QLatin1Char(r.Source))
        .arg(r.Touchnumber)
        .arg(r.Valid)
        .arg(r.Time);
}

/*
 * Carries out the operator's time corrections and the simulator's impulses on the run store, the
 * Times table and the console. Free functions without side effects choose the touch, the route or
 * whether an impulse counts; the methods of TTimeCorrections then act on that choice. A correction
 * goes out as a console line, passes through processTimes, or is written to the database directly.
 * After a replacement, a restore or an edit the lane ranks are computed again, and the boards may
 * be given the heat result. Everything around the class is reached through n_, whose run store is
 * shared with the caller.
 */
#include "race/TimeCorrections.h"

#include "foundations/KeTools.h"
#include "platform/BeepService.h"
#include "race/LaneEnableRules.h"
#include "foundations/RaceLane.h"
#include "settings/Settings.h"
#include "timing/ConsoleCommands.h"
#include "timing/ConsoleLink.h"

#include <utility>

namespace {

int touchpadTimeOf(const TRunLane& lane, int touch)
{
    return TRunLane::Touch(lane.TouchpadTime, touch);
}

// Touches count from 1 but the manual button times from 0, so touch 3 reads index 2. Touch 0 has
// no manual time and must not reach index -1.
int manualTimeOf(const TRunLane& lane, int touch)
{
    return touch >= 1 ? GetManualButtonTime(lane, touch - 1) : NoRunTime;
}

bool isStartChannel(char channel)
{
    return channel == TimeCode::ChannelExternalStart || channel == TimeCode::ChannelInternalStart;
}

bool isTouchpadChannel(char channel)
{
    return channel == TimeCode::ChannelTouchpad || channel == TimeCode::ChannelCorrected;
}

// The manual channels are the characters '1' to '3' here, while a TTimeRecord carries its channel
// as a number; the two must not be mixed.
bool isLaneTimeChannel(char channel)
{
    return isStartChannel(channel) || isTouchpadChannel(channel) || channel == TimeCode::ChannelBlock
        || (channel >= '1' && channel <= '3');
}

} // namespace

// Tries the touches around the lane's count c in a fixed order, and the first match wins. With c =
// 4: touch 4 if its pad time is missing, then touch 5 if only the buttons saw it, then touch 4
// again with its pad time overruled, and touch 6 only when touch 5 already has a pad time.
TManualReplacement ChooseManualReplacement(const TRunLane& lane)
{
    const int c = lane.TouchCount;
    // This returns even when the touch has no manual time either; the caller sees NoRunTime and
    // changes no times, rather than moving on to a later touch.
    if (c >= 1 && touchpadTimeOf(lane, c) == NoRunTime)
        return { c, manualTimeOf(lane, c) };
    if (touchpadTimeOf(lane, c + 1) == NoRunTime) {
        if (manualTimeOf(lane, c + 1) != NoRunTime)
            return { c + 1, manualTimeOf(lane, c + 1) };
        // The last touch's pad time is taken for a wrong one.
        if (c >= 1 && manualTimeOf(lane, c) != NoRunTime)
            return { c, manualTimeOf(lane, c) };
        // Names the touch for the caller's log message. With c = 0 this is touch 0, which the
        // caller reports as no touch waiting.
        return { c, NoRunTime };
    }
    // The pad missed nothing before: the touch after next is the one the
    // manual buttons saw without a pad.
    if (touchpadTimeOf(lane, c + 2) == NoRunTime && manualTimeOf(lane, c + 2) != NoRunTime)
        return { c + 2, manualTimeOf(lane, c + 2) };
    return {};
}

// Valid edits go to the console in two cases only: a start time unless the race is stopped, and a
// pad time of the event's last touch while the heat runs. In an event of 4 touches an edit of
// touch 4 is sent, while one of touch 2 goes to the database. Block and manual times take the
// database route in every state.
TTimeEditDecision DecideTimeEdit(const TTimeEdit& edit, char sideLetter, bool consoleOperational,
                                 TControllerState raceState, int eventTouches)
{
    if (!isLaneTimeChannel(edit.Channel))
        return {};
    if (consoleOperational && edit.Valid) {
        if (isStartChannel(edit.Channel) && raceState != TControllerState::RaceStopped)
            return { TTimeEditRoute::Console, ConsoleCommands::InsertTime(0, 5, sideLetter, 1, edit.DayTime) };
        // The lower bound keeps a touch number of 0 from counting as the finish when the event's
        // touches are 0 as well.
        const bool finishingTouch = edit.TouchCount >= 1 && edit.TouchCount == eventTouches;
        if (isTouchpadChannel(edit.Channel) && raceState == TControllerState::RunningHeat && finishingTouch)
            return { TTimeEditRoute::Console,
                     ConsoleCommands::InsertTime(edit.LaneNr, 0, sideLetter, edit.TouchCount, edit.DayTime) };
    }
    return { edit.Valid ? TTimeEditRoute::Database : TTimeEditRoute::KeepInvalid, {} };
}

// The highest touch accepted depends on the channel. In an event of 4 touches, channel 0 takes
// touches 1 to 4, channel 4 takes 1 to 3, and the button channels 1 to 3 take up to 5 under a
// further condition.
bool SimulatedTimeTaken(const TRuns& runs, const TTimeRecord& record)
{
    const TRunLane* lane = runs.Lane(record.Lane);
    const int t = record.Touchnumber;
    if (!lane || runs.StartTime == NoRunTime || runs.Finished || t <= 0)
        return false;
    const int touches = runs.Touches;
    switch (record.Channel) {
    case 0:
        return t <= touches;
    case 4:
        return t < touches;
    case 1:
    case 2:
    case 3: {
        const TRunTimes* button[] = { &lane->ManualTime1, &lane->ManualTime2, &lane->ManualTime3 };
        // The slot tested is that of the event's last touch, whatever touch the record names. A
        // button impulse ahead of the lane's count is therefore refused once this button has a
        // time there; one at or below the count is still taken.
        const bool lastSlotFree = TRunLane::Touch(*button[record.Channel - 1], touches) == NoRunTime;
        return t <= touches + 1 && (lane->TouchCount >= t || lastSlotFree);
    }
    default:
        return false;
    }
}

// The run store, settings, console and boardResultPending are held by reference and must outlive
// this object. raceState is a copy, so a later change of state is not seen here.
TTimeCorrections::TTimeCorrections(TCorrectionNeighbours neighbours)
    : n_(std::move(neighbours))
{
}

// Works only in a started heat. The lane status is cleared before a time is looked for, so it is
// gone even when no manual time turns up and the pad times stay.
void TTimeCorrections::ReplaceWithManual(int lane, TRaceLane& panel, bool turnEndBus)
{
    n_.log(QStringLiteral("OnReplaceWithManualEvent: Lane ") + QString::number(lane));
    TRunLane* run = n_.runs.Lane(lane);
    if (!run || n_.runs.StartTime == NoRunTime)
        return;
    if (panel.GetStatus() != LaneStatus::None)
        n_.clearLaneStatus(lane);

    const TManualReplacement take = ChooseManualReplacement(*run);
    if (take.time == NoRunTime) {
        n_.log(take.touch >= 1
                   ? QStringLiteral("No manual time for touch %1 of lane %2: its touch-pad times are kept")
                         .arg(take.touch)
                         .arg(lane)
                   : QStringLiteral("No touch of lane %1 waits for a manual time").arg(lane));
        replacementDone();
        return;
    }
    // The end is worked out for the touch being replaced, which can be one or two beyond the
    // lane's count.
    const char source
        = TouchAtTurnEnd(turnEndBus, n_.runs.StartAtTurnEnd, take.touch) ? TimeCode::SideTurn : TimeCode::SideStart;
    if (n_.console.Operational()) {
        n_.console.SendConsoleCommand(ConsoleCommands::InsertTime(lane, 0, source, take.touch, take.time));
        // The run store takes the time at once, so the ranks computed in replacementDone already
        // include it before the console answers.
        TRunLane::SetTouch(run->TouchpadTime, take.touch, take.time);
        // Only the time the console reports back is valid for the touch.
        invalidateTouchRows(lane, take.touch);
        replacementDone();
    } else if (n_.settings.EnableSimulator || n_.console.HandTimerRunsProgram()) {
        // The old rows must be made invalid before the record is processed; afterwards the update
        // would also hit a row just stored for this touch.
        invalidateTouchRows(lane, take.touch);
        n_.processTimes({ lane, 0, source, take.touch, 1, take.time });
    } else {
        n_.log(QStringLiteral("No console to take the manual time of touch %1 of lane %2: its touch-pad times are kept")
                   .arg(take.touch)
                   .arg(lane));
        replacementDone();
    }
}

// Also runs when nothing was replaced. The result is marked as pending only with an operational
// console and a heat that is running or stopped.
void TTimeCorrections::replacementDone()
{
    n_.updateLaneRanks();
    if (n_.console.Operational()
        && (n_.raceState == TControllerState::RaceStopped || n_.raceState == TControllerState::RunningHeat))
        n_.boardResultPending = true;
}

void TTimeCorrections::RestoreLastTime(int lane, TRaceLane& panel)
{
    n_.log(QStringLiteral("OnRestoreLastTimeEvent: ") + QString::number(lane));
    TRunLane* run = n_.runs.Lane(lane);
    if (!run || n_.runs.StartTime == NoRunTime)
        return;
    const bool operational = n_.console.Operational();
    const int c = run->TouchCount;
    // Only a last touch whose pad time is its manual time was replaced.
    const bool replaced = c >= 1 && touchpadTimeOf(*run, c) != NoRunTime && touchpadTimeOf(*run, c) == manualTimeOf(*run, c);
    // Sorted by falling ID, so row 0 is the newest invalid pad row of the touch. Without a
    // replacement or a database the result stays empty and no time is changed.
    const TSqlRows rows = replaced && n_.sql
        ? n_.sql->Query(QStringLiteral("SELECT ID, DayTime, Side FROM Times WHERE LaneID=? AND Status='I' AND "
                                       "RelayNr=? AND Invers='N' AND Channel='T' ORDER BY ID DESC"),
                        { panel.GetLaneID(), c })
        : TSqlRows();
    if (rows.rowCount() > 0) {
        const int id = RowInt(rows, 0, 0);
        const TTimeValue restored = RowInt(rows, 0, 1);
        TRunLane::SetTouch(run->TouchpadTime, c, restored);
        n_.updateLaneRanks();
        if (n_.raceState == TControllerState::RunningHeat && panel.GetTouches() > 0 && operational) {
            const char source = RowText(rows, 0, 2) == QLatin1String("T") ? TimeCode::SideTurn : TimeCode::SideStart;
            n_.console.SendConsoleCommand(ConsoleCommands::InsertTime(lane, 0, source, c, restored));
            // The time comes back as a time record, the touch's one valid row.
            invalidateTouchRows(lane, c);
        } else {
            const TTimeValue total = KeTools::DayTimeDiff(restored, n_.runs.StartTime);
            const int previous = touchpadTimeOf(*run, c - 1);
            panel.SetTotalTime(total);
            // The lap runs from the previous touch. With a start at 1000, touch 1 at 4000 and
            // touch 2 restored to 7500, the total is 6500 and the lap 3500. For the first touch,
            // or when the previous pad time is missing, the lap equals the total.
            panel.SetLapTime(c >= 2 && previous != NoRunTime ? KeTools::DayTimeDiff(restored, previous) : total);
            invalidateTouchRows(lane, c, id);
            // Runs after the other rows were made invalid, so the touch does not have two valid
            // rows in between. sql needs no test, since rows can only have come from it.
            n_.sql->Command(QStringLiteral("UPDATE Times SET Status='V' WHERE ID=?"), { id });
            n_.showRestoredTime(lane);
        }
    }
    if (operational && n_.raceState == TControllerState::RaceStopped)
        n_.showHeatResult();
}

// Finds the lane through the heat in the run store and the lane number, so Runs.HeatID must still
// be the heat being corrected. RelayNr holds the touch number. The default keptId of 0 is meant to
// match no row, so that none is spared.
void TTimeCorrections::invalidateTouchRows(int lane, int touch, int keptId)
{
    if (!n_.sql)
        return;
    n_.sql->Command(QStringLiteral("UPDATE Times SET Status='I' WHERE Status='V' AND RelayNr=? AND Invers='N' "
                                   "AND (Channel='T' OR Channel='C') AND ID<>? "
                                   "AND LaneID IN (SELECT ID FROM Lanes WHERE HeatID=? AND LaneNr=?)"),
                    { touch, keptId, n_.runs.HeatID, lane });
}

void TTimeCorrections::TimeIsOk(int lane, TRaceLane& panel)
{
    n_.log(QStringLiteral("OnTimeIsOkEvent: ") + QString::number(lane));
    panel.SetTouchesWarning(false);
    panel.SetDiffTimeWarning(false);
}

void TTimeCorrections::TouchesWarning()
{
    if (n_.settings.BeepOnTouchesWarning)
        platform::beep(platform::BeepKind::Warning);
    n_.log(QStringLiteral("OnTouchesWarningEvent"));
}

void TTimeCorrections::DiffTimeWarning()
{
    if (n_.settings.BeepOnDifftimeWarning)
        platform::beep(platform::BeepKind::Warning);
    n_.log(QStringLiteral("OnDiffTimeWarningEvent"));
}

void TTimeCorrections::TimeEdited(const TTimeEdit& edit)
{
    n_.log(QStringLiteral("Time changed in TimeEdit: DayTime:%1 TimeID:%2 Valid:%3 Channel:%4 Lane:%5 LaneID:%6 "
                          "TouchCount:%7")
               .arg(edit.DayTime)
               .arg(edit.TimeID)
               .arg(edit.Valid ? -1 : 0)
               .arg(QChar::fromLatin1(edit.Channel))
               .arg(edit.LaneNr)
               .arg(edit.LaneID)
               .arg(edit.TouchCount));
    // The edit does not carry the pool end, so it is read from the stored row; anything but "T"
    // counts as the start end.
    const TSqlRows side
        = n_.sql ? n_.sql->Query(QStringLiteral("SELECT Side FROM Times WHERE ID=?"), { edit.TimeID }) : TSqlRows();
    const char letter = RowText(side, 0, 0) == QLatin1String("T") ? TimeCode::SideTurn : TimeCode::SideStart;
    const bool operational = n_.console.Operational();
    const TTimeEditDecision decision = DecideTimeEdit(edit, letter, operational, n_.raceState, n_.runs.Touches);
    switch (decision.route) {
    // Leaves before the reload below, so an ignored channel changes neither the panels nor the
    // ranks.
    case TTimeEditRoute::Ignore:
        return;
    case TTimeEditRoute::Console:
        n_.console.SendConsoleCommand(decision.line);
        break;
    case TTimeEditRoute::Database: {
        const bool stored = n_.sql
            && n_.sql->Command(QStringLiteral("UPDATE Times SET DayTime=?, RelayNr=?, Status='V', LaneID=? WHERE ID=?"),
                               { edit.DayTime, edit.TouchCount, edit.LaneID, edit.TimeID });
        n_.log(stored ? QStringLiteral("Could not send change to controller: changed in database.")
                      : QStringLiteral("Could not send change to controller, nor change it in database: TimeID:")
                    + QString::number(edit.TimeID));
        break;
    }
    case TTimeEditRoute::KeepInvalid:
        n_.log(QStringLiteral("Could not send change to controller: Time is invalid, no change in database"));
        break;
    }
    // The reload comes first because the ranks must be computed from the reloaded times, not from
    // those held before the edit.
    n_.reloadHeat();
    n_.updateLaneRanks();
    if (operational && n_.raceState == TControllerState::RaceStopped)
        n_.showHeatResult();
}

// A refused impulse leaves no trace, not even in the log. With an operational console, records
// from source 'S' or 'T' are sent there; other sources are processed directly, as they are without
// a console.
void TTimeCorrections::SimulatedTime(const TTimeRecord& record)
{
    if (!SimulatedTimeTaken(n_.runs, record))
        return;
    if (n_.console.Operational() && (record.Source == 'S' || record.Source == 'T'))
        n_.console.SendConsoleCommand(ConsoleCommands::InsertTime(record.Lane, record.Channel, record.Source,
                                                                  record.Touchnumber, record.Time));
    else
        n_.processTimes(record);
    n_.log(QStringLiteral("Timesimulator Event on Lane: %1 Channel:%2 Source:%3 Touchnumber:%4 Valid: %5 Time:%6")
               .arg(record.Lane)
               .arg(record.Channel)
               .arg(QChar::fromLatin1(record.Source))
               .arg(record.Touchnumber)
               .arg(record.Valid)
               .arg(record.Time));
}

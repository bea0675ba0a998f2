/*
 * Turns lane panels and board events into line frames built by CalypsoFrames and sends them
 * through the serial base class. The line comes from the lane or, in rank order, from the result's
 * index, and the same index picks the hold timer that goes with it. UpdateCalypso redraws the
 * lanes as a whole and sets the ordering that the single-line methods then follow, while a status
 * change or a corrected time redraws one lane's line.
 */
#include "boards/CalypsoBoard.h"

#include "boards/CalypsoFrames.h"
#include "foundations/RaceLane.h"
#include "foundations/Runs.h"
#include "settings/Settings.h"

TARES::TARES(std::unique_ptr<TByteLink> link, const TSettings& settings, const TRuns& runs, Lanes lanes,
             RaceState raceState)
    : TSerialBoard(std::move(link), settings, runs, std::move(lanes), std::move(raceState))
{
}

// In rank order a line belongs to a place and not to a lane, so its lane column stays blank.
char TARES::laneDigit(int lane) const
{
    return RankOriented() || lane < 0 ? ' ' : CalypsoFrames::Digit(lane);
}

void TARES::ShowDayTime(TTimeValue time)
{
    send(CalypsoFrames::DayTime(time));
}

void TARES::ShowRunningTime(int index, TTimeValue time)
{
    if (!GetConnected())
        return;
    if (index < 0 || index >= kHoldTimers)
        return;
    // A zero time ends the hold first, so that the check below lets it through at once.
    if (time == 0)
        stopHold(index);
    if (!HoldRunning(index))
        send(CalypsoFrames::RunningTime(RankOriented() ? ' ' : CalypsoFrames::Digit(firstLane_), time));
}

void TARES::ShowEventHeat(int line, int event, int heat)
{
    if (line < 1 || line > 32)
        return;
    const char column1 = RankOriented() ? ' ' : CalypsoFrames::Digit(firstLane_ + line - 1);
    send(CalypsoFrames::EventHeat(line, column1, event, heat));
}

void TARES::ShowResult(int index, int lane, bool keep, int place, TTimeValue time)
{
    if (!GetConnected())
        return;
    if (lane < 0 || index < 0 || index > 32)
        return;
    // A result that cannot be shown blanks its line, so no older time is left standing there.
    if (time == 0 || lane > 32 || place > 32) {
        ClearLane(index);
        return;
    }
    const int line = RankOriented() ? lineOf(index) : lineOf(lane);
    send(CalypsoFrames::LaneResult(line, lane, place, time, RankOriented()));
    // The old hold is stopped even for a final result; otherwise a timer left from an intermediate
    // time could still blank it.
    stopHold(index);
    if (!keep)
        restartHold(index, HoldTime());
}

void TARES::ClearLane(int lane)
{
    if (!GetConnected())
        return;
    if (lane < 0 || lane > 32)
        return;
    send(CalypsoFrames::BlankLane(lineOf(lane), laneDigit(lane)));
    stopHold(lane);
}

void TARES::ShowLaneWithoutResult(int lane)
{
    if (lane < 1 || lane > 32)
        return;
    send(CalypsoFrames::BlankLane(lineOf(lane), laneDigit(lane)));
}

void TARES::ShowValue(int lane, TTimeValue value)
{
    if (!GetConnected())
        return;
    if (lane < 1 || lane > 32)
        return;
    send(CalypsoFrames::Value(lineOf(lane), value, RankOriented()));
    restartHold(lane, HoldTime());
}

void TARES::ShowText(int lane, char first, const QByteArray& two, const QByteArray& eight)
{
    const int line = lineOf(lane);
    if (line < 1 || line > 32)
        return;
    send(CalypsoFrames::Text(line, first, two, eight));
}

void TARES::UpdateCalypso(int changingLane, int newTouches)
{
    if (!panel(1) || !GetConnected())
        return;
    const bool rankOrdered = rankOrderedMode();
    // ShowResult and ClearLane choose line and lane column by this flag, so it is set before
    // anything is drawn.
    SetRankOriented(rankOrdered);
    // The panel still holds the old count while its touches are being changed. With 8 touches in
    // the run, a panel at 7 and newTouches 8, the lane is finished and its result stays.
    const auto finished = [&](const TRaceLane& lane) {
        return (&lane == panel(changingLane) ? newTouches : lane.GetTouches()) >= runs_.Touches;
    };
    if (rankOrdered) {
        int line = 1;
        for (int place = 1; place <= settings_.NumberOfLanes; ++place)
            for (int lane = firstShownLane(); lane <= lastShownLane(); ++lane) {
                const TRaceLane* shown = panel(lane);
                if (shown && shown->GetLaneEnabled() && shown->GetRank() == place) {
                    ShowResult(line, lane, finished(*shown), place, shown->GetTotalTime());
                    ++line;
                }
            }
        for (; line < settings_.NumberOfLanes + settings_.CountLanesFrom; ++line)
            ClearLane(line);
        return;
    }
    // Lane-ordered lines stay as they are while the next start is awaited.
    if (raceState_ && raceState_() == TControllerState::ReadyForStart)
        return;
    for (int lane = firstShownLane(); lane <= lastShownLane(); ++lane) {
        const TRaceLane* shown = panel(lane);
        if (!shown)
            continue;
        // Being switched off comes before a status, and only ClearLane also stops the lane's hold
        // timer.
        if (!shown->GetLaneEnabled())
            ClearLane(lane);
        else if (shown->GetStatus() != LaneStatus::None)
            ShowLaneWithoutResult(lane);
        else
            ShowLaneResult(lane, shown->GetTotalTime(), shown->GetRank(), finished(*shown));
    }
}

void TARES::LaneStatusChanged(const TLaneStatusChanged& event)
{
    const TBoardLane& lane = event.lane;
    if (lane.status != LaneStatus::None)
        ShowLaneWithoutResult(lane.lane);
    else
        ShowLaneResult(lane.lane, lane.totalTime, lane.place, lane.finished);
}

// A corrected time: rank-ordered, a lane that has every touch goes to the
// line after the finished lanes of its place; lane-ordered, to its own line.
void TARES::CorrectedTime(const TCorrectedTime& event)
{
    const TBoardLane& lane = event.lane;
    if (!rankOrderedMode()) {
        ShowResult(lane.lane, lane.lane, lane.finished, lane.place, lane.totalTime);
        return;
    }
    const TRaceLane* own = panel(lane.lane);
    if (!own || own->GetTouches() < own->GetMaxTouches())
        return;
    int sharing = 0;
    for (int other = firstShownLane(); other <= lastShownLane(); ++other)
        if (const TRaceLane* shown = panel(other);
            shown && shown->GetRank() == lane.place && shown->GetTouches() >= shown->GetMaxTouches())
            ++sharing;
    if (sharing > 0)
        ShowResult(lane.place + sharing - 1, lane.lane, lane.finished, lane.place, lane.totalTime);
}

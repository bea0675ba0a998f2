/*
 * Turns race results and times into channel frames from ColoradoFrames and sends them over the
 * serial link of the base class. Each show method checks its ranges, picks a channel, sends the
 * frame and then starts or stops that channel's hold. The holds tie the methods together: a result
 * or value starts one, and while it runs ShowRunningTime sends nothing for that lane.
 */
#include "boards/ColoradoBoard.h"

#include "boards/ColoradoFrames.h"

namespace {

// Channel 32 shares its five bits with channel 0, the running time.
bool reachesOwnChannel(int channel)
{
    return (channel & 0x1F) != 0;
}

} // namespace

TCOLORADO::TCOLORADO(std::unique_ptr<TByteLink> link, const TSettings& settings, const TRuns& runs, Lanes lanes,
                     RaceState raceState)
    : TSerialBoard(std::move(link), settings, runs, std::move(lanes), std::move(raceState))
{
}

void TCOLORADO::sendOnChannel(int channel, const QByteArray& bytes)
{
    if (reachesOwnChannel(channel))
        send(bytes);
}

void TCOLORADO::ShowDayTime(TTimeValue time)
{
    send(ColoradoFrames::DayTime(time));
}

void TCOLORADO::ShowRunningTime(int lane, TTimeValue time)
{
    if (!GetConnected())
        return;
    if (lane < 1 || lane > 32)
        return;
    // The hold is stopped before it is tested below, so a zero time gets through even while a
    // result is being held.
    if (time == 0)
        stopHold(lane);
    if (!HoldRunning(lane))
        send(ColoradoFrames::RunningTime(time));
}

void TCOLORADO::ShowEventHeat(int line, int event, int heat)
{
    if (line < 1 || line > 32)
        return;
    send(ColoradoFrames::EventHeat(event, heat));
}

void TCOLORADO::ShowResult(int index, int lane, bool finished, int place, TTimeValue time)
{
    if (!GetConnected())
        return;
    if (lane < 1 || index < 1 || index > 32)
        return;
    if (time == 0 || lane > 32 || place > 32) {
        ClearLane(lane);
        return;
    }
    int channel = lane;
    // The second number has a single display position, so 10 and above is sent as 0.
    int other = place > 9 ? 0 : place;
    if (RankOriented()) {
        // Rank-ordered, a result without a place goes to channel 10, the same channel as place 10.
        channel = place < 1 ? 10 : place;
        other = lane > 9 ? 0 : lane;
    }
    sendOnChannel(channel, ColoradoFrames::Result(channel, other, time));
    // The hold belongs to the channel written: rank-ordered that is the place's.
    restartHold(channel, finished ? 10 * HoldTime() : HoldTime());
}

void TCOLORADO::ClearLane(int lane)
{
    if (!GetConnected())
        return;
    if (lane < 1 || lane > 32)
        return;
    sendOnChannel(lane, ColoradoFrames::Blank(lane));
    stopHold(lane);
}

void TCOLORADO::ShowValue(int lane, TTimeValue value)
{
    if (!GetConnected())
        return;
    if (lane < 1 || lane > 32)
        return;
    sendOnChannel(lane, ColoradoFrames::Value(lane, value));
    restartHold(lane, HoldTime());
}

void TCOLORADO::LaneStatusChanged(const TLaneStatusChanged& event)
{
    const TBoardLane& lane = event.lane;
    // A status has no time to show here, so the lane is blanked and its hold ends.
    if (lane.status != LaneStatus::None)
        ClearLane(lane.lane);
    else
        ShowLaneResult(lane.lane, lane.totalTime, lane.place, lane.finished);
}

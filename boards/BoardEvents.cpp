/*
 * Copies a lane panel's current figures into a plain value; a lane counts as finished from
 * eventTouches upward, so 8 of 8 is finished.
 */
#include "boards/BoardEvents.h"

#include "foundations/RaceLane.h"

TBoardLane BoardLaneOf(int lane, const TRaceLane& panel, int eventTouches)
{
    TBoardLane shown;
    shown.lane = lane;
    shown.totalTime = panel.GetTotalTime();
    shown.place = panel.GetRank();
    shown.touches = panel.GetTouches();
    shown.finished = shown.touches >= eventTouches;
    shown.status = panel.GetStatus();
    shown.enabled = panel.GetLaneEnabled();
    return shown;
}

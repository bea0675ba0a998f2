#pragma once

#include "boards/BoardEvents.h"

// One board, display or window that shows the meet: the lane boards, a
// serial or network board, the display library, the classification window.
// A driver overrides the events its output shows; every other event does
// nothing. A new board is a new driver on the board hub.
class TBoardDriver {
public:
    virtual ~TBoardDriver() = default;

    virtual void HeatSelected(const THeatSelected&) {}
    virtual void HeatLoaded(const THeatLoaded&) {}
    virtual void LaneEntryShown(const TLaneEntryShown&) {}
    virtual void LanesLoaded(const TLanesLoaded&) {}
    virtual void MeetChanged(const TMeetChanged&) {}

    virtual void LaneTime(const TLaneTime&) {}
    virtual void LaneStatusChanged(const TLaneStatusChanged&) {}
    virtual void LaneTouchesChanged(const TLaneTouchesChanged&) {}
    virtual void LaneSwitched(const TLaneSwitched&) {}
    virtual void CorrectedTime(const TCorrectedTime&) {}
    virtual void RunningTime(const TRunningTime&) {}
    virtual void RaceRunning(const TRaceRunning&) {}
    virtual void RaceStarted(const TRaceStarted&) {}
    virtual void RaceStopped(const TRaceStopped&) {}
    virtual void HeatRanked(const THeatRanked&) {}
    virtual void RunReset(const TRunReset&) {}
    virtual void LaneEntryCleared(const TLaneEntryCleared&) {}
    virtual void LaneNamesRenewed(const TLaneNamesRenewed&) {}
    virtual void NewRecord(const TNewRecord&) {}

    virtual void BoardsCleared(const TBoardsCleared&) {}
    virtual void DayTime(const TDayTime&) {}
    virtual void LaneTimeRestored(const TLaneTimeRestored&) {}
    virtual void HeatPushedToBoards(const THeatPushedToBoards&) {}
    virtual void StartDifference(const TStartDifference&) {}
    virtual void PlacesChanged(const TPlacesChanged&) {}
};

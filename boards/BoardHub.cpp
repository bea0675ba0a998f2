/*
 * Passes each board event on to the drivers the hub owns, one after the other. The public event
 * methods differ only in the TBoardDriver member they give to handOut, which calls it on each
 * driver in turn. These are plain calls with no queue, so an event method returns after the last
 * driver has handled the event. An event raised from inside a handler is therefore handed out in
 * full before the outer one reaches the next driver.
 */
#include "boards/BoardHub.h"

TBoardHub::TBoardHub() = default;
TBoardHub::~TBoardHub() = default;

// Both parameters deduce Event, so a handler paired with another event's type does not compile.
// The call through the member pointer is still virtual and reaches the driver's override, or the
// empty default.
template <class Event>
void TBoardHub::handOut(void (TBoardDriver::*handler)(const Event&), const Event& event)
{
    // By index and up to the drivers there were: a driver that a handler adds
    // moves none of them and gets the events after this one.
    const std::size_t count = drivers_.size();
    // The element is looked up anew each time because an Add within a handler may reallocate the
    // vector, which would invalidate an iterator. With three drivers and a fourth added by the
    // second, the loop still ends after the third.
    for (std::size_t i = 0; i < count; ++i)
        (drivers_[i].get()->*handler)(event);
}

// An event without its override here would end in the empty default of TBoardDriver and reach no
// driver.
void TBoardHub::HeatSelected(const THeatSelected& event) { handOut(&TBoardDriver::HeatSelected, event); }
void TBoardHub::HeatLoaded(const THeatLoaded& event) { handOut(&TBoardDriver::HeatLoaded, event); }
void TBoardHub::LaneEntryShown(const TLaneEntryShown& event) { handOut(&TBoardDriver::LaneEntryShown, event); }
void TBoardHub::LanesLoaded(const TLanesLoaded& event) { handOut(&TBoardDriver::LanesLoaded, event); }
void TBoardHub::MeetChanged(const TMeetChanged& event) { handOut(&TBoardDriver::MeetChanged, event); }

void TBoardHub::LaneTime(const TLaneTime& event) { handOut(&TBoardDriver::LaneTime, event); }
void TBoardHub::LaneStatusChanged(const TLaneStatusChanged& event) { handOut(&TBoardDriver::LaneStatusChanged, event); }
void TBoardHub::LaneTouchesChanged(const TLaneTouchesChanged& event)
{
    handOut(&TBoardDriver::LaneTouchesChanged, event);
}
void TBoardHub::LaneSwitched(const TLaneSwitched& event) { handOut(&TBoardDriver::LaneSwitched, event); }
void TBoardHub::CorrectedTime(const TCorrectedTime& event) { handOut(&TBoardDriver::CorrectedTime, event); }
void TBoardHub::RunningTime(const TRunningTime& event) { handOut(&TBoardDriver::RunningTime, event); }
void TBoardHub::RaceRunning(const TRaceRunning& event) { handOut(&TBoardDriver::RaceRunning, event); }
void TBoardHub::RaceStarted(const TRaceStarted& event) { handOut(&TBoardDriver::RaceStarted, event); }
void TBoardHub::RaceStopped(const TRaceStopped& event) { handOut(&TBoardDriver::RaceStopped, event); }
void TBoardHub::HeatRanked(const THeatRanked& event) { handOut(&TBoardDriver::HeatRanked, event); }
void TBoardHub::RunReset(const TRunReset& event) { handOut(&TBoardDriver::RunReset, event); }
void TBoardHub::LaneEntryCleared(const TLaneEntryCleared& event) { handOut(&TBoardDriver::LaneEntryCleared, event); }
void TBoardHub::LaneNamesRenewed(const TLaneNamesRenewed& event) { handOut(&TBoardDriver::LaneNamesRenewed, event); }
void TBoardHub::NewRecord(const TNewRecord& event) { handOut(&TBoardDriver::NewRecord, event); }

void TBoardHub::BoardsCleared(const TBoardsCleared& event) { handOut(&TBoardDriver::BoardsCleared, event); }
void TBoardHub::DayTime(const TDayTime& event) { handOut(&TBoardDriver::DayTime, event); }
void TBoardHub::LaneTimeRestored(const TLaneTimeRestored& event) { handOut(&TBoardDriver::LaneTimeRestored, event); }
void TBoardHub::HeatPushedToBoards(const THeatPushedToBoards& event)
{
    handOut(&TBoardDriver::HeatPushedToBoards, event);
}
void TBoardHub::StartDifference(const TStartDifference& event) { handOut(&TBoardDriver::StartDifference, event); }
void TBoardHub::PlacesChanged(const TPlacesChanged& event) { handOut(&TBoardDriver::PlacesChanged, event); }

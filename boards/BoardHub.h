#pragma once

#include "boards/BoardDriver.h"

#include <memory>
#include <vector>

// The one place race control and the navigation tell what happened: each
// event goes to every driver in the order they were added. The hub owns its
// drivers. A driver may be added while an event is being handed out (a
// handler that runs the message loop lets other events in); it gets the
// events raised after that.
class TBoardHub final : public TBoardDriver {
public:
    TBoardHub();
    ~TBoardHub() override;
    TBoardHub(const TBoardHub&) = delete;
    TBoardHub& operator=(const TBoardHub&) = delete;

    template <class Driver>
    Driver& Add(std::unique_ptr<Driver> driver)
    {
        Driver& added = *driver;
        drivers_.push_back(std::move(driver));
        return added;
    }
    std::size_t DriverCount() const { return drivers_.size(); }

    void HeatSelected(const THeatSelected& event) override;
    void HeatLoaded(const THeatLoaded& event) override;
    void LaneEntryShown(const TLaneEntryShown& event) override;
    void LanesLoaded(const TLanesLoaded& event) override;
    void MeetChanged(const TMeetChanged& event) override;

    void LaneTime(const TLaneTime& event) override;
    void LaneStatusChanged(const TLaneStatusChanged& event) override;
    void LaneTouchesChanged(const TLaneTouchesChanged& event) override;
    void LaneSwitched(const TLaneSwitched& event) override;
    void CorrectedTime(const TCorrectedTime& event) override;
    void RunningTime(const TRunningTime& event) override;
    void RaceRunning(const TRaceRunning& event) override;
    void RaceStarted(const TRaceStarted& event) override;
    void RaceStopped(const TRaceStopped& event) override;
    void HeatRanked(const THeatRanked& event) override;
    void RunReset(const TRunReset& event) override;
    void LaneEntryCleared(const TLaneEntryCleared& event) override;
    void LaneNamesRenewed(const TLaneNamesRenewed& event) override;
    void NewRecord(const TNewRecord& event) override;

    void BoardsCleared(const TBoardsCleared& event) override;
    void DayTime(const TDayTime& event) override;
    void LaneTimeRestored(const TLaneTimeRestored& event) override;
    void HeatPushedToBoards(const THeatPushedToBoards& event) override;
    void StartDifference(const TStartDifference& event) override;
    void PlacesChanged(const TPlacesChanged& event) override;

private:
    template <class Event>
    void handOut(void (TBoardDriver::*handler)(const Event&), const Event& event);

    std::vector<std::unique_ptr<TBoardDriver>> drivers_;
};

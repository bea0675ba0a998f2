#pragma once

#include "boards/SerialBoard.h"

// The Calypso board: 32 text lines. Lane-ordered, lane L is on line
// L + 1 - FirstLane; rank-ordered the lines follow the places. Line 1 also
// carries the running time and the time of day. A shown intermediate result
// is blanked after the hold time; a final one stays.
//
// Besides the board events it rebuilds every line from the lane panels
// (UpdateCalypso) after a heat is loaded, a lane's touches or switch
// changed, a corrected time, and when the race stops.
class TARES final : public TSerialBoard {
public:
    TARES(std::unique_ptr<TByteLink> link, const TSettings& settings, const TRuns& runs, Lanes lanes,
          RaceState raceState);

    // The lane shown on line 1 in lane order ("Count Lanes from").
    void SetFirstLane(int lane) { firstLane_ = lane; }
    int FirstLane() const { return firstLane_; }

    void ShowDayTime(TTimeValue time) override;
    // index 0 to 32: the hold timer that keeps the running time off line 1
    // while it runs; time 0 stops it first.
    void ShowRunningTime(int index, TTimeValue time) override;
    void ShowEventHeat(int line, int event, int heat) override;
    // keep: a final result stays until its line is cleared or rewritten.
    void ShowResult(int index, int lane, bool keep, int place, TTimeValue time) override;
    void ClearLane(int lane) override;
    // A blank line for a lane with a status; its hold timer is left alone.
    void ShowLaneWithoutResult(int lane);
    void ShowValue(int lane, TTimeValue value) override;
    // Lines 1 to 32 only.
    void ShowText(int lane, char first, const QByteArray& two, const QByteArray& eight);

    // Every shown lane's line from its panel; a lane whose touch count is
    // being changed counts with its new touches.
    void UpdateCalypso(int changingLane = -1, int newTouches = 0);

    // --- board events -------------------------------------------------------------------
    void HeatLoaded(const THeatLoaded&) override { UpdateCalypso(); }
    void LanesLoaded(const TLanesLoaded&) override { UpdateCalypso(); }
    void LaneStatusChanged(const TLaneStatusChanged& event) override;
    void LaneTouchesChanged(const TLaneTouchesChanged& event) override
    {
        UpdateCalypso(event.lane.lane, event.newTouches);
    }
    void LaneSwitched(const TLaneSwitched&) override { UpdateCalypso(); }
    void CorrectedTime(const TCorrectedTime& event) override;
    void RaceStarted(const TRaceStarted&) override { ClearLane(2); }
    void RaceStopped(const TRaceStopped&) override { UpdateCalypso(); }

private:
    int lineOf(int lane) const { return lane + 1 - firstLane_; }
    char laneDigit(int lane) const;

    int firstLane_ = 1;
};

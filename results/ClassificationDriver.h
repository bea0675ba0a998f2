#pragma once

#include "boards/BoardDriver.h"

#include <functional>

class TRaceLane;
class TRuns;
struct TSettings;

// The classification window as a board: after every change of a lane's time,
// touches, status or switch it shows each shown lane's place, time and manual
// time, and a run cleared for a new start empties its rows. Nothing happens
// while the window does not exist.
class TClassificationDriver final : public TBoardDriver {
public:
    // A lane panel by lane number; null where there is none.
    using Lanes = std::function<const TRaceLane*(int laneNumber)>;

    TClassificationDriver(const TSettings& settings, const TRuns& runs, Lanes lanes);

    void LaneTime(const TLaneTime&) override { UpdateClassification(); }
    void LaneStatusChanged(const TLaneStatusChanged&) override { UpdateClassification(); }
    void LaneTouchesChanged(const TLaneTouchesChanged&) override { UpdateClassification(); }
    void LaneSwitched(const TLaneSwitched&) override { UpdateClassification(); }
    void LaneTimeRestored(const TLaneTimeRestored&) override { UpdateClassification(); }
    void CorrectedTime(const TCorrectedTime&) override { UpdateClassification(); }
    void RunReset(const TRunReset&) override;

    // Every shown lane's row from its panel.
    void UpdateClassification();

private:
    const TSettings& settings_;
    const TRuns& runs_;
    Lanes lanes_;
};

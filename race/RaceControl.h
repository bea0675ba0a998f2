#pragma once

class QObject;

// What the navigation and the heat load use of race control.
class TRaceControl {
public:
    virtual ~TRaceControl() = default;

    // Asks the operator to end the running heat; sender is the main window.
    virtual void EndHeat(QObject* sender) = 0;
    // Unlocks and locks the main window's navigation around a running heat.
    virtual void EnableNavigation() = 0;
    virtual void DisableNavigation() = 0;
    // Recomputes the live places of the lanes.
    virtual void UpdateLaneRanks() = 0;
    // Refreshes every lane panel from the run store.
    virtual void UpdateAllLanes() = 0;
    // The touch count of an enabled lane is about to be (re)set.
    virtual void BeforeTouchesChanged(int laneNumber, int touches) = 0;
};

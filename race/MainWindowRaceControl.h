#pragma once

#include "race/RaceControl.h"

class TForm1;

// Race control as the main window's methods provide it. The end of heat is
// asked of "End heat"; live places are not computed yet, and a lane's touch
// count reaches the window's (still empty) touches-changed handler.
class TMainWindowRaceControl final : public TRaceControl {
public:
    explicit TMainWindowRaceControl(TForm1& form);

    void EndHeat(QObject* sender) override;
    void EnableNavigation() override;
    void DisableNavigation() override;
    void UpdateLaneRanks() override;
    void UpdateAllLanes() override;
    void BeforeTouchesChanged(int laneNumber, int touches) override;

private:
    TForm1& form_;
};

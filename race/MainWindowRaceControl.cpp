/*
 * Passes race-control calls on to the main window's own methods. The form is held by reference, so
 * it must outlive this object.
 */
#include "race/MainWindowRaceControl.h"

#include "race/LaneUnit.h"
#include "shell/Unit1.h"

TMainWindowRaceControl::TMainWindowRaceControl(TForm1& form)
    : form_(form)
{
}

void TMainWindowRaceControl::EndHeat(QObject* sender)
{
    form_.EndHeatBClick(sender);
}

void TMainWindowRaceControl::EnableNavigation()
{
    form_.EnableNavigation();
}

void TMainWindowRaceControl::DisableNavigation()
{
    form_.DisableNavigation();
}

void TMainWindowRaceControl::UpdateLaneRanks() {}

void TMainWindowRaceControl::UpdateAllLanes()
{
    form_.UpdateAllLanes();
}

void TMainWindowRaceControl::BeforeTouchesChanged(int laneNumber, int touches)
{
    bool allow = true;
    // A number outside the panel range gives a null panel instead of an out-of-range access; the
    // handler still receives the number.
    TLane* panel = laneNumber >= 0 && laneNumber < RunLaneCount ? form_.LanePanels[static_cast<size_t>(laneNumber)] : nullptr;
    form_.OnBeforeTouchesChanged(panel, laneNumber, static_cast<short>(touches), allow);
}

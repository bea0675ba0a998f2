/*
 * Refreshes the classification window after each lane event by walking through all lanes and
 * reading their panels, not the event's data; a run reset empties the rows instead.
 */
#include "results/ClassificationDriver.h"

#include "foundations/RaceLane.h"
#include "foundations/Runs.h"
#include "race/LanePanelLayout.h"
#include "results/ClassFormUnit.h"
#include "settings/Settings.h"

TClassificationDriver::TClassificationDriver(const TSettings& settings, const TRuns& runs, Lanes lanes)
    : settings_(settings), runs_(runs), lanes_(std::move(lanes))
{
}

void TClassificationDriver::UpdateClassification()
{
    if (!ClassForm)
        return;
    for (int lane = 0; lane < RunLaneCount; ++lane) {
        const TRaceLane* panel = lanes_(lane);
        if (!panel || !laneShown(lane, settings_.CountLanesFrom, settings_.NumberOfLanes))
            continue;
        // A lane counts as finished once its touches equal those of the run store, which keeps the
        // timer from clearing its row.
        ClassForm->UpdateRow(panel->GetRank(), lane, panel->GetTotalTime(), panel->GetManualTime(),
                             panel->GetTouches() == runs_.Touches);
    }
}

void TClassificationDriver::RunReset(const TRunReset&)
{
    if (ClassForm)
        ClassForm->ClearRows();
}

// The main window's part of the run store: clearing the run for a new start.
#include "database/NavigationControl.h"
#include "boards/BoardHub.h"
#include "shell/Unit1.h"

#include <QPushButton>

void TForm1::ResetRun()
{
    Runs.StartTime = NoRunTime;
    Runs.Finished = false;
    if (FalseStartB)
        FalseStartB->setEnabled(false);
    if (EndHeatB)
        EndHeatB->setEnabled(false);
    // A race started in the water keeps the touch-pad time of its start
    QString stroke;
    int relayCount = 1;
    const bool knownEvent = Navigation && Navigation->DatabaseOpen() && Navigation->CurrentEventStroke(stroke, relayCount);
    Runs.ClearLanesForNewStart(knownEvent && !IsInWaterStart(stroke, relayCount));
    Boards->RunReset({});
}

void TForm1::ClearFirstBlockTimes()
{
    Runs.ClearFirstBlockTimes();
}

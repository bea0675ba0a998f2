#include "race/LaneUnit.h"
#include "race/RaceController.h"
#include "shell/MainWindowTimeCorrections.h"
#include "shell/Unit1.h"

#include <QTimer>

// The main window's handlers of the lane panels' events. Each is wired when the
// panels are created. Race control takes the touches, the lane switches, the
// statuses, the entries, the block times and the start differences; the
// corrections of times go to TTimeCorrections (race/TimeCorrections.h, through
// shell/MainWindowTimeCorrections.h).

namespace {

// The lane of a lane panel's timer (its "Tag"); -1 for anything else.
int laneOfTimer(QObject* sender)
{
    const auto* timer = qobject_cast<QTimer*>(sender);
    return timer ? timer->property("Tag").toInt() : -1;
}

} // namespace

void TForm1::OnBeforeTouchesChanged(QObject*, int LaneNr, short NewValue, bool& Allow)
{
    Race().BeforeTouchesChanged(LaneNr, NewValue, Allow);
}
void TForm1::OnLaneEnabledChanged(QObject*, int LaneNr, bool Enabled) { Race().LaneEnabledChanged(LaneNr, Enabled); }
void TForm1::OnLaneStatusChanged(QObject*, int LaneNr, LaneStatus Status) { Race().LaneStatusChanged(LaneNr, Status); }
void TForm1::OnEditCompetitorEvent(QObject*, int LaneNr) { Race().EditCompetitor(LaneNr); }
void TForm1::OnClearCompetitorEvent(QObject*, int LaneNr) { Race().ClearCompetitor(LaneNr); }
void TForm1::OnEraseBlockTimeEvent(QObject*, int LaneNr) { Race().EraseBlockTime(LaneNr); }
void TForm1::OnLapOverTimeEvent(QObject*, int LaneNr) { Race().LapOverTime(LaneNr); }

void TForm1::OnTimeSimulatorEvent(QObject*, int LaneNr, int Channel, char Source, int TouchNr, int Valid, qint32 DayTime)
{
    TimeCorrectionsOf(*this).SimulatedTime({ LaneNr, Channel, Source, TouchNr, Valid, DayTime });
}

void TForm1::OnReplaceWithManualEvent(QObject*, int LaneNr)
{
    if (TLane* panel = LanePanelOf(*this, LaneNr))
        TimeCorrectionsOf(*this).ReplaceWithManual(LaneNr, *panel, panel->GetSecondBusEnabled());
}

void TForm1::OnTouchesWarningEvent(QObject*, int) { TimeCorrectionsOf(*this).TouchesWarning(); }

void TForm1::OnDiffTimeWarningEvent(QObject*, int) { TimeCorrectionsOf(*this).DiffTimeWarning(); }

void TForm1::OnRestoreLastTimeEvent(QObject*, int LaneNr)
{
    if (TLane* panel = LanePanelOf(*this, LaneNr))
        TimeCorrectionsOf(*this).RestoreLastTime(LaneNr, *panel);
}

void TForm1::OnTimeIsOkEvent(QObject*, int LaneNr)
{
    if (TLane* panel = LanePanelOf(*this, LaneNr))
        TimeCorrectionsOf(*this).TimeIsOk(LaneNr, *panel);
}

void TForm1::OnEditTimesEvent(QObject*, int LaneNr) { ShowLaneTimesEditor(*this, LaneNr); }

void TForm1::OnStartDiffTimeMainTimer(QObject* Sender) { Race().StartDifferenceTimerFired(laneOfTimer(Sender), false); }

void TForm1::OnStartDiffTimeTurnTimer(QObject* Sender) { Race().StartDifferenceTimerFired(laneOfTimer(Sender), true); }

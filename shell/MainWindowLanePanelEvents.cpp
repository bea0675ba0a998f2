#include "race/LaneUnit.h"
#include "race/RaceController.h"
#include "shell/Unit1.h"

// The main window's handlers of the lane panels' events. Each is wired when the
// panels are created. Race control takes the touches, the lane switches, the
// statuses, the entries and the block times; the others wait for the parts
// that give them their work (the hand-held timer, the boards, the record
// lists), and until then an event changes nothing outside its panel.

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

void TForm1::OnTimeSimulatorEvent(QObject*, int, int, char, int, int, qint32) {}

void TForm1::OnReplaceWithManualEvent(QObject*, int) {}

void TForm1::OnTouchesWarningEvent(QObject*, int) {}

void TForm1::OnDiffTimeWarningEvent(QObject*, int) {}

void TForm1::OnRestoreLastTimeEvent(QObject*, int) {}

void TForm1::OnTimeIsOkEvent(QObject*, int) {}

void TForm1::OnEditTimesEvent(QObject*, int) {}

void TForm1::OnStartDiffTimeMainTimer(QObject*) {}

void TForm1::OnStartDiffTimeTurnTimer(QObject*) {}

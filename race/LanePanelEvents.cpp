#include "shell/Unit1.h"

// The main window's handlers of the lane panels' events. Each is wired when the
// panels are created; the race control, the hand-held timer, the boards and the
// record lists give them their work as they are built, and until then an event
// changes nothing outside its panel.

void TForm1::OnTimeSimulatorEvent(QObject*, int, int, char, int, int, qint32) {}

void TForm1::OnReplaceWithManualEvent(QObject*, int) {}

void TForm1::OnTouchesWarningEvent(QObject*, int) {}

void TForm1::OnDiffTimeWarningEvent(QObject*, int) {}

void TForm1::OnRestoreLastTimeEvent(QObject*, int) {}

void TForm1::OnTimeIsOkEvent(QObject*, int) {}

void TForm1::OnEditTimesEvent(QObject*, int) {}

void TForm1::OnStartDiffTimeMainTimer(QObject* Sender) { StartDifferenceTimerFired(Sender, false); }

void TForm1::OnStartDiffTimeTurnTimer(QObject* Sender) { StartDifferenceTimerFired(Sender, true); }

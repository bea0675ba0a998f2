#pragma once

#include "race/TimeCorrections.h"

class TForm1;
class TLane;

// The time corrections on the main window's run store, console link,
// database, lane panels and boards, as they are at the moment of the call.
TTimeCorrections TimeCorrectionsOf(TForm1& form);

// The panel of a lane number; null outside the lanes or before the panels exist.
TLane* LanePanelOf(const TForm1& form, int laneNr);

// The times editor, shown modally: on one lane from its panel, or on the
// start times of the heat from the Edit menu.
void ShowLaneTimesEditor(TForm1& form, int laneNr);
void ShowStartTimeEditor(TForm1& form);

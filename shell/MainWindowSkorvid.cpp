// The main window's display-library methods: each forwards to the display
// library's driver on the board hub (boards/DisplayLibraryDriver.h).
#include "shell/Unit1.h"

#include "boards/DisplayLibraryDriver.h"

#include <QTimer>

bool TForm1::LoadSkorvid(const QString& FileName) { return DisplayLibrary->LoadSkorvid(FileName); }
void TForm1::SendSkorvidDestination() { DisplayLibrary->SendSkorvidDestination(); }
void TForm1::SwitchSkorvid(bool On) { DisplayLibrary->SwitchSkorvid(On, SkorvidFileName); }
bool TForm1::SkorvidInUse() const { return DisplayLibrary->SkorvidInUse(); }

void TForm1::SkorvidCompetitorTime(int Lane, int Kind, int Time, int Rank, int Lap, float Points)
{
    DisplayLibrary->SkorvidCompetitorTime(Lane, Kind, Time, Rank, Lap, Points);
}

void TForm1::UpdateSkorvidLayout() { DisplayLibrary->UpdateSkorvidLayout(); }
void TForm1::StartLaneOrientedLayout() { DisplayLibrary->StartLaneOrientedLayout(); }
void TForm1::SwitchToLaneOrientedLayout() { DisplayLibrary->SwitchToLaneOrientedLayout(); }
void TForm1::SwitchToStandardLayout() { DisplayLibrary->SwitchToStandardLayout(); }

// Runs once, about a second after the window exists, and again after each
// reaction-time display that restarts the timer.
void TForm1::SwitchToStandardLayoutTimerTimer(QObject*)
{
    SwitchToStandardLayout();
    SwitchToStandardLayoutTimer->stop();
}

void TForm1::SendAllToSkorvid() { DisplayLibrary->SendAllToSkorvid(); }

void TForm1::SendHeatToSkorvid(const TDisplayHeat& heat, bool withRecords)
{
    DisplayLibrary->SendHeatToSkorvid(heat, withRecords);
}

void TForm1::SendCompetitorToSkorvid(int Lane, const TDisplayCompetitor& competitor)
{
    DisplayLibrary->SendCompetitorToSkorvid(Lane, competitor);
}

void TForm1::SendRecordsToSkorvid() { DisplayLibrary->SendRecordsToSkorvid(); }

// What the console reports, as the window's race control takes it: times,
// race state, touches, heat numbers, buses and precisions, a reset to the
// first heat, and the operator's decisions about stored times in the
// handshake.

#include "shell/Unit1.h"

#include "boards/DisplayOutputs.h"
#include "database/FirstHeat.h"
#include "database/SqlRunner.h"
#include "race/LaneUnit.h"
#include "timing/TimeRecord.h"

#include <QLabel>
#include <QPushButton>

namespace {

QString invalidatedLine(int count, int heatId)
{
    return QStringLiteral("Console reset: %1 valid times of heat %2 made invalid").arg(count).arg(heatId);
}

} // namespace

TControllerState TForm1::RaceState() const
{
    return ControllerState;
}

const TRuns& TForm1::CurrentRun() const
{
    return Runs;
}

bool TForm1::CompetitionOpen() const
{
    return Database && Database->isOpen();
}

bool TForm1::TimeReported(const TTimeRecord& record)
{
    return ProcessTimes(record.Lane, record.Channel, record.Source, record.Touchnumber, record.Valid, record.Time);
}

void TForm1::StartConfirmed()
{
    ControllerState = TControllerState::RunningHeat;
    if (Settings.SplashSendStatusAutomatic)
        SendCurrentStatusToSplash();
    StartLaneOrientedLayout();
}

// A change of the race state is told to Splash once; a race that stopped
// refreshes the Calypso and Colorado boards.
void TForm1::RaceStateReported(TControllerState state)
{
    if (state == ControllerState)
        return;
    ControllerState = state;
    const bool tablesOpen = Database && Database->EventADOTable.isActive() && Database->HeatADOTable.isActive();
    if (Settings.SplashSendStatusAutomatic && tablesOpen)
        SendCurrentStatusToSplash();
    if (state == TControllerState::RunningHeat) {
        StartLaneOrientedLayout();
    } else if (state == TControllerState::RaceStopped) {
        DisplayOutputs->UpdateCalypso();
        DisplayOutputs->UpdateColorado();
    }
}

void TForm1::TouchesReported(int touches)
{
    Runs.Touches = touches;
    TouchesL->setText(QString::number(touches));
    for (TLane* panel : LanePanels)
        if (panel)
            panel->SetMaxTouches(touches);
}

void TForm1::HeatNumberReported(int heatNumber)
{
    Runs.HeatNr = heatNumber;
}

bool TForm1::LaneTouchesReported(int lane, int touches)
{
    TLane* panel = lane >= 0 && lane < RunLaneCount ? LanePanels[static_cast<size_t>(lane)] : nullptr;
    if (!panel)
        return false;
    panel->SetTouches(touches);
    return true;
}

// Valid times are never made invalid without the operator's Yes: first those
// of the heat shown so far, then those of the first heat when it is another.
void TForm1::ConsoleResetToFirstHeat(const Question& ask)
{
    const int shownHeat = Runs.HeatID;
    if (shownHeat > 0 && ValidTimeCount(*Database, shownHeat) > 0 && ask(Messages[90], Messages[91])) {
        DebugLog(invalidatedLine(InvalidateValidTimes(*Database, shownHeat), shownHeat));
        Database->TimesADOTable.requery();
        Database->LanesADOTable.requery();
    }

    const TFirstHeat first = FindOrCreateFirstHeat(*Database, CurrentMeetID, CurrentSessionID, Messages[117],
                                                    Messages[190] + QStringLiteral(" 1"));
    if (first.heatId <= 0) {
        DebugLog(QStringLiteral("Console reset: no heat 1 of event 1, and no session to create it in"));
        return;
    }
    if (first.eventCreated)
        DebugLog(QStringLiteral("Console reset: event 1 created"));
    if (first.heatCreated)
        DebugLog(QStringLiteral("Console reset: heat 1 of event 1 created"));

    ResetRun();
    ClearFirstBlockTimes();
    if (first.heatId != shownHeat && ValidTimeCount(*Database, first.heatId) > 0 && ask(Messages[90], Messages[91]))
        DebugLog(invalidatedLine(InvalidateValidTimes(*Database, first.heatId), first.heatId));

    // Loading the heat selects it in every table, creates its missing lanes
    // for the shown range and shows it on the lane panels.
    GoToLastPosition({first.meetId, first.sessionId, first.eventId, first.heatId});
    UpdateAllLanes();
}

void TForm1::PrecisionsReported(int touchpads, int manualButtons, int startBlock)
{
    for (TLane* panel : LanePanels) {
        if (!panel)
            continue;
        panel->PrecisionTouchpads = touchpads;
        panel->PrecisionManualButtons = manualButtons;
        panel->PrecisionStartblock = startBlock;
    }
}

void TForm1::BusesReported(bool startBus, bool turnBus, int lanes)
{
    for (TLane* panel : LanePanels) {
        if (!panel)
            continue;
        panel->SetMainBusEnabled(startBus);
        panel->SetSecondBusEnabled(turnBus);
    }
    CalculateTouches();
    if (lanes > 0) {
        ApplyNumberOfLanes();
        FormResize(this);
    }
}

// The console's stored times are recalled: the heat's valid times give way
// to the ones the console sends again, and the heat counts as running.
void TForm1::StoredTimesRecalled()
{
    Runs.StartTime = NoRunTime;
    if (CompetitionOpen()) {
        InvalidateValidTimes(*Database, Runs.HeatID);
        Database->TimesADOTable.requery();
    }
    FalseStartB->setEnabled(true);
    EndHeatB->setEnabled(true);
    DisableNavigation();
}

void TForm1::StoredTimesRefused()
{
    Runs.StartTime = NoRunTime;
    FalseStartB->setEnabled(false);
    EnableNavigation();
    EndHeatB->setEnabled(false);
}

bool TForm1::HeatHasValidTimes() const
{
    return CompetitionOpen() && ValidTimeCount(*Database, Runs.HeatID) > 0;
}

void TForm1::HeatTimesDeleted()
{
    const int heatId = Runs.HeatID;
    InvalidateValidTimes(*Database, heatId);
    SendSQLCmd(QStringLiteral("UPDATE Heat SET Finished = 0 WHERE ID = ?"), {heatId});
    Database->HeatADOTable.refresh();
    Database->TimesADOTable.requery();
    ReloadLanes = true;
    Database->LanesADOTable.requery();
    ResetRun();
    ClearFirstBlockTimes();
    UpdateAllLanes();
    for (TLane* panel : LanePanels)
        if (panel)
            panel->ClearLane();
}

void TForm1::RaceInformationDue()
{
    SendHeatToDevices();
}

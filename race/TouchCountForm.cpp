// The lane panels' touch counters, lanes switched on and off, and the live
// places. The rules are race/TouchCountRules.h, race/LaneEnableRules.h and
// race/LivePlaces.h; this file applies them to the panels, the database, the
// console and the outputs.
#include "boards/BoardHub.h"
#include "database/CompetitionDatabase.h"
#include "race/LaneEnableRules.h"
#include "race/LaneUnit.h"
#include "race/LivePlaces.h"
#include "race/TimeRecordRules.h"
#include "race/TouchCountRules.h"
#include "shell/Unit1.h"
#include "timing/ConsoleCommands.h"
#include "timing/ConsoleLink.h"

#include <QPushButton>

void TForm1::UpdateLaneRanks()
{
    TRaceLanes lanes {};
    for (int lane = 0; lane < RunLaneCount; ++lane)
        lanes[lane] = LanePanels[lane];
    const TLanePlaces places = LivePlaces(Runs, lanes, Settings.PrecisionTouchpads);
    for (int lane = 0; lane < RunLaneCount; ++lane)
        if (LanePanels[lane])
            LanePanels[lane]->SetRank(places[lane]);
}

void TForm1::OnBeforeTouchesChanged(QObject* Sender, int LaneNr, short NewValue, bool& Allow)
{
    DebugLog(QStringLiteral("OnBeforeTouchesChanged Event: Lane:%1 Touches:%2 Allow Change:%3")
                 .arg(LaneNr)
                 .arg(NewValue)
                 .arg(Allow ? -1 : 0));
    TLane* panel = LaneNr >= 0 && LaneNr < RunLaneCount ? LanePanels[static_cast<size_t>(LaneNr)] : nullptr;
    if (!panel)
        return;
    const int n = NewValue;
    // The panel being refreshed to the count the run store has already: that
    // is no correction, whatever the rule for the operator's counts says.
    if (n == Runs.Lanes[static_cast<size_t>(LaneNr)].TouchCount) {
        Allow = true;
        ShowDistanceText(*panel, n);
        return;
    }
    if (!TouchCountAllowed(Runs.StartTime != NoRunTime, n, Runs.Touches)) {
        Allow = false;
        return;
    }
    Allow = true;

    const int shown = panel->GetTouches();
    const bool operational = ConsoleLink->Operational();
    const TTouchChangeOutcome change = ApplyTouchCountChange(Runs, LaneNr, n, shown, panel->GetLaneEnabled());
    if (change.kind == TTouchChange::Lowered) {
        if (operational)
            ConsoleLink->SendConsoleCommand(ConsoleCommands::EraseBlockTime(LaneNr));
        for (int touch : change.removedTouches)
            InvalidateTouchpadRows(LaneNr, touch);
        if (change.reopened)
            EndHeatB->setEnabled(true);
        OnEraseBlockTimeEvent(this, LaneNr);
    } else if (change.kind == TTouchChange::RaisedByManual) {
        OnReplaceWithManualEvent(Sender, LaneNr);
    }

    const TTouchTimes times = TouchTimes(Runs, LaneNr, n);
    panel->SetTotalTime(times.total);
    panel->SetLapTime(times.lap);
    panel->SetManualTime(times.manual);
    if (operational && change.kind != TTouchChange::RaisedByManual)
        ConsoleLink->SendConsoleCommand(ConsoleCommands::LaneTouches(LaneNr, n));

    UpdateLaneRanks();
    Boards->LaneTouchesChanged({ BoardLaneOf(LaneNr, *panel, Runs.Touches), n });
    ShowDistanceText(*panel, n);
}

void TForm1::ShowDistanceText(TLane& panel, int touches)
{
    // As the touches were counted (a finished heat seen without the console
    // by its stored touches), not as the panels' buses say now.
    const bool padsAtBothEnds = !Runs.TouchesAtOneEnd;
    const TRaceEvent event = CurrentRaceEvent();
    panel.SetDistanceText(DistanceText(Runs.StartTime != NoRunTime, touches, Settings.PoolLength, padsAtBothEnds,
                                       event.Distance, event.RelayCount));
    UpdateLaneRanks();
}

void TForm1::InvalidateTouchpadRows(int LaneNr, int Touch)
{
    if (!Database || !Database->isOpen())
        return;
    SendSQLCmd(QStringLiteral("UPDATE Times SET Status='I' WHERE Status='V' AND RelayNr=? AND Channel='T' "
                              "AND Invers='N' AND LaneID IN (SELECT ID FROM Lanes WHERE HeatID=? AND LaneNr=?)"),
               { Touch, Runs.HeatID, LaneNr });
}

void TForm1::OnLaneEnabledChanged(QObject*, int LaneNr, bool Enabled)
{
    TLane* panel = LaneNr >= 0 && LaneNr < RunLaneCount ? LanePanels[static_cast<size_t>(LaneNr)] : nullptr;
    if (!panel)
        return;
    const bool operational = ConsoleLink->Operational();
    const TLaneSwitch lines
        = DecideLaneSwitch(Runs, { LaneNr, Enabled, panel->GetTouches(), panel->GetSecondBusEnabled(), operational });
    ConsoleLink->SendConsoleCommand(lines.lines.first());
    if (Database && Database->isOpen())
        SendSQLCmd(QStringLiteral("UPDATE Lanes SET Enabled=? WHERE HeatID=? AND LaneNr=?"),
                   { Enabled ? 1 : 0, Runs.HeatID, LaneNr });
    for (qsizetype i = 1; i < lines.lines.size(); ++i)
        ConsoleLink->SendConsoleCommand(lines.lines[i]);
    // The console reports the time sent back as a time record, which is stored anew.
    if (lines.resentTouch > 0)
        InvalidateTouchpadRows(LaneNr, lines.resentTouch);

    if (operational && ControllerState == TControllerState::RaceStopped) {
        UpdateLaneRanks();
        Boards->HeatRanked({ Runs.HeatID, false });
    }
    Boards->LaneSwitched(
        { BoardLaneOf(LaneNr, *panel, Runs.Touches), Runs.Lanes[static_cast<size_t>(LaneNr)].TouchCount });
    if (SkorvidInUse())
        ShowLaneCompetitor(LaneNr);
}

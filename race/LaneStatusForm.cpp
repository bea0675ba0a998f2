// The main window's handlers of a lane panel's competitor, status, block-time
// and lap-over events, and the one writer of a lane's status.
#include "boards/LaneBoardAddress.h"
#include "boards/BoardHub.h"
#include "database/CompetitionDatabase.h"
#include "race/LaneUnit.h"
#include "race/TimeRecordRules.h"
#include "shell/Unit1.h"
#include "timing/ConsoleCommands.h"
#include "timing/ConsoleLink.h"

namespace {

// The width of a lane board's text: blanks clear it.
constexpr int LaneBoardWidth = 22;

} // namespace

// Answers false without a connection, after logging the lane; otherwise the answer is that of the
// update command.
bool TForm1::SetLaneStatusInDatabase(int LaneNr, LaneStatus Status)
{
    if (!Database || !Database->isOpen()) {
        DebugLog(QStringLiteral("Lane status not stored, no database connection: Lane=%1").arg(LaneNr));
        return false;
    }
    // LaneStatusText gives an empty text for no status, and an empty text is bound as a null
    // QVariant, so the column becomes NULL and not an empty string.
    const QString text = LaneStatusText(Status);
    return SendSQLCmd(QStringLiteral("UPDATE Lanes SET Status=? WHERE HeatID=? AND LaneNr=?"),
                      { text.isEmpty() ? QVariant() : QVariant(text), Runs.HeatID, LaneNr });
}

void TForm1::OnLaneStatusChanged(QObject*, int LaneNr, LaneStatus Status)
{
    TLane* panel = LaneNr >= 0 && LaneNr < RunLaneCount ? LanePanels[static_cast<size_t>(LaneNr)] : nullptr;
    if (!panel)
        return;
    // The value-initialised enum is 0, which stands for no status.
    const bool none = Status == LaneStatus {};
    SetLaneStatusInDatabase(LaneNr, Status);
    // Only the panel: the lane's row and the console's lane mode stay as they are.
    if (!none && panel->GetLaneEnabled())
        panel->SetLaneEnabled(false);
    else if (none && !panel->GetLaneEnabled())
        panel->SetLaneEnabled(true);
    // Ranks come after the status and the enabled state have changed, because a lane with a status
    // gets no place.
    UpdateLaneRanks();

    if (Settings.SendStatusToDisplayBoard && none)
        ConsoleLink->SendConsoleCommand(ConsoleCommands::BoardLine(LumarAddress(LaneNr - Settings.CountLanesFrom),
                                                                   QByteArray(LaneBoardWidth, ' ')));
    // While the race is stopped (or the boards rank), the lane boards show
    // the whole heat result again instead of the one lane.
    const bool heatResult = ConsoleLink->Operational()
        && (ControllerState == TControllerState::RaceStopped || Settings.DisplayMode == 1 || Settings.DisplayMode == 3);
    Boards->LaneStatusChanged({ BoardLaneOf(LaneNr, *panel, Runs.Touches), heatResult });
    if (heatResult)
        Boards->HeatRanked({ Runs.HeatID, false });
    else if (SkorvidInUse())
        ShowLaneCompetitor(LaneNr);
}

void TForm1::OnEditCompetitorEvent(QObject*, int LaneNr)
{
    // A relay event edits the team column, any other event the competitor column. Only these two
    // fixed names are put into the SQL text; the values are bound as parameters.
    const bool relay = CurrentRaceEvent().RelayCount > 1;
    const QString column = relay ? QStringLiteral("RelayTeamID") : QStringLiteral("CompetitorID");
    const platform::RowSet current
        = SendSQLQry(QStringLiteral("SELECT %1 FROM Lanes WHERE HeatID=? AND LaneNr=?").arg(column),
                     { Runs.HeatID, LaneNr });
    // An id of 0 stands for no entry, also when the heat has no row for the lane.
    const int id = current.rowCount() > 0 ? current.value(0, 0).asInteger() : 0;
    const std::optional<int> chosen = LaneEntryEditorHook ? LaneEntryEditorHook(relay, id) : std::nullopt;
    // No value means that no editor is installed or that it gave no choice; the stored entry and
    // the loaded lanes then stay as they are.
    if (chosen) {
        if (*chosen != id)
            SendSQLCmd(QStringLiteral("UPDATE Lanes SET %1=? WHERE HeatID=? AND LaneNr=?").arg(column),
                       { *chosen, Runs.HeatID, LaneNr });
        // The lanes are loaded again even when the entry stayed the same.
        ReloadLanes = true;
        LoadedLanesHeatID = -1;
    }
    if (Database && Database->LanesADOTable.isActive())
        Database->LanesADOTable.requery();
    DebugLog((relay ? QStringLiteral("Edit RelayTeam on Lane: ") : QStringLiteral("Edit Competitor Event on Lane: "))
             + QString::number(LaneNr));
}

// Clears both columns, so it need not know whether the event is a relay. ReloadLanes then has the
// lanes loaded again, and the boards and the video line are told only while the console is
// operational.
void TForm1::OnClearCompetitorEvent(QObject*, int LaneNr)
{
    SendSQLCmd(QStringLiteral("UPDATE Lanes SET CompetitorID=NULL, RelayTeamID=NULL WHERE HeatID=? AND LaneNr=?"),
               { Runs.HeatID, LaneNr });
    ReloadLanes = true;
    if (Database && Database->LanesADOTable.isActive())
        Database->LanesADOTable.refresh();
    if (ConsoleLink->Operational()) {
        Boards->LaneEntryCleared({ LaneNr });
        ConsoleLink->SendConsoleCommand(ConsoleCommands::VideoLaneBlank(LaneNr));
    }
    DebugLog(QStringLiteral("Clear Competitor Event on Lane: ") + QString::number(LaneNr));
}

// Nothing is stored here; the command goes to the console if it is operational, and the log line
// is written either way.
void TForm1::OnEraseBlockTimeEvent(QObject*, int LaneNr)
{
    if (ConsoleLink->Operational())
        ConsoleLink->SendConsoleCommand(ConsoleCommands::EraseBlockTime(LaneNr));
    DebugLog(QStringLiteral("erase block time lane: ") + QString::number(LaneNr));
}

void TForm1::OnLapOverTimeEvent(QObject*, int LaneNr)
{
    TLane* panel = LaneNr >= 0 && LaneNr < RunLaneCount ? LanePanels[static_cast<size_t>(LaneNr)] : nullptr;
    // A lap that is overdue counts as a warning only during a race: started, not finished, and
    // with the monitoring switched on.
    if (panel && Settings.MonitorDiffTouchpadManual && !Runs.Finished && Runs.StartTime != NoRunTime)
        panel->SetTouchesWarning(true);
}

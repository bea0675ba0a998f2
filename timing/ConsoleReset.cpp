// "INI": the console went back to heat 1 of event 1, and the window follows.

#include "shell/Unit1.h"

#include "database/FirstHeat.h"
#include "platform/MessageBoxService.h"
#include "timing/CommDialogUnit.h"

namespace {

QString logCount(int count, int heatId)
{
    return QStringLiteral("Console reset: %1 valid times of heat %2 made invalid").arg(count).arg(heatId);
}

} // namespace

// Valid times are never made invalid without the operator's Yes: first those
// of the heat shown so far, then those of the first heat when it is another.
void TForm1::ConsoleResetToFirstHeat()
{
    const int shownHeat = Runs.HeatID;
    if (shownHeat > 0 && ValidTimeCount(*Database, shownHeat) > 0) {
        if (AskDuringHandshake(Messages[90], Messages[91], platform::MB_YESNO | platform::MB_ICONQUESTION)
            == platform::IDYES) {
            DebugLog(logCount(InvalidateValidTimes(*Database, shownHeat), shownHeat));
            Database->TimesADOTable.requery();
            Database->LanesADOTable.requery();
        }
        if (Commdialog && Commdialog->isVisible())
            Commdialog->raise();
    }

    const TFirstHeat first =
        FindOrCreateFirstHeat(*Database, CurrentMeetID, CurrentSessionID, Messages[117], Messages[190] + QStringLiteral(" 1"));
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
    if (first.heatId != shownHeat && ValidTimeCount(*Database, first.heatId) > 0
        && AskDuringHandshake(Messages[90], Messages[91], platform::MB_YESNO | platform::MB_ICONQUESTION)
            == platform::IDYES)
        DebugLog(logCount(InvalidateValidTimes(*Database, first.heatId), first.heatId));

    // Loading the heat selects it in every table, creates its missing lanes
    // for the shown range and shows it on the lane panels.
    GoToLastPosition({first.meetId, first.sessionId, first.eventId, first.heatId});
    UpdateAllLanes();
}

// Export, File, "&Hy-Tek result": the heat's result file for the Hy-Tek meet
// manager, also written by the end of heat when "Hy-Tek auto result" is on.
#include "shell/Unit1.h"

#include "exchange/HyTekResultExport.h"
#include "foundations/KeTools.h"
#include "platform/AppException.h"
#include "race/LaneUnit.h"
#include "settings/SettingsTable.h"
#include "shell/MainWindowHeatHandOver.h"

namespace {

// What the result file takes of the window: the lane panels, the current
// meet, session, event and heat, and the settings.
HyTekResultFile::THeat hyTekResultHeat(const TForm1& form)
{
    HyTekResultFile::THeat heat;
    for (int lane = 0; lane < RunLaneCount; ++lane)
        if (const TLane* panel = form.LanePanels[static_cast<size_t>(lane)])
            heat.lanes[static_cast<size_t>(lane)] = { panel->GetLaneEnabled(), panel->GetStatus(), panel->GetRank() };
    if (form.Database) {
        const CompetitionDatabase& tables = *form.Database;
        heat.sessionNumber = tables.SessionADOTable.fieldOrEmpty(QStringLiteral("SessionNumber")).asInteger();
        heat.final = tables.HeatADOTable.fieldOrEmpty(QStringLiteral("Final")).asString();
        heat.timingName = tables.MeetADOTable.fieldOrEmpty(QStringLiteral("TimingName")).asString();
        heat.relayCount = tables.EventADOTable.fieldOrEmpty(QStringLiteral("RelayCount")).asInteger();
    }
    heat.version = KeTools::GetExeVersion();
    heat.countLanesFrom = form.Settings.CountLanesFrom;
    heat.numberOfLanes = form.Settings.NumberOfLanes;
    heat.precisionTouchpads = form.Settings.PrecisionTouchpads;
    heat.timingWindowStartBlocks = form.Settings.TimingWindowStartBlocks;
    heat.format = form.Settings.HyTekTimesFormat;
    return heat;
}

// Writes the file of the heat in the run store; the operator (byOperator)
// hears of every outcome, the end of heat only of a file not written.
void exportHyTekResult(TForm1& form, bool byOperator)
{
    try {
        HyTekResultExport::Export(form.Settings.HyTekExchangeShareName, form.Runs, hyTekResultHeat(form),
                                  [&form](const QString& line) { form.DebugLog(line); },
                                  [&form](const QString& line) { form.ShowMessageNB(line); },
                                  {byOperator, settings::defaultExchangeFolder(form.Core().CommonDocumentsDir)});
        return;
    } catch (const std::exception& error) {
        form.ErrorText = standardErrorText(error, QStringLiteral("TForm1::HyTekExportFileClick"));
    }
    form.DebugLog(form.ErrorText);
    form.ShowMessageNB(form.ErrorText);
}

} // namespace

void TForm1::HyTekExportFileClick(QObject*) { exportHyTekResult(*this, true); }

void TMainWindowHeatHandOver::WriteHyTekResultFile() { exportHyTekResult(form_, false); }

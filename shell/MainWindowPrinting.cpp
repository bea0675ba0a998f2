#include "shell/Unit1.h"

#include "platform/MessageBoxService.h"
#include "platform/WaitCursor.h"
#include "race/LaneUnit.h"
#include "shell/MainWindowReports.h"
#include "results/PrintRun.h"

#include <QAction>

namespace {

// The wait cursor from construction to the end of the scope, on every path.
} // namespace

void TForm1::ReportPrintFailure(const QString& text)
{
    ErrorText = text;
    DebugLog(text);
    platform::showProgramMessage(text);
}

TLanePanelSnapshot TForm1::LanePanelSnapshot() const
{
    TLanePanelSnapshot snapshot;
    for (int lane = 0; lane < RunLaneCount; ++lane)
        if (const TLane* panel = LanePanels[static_cast<size_t>(lane)])
            snapshot.places[static_cast<size_t>(lane)] = panel->GetRank();
    if (const TLane* first = LanePanels[0])
        snapshot.maxTouches = first->GetMaxTouches();
    return snapshot;
}

void TForm1::ConnectPrintMenu()
{
    for (QAction* item : {PrintCurrentEvent1, ResultofCurrentHeat1}) {
        if (!item)
            continue;
        disconnect(item, &QAction::triggered, this, nullptr);
        connect(item, &QAction::triggered, this, [this, item] { PrintCurrentEvent1Click(item); });
    }
    ConnectResultReports(*this);
}

void TForm1::PrintCurrentEvent1Click(QObject* Sender)
{
    const platform::WaitCursor waiting;
    if (!Database || !Database->isOpen()) {
        ReportPrintFailure(QStringLiteral("Nothing to print: no database is open."));
        return;
    }
    platform::DataSet& events = Database->EventADOTable;
    if (!events.isActive() || events.isEmpty()) {
        ReportPrintFailure(QStringLiteral("Nothing to print: no event is selected."));
        return;
    }

    const bool heatMode = Sender && (Sender == ResultofCurrentHeat1 || Sender == PrintHeat1);
    TPrintRun::Input input;
    input.mode = heatMode ? PrintMode::Heat : PrintMode::Event;
    input.heatId = Runs.HeatID;
    try {
        input.event.id = events.field(QStringLiteral("ID")).asInteger();
        input.event.distance = static_cast<int>(events.field(QStringLiteral("Distance")).asFloat());
        input.event.relayCount = events.field(QStringLiteral("RelayCount")).asInteger();
        input.event.stroke = events.field(QStringLiteral("Stroke")).asString();
    } catch (const std::exception& error) {
        ReportPrintFailure(QStringLiteral("Could not fill PrintResultADOTable: ") + QString::fromUtf8(error.what()));
        return;
    }

    TPrintRun run(*Database, Database->connection());
    run.onFailure = [this](const QString& text) { ReportPrintFailure(text); };
    run.Run(input, Runs, LanePanelSnapshot(), Settings, Messages);

    // The refresh must not move the navigation.
    AttachNavigationHandlers(false);
    for (platform::DataSet* table :
         {&Database->EventADOTable, &Database->HeatADOTable, &Database->LanesADOTable, &Database->TimesADOTable}) {
        try {
            if (table->isActive())
                table->refresh();
        } catch (const std::exception& error) {
            DebugLog(QString::fromUtf8(error.what()));
        }
    }
    AttachNavigationHandlers(true);

    const bool designer = Sender && (Sender == PrintHeat1 || Sender == PrintEvent1 || Sender == PrintTeamEvent1);
    if (!designer && PrintReportHook)
        PrintReportHook(Sender, run);
    run.CloseAll();
}

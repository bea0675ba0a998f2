/*
 * Turns a click on a print menu item into a print run over the window's own data. The clicked item
 * travels from the handler to the choice of the request, and lane places are copied from the
 * panels before printing starts. Failures come back through the window's error reporting.
 * ConnectPrintMenu has to run before the two result items respond.
 */
#include "shell/Unit1.h"

#include "platform/MessageBoxService.h"
#include "platform/WaitCursor.h"
#include "race/LaneUnit.h"
#include "shell/MainWindowReports.h"
#include "results/PrintRun.h"

#include <QAction>

namespace {

// The request of a menu item: the two result items and the report designers.
TPrintRequest printRequestOf(const TForm1& form, QObject* sender)
{
    // Tested first, because a null sender would otherwise equal a menu item pointer that is itself
    // null.
    if (!sender)
        return TPrintRequest::CurrentEvent;
    if (sender == form.ResultofCurrentHeat1)
        return TPrintRequest::CurrentHeat;
    if (sender == form.PrintHeat1)
        return TPrintRequest::HeatDesigner;
    if (sender == form.PrintEvent1)
        return TPrintRequest::EventDesigner;
    if (sender == form.PrintTeamEvent1)
        return TPrintRequest::TeamEventDesigner;
    return TPrintRequest::CurrentEvent;
}

// The printout of the window's database, run and lane panels, under the wait cursor.
void printResults(TForm1& form, QObject* sender)
{
    const platform::WaitCursor waiting;
    TResultPrintout printout{
        form.Database.get(),
        form.Runs,
        form.LanePanelSnapshot(),
        form.Settings,
        form.Messages,
        [&form](const QString& text) { form.ReportPrintFailure(text); },
        [&form](const std::function<void()>& step) {
            // The step runs with the navigation handlers detached, and they are attached again as
            // soon as it returns.
            form.AttachNavigationHandlers(false);
            step();
            form.AttachNavigationHandlers(true);
        },
        {},
        form.Core().Logger(),
    };
    if (form.PrintReportHook)
        printout.report = [&form, sender](TPrintRun& run) { form.PrintReportHook(sender, run); };
    printout.Print(printRequestOf(form, sender));
}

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
    // A lane without a panel keeps the snapshot's default place.
    for (int lane = 0; lane < RunLaneCount; ++lane)
        if (const TLane* panel = LanePanels[static_cast<size_t>(lane)])
            snapshot.places[static_cast<size_t>(lane)] = panel->GetRank();
    // One touch count serves the whole run, read from the first panel.
    if (const TLane* first = LanePanels[0])
        snapshot.maxTouches = first->GetMaxTouches();
    return snapshot;
}

void TForm1::ConnectPrintMenu()
{
    for (QAction* item : {PrintCurrentEvent1, ResultofCurrentHeat1}) {
        if (!item)
            continue;
        // Without this, a second call would make one click print twice.
        disconnect(item, &QAction::triggered, this, nullptr);
        connect(item, &QAction::triggered, this, [this, item] { PrintCurrentEvent1Click(item); });
    }
    ConnectResultReports(*this);
}

void TForm1::PrintCurrentEvent1Click(QObject* Sender) { printResults(*this, Sender); }

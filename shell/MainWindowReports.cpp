/*
 * Prints and previews the result reports and opens their templates for editing.
 * ConnectResultReports ties the menu items and the window's print hook to three paths: the event
 * or heat report, the time protocol of the run's heat, and the template designers. All three take
 * their report object from one TResultReports kept on the window, so a layout loaded by one path
 * is the layout the next one finds. The two printing paths build an export name, fill the layout
 * from the database for the selected rows and hand the result to showReport. Exceptions end in
 * each path's own handler and reach the operator through ReportPrintFailure.
 */
#include "shell/MainWindowReports.h"

#include "shell/Unit1.h"

#include "database/RowId.h"
#include "foundations/KeDB.h"
#include "platform/ReportOutput.h"
#include "platform/ReportTemplate.h"
#include "platform/ShellOpen.h"
#include "platform/WaitCursor.h"
#include "platform/WholeFileSave.h"
#include "results/HeatProtocol.h"
#include "results/ResultReports.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include <functional>

namespace {

// Gives an empty text when the table is closed or has no row, so an export name can be put
// together without a complete selection.
QString currentText(platform::DataSet& table, const QString& column)
{
    return table.isActive() && !table.isEmpty() ? table.field(column).asString() : QString();
}

const QString kReportFailed = QStringLiteral("Error while showing frxReportCurrentEvent: ");

// What the report printouts keep on the main window for the whole session:
// the three report objects with the layout loaded last, and the default
// export name of the last report. A child of the window, found by its name.
class TResultReports : public QObject {
public:
    explicit TResultReports(TForm1* window)
        : QObject(window)
    {
        // Must stay equal to the name reportsOf searches for; otherwise each call would create
        // another object and the loaded layouts would be lost.
        setObjectName(QStringLiteral("ResultReports"));
    }

    // Null until reportObjectNamed is first asked for it; the same holds for the two below.
    std::unique_ptr<platform::ReportObject> frxReportCurrentEvent;
    std::unique_ptr<platform::ReportObject> frxReportCurrentHeat;
    std::unique_ptr<platform::ReportObject> frxReportPrintProtocol;
    QString ReportExportFileName;
};

// Creates the object on the first call and returns the same one afterwards. The window owns it as
// its QObject parent, so nothing here deletes it. The class has no meta-object of its own, so the
// name alone tells it apart: no other direct child of the window may use that name.
TResultReports& reportsOf(TForm1& form)
{
    auto* reports = form.findChild<TResultReports*>(QStringLiteral("ResultReports"), Qt::FindDirectChildrenOnly);
    return reports ? *reports : *new TResultReports(&form);
}

// Any name other than the heat's or the protocol's gets the event report object.
platform::ReportObject& reportObjectNamed(TForm1& form, const QString& objectName)
{
    TResultReports& reports = reportsOf(form);
    std::unique_ptr<platform::ReportObject>* slot = &reports.frxReportCurrentEvent;
    QString layout = QStringLiteral("PrintResultEvent");
    if (objectName == u"frxReportCurrentHeat") {
        slot = &reports.frxReportCurrentHeat;
        layout = QStringLiteral("PrintResultHeat");
    } else if (objectName == u"frxReportPrintProtocol") {
        slot = &reports.frxReportPrintProtocol;
        layout = QStringLiteral("HeatProtocol");
    }
    // The built-in layout is used only at creation. Later calls return the object with whatever
    // layout was loaded into it since.
    if (!*slot)
        *slot = std::make_unique<platform::ReportObject>(objectName, platform::builtInReportTemplate(layout));
    return **slot;
}

// To the preview, or straight to the printer when "Show printing dialog" is off.
void showReport(TForm1& form, const platform::FilledReport& report, const QString& exportName)
{
    // Only the preview receives the export name; direct printing has no use for it.
    if (form.Settings.ShowPrintingDialog) {
        platform::reportOutputService().preview(report, exportName);
        return;
    }
    if (!platform::reportOutputService().print(report))
        form.ReportPrintFailure(QStringLiteral("No printer is installed: the report was not printed."));
}

// Takes the current row of each table. Without a database the selection is returned as
// constructed.
TReportSelection currentReportSelection(TForm1& form)
{
    TReportSelection selection;
    if (!form.Database)
        return selection;
    selection.meetId = CurrentRowId(form.Database->MeetADOTable);
    selection.sessionId = CurrentRowId(form.Database->SessionADOTable);
    selection.eventId = CurrentRowId(form.Database->EventADOTable);
    selection.heatId = CurrentRowId(form.Database->HeatADOTable);
    return selection;
}

// The event report, or the heat report for ResultofCurrentHeat1, with the
// template of the settings when its file exists (step 8 of the print run).
void printResultReport(TForm1& form, QObject* Sender)
{
    if (!form.Database)
        return;
    try {
        // A null sender, or any other than this menu item, means the event report.
        const bool heat = Sender && Sender == form.ResultofCurrentHeat1;
        platform::ReportObject& report = reportObjectNamed(form, heat ? QStringLiteral("frxReportCurrentHeat")
                                                                      : QStringLiteral("frxReportCurrentEvent"));
        // The heat report is chosen first, whatever the count. Otherwise a RelayCount of 4 takes
        // the team template and 1 the event template.
        const int relayCount = form.Database->EventADOTable.field(QStringLiteral("RelayCount")).asInteger();
        report.loadIfExists(heat ? form.Core().PrintHeatResultReportFileName
                                 : relayCount >= 2 ? form.Core().PrintTeamEventResultReportFileName
                                                   : form.Core().PrintEventResultReportFileName);
        // A reference into the window's object, so the name outlasts this call, even when filling
        // the report fails afterwards.
        QString& exportName = reportsOf(form).ReportExportFileName;
        exportName = ReportExportName({currentText(form.Database->MeetADOTable, QStringLiteral("Name")),
                                       currentText(form.Database->SessionADOTable, QStringLiteral("SessionName")),
                                       currentText(form.Database->EventADOTable, QStringLiteral("SwimStyleName"))});
        const platform::FilledReport filled =
            report.layout().fill(ResultReportData(*form.Database, currentReportSelection(form)), ResultStyleRules());
        showReport(form, filled, exportName);
    } catch (const std::exception& error) {
        // The cast gives null for foreign exceptions; their what() is then read as UTF-8.
        const auto* own = dynamic_cast<const AppException*>(&error);
        form.ReportPrintFailure(kReportFailed + (own ? own->message() : QString::fromUtf8(error.what())));
    }
}

// The time protocol of the run's heat.
void protocolOfCurrentHeat(TForm1& form)
{
    const platform::WaitCursor waiting;
    if (!form.Database || !form.Database->isOpen()) {
        form.ReportPrintFailure(QStringLiteral("Nothing to print: no database is open."));
        return;
    }
    try {
        platform::DataSet& events = form.Database->EventADOTable;
        QString& exportName = reportsOf(form).ReportExportFileName;
        exportName = ReportExportName({currentText(form.Database->MeetADOTable, QStringLiteral("Name")),
                                       currentText(form.Database->SessionADOTable, QStringLiteral("SessionName")),
                                       currentText(events, QStringLiteral("SwimStyleName")),
                                       currentText(form.Database->HeatADOTable, QStringLiteral("Name")),
                                       currentText(form.Database->HeatADOTable, QStringLiteral("HeatNumber"))});
        THeatProtocol protocol(*form.Database, form.Database->connection());
        // Without a current event row the relay count passed on is 1 and the stroke is empty.
        protocol.Build(form.Runs, currentText(events, QStringLiteral("Stroke")),
                       events.isActive() && !events.isEmpty() ? events.field(QStringLiteral("RelayCount")).asInteger() : 1,
                       form.Settings);

        // Refreshing moves through the tables, so the navigation handlers are detached first and
        // do not react to each one. Closed tables are skipped, not opened.
        form.AttachNavigationHandlers(false);
        for (platform::DataSet* table :
             {&form.Database->HeatADOTable, &form.Database->LanesADOTable, &form.Database->TimesADOTable})
            if (table->isActive())
                table->refresh();
        form.AttachNavigationHandlers(true);

        TReportSelection selection = currentReportSelection(form);
        // The operator may have moved to another heat, so the heat comes from the run, while meet,
        // session and event stay those of the current rows.
        selection.heatId = form.Runs.HeatID;
        // No template file is loaded here: the protocol is laid out with the built-in HeatProtocol
        // layout.
        const platform::FilledReport filled = reportObjectNamed(form, QStringLiteral("frxReportPrintProtocol"))
                                                  .layout()
                                                  .fill(ProtocolReportData(*form.Database, selection), ProtocolRules());
        showReport(form, filled, exportName);
    } catch (const std::exception& error) {
        // An exception during the refresh would otherwise leave the navigation detached.
        form.AttachNavigationHandlers(true);
        const auto* own = dynamic_cast<const AppException*>(&error);
        form.ReportPrintFailure(own ? own->standardText()
                                    : QStringLiteral("Could not open PrintProtocolADOTable: ")
                                        + QString::fromUtf8(error.what()));
    }
}

// A report designer: the template in the desktop's editor, with the work
// tables built first when they are missing.
void openReportDesigner(TForm1& form, QAction* item, const QString& templatePath, const QString& objectName,
                        const QString& failurePrefix)
{
    try {
        // This is the object the printouts use, so the template loaded here also replaces their
        // layout.
        platform::ReportObject& report = reportObjectNamed(form, objectName);
        report.loadIfExists(templatePath);

        KeDB tables;
        if (form.Database)
            tables.Connection = form.Database->connection();
        // Once one table is found missing, the remaining ones are not looked up.
        bool present = true;
        for (const QString& table :
             {QStringLiteral("PrintResults"), QStringLiteral("PrintIntermediates"), QStringLiteral("PrintResultsOrderedByLane")})
            if (present && !tables.TableExists(table))
                present = false;
        if (!present)
            form.PrintCurrentEvent1Click(item);

        // The editor opens the template file; the layout in use is written
        // there first when the installation has none.
        if (!QFileInfo(templatePath).isFile()) {
            // The template's folder may not exist yet, and the save below needs it.
            QDir().mkpath(QFileInfo(templatePath).absolutePath());
            QString error;
            if (!platform::saveWholeFile(templatePath, report.layout().text().toUtf8(), error))
                throw platform::EReportError(QStringLiteral("Could not write ") + templatePath + QStringLiteral(": ")
                                             + error);
        }
        // Returns without waiting for the edit to be finished; the changes count from the next
        // printout, as printResultReport loads its template every time.
        if (!platform::shellOpenService().open(templatePath))
            form.ReportPrintFailure(QStringLiteral("Nothing on this computer opens the template ") + templatePath
                                    + QStringLiteral(": change it with a text editor."));
    } catch (const std::exception& error) {
        const auto* own = dynamic_cast<const AppException*>(&error);
        form.ReportPrintFailure(failurePrefix + (own ? own->message() : QString::fromUtf8(error.what())));
    }
}

} // namespace

void ConnectResultReports(TForm1& form)
{
    auto connectItem = [&form](QAction* item, std::function<void()> handler) {
        if (!item)
            return;
        // Drops every earlier connection from this item to the window, so a repeated call does not
        // make one click run the handler twice.
        QObject::disconnect(item, &QAction::triggered, &form, nullptr);
        QObject::connect(item, &QAction::triggered, &form, std::move(handler));
    };
    // The handlers run long after this call, so they capture this pointer by value.
    TForm1* window = &form;
    connectItem(form.ProtocolOfCurrentHeat1, [window] { protocolOfCurrentHeat(*window); });
    // The template path is read at the click, not here, so a path changed later is respected.
    connectItem(form.PrintEvent1, [window] {
        openReportDesigner(*window, window->PrintEvent1, window->Core().PrintEventResultReportFileName,
                           QStringLiteral("frxReportCurrentEvent"), QStringLiteral("Print Event Report Editor crashed: "));
    });
    // Shares the report object of the event designer; only the template path and the failure text
    // differ.
    connectItem(form.PrintTeamEvent1, [window] {
        openReportDesigner(*window, window->PrintTeamEvent1, window->Core().PrintTeamEventResultReportFileName,
                           QStringLiteral("frxReportCurrentEvent"), QStringLiteral("Team Event Report Editor crashed: "));
    });
    connectItem(form.PrintHeat1, [window] {
        openReportDesigner(*window, window->PrintHeat1, window->Core().PrintHeatResultReportFileName,
                           QStringLiteral("frxReportCurrentHeat"), QStringLiteral("Print Heat Report Editor crashed: "));
    });
    // The run itself is ignored: the report follows the database's current rows and the sender.
    form.PrintReportHook = [window](QObject* sender, TPrintRun&) { printResultReport(*window, sender); };
}


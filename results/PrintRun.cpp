/*
 * Prepares the work tables of a result printout and hands them to the report.
 * TResultPrintout::Print checks that an event is selected, turns the menu request into a mode, and
 * starts a TPrintRun. The run recreates the tables, fills them from the stored times of the
 * highest valid touch number, opens them and lets TResultCompletion finish them. That touch
 * number, kept in finalTouch_, links the fill with the completion. The tables stay open for the
 * report and are closed after it.
 */
#include "results/PrintRun.h"

#include "database/CompetitionDatabase.h"
#include "foundations/KeDB.h"
#include "platform/AppException.h"

namespace {

const QString kCreateFailed = QStringLiteral("Could not create PrintResultADOTable: ");
const QString kFillFailed = QStringLiteral("Could not fill PrintResultADOTable: ");
const QString kOpenResultsFailed = QStringLiteral("Could not open PrintResultADOTable: ");
const QString kOpenIntermediatesFailed = QStringLiteral("Could not open PrintIntermediatesADOTable: ");
const QString kProcessingFailed = QStringLiteral("Error while processing PrintResultADOTable: ");

// The conditions every fill statement shares; the event, the heat (heat mode)
// and F are bound. Of a lane's valid final touches only the one stored last
// is taken, the time its panel shows.
QString commonConditions(PrintMode mode)
{
    // The marker %1 takes the extra join, which must end in a blank because WHERE follows
    // directly. The question marks stand in the order event, heat (heat mode only), touch number,
    // and fill binds its values in that order. The subselect repeats the outer status, channel and
    // number conditions: if a lane has matching touches with ID 41 and 57, only 57 yields a row.
    return QStringLiteral(" FROM Times JOIN Lanes ON Times.LaneID = Lanes.ID JOIN Heat ON Lanes.HeatID = Heat.ID "
                          "JOIN Event ON Heat.EventID = Event.ID %1WHERE Event.ID = ?")
        + (mode == PrintMode::Heat ? QStringLiteral(" AND Heat.ID = ?") : QString())
        + QStringLiteral(" AND Times.Status = 'V' AND Times.Invers = 'N' AND Times.Channel IN ('T', 'C') "
                         "AND Times.RelayNr = ? AND Lanes.Enabled <> 0 AND (Lanes.Status IS NULL OR Lanes.Status = '') "
                         "AND Times.ID = (SELECT MAX(Last.ID) FROM Times AS Last WHERE Last.LaneID = Times.LaneID "
                         "AND Last.Status = 'V' AND Last.Invers = 'N' AND Last.Channel IN ('T', 'C') "
                         "AND Last.RelayNr = Times.RelayNr)");
}

// The parts in which the fill statements differ. Target and source columns must agree in number
// and order, and both lists start with a comma because they are appended to the fixed columns.
struct FillStatement {
    QString targetColumns;
    QString sourceColumns;
    QString join;
    QString condition;
};

QString fillStatement(PrintMode mode, const FillStatement& fill)
{
    return QStringLiteral("INSERT INTO PrintResultsTemp (Distance, HeatNumber, HeatID, LaneNr, LaneID, EndTimeInt, "
                          "TimeChanged")
        + fill.targetColumns
        + QStringLiteral(") SELECT Event.Distance, Heat.HeatNumber, Heat.ID, Lanes.LaneNr, Lanes.ID, Times.DayTime, "
                         "Times.Channel")
        + fill.sourceColumns + commonConditions(mode).arg(fill.join) + fill.condition;
}

} // namespace

TPrintRun::TPrintRun(TSqlRunner& sql, QSqlDatabase connection)
    : sql_(sql)
    , connection_(std::move(connection))
{
    tables_.setConnection(connection_);
}

// An AppException carries its own message text; for other exceptions what() is read as UTF-8.
// Without a handler the failure is dropped and the run still goes on.
void TPrintRun::report(const QString& prefix, const std::exception& failure)
{
    const auto* known = dynamic_cast<const AppException*>(&failure);
    if (onFailure)
        onFailure(prefix + (known ? known->message() : QString::fromUtf8(failure.what())));
}

void TPrintRun::Run(const Input& input, const TRuns& runs, const TLanePanelSnapshot& panels,
                    const TSettings& settings, const TMainTexts& texts)
{
    // Data sets left open by an earlier run would still be reading the tables that createTables is
    // about to drop.
    tables_.closeAll();
    // Reset first, so that a fill that finds no touch or fails early leaves -1 and not the number
    // of the last run.
    finalTouch_ = -1;
    const bool transaction = connection_.isOpen() && connection_.transaction();

    try {
        createTables();
    } catch (const std::exception& failure) {
        report(kCreateFailed, failure);
    }
    try {
        fill(input);
    } catch (const std::exception& failure) {
        report(kFillFailed, failure);
    }
    // Only the results table decides whether the completion runs; if the intermediates fail to
    // open, that is reported and the completion is still tried.
    bool resultsOpen = false;
    try {
        tables_.PrintResultADOTable.open();
        resultsOpen = true;
    } catch (const std::exception& failure) {
        report(kOpenResultsFailed, failure);
    }
    try {
        tables_.PrintIntermediatesADOTable.open();
    } catch (const std::exception& failure) {
        report(kOpenIntermediatesFailed, failure);
    }
    try {
        // Thrown inside the try, so a closed results table is reported the same way as a failure
        // of the completion itself.
        if (!resultsOpen)
            throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
        TResultCompletion completion(sql_, tables_, runs, panels, settings, texts);
        completion.Run(input.event, finalTouch_);
    } catch (const std::exception& failure) {
        report(kProcessingFailed, failure);
    }

    // The commit follows failed steps as well: nothing is rolled back, and the rows written before
    // a failure are kept.
    if (transaction)
        connection_.commit();
}

void TPrintRun::createTables()
{
    KeDB tables;
    tables.Connection = connection_;
    // Each table is looked up before its DROP, because on a first run there is nothing to drop and
    // the statement would fail. This also removes a PrintResultsTemp left behind when an earlier
    // fill broke off.
    for (const QString& table : {printtables::Results, printtables::ResultsTemp, printtables::ResultsByLane})
        if (tables.TableExists(table))
            sql_.Command(QStringLiteral("DROP TABLE ") + table + QLatin1Char(';'));
    sql_.Command(printtables::CreateResults());
    sql_.Command(printtables::CreateResultsOrderedByLane());
    sql_.Command(printtables::CreateResultsTemp());
    if (tables.TableExists(printtables::Intermediates))
        sql_.Command(QStringLiteral("DROP TABLE PrintIntermediates;"));
    sql_.Command(printtables::CreateIntermediates());
    sql_.Command(printtables::CreateIntermediatesIndex());
}

void TPrintRun::fill(const Input& input)
{
    const TSqlRows f = input.mode == PrintMode::Heat
        ? sql_.Query(QStringLiteral("SELECT MAX(Times.RelayNr) FROM Times JOIN Lanes ON Times.LaneID = Lanes.ID "
                                    "WHERE Times.Status = 'V' AND Lanes.HeatID = ?"),
                     {input.heatId})
        : sql_.Query(QStringLiteral("SELECT MAX(Times.RelayNr) FROM Times JOIN Lanes ON Times.LaneID = Lanes.ID "
                                    "JOIN Heat ON Lanes.HeatID = Heat.ID WHERE Times.Status = 'V' AND Heat.EventID = ?"),
                     {input.event.id});
    // MAX over no rows still returns one row, holding null. In that case finalTouch_ stays -1 and
    // PrintResults stays empty.
    if (!RowIsNull(f, 0, 0) && !f.isEmpty()) {
        finalTouch_ = RowInt(f, 0, 0);
        // Both fill statements get these same values, so neither may add a question mark of its
        // own.
        QVariantList values{input.event.id};
        if (input.mode == PrintMode::Heat)
            values.append(input.heatId);
        values.append(finalTouch_);

        std::array<FillStatement, 2> statements;
        // The two statements split the lanes without overlap: the first takes those whose
        // competitor exists, the second the rest. A null CompetitorID equals nothing, so NOT
        // EXISTS holds and the lane comes in through the second statement, with the personal
        // columns left unset.
        if (input.event.relayCount < 2) {
            statements = {
                FillStatement{QStringLiteral(", CompetitorID, FirstName, LastName, Gender, Nation, Club, Birthday"),
                              QStringLiteral(", Competitors.ID, Competitors.FirstName, Competitors.LastName, "
                                             "Competitors.Gender, Competitors.Nation, Competitors.Club, "
                                             "Competitors.Birthday"),
                              QStringLiteral("JOIN Competitors ON Competitors.ID = Lanes.CompetitorID "), QString()},
                // A lane without a competitor, or whose competitor is gone, is still printed.
                FillStatement{QString(), QString(), QString(),
                              QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM Competitors WHERE Competitors.ID = "
                                             "Lanes.CompetitorID)")},
            };
        } else {
            // Relays are split in the same way by RelayTeam; the team's name goes into the Club
            // column.
            statements = {
                FillStatement{QStringLiteral(", RelayTeamID, Gender, Club"),
                              QStringLiteral(", RelayTeam.ID, RelayTeam.Gender, RelayTeam.TeamName"),
                              QStringLiteral("JOIN RelayTeam ON RelayTeam.ID = Lanes.RelayTeamID "), QString()},
                FillStatement{QString(), QString(), QString(),
                              QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM RelayTeam WHERE RelayTeam.ID = "
                                             "Lanes.RelayTeamID)")},
            };
        }
        for (const FillStatement& statement : statements)
            sql_.Command(fillStatement(input.mode, statement), values);

        const QString columns = printtables::ResultColumns().join(QStringLiteral(", "));
        // One column list serves both sides of the copy, so the columns cannot get out of step.
        // Rows are inserted by time, and equal times keep the order in which the temporary table
        // received them.
        sql_.Command(QStringLiteral("INSERT INTO PrintResults (") + columns + QStringLiteral(") SELECT ") + columns
                     + QStringLiteral(" FROM PrintResultsTemp ORDER BY EndTimeInt, ID"));
    }
    // The temporary table also goes when no touch was found, since createTables made it
    // regardless.
    KeDB tables;
    tables.Connection = connection_;
    if (tables.TableExists(printtables::ResultsTemp))
        sql_.Command(QStringLiteral("DROP TABLE PrintResultsTemp;"));
}

TPrintChoice PrintChoiceOf(TPrintRequest request)
{
    switch (request) {
    case TPrintRequest::CurrentEvent:
        return {PrintMode::Event, true};
    case TPrintRequest::CurrentHeat:
        return {PrintMode::Heat, true};
    case TPrintRequest::EventDesigner:
    case TPrintRequest::TeamEventDesigner:
        return {PrintMode::Event, false};
    case TPrintRequest::HeatDesigner:
        return {PrintMode::Heat, false};
    }
    // Reached only by a value outside the enumeration; the defaults then mean the whole event,
    // with a report.
    return {};
}

// Needs onFailure and quietly to be set, as both are called without a check; only report may be
// empty.
void TResultPrintout::Print(TPrintRequest request)
{
    if (!database || !database->isOpen()) {
        onFailure(QStringLiteral("Nothing to print: no database is open."));
        return;
    }
    platform::DataSet& events = database->EventADOTable;
    if (!events.isActive() || events.isEmpty()) {
        onFailure(QStringLiteral("Nothing to print: no event is selected."));
        return;
    }

    const TPrintChoice choice = PrintChoiceOf(request);
    TPrintRun::Input input;
    input.mode = choice.mode;
    input.heatId = runs.HeatID;
    // The event is read before any work table is touched, so a field that cannot be read ends the
    // printout with the tables of the last run intact. Distance is read as a floating-point number
    // and loses any fraction: 50.0 becomes 50.
    try {
        input.event.id = events.field(QStringLiteral("ID")).asInteger();
        input.event.distance = static_cast<int>(events.field(QStringLiteral("Distance")).asFloat());
        input.event.relayCount = events.field(QStringLiteral("RelayCount")).asInteger();
        input.event.stroke = events.field(QStringLiteral("Stroke")).asString();
    } catch (const std::exception& error) {
        onFailure(kFillFailed + QString::fromUtf8(error.what()));
        return;
    }

    // The database is the statement runner and also supplies the connection, so the run's
    // transaction covers the statements it sends.
    TPrintRun run(*database, database->connection());
    run.onFailure = onFailure;
    run.Run(input, runs, panels, settings, texts);

    quietly([this] {
        for (platform::DataSet* table : {&database->EventADOTable, &database->HeatADOTable,
                                         &database->LanesADOTable, &database->TimesADOTable}) {
            // Each table has its own try, so one that fails to refresh is logged and the remaining
            // ones still get their turn.
            try {
                if (table->isActive())
                    table->refresh();
            } catch (const std::exception& error) {
                log(QString::fromUtf8(error.what()));
            }
        }
    });

    // The report has to finish with the run inside this call: the work tables are closed right
    // after it, and run ends with this method.
    if (choice.report && report)
        report(run);
    run.CloseAll();
}

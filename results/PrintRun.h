#pragma once

#include "database/SqlRunner.h"
#include "platform/LogSink.h"
#include "results/PrintTables.h"
#include "results/ResultCompletion.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

class CompetitionDatabase;

// Whether a print run takes the rows of the heat held in the run store or of
// every heat of the selected event.
enum class PrintMode { Event, Heat };

// Steps 2 to 7 of a result printout: the work tables are dropped, created,
// filled from the stored times of the event (or of the run's heat), opened,
// completed and ranked. Steps 3 to 6 run in one transaction.
//
// A failing statement is reported by the runner and the run goes on. Any
// other failure ends its step: its text (the step's prefix and the message)
// goes to onFailure, and the run goes on with the next step, so a report
// still gets what the tables hold.
class TPrintRun {
public:
    TPrintRun(TSqlRunner& sql, QSqlDatabase connection);

    std::function<void(const QString& text)> onFailure;

    struct Input {
        PrintMode mode = PrintMode::Event;
        TPrintEvent event;
        int heatId = 0;  // the run store's heat (heat mode)
    };

    // Runs steps 2 to 6; refresh (step 7) is the caller's, after it.
    void Run(const Input& input, const TRuns& runs, const TLanePanelSnapshot& panels, const TSettings& settings,
             const TMainTexts& texts);

    // F of the last run: the highest valid touch number, -1 when none.
    int FinalTouch() const { return finalTouch_; }

    // The work tables, open after Run until CloseAll.
    TPrintDataSets& Tables() { return tables_; }
    void CloseAll() { tables_.closeAll(); }

private:
    void createTables();
    void fill(const Input& input);
    void openTables();
    void report(const QString& prefix, const std::exception& failure);

    TSqlRunner& sql_;
    QSqlDatabase connection_;
    TPrintDataSets tables_;
    int finalTouch_ = -1;
};

// The menu item a result printout is asked for from.
enum class TPrintRequest {
    CurrentEvent,       // the selected event's result
    CurrentHeat,        // the result of the run's heat
    EventDesigner,      // a report designer: the work tables only
    TeamEventDesigner,
    HeatDesigner,
};

// What a request prints: the rows of the run's heat or of every heat of the
// event, and whether the report follows the work tables.
struct TPrintChoice {
    PrintMode mode = PrintMode::Event;
    bool report = true;
};
TPrintChoice PrintChoiceOf(TPrintRequest request);

// A result printout asked for from the menu, with what it needs of the
// program around it: the print run on the selected event, the navigation's
// tables refreshed, and the report.
struct TResultPrintout {
    CompetitionDatabase* database = nullptr; // null while there is none
    const TRuns& runs;
    TLanePanelSnapshot panels;
    const TSettings& settings;
    const TMainTexts& texts;
    // A printout's failure: nothing to print, or a step that failed.
    std::function<void(const QString& text)> onFailure;
    // Runs a step without the navigation following the tables it refreshes.
    std::function<void(const std::function<void()>& step)> quietly;
    // The report step, with the filled work tables open; empty: no report.
    std::function<void(TPrintRun& run)> report;
    LogSink log;

    // Nothing without an open database and a selected event.
    void Print(TPrintRequest request);
};

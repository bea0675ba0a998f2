#pragma once

#include "database/SqlRunner.h"
#include "results/PrintTables.h"
#include "results/ResultCompletion.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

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

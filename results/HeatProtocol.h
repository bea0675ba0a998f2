#pragma once

#include "database/SqlRunner.h"
#include "foundations/Runs.h"

#include <QSqlDatabase>
#include <QString>

struct TSettings;

// The time protocol of a heat: the work table PrintProtocol with every time
// recorded for the heat from the start minus the start-block window on, in
// order of time since the start, each with its display text.
//
// The heat is the one held in the run store, for the start, the rows and the
// takeover times alike. Across midnight the window and the order use the
// time since the start, wrapped into the day.
class THeatProtocol {
public:
    THeatProtocol(TSqlRunner& sql, QSqlDatabase connection);

    // Rebuilds and fills the table. Without a valid start it stays empty.
    void Build(const TRuns& runs, const QString& stroke, int relayCount, const TSettings& settings);

    static const QString CreateTable;

private:
    TSqlRunner& sql_;
    QSqlDatabase connection_;
};

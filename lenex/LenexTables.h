#pragma once

#include "platform/DataSet.h"

#include <QSqlDatabase>
#include <QString>

#include <vector>

// The Lenex import's own view of the competition database: one table per
// database table it writes, linked master to detail in the order meet,
// session, event, heat, lane (and relay team, relay member), plus the query
// of its ad-hoc statements. They have no connection of their own: whoever
// starts an import attaches them to the main window's connection and opens
// them, and closes them afterwards.
// The events, heats and lanes keep what they read for each session, event
// and heat while open, as nothing but the import writes those tables then.
class TLenexTables {
public:
    TLenexTables();
    TLenexTables(const TLenexTables&) = delete;
    TLenexTables& operator=(const TLenexTables&) = delete;

    // Attaches every table and the query to the connection, in the order
    // records, meet, session, event, heat, lanes, competitors, age group,
    // relay team, relay set, nation, query.
    void Attach(const QSqlDatabase& connection);
    QSqlDatabase Connection() const { return RecordsADOTable.connection(); }

    // The eleven tables, master before detail.
    std::vector<platform::DataSet*> Tables();
    // Opens those not open yet; closes all of them and the query.
    void Open();
    void Close();
    // Reads every open table again (after a rollback), masters first.
    void Reread();

    platform::DataSet MeetADOTable;
    platform::DataSet SessionADOTable;
    platform::DataSet EventADOTable;
    platform::DataSet HeatADOTable;
    platform::DataSet LanesADOTable;
    platform::DataSet CompetitorsADOTable;
    platform::DataSet AgeGroupADOTable;
    platform::DataSet RelayTeamADOTable;
    platform::DataSet RelaySetADOTable;
    platform::DataSet NationADOTable;
    platform::DataSet RecordsADOTable;
    platform::DataSet SQLADOQuery1;

private:
    // The levels that keep the rows they read per master row.
    std::vector<platform::DataSet*> KeepingLevels();
};

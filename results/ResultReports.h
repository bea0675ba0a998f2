#pragma once

#include "database/SqlRunner.h"
#include "platform/ReportTemplate.h"

#include <QString>
#include <QStringList>

// What the result printouts give the report engine: the data sets under
// their report names, the colour rules of the layouts and the default name
// of the exported files.

// The rows a report reads of the current meet, session, event and heat.
struct TReportSelection {
    int meetId = 0;
    int sessionId = 0;
    int eventId = 0;
    int heatId = 0;
};

// The meet's row as the reports print it: a meet without its EntryDate (an
// imported or a new one) is dated by its first session.
platform::RowSet MeetWithItsDate(TSqlRunner& sql, int meetId);
// "Meet", "Session", "Event" and "Heat" as single rows.
void AddSelectionData(platform::ReportData& data, TSqlRunner& sql, const TReportSelection& selection);
// The event and heat reports' work tables: "PrintResultTable" by race time,
// "PrintIntermediates" linked by LaneID, "PrintResultsOrderedByLaneADOTable"
// by lane number.
platform::ReportData ResultReportData(TSqlRunner& sql, const TReportSelection& selection);
// The protocol's "PrintProtocolTable" in its order.
platform::ReportData ProtocolReportData(TSqlRunner& sql, const TReportSelection& selection);

// Negative times marked red, the backup rule for backup and button cells.
platform::ReportStyleRules ResultStyleRules();
// The protocol's words for channels, sides and states, and its striped rows.
platform::ReportStyleRules ProtocolRules();

// The background of a backup or button cell: aqua when empty, light grey
// when it lies less than 0.3 s from the end time, else red.
QString BackupCellStyle(const QString& backup, const QString& endTime);

// The parts joined with "-" as a file name: "/", "\" and control
// characters become "_".
QString ReportExportName(const QStringList& parts);

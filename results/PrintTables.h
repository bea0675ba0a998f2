#pragma once

#include "platform/DataSet.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The work tables of the result printouts. Every print run drops and creates
// them again, fills them from the meet tables and completes them; the reports
// and the report designers read them afterwards.
namespace printtables {

inline const QString Results = QStringLiteral("PrintResults");
inline const QString ResultsTemp = QStringLiteral("PrintResultsTemp");
inline const QString ResultsByLane = QStringLiteral("PrintResultsOrderedByLane");
inline const QString Intermediates = QStringLiteral("PrintIntermediates");

// CREATE TABLE statements with the columns in their order.
QString CreateResults();
QString CreateResultsOrderedByLane();
QString CreateResultsTemp();
QString CreateIntermediates();
// The index of the intermediates' link to their result, which each result
// row's intermediates are read by.
QString CreateIntermediatesIndex();

// The columns a result table shares with the others (all but ID and Rank),
// in the order of PrintResultsTemp.
const QStringList& ResultColumns();

} // namespace printtables

// The main window's data sets over the work tables: the results in ID order,
// their intermediates (linked to the current result by LaneID) and the
// lane-ordered copy.
struct TPrintDataSets {
    TPrintDataSets();
    TPrintDataSets(const TPrintDataSets&) = delete;
    TPrintDataSets& operator=(const TPrintDataSets&) = delete;

    void setConnection(const QSqlDatabase& connection);
    // Closes the three data sets that are open.
    void closeAll();

    platform::DataSet PrintResultADOTable;
    platform::DataSource PrintResultADOTableDataSource;
    platform::DataSet PrintIntermediatesADOTable;
    platform::DataSet PrintResultsOrderedByLaneADOTable;
};

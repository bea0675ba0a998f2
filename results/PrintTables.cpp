/*
 * Builds the SQL text that creates the printout work tables and binds the data sets that read
 * them. Each statement comes from one shared frame that adds the ID column, and the three result
 * tables also share their tail of columns, so a column added to the tail reaches all three.
 * Nothing here runs a statement. The data sets get their table names on construction and need
 * setConnection before use.
 */
#include "results/PrintTables.h"

namespace printtables {

namespace {

// Both types start with a space because they replace %1 and %2 directly after a column name.
const QString kTextColumn = QStringLiteral(" VARCHAR (15)");
const QString kNameColumn = QStringLiteral(" VARCHAR (255)");

// The columns after LaneID, the same in all three result tables.
QString tailColumns()
{
    return QStringLiteral("CompetitorID INTEGER, RelayTeamID INTEGER, ReactionTime%1, BackupTime%1, BTN1%1, BTN2%1, "
                          "BTN3%1, EndTime%1, TimeChanged CHAR(1), EndTimeInt INTEGER, ForceTime%1, FirstName%2, "
                          "LastName%2, Gender%2, Nation%2, Club%2, Birthday DATE")
        .arg(kTextColumn, kNameColumn);
}

QString create(const QString& table, const QString& columns)
{
    return QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (ID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, ")
        + columns + QStringLiteral(");");
}

} // namespace

QString CreateResults()
{
    return create(Results, QStringLiteral("Distance INTEGER, HeatNumber INTEGER, HeatID INTEGER, Rank INTEGER, "
                                          "LaneNr INTEGER, LaneID INTEGER, ")
                               + tailColumns());
}

QString CreateResultsOrderedByLane()
{
    // LaneNr and Rank stand in the opposite order to PrintResults, so rows must be copied between
    // the tables by column name, not by position.
    return create(ResultsByLane, QStringLiteral("Distance INTEGER, HeatNumber INTEGER, HeatID INTEGER, LaneNr INTEGER, "
                                                "Rank INTEGER, LaneID INTEGER, ")
                                     + tailColumns());
}

QString CreateResultsTemp()
{
    return create(ResultsTemp,
                  QStringLiteral("Distance INTEGER, HeatNumber INTEGER, HeatID INTEGER, LaneNr INTEGER, LaneID INTEGER, ")
                      + tailColumns());
}

QString CreateIntermediates()
{
    // Distance is text here, unlike in the result tables, because it holds a value with its unit,
    // such as "150 m".
    return create(Intermediates, QStringLiteral("TimeID INTEGER, LaneID INTEGER, RelayNr INTEGER, Distance%1, LapTime%1, "
                                                "IntermediateTime%1, TurnTime%1, ForceTime%1, ReactionTime%1, "
                                                "CompetitorName%2")
                                     .arg(kTextColumn, kNameColumn));
}

QString CreateIntermediatesIndex()
{
    // SQLite drops an index together with its table, so this has to run again after each new
    // CREATE TABLE.
    return QStringLiteral("CREATE INDEX PrintIntermediatesLaneID ON ") + Intermediates + QStringLiteral(" (LaneID);");
}

const QStringList& ResultColumns()
{
    // Built on the first call and kept, so the returned reference stays valid. ID is left out
    // because the target table numbers its own rows.
    static const QStringList columns{
        QStringLiteral("Distance"),    QStringLiteral("HeatNumber"),   QStringLiteral("HeatID"),
        QStringLiteral("LaneNr"),      QStringLiteral("LaneID"),       QStringLiteral("CompetitorID"),
        QStringLiteral("RelayTeamID"), QStringLiteral("ReactionTime"), QStringLiteral("BackupTime"),
        QStringLiteral("BTN1"),        QStringLiteral("BTN2"),         QStringLiteral("BTN3"),
        QStringLiteral("EndTime"),     QStringLiteral("TimeChanged"),  QStringLiteral("EndTimeInt"),
        QStringLiteral("ForceTime"),   QStringLiteral("FirstName"),    QStringLiteral("LastName"),
        QStringLiteral("Gender"),      QStringLiteral("Nation"),       QStringLiteral("Club"),
        QStringLiteral("Birthday"),
    };
    return columns;
}

} // namespace printtables

TPrintDataSets::TPrintDataSets()
{
    PrintResultADOTable.setTableName(printtables::Results);
    PrintResultADOTableDataSource.setDataSet(&PrintResultADOTable);
    PrintIntermediatesADOTable.setTableName(printtables::Intermediates);
    // Links the intermediates to the current result row, so they follow as the results are moved
    // through.
    PrintIntermediatesADOTable.setMaster(&PrintResultADOTable, QStringLiteral("LaneID"), QStringLiteral("LaneID"));
    PrintResultsOrderedByLaneADOTable.setTableName(printtables::ResultsByLane);
}

void TPrintDataSets::setConnection(const QSqlDatabase& connection)
{
    PrintResultADOTable.setConnection(connection);
    PrintIntermediatesADOTable.setConnection(connection);
    PrintResultsOrderedByLaneADOTable.setConnection(connection);
}

void TPrintDataSets::closeAll()
{
    // The linked intermediates close before the results they follow.
    for (platform::DataSet* set : {&PrintIntermediatesADOTable, &PrintResultADOTable, &PrintResultsOrderedByLaneADOTable})
        if (set->isActive())
            set->close();
}

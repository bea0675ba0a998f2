#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The small table helper of the print functions: which tables a database
// holds. The caller sets Connection after construction; the helper never
// opens, closes or owns it.
class KeDB {
public:
    KeDB() = default;

    // The database to ask; an invalid (default) connection means none.
    QSqlDatabase Connection;
    // The table names fetched last, without the engine's own tables.
    QStringList TableNames;

    // Fetches the table names afresh; without an open connection the list
    // stays empty. A failing fetch raises EDatabaseError.
    QStringList& GetTableNames();

    // Whether a table of exactly this name exists, without regard to case
    // ("PrintResults" is not found when only "PrintResultsTemp" exists). The
    // names are fetched afresh at every call.
    bool TableExists(const QString& tableName);
};

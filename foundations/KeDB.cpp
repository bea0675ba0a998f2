/*
 * Reads the names of a SQLite database's tables from its schema table into one member list, which
 * TableExists refills before it searches.
 */
#include "foundations/KeDB.h"

#include "platform/DatabaseError.h"
#include "platform/SqlText.h"

#include <QSqlError>
#include <QSqlQuery>

QStringList& KeDB::GetTableNames()
{
    TableNames.clear();
    if (!Connection.isValid() || !Connection.isOpen())
        return TableNames;
    QSqlQuery query(Connection);
    // The underscore is escaped because LIKE would otherwise let it stand for any character and
    // also leave out a table named "sqliteX".
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                   "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name")))
        throw EDatabaseError(platform::sqlErrorText(query.lastError()));
    while (query.next())
        TableNames.append(query.value(0).toString());
    return TableNames;
}

bool KeDB::TableExists(const QString& tableName)
{
    GetTableNames();
    if (tableName.isEmpty())
        return false;
    return TableNames.contains(tableName, Qt::CaseInsensitive);
}

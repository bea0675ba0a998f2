/*
 * Prepares names for SQL statements and picks a readable message from a database error.
 */
#include "platform/SqlText.h"

#include <QSqlError>

namespace platform {

QString quotedName(const QString& name)
{
    QString quoted = name;
    // A quote inside the name is doubled, so a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString sqlErrorText(const QSqlError& error)
{
    const QString engine = error.databaseText().trimmed();
    if (!engine.isEmpty())
        return engine;
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("Unknown database error") : text;
}

} // namespace platform

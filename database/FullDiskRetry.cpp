#include "database/FullDiskRetry.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace {

bool isDiskFull(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && code == SQLITE_FULL;
}

// No transaction is open on the connection: a command commits by itself.
bool commitsByItself(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    auto* connection = *static_cast<sqlite3* const*>(handle.data());
    return connection && sqlite3_get_autocommit(connection) != 0;
}

// One checkpoint that copies the whole log into the database and empties the
// log file; the number of pages the log held, or -1 when it did not complete.
int truncateWriteAheadLog(const QSqlDatabase& db)
{
    QSqlQuery checkpoint(db);
    // One row: busy (0 once complete), pages in the log, pages copied.
    if (!checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) || !checkpoint.next()
        || checkpoint.value(0).toInt() != 0)
        return -1;
    return checkpoint.value(1).toInt();
}

} // namespace

bool execOnNearlyFullDisk(QSqlQuery& command, const QSqlDatabase& db, const LogSink& log)
{
    const bool alone = commitsByItself(db);
    if (command.exec())
        return true;
    if (!alone || !isDiskFull(command.lastError()))
        return false;
    const int pages = truncateWriteAheadLog(db);
    if (pages < 0 || !command.exec())
        return false;
    if (log)
        log(QStringLiteral("The disk was full: the database's write-ahead log (%1 pages) was emptied to make room")
                .arg(pages));
    return true;
}

/*
 * Brings a database file up to the schema the program expects, one version at a time. Upgrade
 * reads the number kept in user_version and uses it as the index into the step list, so a step's
 * position in that list is its meaning. The step's statements and the new number go into one
 * transaction, which ties the stored version to the work it stands for. The helpers and steps
 * report failure as a text, and an empty text means success.
 */
#include "database/SchemaVersions.h"

#include "platform/SqlText.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <QtGlobal>

#include <functional>
#include <vector>

namespace schema {

namespace {

bool hasTable(QSqlDatabase& db, const QString& name)
{
    // SQLite compares table names without regard to case, so a file that spells the name
    // differently still counts as having the table.
    return db.tables().contains(name, Qt::CaseInsensitive);
}

// One step: what it runs, given the connection; an empty text on success.
using Step = std::function<QString(QSqlDatabase&)>;

QString run(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    return query.exec(statement) ? QString() : platform::sqlErrorText(query.lastError());
}

// Steps in order: steps[i] takes a file from version i to i + 1.
const std::vector<Step>& steps()
{
    static const std::vector<Step> all = {
        // 0 -> 1: a file from before the count; the table check has passed.
        [](QSqlDatabase&) { return QString(); },
        // 1 -> 2: the record lists, and an empty lane status stored as none.
        [](QSqlDatabase& db) {
            // A version 1 file may already hold the table; it is then kept and only the lane
            // statement runs.
            if (!hasTable(db, QStringLiteral("Records"))) {
                const QString failed = run(db, RecordsTableStatement());
                if (!failed.isEmpty())
                    return failed;
            }
            return run(db, QStringLiteral("UPDATE Lanes SET Status = NULL WHERE Status = ''"));
        },
    };
    return all;
}

} // namespace

int VersionOf(QSqlDatabase& db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

UpgradeResult Upgrade(QSqlDatabase& db)
{
    // A new step needs CurrentVersion raised with it, because the loop below indexes the list up
    // to CurrentVersion - 1.
    Q_ASSERT(steps().size() == static_cast<size_t>(CurrentVersion));
    UpgradeResult result;
    const int version = VersionOf(db);
    result.fromVersion = version;
    result.toVersion = version;
    if (version < 0) {
        result.ok = false;
        result.error = QStringLiteral("The database version cannot be read: ") + platform::sqlErrorText(db.lastError());
        return result;
    }
    if (version > CurrentVersion) {
        result.ok = false;
        result.tooNew = true;
        return result;
    }
    // A file at version 0 runs steps()[0] and is stamped 1, then runs steps()[1] and is stamped 2.
    // A file already at 2 skips the loop and returns ok with both versions equal.
    for (int from = version; from < CurrentVersion; ++from) {
        if (!db.transaction()) {
            result.ok = false;
            result.error = platform::sqlErrorText(db.lastError());
            return result;
        }
        QString failed = steps()[static_cast<size_t>(from)](db);
        if (failed.isEmpty())
            failed = run(db, QStringLiteral("PRAGMA user_version = %1").arg(from + 1));
        if (failed.isEmpty() && !db.commit())
            failed = platform::sqlErrorText(db.lastError());
        if (!failed.isEmpty()) {
            db.rollback();
            result.ok = false;
            result.error = QStringLiteral("Database update from version %1 to %2 failed: %3")
                               .arg(from)
                               .arg(from + 1)
                               .arg(failed);
            return result;
        }
        // Moved only after the commit, so after a later failure it still names the last version
        // that was reached.
        result.toVersion = from + 1;
    }
    return result;
}

} // namespace schema

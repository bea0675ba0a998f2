#pragma once

#include <QString>

class QSqlDatabase;

// The schema version of a competition database, kept in the file's
// user_version. A file without one is of version 0: it predates the count
// and has, at most, what the table check found. Each step takes the file one
// version up, in its own transaction, so a failed step leaves the file at the
// version before it.
namespace schema {

// The version this program writes and reads; the template carries it.
inline constexpr int CurrentVersion = 2;

// The statement that creates the record lists: the template's own.
QString RecordsTableStatement();

struct UpgradeResult {
    bool ok = true;
    int fromVersion = 0;
    int toVersion = 0;
    // True when the file is newer than the program; it was left untouched.
    bool tooNew = false;
    QString error;
};

// Reads the file's version and runs every step above it. A file newer than
// CurrentVersion is refused without a write.
UpgradeResult Upgrade(QSqlDatabase& db);

// The file's version, or -1 when it cannot be read.
int VersionOf(QSqlDatabase& db);

} // namespace schema

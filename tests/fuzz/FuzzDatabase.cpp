/*
 * Builds the throwaway SQLite database that a fuzz input works on. The template is copied and
 * given a meet and a session once per process, and each ScratchDatabase then copies that prepared
 * file instead of repeating the inserts. fuzz::prepareProcess() must come first, because the
 * template is looked up beside the application and the copies go to the temp folder.
 */
#include "tests/fuzz/FuzzDatabase.h"

#include "tests/fuzz/FuzzTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

namespace fuzz {
namespace {

// rows() sorts by ID, so a table added here needs that column.
const char* const kMeetTables[] = {"Meet",      "Sessions", "Event",    "Heat",     "Lanes",  "Times",
                                   "Competitors", "RelayTeam", "RelaySet", "AgeGroup", "Records"};

bool run(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    return query.exec(statement);
}

// MAX(ID) over an empty table still gives one row holding NULL, which comes back as 0.
int firstInteger(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement) || !query.next())
        finding("the scratch database does not answer");
    return query.value(0).toInt();
}

// The template with the meet and the session, made once per process.
const QString& preparedFile()
{
    static const QString path = [] {
        const QString prepared = QDir::temp().filePath(QStringLiteral("fuzz-prepared.tdb"));
        // QFile::copy does not overwrite, so a file left by an earlier run has to go first.
        QFile::remove(prepared);
        if (!QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Empty.tdb"), prepared))
            finding("no template database beside the program");
        // The copy takes over the template's permissions, which may be read-only.
        QFile::setPermissions(prepared, QFile::ReadOwner | QFile::WriteOwner);
        {
            // The block ends the handle before removeDatabase, which needs the connection unused.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzz-prepare"));
            db.setDatabaseName(prepared);
            if (!db.open() || !run(db, QStringLiteral("INSERT INTO Meet (Name, City) VALUES ('Meet', 'City')"))
                || !run(db, QStringLiteral("INSERT INTO Sessions (MeetID, SessionNumber) VALUES (1, 1)")))
                finding("the template takes no meet");
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fuzz-prepare"));
        return prepared;
    }();
    return path;
}

} // namespace

ScratchDatabase::ScratchDatabase()
{
    // Connection names differ, but the path is shared, so only one object may live at a time.
    static int serial = 0;
    connection_ = QStringLiteral("fuzz-%1").arg(++serial);
    path_ = QDir::temp().filePath(QStringLiteral("fuzz-scratch.tdb"));
    QFile::remove(path_);
    if (!QFile::copy(preparedFile(), path_))
        finding("the scratch database cannot be copied");
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db_.setDatabaseName(path_);
    if (!db_.open())
        finding("the scratch database does not open");
    // Nothing here needs to survive a power cut.
    run(db_, QStringLiteral("PRAGMA synchronous=OFF"));
    run(db_, QStringLiteral("PRAGMA journal_mode=MEMORY"));
    meetId_ = firstInteger(db_, QStringLiteral("SELECT MAX(ID) FROM Meet"));
    sessionId_ = firstInteger(db_, QStringLiteral("SELECT MAX(ID) FROM Sessions"));
}

ScratchDatabase::~ScratchDatabase()
{
    db_.close();
    // Drops this object's handle, since removeDatabase expects none in use.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
    QFile::remove(path_);
}

QByteArray ScratchDatabase::rows()
{
    QByteArray text;
    for (const char* table : kMeetTables) {
        text += '[' + QByteArray(table) + "]\n";
        QSqlQuery query(db_);
        if (!query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QLatin1String(table))))
            finding("a table of the scratch database cannot be read");
        while (query.next()) {
            const QSqlRecord record = query.record();
            // A NULL gets its own marker, as toString would make it equal to an empty text. The
            // values 1, empty and 7 give 1||7|.
            for (int i = 0; i < record.count(); ++i)
                text += (record.isNull(i) ? QByteArray("<null>") : record.value(i).toString().toUtf8()) + '|';
            text += '\n';
        }
    }
    return text;
}

// SQLite answers with the single row "ok" for a sound file; otherwise only the first reported
// problem is returned.
QString ScratchDatabase::integrityProblem()
{
    QSqlQuery query(db_);
    if (!query.exec(QStringLiteral("PRAGMA integrity_check")) || !query.next())
        return QStringLiteral("no answer");
    const QString answer = query.value(0).toString();
    return answer == QLatin1String("ok") ? QString() : answer;
}

} // namespace fuzz

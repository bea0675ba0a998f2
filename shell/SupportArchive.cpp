/*
 * Packs diagnostic files into one zip archive and tells the caller whether the settings could be
 * exported. Build removes the old archive, then adds the log files, the global settings file, the
 * settings export and a database snapshot in that order, logging failures through write and going
 * on. The one early exit is a settings export that is not on disk, which also skips the database.
 * SnapshotDatabase is static and works without the rest, reporting its reason through an output
 * parameter instead of the log.
 */
#include "shell/SupportArchive.h"

#include "foundations/Constants.h"
#include "foundations/KeZip.h"
#include "foundations/RegTools.h"
#include "settings/SettingValues.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

const QString kTarvelonFolder = QStringLiteral("Tarvelon");
const QString kGlobalSettingsName = QStringLiteral("GlobalSettingsTarvelon.ini");

// Takes an AppException's text as the QString it already is; other exceptions offer only narrow
// characters, which are read in the local 8-bit encoding.
QString exceptionText(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const AppException*>(&error))
        return own->message();
    return QString::fromLocal8Bit(error.what());
}

} // namespace

TSupportArchive::TSupportArchive(TRegTools& store, LogSink log, QString logFileName)
    : Store(store)
    , Log(std::move(log))
    , LogFileName(std::move(logFileName))
{
}

// An empty sink drops the line, so the archive can be built without a log.
void TSupportArchive::write(const QString& line) const
{
    if (Log)
        Log(line);
}

// Looks at the disk on each call, so the answer can change once the folder is created; Build
// therefore asks once and keeps the result for the whole run.
QString TSupportArchive::ArchivePath() const
{
    const QDir documents(Store.GetCommonDocumentsDir());
    const QString tarvelon = documents.filePath(kTarvelonFolder);
    const QDir folder = QFileInfo(tarvelon).isDir() ? QDir(tarvelon) : documents;
    return folder.filePath(QLatin1String(kArchiveName));
}

bool TSupportArchive::SnapshotDatabase(const QString& database, const QString& target, QString& error)
{
    {
        // Checking the file first matters because SQLite creates a missing database on opening and
        // accepts an empty one. The block closes the file before the database connection opens it.
        QFile file(database);
        if (!file.open(QIODevice::ReadOnly)) {
            error = file.errorString();
            return false;
        }
        // The explicit length keeps the closing zero byte: 15 characters plus the zero make the 16
        // bytes compared. A shorter file yields fewer bytes and fails the comparison.
        static const QByteArray header("SQLite format 3\0", 16);
        if (file.read(header.size()) != header) {
            error = QStringLiteral("not an SQLite database");
            return false;
        }
    }
    // A connection of its own reads the file as the program's connection has
    // committed it, write-ahead log included; VACUUM INTO writes one
    // consistent copy without touching the source.
    const QString connectionName = QStringLiteral("support-snapshot-") + QUuid::createUuid().toString(QUuid::Id128);
    // Set only by a successful VACUUM; a failed open leaves it false with the reason in error.
    bool done = false;
    {
        // The inner block destroys the connection object and the query before removeDatabase runs;
        // Qt warns that the connection is still in use otherwise.
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        connection.setDatabaseName(database);
        // Waits up to 5000 ms for a lock held by another connection before giving up.
        connection.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!connection.open()) {
            error = connection.lastError().text();
        } else {
            QSqlQuery vacuum(connection);
            // Binding the path spares escaping, for instance of an apostrophe in a folder name.
            // SQLite refuses a target that already exists and is not empty.
            vacuum.prepare(QStringLiteral("VACUUM INTO ?"));
            vacuum.addBindValue(target);
            done = vacuum.exec();
            if (!done)
                error = vacuum.lastError().text();
            vacuum.finish();
            connection.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    return done;
}

TSupportArchive::Result TSupportArchive::Build()
{
    Result result;
    KeZip zip;
    zip.SetDLLDirectory(ZipDLLDirectory);
    const QString archive = ArchivePath();
    result.archivePath = archive;

    // A file that cannot be packed costs a log line only; the result is not passed on to the
    // caller.
    auto add = [&](const QString& path) {
        if (zip.AddFile(path, archive) != 0)
            write(QStringLiteral("Zip error: ") + zip.LastError());
    };

    write(QStringLiteral("Start Bugreport: ") + archive);
    // Files are added to the archive one by one, so entries of an earlier run would otherwise stay
    // in it.
    QFile::remove(archive);

    try {
        // Without the check for an empty name, the second entry would be a bare ".bak" in the
        // working directory.
        for (const QString& log : {LogFileName, LogFileName + QStringLiteral(".bak")})
            if (!LogFileName.isEmpty() && QFileInfo(log).isFile())
                add(log);
    } catch (const std::exception& error) {
        write(QStringLiteral("Could not add logfile: ") + exceptionText(error));
    }

    write(QStringLiteral("Add GlobalSettingsTarvelon to: ") + archive);
    try {
        const QString ini = QDir(QDir(Store.GetCommonDocumentsDir()).filePath(kTarvelonFolder)).filePath(kGlobalSettingsName);
        if (QFileInfo(ini).isFile())
            add(ini);
    } catch (const std::exception& error) {
        write(QStringLiteral("Could not add GlobalSettingsTarvelon.ini: ") + exceptionText(error));
    }

    // The settings export lies beside the log while it is packed.
    const QString logFolder = LogFileName.isEmpty() ? zip.TempDir : QFileInfo(LogFileName).absolutePath();
    // Without a log file the export is written to the zip helper's temporary folder instead.
    const QString exportFile = QDir(logFolder).filePath(QLatin1String(kSettingsExportName));
    try {
        // Removing an old export first makes its presence below proof that this run wrote it.
        QFile::remove(exportFile);
        if (!Store.ExportKey(HKEY_CURRENT_USER, kProgramKey, exportFile))
            write(QStringLiteral("Could not create settings file: ")
                  + (Store.KeyExists(HKEY_CURRENT_USER, kProgramKey)
                         ? exportFile + QStringLiteral(" cannot be written")
                         : QStringLiteral("the program has no settings yet")));
    } catch (const std::exception& error) {
        write(QStringLiteral("Could not create settings file: ") + exceptionText(error));
    }
    try {
        // The file on disk decides, not the result of ExportKey. On this return settingsExported
        // stays false and what was packed so far remains in the archive.
        if (!QFileInfo(exportFile).isFile()) {
            write(QStringLiteral("Settingsfile does not exist ") + exportFile);
            return result;
        }
        add(exportFile);
        QFile::remove(exportFile);
    } catch (const std::exception& error) {
        write(QStringLiteral("Could not add registry file: ") + exceptionText(error));
    }
    result.settingsExported = true;

    try {
        const TSettings defaults;
        // An empty path or a database that is not there is skipped without a log line.
        const QString database = settings::SettingValues(Store, {}, defaults).readText(kUsedDatabase);
        if (!database.isEmpty() && QFileInfo(database).isFile()) {
            // Never the live file itself: a copy taken now, under the database's name.
            const QString snapshot = QDir(zip.TempDir).filePath(QFileInfo(database).fileName());
            QString error;
            if (SnapshotDatabase(database, snapshot, error))
                add(snapshot);
            else
                write(QStringLiteral("Could not add Database file: ") + database + QStringLiteral(": ") + error);
        }
    } catch (const std::exception& error) {
        write(QStringLiteral("Could not add Database file: ") + exceptionText(error));
    }

    // Catches the case where packing threw before the export was deleted above; removing a file
    // that is already gone does no harm.
    QFile::remove(exportFile);
    return result;
}

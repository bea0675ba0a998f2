#pragma once

#include "platform/LogSink.h"

#include <QString>

class TRegTools;

// The support archive the about box packs for the maker: the program log and
// its backup, the machine-wide settings file, an export of the program's
// settings and a snapshot of the competition database, each only when it
// exists. Every step is guarded on its own, so a missing or unreadable file
// costs only its entry and a log line; only a settings export that cannot be
// written stops the archive (the operator is asked to try again).
class TSupportArchive {
public:
    static constexpr const char* kArchiveName = "DebugInfoTarvelon.zip";
    static constexpr const char* kSettingsExportName = "settings.reg";

    struct Result {
        QString archivePath;
        // False when the settings export could not be written: the archive is
        // left unfinished and no mail should be opened.
        bool settingsExported = false;
    };

    TRegTools& Store;
    LogSink Log;
    // The program log, whose folder also takes the settings export.
    QString LogFileName;
    QString ZipDLLDirectory;

    TSupportArchive(TRegTools& store, LogSink log, QString logFileName);

    // "DebugInfoTarvelon.zip" in the Tarvelon folder of the documents folder,
    // or in the documents folder itself when that folder does not exist.
    QString ArchivePath() const;

    Result Build();

    // Copies a live SQLite database into `target` through a connection of its
    // own, committed pages still in the write-ahead log included. False with
    // the reason in `error` when the file is no SQLite database or cannot be read.
    static bool SnapshotDatabase(const QString& database, const QString& target, QString& error);

private:
    void write(const QString& line) const;
};

#pragma once

#include "platform/LogSink.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The Splash exchange's state and its two files: the folder's file names, the
// lines last read from Splash, the lines of the outgoing file as last
// written, the program's version line and the time of the incoming file's
// last processed write. The poll, the status and name-request senders and the
// results writer work on it; whoever owns it passes it to them.
//
// The outgoing file is only ever appended to, each time in one step (see
// SplashFormat::AppendLines), so two writers never lose each other's lines.
class TSplashExchange {
public:
    // log: the program log. lastError: stores the text of a failure as the
    // program's last error.
    TSplashExchange(LogSink log, std::function<void(const QString&)> lastError);

    // Lines empty, the version line built anew, nothing read yet. Safe to run again.
    void Reset();
    // The exchange's files in the folder; an empty folder means no files, and
    // the writers then write nothing.
    void SetFolder(const QString& folder);
    bool HasFiles() const { return !ToSplashFileName.isEmpty(); }

    // Appends the lines to the outgoing file in one step; ToSplashFile then
    // holds the file's lines. False with the reason, the file unchanged.
    bool AppendToSplash(const QStringList& lines, QString& error);

    // The last-write time of the incoming file in milliseconds; 0 when it
    // does not exist or there is none.
    qint64 FromSplashFileWriteTime() const;
    // Reads the incoming file into FromSplashFile and keeps its bytes for
    // EmptyFromSplash. False with the reason.
    bool ReadFromSplash(QString& error);
    // Rewrites the incoming file with the lines to keep, followed by whatever
    // Splash added since ReadFromSplash. The write's time is recorded unless
    // Splash had added something: the next poll then takes that up. False
    // with the reason; the file and the recorded time are then unchanged.
    bool EmptyFromSplash(const QStringList& keep, QString& error);

    // A failure: the program's last error and the log, and a message box when asked.
    void ReportError(const QString& text, bool showBox) const;
    void Log(const QString& line) const;

    QStringList ToSplashFile;
    QStringList FromSplashFile;
    QString SplashVersionLine;
    QString ToSplashFileName;
    QString FromSplashFileName;
    // The incoming file's write time after its last processing; 0 at start.
    qint64 FromSplashFileTime = 0;
    // Polls in a row that found the incoming file unchanged, 0 to 8.
    int IdleTicks = 0;

private:
    LogSink log_;
    std::function<void(const QString&)> lastError_;
    QByteArray readBytes_;
};

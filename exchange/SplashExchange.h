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

    // The folder of the exchange's files; empty when there are none.
    const QString& Folder() const { return folder_; }

    // Appends the lines to the outgoing file in one step, after any answer
    // still waiting to be written; ToSplashFile then holds the file's lines.
    // False with the reason, the file unchanged.
    bool AppendToSplash(const QStringList& lines, QString& error);
    // The same for an answer to Splash: one the file cannot take now waits in
    // memory and goes out first with the next lines appended.
    bool AppendAnswer(const QStringList& lines, QString& error);
    bool AnswersWaiting() const { return !unwritten_.isEmpty(); }

    // The last-write time of the incoming file in milliseconds; 0 when it
    // does not exist or there is none.
    qint64 FromSplashFileWriteTime() const;
    // Reads the incoming file into FromSplashFile: the lines kept from its
    // last processing, then what Splash wrote since (all of the file when
    // Splash wrote it anew). False with the reason.
    bool ReadFromSplash(QString& error);
    // Leaves in the incoming file the lines to keep, followed by whatever
    // Splash added since ReadFromSplash, and records the file's time. A file
    // that cannot be rewritten (read-only, a full disk) has its time recorded
    // all the same, so what was handled is not handled again, and memory
    // holds what is left of it. The kept lines are processed again at the
    // next poll, the file changed or not, when Splash added lines meanwhile
    // or `again` says so (an answer still to be written). False with the
    // reason the file could not be rewritten.
    bool EmptyFromSplash(const QStringList& keep, bool again, QString& error);
    // Lines of the incoming file, or answers, wait for the next poll.
    bool ProcessAgain() const { return processAgain_ || AnswersWaiting(); }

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
    // The poll found the folder missing the last time it looked.
    bool FolderMissing = false;

private:
    LogSink log_;
    std::function<void(const QString&)> lastError_;
    QString folder_;
    // What the incoming file held at ReadFromSplash.
    QByteArray read_;
    // What the incoming file is known to hold after its last processing, and
    // the lines of it that are not done yet.
    QByteArray known_;
    QStringList kept_;
    bool processAgain_ = false;
    // Answers the outgoing file could not take yet.
    QStringList unwritten_;
};

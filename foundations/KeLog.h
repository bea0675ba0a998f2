#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The program's append-only text log. A log opens its file on demand (the
// first Write opens the default file), begins every opening with three header
// lines, writes one line per call with the time of day in front, and moves a
// file above MaxSize aside to "<name>.bak" when it opens it. Lines are UTF-8
// and reach the file at once.
class KeLog {
public:
    KeLog() = default;
    ~KeLog();
    KeLog(const KeLog&) = delete;
    KeLog& operator=(const KeLog&) = delete;

    // Closes the open file (with a closing line) and opens the named one; an
    // empty name only closes. True when a file is open afterwards.
    bool Open(const QString& fileName);
    // Writes one line; the text is written as it is (a "%" means nothing).
    QString Write(const QString& text);
    // The same for a Windows-1252 text.
    void Write(const QByteArray& text);
    QString GetFileName() const { return FileName; }

    // "DebugFile<program name>.log" in the per-user temp folder.
    static QString DefaultFileName();

    bool TimeStamps = true;
    qint64 MaxSize = 5000000;

private:
    void WriteLine(const QString& text);

    QString FileName;
    QFile File;
};

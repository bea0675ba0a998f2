#pragma once

#include "platform/WholeFileSave.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <csignal>
#include <functional>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Disks that fail, for tests of what the program does when a file cannot be
// saved: a save that fails after its write (in this process), and a real file
// system that runs full (in a child process).
namespace testsupport {

// While one lives, every save of the program fails after the given step with
// the given reason, unless `only` names another file; `saves` counts the
// saves that failed.
class ScopedSaveFault {
public:
    explicit ScopedSaveFault(QString reason = QStringLiteral("No space left on device"),
                             platform::SaveStep step = platform::SaveStep::Flush, QString only = QString())
    {
        platform::setSaveFault([this, reason, step, only](const QString& fileName, platform::SaveStep at) {
            if (at != step || (!only.isEmpty() && QDir::cleanPath(fileName) != QDir::cleanPath(only)))
                return QString();
            ++saves;
            return reason;
        });
    }
    ~ScopedSaveFault() { platform::setSaveFault({}); }
    ScopedSaveFault(const ScopedSaveFault&) = delete;
    ScopedSaveFault& operator=(const ScopedSaveFault&) = delete;

    int saves = 0;
};

// Runs `body` in a child process (a copy of this one) in which no file can
// grow beyond `limit` bytes: a write past the limit fails with "File too
// large" as a write to a full disk fails, on the test's own folders and
// without root. What the body returns comes back; a child that does not end
// within the deadline is stopped and reported.
inline QString runWithFileSizeLimit(rlim_t limit, const std::function<QString()>& body)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return QStringLiteral("(no pipe to the child)");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        rlimit files {};
        ::getrlimit(RLIMIT_FSIZE, &files);
        files.rlim_cur = limit;
        ::signal(SIGXFSZ, SIG_IGN);
        QByteArray answer;
        if (::setrlimit(RLIMIT_FSIZE, &files) != 0)
            answer = "(the file size limit could not be set)";
        else
            answer = body().toUtf8();
        for (qsizetype done = 0; done < answer.size();) {
            const ssize_t sent = ::write(pipeEnds[1], answer.constData() + done, size_t(answer.size() - done));
            if (sent <= 0)
                break;
            done += sent;
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    if (child < 0) {
        ::close(pipeEnds[0]);
        return QStringLiteral("(no child process)");
    }
    QByteArray answer;
    QElapsedTimer waited;
    waited.start();
    constexpr qint64 deadlineMs = 60000;
    bool ended = false;
    while (!ended && waited.elapsed() < deadlineMs) {
        pollfd readable { pipeEnds[0], POLLIN, 0 };
        if (::poll(&readable, 1, 1000) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got > 0)
            answer.append(buffer, got);
        else
            ended = true;
    }
    ::close(pipeEnds[0]);
    if (!ended)
        ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!ended)
        return QStringLiteral("(the child did not end)");
    if (!WIFEXITED(status))
        return QStringLiteral("(the child ended abnormally)");
    return QString::fromUtf8(answer);
}

// The names in a folder, files and folders, without "." and "..".
inline QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace testsupport

#include "platform/WholeFileSave.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace platform {

namespace {

SaveFault& installedFault()
{
    static SaveFault fault;
    return fault;
}

QString faultAfter(const QString& fileName, SaveStep step)
{
    const SaveFault& fault = installedFault();
    return fault ? fault(fileName, step) : QString();
}

} // namespace

bool saveWholeFile(const QString& fileName, const QByteArray& bytes, QString& error,
                   const std::function<void()>& beforeReplace)
{
    // Leaving without commit() removes the temporary file; the target is untouched.
    QSaveFile file(fileName);
    const auto fail = [&error, &file](const QString& reason) {
        error = reason.isEmpty() ? file.errorString() : reason;
        return false;
    };
    // Qt gives no reason for a write that stopped part way (a disk that ran
    // full in the middle of it); the system's is the one that stopped it.
    const auto systemReason = [] { return errno ? QString::fromLocal8Bit(std::strerror(errno)) : QString(); };
    if (!file.open(QIODevice::WriteOnly))
        return fail(QString());
    errno = 0;
    if (file.write(bytes) != bytes.size())
        return fail(systemReason());
    if (const QString fault = faultAfter(fileName, SaveStep::Write); !fault.isEmpty())
        return fail(fault);
    errno = 0;
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return fail(systemReason());
    if (const QString fault = faultAfter(fileName, SaveStep::Flush); !fault.isEmpty())
        return fail(fault);
    // A file system that can only sync what it has (EINVAL) has nothing left to report.
    if (::fsync(file.handle()) != 0 && errno != EINVAL)
        return fail(systemReason());
    if (const QString fault = faultAfter(fileName, SaveStep::Sync); !fault.isEmpty())
        return fail(fault);
    if (beforeReplace)
        beforeReplace();
    if (!file.commit())
        return fail(QString());
    return true;
}

void setSaveFault(SaveFault fault)
{
    installedFault() = std::move(fault);
}

} // namespace platform

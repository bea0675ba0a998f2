#include "shell/InstanceCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <memory>

namespace shell {
namespace {

InstanceCheck& installed()
{
    static InstanceCheck check;
    return check;
}

} // namespace

InstanceLock::InstanceLock(const QString& folder) : fileName_(QDir(folder).filePath(QStringLiteral("Tarvelon.lock"))) {}

InstanceLock::~InstanceLock()
{
    if (descriptor_ >= 0)
        ::close(descriptor_); // releases the lock
}

bool InstanceLock::acquire()
{
    if (held_)
        return true;
    if (descriptor_ < 0) {
        QDir().mkpath(QFileInfo(fileName_).absolutePath());
        descriptor_ = ::open(QFile::encodeName(fileName_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (descriptor_ < 0)
            return true;
    }
    held_ = ::flock(descriptor_, LOCK_EX | LOCK_NB) == 0;
    return held_ || errno != EWOULDBLOCK;
}

bool anotherInstanceRunning()
{
    if (installed())
        return installed()();
    // Held for the life of the process; the start-up asks again after a change
    // of language and must not find itself.
    static std::unique_ptr<InstanceLock> lock;
    if (!lock)
        lock = std::make_unique<InstanceLock>(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    return !lock->acquire();
}

void setInstanceCheck(InstanceCheck check)
{
    installed() = std::move(check);
}

} // namespace shell

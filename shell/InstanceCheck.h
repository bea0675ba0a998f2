#pragma once

#include <QString>

#include <functional>

// Whether another copy of the program runs for the same user. Each running
// copy holds an exclusive lock on "Tarvelon.lock" in the user's runtime
// folder; the system releases it when the copy ends, however it ends, so a
// crashed copy never blocks the next start, and other users of the machine
// are not counted. The start-up asks it once and refuses to run twice.
// Replaceable, because test programs run many copies of themselves at once and
// decide the answer themselves.
namespace shell {

class InstanceLock {
public:
    explicit InstanceLock(const QString& folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this object holds the lock (taken now or before); false when
    // another holder has it. A lock file that cannot be made counts as free.
    bool acquire();
    const QString& fileName() const { return fileName_; }

private:
    QString fileName_;
    int descriptor_ = -1;
    bool held_ = false;
};

using InstanceCheck = std::function<bool()>;

bool anotherInstanceRunning();
// An empty check restores the lock in the user's runtime folder.
void setInstanceCheck(InstanceCheck check);

} // namespace shell

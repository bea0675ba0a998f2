#pragma once

#include "platform/BeepService.h"
#include "platform/ClockService.h"
#include "platform/KeepAwake.h"
#include "platform/LocaleService.h"

#include <QDateTime>
#include <QList>

// Replacements of the program's services for the length of one scope: the
// operator's separators, the wall clock, the beeps and the keep-awake request. Each restores what was
// in force before when it ends.
namespace testsupport {

class ScopedLocale {
public:
    ScopedLocale(QChar timeSeparator, QChar decimalSeparator)
        : before_(platform::localeSeparators())
    {
        platform::setLocaleSeparators({ timeSeparator, decimalSeparator });
    }
    ~ScopedLocale() { platform::setLocaleSeparators(before_); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    platform::LocaleSeparators before_;
};

// A clock that stands still at the given time until moved.
class ScopedClock {
public:
    explicit ScopedClock(const QDateTime& at)
        : clock_(at)
        , before_(&platform::clockService())
    {
        platform::setClockService(&clock_);
    }
    ~ScopedClock() { platform::setClockService(before_); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

    platform::FixedClock& clock() { return clock_; }

private:
    platform::FixedClock clock_;
    platform::ClockService* before_;
};

// Records the program's beeps instead of sounding them; the program is
// silent again when it ends.
class ScopedBeepRecorder final : public platform::BeepService {
public:
    ScopedBeepRecorder() { platform::setBeepService(this); }
    ~ScopedBeepRecorder() override { platform::setBeepService(nullptr); }
    ScopedBeepRecorder(const ScopedBeepRecorder&) = delete;
    ScopedBeepRecorder& operator=(const ScopedBeepRecorder&) = delete;

    void beep(platform::BeepKind kind) override { beeps << kind; }

    QList<platform::BeepKind> beeps;
};

// Grants the keep-awake request and remembers whether it is held; the
// default (which grants nothing) is back when it ends.
class ScopedKeepAwakeRecorder final : public platform::KeepAwakeService {
public:
    ScopedKeepAwakeRecorder() { platform::setKeepAwakeService(this); }
    ~ScopedKeepAwakeRecorder() override { platform::setKeepAwakeService(nullptr); }
    ScopedKeepAwakeRecorder(const ScopedKeepAwakeRecorder&) = delete;
    ScopedKeepAwakeRecorder& operator=(const ScopedKeepAwakeRecorder&) = delete;

    bool hold(QString&) override
    {
        held_ = true;
        return true;
    }
    void release() override { held_ = false; }
    bool held() const override { return held_; }

private:
    bool held_ = false;
};

} // namespace testsupport

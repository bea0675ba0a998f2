#pragma once

#include "platform/ClockService.h"
#include "platform/LocaleService.h"

#include <QDateTime>

// Replacements of the program's services for the length of one scope: the
// operator's separators and the wall clock. Each restores what was in force
// before when it ends.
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

} // namespace testsupport

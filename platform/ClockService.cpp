#include "platform/ClockService.h"

#include <ctime>

namespace platform {
namespace {

// The local time from the C library's zone, as last loaded. Qt's own local
// clock loads the zone again at every call, which asks the file system each
// time; the program asks for the time of day several times per record. The
// zone still follows its rules (summer time) exactly, and a change of the
// system's zone arrives with Qt's next own look at the clock.
class SystemClock final : public ClockService {
public:
    QDateTime now() const override
    {
        timespec at{};
        clock_gettime(CLOCK_REALTIME, &at);
        tm local{};
        if (!localtime_r(&at.tv_sec, &local))
            return QDateTime::currentDateTime();
        return QDateTime(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                         QTime(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(at.tv_nsec / 1000000)),
                         Qt::OffsetFromUTC, static_cast<int>(local.tm_gmtoff));
    }
};

SystemClock systemClock;
ClockService* installedClock = nullptr;

} // namespace

ClockService& clockService()
{
    return installedClock ? *installedClock : systemClock;
}

void setClockService(ClockService* service)
{
    installedClock = service;
}

} // namespace platform

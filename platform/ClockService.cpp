#include "platform/ClockService.h"

namespace platform {
namespace {

class SystemClock final : public ClockService {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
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

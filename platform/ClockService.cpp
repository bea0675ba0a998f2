#include "platform/ClockService.h"

namespace platform {
namespace {

class SystemClock final : public ClockService {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

SystemClock systemClock;
ClockService* installed = nullptr;

} // namespace

ClockService& clockService()
{
    return installed ? *installed : systemClock;
}

void setClockService(ClockService* service)
{
    installed = service;
}

} // namespace platform

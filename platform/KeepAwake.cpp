/*
 * Keeps the installed keep-awake service as a pointer it does not own, and hands out a default
 * that refuses every hold with a reason, so callers always have a service to ask.
 */
#include "platform/KeepAwake.h"

namespace platform {
namespace {

class NoKeepAwake final : public KeepAwakeService {
public:
    bool hold(QString& reason) override
    {
        reason = QStringLiteral("no keep-awake service");
        return false;
    }
    void release() override {}
    bool held() const override { return false; }
};

KeepAwakeService* installedKeepAwake = nullptr;

} // namespace

KeepAwakeService& keepAwakeService()
{
    static NoKeepAwake none;
    return installedKeepAwake ? *installedKeepAwake : none;
}

void setKeepAwakeService(KeepAwakeService* service)
{
    installedKeepAwake = service;
}

} // namespace platform

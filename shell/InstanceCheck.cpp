#include "shell/InstanceCheck.h"

#include "foundations/KeOS.h"

namespace shell {
namespace {

InstanceCheck& installed()
{
    static InstanceCheck check;
    return check;
}

} // namespace

bool anotherInstanceRunning()
{
    if (installed())
        return installed()();
    return KeOS().IsAlreadyRunning();
}

void setInstanceCheck(InstanceCheck check)
{
    installed() = std::move(check);
}

} // namespace shell

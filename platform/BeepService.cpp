#include "platform/BeepService.h"

namespace platform {
namespace {
BeepService* installed = nullptr;
}

void beep(BeepKind kind)
{
    if (installed)
        installed->beep(kind);
}

void setBeepService(BeepService* service)
{
    installed = service;
}

} // namespace platform

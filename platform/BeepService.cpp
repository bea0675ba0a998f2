/*
 * Forwards beeps to one installed service pointer; while it is null, beeps do nothing.
 */
#include "platform/BeepService.h"

namespace platform {
namespace {
BeepService* installedBeep = nullptr;
}

void beep(BeepKind kind)
{
    if (installedBeep)
        installedBeep->beep(kind);
}

void setBeepService(BeepService* service)
{
    installedBeep = service;
}

} // namespace platform

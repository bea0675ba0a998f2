/*
 * Hands out one process-wide service for opening targets: the installed one, or xdg-open while
 * none is.
 */
#include "platform/ShellOpen.h"

#include <QProcess>

namespace platform {

namespace {

class XdgOpen final : public ShellOpenService {
public:
    bool open(const QString& target) override
    {
        // True means only that xdg-open was started, not that the target opened.
        return QProcess::startDetached(QStringLiteral("xdg-open"), {target});
    }
};

ShellOpenService* installedService = nullptr;

} // namespace

ShellOpenService& shellOpenService()
{
    static XdgOpen fallback;
    return installedService ? *installedService : fallback;
}

void setShellOpenService(ShellOpenService* service)
{
    installedService = service;
}

} // namespace platform

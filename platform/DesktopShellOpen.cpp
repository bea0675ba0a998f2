#include "platform/ShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {

namespace {

class DesktopShellOpen final : public ShellOpenService {
public:
    bool open(const QString& target) override
    {
        // A path that exists is a local file; anything else is taken as a link.
        const QUrl url = QFileInfo::exists(target) ? QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath())
                                                   : QUrl::fromUserInput(target);
        return QDesktopServices::openUrl(url);
    }
};

} // namespace

void installDesktopShellOpen()
{
    static DesktopShellOpen service;
    setShellOpenService(&service);
}

} // namespace platform

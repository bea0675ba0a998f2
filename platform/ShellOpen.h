#pragma once

#include <QString>

// The desktop's "open" action on a document, folder or link (mailto:, http:).
// The core opens through xdg-open; the desktop program installs Qt's desktop
// services; tests install a recorder.
namespace platform {

class ShellOpenService {
public:
    virtual ~ShellOpenService() = default;
    // A file path or a URL; true when the desktop accepted it.
    virtual bool open(const QString& target) = 0;
};

ShellOpenService& shellOpenService();
// Installs a service (not owned); nullptr restores the default.
void setShellOpenService(ShellOpenService* service);

// Installs the service of Qt's desktop services (in the desktop library).
void installDesktopShellOpen();

} // namespace platform

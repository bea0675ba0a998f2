#pragma once

#include <QString>

// Keeps the computer from sleeping or blanking while a meet is timed. The
// desktop installs the login manager's inhibitor; tests install a recorder;
// without one every request fails with its reason and the program goes on.
namespace platform {

class KeepAwakeService {
public:
    virtual ~KeepAwakeService() = default;
    // Takes the request (again: renewing a held one is harmless). False with
    // the reason when nobody can grant it.
    virtual bool hold(QString& reason) = 0;
    // Gives the request back; nothing when none is held.
    virtual void release() = 0;
    virtual bool held() const = 0;
};

KeepAwakeService& keepAwakeService();
// Installs a service (not owned); nullptr restores the default, which grants nothing.
void setKeepAwakeService(KeepAwakeService* service);

} // namespace platform

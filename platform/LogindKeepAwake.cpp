/*
 * Asks the login manager over the system bus for a blocking inhibitor and keeps the returned
 * descriptor in lock_, which alone records whether the hold is in force.
 */
#include "platform/LogindKeepAwake.h"

#include "platform/KeepAwake.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusError>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>

#include <optional>

namespace platform {
namespace {

// The inhibitor lasts as long as its file descriptor is open: holding it is
// keeping the descriptor, releasing it is closing it.
class LogindKeepAwake final : public KeepAwakeService {
public:
    bool hold(QString& reason) override
    {
        // Holds do not nest: a second hold keeps the descriptor it has, and a single release ends
        // both.
        if (lock_)
            return true;
        QDBusConnection bus = QDBusConnection::systemBus();
        if (!bus.isConnected()) {
            reason = QStringLiteral("no system bus: ") + bus.lastError().message();
            return false;
        }
        QDBusInterface manager(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                               QStringLiteral("org.freedesktop.login1.Manager"), bus);
        // The call blocks its thread, so this bounds the wait to two seconds.
        manager.setTimeout(kCallTimeoutMs);
        const QDBusReply<QDBusUnixFileDescriptor> reply =
            manager.call(QStringLiteral("Inhibit"), QStringLiteral("sleep:idle"), QStringLiteral("Tarvelon"),
                         QStringLiteral("A meet is being timed"), QStringLiteral("block"));
        // A reply can arrive without an error and still carry no usable descriptor; the fallback
        // text below covers that empty message.
        if (!reply.isValid() || !reply.value().isValid()) {
            reason = reply.error().message();
            if (reason.isEmpty())
                reason = QStringLiteral("the login manager gave no inhibitor");
            return false;
        }
        // Copies share one descriptor, so it stays open after the reply is gone.
        lock_ = reply.value();
        return true;
    }
    void release() override { lock_.reset(); }
    bool held() const override { return lock_.has_value(); }

private:
    static constexpr int kCallTimeoutMs = 2000;
    std::optional<QDBusUnixFileDescriptor> lock_;
};

} // namespace

void installLogindKeepAwake()
{
    static LogindKeepAwake inhibitor;
    setKeepAwakeService(&inhibitor);
}

} // namespace platform

#pragma once

#include "platform/Device.h"
#include "platform/LogSink.h"

#include <QByteArray>

#include <functional>
#include <memory>

class KeLog;
class QObject;
class TKComThread;
struct TSettings;

// The video timing system's port in the device list ("Video"), only when
// "Video Com Port" is set: made with its log in the temp folder (8 data bits,
// no parity, the video baud rate), opened unless the console or a board has
// the same port, closed, and released.
class TVideoPortDevice final : public TDevice {
public:
    // Each line the video timing system sends.
    using LineHandler = std::function<void(TKComThread* sender, const QByteArray& line)>;
    struct Parts {
        std::unique_ptr<TKComThread>& port;  // the port, null unless one is set
        QObject* owner;                      // the port's owner
        KeLog& videoLog;
        qint32& reactionTime;                // the video's last reaction time, reset with the port
    };

    // portSetting reads "Video Com Port" from the settings store.
    TVideoPortDevice(Parts parts, std::function<int()> portSetting, const TSettings& settings, LineHandler onLine,
                     LogSink log);

    QString Name() const override { return QStringLiteral("Video"); }
    void Create() override;
    void Open() override;
    void Close() override;
    void Release() override;

private:
    Parts parts_;
    std::function<int()> portSetting_;
    const TSettings& settings_;
    LineHandler onLine_;
    LogSink log_;
};

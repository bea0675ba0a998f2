#pragma once

#include "platform/Device.h"
#include "platform/LogSink.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class TQuibControl;

// The hand-held timer in the device list ("Quib"): made over USB, given its
// five events and started at once (it looks for the timer on the bus); a
// timer that cannot be started is reported and the start-up goes on. On
// close its input stops with the console's; it is released after the
// console's port.
class THandTimerDevice final : public TDevice {
public:
    // What the timer reports, each to its handler.
    struct Events {
        std::function<void(int lane, int channel, char source, bool valid, int time)> time;
        std::function<void(const QString& text)> error;
        std::function<void(const QString& text)> warning;
        std::function<void(const QString& text)> info;
        std::function<void(const QByteArray& line)> rawLine;
    };
    // Told of the timer when it is made (before it starts) and of its release (null).
    using Attached = std::function<void(TQuibControl* timer)>;

    // A failed start is kept in errorText, logged and shown.
    THandTimerDevice(std::unique_ptr<TQuibControl>& timer, Events events, Attached attached, QString& errorText,
                     LogSink log);

    QString Name() const override { return QStringLiteral("Quib"); }
    void Create() override;
    void Close() override;
    void Release() override;

private:
    std::unique_ptr<TQuibControl>& timer_;
    Events events_;
    Attached attached_;
    QString& errorText_;
    LogSink log_;
};

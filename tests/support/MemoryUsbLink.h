#pragma once

#include "platform/UsbByteLink.h"
#include "tests/support/MemoryLink.h"

namespace testsupport {

// A USB link in memory: a MemoryLink (device) for the bytes, plus what a
// test sets of the bus: how many devices it holds, why an open fails, and a
// device plugged in (Arrive). Unplugging is device.Lose().
//
//   auto link = std::make_unique<testsupport::MemoryUsbLink>();
//   testsupport::MemoryUsbLink& usb = *link;
//   usb.devices = 1;
//   usb.device.OnWrite = [&](const QByteArray& packet) { ... };
class MemoryUsbLink final : public TUsbByteLink {
public:
    MemoryUsbLink()
    {
        device.OnBytesReceived = [this](const QByteArray& bytes) {
            if (OnBytesReceived)
                OnBytesReceived(bytes);
        };
        device.OnBytesWritten = [this](qint64 count) {
            if (OnBytesWritten)
                OnBytesWritten(count);
        };
        device.OnError = [this](ErrorKind kind, const QString& message) {
            if (OnError)
                OnError(kind, message);
        };
    }
    ~MemoryUsbLink() override
    {
        device.OnBytesReceived = nullptr;
        device.OnBytesWritten = nullptr;
        device.OnError = nullptr;
    }

    bool Open() override { return device.Open(); }
    void Close() override { device.Close(); }
    bool IsOpen() const override { return device.IsOpen(); }
    QString ErrorText() const override { return device.ErrorText(); }
    QString Name() const override { return device.Name(); }
    qint64 Write(const QByteArray& bytes) override { return device.Write(bytes); }
    void Flush() override {}
    void ClearOutput() override { device.ClearOutput(); }
    qint64 BytesToWrite() const override { return device.BytesToWrite(); }
    bool OutputDrained() const override { return device.OutputDrained(); }

    QString SetupError() const override { return setupError; }
    int CountDevices() override { return devices; }
    bool WatchDevices() override { return watching = canWatch; }
    ErrorKind OpenFailure() const override { return openFailure; }

    // A device is plugged in: it counts, can be opened, and is reported.
    void Arrive()
    {
        ++devices;
        device.Restore();
        if (OnDeviceArrived)
            OnDeviceArrived();
    }

    MemoryLink device;
    int devices = 0;
    bool canWatch = true;
    bool watching = false;
    QString setupError;
    ErrorKind openFailure = ErrorKind::Other;
};

} // namespace testsupport

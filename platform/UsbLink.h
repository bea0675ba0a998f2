#pragma once

#include "platform/UsbByteLink.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

// Which device a USB link opens and how it talks to it: the first device on
// the bus with these ids, one interface claimed (a kernel driver bound to it
// is detached first), one endpoint read and one written. A read takes
// packetSize bytes, or a whole packet of the endpoint when that is larger.
struct TUsbDeviceAddress {
    quint16 vendorId = 0;
    quint16 productId = 0;
    int interfaceNumber = 0;
    unsigned char inEndpoint = 0x81;
    unsigned char outEndpoint = 0x01;
    int packetSize = 16;
    // How the log names the device ("hand-held timer").
    QString name;
};

// What a link does after a read transfer ended with this libusb transfer
// status: hand the bytes on and read again, read again without bytes, stop
// for good because the device is gone, or stop because the link closes.
enum class TUsbReadStep { DeliverAndRestart, Restart, DeviceGone, Stopped };
TUsbReadStep UsbReadStepAfter(int transferStatus);

// The USB link on libusb. A read runs all the time the link is open; each
// completed read is one received chunk. libusb's events are handled on a
// thread of the link's own, and everything the link reports reaches the
// thread that owns it as a queued call, so a wait that pumps the message loop
// sees received bytes, completed writes and plugged devices.
class TUsbLink final : public QObject, public TUsbByteLink {
public:
    explicit TUsbLink(TUsbDeviceAddress address);
    ~TUsbLink() override;
    TUsbLink(const TUsbLink&) = delete;
    TUsbLink& operator=(const TUsbLink&) = delete;

    // --- TByteLink ------------------------------------------------------------------
    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    QString ErrorText() const override { return errorText_; }
    QString Name() const override;
    // One transfer per write; a write while one is in flight waits for it.
    qint64 Write(const QByteArray& bytes) override;
    void Flush() override {}
    // Drops the queued writes and aborts the one in flight.
    void ClearOutput() override;
    qint64 BytesToWrite() const override;
    bool OutputDrained() const override;

    // --- TUsbByteLink ---------------------------------------------------------------
    QString SetupError() const override { return setupError_; }
    int CountDevices() override;
    bool WatchDevices() override;
    ErrorKind OpenFailure() const override { return openFailure_; }

private:
    struct Usb;

    bool failOpen(ErrorKind kind, const QString& text);
    bool submitWrite(const QByteArray& bytes);
    void startEventThread();
    void stopEventThread();
    void cancelTransfers();
    // Main thread: what the libusb thread reported.
    void readEnded(quint64 session, TUsbReadStep step, const QByteArray& bytes);
    void writeEnded(quint64 session, int status, int written);
    void deviceLost(quint64 session, const QString& message);

    TUsbDeviceAddress address_;
    std::unique_ptr<Usb> usb_;
    QString setupError_;
    QString errorText_;
    ErrorKind openFailure_ = ErrorKind::Other;
    bool open_ = false;
    // Counts the opens: a report of an earlier open is dropped.
    quint64 session_ = 0;
    bool writeInFlight_ = false;
    qint64 inFlightSize_ = 0;
    QList<QByteArray> queuedWrites_;
};

#pragma once

#include "platform/UsbByteLink.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

// The status codes of the hand-held timer's transport; 0 is success.
namespace QuibStatus {
inline constexpr quint32 Success = 0;
inline constexpr quint32 AlreadyOpen = 0xE0001107;
// The device is there but not ours to open (no access rights: the udev rule).
inline constexpr quint32 NoAccess = 0xE000101C;
// The device could not be opened; it counts as not open.
inline constexpr quint32 OpenFailed = 0xE000A010;
// A packet was not confirmed within the time-out; the send was aborted.
inline constexpr quint32 WriteTimeout = 0xE0000005;
// A packet could not be handed to the device.
inline constexpr quint32 WriteFailed = 0xE000A011;
} // namespace QuibStatus

// The transport to the hand-held timer: one USB device, read all the time
// while open, each received packet (at most 16 bytes, up to its first zero
// byte) handed on as text; texts sent in 16-byte packets, each packet
// confirmed by the device before the next goes.
//
// Everything runs on the GUI thread. SendString pumps the message loop
// while it waits for a confirmation, so received packets, timers and other
// senders run inside it; a text sent from inside such a wait goes after the
// running one, never between its packets.
class TQuibUSBinterface {
public:
    explicit TQuibUSBinterface(std::unique_ptr<TUsbByteLink> link);
    virtual ~TQuibUSBinterface();
    TQuibUSBinterface(const TQuibUSBinterface&) = delete;
    TQuibUSBinterface& operator=(const TQuibUSBinterface&) = delete;

    static constexpr int kChunkTimeoutMs = 1000;

    // Why the USB library cannot be used; empty when it can.
    QString ConnectError() const { return link_->SetupError(); }
    // Plugged devices are reported from now on (OnDeviceAdded); false when
    // the system cannot tell.
    bool EnableNotification() { return link_->WatchDevices(); }
    int CountDevices() { return link_->CountDevices(); }
    // Opens the first timer (deviceNumber 0). No access shows the driver box.
    quint32 Open(int deviceNumber = 0);
    void Close();
    bool DeviceOpen() const { return link_->IsOpen(); }
    // Received packets are handed on from now on.
    quint32 StartReading(bool restart);
    void StopReading() { reading_ = false; }
    bool Reading() const { return reading_; }
    // Sends the text (8-bit) in zero-padded 16-byte packets; 0, or the status
    // of the first packet that failed. An empty text sends nothing.
    quint32 SendString(const QByteArray& text);
    // "Success!" for 0, else the reason of the failure.
    QString ErrorText(quint32 status) const;

    TUsbByteLink& Link() { return *link_; }

    // --- handlers -------------------------------------------------------------------
    std::function<void()> OnDeviceRemoved;
    std::function<void()> OnDeviceAdded;
    // One received packet as text.
    std::function<void(const QByteArray& text)> OnReceivedText;
    // A text that waited for a running send failed in its turn.
    std::function<void(quint32 status, const QByteArray& text)> OnQueuedSendFailed;

private:
    quint32 sendPackets(const QByteArray& text);
    void bytesReceived(const QByteArray& bytes);

    std::unique_ptr<TUsbByteLink> link_;
    bool reading_ = false;
    bool writePending_ = false;
    bool sending_ = false;
    QList<QByteArray> waitingTexts_;
    QString lastOpenError_;
    QString lastWriteError_;
    // Cleared when the object goes: a wait that outlives it stops.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/*
 * Carries texts to and from the hand-held timer over one USB link. Received bytes are cut into
 * packets and handed on while reading_ is set. Outgoing texts enter through SendString, which
 * queues them while another send runs, and leave through sendPackets. There writePending_ is set
 * before a write and cleared by its confirmation, by a failure, by the loss of the device or by a
 * time-out. Waiting pumps messages, so the object may be destroyed during a send; alive_ tells the
 * send to stop.
 */
#include "timing/QuibUSBinterface.h"

#include "platform/MessageBoxService.h"
#include "platform/PumpingWait.h"
#include "timing/QuibLines.h"

TQuibUSBinterface::TQuibUSBinterface(std::unique_ptr<TUsbByteLink> link) : link_(std::move(link))
{
    link_->OnBytesReceived = [this](const QByteArray& bytes) { bytesReceived(bytes); };
    link_->OnBytesWritten = [this](qint64) { writePending_ = false; };
    link_->OnError = [this](TByteLink::ErrorKind kind, const QString&) {
        if (kind != TByteLink::ErrorKind::Lost)
            return;
        // Lets a send that waits for a confirmation go on at once instead of running into its
        // time-out.
        writePending_ = false;
        if (OnDeviceRemoved)
            OnDeviceRemoved();
    };
    link_->OnDeviceArrived = [this] {
        if (OnDeviceAdded)
            OnDeviceAdded();
    };
}

TQuibUSBinterface::~TQuibUSBinterface()
{
    *alive_ = false;
    // The handlers capture this, so they are removed before the members they use are destroyed.
    link_->OnBytesReceived = nullptr;
    link_->OnBytesWritten = nullptr;
    link_->OnError = nullptr;
    link_->OnDeviceArrived = nullptr;
}

quint32 TQuibUSBinterface::Open(int)
{
    if (link_->IsOpen())
        return QuibStatus::AlreadyOpen;
    if (link_->Open()) {
        // A flag left from before would make the first send wait for a confirmation that belongs
        // to an earlier connection.
        writePending_ = false;
        return QuibStatus::Success;
    }
    lastOpenError_ = link_->ErrorText();
    if (link_->OpenFailure() == TByteLink::ErrorKind::Permission) {
        platform::messageBoxService().show(QStringLiteral("Please be shure to have latest driver installed!"),
                                           QStringLiteral("Driver Error!"), platform::MB_OK);
        return QuibStatus::NoAccess;
    }
    link_->Close();
    return QuibStatus::OpenFailed;
}

void TQuibUSBinterface::Close()
{
    link_->Close();
    // After a new Open, StartReading has to be called again before packets are handed on.
    reading_ = false;
    writePending_ = false;
}

quint32 TQuibUSBinterface::StartReading(bool)
{
    // The link keeps a read running while it is open and restarts it itself.
    if (!link_->IsOpen())
        return QuibStatus::OpenFailed;
    reading_ = true;
    return QuibStatus::Success;
}

void TQuibUSBinterface::bytesReceived(const QByteArray& bytes)
{
    // 40 bytes are handed on as 16, 16 and 8. reading_ is tested before every packet because a
    // handler may stop reading in between.
    for (qsizetype at = 0; at < bytes.size() && reading_; at += quib::kPacketSize)
        if (OnReceivedText)
            OnReceivedText(quib::PacketText(bytes.mid(at, quib::kPacketSize)));
}

quint32 TQuibUSBinterface::SendString(const QByteArray& text)
{
    if (text.isEmpty())
        return QuibStatus::Success;
    if (sending_) {
        // Success here means queued, not sent; a later failure goes to OnQueuedSendFailed.
        waitingTexts_.append(text);
        return QuibStatus::Success;
    }
    // The local copy keeps the flag readable even after the object is gone.
    const std::shared_ptr<bool> alive = alive_;
    sending_ = true;
    const quint32 status = sendPackets(text);
    // Also takes texts that are added while it runs, and goes on after a failed one. alive is
    // tested first because the list is a member.
    while (*alive && !waitingTexts_.isEmpty()) {
        const QByteArray next = waitingTexts_.takeFirst();
        const quint32 nextStatus = sendPackets(next);
        if (*alive && nextStatus != QuibStatus::Success && OnQueuedSendFailed)
            OnQueuedSendFailed(nextStatus, next);
    }
    if (*alive)
        sending_ = false;
    return status;
}

quint32 TQuibUSBinterface::sendPackets(const QByteArray& text)
{
    const std::shared_ptr<bool> alive = alive_;
    for (qsizetype at = 0; at < text.size(); at += quib::kPacketSize) {
        // The wait comes before a packet, not after it, so a text's last packet is still
        // unconfirmed when SendString returns.
        if (writePending_) {
            const bool confirmed = platform::waitPumping(kChunkTimeoutMs, [&] { return !*alive || !writePending_; });
            if (!*alive)
                return QuibStatus::WriteTimeout;
            if (!confirmed) {
                // Without this the next send would wait for the abandoned packet again.
                writePending_ = false;
                link_->ClearOutput();
                return QuibStatus::WriteTimeout;
            }
        }
        QByteArray packet = text.mid(at, quib::kPacketSize);
        // Pads to a full packet: the six bytes of "PROG?" and CR get ten zeros.
        packet.append(quib::kPacketSize - packet.size(), '\0');
        // Set before the write, so that a confirmation arriving during the call is not
        // overwritten.
        writePending_ = true;
        if (link_->Write(packet) < 0) {
            writePending_ = false;
            lastWriteError_ = link_->ErrorText();
            return QuibStatus::WriteFailed;
        }
    }
    return QuibStatus::Success;
}

QString TQuibUSBinterface::ErrorText(quint32 status) const
{
    switch (status) {
    case QuibStatus::Success:
        return QStringLiteral("Success!");
    case QuibStatus::AlreadyOpen:
        return QStringLiteral("The hand-held timer is already open");
    case QuibStatus::NoAccess:
    case QuibStatus::OpenFailed:
        return lastOpenError_;
    case QuibStatus::WriteTimeout:
        return QStringLiteral("The hand-held timer did not confirm a packet within %1 ms").arg(kChunkTimeoutMs);
    case QuibStatus::WriteFailed:
        return lastWriteError_;
    default:
        return QStringLiteral("Error 0x%1").arg(status, 8, 16, QLatin1Char('0'));
    }
}

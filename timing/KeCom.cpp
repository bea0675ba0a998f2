/*
 * Carries bytes between a byte link and the owner's handlers. A received chunk is logged raw, cut
 * up by each decoder that has a handler, and the resulting events are posted to the event loop, so
 * handlers run after the decoding and may nest while one of them pumps messages. A file goes out
 * one chunk at a time: the link's report of an empty queue triggers the next chunk, and after the
 * last one a timer polls until the output has drained. Closing the port, a short write or an
 * unreadable file ends a running transfer as aborted.
 */
#include "timing/KeCom.h"

#include "foundations/RegTools.h"
#include "foundations/SerialPortMap.h"
#include "platform/BeepService.h"
#include "platform/SerialLink.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

// The interval at which checkDrained asks the link again once the last chunk of a file has been
// written.
constexpr int kDrainPollMs = 5;

// A console port number leads where the settings' port map says.
QString deviceOfSettings(int number)
{
    TRegTools reg;
    return machine::comPortDevice(reg, number);
}

} // namespace

// A running file transfer.
struct TKComThread::Transfer {
    QFile file;
    qint64 size = 0;
    // Bytes handed to the link so far. Those still queued are included, so the count reported
    // after an abort can exceed what really left the port.
    qint64 sent = 0;
    // Bytes per step. With the default buffer size a file of 250000 bytes goes in steps of 2500,
    // one of 10000000 bytes in steps of 65534, and one of 50 bytes in single bytes.
    qint64 chunk = 1;
    // Set once nothing is left to read. From then on written signals no longer advance the
    // transfer, and the timer decides when it ends.
    bool draining = false;
};

TKComThread::TKComThread(QObject* owner, std::unique_ptr<TByteLink> link)
    : QObject(owner)
    , link_(link ? std::move(link) : std::make_unique<TSerialLink>(deviceOfSettings))
    , serial_(dynamic_cast<TSerialLink*>(link_.get()))
{
    // These callbacks capture this object, so the destructor clears them before it closes the
    // link.
    link_->OnBytesReceived = [this](const QByteArray& chunk) { bytesReceived(chunk); };
    link_->OnBytesWritten = [this](qint64) { onBytesWritten(); };
    link_->OnError = [this](ErrorKind kind, const QString& message) { linkError(kind, message); };
    if (serial_)
        serial_->OnModemLinesChanged = [this](bool cts, bool dsr, bool ring, bool rlsd) {
            modemLinesChanged(cts, dsr, ring, rlsd);
        };

    drainTimer_ = new QTimer(this);
    drainTimer_->setInterval(kDrainPollMs);
    connect(drainTimer_, &QTimer::timeout, this, &TKComThread::checkDrained);
}

TKComThread::~TKComThread()
{
    // The owner may itself be going down, so its handlers are dropped before anything below could
    // raise an event. The transfer is then discarded without an abort report, and the link loses
    // its callbacks before Close, which could otherwise call back into a half-destroyed object.
    OnPacketReceived = nullptr;
    OnStringReceived = nullptr;
    OnLumarReceived = nullptr;
    OnQuibBackupReceived = nullptr;
    OnStatusChanged = nullptr;
    OnTxEmpty = nullptr;
    OnSendFileComplete = nullptr;
    OnSendFileAborted = nullptr;
    OnError = nullptr;
    OnCTSChange = nullptr;
    transfer_.reset();
    link_->OnBytesReceived = nullptr;
    link_->OnBytesWritten = nullptr;
    link_->OnError = nullptr;
    if (serial_)
        serial_->OnModemLinesChanged = nullptr;
    link_->Close();
}

void TKComThread::SetPort(int number)
{
    // Remembered even without a serial port, so that GetPort and DeviceName still answer.
    port_ = number;
    if (serial_)
        serial_->SetPort(number);
}

QString TKComThread::DeviceName() const
{
    return QStringLiteral("COM%1").arg(port_);
}

QString TKComThread::SystemDevice() const
{
    return serial_ ? serial_->SystemDevice() : QString();
}

QString TKComThread::LinkName() const
{
    return link_->Name();
}

void TKComThread::SetDeviceResolver(std::function<QString(int)> resolver)
{
    if (serial_)
        serial_->SetDeviceResolver(std::move(resolver));
}

void TKComThread::SetBaud(int baud)
{
    baud_ = baud;
    if (serial_)
        serial_->SetBaud(baud);
}

bool TKComThread::ok() const
{
    return link_->IsOpen();
}

void TKComThread::SetBufSize(int size)
{
    bufSize_ = size;
}

void TKComThread::SetHWHandshake(bool on)
{
    if (!ok())
        throw EComError(QStringLiteral("Can't perform this operation on a closed port"));
    // The flag is cleared by each Open that really opens the port, so an owner that wants the
    // handshake sets it after opening.
    hwHandshake_ = on;
    if (serial_)
        serial_->SetHardwareFlow(on);
}

void TKComThread::SetCTSFlow()
{
    // Unlike SetHWHandshake this also works on a closed port, and it leaves hwHandshake_ as it is.
    if (serial_)
        serial_->SetHardwareFlow(true);
}

void TKComThread::NoCTSFlow()
{
    if (serial_)
        serial_->SetHardwareFlow(false);
}

void TKComThread::SetDebugFile(const QString& fileName)
{
    // The old log ends first, even if the new file turns out not to open. The name is stored only
    // on success, so GetDebugFile is empty whenever no log is written.
    debugFile_.reset();
    debugFileName_.clear();
    if (fileName.isEmpty())
        return;
    auto file = std::make_unique<QFile>(fileName);
    if (file->open(QIODevice::WriteOnly | QIODevice::Append)) {
        debugFile_ = std::move(file);
        debugFileName_ = fileName;
    }
}

int TKComThread::DataBitsFromCount(int count)
{
    switch (count) {
    case 5: return 5;
    case 6: return 6;
    case 7: return 7;
    default: return 8;
    }
}

bool TKComThread::Open()
{
    errorText_.clear();
    // A second Open on an open port changes no settings and does not raise DTR again.
    if (link_->IsOpen())
        return true;
    // A port number without a device is a matter of configuration and throws, while a device that
    // refuses to open gives false and an error text.
    if (serial_ && serial_->SystemDevice().isEmpty())
        throw EComError(QStringLiteral("No serial device for ") + DeviceName());
    hwHandshake_ = false;
    if (!link_->Open()) {
        errorText_ = link_->ErrorText();
        return false;
    }
    SetDTR(true);
    // The starting point for modemLinesChanged, which raises OnCTSChange only when the line
    // differs from this value.
    lastCts_ = CTS();
    return true;
}

void TKComThread::Close()
{
    // The transfer is reported as aborted while the link is still open; after that the link
    // closes.
    if (transfer_)
        finishTransfer(true);
    link_->Close();
}

void TKComThread::SetDTR(bool on)
{
    if (serial_)
        serial_->SetDTR(on);
}

bool TKComThread::CTS() const
{
    return serial_ && serial_->CTS();
}

void TKComThread::WriteString(const QByteArray& text)
{
    if (!ok())
        throw EComError(QStringLiteral("Can't perform this operation on a closed port"));
    if (link_->Write(text) != text.size())
        throw EComError(QStringLiteral("Write error: ") + link_->ErrorText());
}

void TKComThread::WriteBuffer(const char* buffer, int count)
{
    if (!ok())
        throw EComError(QStringLiteral("Can't perform this operation on a closed port"));
    if (link_->Write(QByteArray(buffer, count)) != count)
        throw EComError(QStringLiteral("Write error: ") + link_->ErrorText());
    // WriteString leaves out this step and returns once the link has accepted the text.
    link_->Flush();
}

void TKComThread::bytesReceived(const QByteArray& chunk)
{
    // Logged before decoding, so the file also shows bytes the decoders throw away. The flush
    // after each chunk keeps the file up to date if the program stops. Bytes fed straight to
    // Receive are not logged.
    if (debugFile_) {
        debugFile_->write(chunk);
        debugFile_->flush();
    }
    Receive(chunk);
}

void TKComThread::Receive(const QByteArray& chunk)
{
    // Decoding happens now, in arrival order; the handlers run later from the
    // event loop, one posted call per event.
    if (OnStringReceived)
        stringDecoder_.feed(chunk, [this](const QByteArray& line) {
            // One call is posted per line, but the call is not tied to that line: it hands on
            // whichever is oldest when it runs. That keeps the order even after TakeWaitingLines
            // has removed some.
            waitingLines_.push_back(line);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Empty when the handler of an earlier line took this one with its own.
                    if (waitingLines_.empty())
                        return;
                    runDispatched([this] {
                        // The line is copied and removed before its handler runs. A nested call or
                        // TakeWaitingLines inside the handler then sees just the lines behind it,
                        // and none is handed on twice.
                        const QByteArray next = waitingLines_.front();
                        waitingLines_.pop_front();
                        if (OnStringReceived)
                            OnStringReceived(this, next);
                    });
                },
                Qt::QueuedConnection);
        });
    if (OnQuibBackupReceived)
        backupDecoder_.feed(chunk, [this](const timing::QuibBackupLine& line) {
            // The handler is tested again inside the posted call, because it may have been cleared
            // between decoding and delivery.
            dispatch([this, line] {
                if (OnQuibBackupReceived)
                    OnQuibBackupReceived(this, line.info, line.startNumber, line.channel, line.mode, line.time,
                                         line.raw);
            });
        });
    if (OnLumarReceived)
        lumarDecoder_.feed(chunk, [this](const timing::LumarLine& line) {
            dispatch([this, line] {
                if (OnLumarReceived)
                    OnLumarReceived(this, line.address, line.startNumber, line.mode, line.time, line.place,
                                    line.raw);
            });
        });
    if (OnPacketReceived)
        packetDecoder_.feed(chunk, packetSize_, [this](const QByteArray& packet) {
            dispatch([this, packet] {
                if (OnPacketReceived)
                    OnPacketReceived(this, packet);
            });
        });
}

void TKComThread::dispatch(std::function<void()> event)
{
    // With this object as the context, Qt discards calls still pending when the object is
    // destroyed.
    QMetaObject::invokeMethod(
        this, [this, event = std::move(event)] { runDispatched(event); }, Qt::QueuedConnection);
}

void TKComThread::runDispatched(const std::function<void()>& event)
{
    // A handler further up the stack waits while pumping messages and
    // this event runs inside its wait: the operator hears it.
    if (dispatchDepth_ > 0)
        platform::beep(platform::BeepKind::Information);
    ++dispatchDepth_;
    // Lowers the depth again even when the handler throws; otherwise every later event would beep
    // as if it were nested.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{dispatchDepth_};
    event();
}

QList<QByteArray> TKComThread::TakeWaitingLines(const std::function<bool(const QByteArray&)>& take, int max)
{
    QList<QByteArray> taken;
    // Stops at the first line refused, so nothing is taken out of order. With A, A, B, A waiting
    // and a filter for A, two lines are taken and B, A remain. Of the four posted calls, two
    // deliver these and the other two find the queue empty.
    while (taken.size() < max && !waitingLines_.empty() && take(waitingLines_.front())) {
        taken << waitingLines_.front();
        waitingLines_.pop_front();
    }
    return taken;
}

// A failure of the link. A device that went away keeps failing: once the
// owner has heard of it, the port is closed (a running transfer ends with it).
void TKComThread::linkError(ErrorKind kind, const QString& message)
{
    // The error handler may delete this object; after that no member may be touched.
    QPointer<TKComThread> alive(this);
    if (OnError)
        OnError(this, kind, message);
    if (!alive)
        return;
    // Other kinds of failure leave the port open. The handler may already have closed it, hence
    // the second test.
    if (kind == ErrorKind::Lost && link_->IsOpen())
        Close();
}

// --- file sending ----------------------------------------------------------------

void TKComThread::SendFile(const QString& fileName)
{
    if (!ok())
        throw EComError(QStringLiteral("Can't perform this operation on a closed port"));
    if (!QFileInfo(fileName).isFile() || transfer_)
        throw EComError(QStringLiteral("File does not exist or send file already in progress"));
    auto transfer = std::make_unique<Transfer>();
    transfer->file.setFileName(fileName);
    if (!transfer->file.open(QIODevice::ReadOnly))
        throw EComError(QStringLiteral("No read access to the file: ") + fileName);
    transfer->size = transfer->file.size();
    // About one hundredth of the file per step, at least one byte (a file
    // under 100 bytes still goes), at most the buffer size.
    transfer->chunk = std::max<qint64>(1, std::min<qint64>(bufSize_, transfer->size / 100));
    // The transfer is in place before the first report, so SendFileInProgress is already true
    // inside that handler. The first chunk is sent from here, as no written signal is due yet to
    // start it.
    transfer_ = std::move(transfer);
    if (OnSendFileComplete)
        OnSendFileComplete(this, 0, 0);
    transmitEmptyStep();
}

void TKComThread::AbortSendFile()
{
    if (!transfer_)
        return;
    link_->ClearOutput();
    finishTransfer(true);
}

void TKComThread::onBytesWritten()
{
    // The next chunk waits until the link's queue is empty, so a large file is not piled up in
    // memory.
    if (link_->BytesToWrite() > 0)
        return;
    transmitEmptyStep();
}

void TKComThread::transmitEmptyStep()
{
    // Without a transfer an empty queue is simply reported to the owner; during one it drives the
    // next chunk and OnTxEmpty stays silent.
    if (!transfer_) {
        if (OnTxEmpty)
            OnTxEmpty(this);
        return;
    }
    Transfer& t = *transfer_;
    if (t.draining)
        return;
    if (t.sent < t.size) {
        const QByteArray bytes = t.file.read(std::min(t.chunk, t.size - t.sent));
        // Bytes were still expected, so the file has become shorter or cannot be read any more.
        if (bytes.isEmpty()) {
            finishTransfer(true);
            return;
        }
        t.sent += bytes.size();
        const bool last = t.sent >= t.size;
        if (last)
            t.draining = true;
        if (link_->Write(bytes) != bytes.size()) {
            finishTransfer(true);
            return;
        }
        // The percentage is rounded down: of 250 bytes sent in steps of 2, the third step reports
        // 6 * 100 / 250 = 2. The last chunk reports nothing here, since 100 must wait for the
        // drain.
        if (!last) {
            if (OnSendFileComplete)
                OnSendFileComplete(this, static_cast<int>(t.sent * 100 / t.size), static_cast<int>(t.sent));
            return;
        }
    } else {
        // Reached by an empty file, which writes nothing and still completes through the timer
        // with 100 percent and 0 bytes.
        t.draining = true;
    }
    drainTimer_->start();
}

// The transfer is complete only when every byte has left the link, the
// device's own output queue included.
void TKComThread::checkDrained()
{
    if (!transfer_) {
        drainTimer_->stop();
        return;
    }
    // A port closed before the output drained counts as an abort, not as a completed transfer.
    if (!link_->IsOpen()) {
        finishTransfer(true);
        return;
    }
    if (!link_->OutputDrained())
        return;
    finishTransfer(false);
}

void TKComThread::finishTransfer(bool aborted)
{
    drainTimer_->stop();
    if (!transfer_)
        return;
    // The count is saved and the transfer dropped before the handler is called, so the handler
    // finds SendFileInProgress false and can start another file.
    const int sent = static_cast<int>(transfer_->sent);
    transfer_.reset();
    if (aborted) {
        if (OnSendFileAborted)
            OnSendFileAborted(this, sent);
    } else if (OnSendFileComplete) {
        OnSendFileComplete(this, 100, sent);
    }
}

// --- modem lines -------------------------------------------------------------------

void TKComThread::modemLinesChanged(bool cts, bool dsr, bool ring, bool rlsd)
{
    if (!OnStatusChanged && !OnCTSChange)
        return;
    // A change of DSR, ring or RLSD alone skips this block and reaches the owner through
    // OnStatusChanged only. When CTS changes, OnCTSChange comes first.
    if (cts != lastCts_) {
        lastCts_ = cts;
        if (OnCTSChange)
            OnCTSChange(this);
    }
    if (OnStatusChanged)
        OnStatusChanged(this, cts, dsr, ring, rlsd);
}

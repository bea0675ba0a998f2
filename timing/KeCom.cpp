#include "timing/KeCom.h"

#include "foundations/RegTools.h"
#include "foundations/SerialPortMap.h"
#include "platform/BeepService.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSerialPort>
#include <QTimer>

#include <sys/ioctl.h>

#include <algorithm>

namespace {

constexpr int kDrainPollMs = 5;
constexpr int kModemPollMs = 250;

QString defaultDevice(int number)
{
    TRegTools reg;
    return machine::comPortDevice(reg, number);
}

} // namespace

// A running file transfer.
struct TKComThread::Transfer {
    QFile file;
    qint64 size = 0;
    qint64 sent = 0;
    qint64 chunk = 1;
    bool draining = false;
};

TKComThread::TKComThread(QObject* owner)
    : QObject(owner)
    , serial_(std::make_unique<QSerialPort>())
    , resolver_(defaultDevice)
{
    serial_->setParity(QSerialPort::NoParity);
    serial_->setDataBits(QSerialPort::Data8);
    serial_->setStopBits(QSerialPort::OneStop);
    serial_->setReadBufferSize(0);
    connect(serial_.get(), &QSerialPort::readyRead, this, &TKComThread::readPending);
    connect(serial_.get(), &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) { onPortError(static_cast<int>(error)); });
    connect(serial_.get(), &QSerialPort::bytesWritten, this, &TKComThread::onBytesWritten);

    drainTimer_ = new QTimer(this);
    drainTimer_->setInterval(kDrainPollMs);
    connect(drainTimer_, &QTimer::timeout, this, &TKComThread::checkDrained);
    modemTimer_ = new QTimer(this);
    modemTimer_->setInterval(kModemPollMs);
    connect(modemTimer_, &QTimer::timeout, this, &TKComThread::pollModemLines);
}

TKComThread::~TKComThread()
{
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
    serial_->disconnect(this);
    if (serial_->isOpen())
        serial_->close();
}

void TKComThread::SetPort(int number)
{
    port_ = number;
}

QString TKComThread::DeviceName() const
{
    return QStringLiteral("COM%1").arg(port_);
}

QString TKComThread::SystemDevice() const
{
    return resolver_ ? resolver_(port_) : QString();
}

void TKComThread::SetDeviceResolver(std::function<QString(int)> resolver)
{
    resolver_ = std::move(resolver);
}

void TKComThread::SetBaud(int baud)
{
    baud_ = baud;
    if (serial_->isOpen() && baud > 0)
        serial_->setBaudRate(baud);
}

bool TKComThread::ok() const
{
    return serial_->isOpen();
}

void TKComThread::SetBufSize(int size)
{
    bufSize_ = size;
}

void TKComThread::SetHWHandshake(bool on)
{
    if (!ok())
        throw EComError(QStringLiteral("Can't perform this operation on a closed port"));
    hwHandshake_ = on;
    serial_->setFlowControl(on ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl);
}

void TKComThread::SetCTSFlow()
{
    serial_->setFlowControl(QSerialPort::HardwareControl);
}

void TKComThread::NoCTSFlow()
{
    serial_->setFlowControl(QSerialPort::NoFlowControl);
}

void TKComThread::SetDebugFile(const QString& fileName)
{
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
    case 5: return QSerialPort::Data5;
    case 6: return QSerialPort::Data6;
    case 7: return QSerialPort::Data7;
    default: return QSerialPort::Data8;
    }
}

bool TKComThread::Open()
{
    errorText_.clear();
    if (serial_->isOpen())
        return true;
    const QString device = SystemDevice();
    if (device.isEmpty())
        throw EComError(QStringLiteral("No serial device for ") + DeviceName());
    serial_->setPortName(device);
    serial_->setBaudRate(baud_ > 0 ? baud_ : 9600);
    serial_->setFlowControl(QSerialPort::NoFlowControl);
    hwHandshake_ = false;
    if (!serial_->open(QIODevice::ReadWrite)) {
        errorText_ = serial_->errorString();
        serial_->clearError();
        return false;
    }
    SetDTR(true);
    lastCts_ = CTS();
    lastLines_ = -1;
    modemTimer_->start();
    return true;
}

void TKComThread::Close()
{
    modemTimer_->stop();
    if (transfer_)
        finishTransfer(true);
    if (serial_->isOpen())
        serial_->close();
}

void TKComThread::SetDTR(bool on)
{
    if (!serial_->isOpen())
        return;
    // Devices without modem lines (pseudo-terminals) refuse this; that is no
    // failure of the port.
    quietPinErrors_ = true;
    serial_->setDataTerminalReady(on);
    quietPinErrors_ = false;
    serial_->clearError();
}

bool TKComThread::CTS() const
{
    if (!serial_->isOpen())
        return false;
    auto* self = const_cast<TKComThread*>(this);
    self->quietPinErrors_ = true;
    const bool on = serial_->pinoutSignals().testFlag(QSerialPort::ClearToSendSignal);
    self->quietPinErrors_ = false;
    serial_->clearError();
    return on;
}

void TKComThread::WriteString(const QByteArray& text)
{
    if (!ok())
        throw EComError(QStringLiteral("Can't perform this operation on a closed port"));
    if (serial_->write(text) != text.size())
        throw EComError(QStringLiteral("Write error: ") + serial_->errorString());
}

void TKComThread::WriteBuffer(const char* buffer, int count)
{
    if (!ok())
        throw EComError(QStringLiteral("Can't perform this operation on a closed port"));
    if (serial_->write(buffer, count) != count)
        throw EComError(QStringLiteral("Write error: ") + serial_->errorString());
    serial_->flush();
}

void TKComThread::readPending()
{
    const QByteArray chunk = serial_->readAll();
    if (chunk.isEmpty())
        return;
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
            dispatch([this, line] {
                if (OnStringReceived)
                    OnStringReceived(this, line);
            });
        });
    if (OnQuibBackupReceived)
        backupDecoder_.feed(chunk, [this](const timing::QuibBackupLine& line) {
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
    QMetaObject::invokeMethod(
        this,
        [this, event = std::move(event)] {
            // A handler further up the stack waits while pumping messages and
            // this event runs inside its wait: the operator hears it.
            if (dispatchDepth_ > 0)
                platform::beep(platform::BeepKind::Information);
            ++dispatchDepth_;
            struct Leave {
                int& depth;
                ~Leave() { --depth; }
            } leave{dispatchDepth_};
            event();
        },
        Qt::QueuedConnection);
}

void TKComThread::onPortError(int code)
{
    const auto error = static_cast<QSerialPort::SerialPortError>(code);
    if (error == QSerialPort::NoError)
        return;
    // Modem lines that a device cannot set or tell are no failure of the
    // port; a lost port shows itself at the next read.
    if (quietPinErrors_ || reportingError_)
        return;
    ErrorKind kind = ErrorKind::Other;
    switch (error) {
    // A device that hung up or went away fails every read from then on.
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError: kind = ErrorKind::Lost; break;
    case QSerialPort::PermissionError: kind = ErrorKind::Permission; break;
    case QSerialPort::DeviceNotFoundError: kind = ErrorKind::NotFound; break;
    default: break;
    }
    const QString message = serial_->errorString();
    serial_->clearError();
    // The failure of an open is reported by Open itself.
    if (error == QSerialPort::OpenError || (!serial_->isOpen() && kind != ErrorKind::Lost))
        return;
    QPointer<TKComThread> alive(this);
    reportingError_ = true;
    if (OnError)
        OnError(this, kind, message);
    if (!alive)
        return;
    reportingError_ = false;
    // A device that went away keeps failing every read: let it go.
    if (kind == ErrorKind::Lost && serial_->isOpen())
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
    transfer_ = std::move(transfer);
    if (OnSendFileComplete)
        OnSendFileComplete(this, 0, 0);
    transmitEmptyStep();
}

void TKComThread::AbortSendFile()
{
    if (!transfer_)
        return;
    serial_->clear(QSerialPort::Output);
    finishTransfer(true);
}

void TKComThread::onBytesWritten()
{
    if (serial_->bytesToWrite() > 0)
        return;
    transmitEmptyStep();
}

void TKComThread::transmitEmptyStep()
{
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
        if (bytes.isEmpty()) {
            finishTransfer(true);
            return;
        }
        t.sent += bytes.size();
        const bool last = t.sent >= t.size;
        if (last)
            t.draining = true;
        if (serial_->write(bytes) != bytes.size()) {
            finishTransfer(true);
            return;
        }
        if (!last) {
            if (OnSendFileComplete)
                OnSendFileComplete(this, static_cast<int>(t.sent * 100 / t.size), static_cast<int>(t.sent));
            return;
        }
    } else {
        t.draining = true;
    }
    drainTimer_->start();
}

// The transfer is complete only when the port's own queue and the driver's
// output queue are both empty.
void TKComThread::checkDrained()
{
    if (!transfer_) {
        drainTimer_->stop();
        return;
    }
    if (!serial_->isOpen()) {
        finishTransfer(true);
        return;
    }
    if (serial_->bytesToWrite() > 0)
        return;
    int queued = 0;
    const auto handle = serial_->handle();
    if (handle >= 0 && ::ioctl(handle, TIOCOUTQ, &queued) == 0 && queued > 0)
        return;
    finishTransfer(false);
}

void TKComThread::finishTransfer(bool aborted)
{
    drainTimer_->stop();
    if (!transfer_)
        return;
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

void TKComThread::pollModemLines()
{
    if (!serial_->isOpen() || (!OnStatusChanged && !OnCTSChange))
        return;
    quietPinErrors_ = true;
    const QSerialPort::PinoutSignals pins = serial_->pinoutSignals();
    quietPinErrors_ = false;
    serial_->clearError();
    const bool cts = pins.testFlag(QSerialPort::ClearToSendSignal);
    const int lines = static_cast<int>(pins & (QSerialPort::ClearToSendSignal | QSerialPort::DataSetReadySignal
                                               | QSerialPort::RingIndicatorSignal
                                               | QSerialPort::DataCarrierDetectSignal));
    if (lines == lastLines_)
        return;
    lastLines_ = lines;
    if (cts != lastCts_) {
        lastCts_ = cts;
        if (OnCTSChange)
            OnCTSChange(this);
    }
    if (OnStatusChanged)
        OnStatusChanged(this, cts, pins.testFlag(QSerialPort::DataSetReadySignal),
                        pins.testFlag(QSerialPort::RingIndicatorSignal),
                        pins.testFlag(QSerialPort::DataCarrierDetectSignal));
}

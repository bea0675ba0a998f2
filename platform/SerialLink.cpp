/*
 * Drives a QSerialPort from the Qt event loop and hands bytes, errors and modem line changes to
 * the callbacks the owner sets. Open asks the resolver for the device, opens it and starts a timer
 * that polls the modem lines until Close. Errors arrive at onPortError, which sorts them into
 * kinds, reports them unless they belong to a failed open, and closes a port whose device is gone.
 * quietPinErrors_ is raised around calls on the modem lines, so that the same handler lets their
 * errors pass.
 */
#include "platform/SerialLink.h"

#include <QPointer>
#include <QSerialPort>
#include <QTimer>

#include <sys/ioctl.h>

namespace {

// A pulse on a modem line shorter than this can go unnoticed between two polls.
constexpr int kModemPollMs = 250;

} // namespace

TSerialLink::TSerialLink(std::function<QString(int number)> resolver)
    : serial_(std::make_unique<QSerialPort>())
    , resolver_(std::move(resolver))
{
    serial_->setParity(QSerialPort::NoParity);
    serial_->setDataBits(QSerialPort::Data8);
    serial_->setStopBits(QSerialPort::OneStop);
    serial_->setReadBufferSize(0);
    connect(serial_.get(), &QSerialPort::readyRead, this, [this] {
        const QByteArray chunk = serial_->readAll();
        if (!chunk.isEmpty() && OnBytesReceived)
            OnBytesReceived(chunk);
    });
    connect(serial_.get(), &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) { onPortError(static_cast<int>(error)); });
    connect(serial_.get(), &QSerialPort::bytesWritten, this, [this](qint64 count) {
        if (OnBytesWritten)
            OnBytesWritten(count);
    });
    modemTimer_ = new QTimer(this);
    modemTimer_->setInterval(kModemPollMs);
    connect(modemTimer_, &QTimer::timeout, this, &TSerialLink::pollModemLines);
}

TSerialLink::~TSerialLink()
{
    // The callbacks go first and the signals next, so that closing the port cannot call into an
    // owner that may be half destroyed itself.
    OnBytesReceived = nullptr;
    OnBytesWritten = nullptr;
    OnError = nullptr;
    OnModemLinesChanged = nullptr;
    serial_->disconnect(this);
    if (serial_->isOpen())
        serial_->close();
}

QString TSerialLink::PortName() const
{
    return QStringLiteral("COM%1").arg(port_);
}

QString TSerialLink::SystemDevice() const
{
    return resolver_ ? resolver_(port_) : QString();
}

void TSerialLink::SetDeviceResolver(std::function<QString(int)> resolver)
{
    resolver_ = std::move(resolver);
}

void TSerialLink::SetBaud(int baud)
{
    baud_ = baud;
    // A rate of 0 or less leaves an open port as it is and means 9600 at the next Open.
    if (serial_->isOpen() && baud > 0)
        serial_->setBaudRate(baud);
}

QString TSerialLink::Name() const
{
    const QString device = SystemDevice();
    return device.isEmpty() ? PortName() : PortName() + QStringLiteral(" (") + device + QLatin1Char(')');
}

bool TSerialLink::Open()
{
    errorText_.clear();
    // A second Open changes nothing, so a new port number or resolver takes effect only after
    // Close.
    if (serial_->isOpen())
        return true;
    const QString device = SystemDevice();
    if (device.isEmpty()) {
        errorText_ = QStringLiteral("No serial device for ") + PortName();
        return false;
    }
    serial_->setPortName(device);
    serial_->setBaudRate(baud_ > 0 ? baud_ : 9600);
    serial_->setFlowControl(QSerialPort::NoFlowControl);
    if (!serial_->open(QIODevice::ReadWrite)) {
        errorText_ = serial_->errorString();
        serial_->clearError();
        return false;
    }
    // A line mask is never negative, so -1 makes the first poll report the lines whatever they
    // are.
    lastLines_ = -1;
    modemTimer_->start();
    return true;
}

void TSerialLink::Close()
{
    modemTimer_->stop();
    if (serial_->isOpen())
        serial_->close();
}

bool TSerialLink::IsOpen() const
{
    return serial_->isOpen();
}

qint64 TSerialLink::Write(const QByteArray& bytes)
{
    if (!serial_->isOpen()) {
        errorText_ = QStringLiteral("Port not open");
        return -1;
    }
    // The count is of bytes queued, not sent; the event loop sends them and OnBytesWritten tells
    // of it.
    const qint64 written = serial_->write(bytes);
    if (written < 0)
        errorText_ = serial_->errorString();
    return written;
}

void TSerialLink::Flush()
{
    serial_->flush();
}

void TSerialLink::ClearOutput()
{
    serial_->clear(QSerialPort::Output);
}

qint64 TSerialLink::BytesToWrite() const
{
    return serial_->bytesToWrite();
}

bool TSerialLink::OutputDrained() const
{
    if (serial_->bytesToWrite() > 0)
        return false;
    // Qt's buffer can be empty while the kernel still holds bytes, say 12 of them, and then the
    // port is not drained. A handle that cannot be asked counts as drained.
    int queued = 0;
    const auto handle = serial_->handle();
    return !(handle >= 0 && ::ioctl(handle, TIOCOUTQ, &queued) == 0 && queued > 0);
}

void TSerialLink::SetDTR(bool on)
{
    if (!serial_->isOpen())
        return;
    quietPinErrors_ = true;
    serial_->setDataTerminalReady(on);
    quietPinErrors_ = false;
    serial_->clearError();
}

bool TSerialLink::CTS() const
{
    if (!serial_->isOpen())
        return false;
    auto* self = const_cast<TSerialLink*>(this);
    self->quietPinErrors_ = true;
    const bool on = serial_->pinoutSignals().testFlag(QSerialPort::ClearToSendSignal);
    self->quietPinErrors_ = false;
    serial_->clearError();
    return on;
}

// Has to follow Open, which sets the port back to no flow control.
void TSerialLink::SetHardwareFlow(bool on)
{
    serial_->setFlowControl(on ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl);
}

void TSerialLink::onPortError(int code)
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
    // The handler may delete this link, and then no member may be touched after it returns.
    QPointer<TSerialLink> alive(this);
    // An error raised while the handler runs, for instance by a Write in it, is dropped instead of
    // calling the handler again.
    reportingError_ = true;
    if (OnError)
        OnError(kind, message);
    if (!alive)
        return;
    reportingError_ = false;
    // A device that went away keeps failing every read: let it go.
    if (kind == ErrorKind::Lost && serial_->isOpen())
        Close();
}

void TSerialLink::pollModemLines()
{
    if (!serial_->isOpen() || !OnModemLinesChanged)
        return;
    quietPinErrors_ = true;
    const QSerialPort::PinoutSignals pins = serial_->pinoutSignals();
    quietPinErrors_ = false;
    serial_->clearError();
    // DTR and RTS are masked out, so the program's own SetDTR does not count as a change.
    const int lines = static_cast<int>(pins & (QSerialPort::ClearToSendSignal | QSerialPort::DataSetReadySignal
                                               | QSerialPort::RingIndicatorSignal
                                               | QSerialPort::DataCarrierDetectSignal));
    if (lines == lastLines_)
        return;
    // Stored before the call, because a handler that closes and reopens the port resets it to -1,
    // which must not be overwritten.
    lastLines_ = lines;
    OnModemLinesChanged(pins.testFlag(QSerialPort::ClearToSendSignal), pins.testFlag(QSerialPort::DataSetReadySignal),
                        pins.testFlag(QSerialPort::RingIndicatorSignal),
                        pins.testFlag(QSerialPort::DataCarrierDetectSignal));
}

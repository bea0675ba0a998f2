/*
 * Wraps one non-blocking QTcpSocket and turns its signals into the link's callbacks on the same
 * thread. Open only starts the connect; connected, socketError or connectTimedOut settles it
 * later, and a single-shot timer bounds the wait. IsOpen asks the socket itself, while open_
 * remembers that this attempt once succeeded, which is how a lost connection is told from a failed
 * connect.
 */
#include "platform/TcpLink.h"

#include <QTcpSocket>
#include <QTimer>

TTcpLink::TTcpLink()
    : socket_(std::make_unique<QTcpSocket>())
    , connectTimer_(new QTimer(this))
{
    connectTimer_->setSingleShot(true);
    connect(connectTimer_, &QTimer::timeout, this, [this] { connectTimedOut(); });
    connect(socket_.get(), &QTcpSocket::connected, this, [this] { connected(); });
    connect(socket_.get(), &QTcpSocket::errorOccurred, this, [this] { socketError(); });
    connect(socket_.get(), &QTcpSocket::readyRead, this, [this] {
        // The socket is emptied even when nobody listens; bytes that arrive without
        // OnBytesReceived set are dropped.
        const QByteArray bytes = socket_->readAll();
        if (OnBytesReceived && !bytes.isEmpty())
            OnBytesReceived(bytes);
    });
    connect(socket_.get(), &QTcpSocket::bytesWritten, this, [this](qint64 count) {
        if (OnBytesWritten)
            OnBytesWritten(count);
    });
}

TTcpLink::~TTcpLink()
{
    // No event of a link that is going away.
    socket_->disconnect(this);
    socket_->abort();
}

bool TTcpLink::Connecting() const
{
    const auto state = socket_->state();
    return state == QAbstractSocket::HostLookupState || state == QAbstractSocket::ConnectingState;
}

bool TTcpLink::Open()
{
    if (IsOpen() || Connecting())
        return true;
    // The range test has to come before the cast to quint16 below, which would wrap: port 70000
    // would become 4464.
    if (host_.trimmed().isEmpty() || port_ <= 0 || port_ > 65535) {
        errorText_ = QStringLiteral("No host or port for %1").arg(Name());
        return false;
    }
    errorText_.clear();
    open_ = false;
    socket_->abort();
    socket_->connectToHost(host_.trimmed(), static_cast<quint16>(port_));
    // With a limit of 0 or less the timer stays off and the system's own connect limit decides.
    if (connectTimeout_ > 0)
        connectTimer_->start(connectTimeout_);
    return true;
}

void TTcpLink::Close()
{
    connectTimer_->stop();
    open_ = false;
    socket_->abort();
}

bool TTcpLink::IsOpen() const
{
    return socket_->state() == QAbstractSocket::ConnectedState;
}

QString TTcpLink::Name() const
{
    return host_ + QLatin1Char(':') + QString::number(port_);
}

qint64 TTcpLink::Write(const QByteArray& bytes)
{
    if (!IsOpen()) {
        errorText_ = QStringLiteral("%1 is not connected").arg(Name());
        return -1;
    }
    // The socket buffers the bytes and sends them from the event loop, so the result counts what
    // was accepted; OnBytesWritten tells what went out.
    const qint64 taken = socket_->write(bytes);
    if (taken < 0)
        errorText_ = socket_->errorString();
    return taken;
}

void TTcpLink::Flush()
{
    if (IsOpen())
        socket_->flush();
}

void TTcpLink::ClearOutput()
{
    // A socket cannot take back what it queued; what it has not sent goes
    // with the connection.
}

qint64 TTcpLink::BytesToWrite() const
{
    return socket_->bytesToWrite();
}

bool TTcpLink::OutputDrained() const
{
    return socket_->bytesToWrite() == 0;
}

void TTcpLink::connected()
{
    connectTimer_->stop();
    open_ = true;
    if (OnOpened)
        OnOpened();
}

void TTcpLink::socketError()
{
    connectTimer_->stop();
    // The earlier open_, the error code and its text are read before abort, because closing a
    // socket resets its error text.
    const bool wasOpen = open_;
    open_ = false;
    const auto error = socket_->error();
    errorText_ = socket_->errorString();
    socket_->abort();
    if (wasOpen)
        reportError(ErrorKind::Lost, errorText_);
    else
        reportError(error == QAbstractSocket::HostNotFoundError ? ErrorKind::NotFound : ErrorKind::Other, errorText_);
}

void TTcpLink::connectTimedOut()
{
    // Does nothing when the connect was settled before the timer's event came through.
    if (!Connecting())
        return;
    socket_->abort();
    errorText_ = QStringLiteral("Connect to %1 timed out").arg(Name());
    reportError(ErrorKind::Other, errorText_);
}

void TTcpLink::reportError(ErrorKind kind, const QString& message)
{
    if (OnError)
        OnError(kind, message);
}

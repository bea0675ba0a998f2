/*
 * Sends datagrams to an address that is parsed from the host at once or resolved in the
 * background. Resolving and opening are independent: the constructor starts the lookup, lookedUp
 * stores the address whether or not the socket is open, and the address survives a Close. The
 * retry timer runs only for an open link; after a Close the next Open starts the lookup again.
 */
#include "platform/UdpLink.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

TUdpLink::HostLookup TUdpLink::SystemLookup()
{
    return [](const QString& host, QObject* context, std::function<void(const QList<QHostAddress>&)> done) {
        QHostInfo::lookupHost(host, context, [done = std::move(done)](const QHostInfo& info) { done(info.addresses()); });
    };
}

TUdpLink::TUdpLink(const QString& host, quint16 port, std::chrono::milliseconds lookupRetry, HostLookup lookup)
    : host_(host.trimmed())
    , port_(port)
    , lookup_(std::move(lookup))
    , retry_(std::make_unique<QTimer>())
{
    retry_->setSingleShot(true);
    retry_->setInterval(lookupRetry);
    QObject::connect(retry_.get(), &QTimer::timeout, this, [this] { lookUp(); });
    // A literal address needs no lookup, and an empty host leaves address_ null for good.
    if (host_.isEmpty() || address_.setAddress(host_))
        return;
    lookUp();
}

TUdpLink::~TUdpLink() = default;

void TUdpLink::lookUp()
{
    // The constructor, Open and the timer all call this, so it allows one lookup at a time and
    // none once an address is known.
    if (lookingUp_ || host_.isEmpty() || !address_.isNull())
        return;
    lookingUp_ = true;
    lookup_(host_, this, [this](const QList<QHostAddress>& found) { lookedUp(found); });
}

void TUdpLink::lookedUp(const QList<QHostAddress>& found)
{
    lookingUp_ = false;
    for (const QHostAddress& address : found) {
        // IPv4 addresses are preferred because Open binds the socket to IPv4.
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            address_ = address;
            return;
        }
    }
    if (!found.isEmpty()) {
        address_ = found.constFirst();
        return;
    }
    errorText_ = QStringLiteral("The host \"%1\" cannot be found: nothing is sent to %2 until it is found (looked "
                                "up again every %3 s)")
                     .arg(host_, Name())
                     .arg(std::chrono::duration_cast<std::chrono::seconds>(retry_->intervalAsDuration()).count());
    if (socket_)
        retry_->start();
    // Said once: the lookups that follow fail the same way.
    if (!notFoundReported_) {
        notFoundReported_ = true;
        if (OnError)
            OnError(ErrorKind::NotFound, errorText_);
    }
}

bool TUdpLink::Open()
{
    if (socket_)
        return true;
    auto socket = std::make_unique<QUdpSocket>();
    // The system sets the broadcast option on every datagram socket it makes.
    if (!socket->bind(QHostAddress::AnyIPv4, 0)) {
        errorText_ = socket->errorString();
        return false;
    }
    socket_ = std::move(socket);
    QObject::connect(socket_.get(), &QUdpSocket::readyRead, this, [this] { readDatagrams(); });
    lookUp();
    return true;
}

void TUdpLink::Close()
{
    retry_->stop();
    socket_.reset();
}

bool TUdpLink::IsOpen() const
{
    return socket_ != nullptr;
}

QString TUdpLink::Name() const
{
    return QStringLiteral("UDP %1:%2").arg(host_).arg(port_);
}

qint64 TUdpLink::Write(const QByteArray& bytes)
{
    if (!socket_) {
        errorText_ = QStringLiteral("Link not open");
        return -1;
    }
    // The bytes are dropped, not queued: finding the host later does not send them.
    if (address_.isNull())
        return 0;
    const qint64 sent = socket_->writeDatagram(bytes, address_, port_);
    if (sent < 0)
        errorText_ = socket_->errorString();
    return sent;
}

void TUdpLink::readDatagrams()
{
    // socket_ is tested on each round because a Close from OnBytesReceived leaves it null.
    while (socket_ && socket_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_->receiveDatagram();
        if (OnBytesReceived && !datagram.data().isEmpty())
            OnBytesReceived(datagram.data());
    }
}

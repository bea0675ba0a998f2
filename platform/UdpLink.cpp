#include "platform/UdpLink.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QUdpSocket>

TUdpLink::TUdpLink(const QString& host, quint16 port)
    : host_(host.trimmed())
    , port_(port)
{
    if (host_.isEmpty())
        return;
    if (address_.setAddress(host_))
        return;
    lookupId_ = QHostInfo::lookupHost(host_, this, [this](const QHostInfo& info) {
        lookupId_ = -1;
        for (const QHostAddress& found : info.addresses()) {
            if (found.protocol() == QAbstractSocket::IPv4Protocol) {
                address_ = found;
                return;
            }
        }
        if (!info.addresses().isEmpty())
            address_ = info.addresses().constFirst();
    });
}

TUdpLink::~TUdpLink()
{
    if (lookupId_ >= 0)
        QHostInfo::abortHostLookup(lookupId_);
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
    return true;
}

void TUdpLink::Close()
{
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
    if (address_.isNull())
        return 0;
    const qint64 sent = socket_->writeDatagram(bytes, address_, port_);
    if (sent < 0)
        errorText_ = socket_->errorString();
    return sent;
}

void TUdpLink::readDatagrams()
{
    while (socket_ && socket_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_->receiveDatagram();
        if (OnBytesReceived && !datagram.data().isEmpty())
            OnBytesReceived(datagram.data());
    }
}

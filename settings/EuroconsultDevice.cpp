/*
 * Opens and closes a pair of UDP sockets that belong to the caller, and passes the server's
 * incoming datagrams to a handler.
 */
#include "settings/EuroconsultDevice.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

// The two pointers are kept by reference, so the caller's variables must outlive this device.
TEuroconsultDevice::TEuroconsultDevice(std::unique_ptr<QUdpSocket>& client, std::unique_ptr<QUdpSocket>& server,
                                       DatagramHandler onDatagrams)
    : client_(client)
    , server_(server)
    , onDatagrams_(std::move(onDatagrams))
{
}

void TEuroconsultDevice::Create()
{
    client_ = std::make_unique<QUdpSocket>();
    client_->setReadBufferSize(65535);
    client_->bind(QHostAddress::AnyIPv4, 0);

    server_ = std::make_unique<QUdpSocket>();
    server_->bind(QHostAddress::AnyIPv4, 0);
    QUdpSocket* server = server_.get();
    // The server is the connection's context, so destroying it in Release ends the calls. The
    // lambda uses this device, which must exist as long as the server does.
    QObject::connect(server, &QUdpSocket::readyRead, server, [this, server] { onDatagrams_(server); });
}

void TEuroconsultDevice::Release()
{
    client_.reset();
    server_.reset();
}

void TEuroconsultDevice::DropDatagrams(QObject* server)
{
    auto* socket = qobject_cast<QUdpSocket*>(server);
    // The queue is emptied completely, because QUdpSocket does not signal readyRead again while a
    // datagram waits unread. A null or foreign object skips the loop.
    while (socket && socket->hasPendingDatagrams())
        socket->receiveDatagram();
}

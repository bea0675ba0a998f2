#pragma once

#include "platform/Device.h"

#include <functional>
#include <memory>

class QObject;
class QUdpSocket;

// The Euroconsult exchange in the device list ("Euroconsult"): a client that
// may send (broadcasts allowed) and a server on a port the system assigns,
// both bound at once; nothing is sent here. Released on close.
class TEuroconsultDevice final : public TDevice {
public:
    // Runs when datagrams wait on the server; the sender is the server.
    using DatagramHandler = std::function<void(QObject* sender)>;

    TEuroconsultDevice(std::unique_ptr<QUdpSocket>& client, std::unique_ptr<QUdpSocket>& server,
                       DatagramHandler onDatagrams);

    QString Name() const override { return QStringLiteral("Euroconsult"); }
    void Create() override;
    void Release() override;

    // Takes the datagrams off the server socket. The exchange that reads
    // them is not part of this program yet, so they are dropped.
    static void DropDatagrams(QObject* server);

private:
    std::unique_ptr<QUdpSocket>& client_;
    std::unique_ptr<QUdpSocket>& server_;
    DatagramHandler onDatagrams_;
};

#pragma once

#include "tests/support/Patience.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QList>
#include <QNetworkDatagram>
#include <QUdpSocket>

namespace testsupport {

// A datagram socket on 127.0.0.1 at a port the system assigns (or a fixed
// one), standing in for a device on the network: it keeps every datagram it
// receives.
class UdpListener {
public:
    explicit UdpListener(quint16 fixedPort = 0) { bound_ = socket_.bind(QHostAddress::LocalHost, fixedPort); }

    // False when the port was taken.
    bool bound() const { return bound_; }
    quint16 port() const { return socket_.localPort(); }

    // Waits, running the event loop, until `count` datagrams in all have come
    // (false when they did not within the patience, tests/support/Patience.h).
    bool waitForDatagrams(int count)
    {
        QDeadlineTimer deadline(kPatienceMs);
        while (true) {
            take();
            if (datagrams.size() >= count)
                return true;
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            socket_.waitForReadyRead(10);
        }
    }
    // What came without waiting: the event loop runs a few rounds first.
    void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            socket_.waitForReadyRead(10);
        }
        take();
    }
    // Sends bytes back to the sender of the first datagram.
    void reply(const QByteArray& bytes) { socket_.writeDatagram(bytes, senderAddress_, senderPort_); }

    QList<QByteArray> datagrams;

private:
    void take()
    {
        while (socket_.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket_.receiveDatagram();
            if (datagrams.isEmpty()) {
                senderAddress_ = datagram.senderAddress();
                senderPort_ = static_cast<quint16>(datagram.senderPort());
            }
            datagrams << datagram.data();
        }
    }

    QUdpSocket socket_;
    bool bound_ = false;
    QHostAddress senderAddress_;
    quint16 senderPort_ = 0;
};

} // namespace testsupport

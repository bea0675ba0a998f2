#pragma once

#include "platform/ByteLink.h"

#include <QHostAddress>
#include <QObject>

#include <memory>

class QUdpSocket;

// Datagrams to one host and port as a byte link: each Write goes out as one
// datagram, at once. The host is resolved once, when the link is made (a
// name is looked up without blocking; until it is found, and for good when it
// cannot be found or is empty, writes send nothing). Broadcast addresses are
// allowed. Datagrams that come back to the link's own port are received
// bytes, one chunk per datagram.
class TUdpLink final : public QObject, public TByteLink {
public:
    TUdpLink(const QString& host, quint16 port);
    ~TUdpLink() override;

    // The host as it was given.
    const QString& Host() const { return host_; }
    quint16 Port() const { return port_; }
    // The address the host was resolved to; null while there is none.
    QHostAddress Address() const { return address_; }

    // --- TByteLink ------------------------------------------------------------------
    bool Open() override;
    void Close() override;
    bool IsOpen() const override;
    QString ErrorText() const override { return errorText_; }
    // "UDP 192.168.0.20:51702".
    QString Name() const override;
    // One datagram; the bytes taken, 0 while the host is not resolved, -1
    // when the link is closed or the system refused the datagram.
    qint64 Write(const QByteArray& bytes) override;
    void Flush() override {}
    void ClearOutput() override {}
    qint64 BytesToWrite() const override { return 0; }
    bool OutputDrained() const override { return true; }

private:
    void readDatagrams();

    QString host_;
    quint16 port_ = 0;
    QHostAddress address_;
    int lookupId_ = -1;
    std::unique_ptr<QUdpSocket> socket_;
    QString errorText_;
};

#pragma once

#include "platform/ByteLink.h"

#include <QHostAddress>
#include <QList>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

class QTimer;
class QUdpSocket;

// Datagrams to one host and port as a byte link: each Write goes out as one
// datagram, at once. A host name is looked up without blocking, when the link
// is made; until it is found writes send nothing. A name that cannot be found
// is reported once (OnError, NotFound) and looked up again at the next Open
// and every lookupRetry while the link is open, until it is found. An empty
// host sends nothing, for good. Broadcast addresses are allowed. Datagrams
// that come back to the link's own port are received bytes, one chunk per
// datagram.
class TUdpLink final : public QObject, public TByteLink {
public:
    // Looks a host name up and hands what it found (nothing when the name
    // cannot be found) to done, later, on the thread of the link; nothing is
    // handed once context is gone.
    using HostLookup = std::function<void(const QString& host, QObject* context,
                                          std::function<void(const QList<QHostAddress>&)> done)>;
    // The system's resolver.
    static HostLookup SystemLookup();
    static constexpr std::chrono::milliseconds DefaultLookupRetry { 30000 };

    TUdpLink(const QString& host, quint16 port, std::chrono::milliseconds lookupRetry = DefaultLookupRetry,
             HostLookup lookup = SystemLookup());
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
    void lookUp();
    void lookedUp(const QList<QHostAddress>& found);
    void readDatagrams();

    QString host_;
    quint16 port_ = 0;
    QHostAddress address_;
    HostLookup lookup_;
    bool lookingUp_ = false;
    bool notFoundReported_ = false;
    std::unique_ptr<QTimer> retry_;
    std::unique_ptr<QUdpSocket> socket_;
    QString errorText_;
};

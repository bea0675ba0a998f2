#pragma once

#include "platform/ByteLink.h"

#include <QObject>
#include <QString>

#include <memory>

class QTcpSocket;
class QTimer;

// A TCP client connection as a byte link. Open starts the connection and
// returns at once: the link is open (IsOpen) once the peer accepted, which
// OnOpened announces. A connection that is not made within the connect
// time-out is given up. Nothing here ever waits on the calling thread.
//
// Failures are reported through OnError: Lost when an open connection goes
// away (the link is then closed), NotFound for an unknown host, Other for a
// refused or timed-out connect.
class TTcpLink final : public QObject, public TByteLink {
public:
    TTcpLink();
    ~TTcpLink() override;

    void SetHost(const QString& host) { host_ = host; }
    QString Host() const { return host_; }
    void SetPort(int port) { port_ = port; }
    int Port() const { return port_; }
    // Milliseconds a connect may take (0 or less: no limit of its own).
    void SetConnectTimeout(int ms) { connectTimeout_ = ms; }
    int ConnectTimeout() const { return connectTimeout_; }
    // A connect was started and has neither succeeded nor failed yet.
    bool Connecting() const;

    // --- TByteLink ------------------------------------------------------------------
    // Starts connecting; false only when the host or port cannot be used at all.
    bool Open() override;
    void Close() override;
    bool IsOpen() const override;
    QString ErrorText() const override { return errorText_; }
    // "host:port".
    QString Name() const override;
    qint64 Write(const QByteArray& bytes) override;
    void Flush() override;
    void ClearOutput() override;
    qint64 BytesToWrite() const override;
    bool OutputDrained() const override;

private:
    void connected();
    void socketError();
    void connectTimedOut();
    void reportError(ErrorKind kind, const QString& message);

    std::unique_ptr<QTcpSocket> socket_;
    QTimer* connectTimer_ = nullptr;
    QString host_ = QStringLiteral("127.0.0.1");
    int port_ = 0;
    int connectTimeout_ = 0;
    bool open_ = false;
    QString errorText_;
};

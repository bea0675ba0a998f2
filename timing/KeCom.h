#pragma once

#include "platform/AppException.h"
#include "platform/ByteLink.h"
#include "timing/LineDecoders.h"

#include <QByteArray>
#include <QObject>
#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

class QFile;
class QTimer;
class TSerialLink;

// A failure of a serial port operation (closed port, file to send, write).
class EComError : public AppException {
public:
    explicit EComError(QString message, std::source_location where = std::source_location::current())
        : AppException(std::move(message), "EComError", where)
    {
    }
};

// The program's serial port: the port as a plain number ("COM n", mapped to a
// device by the settings, see foundations/SerialPortMap.h), the baud rate as a
// plain number, DTR raised on open, four receive decoders that turn the byte
// stream into events, whole-file sending with progress reports, and modem
// line changes.
//
// The bytes travel over a byte link: a serial port (TSerialLink) unless the
// owner hands in another one. On a link that is no serial port the port
// number, baud rate, flow control and modem lines have no effect.
//
// Received bytes are read when the port signals them and every decoded event
// is handed to its handler through a queued call. So a handler that waits
// while pumping the message loop (a printer echo, a question box) still gets
// the lines that arrive meanwhile: they are handled inside its wait, in order.
//
// Events are raised only when assigned. Everything runs on the thread that
// owns the object (the GUI thread).
class TKComThread : public QObject {
    Q_OBJECT
public:
    // The kinds of port failure the owner tells apart.
    using ErrorKind = TByteLink::ErrorKind;

    // A serial port, unless a link is given.
    explicit TKComThread(QObject* owner = nullptr, std::unique_ptr<TByteLink> link = {});
    ~TKComThread() override;

    // --- properties -----------------------------------------------------------
    int GetPort() const { return port_; }
    void SetPort(int number);
    // "COM<n>" as the settings and the operator know the port.
    QString DeviceName() const;
    // The device the port number leads to now ("/dev/ttyUSB0"); empty when none.
    QString SystemDevice() const;
    // How the log names the port: "COM3 (/dev/ttyUSB0)", the number alone
    // while it leads to no device, or the name of another link.
    QString LinkName() const;
    // Where port numbers lead; by default the settings' port map.
    void SetDeviceResolver(std::function<QString(int number)> resolver);

    int GetBaud() const { return baud_; }
    void SetBaud(int baud);
    bool ok() const;
    int GetBufSize() const { return bufSize_; }
    void SetBufSize(int size);
    int GetPacketSize() const { return packetSize_; }
    void SetPacketSize(int size) { packetSize_ = size; }
    int GetTimeout() const { return timeout_; }
    void SetTimeout(int ms) { timeout_ = ms; }
    bool GetHWHandshake() const { return hwHandshake_; }
    // Hardware flow control on or off. Throws EComError on a closed port.
    void SetHWHandshake(bool on);
    QString GetDebugFile() const { return debugFileName_; }
    // Appends every received byte to this file; empty, or a file that cannot
    // be opened, turns the raw log off.
    void SetDebugFile(const QString& fileName);
    bool SendFileInProgress() const { return transfer_ != nullptr; }

    // --- events ---------------------------------------------------------------
    std::function<void(TKComThread* Sender, const QByteArray& buffer)> OnPacketReceived;
    std::function<void(TKComThread* Sender, const QByteArray& buffer)> OnStringReceived;
    std::function<void(TKComThread* Sender, char Address, int StartNumber, char Mode, int Time, int Place,
                       const QByteArray& LumarString)>
        OnLumarReceived;
    std::function<void(TKComThread* Sender, char Info, int StartNumber, int Channel, char Mode, int Time,
                       const QByteArray& QuibString)>
        OnQuibBackupReceived;
    std::function<void(TKComThread* Sender, bool ctsOn, bool dsrOn, bool ringOn, bool rlsdOn)> OnStatusChanged;
    std::function<void(TKComThread* Sender)> OnTxEmpty;
    // Progress of SendFile: 0 at the start, the percentage after every chunk,
    // and 100 exactly once, when the last byte has left the output queue.
    std::function<void(TKComThread* Sender, int PercentComplete, int BytesSent)> OnSendFileComplete;
    // A transfer ended by AbortSendFile or by a failing port.
    std::function<void(TKComThread* Sender, int BytesSent)> OnSendFileAborted;
    // A port failure. After a Lost error the port is closed once the handler returns.
    std::function<void(TKComThread* Sender, ErrorKind Kind, const QString& Message)> OnError;
    // The CTS line changed (the modem lines are watched while the port is open).
    std::function<void(TKComThread* Sender)> OnCTSChange;

    // --- methods --------------------------------------------------------------
    // Opens the port with its settings and raises DTR; false when it could not
    // be opened (ErrorText tells why). Throws EComError when the port number
    // leads to no device.
    bool Open();
    void Close();
    QString ErrorText() const { return errorText_; }
    void SetDTR(bool on);
    void SetCTSFlow();
    void NoCTSFlow();
    // The modem lines now; false for each where the device cannot tell.
    bool CTS() const;
    // Writes a text as it stands. Throws EComError on a closed port.
    void WriteString(const QByteArray& text);
    // Writes bytes and hands them to the device driver before returning.
    void WriteBuffer(const char* buffer, int count);

    // Sends a whole file as stored, in steps of about one hundredth of it (at
    // least one byte, at most BufSize), reporting progress. Throws EComError
    // on a closed port, for a missing file, while a transfer runs, and for a
    // file that cannot be read.
    void SendFile(const QString& fileName);
    // Ends a running transfer and drops what is still queued; reported through
    // OnSendFileAborted.
    void AbortSendFile();

    // The data-bits count as the port takes it (4 and other unknown counts: 8).
    static int DataBitsFromCount(int count);

    // Feeds bytes to the decoders as if the port had received them.
    void Receive(const QByteArray& chunk);

    // The received lines not yet handed to OnStringReceived, oldest first,
    // taken from the front while `take` accepts them, at most `max`: a handler
    // that deals with several lines at once takes those already waiting
    // behind its own. A line taken is not handed on again.
    QList<QByteArray> TakeWaitingLines(const std::function<bool(const QByteArray&)>& take, int max);

private:
    struct Transfer;

    void bytesReceived(const QByteArray& chunk);
    void linkError(ErrorKind kind, const QString& message);
    void onBytesWritten();
    void transmitEmptyStep();
    void checkDrained();
    void finishTransfer(bool aborted);
    void modemLinesChanged(bool cts, bool dsr, bool ring, bool rlsd);
    void dispatch(std::function<void()> event);
    // Runs one event posted by dispatch (or a waiting line's hand-on).
    void runDispatched(const std::function<void()>& event);

    std::unique_ptr<TByteLink> link_;
    // The link as a serial port; null for any other link.
    TSerialLink* serial_ = nullptr;
    int port_ = 0;
    int baud_ = 0;
    int bufSize_ = 65534;
    int packetSize_ = 0;
    int timeout_ = 100;
    bool hwHandshake_ = false;
    QString errorText_;
    QString debugFileName_;
    std::unique_ptr<QFile> debugFile_;
    timing::StringLineDecoder stringDecoder_;
    timing::QuibBackupDecoder backupDecoder_;
    timing::LumarLineDecoder lumarDecoder_;
    timing::PacketDecoder packetDecoder_;
    // Lines decoded and not yet handed on; each has a posted call that hands on the oldest.
    std::deque<QByteArray> waitingLines_;
    int dispatchDepth_ = 0;
    std::unique_ptr<Transfer> transfer_;
    QTimer* drainTimer_ = nullptr;
    bool lastCts_ = false;
};

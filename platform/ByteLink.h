#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// One byte-level link to a device: a serial port, a datagram or stream
// socket, a USB pipe, or a link in memory for tests. The protocol objects
// above it (line decoders, frame writers) never know which one.
//
// Events are raised only when assigned, on the thread that owns the link.
// Received bytes come in chunks as the device delivers them; a chunk may
// hold part of a line or several lines.
class TByteLink {
public:
    // The kinds of failure a user of the link tells apart.
    enum class ErrorKind {
        Lost,       // the device went away (unplugged, hung up): nothing more passes until it is opened again
        Permission, // the device is used elsewhere or not ours to open
        NotFound,   // no such device
        Other,
    };

    virtual ~TByteLink() = default;

    // Opens the link; false when it could not be opened (ErrorText tells why).
    // Opening an open link changes nothing.
    virtual bool Open() = 0;
    // Closes the link and drops what is still queued; closing a closed link changes nothing.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Why the last Open or Write failed.
    virtual QString ErrorText() const = 0;
    // How the log names the link ("COM3 (/dev/ttyUSB0)").
    virtual QString Name() const = 0;

    // Queues bytes for the device; the number of bytes taken, -1 on failure
    // (ErrorText tells why). Nothing is taken while the link is closed.
    virtual qint64 Write(const QByteArray& bytes) = 0;
    // Hands what is queued to the device now, as far as the device lets it.
    virtual void Flush() = 0;
    // Drops what is queued and not yet sent.
    virtual void ClearOutput() = 0;
    // Bytes queued in the program and not yet handed to the device.
    virtual qint64 BytesToWrite() const = 0;
    // Every byte written has left: nothing is queued in the program nor in
    // the device's own output queue.
    virtual bool OutputDrained() const = 0;

    // --- events ---------------------------------------------------------------
    std::function<void(const QByteArray& bytes)> OnBytesReceived;
    // Queued bytes were handed to the device (the queue may have run empty).
    std::function<void(qint64 count)> OnBytesWritten;
    // A failure of the open link. After a Lost error the link closes itself
    // once the handler returns, unless the handler closed it.
    std::function<void(ErrorKind kind, const QString& message)> OnError;
    // A link that opens in the background (a stream socket that connects)
    // raises this once it is open; Open itself may return before that.
    std::function<void()> OnOpened;
};

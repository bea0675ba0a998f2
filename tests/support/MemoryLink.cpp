/*
 * Plays a serial device in memory. Write records the bytes and passes them to OnWrite at once, or
 * queues them during a stall, and the written report follows from the event loop. Feed takes the
 * other direction and calls the receiver directly, before it returns. Closing or reopening drops
 * queued bytes but keeps the record of what was written.
 */
#include "tests/support/MemoryLink.h"

#include <QPointer>
#include <QTimer>

namespace testsupport {

MemoryLink::~MemoryLink()
{
    OnBytesReceived = nullptr;
    OnBytesWritten = nullptr;
    OnError = nullptr;
}

bool MemoryLink::Open()
{
    errorText_.clear();
    if (open_)
        return true;
    // Failed attempts count too; opening an open link does not.
    ++opens;
    if (lost_) {
        errorText_ = QStringLiteral("No such device");
        return false;
    }
    if (!refuseOpen.isEmpty()) {
        errorText_ = refuseOpen;
        return false;
    }
    open_ = true;
    queued_.clear();
    return true;
}

void MemoryLink::Close()
{
    open_ = false;
    queued_.clear();
}

qint64 MemoryLink::Write(const QByteArray& bytes)
{
    if (!open_) {
        errorText_ = QStringLiteral("Port not open");
        return -1;
    }
    written_ += bytes;
    if (stalled_)
        queued_ += bytes;
    else
        leave(bytes);
    return bytes.size();
}

// Bytes reach the device: the test hears them, and the link reports them
// written from the event loop.
void MemoryLink::leave(const QByteArray& bytes)
{
    const qint64 count = bytes.size();
    // Delivered later, so an answer fed from OnWrite arrives before the report.
    QTimer::singleShot(0, this, [this, count] { reportWritten(count); });
    if (OnWrite)
        OnWrite(bytes);
}

void MemoryLink::reportWritten(qint64 count)
{
    if (open_ && OnBytesWritten)
        OnBytesWritten(count);
}

void MemoryLink::Feed(const QByteArray& bytes)
{
    if (open_ && !bytes.isEmpty() && OnBytesReceived)
        OnBytesReceived(bytes);
}

QList<QByteArray> MemoryLink::WrittenLines() const
{
    QList<QByteArray> lines = written_.split('\r');
    // "A\rB\r" splits into A, B and an empty rest, which is dropped; an unfinished last line
    // stays.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void MemoryLink::InjectError(ErrorKind kind, const QString& message)
{
    if (kind == ErrorKind::Lost) {
        Lose(message);
        return;
    }
    if (OnError)
        OnError(kind, message);
}

void MemoryLink::Stall(bool on)
{
    stalled_ = on;
    if (on || queued_.isEmpty())
        return;
    const QByteArray bytes = queued_;
    queued_.clear();
    leave(bytes);
}

void MemoryLink::Lose(const QString& message)
{
    lost_ = true;
    if (!open_)
        return;
    // The error handler may delete this link, so Close runs only if it still exists.
    QPointer<MemoryLink> alive(this);
    if (OnError)
        OnError(ErrorKind::Lost, message);
    if (alive)
        Close();
}

} // namespace testsupport

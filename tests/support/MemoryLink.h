#pragma once

#include "platform/ByteLink.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace testsupport {

// A byte link in memory, for tests: what the program writes is recorded, and
// the test plays the device: it feeds bytes, answers what is written, and
// makes the link fail, stall or go away.
//
//   auto link = std::make_unique<testsupport::MemoryLink>();
//   testsupport::MemoryLink& device = *link;          // the test keeps a reference
//   TKComThread port(nullptr, std::move(link));
//   device.OnWrite = [&](const QByteArray& bytes) { ... device.Feed("NSFF 08A1\r"); };
//   device.Lose();                                     // unplugged: error Lost, closed
//   device.Restore();                                  // it can be opened again
//
// Written bytes leave at once (unless the link stalls), and the bytes-written
// event follows from the event loop, as a serial port reports it.
class MemoryLink final : public QObject, public TByteLink {
public:
    MemoryLink() = default;
    ~MemoryLink() override;

    // --- TByteLink ------------------------------------------------------------------
    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    QString ErrorText() const override { return errorText_; }
    QString Name() const override { return name; }
    qint64 Write(const QByteArray& bytes) override;
    void Flush() override {}
    void ClearOutput() override { queued_.clear(); }
    qint64 BytesToWrite() const override { return queued_.size(); }
    bool OutputDrained() const override { return queued_.isEmpty(); }

    // --- the device's side ------------------------------------------------------------
    // Bytes from the device; dropped while the link is closed.
    void Feed(const QByteArray& bytes);
    // Every byte the program wrote so far, and the same cut into lines at CR
    // (without it).
    const QByteArray& Written() const { return written_; }
    QList<QByteArray> WrittenLines() const;
    void ClearWritten() { written_.clear(); }
    // Called with the bytes of every write as they reach the device (at once,
    // or when a stall ends): a test answers here.
    std::function<void(const QByteArray& bytes)> OnWrite;

    // --- failures ---------------------------------------------------------------------
    // Reports an error of this kind; Lost is a loss (below).
    void InjectError(ErrorKind kind, const QString& message);
    // Writes are taken but nothing leaves: the queue only grows, the device
    // hears nothing and no bytes-written event comes, until the stall ends.
    void Stall(bool on);
    // The device goes away: error Lost, the link closed, and every open fails
    // until Restore.
    void Lose(const QString& message = QStringLiteral("The device went away"));
    void Restore() { lost_ = false; }
    // Opens fail with this text while it is not empty.
    QString refuseOpen;

    QString name = QStringLiteral("memory link");
    int opens = 0;

private:
    void leave(const QByteArray& bytes);
    void reportWritten(qint64 count);

    bool open_ = false;
    bool lost_ = false;
    bool stalled_ = false;
    QByteArray queued_;
    QByteArray written_;
    QString errorText_;
};

} // namespace testsupport

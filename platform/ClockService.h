#pragma once

#include <QDateTime>

// The wall clock as a replaceable service, so tests can set the time of day
// (midnight wraps, minute boundaries) instead of waiting for it.
namespace platform {

class ClockService {
public:
    virtual ~ClockService() = default;
    virtual QDateTime now() const = 0;
};

ClockService& clockService();
void setClockService(ClockService* service);

// A clock that stands still until moved; for tests and replays.
class FixedClock final : public ClockService {
public:
    explicit FixedClock(QDateTime at) : at_(std::move(at)) {}
    QDateTime now() const override { return at_; }
    void set(const QDateTime& at) { at_ = at; }
    void advanceMs(qint64 ms) { at_ = at_.addMSecs(ms); }

private:
    QDateTime at_;
};

} // namespace platform

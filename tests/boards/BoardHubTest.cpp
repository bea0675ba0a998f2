/*
 * Checks how the board hub hands events to its drivers. The drivers of a test append to one shared
 * list, so the order of its lines is the order of the calls across drivers, and a driver that was
 * skipped shows up as a missing line.
 */
#include "boards/BoardHub.h"

#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Writes "<name> <event>" into a log shared by every driver of a test.
class LoggingDriver final : public TBoardDriver {
public:
    LoggingDriver(QString name, QStringList& log)
        : name_(std::move(name))
        , log_(log)
    {
    }

    void LaneTime(const TLaneTime& event) override
    {
        log_ << QStringLiteral("%1 LaneTime %2").arg(name_).arg(event.lane.lane);
        if (onLaneTime)
            onLaneTime();
    }
    void HeatRanked(const THeatRanked& event) override
    {
        log_ << QStringLiteral("%1 HeatRanked %2").arg(name_).arg(event.heatId);
    }

    // Called after the event is logged; empty unless a test sets it, here to change the hub in the
    // middle of handing out an event.
    std::function<void()> onLaneTime;

private:
    QString name_;
    QStringList& log_;
};

// Takes only the heat's ranking; every other event is the driver's default.
class RankingOnly final : public TBoardDriver {
public:
    explicit RankingOnly(QStringList& log)
        : log_(log)
    {
    }
    void HeatRanked(const THeatRanked&) override { log_ << QStringLiteral("ranking HeatRanked"); }

private:
    QStringList& log_;
};

TEST(BoardHub, HandsEachEventToEveryDriverInTheOrderTheyWereAdded)
{
    QStringList log;
    TBoardHub hub;
    hub.Add(std::make_unique<LoggingDriver>("display", log));
    hub.Add(std::make_unique<RankingOnly>(log));
    hub.Add(std::make_unique<LoggingDriver>("classification", log));

    TLaneTime time;
    time.lane.lane = 4;
    hub.LaneTime(time);
    // Neither driver class overrides RunReset, so this event must leave no line in the log.
    hub.RunReset({});
    hub.HeatRanked({ 17, true });

    EXPECT_EQ(log, (QStringList { "display LaneTime 4", "classification LaneTime 4", "display HeatRanked 17",
                                  "ranking HeatRanked", "classification HeatRanked 17" }));
}

TEST(BoardHub, ADriverAddedDuringAnEventTakesTheEventsAfterIt)
{
    QStringList log;
    TBoardHub hub;
    LoggingDriver& first = hub.Add(std::make_unique<LoggingDriver>("first", log));
    hub.Add(std::make_unique<LoggingDriver>("second", log));
    // Enough drivers added at once that the hub's list must grow while it hands the event out.
    bool added = false;
    // The callback calls Add while the hub is still inside LaneTime. The flag lets all twenty
    // drivers in on the first call and none on a later one.
    first.onLaneTime = [&] {
        for (int i = 0; !added && i < 20; ++i)
            hub.Add(std::make_unique<LoggingDriver>(QStringLiteral("late%1").arg(i), log));
        added = true;
    };

    hub.LaneTime({});
    EXPECT_EQ(log, (QStringList { "first LaneTime 0", "second LaneTime 0" }));

    log.clear();
    hub.HeatRanked({ 3, false });
    // The two first drivers and the twenty late ones; each logs the ranking once, the last added
    // at the end.
    EXPECT_EQ(hub.DriverCount(), 22u);
    EXPECT_EQ(log.size(), 22);
    EXPECT_EQ(log.last(), "late19 HeatRanked 3");
}

} // namespace

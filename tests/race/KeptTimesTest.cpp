#include "race/KeptTimes.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// A database that takes whole transactions while `accepting` is set, and
// keeps the touch numbers of every transaction it committed.
struct FlakyTimesTable {
    bool accepting = true;
    int attempts = 0;
    QList<QList<int>> committed;
    QStringList log;

    TKeptTimes keeper()
    {
        return TKeptTimes(
            [this](const std::deque<TTimeWrite>& writes) {
                ++attempts;
                if (!accepting)
                    return QStringLiteral("disk full");
                QList<int> touches;
                for (const TTimeWrite& write : writes)
                    touches << write.row.RelayNr;
                committed << touches;
                return QString();
            },
            [this](const QString& line) { log << line; });
    }
};

TTimeWrite touchWrite(int touch, int lane = 3)
{
    TTimeWrite write;
    write.row = { 7, touch, 360000000 + touch, 'T', 'S', 'N', 'V' };
    write.lane = lane;
    write.storedLine = QStringLiteral("Add new Time: touch %1").arg(touch);
    return write;
}

} // namespace

// Rows that wait together go in one transaction, and each is said to be
// stored only once that transaction is committed.
TEST(KeptTimes, RowsThatWaitTogetherAreStoredInOneTransaction)
{
    FlakyTimesTable table;
    TKeptTimes times = table.keeper();
    for (int touch = 1; touch <= 3; ++touch)
        times.Add(touchWrite(touch));
    EXPECT_TRUE(times.Waiting());
    EXPECT_TRUE(table.log.isEmpty());

    EXPECT_EQ(times.Store(), TKeptTimes::TOutcome::Stored);
    EXPECT_EQ(table.committed, QList<QList<int>>({ { 1, 2, 3 } }));
    EXPECT_EQ(table.log, QStringList({ "Add new Time: touch 1", "Add new Time: touch 2", "Add new Time: touch 3" }));
    EXPECT_TRUE(times.Empty());
    EXPECT_EQ(times.Store(), TKeptTimes::TOutcome::Stored);
    EXPECT_EQ(table.attempts, 1);
}

// Refused rows are kept in order; rows that come later wait behind them
// without being tried, and the retry stores them all, in the order they came.
TEST(KeptTimes, RefusedRowsAreStoredInTheOrderTheyCame)
{
    FlakyTimesTable table;
    TKeptTimes times = table.keeper();
    using O = TKeptTimes::TOutcome;

    table.accepting = false;
    times.Add(touchWrite(1));
    times.Add(touchWrite(2, 4));
    EXPECT_EQ(times.Store(), O::FirstKept);
    EXPECT_EQ(times.Front().row.RelayNr, 1);
    EXPECT_TRUE(table.log[0].startsWith("Time not stored, kept in memory: Lane=3 Touch=1 LaneID=7 DayTime=360000001 "
                                        "Channel=T Side=S Invers=N Status=V (1 kept) Reason: disk full"))
        << table.log[0].toStdString();
    times.Add(touchWrite(3));
    EXPECT_EQ(times.Store(), O::Kept);
    EXPECT_EQ(table.attempts, 1);
    EXPECT_EQ(times.Count(), 3);
    EXPECT_EQ(table.log.filter("Time not stored, kept in memory: ").size(), 3);
    EXPECT_EQ(table.log.filter("Add new Time").size(), 0);

    // Still refused: nothing changes but the count of tries.
    EXPECT_EQ(times.Retry(), 0);
    EXPECT_EQ(times.Count(), 3);

    table.accepting = true;
    times.Add(touchWrite(4));  // added, not yet offered by Store
    EXPECT_EQ(times.Retry(), 4);
    EXPECT_EQ(table.committed, QList<QList<int>>({ { 1, 2, 3, 4 } }));
    EXPECT_TRUE(times.Empty());
    EXPECT_EQ(table.log.filter("Kept time stored: ").size(), 3);
    EXPECT_TRUE(table.log.contains("Kept time stored: Lane=4 Touch=2 LaneID=7 DayTime=360000002 Channel=T Side=S "
                                   "Invers=N Status=V (1 still kept)"));
    EXPECT_EQ(table.log.filter("Add new Time").size(), 4);

    // Kept again after all were stored: a new outage, told again.
    table.accepting = false;
    times.Add(touchWrite(7));
    EXPECT_EQ(times.Store(), O::FirstKept);
    times.GiveUp(QStringLiteral("another competition database is open"));
    EXPECT_TRUE(times.Empty());
    EXPECT_TRUE(table.log.last().startsWith(
        "Kept time given up, another competition database is open: Lane=3 Touch=7 "));
}

#include "race/KeptTimes.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// A database that takes rows while `accepting` is set (or only the next
// `acceptCount` of them when that is 0 or more) and keeps their touch numbers.
struct FlakyTimesTable {
    bool accepting = true;
    int acceptCount = -1;
    QList<int> stored;
    QStringList log;

    TKeptTimes keeper()
    {
        return TKeptTimes(
            [this](const TTimeRow& row) {
                if (!accepting || acceptCount == 0)
                    return QStringLiteral("disk full");
                if (acceptCount > 0)
                    --acceptCount;
                stored << row.RelayNr;
                return QString();
            },
            [this](const QString& line) { log << line; });
    }
};

TTimeRow touchRow(int touch)
{
    TTimeRow row;
    row.LaneID = 7;
    row.RelayNr = touch;
    row.DayTime = 360000000 + touch;
    row.Channel = 'T';
    row.Side = 'S';
    row.Status = 'V';
    return row;
}

} // namespace

// Refused rows wait in order, and a new row never passes them: a retry that
// is refused again half way keeps the rest, in order, for the next one.
TEST(KeptTimes, RefusedRowsAreStoredInTheOrderTheyCame)
{
    FlakyTimesTable table;
    TKeptTimes kept = table.keeper();
    using O = TKeptTimes::TOutcome;

    EXPECT_EQ(kept.Store(touchRow(1), 3), O::Stored);
    table.accepting = false;
    EXPECT_EQ(kept.Store(touchRow(2), 3), O::FirstKept);
    EXPECT_EQ(kept.Store(touchRow(3), 4), O::Kept);
    EXPECT_EQ(kept.Store(touchRow(4), 3), O::Kept);
    EXPECT_EQ(kept.Count(), 3);
    EXPECT_TRUE(table.log[0].startsWith("Time not stored, kept in memory: Lane=3 Touch=2 LaneID=7 DayTime=360000002 "
                                        "Channel=T Side=S Invers=N Status=V (1 kept) Reason: disk full"))
        << table.log[0].toStdString();

    table.accepting = true;
    table.acceptCount = 1;
    EXPECT_EQ(kept.Retry(), 1);
    EXPECT_EQ(kept.Store(touchRow(5), 4), O::Kept);  // behind touches 3 and 4
    table.acceptCount = -1;
    EXPECT_EQ(kept.Store(touchRow(6), 4), O::Stored);
    EXPECT_EQ(table.stored, QList<int>({ 1, 2, 3, 4, 5, 6 }));
    EXPECT_TRUE(kept.Empty());
    EXPECT_EQ(table.log.filter("Kept time stored: ").size(), 4);
    EXPECT_TRUE(table.log.contains("Kept time stored: Lane=4 Touch=5 LaneID=7 DayTime=360000005 Channel=T Side=S "
                                   "Invers=N Status=V (0 still kept)"));

    // Kept again after all were stored: a new outage, told again.
    table.accepting = false;
    EXPECT_EQ(kept.Store(touchRow(7), 3), O::FirstKept);
    kept.GiveUp(QStringLiteral("another competition database is open"));
    EXPECT_TRUE(kept.Empty());
    EXPECT_TRUE(table.log.last().startsWith(
        "Kept time given up, another competition database is open: Lane=3 Touch=7 "));
}

/*
 * Checks the list of times shown for one lane: the text and order of its rows, the filters, and
 * the corrections written back to the Times table. The Heat fixture stores one start and three
 * touches; a test adds its own rows and compares what Build returns, or what Update returns and
 * leaves in the table. Build sets HeatStartTime, and the Update tests call it first. Times are
 * whole numbers within a day, so whatever passes midnight is wrapped at kTimeDay.
 */
#include "database/LaneTimesList.h"

#include "tests/support/ScopedServices.h"
#include "tests/support/TemporaryCompetitionDb.h"

#include <gtest/gtest.h>

namespace {

// One unit is a ten-thousandth of a second: the tests expect a difference of 1234 to read as
// +0.1234.
constexpr TTimeValue H = kTimeHour;
constexpr TTimeValue M = kTimeMinute;
constexpr TTimeValue S = kTimeSecond;

// One heat: a valid internal start at 10:00:00 stored with lane 1, touches
// 1 to 3 of lane 3 at 30 s intervals.
struct Heat {
    // Declared first, so the separators are in force before the list is made and until it is gone.
    testsupport::ScopedLocale locale { QLatin1Char(':'), QLatin1Char('.') };
    testsupport::TemporaryCompetitionDb f;
    int heat = 0, lane1 = 0, lane3 = 0, start = 0;
    // Indexed by touch number, so element 0 stays 0.
    int touch[4] {};
    // Built from the handles of f and therefore declared after it.
    TLaneTimesList list { f.sql(), f.sql() };

    explicit Heat(TTimeValue startTime = 10 * H)
    {
        heat = f.AddHeat(f.AddEvent(f.AddSession(f.AddMeet("Alpha"), 1), 1), 1);
        lane1 = f.AddLane(heat, 1);
        lane3 = f.AddLane(heat, 3);
        // The start hangs on lane 1 while the list is set to lane 3, so it has to be found through
        // the heat and not through the lane.
        start = f.AddTime(lane1, 0, startTime, "I", "R");
        for (int t = 1; t <= 3; ++t)
            touch[t] = f.AddTime(lane3, t, DayAdd(startTime, t * 30 * S), "T", "T");
        list.LaneID = lane3;
    }
    // Wraps at midnight: a start 0.1 s before it plus 30 s gives 00:00:29.9.
    static TTimeValue DayAdd(TTimeValue a, TTimeValue b) { return (a + b) % kTimeDay; }

    QStringList Texts(const TTimesFilter& filter = {})
    {
        QStringList texts;
        for (const TLaneTimeRow& row : list.Build(filter))
            texts << row.Text;
        return texts;
    }
    // Runs Build again on each call, so rows added and filters changed in between are taken into
    // account.
    QList<int> Ids(const TTimesFilter& filter = {})
    {
        QList<int> ids;
        for (const TLaneTimeRow& row : list.Build(filter))
            ids << row.ID;
        return ids;
    }
};

TEST(LaneTimesList, DefaultFiltersListTheLastTwoTouchesAsRunTimesThenTheStart)
{
    Heat h;
    // The default filter drops touch 1 and puts the latest time first, which leaves touches 3 and
    // 2 and then the start.
    const QList<TLaneTimeRow> rows = h.list.Build({});
    ASSERT_EQ(rows.size(), 3);
    // Build has picked up the start stored with the other lane.
    EXPECT_EQ(h.list.HeatStartTime, 10 * H);
    EXPECT_EQ(rows[0].ID, h.touch[3]);
    EXPECT_EQ(rows[0].Text, "    1:30.0000");
    EXPECT_EQ(rows[1].Text, "    1:00.0000");
    EXPECT_EQ(rows[2].ID, h.start);
    EXPECT_EQ(rows[2].Text, "10:00:00.0000");
    EXPECT_EQ(rows[2].Channel, "I");
    EXPECT_TRUE(rows[2].Valid);

    // Ascending, every touch, and the precision sets the width.
    TTimesFilter all;
    all.LastTwoTouches = false;
    all.Ascending = true;
    h.list.Precision = 2;
    // Texts are padded on the left to the width of a full time of day: 13 characters with four
    // decimals, 11 with two.
    EXPECT_EQ(h.Texts(all), (QStringList { "10:00:00.00", "      30.00", "    1:00.00", "    1:30.00" }));
}

TEST(LaneTimesList, TimeWindowIsOpenAtBothEndsAndCountsAcrossMidnight)
{
    struct Case {
        TTimeValue start;
        TTimeValue offset; // of the lane's fourth touch after the start
        bool listed;
    };
    // The window is 15 minutes long. One unit less than that is listed, exactly 15 minutes or 0 is
    // not. From 23:58, a touch at 00:01 counts as 3 minutes later, and one at 00:14 as 16 minutes
    // and so outside.
    const Case cases[] = {
        { 10 * H, 15 * M, false },
        { 10 * H, 15 * M - 1, true },
        { 10 * H, 0, false },
        { 23 * H + 58 * M, 3 * M, true }, // after midnight
        { 23 * H + 58 * M, 16 * M, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + c.offset);
        Heat h(c.start);
        const int late = h.f.AddTime(h.lane3, 4, (c.start + c.offset) % kTimeDay, "T", "T");
        TTimesFilter window;
        window.TimeWindow = true;
        // Switched off so that the time window alone decides which touches are listed.
        window.LastTwoTouches = false;
        EXPECT_EQ(h.Ids(window).contains(late), c.listed);
        // Touch 2 comes one minute after the start and so lies inside the window in each case.
        EXPECT_TRUE(h.Ids(window).contains(h.touch[2]));
    }
}

TEST(LaneTimesList, FiltersOnSourceValidityInverseAndOtherStarts)
{
    Heat h;
    // 100 units are 0.01 s, so this row sorts just ahead of the pad time of the same touch.
    const int manual = h.f.AddTime(h.lane3, 3, 10 * H + 90 * S + 100, "2", "T");
    const int released = h.f.AddTime(h.lane3, 3, 10 * H + 91 * S, "T", "T", "I");
    const int invalid = h.f.AddTime(h.lane3, 3, 10 * H + 95 * S, "C", "T", "N", "I");
    const int otherHeat = h.f.AddHeat(h.f.AddEvent(h.f.AddSession(h.f.AddMeet("Beta"), 1), 1), 1);
    const int otherStart = h.f.AddTime(h.f.AddLane(otherHeat, 2), 0, 9 * H, "E", "R");

    TTimesFilter f;
    // Latest first: 95 s, 90.01 s, 90 s, 60 s, then the start. Three rows of touch 3 appear,
    // because the last-two limit counts touch numbers and not rows. The released time is left out.
    EXPECT_EQ(h.Ids(f), (QList<int> { invalid, manual, h.touch[3], h.touch[2], h.start }));
    f.ShowInverse = true;
    EXPECT_TRUE(h.Ids(f).contains(released));
    // Back to the defaults, so the filters are tested one at a time.
    f = {};
    f.SourceFilter = true;
    f.SourceEntry = SourceTouchpad;
    // The touchpad source takes in channel C as well as T, and leaves the start out.
    EXPECT_EQ(h.Ids(f), (QList<int> { invalid, h.touch[3], h.touch[2] }));
    f.SourceEntry = SourceManual;
    EXPECT_EQ(h.Ids(f), (QList<int> { manual }));
    f.SourceEntry = SourceStart;
    EXPECT_EQ(h.Ids(f), (QList<int> { h.start }));
    f.SourceEntry = -1; // checked without a choice: no condition, no starts of other lanes
    EXPECT_EQ(h.Ids(f), (QList<int> { invalid, manual, h.touch[3], h.touch[2] }));
    f = {};
    f.ValidityFilter = true;
    f.ValidityEntry = 1;
    EXPECT_EQ(h.Ids(f), (QList<int> { invalid }));
    f = {};
    f.OtherStarts = true;
    // The start of the other heat comes last because 9:00 is the earliest time.
    EXPECT_EQ(h.Ids(f), (QList<int> { invalid, manual, h.touch[3], h.touch[2], h.start, otherStart }));
}

TEST(LaneTimesList, StartBlockTimesReadAgainstTheStartOrTheirTouch)
{
    struct Case {
        TTimeValue start;
        int relayNr;
        TTimeValue dayTime;
        const char* text;
    };
    // Relay number 0 reads against the start, a higher one against the touch of that number. In
    // the last case the start lies 1000 units before midnight and the block 1500 after it, which
    // makes 2500.
    const Case cases[] = {
        { 10 * H, 0, 10 * H + 1234, "      +0.1234" },
        { 10 * H, 0, 10 * H - 500, "      -0.0500" },
        { 10 * H, 1, 10 * H + 30 * S + 2500, "      +0.2500" }, // against touch 1 at 10:00:30
        { 10 * H, 7, 10 * H + 5 * S, "10:00:05.0000" }, // no touch 7: its own time of day, the sign cut by the width
        { kTimeDay - 1000, 0, 1500, "      +0.2500" },        // start just before midnight
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Heat h(c.start);
        const int block = h.f.AddTime(h.lane3, c.relayNr, c.dayTime, "B", "S");
        TTimesFilter blocks;
        // The blocks belong to touches 0, 1 and 7, so the limit to the last two touches must not
        // interfere.
        blocks.LastTwoTouches = false;
        blocks.SourceFilter = true;
        blocks.SourceEntry = SourceBlock;
        const QList<TLaneTimeRow> rows = h.list.Build(blocks);
        // The source filter leaves just the block; ASSERT protects the access to row 0 below.
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].ID, block);
        EXPECT_EQ(rows[0].Text, QString::fromLatin1(c.text));
    }
}

TEST(LaneTimesList, UpdateWritesTheCorrectionAndReportsItAsATimeOfDay)
{
    Heat h;
    // A second valid start in the same heat, to show that correcting one start affects the other
    // too.
    const int lane1Start2 = h.f.AddTime(h.lane1, 0, 10 * H + 2 * S, "E", "R");
    h.list.Build({});

    // A valid correction of a touch only invalidates the row: race control
    // writes the new value.
    auto change = h.list.Update({ "T", 3, h.touch[3], true }, 91 * S, true, 3);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->DayTime, 10 * H + 91 * S);
    EXPECT_EQ(change->TimeID, h.touch[3]);
    EXPECT_EQ(change->Channel, 'T');
    EXPECT_TRUE(change->WasValid);
    // The row still holds the old 90 s and only its status has changed; the 91 s are found in the
    // returned change alone.
    EXPECT_EQ(h.f.Text("SELECT Status || DayTime FROM Times WHERE ID = ?", { h.touch[3] }),
              "I" + QString::number(10 * H + 90 * S));

    // A valid start correction leaves no valid start in the heat.
    change = h.list.Update({ "I", 0, h.start, true }, 10 * H + S, true, 0);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->DayTime, 10 * H + S);
    EXPECT_EQ(h.f.Int("SELECT COUNT(*) FROM Times WHERE Channel IN ('I','E') AND Status = 'V'"), 0);
    // The second start was not the one corrected, yet it has become invalid as well.
    EXPECT_EQ(h.f.Text("SELECT Status FROM Times WHERE ID = ?", { lane1Start2 }), "I");

    // An invalid time takes the new value, touch and this lane.
    change = h.list.Update({ "E", 0, lane1Start2, false }, 10 * H + 3 * S, false, 0);
    ASSERT_TRUE(change);
    // The row moves from lane 1 to lane 3, the lane of the list, and stays invalid with its new
    // time.
    EXPECT_EQ(h.f.Text("SELECT LaneID || '|' || DayTime || '|' || Status FROM Times WHERE ID = ?", { lane1Start2 }),
              QString("%1|%2|I").arg(h.lane3).arg(10 * H + 3 * S));

    // A start block of a touch is typed against that touch.
    const int block = h.f.AddTime(h.lane3, 1, 10 * H + 30 * S + 1000, "B", "S");
    change = h.list.Update({ "B", 1, block, true }, 2000, false, 1);
    ASSERT_TRUE(change);
    // The typed 2000 is added to touch 1 at 10:00:30, giving 10:00:30.2000.
    EXPECT_EQ(change->DayTime, 10 * H + 30 * S + 2000);
}

TEST(LaneTimesList, AFailedStatementStopsTheUpdate)
{
    Heat h;
    h.list.Build({});
    // Created after Build, so the list is ready and just the updates fail.
    h.f.Exec("CREATE TRIGGER NoChange BEFORE UPDATE ON Times BEGIN SELECT RAISE(ABORT, 'times are locked'); END");
    // The three calls take the three ways through Update: a valid touch, a valid start and an
    // invalid time. Each must come back empty.
    EXPECT_FALSE(h.list.Update({ "T", 3, h.touch[3], true }, 91 * S, true, 3));
    EXPECT_FALSE(h.list.Update({ "I", 0, h.start, true }, 10 * H, true, 0));
    EXPECT_FALSE(h.list.Update({ "T", 3, h.touch[3], false }, 91 * S, false, 3));
    // One report for each call: after a failure no further statement is tried.
    EXPECT_EQ(h.f.reported().size(), 3);
    EXPECT_TRUE(h.f.reported().value(0).contains("times are locked"));
    // The start and the three touches of the fixture are still valid, so nothing was half written.
    EXPECT_EQ(h.f.Int("SELECT COUNT(*) FROM Times WHERE Status = 'V'"), 4);
}

TEST(LaneTimesList, TypedTimesOfDay)
{
    // Hours go up to 23, minutes and seconds up to 59. A shorter text such as "1:30.5" and an
    // unfilled mask are accepted too.
    const std::pair<const char*, bool> cases[] = {
        { "23:59:59.9999", true }, { "00:00:00.0000", true }, { "24:00:00.0000", false }, { "99:00:00", false },
        { "12:60:00.0000", false }, { "12:00:60.0000", false }, { "1:30.5", true },        { "  :  :  .    ", true },
    };
    for (const auto& [text, ok] : cases)
        EXPECT_EQ(TLaneTimesList::IsTypedTimeOfDay(QString::fromLatin1(text), QLatin1Char(':')), ok) << text;
    // The time separator is passed in: with '.' the 61 is read as minutes and refused.
    EXPECT_FALSE(TLaneTimesList::IsTypedTimeOfDay("12.61.00,5", QLatin1Char('.')));
}

} // namespace

/*
 * Checks the look-up and labelling of records, then the lines a heat sends to the console's
 * printer. The record tests insert rows into a temporary competition database and reach them
 * through a query callback; the three slots that come back feed both the fastest-slot choice and
 * the label texts. The printout tests need no database: they build a heat in memory, render it
 * with K7HeatLines and compare the raw bytes. Times count in ten-thousandths of a second, so
 * 251000 is 25.10 s.
 */
#include "foundations/KeTools.h"
#include "results/CurrentRecords.h"
#include "results/K7HeatPrintout.h"
#include "tests/support/TemporaryCompetitionDb.h"

#include <gtest/gtest.h>

namespace {

// Table Records of a competition database, and the shared query over it.
class RecordsTable : public ::testing::Test {
protected:
    // Anything the database helper reported fails the test, even when its own expectations held.
    void TearDown() override { EXPECT_EQ(file_.reported(), QStringList()); }
    // A null type is stored as SQL NULL, not as an empty string. Course, distance, relay count and
    // gender are fixed, so the stroke alone decides whether a row belongs to the event that lookUp
    // asks for.
    void add(const QString& list, const QString& type, int time, const QString& stroke = "FREE", int ageMin = -1,
             const QString& lastName = QString())
    {
        file_.Exec("INSERT INTO Records (RecordListName, RecordListType, Tarvelon, Course, Distance, RelayCount, "
                   "Stroke, Gender, AgeMin, MeetDate, AthleteLastName) VALUES (?, ?, ?, 'LCM', 100, 1, ?, 'M', "
                   "?, '2019-07-21', ?)",
                   {list, type.isNull() ? QVariant() : QVariant(type), time, stroke, ageMin, lastName});
    }
    // The callback captures the fixture, so it must not outlive the test.
    TRecordQuery query()
    {
        return [this](const QString& sql, const QVariantList& values) { return file_.sql().Query(sql, values); };
    }
    // The rows hold 'LCM', so a look-up that minded the case of the course would leave all slots
    // empty.
    std::array<TRecord, 3> lookUp(const std::array<QString, 3>& lists)
    {
        // The session's course comes in small letters.
        return LookUpCurrentRecords(query(), lists, {"lcm", 100, 1, "FREE", "M"});
    }
    static QString seconds(int time) { return QString::fromLatin1(KeTools::FormatTime(time, 2, 0, ':', '.', false)); }
    static TRecordLabelTexts label(const std::array<TRecord, 3>& records)
    {
        return RecordLabelTexts(records, seconds, "No Record", "There is no record for this event");
    }

    testsupport::TemporaryCompetitionDb file_;
};

// Within a list the first row wins, not the fastest: Club gives 251000 although 240000 follows.
// Across the slots the lowest time wins, here National with 248000.
TEST_F(RecordsTable, EachListGivesItsFirstMatchingRecordAndTheFastestIsShown)
{
    add("Club", "Club record", 251000, "FREE", 10, "First row");
    add("Club", "Club record", 240000, "FREE", 20, "Second age group"); // same event, later row
    add("Club", "Club record", 200000, "BACK");                         // another event
    add("National", QString(), 248000);
    const std::array<TRecord, 3> records = lookUp({"Club", "National", ""});

    EXPECT_EQ(records[0].RecordTime, 251000);
    EXPECT_EQ(records[0].AthleteLastName, "First row");
    EXPECT_EQ(records[0].MeetDate.date(), QDate(2019, 7, 21));
    EXPECT_EQ(records[1].RecordTime, 248000);
    // Time 0 marks a slot without a record. The choice of the fastest has to skip it, or 0.00
    // would beat every real time.
    EXPECT_EQ(records[2].RecordTime, 0);
    EXPECT_EQ(records[2].Course, "UNKNOWN"); // cleared

    const TRecordLabelTexts texts = label(records);
    // Without a list type the list's name stands in front of the time.
    EXPECT_EQ(texts.caption, "National: 24.80");
    EXPECT_EQ(texts.hint, "Club: 25.10\nNational: 24.80\n: 0.00");
}

TEST_F(RecordsTable, WithoutRecordsTheLabelSaysSo)
{
    add("Club", "Club record", 251000, "BACK");
    // Two ways to find nothing: no list chosen at all, and chosen lists of which Club holds only
    // another stroke and Gone has no rows.
    for (const std::array<QString, 3>& lists :
         {std::array<QString, 3>{"", "", ""}, std::array<QString, 3>{"Club", "Gone", ""}}) {
        const std::array<TRecord, 3> records = lookUp(lists);
        for (const TRecord& record : records)
            EXPECT_EQ(record.RecordTime, 0);
        EXPECT_EQ(FastestRecordSlot(records), -1);
        const TRecordLabelTexts texts = label(records);
        EXPECT_EQ(texts.caption, "No Record");
        EXPECT_EQ(texts.hint, "There is no record for this event");
    }
}

TEST_F(RecordsTable, ARecordInALaterSlotIsShownWhenTheFirstHasNone)
{
    add("Pool", "Pool record", 262000);
    add("National", "National record", 255000);
    const std::array<TRecord, 3> records = lookUp({"Club", "Pool", "National"});
    // Slot 0 is empty, and 255000 in slot 2 beats 262000 in slot 1.
    EXPECT_EQ(FastestRecordSlot(records), 2);
    EXPECT_EQ(label(records).caption, "National record: 25.50");
    // The names come from the table's rows in alphabetical order, not in order of insertion; Club
    // was looked up but has no row, so it is absent.
    EXPECT_EQ(RecordListNames(query()), QStringList({"National", "Pool"}));
}

TEST(NewRecordMessage, NamesTheLaneAndTheList)
{
    TRecord record;
    record.RecordListName = "Club";
    EXPECT_EQ(NewRecordMessage("New Record on Lane ", 4, " for the record list: ", record),
              "New Record on Lane 4 for the record list: Club");
}

// --- the heat printout on the console's printer ----------------------------------

constexpr TTimeValue kStart = 10 * kTimeHour;

// The id is 100 plus the lane number, which lets the callback in print() recognise a lane. The pad
// time is a time of day counted from kStart, whatever start the heat is given later.
TK7Lane lane(int number, int place, const char* time, LaneStatus status = LaneStatus::None, bool enabled = true)
{
    TK7Lane l;
    l.lane = number;
    l.place = place;
    l.totalTimeText = QString::fromLatin1(time);
    l.status = status;
    l.enabled = enabled;
    l.laneId = 100 + number;
    l.touchpadTime = kStart + KeTools::ParseDeviceTime(time);
    return l;
}

// Event 5, heat 1, finished, one touch, lanes 1 to 6.
TK7Heat fixtureHeat()
{
    TK7Heat heat;
    heat.eventNr = 5;
    heat.heatNumber = "1";
    heat.finished = true;
    heat.touches = 1;
    heat.startTime = kStart;
    // Lanes 1 and 3 share place 2, and lane 2 has no manual time. Lane 6 has a time but place 0,
    // so it shows up only among those who did not finish.
    heat.lanes = {lane(1, 2, "59.87"),
                  lane(2, 1, "58.20"),
                  lane(3, 2, "59.87"),
                  lane(4, 0, "", LaneStatus::DSQ),
                  lane(5, 0, "", LaneStatus::DNS, false),
                  lane(6, 0, "1:02.00", LaneStatus::DNF)};
    // The printed difference is backup minus final time: 59.91 - 59.87 gives +0.04, and lane 3's
    // 59.80 gives -0.07.
    heat.lanes[0].manualTime = kStart + 599100; // backup 59.91
    heat.lanes[2].manualTime = kStart + 598000; // backup 59.80
    return heat;
}

// The callback's 0 for id 102 is what puts the asterisk behind lane 2's time.
QList<QByteArray> print(const TK7Heat& heat, const TK7Texts& texts = {}, int lanes = 6)
{
    TK7Settings settings;
    settings.numberOfLanes = lanes;
    // Lane 2's final time was corrected: no touch-pad row holds it.
    return K7HeatLines(heat, settings, texts, [](int laneId, TTimeValue) { return laneId == 102 ? 0 : 1; });
}

// The status lists follow the order disqualified, not finished, not started, whatever the lane
// numbers, and lane 5 is listed although it is disabled.
TEST(K7HeatLines, PrintsTheRankingBackupsAndStatusLists)
{
    const QList<QByteArray> expected = {
        "DTP \r", "DTP \r", "DTPResult for:   5/1\r", "DTP \r", "DTPRank|Lane| Time\r",
        "DTP  1.|  2 | 58.20 *\r", "DTP no Backup\r", "DTP \r",
        // A tie: the lower lane first.
        "DTP  2.|  1 | 59.87\r", "DTP B-up: 00:59.91 (+0.04)\r", "DTP \r",
        "DTP  2.|  3 | 59.87\r", "DTP B-up: 00:59.80 (-0.07)\r", "DTP \r",
        "DTP \r", "DTP Disqualified:\r", "DTP Lane:  4\r",
        "DTP \r", "DTP Did not finish:\r", "DTP Lane:  6\r",
        "DTP \r", "DTP Did not start:\r", "DTP Lane:  5\r",
        "DTP \r", "DTP \r", "DTP \r"};
    EXPECT_EQ(print(fixtureHeat()), expected);
}

TEST(K7HeatLines, EdgesOfTheRanking)
{
    // No touches: title, header and the lists only; an unfinished heat is an interim.
    TK7Heat idle = fixtureHeat();
    idle.touches = 0;
    idle.finished = false;
    const QList<QByteArray> idleLines = print(idle);
    EXPECT_EQ(idleLines.value(2), "DTPinterim for:   5/1\r");
    EXPECT_EQ(idleLines.value(4), "DTPRank|Lane| Time\r");
    EXPECT_EQ(idleLines.value(5), "DTP \r");
    EXPECT_EQ(idleLines.value(6), "DTP Disqualified:\r");
    // Five lines of title and header, three lists of three lines each (blank, heading, lane), and
    // three blank lines at the end.
    EXPECT_EQ(idleLines.size(), 5 + 9 + 3);

    // Pools counted from 0; a place beyond the lane count is not printed.
    TK7Heat zero;
    // The event number fills four characters: 5 prints as three blanks and a 5, -12345 keeps its
    // sign and last three digits.
    zero.eventNr = -12345;
    zero.heatNumber = "2";
    zero.touches = 1;
    zero.startTime = kStart;
    // Lane 0 has both a place and a status, so it appears in the ranking and in the list of those
    // who did not start.
    zero.lanes = {lane(0, 1, "30.00", LaneStatus::DNS), lane(1, 3, "31.00")};
    const QList<QByteArray> zeroLines = print(zero, {}, 2);
    EXPECT_EQ(zeroLines.value(2), "DTPinterim for:-345/2\r");
    EXPECT_TRUE(zeroLines.contains("DTP  1.|  0 | 30.00\r"));
    EXPECT_TRUE(zeroLines.contains("DTP Lane:  0\r"));
    EXPECT_FALSE(zeroLines.contains("DTP  3.|  1 | 31.00\r"));
}

TEST(K7HeatLines, BackupAcrossMidnightAndTextsThatCannotBreakTheLine)
{
    TK7Heat heat;
    heat.eventNr = 1;
    // A carriage return ends a printer line, so left in place it would turn SSTS into a line of
    // its own. It becomes a blank.
    heat.heatNumber = "1\rSSTS";
    heat.finished = true;
    heat.touches = 1;
    heat.startTime = 23 * kTimeHour + 59 * kTimeMinute + 50 * kTimeSecond; // 23:59:50
    heat.lanes = {lane(1, 1, "59.87")};
    // The manual time is smaller than the start, so a day has to be added: 10 s to midnight plus
    // 49.87 s makes 59.87.
    heat.lanes[0].manualTime = 49 * kTimeSecond + 8700; // 00:00:49.87 the next day
    TK7Texts texts;
    // The umlaut must arrive as the single Latin-1 byte FC, and the escape character becomes a
    // blank, hence four blanks before the event number instead of three.
    texts.result = "Ergebnis f\u00fcr:\x1b";
    const QList<QByteArray> lines = print(heat, texts, 1);
    EXPECT_EQ(lines.value(2), QByteArray("DTPErgebnis f\xfcr:    1/1 SSTS\r"));
    EXPECT_EQ(lines.value(6), "DTP B-up: 00:59.87 ( 0.00)\r");
    for (const QByteArray& line : lines)
        EXPECT_EQ(line.count('\r'), 1) << line.constData();
}

} // namespace

/*
 * Checks the pure text and number rules behind the console's intermission texts and heat result
 * lines, without a board, database or link. Each test feeds fixed inputs to free functions of
 * Intermission or HeatResultLines and compares the result byte for byte, since column positions
 * carry the meaning. The tests share no state, so their order is free. Times are whole
 * ten-thousandths of a second: 591200 is 59.12 s.
 */
#include "boards/HeatResultLines.h"
#include "boards/IntermissionRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Rows 1 to 10 run from 'A' to 'J', then row 11 jumps to 'M', and from there the characters simply
// count up past 'Z', so row 32 is 'b'. The skipped 'L' comes back as row 33. A row of -1 gives the
// same '0' as row 0.
TEST(IntermissionRules, AddressOfEachRowOfTheAddressList)
{
    const std::vector<std::pair<int, char>> cases = {{0, '0'},  {1, 'A'},  {10, 'J'}, {11, 'M'}, {24, 'Z'},
                                                     {25, '['}, {32, 'b'}, {33, 'L'}, {-1, '0'}};
    for (const auto& [row, address] : cases)
        EXPECT_EQ(Intermission::AddressOfRow(row), address) << "row " << row;
}

TEST(IntermissionRules, CustomTextLine)
{
    struct Case {
        char address;
        QByteArray number, time;
        bool colons;
        QByteArray line;
    };
    const QByteArray eight(8, ' ');
    const Case cases[] = {
        // Board 1, colon and point blanked.
        {'A', "12", "01:23.45", false, "A" + eight + "12 01 23 45\r"},
        // The number 7 alone, an untouched time field, no address.
        {'0', "7 ", "  :  .  ", false, eight + "7" + "  " + eight + "\r"},
        // Boards 25 to 32 take no address letter in front.
        {'[', "12", "01:23.45", true, eight + "12 01:23.45\r"},
        {'L', "  ", "12:45.7 ", true, "L" + eight + "   12:45.7 \r"},
        // Short texts are filled, long ones cut, a control character cannot end the line.
        {'B', "1", "ab\rcd:efghij", true, "B" + eight + "1  ab cd:ef\r"},
    };
    for (const Case& c : cases) {
        const QByteArray line = Intermission::CustomTextLine(c.address, c.number, c.time, c.colons);
        EXPECT_EQ(line, c.line) << c.number.constData() << "|" << c.time.constData();
        EXPECT_EQ(Intermission::NumberOfTextLine(line), c.line.right(12).left(2));
        EXPECT_EQ(Intermission::TimeOfTextLine(line), c.line.right(9).left(8));
    }
}

// A letter's lane is its distance from 'A' plus 2, so 'M' gives 12 + 2 = 14 although it is row 11
// of the address list. Characters outside 'A' to 'Z' fall back to lane 1.
TEST(IntermissionRules, CalypsoLaneOfAnAddress)
{
    const std::vector<std::pair<char, int>> cases = {{'A', 2}, {'J', 11}, {'L', 13}, {'M', 14},
                                                     {'Z', 27}, {'[', 1}, {'0', 1}};
    for (const auto& [address, lane] : cases)
        EXPECT_EQ(Intermission::CalypsoTextLane(address), lane) << address;
}

TEST(IntermissionRules, FixedTextsAsTheTimeFieldTakesThem)
{
    // The third and sixth characters are overwritten by the colon and the point, not pushed along:
    // "1234567" loses its 3 and 6. A text that ends earlier gets only the marks it reaches and is
    // not padded.
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        {" R:ud.uv", " R:ud.uv"}, {"1234567", "12:45.7"}, {"12", "12"}, {"123", "12:"}, {"", ""}};
    for (const auto& [typed, time] : cases)
        EXPECT_EQ(Intermission::FixedTextToTime(typed), time) << typed.constData();
}

TEST(IntermissionRules, FixedTextsAreStoredWithCrLfAfterEveryItem)
{
    EXPECT_EQ(Intermission::FixedTextItems(Intermission::DefaultFixedTexts()),
              (QStringList{" V:OR.U ", " R:ud.uv", " A:SC.S "}));
    const QStringList items{"A", "", "B"};
    EXPECT_EQ(Intermission::StoredFixedTexts(items), "A\r\n\r\nB\r\n");
    EXPECT_EQ(Intermission::FixedTextItems(Intermission::StoredFixedTexts(items)), items);
    // CR LF ends an item rather than separating two, so a single empty item is stored as one CR LF
    // and reads back as one item, while an empty string holds none.
    EXPECT_EQ(Intermission::FixedTextItems(Intermission::StoredFixedTexts({""})), QStringList{""});
    EXPECT_TRUE(Intermission::FixedTextItems(QString()).isEmpty());
}

TEST(HeatResultLines, RunTimeDivisorAndMode)
{
    // The divisor drops the digits beyond the given number of decimals: 2 decimals leave
    // hundredths, 10000 / 100.
    EXPECT_EQ(HeatResultLines::RunTimeDivisor(1), 1000);
    EXPECT_EQ(HeatResultLines::RunTimeDivisor(2), 100);
    EXPECT_EQ(HeatResultLines::RunTimeDivisor(4), 1);
    // Lane-ordered modes become rank-ordered once a finished heat's ranking is shown.
    EXPECT_EQ(HeatResultLines::ResultMode(0, true, true), 1);
    // Both flags must be set for the change, which adds one to modes 0 and 2; modes that are
    // already rank-ordered or show a single board stay as they are.
    EXPECT_EQ(HeatResultLines::ResultMode(2, true, true), 3);
    EXPECT_EQ(HeatResultLines::ResultMode(0, true, false), 0);
    EXPECT_EQ(HeatResultLines::ResultMode(0, false, true), 0);
    EXPECT_EQ(HeatResultLines::ResultMode(1, true, true), 1);
    EXPECT_EQ(HeatResultLines::ResultMode(4, true, true), 4);
}

// Times tie when they are equal after integer division: 592010 and 592090 both give 5920, while
// 592110 gives 5921. The rank-ordered result stops at three rows even then.
TEST(HeatResultLines, OnlyTheFirstThreeKeepATieForThirdInLaneOrder)
{
    const int divisor = HeatResultLines::RunTimeDivisor(2);
    const std::vector<TTimeValue> tie = {590000, 591000, 592010, 592090, 600000};
    const std::vector<TTimeValue> noTie = {590000, 591000, 592010, 592110};
    EXPECT_EQ(HeatResultLines::ShownRows(tie, true, true, divisor), 4);
    EXPECT_EQ(HeatResultLines::ShownRows(tie, true, false, divisor), 3);
    EXPECT_EQ(HeatResultLines::ShownRows(noTie, true, true, divisor), 3);
    EXPECT_EQ(HeatResultLines::ShownRows(tie, false, true, divisor), 5);
    // With exactly three times there is no fourth to compare with the third, so the count must
    // stay within the list.
    EXPECT_EQ(HeatResultLines::ShownRows(std::vector<TTimeValue>(tie.begin(), tie.begin() + 3), true, true, divisor),
              3);
}

TEST(HeatResultLines, LinesOfTheResult)
{
    using namespace HeatResultLines;
    struct Case {
        QByteArray line, expected;
    };
    const QByteArray t7 = "0:59.12"; // 59.12 s, seven characters
    // Digits beyond the hundredths are cut, not rounded: 5999999 stays 9:59.99 and keeps the short
    // layout. In rank-ordered rows a lane above nine shows only its last digit on seven-digit
    // boards (13 gives 3), but both digits round the time on eight (12 gives 1 and 2). A winner
    // line for a mode without one is empty.
    const Case cases[] = {
        {Header(7, 3), "DTG" + QByteArray(11, ' ') + " 7" + "    " + " 3\r"},
        {Header(12, 0), "DTG" + QByteArray(11, ' ') + "12" + "    " + "  \r"},
        // Below ten minutes seven characters after two blanks, from ten minutes on eight after one.
        {LaneOrderedRow('A', 1, 5999999, false, false), "DTGA   C     1  9:59.99 \r"},
        {LaneOrderedRow('A', 1, kTenMinutes, false, false), "DTGA   C     1 10:00.00 \r"},
        // The 10th place: blanks on seven-digit boards, "1" and "0" round the time on eight.
        {LaneOrderedRow('M', 10, 612300, false, false), "DTGM   C        1:01.23 \r"},
        {LaneOrderedRow('M', 10, 612300, true, false), "DTGM   C     1  1:01.230\r"},
        {RankOrderedRow('B', 2, 13, 591200, false, false), "DTGB   C     3  " + t7 + " \r"},
        {RankOrderedRow('M', 11, 12, 591200, true, false), "DTGM   C     1  " + t7 + "2\r"},
        {WinnerLine(4, 3, 591200, false), "DTG   C     1  " + t7 + "3\r"},
        {WinnerLine(5, 3, 591200, false), "DTG  1C        " + t7 + "  3\r"},
        {WinnerLine(6, 12, 591200, false), "DTGA   C     1  " + t7 + "2\r"},
        {WinnerLine(7, 12, 591200, false), "DTGA   C    12  " + t7 + "\r"},
        {WinnerLine(8, 12, 591200, false), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.line, c.expected);
        // The mode 5 winner line reaches this limit exactly: 15 bytes before the time, 7 of time,
        // 3 for the lane and the carriage return.
        EXPECT_LE(c.line.size(), 26);
    }
}

} // namespace

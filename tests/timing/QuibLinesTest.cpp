// The hand-held timer's texts: the time-line rules of its programs, the clock
// messages and the collection of packets into lines.

#include "timing/QuibLines.h"

#include <gtest/gtest.h>

namespace {

using namespace quib;

// One row of the table: a line read under a program's mode, and what must come of it. For a
// dropped line the fields from lane to time are not looked at, but the stored start is still
// compared.
struct TimeLineCase {
    const char* what;
    int mode;
    QByteArray line;
    // The start time held before the line is read. OVALO and PELAGO add it to relative times and
    // replace it when a start comes in.
    TTimeValue storedStartBefore;
    bool taken;
    int lane;
    int channel;
    char source;
    bool valid;
    TTimeValue time;
    TTimeValue storedStartAfter;
};

// "?0012 C1  12:34:56.7891 00": columns 1-5, blank, input, mark, blank, time, " 00".
QByteArray timeLine(char first, const char* input, char mark, const char* time, const char* tail = " 00")
{
    // Beginning with a QByteArray makes each + join bytes; a literal plus a char would move a
    // pointer instead. With the default tail the line has 27 bytes including the carriage return,
    // the shortest length that is accepted.
    return QByteArray(1, first) + "0012 " + input + mark + ' ' + time + tail + '\r';
}

class TimeLineRules : public ::testing::TestWithParam<TimeLineCase> {};

TEST_P(TimeLineRules, GiveTheTimeOrDropTheLine)
{
    const TimeLineCase& c = GetParam();
    // ParseTimeLine changes the stored start through its reference, so it works on a copy; the
    // parameter is const.
    TTimeValue stored = c.storedStartBefore;
    const std::optional<TQuibTime> time = ParseTimeLine(c.line, c.mode, stored);
    // This has to be an ASSERT: if a time was expected and none came, the test ends here and the
    // empty optional is not read below.
    ASSERT_EQ(time.has_value(), c.taken) << c.what;
    // Checked before the return, so a dropped line is also shown to leave the stored start alone.
    EXPECT_EQ(stored, c.storedStartAfter) << c.what;
    if (!time)
        return;
    EXPECT_EQ(time->Lane, c.lane) << c.what;
    EXPECT_EQ(time->Channel, c.channel) << c.what;
    EXPECT_EQ(time->Source, c.source) << c.what;
    EXPECT_EQ(time->Valid, c.valid) << c.what;
    EXPECT_EQ(time->Time, c.time) << c.what;
}

// Times count ten-thousandths of a second: 10 * 3600 * 10000 = 360000000.
constexpr TTimeValue kTen = 360000000; // 10:00:00.0000

// Relative times are added to the stored start: OVALO's c2 at 00:01:05.5000 gives 360000000 +
// 655000 = 360655000. Past midnight a day of 864000000 is taken off, so 863900000 + 600000 becomes
// 500000. In OVALO the small c marks a relative time, while PELAGO's touches use the capital C and
// an invalid one keeps its time as sent. PELAGO also spreads four inputs over two lanes: C1 and C2
// are lane 1, C3 and C4 lane 2, with C2 and C4 on channel 4. KORVO does not store its start.
INSTANTIATE_TEST_SUITE_P(
    Quib, TimeLineRules,
    ::testing::Values(
        TimeLineCase{"KORVO invalid touch on lane 1", Korvo, timeLine('?', "C1", ' ', "12:34:56.7891"), 0, true, 1, 0,
                     'S', false, 452967891, 0},
        TimeLineCase{"KORVO released touch", Korvo, timeLine(' ', "C4", '/', "12:34:56.7891"), 0, true, 4, 0, 's',
                     true, 452967891, 0},
        TimeLineCase{"KORVO external start", Korvo, timeLine(' ', "C0", ' ', "10:00:00.0000"), 0, true, 0, 0, 'E',
                     true, kTen, 0},
        TimeLineCase{"DESKO manual start", Desko, timeLine(' ', "C0", 'M', "10:00:00.0000"), 0, true, 0, 1, 'I', true,
                     kTen, 0},
        TimeLineCase{"KORVO released start is dropped", Korvo, timeLine(' ', "C0", '/', "10:00:00.0000"), 0, false,
                     0, 0, 0, false, 0, 0},
        TimeLineCase{"KORVO without ' 00'", Korvo, timeLine(' ', "C1", ' ', "10:00:00.0000", " 01"), 0, false, 0, 0,
                     0, false, 0, 0},
        TimeLineCase{"KORVO lowercase input", Korvo, timeLine(' ', "c1", ' ', "10:00:00.0000"), 0, false, 0, 0, 0,
                     false, 0, 0},
        TimeLineCase{"wrong mark", Korvo, timeLine(' ', "C1", 'X', "10:00:00.0000"), 0, false, 0, 0, 0, false, 0, 0},
        TimeLineCase{"no ':' at 13", Korvo, timeLine(' ', "C1", ' ', "10-00:00.0000"), 0, false, 0, 0, 0, false, 0,
                     0},
        TimeLineCase{"input without digit", Korvo, timeLine(' ', "CX", ' ', "10:00:00.0000"), 0, false, 0, 0, 0,
                     false, 0, 0},
        TimeLineCase{"shorter than 27", Korvo, QByteArray(" 0012 C1  10:00:00.0000 0\r"), 0, false, 0, 0, 0, false,
                     0, 0},
        TimeLineCase{"OVALO start is stored", Ovalo, timeLine(' ', "C0", ' ', "10:00:00.0000", "   "), 0, true, 0, 0,
                     'E', true, kTen, kTen},
        TimeLineCase{"OVALO relative touch after the start", Ovalo, timeLine(' ', "c2", ' ', "00:01:05.5000", "   "),
                     kTen, true, 2, 0, 'S', true, 360655000, kTen},
        TimeLineCase{"OVALO relative time wraps at midnight", Ovalo,
                     timeLine(' ', "c2", ' ', "00:01:00.0000", "   "), 863900000, true, 2, 0, 'S', true, 500000,
                     863900000},
        TimeLineCase{"OVALO 'c' in column 1 is invalid", Ovalo, timeLine('c', "C3", ' ', "10:00:00.0000", "   "), 0,
                     true, 3, 0, 'S', false, kTen, 0},
        TimeLineCase{"PELAGO C3 released", Pelago, timeLine(' ', "C3", '/', "00:00:01.0000", "   "), kTen, true, 2, 0,
                     's', true, 360010000, kTen},
        TimeLineCase{"PELAGO C4 released", Pelago, timeLine(' ', "C4", '/', "00:00:01.0000", "   "), kTen, true, 2, 4,
                     'S', true, 360010000, kTen},
        TimeLineCase{"PELAGO C2 pressed", Pelago, timeLine(' ', "C2", ' ', "00:00:01.0000", "   "), kTen, true, 1, 4,
                     's', true, 360010000, kTen},
        TimeLineCase{"PELAGO invalid time is not moved", Pelago, timeLine('?', "C1", ' ', "00:00:01.0000", "   "),
                     kTen, true, 1, 0, 'S', false, 10000, kTen},
        TimeLineCase{"PELAGO start is stored", Pelago, timeLine(' ', "C0", 'M', "09:00:00.0000", "   "), kTen, true, 0,
                     1, 'I', true, 324000000, 324000000},
        TimeLineCase{"PELAGO lowercase c0 is dropped", Pelago, timeLine(' ', "c0", ' ', "09:00:00.0000", "   "), kTen,
                     false, 0, 0, 0, false, 0, kTen},
        TimeLineCase{"PELAGO input 5", Pelago, timeLine(' ', "C5", ' ', "09:00:00.0000", "   "), kTen, false, 0, 0, 0,
                     false, 0, kTen},
        TimeLineCase{"no program", NoProgram, timeLine(' ', "C1", ' ', "10:00:00.0000"), 0, false, 0, 0, 0, false, 0,
                     0}));

TEST(QuibClock, AFullClockMessageBecomesTheConsolesClockLine)
{
    // The message is 16 bytes: "QUIB: ", nine digits and one closing character. The digits are
    // ten-thousandths of a second, so 000010000 becomes 00:00:01.0000.
    EXPECT_EQ(ClockLine("QUIB: 000010000x", Korvo), QByteArray("TAW00:00:01.0000\r"));
    EXPECT_EQ(ClockLine("QUIB: 360000000x", Pelago), QByteArray("TAW10:00:00.0000\r"));
    // No clock in DESKO, a short message, a clock that is no number.
    EXPECT_TRUE(ClockLine("QUIB: 000010000x", Desko).isEmpty());
    // 15 bytes, without the closing character: the message is incomplete and gives no line.
    EXPECT_TRUE(ClockLine("QUIB: 000010000", Korvo).isEmpty());
    EXPECT_TRUE(ClockLine("QUIB: 0000x0000x", Korvo).isEmpty());
    // The length is right and a number conversion would accept the sign, but a clock has digits
    // only, so this gives no line either.
    EXPECT_TRUE(ClockLine("QUIB: -00010000x", Korvo).isEmpty());
}

TEST(QuibPackets, TextEndsAtTheFirstZeroAndTimerMessagesAreTold)
{
    EXPECT_EQ(PacketText(QByteArray("ABCD\0FGHIJKLMNOP", 16)), QByteArray("ABCD"));
    // A packet filled to its last byte holds no zero, so its whole 16 bytes are the text.
    EXPECT_EQ(PacketText("ABCDEFGHIJKLMNOP"), QByteArray("ABCDEFGHIJKLMNOP"));
    EXPECT_TRUE(IsTimerMessage("QUIB: 000010000x"));
    EXPECT_FALSE(IsTimerMessage("PROG: KORVO\r"));
}

TEST(QuibPackets, AFullPacketWaitsForTheNextAndAShortOneIsALine)
{
    TLineCollector lines;
    // 16 bytes without a carriage return mean that the line goes on, so nothing is returned yet.
    EXPECT_FALSE(lines.Add("0123456789ABCDEF").has_value());
    EXPECT_EQ(lines.Add("GH\r"), QByteArray("0123456789ABCDEFGH\r"));
    EXPECT_FALSE(lines.Add("fedcba9876543210").has_value());
    // A short packet ends the line even without a carriage return; the collector adds one, so its
    // lines end alike.
    EXPECT_EQ(lines.Add("xy"), QByteArray("fedcba9876543210xy\r"));
    // Nothing of the line before is left over: once a line is returned, the collector starts
    // empty.
    EXPECT_EQ(lines.Add("short"), QByteArray("short\r"));
    // Full length alone does not make a packet wait. This one has 16 bytes but ends in a carriage
    // return, so it is a line at once.
    EXPECT_EQ(lines.Add("0123456789ABCDE\r"), QByteArray("0123456789ABCDE\r"));
}

TEST(QuibPrograms, AnswersNameTheirProgram)
{
    EXPECT_EQ(ProgramModeOf("PROG: KORVO\r"), Korvo);
    EXPECT_EQ(ProgramModeOf("PROG: DESKO\r"), Desko);
    EXPECT_EQ(ProgramModeOf("PROG: OVALO\r"), Ovalo);
    EXPECT_EQ(ProgramModeOf("PROG: PELAGO\r"), Pelago);
    // A program that is not known gives NoProgram, the value on which the control reports it as
    // unsupported.
    EXPECT_EQ(ProgramModeOf("PROG: RUNDO\r"), NoProgram);
}

} // namespace

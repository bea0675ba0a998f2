/*
 * Pins the lines that ConsoleCommands builds for the timing console, byte for byte, so that
 * padding, digit order and the closing CR all count. The longer sets run as tables of calls and
 * expected lines; times go in as whole numbers of 1/10000 s. The tests share no state, and two of
 * them set the separators through ScopedLocale for their own scope.
 */
#include "timing/ConsoleCommands.h"

#include "tests/support/ScopedServices.h"

#include <gtest/gtest.h>

#include <QList>

#include <functional>
#include <utility>
#include <vector>

namespace {

struct LineCase {
    const char* label;
    // Holds a call, not its result: the line is built in the loop below, and commands with
    // arguments are wrapped in a lambda.
    std::function<QByteArray()> build;
    QByteArray expected;
};

TEST(ConsoleCommands, EveryLineByteForByte)
{
    using namespace ConsoleCommands;
    // The time separator comes first, the decimal separator second; the start differences below
    // are written with them.
    const testsupport::ScopedLocale locale(':', '.');
    const LineCase cases[] = {
        { "version query", VersionQuery, "NSF?\r" },
        { "race state query", RaceStateQuery, "SST?\r" },
        { "init ZRC", InitZrc, "ZRCINIT\r" },
        { "init BRQ", InitBrq, "BRQINIT\r" },
        { "init both in one write", InitBoth, "BRQINIT\rZRCINIT\r" },
        { "records", Rec, "REC\r" },
        { "start race", StartRace, "AST\r" },
        { "ready for start", ReadyForStart, "SSTR\r" },
        { "stop race", StopRace, "SSTS\r" },
        { "lane on", [] { return LaneMode(3, true); }, "SLM030\r" },
        { "lane off", [] { return LaneMode(12, false); }, "SLM121\r" },
        { "lane 0", [] { return LaneMode(0, true); }, "SLM000\r" },
        { "lane keeps two digits", [] { return LaneMode(123, true); }, "SLM230\r" },
        { "restored reaction", [] { return StartDifference(1, 0, 6500); }, "DTVM01000         0.6500\r" },
        { "takeover after touch 12", [] { return StartDifference(10, 12, 12345); }, "DTVM10012         1.2345\r" },
        { "early start", [] { return StartDifference(4, 0, -100); }, "DTVM04000  -      0.0100\r" },
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(c.build(), c.expected) << c.label;
}

TEST(ConsoleCommands, StartDifferenceUsesTheOperatorsSeparators)
{
    const testsupport::ScopedLocale locale('.', ',');
    // 615000 is 61.5 s, so 1 minute and 01,5000 seconds, right-aligned in the fifteen characters
    // after the touch number.
    EXPECT_EQ(ConsoleCommands::StartDifference(2, 0, 615000), "DTVM02000      1.01,5000\r");
}

TEST(ConsoleCommands, LinesAsTheConsoleReadsThem)
{
    using namespace ConsoleCommands;
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        {VersionQuery(), "NSF?\r"},
        {Delay('M', 15), "DTM015\r"},
        {TriggerDirection('H', 1), "TRH1\r"},
        {BlockTime('A', 5), "BMA05\r"},
        {StartSignalFrequency(1000), "FLS1000\r"},
        {BoardSettings(9600, 1, 5, 3, 250), "SGM09600105" "3250\r"},
        // A number longer than its field keeps its last digits.
        {VideoSettings(115200, 1, 5), "SVM15200105\r"},
        {BoardBrightness(7), "DTGK    7\r"},
        {PrinterSettings(9600, 1, 0), "SDM0960010\r"},
        {SyncToPc(12 * 36000000 + 30 * 600000 + 1234), "SYNA12:30:00.1234\r"},
        {RaceEvent(12), "BEW0012\r"},
        {RaceHeat(3), "LNR0003\r"},
        {RaceTouches(8), "ANS008\r"},
        {InsertTime(3, 0, 'C', 2, 10 * 36000000 + 5 * 10000), "IDT030C002110:00:05.0000\r"},
        {LaneTouches(4, 8), "SBA04008\r"},
        {PrinterLine(" "), "DTP \r"},
        {PrinterRule(), "DTP-----------------------\r"},
        {VideoLaneBlank(12), "DTV12://\r"},
        {DayTimeOn('L'), "DAYLON\r"},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(line, expected);

    // The eight bus configurations.
    QList<QByteArray> bus;
    // The loop order must match the expected list. Finish sets the digit after S and turn the one
    // after W, 0 for true and 1 for false; both rise by 2 when fromOne is false. So false, true,
    // false gives S2W3, the sixth entry.
    for (const bool fromOne : {true, false})
        for (const bool finish : {true, false})
            for (const bool turn : {true, false})
                bus << BusConfigurationFor(fromOne, finish, turn);
    EXPECT_EQ(bus, (QList<QByteArray>{"ZRIS0W0\r", "ZRIS0W1\r", "ZRIS1W0\r", "ZRIS1W1\r", "ZRIS2W2\r", "ZRIS2W3\r",
                                      "ZRIS3W2\r", "ZRIS3W3\r"}));
}

TEST(ConsoleCommands, TheHeatsVideoAndEventInformationLines)
{
    // Names stay one line within 64 bytes.
    const QByteArray longName = ConsoleCommands::VideoLaneName(5, QString(70, 'x'));
    EXPECT_EQ(longName, "DTV5:" + QByteArray(58, 'x') + "\r");
    // 5 bytes of prefix, 58 of name and the CR: the limit includes the CR, which survives the cut.
    EXPECT_EQ(longName.size(), 64);
    // CR and LF inside a name become spaces; a CR left in would end the line early and leave SSTS
    // standing as a command of its own.
    EXPECT_EQ(ConsoleCommands::VideoLaneNames(1, "Ann\rSSTS", "NOR", "Club\n"), QByteArray("DTV1:Ann SSTS/NOR/Club \r"));
    EXPECT_EQ(ConsoleCommands::VideoHeatHeader(-12, 1, QString(80, 's'), QString()).size(), 64);

    // A next event and heat of -1 mean there is none, and the old layout ignores them anyway. The
    // new layout keeps one digit of the next heat, so 104 gives 4. Address 3 adds the letter C
    // after DTG, 0 adds nothing.
    const struct {
        const char* name;
        int event, heat, nextEvent, nextHeat;
        bool old;
        int address;
        QByteArray line;
    } cases[] = {
        {"old layout with a next heat", 12, 3, 12, 4, true, 0, "DTG000      0 12  0,03 \r"},
        {"old layout without one", 12, 3, -1, -1, true, 0, "DTG000      0 12  0,03 \r"},
        {"new layout without one", 12, 3, -1, -1, false, 0, "DTG" + QByteArray(9, ' ') + "  12     3   \r"},
        {"new layout with one", 12, 3, 13, 104, false, 0, "DTG 13      " "  12     3  4 \r"},
        {"a next event of 100 or more fills the address column", 99, 3, 100, 1, false, 0,
         "DTG100      " "  99     3  1 \r"},
        {"the address letter", 12, 3, -1, -1, true, 3, "DTGC000      0 12  0,03 \r"},
        {"a negative event number", -12, 3, -1, -1, true, 0, "DTG000      0 12  0,03 \r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray line
            = ConsoleCommands::EventInformation(c.event, c.heat, c.nextEvent, c.nextHeat, c.old, c.address);
        EXPECT_EQ(line, c.line);
    }
    // In the new layout a next heat makes the line one byte longer.
    EXPECT_EQ(ConsoleCommands::EventInformation(12, 3, -1, -1, false, 0).size(), 26);
    EXPECT_EQ(ConsoleCommands::EventInformation(12, 3, 13, 4, false, 0).size(), 27);
    EXPECT_EQ(ConsoleCommands::HandTimerBib(-7, 3), QByteArray("#0703\r"));
}

// The day-time board's clock and calendar, the team points and the start
// differences for the console's printer.
TEST(ConsoleCommands, DayTimeBoardTeamPointsAndStartDifferencePrint)
{
    using namespace ConsoleCommands;
    const int dayTime = 14 * 36000000 + 5 * 600000 + 9 * 10000 + 4321;
    // The digit after W00 is the register: seconds, minutes, hours, weekday, day, month, two-digit
    // year. The time is 14:05:09.4321, and its fraction is dropped.
    const QList<QByteArray> expected{"DTG\x1bW00009\r", "DTG\x1bW00105\r", "DTG\x1bW00214\r", "DTG\x1bW00302\r",
                                     "DTG\x1bW00415\r", "DTG\x1bW00512\r", "DTG\x1bW00626\r"};
    EXPECT_EQ(OstrabDateTime(dayTime, QDate(2026, 12, 15)), expected);
    // Just after midnight on a Sunday.
    const QList<QByteArray> midnight = OstrabDateTime(5 * 10000, QDate(2026, 12, 20));
    EXPECT_EQ(midnight[2], QByteArray("DTG\x1bW00200\r"));
    // Sunday is sent as 0, whereas QDate::dayOfWeek() gives 7.
    EXPECT_EQ(midnight[3], QByteArray("DTG\x1bW00300\r"));

    EXPECT_EQ(TeamPoints(19, 7, 102), QByteArray("DTGT 007 102\r"));
    EXPECT_EQ(TeamPointsBlank(19), QByteArray("DTGT        \r"));
    // 6570 is 0.6570 s and prints as 0.65: the last two digits are cut off, not rounded. Positive
    // values carry a sign too.
    EXPECT_EQ(StartDifferencePrint(4, false, 6570), QByteArray("DTP04 SBs          +0.65\r"));
    EXPECT_EQ(StartDifferencePrint(12, true, -300), QByteArray("DTP12 SBt          -0.03\r"));
}

} // namespace

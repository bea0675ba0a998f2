/*
 * Checks the rules behind the settings dialogs as plain functions, without opening a dialog: how
 * typed text becomes a number, how stored values find their list entry, and how records are
 * corrected before they are shown. Most tests run a table of inputs and expected results through
 * one function and print the input when a row fails. The tests share no state, so their order
 * doesn't matter.
 */
#include "platform/NumberEntry.h"
#include "settings/DialogRules.h"
#include "settings/SettingsApply.h"

#include <gtest/gtest.h>

using namespace settings;

namespace {

TEST(NumberEntryText, WholeNumbersAndTheirFallback)
{
    // Spaces around the number are ignored and negative numbers pass, since no range is applied
    // here. Empty text, a fraction or trailing letters give the fallback 10.
    const struct {
        const char* text;
        int value;
    } cases[] = {{"40", 40}, {" 7 ", 7}, {"0", 0}, {"-3", -3}, {"", 10}, {"ab", 10}, {"1.5", 10}, {"5x", 10}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::integerEntryValue(QString::fromLatin1(c.text), 10), c.value) << c.text;
}

TEST(NumberEntryText, DecimalsRoundToTheTypedUnitsUnderEitherSeparator)
{
    // The result counts units of the last decimal, so "2.55" with two decimals is 255; 77 is the
    // fallback, for example for a point where the separator is a comma. "0.29" and "1.005" need
    // rounding: as doubles, 0.29 * 100 lies just below 29 and truncation would give 28.
    const struct {
        const char* text;
        char separator;
        int decimals;
        int value;
    } cases[] = {
        {"9.99", '.', 2, 999}, {"0.03", '.', 2, 3},   {"2.55", '.', 2, 255}, {"1.250", '.', 3, 1250},
        {"0.000", '.', 3, 0},  {"1,25", ',', 2, 125}, {"1.25", ',', 2, 77},  {"x.yz", '.', 2, 77},
        {" .5 ", '.', 2, 50},  {"0.29", '.', 2, 29},  {"1.005", '.', 3, 1005},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::decimalEntryValue(QString::fromLatin1(c.text), QLatin1Char(c.separator), c.decimals, 77),
                  c.value)
            << c.text;
}

TEST(NumberEntryText, UnitsShowWithTheLocaleSeparatorAndEveryDecimal)
{
    EXPECT_EQ(platform::decimalEntryText(3, QLatin1Char('.'), 2), QStringLiteral("0.03"));
    EXPECT_EQ(platform::decimalEntryText(30, QLatin1Char(','), 2), QStringLiteral("0,30"));
    EXPECT_EQ(platform::decimalEntryText(9999, QLatin1Char('.'), 3), QStringLiteral("9.999"));
    // The mask has one place before the separator and as many after it as there are decimals, here
    // three.
    EXPECT_EQ(platform::decimalEntryMask(QLatin1Char(','), 3), QStringLiteral("0,000;0"));
}

TEST(DialogRules, PoolLengthEntryByWholeMetres)
{
    // Lengths are compared without their fraction, so 50/3 m is found as 16 and 100/3 m as 33. A
    // length that is not in the list, such as 20 or 0, gives entry 5, the same as 50 m.
    const std::pair<float, int> cases[] = {{12.5f, 0}, {50.0f / 3.0f, 1}, {25.0f, 2}, {27.0f, 3},
                                           {100.0f / 3.0f, 4}, {50.0f, 5}, {20.0f, 5}, {0.0f, 5}};
    for (const auto& [length, entry] : cases)
        EXPECT_EQ(poolLengthEntry(length), entry) << length;
    // Each listed length must lead back to its own index, or a dialog that shows a stored length
    // would select another one.
    for (std::size_t i = 0; i < kPoolLengths.size(); ++i)
        EXPECT_EQ(poolLengthEntry(kPoolLengths[i]), static_cast<int>(i));
}

TEST(DialogRules, PortNumberFromTheFourthCharacter)
{
    EXPECT_EQ(portNumberOfEntry(QStringLiteral("COM12")), 12);
    EXPECT_EQ(portNumberOfEntry(QStringLiteral("COM2")), 2);
    // Reading stops at the first character that is no digit, so the device name behind the number
    // doesn't disturb it.
    EXPECT_EQ(portNumberOfEntry(QStringLiteral("COM3 (/dev/ttyUSB0, FT232R USB UART)")), 3);
    // The fourth character is "o" here, and missing or a space in the next two; without a digit
    // there the port is 0.
    EXPECT_EQ(portNumberOfEntry(QStringLiteral("automatic")), 0);
    EXPECT_EQ(portNumberOfEntry(QStringLiteral("COM")), 0);
    EXPECT_EQ(portNumberOfEntry(QStringLiteral("COM (/dev/ttyS1)")), 0);

    // The entries stand in text order, COM10 before COM2, so the index has to come from the parsed
    // number: port 2 is at 3 and port 10 at 2.
    const QStringList entries{"none", "COM1 (/dev/ttyS0)", "COM10 (/dev/ttyUSB1)", "COM2 (/dev/ttyUSB0)"};
    EXPECT_EQ(portEntryIndex(entries, 1), 1);
    EXPECT_EQ(portEntryIndex(entries, 2), 3);
    EXPECT_EQ(portEntryIndex(entries, 10), 2);
    EXPECT_EQ(portEntryIndex(entries, 4), -1);
    // "none" has no port number either, but port 0 must not select it.
    EXPECT_EQ(portEntryIndex(entries, 0), -1);
}

// The beeper switch of the settings dialog: consoles from version 14 on.
TEST(DialogRules, TheBeeperIsSwitchableFromConsoleVersion14)
{
    // The leading whole number is compared as a number: "21a" counts as 21, and "9.5" stays below
    // 14 although it sorts after it as text. Without a leading digit, as in "V14", the answer is
    // no.
    const std::pair<const char*, bool> cases[] = {{"14.02", true}, {"21a", true}, {"13.9", false}, {"9.5", false},
                                                   {"", false}, {"V14", false}};
    for (const auto& [version, switchable] : cases)
        EXPECT_EQ(beeperSwitchable(version), switchable) << version;
}

// A board that has the console's port has none before the dialog shows the record.
TEST(DialogRules, ABoardGivesUpTheConsolesPort)
{
    TSettings record;
    record.TimingComPort = 3;
    record.CalypsoComPort = 3;
    record.ColoradoComPort = 4;
    // Only a port equal to the console's 3 is set to 0; the 4 stays until it is changed to 3 and
    // the rule runs again.
    freeBoardPortsFromConsole(record);
    EXPECT_EQ(record.CalypsoComPort, 0);
    EXPECT_EQ(record.ColoradoComPort, 4);
    record.ColoradoComPort = 3;
    freeBoardPortsFromConsole(record);
    EXPECT_EQ(record.ColoradoComPort, 0);
}

// Automatic search: the question about the timing device's USB driver only
// where the machine has no serial device at all.
TEST(DialogRules, AutomaticPortWarnings)
{
    using W = AutomaticPortWarning;
    // A hand-held timer silences the warning only together with a timing device or a serial port:
    // {1, 0, 1, 0} gives none, while {0, 0, 1, 0} still asks for the driver.
    const struct {
        MachinePorts machine;
        W warning;
    } cases[] = {
        {{0, 0, 0, 0}, W::NoUsbDriver},
        {{0, 0, 1, 0}, W::NoUsbDriver},     // a hand-held timer is no serial device
        {{0, 0, 0, 1}, W::NoTimingDevice},  // a serial console adapter, but automatic finds none
        {{0, 0, 1, 1}, W::None},
        {{1, 0, 0, 0}, W::NoTimingDevice},
        {{1, 0, 1, 0}, W::None},
        {{1, 1, 0, 1}, W::None},
    };
    for (const auto& c : cases) {
        const MachinePorts& m = c.machine;
        EXPECT_EQ(automaticPortWarning(m), c.warning)
            << m.usbTimingDevices << m.usbTimingPorts << m.handTimers << m.serialPorts;
    }
}

TEST(DialogRules, CameraCellsAreCorrectedAsTyped)
{
    // Column 1 accepts T or M in either case and turns anything else into M. Columns 2 and 3
    // accept lanes up to 32 and otherwise fall back to the first or last lane passed in, here 1
    // and 8. Empty cells stay empty so that a cell can be cleared while typing, and column 4 is
    // left as typed.
    const struct {
        int column;
        const char* typed;
        const char* kept;
    } cases[] = {
        {1, "t", "T"}, {1, "m", "M"}, {1, "x", "M"}, {1, "MT", "M"}, {1, "", ""},
        {2, "0", "0"}, {2, "32", "32"}, {2, "33", "1"}, {2, "-1", "1"}, {2, "ab", "1"},
        {3, "33", "8"}, {3, "", ""}, {4, "pc-7", "pc-7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(correctedCameraCell(c.column, QString::fromLatin1(c.typed), 1, 8), QString::fromLatin1(c.kept))
            << c.column << " " << c.typed;
}

TEST(DialogRules, DuplicateAddressesOfEnabledBoardsOnly)
{
    const QString a = QStringLiteral("10.0.0.5");
    const QList<BoardAddress> boards{{true, a}, {false, a}, {true, QStringLiteral("10.0.0.6")}, {true, a},
                                     {true, QStringLiteral("10.0.0.5 ")}};
    // Board 3 matches board 0; the board that was asked about comes last in the result. Board 1
    // has the same address but is disabled and doesn't count.
    EXPECT_EQ(duplicateAddressBoards(boards, 0), (QList<int>{3, 0}));
    EXPECT_TRUE(duplicateAddressBoards(boards, 1).isEmpty()); // disabled: turns nothing red
    EXPECT_TRUE(duplicateAddressBoards(boards, 2).isEmpty());
    EXPECT_TRUE(duplicateAddressBoards(boards, 4).isEmpty()); // no trimming
}

TEST(DialogRules, OnlyTheChannelDelaysAreCut)
{
    TSettings record;
    record.DelayTimeTouchpads = 99900;
    // 25500 is the limit itself and stays as it is.
    record.DelayTimeManualButtons = 25500;
    record.DelayTimeStartBlocks = 30000;
    record.DelayTimeC0 = 90000;
    const TSettings cut = withDelaysCut(record);
    EXPECT_EQ(cut.DelayTimeTouchpads, 25500);
    EXPECT_EQ(cut.DelayTimeManualButtons, 25500);
    EXPECT_EQ(cut.DelayTimeStartBlocks, 25500);
    EXPECT_EQ(cut.DelayTimeC0, 90000);
}

TEST(DialogRules, ClearedRecordHoldsNothing)
{
    const TSettings cleared = clearedSettings();
    EXPECT_EQ(cleared.PoolLength, 0.0f);
    EXPECT_EQ(cleared.NumberOfLanes, 0);
    EXPECT_FALSE(cleared.ShowNewRecord);
    EXPECT_TRUE(cleared.EuroconsultManualIP.isEmpty());
    EXPECT_TRUE(cleared.RecordList[2].isEmpty());
    const TSettings initial = initialSettingsDialogRecord();
    // -1 is distinct from the 0 that freeBoardPortsFromConsole gives a board without a port.
    EXPECT_EQ(initial.TimingComPort, -1);
    EXPECT_EQ(initial.CalypsoComPort, -1);
    EXPECT_EQ(initial.TimingComBaudrate, 38400);
}

} // namespace

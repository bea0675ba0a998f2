#include "timing/ConsoleCommands.h"
#include "timing/ConsoleNotices.h"

#include <QList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ConsoleNotices::Classify;
using ConsoleNotices::Kind;

namespace {

struct NoticeCase {
    QByteArray line;
    Kind kind;
    const char* logText = "";
};

// One line per branch of the line handler, in its order, with the log text
// of every branch that only logs.
TEST(ConsoleNotices, EveryLineFindsItsBranch)
{
    const std::vector<NoticeCase> cases = {
        {"AST\r", Kind::StartConfirmation},
        {"ASTX\r", Kind::None}, // a trailing character: no start confirmation
        {"ANS450\r", Kind::Touches},
        {"AUS\r", Kind::LogOnly, "ToDo: Undocumented Command AUS" "AUS\r"},
        {"BEW0012\r", Kind::RaceInfoEcho},
        {"BMS05\r", Kind::BlockTimeEcho},
        {"BWF\r", Kind::FirmwareReady},
        {"DTM015\r", Kind::DelayEcho},
        {"DT0015\r", Kind::DelayEcho},
        {"DTP\r", Kind::PrinterEcho},
        {"DTGA text\r", Kind::None},
        {"DTX1\r", Kind::LogOnly, "Wrong DT Command: DTX1\r"},
        {"FSB\r", Kind::Beeps},
        {"IDT031S0011" "10:00:05.1234\r", Kind::LogOnly, "IDT Command: confirmed" "IDT031S001110:00:05.1234\r"},
        {"INI\r", Kind::ConsoleReset},
        {"ZRCINIT 101 101\r", Kind::BusReport}, // never the "INI" notice
        {"BRQINIT 081 081\r", Kind::BusReport},
        {"LNR0003\r", Kind::HeatNumber},
        {"MDAB032T\r", Kind::ShortCircuit},
        {"MSEB\r", Kind::PowerSupply},
        {"NSFF 08A1\r", Kind::VersionAnswer},
        {"NSF?\r", Kind::None}, // our own query coming back
        {"PHS0\r", Kind::Printer},
        {"SBA01\r", Kind::LogOnly, "Wrong Sxxx Command: SBA01\r"}, // too short for a lane touch count
        {"SBA01 04\r", Kind::LaneTouches},
        {"SBMS0W0\r", Kind::BusModeEcho},
        {"SGM384001051\r", Kind::DeviceSettingsEcho},
        {"SPM2\r", Kind::PrecisionEcho},
        {"SPX2\r", Kind::LogOnly, "Wrong SP Command: SPX2\r"},
        {"SSTL\r", Kind::RaceState},
        {"SST?\r", Kind::LogOnly, "Wrong SSxx Command: SST?\r"},
        {"SVR1\r", Kind::LogOnly, "Wrong Command? SVR SVR1\r"},
        {"SVX\r", Kind::LogOnly, "Wrong SV Command: SVX\r"},
        {"SVM19200105\r", Kind::DeviceSettingsEcho},
        {"SYNA12:00:00.0000\r", Kind::SyncEcho},
        {"SLM011\r", Kind::None},
        {"SQX\r", Kind::LogOnly, "Wrong Sxxx Command: SQX\r"},
        {"TAW12:00:00.0000\r", Kind::LifeTick},
        {"TIM030S001110:00:05.1234\r", Kind::TimeRecord},
        {"TIM030S001110:00:05.123\r", Kind::LogOnly, "Warning: Wrong or invalid TIM Command: TIM030S001110:00:05.123\r"},
        {"TIX030S001110:00:05.1234\r", Kind::LogOnly,
         "Warning: Wrong or invalid TIM Command: TIX030S001110:00:05.1234\r"},
        {"TI\r", Kind::None}, // "T" lines under 4 characters are not examined
        {"TMX1\r", Kind::None},
        {"TDA05\r", Kind::SignalEcho},
        {"TRM1\r", Kind::TriggerEcho},
        {"TRX1\r", Kind::LogOnly, "Wrong TRx Command: TRX1\r"},
        {"TXY1\r", Kind::LogOnly, "Wrong Txx Command: TXY1\r"},
        {"WTS05\r", Kind::BoardTimeEcho},
        {"ZRIS0W1\r", Kind::BusConfigurationEcho},
        {"QQQ\r", Kind::None},
    };
    for (const NoticeCase& c : cases) {
        const ConsoleNotices::Notice notice = Classify(c.line);
        EXPECT_EQ(notice.kind, c.kind) << c.line.constData();
        EXPECT_EQ(notice.logText, QString::fromLatin1(c.logText)) << c.line.constData();
    }
}

TEST(ConsoleNotices, TimeRecordFields)
{
    const auto record = ConsoleNotices::ParseTimeRecord("TIM030S001110:00:05.1234\r");
    EXPECT_EQ(record.lane, 3);
    EXPECT_EQ(record.channel, 0);
    EXPECT_EQ(record.source, 'S');
    EXPECT_EQ(record.touchNumber, 1);
    EXPECT_EQ(record.valid, 1);
    EXPECT_EQ(record.time, 10 * 36000000 + 5 * 10000 + 1234);

    const auto broken = ConsoleNotices::ParseTimeRecord("TIMx30S0a1110:00:05.1234\r");
    EXPECT_EQ(broken.lane, -1);
    EXPECT_EQ(broken.touchNumber, -1);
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
        {DayTimeOn('L'), "DAYLON\r"},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(line, expected);

    // The eight bus configurations.
    QList<QByteArray> bus;
    for (const bool fromOne : {true, false})
        for (const bool finish : {true, false})
            for (const bool turn : {true, false})
                bus << BusConfigurationFor(fromOne, finish, turn);
    EXPECT_EQ(bus, (QList<QByteArray>{"ZRIS0W0\r", "ZRIS0W1\r", "ZRIS1W0\r", "ZRIS1W1\r", "ZRIS2W2\r", "ZRIS2W3\r",
                                      "ZRIS3W2\r", "ZRIS3W3\r"}));
}

} // namespace

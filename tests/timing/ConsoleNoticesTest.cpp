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

// A time field the console did not write is no time: the whole line is a
// wrong record, logged and never stored as midnight.
TEST(ConsoleNotices, GarbledTimeFieldMakesTheRecordWrong)
{
    const std::vector<QByteArray> garbled = {
        "TIM050T0011ab:cd:ef.ghij\r",
        "TIM050T0011 0:00:05.1234\r", // a blank for a leading zero
        "TIM050T001110:00:05,1234\r", // a locale's decimal comma
        "TIM050T001110.00.05:1234\r", // separators swapped
        "TIM050T001110:00:0512345\r", // a digit for the point
        "TIM050T0011-1:00:05.1234\r",
    };
    for (const QByteArray& line : garbled) {
        const ConsoleNotices::Notice notice = Classify(line);
        EXPECT_EQ(notice.kind, Kind::LogOnly) << line.constData();
        EXPECT_EQ(notice.logText, QStringLiteral("Warning: Wrong or invalid TIM Command: ") + QString::fromLatin1(line));
    }
    EXPECT_EQ(Classify("TIM050T001123:59:59.9999\r").kind, Kind::TimeRecord);
    EXPECT_EQ(Classify("TIM050T001100:00:00.0000\r").kind, Kind::TimeRecord);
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

} // namespace

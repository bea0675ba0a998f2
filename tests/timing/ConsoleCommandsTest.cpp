#include "timing/ConsoleCommands.h"

#include "tests/support/ScopedServices.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct LineCase {
    const char* label;
    std::function<QByteArray()> build;
    QByteArray expected;
};

TEST(ConsoleCommands, EveryLineByteForByte)
{
    using namespace ConsoleCommands;
    const testsupport::ScopedLocale locale(':', '.');
    const LineCase cases[] = {
        { "version query", VersionQuery, "NSF?\r" },
        { "race state query", RaceStateQuery, "SST?\r" },
        { "init ZRC", InitZrc, "ZRCINIT\r" },
        { "init BRQ", InitBrq, "BRQINIT\r" },
        { "init both in one write", InitBoth, "BRQINIT\rZRCINIT\r" },
        { "records", Rec, "REC\r" },
        { "manual start", ManualStart, "AST\r" },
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
    EXPECT_EQ(ConsoleCommands::StartDifference(2, 0, 615000), "DTVM02000      1.01,5000\r");
}

} // namespace

/*
 * Checks which console lines a changed settings record causes. SettingsChangeLines::LinesFor gets
 * a step, the record before, the chosen record and the console's state, and returns the lines for
 * that step alone. One table changes a copy of a common record and compares the lines with their
 * order; a second test goes through the steps with two equal records, which must give no lines.
 */
#include "timing/SettingsChangeLines.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

using Step = settings::ConsoleSettingsStep;

struct Case {
    const char* name;
    Step step;
    std::function<void(TSettings&)> change;
    QList<QByteArray> lines;
    // Last and true by default, so only the rows for a link that is not operational name it.
    bool operational = true;
};

// Panels 3 and 5 are disabled; the current event has 8 touches.
SettingsChangeLines::ConsoleState state(bool operational)
{
    return {[](int lane) { return lane != 3 && lane != 5; }, 8, operational};
}

TEST(SettingsChangeLines, EachStepSendsItsChangedSettings)
{
    // Most times are sent in coarser units and cut, not rounded: a delay of 1550 ten-thousandths
    // goes out as 015 hundredths. Precisions are sent one lower than stored, 3 as 2. A lane row
    // resends eight lanes, with a closing 1 for the disabled lanes 3 and 5.
    const Case cases[] = {
        {"display time 5 s to 8 s", Step::BoardDisplay, [](TSettings& s) { s.DisplayTime = 80000; },
         {"SGM0240010870\r"}},
        {"manual precision 2 to 3", Step::PrecisionManualButtons, [](TSettings& s) { s.PrecisionManualButtons = 3; },
         {"SPH2\r"}},
        {"touchpad step ignores a manual change", Step::PrecisionTouchpads,
         [](TSettings& s) { s.PrecisionManualButtons = 3; }, {}},
        {"touchpad precision alone", Step::PrecisionTouchpads, [](TSettings& s) { s.PrecisionTouchpads = 4; },
         {"SPM3\r"}},
        {"first lane 1 to 0", Step::LaneModes, [](TSettings& s) { s.CountLanesFrom = 0; },
         {"SLM000\r", "SLM010\r", "SLM020\r", "SLM031\r", "SLM040\r", "SLM051\r", "SLM060\r", "SLM070\r"}},
        {"bus on the first lane", Step::LaneModes, [](TSettings& s) { s.FinishBusOnFirstLane = !s.FinishBusOnFirstLane; },
         {"SLM010\r", "SLM020\r", "SLM031\r", "SLM040\r", "SLM051\r", "SLM060\r", "SLM070\r", "SLM080\r"}},
        {"start-block delay 1550 drops the last hundredth", Step::DelaysAndBeeper,
         [](TSettings& s) { s.DelayTimeStartBlocks = 1550; }, {"DTS015\r"}},
        {"delays in order, beeper last", Step::DelaysAndBeeper,
         [](TSettings& s) {
             // The fields are set in the reverse of the expected order, so the order of the lines
             // comes from LinesFor.
             s.BeepControl = 2;
             s.DelayTimeC0 = 3000;
             s.DelayTimeTouchpads = 10000;
         },
         {"DTM100\r", "DT0030\r", "BUZ2\r"}},
        {"team points off at address 0", Step::TeamPointsBlank,
         [](TSettings& s) {
             s.ShowTeamPoints = false;
             s.ShowTeamPointsAddress = 0;
         },
         {"DTGA        \r"}},
        {"team points off, link not operational", Step::TeamPointsBlank,
         [](TSettings& s) { s.ShowTeamPoints = false; }, {}, false},
        {"pool length with the link operational", Step::Touches, [](TSettings& s) { s.PoolLength = 25.0f; },
         {"ANS008\r"}},
        {"pool length, link not operational", Step::Touches, [](TSettings& s) { s.PoolLength = 25.0f; }, {}, false},
        {"brightness", Step::Brightness, [](TSettings& s) { s.DisplayBrightness = 4; }, {"DTGK    4\r"}},
        {"block times", Step::BlockTimes, [](TSettings& s) { s.BlockTimeForFinish = 50000; }, {"BMA05\r"}},
        {"channels in order", Step::ChannelSettings,
         [](TSettings& s) {
             s.FrequencyOfStartSignal = 2000;
             s.VideoDisplayTime = 70000;
             s.TriggerDirectionStartBlocks = 1;
             s.TimingWindowStartBlocks = 30000;
         },
         {"SVM19200007\r", "TRS1\r", "WTS03\r", "FLS2000\r"}},
    };
    for (const Case& c : cases) {
        TSettings before;
        before.NumberOfLanes = 8;
        before.CountLanesFrom = 1;
        before.ShowTeamPoints = true;
        // Copied only after the common values are set, so the two records differ by the row's
        // change and nothing else.
        TSettings chosen = before;
        c.change(chosen);
        EXPECT_EQ(SettingsChangeLines::LinesFor(c.step, before, chosen, state(c.operational)), c.lines) << c.name;
    }
}

TEST(SettingsChangeLines, AnUnchangedRecordSendsNothing)
{
    TSettings before;
    before.ShowTeamPoints = true;
    // The loop relies on LaneModes and TeamPointsBlank being the first and last step; one declared
    // outside them would not be visited. The state is operational, so no step stays silent merely
    // because the link is down.
    for (int step = static_cast<int>(Step::LaneModes); step <= static_cast<int>(Step::TeamPointsBlank); ++step)
        EXPECT_TRUE(SettingsChangeLines::LinesFor(static_cast<Step>(step), before, before, state(true)).isEmpty())
            << step;
}

} // namespace

/*
 * Turns changed settings into the console lines that carry them. LinesFor takes one step at a time
 * with the records before and after, compares the fields belonging to that step and passes the new
 * values, converted to the console's units, to the builders in ConsoleCommands. It keeps nothing
 * between calls and sends nothing itself: the caller gets the lines in order, or an empty list
 * when the step has nothing to send.
 */
#include "timing/SettingsChangeLines.h"

#include "timing/ConsoleCommands.h"

namespace SettingsChangeLines {
namespace {

// Times are kept in 1/10000 s; the console takes delays and signal lengths in
// 1/100 s and block and display times in whole seconds.
constexpr int kHundredths = 100;
// Dividing by either constant is integer division and drops the remainder: 25000 becomes 2 s, 1550
// becomes 15 hundredths.
constexpr int kSeconds = 10000;

// The eight blanks that clear the team-points board.
const QByteArray kBlankTeamPoints(8, ' ');

} // namespace

QList<QByteArray> LinesFor(settings::ConsoleSettingsStep step, const TSettings& before, const TSettings& s,
                           const ConsoleState& state)
{
    using namespace ConsoleCommands;
    using Step = settings::ConsoleSettingsStep;
    QList<QByteArray> lines;
    // Takes member pointers of differing types and is true as soon as one of the fields differs
    // between the two records.
    const auto changed = [&before, &s](auto TSettings::*... fields) { return ((before.*fields != s.*fields) || ...); };
    // The line is an argument, so its builder runs even when send is false; the flag only decides
    // whether the result joins the list.
    const auto sendIf = [&lines](bool send, const QByteArray& line) {
        if (send)
            lines << line;
    };

    switch (step) {
    case Step::LaneModes:
        if (changed(&TSettings::CountLanesFrom, &TSettings::FinishBusOnFirstLane, &TSettings::TurnBusOnFirstLane,
                    &TSettings::InversCountingDirection)) {
            // Numbers run from CountLanesFrom: 0 with 8 lanes gives 0 to 7. An unset laneEnabled
            // counts as disabled, since calling an empty std::function would throw.
            for (int lane = s.CountLanesFrom; lane < s.CountLanesFrom + s.NumberOfLanes; ++lane)
                lines << LaneMode(lane, state.laneEnabled && state.laneEnabled(lane));
        }
        break;
    case Step::Brightness:
        sendIf(changed(&TSettings::DisplayBrightness), BoardBrightness(s.DisplayBrightness));
        break;
    case Step::Touches:
        // The pool length is only the trigger; the number sent is the current event's touch count
        // from the state.
        sendIf(changed(&TSettings::PoolLength) && state.operational, RaceTouches(state.touches));
        break;
    case Step::BoardDisplay:
        sendIf(changed(&TSettings::DisplayMode, &TSettings::DisplayTime, &TSettings::DisplayDigits,
                       &TSettings::DisplayBaudrate, &TSettings::DisplayReactionTime),
               BoardSettings(s.DisplayBaudrate, s.DisplayMode, s.DisplayTime / kSeconds, s.DisplayDigits,
                             s.DisplayReactionTime));
        break;
    case Step::BlockTimes:
        // In block times S means the start and A the finish; in the precision, trigger and delay
        // lines S means the start blocks, M the touch pads and H the manual buttons.
        sendIf(changed(&TSettings::BlockTimeForStart), BlockTime('S', s.BlockTimeForStart / kSeconds));
        sendIf(changed(&TSettings::BlockTimeForFinish), BlockTime('A', s.BlockTimeForFinish / kSeconds));
        break;
    case Step::PrecisionTouchpads:
        // The value sent is one below the setting, here and in the next two steps: setting 1 goes
        // out as 0.
        sendIf(changed(&TSettings::PrecisionTouchpads), Precision('M', s.PrecisionTouchpads - 1));
        break;
    case Step::PrecisionManualButtons:
        sendIf(changed(&TSettings::PrecisionManualButtons), Precision('H', s.PrecisionManualButtons - 1));
        break;
    case Step::PrecisionStartblock:
        sendIf(changed(&TSettings::PrecisionStartblock), Precision('S', s.PrecisionStartblock - 1));
        break;
    case Step::ChannelSettings:
        // Each group is compared on its own, so this step can give anything from no line to nine.
        sendIf(changed(&TSettings::VideoBaudrate, &TSettings::VideoMode, &TSettings::VideoDisplayTime),
               VideoSettings(s.VideoBaudrate, s.VideoMode, s.VideoDisplayTime / kSeconds));
        sendIf(changed(&TSettings::PrinterBaudrate, &TSettings::PrinterRacetime, &TSettings::PrinterHandshake),
               PrinterSettings(s.PrinterBaudrate, s.PrinterHandshake, s.PrinterRacetime));
        sendIf(changed(&TSettings::TriggerDirectionTouchpads), TriggerDirection('M', s.TriggerDirectionTouchpads));
        sendIf(changed(&TSettings::TriggerDirectionManualButtons),
               TriggerDirection('H', s.TriggerDirectionManualButtons));
        sendIf(changed(&TSettings::TriggerDirectionStartBlocks), TriggerDirection('S', s.TriggerDirectionStartBlocks));
        sendIf(changed(&TSettings::StartsignalHeadset), HeadsetSignalLength(s.StartsignalHeadset / kHundredths));
        sendIf(changed(&TSettings::TimingWindowStartBlocks), BoardDisplayTime(s.TimingWindowStartBlocks / kSeconds));
        sendIf(changed(&TSettings::StartSoundLength), StartSoundLength(s.StartSoundLength / kHundredths));
        sendIf(changed(&TSettings::FrequencyOfStartSignal), StartSignalFrequency(s.FrequencyOfStartSignal));
        break;
    case Step::DelaysAndBeeper:
        sendIf(changed(&TSettings::DelayTimeTouchpads), Delay('M', s.DelayTimeTouchpads / kHundredths));
        sendIf(changed(&TSettings::DelayTimeManualButtons), Delay('H', s.DelayTimeManualButtons / kHundredths));
        sendIf(changed(&TSettings::DelayTimeStartBlocks), Delay('S', s.DelayTimeStartBlocks / kHundredths));
        sendIf(changed(&TSettings::DelayTimeC0), Delay('0', s.DelayTimeC0 / kHundredths));
        sendIf(changed(&TSettings::BeepControl), BeeperMode(s.BeepControl));
        break;
    case Step::TeamPointsBlank:
        // Goes out only on the switch from shown to hidden. The address counts from A: 0 gives
        // 'A', 2 gives 'C'.
        sendIf(before.ShowTeamPoints && !s.ShowTeamPoints && state.operational,
               BoardLine(static_cast<char>('A' + s.ShowTeamPointsAddress), kBlankTeamPoints));
        break;
    }
    return lines;
}

} // namespace SettingsChangeLines

/*
 * Builds the console lines for a lane switched on or off, going from the lane mode to its touch
 * count and last time. Each further line needs stricter conditions than the one before. The touch
 * store is only read; the caller learns from resentTouch which stored row is affected.
 */
#include "race/LaneEnableRules.h"

#include "timing/ConsoleCommands.h"

bool TouchAtTurnEnd(bool turnEndBus, bool startAtTurnEnd, int touch)
{
    // From the start end the odd touches reach the turn end; from the turn end the even ones.
    return turnEndBus && (touch % 2 == 1) != startAtTurnEnd;
}

TLaneSwitch DecideLaneSwitch(const TRuns& runs, const TLaneSwitchInputs& in)
{
    TLaneSwitch result;
    result.lines << ConsoleCommands::LaneMode(in.laneNumber, in.enabled);
    const TRunLane* lane = runs.Lane(in.laneNumber);
    // Stops after the lane mode if the lane is unknown, switched off, without touches or has no
    // operational console.
    if (!lane || !in.enabled || in.shownTouches <= 0 || !in.consoleOperational)
        return result;
    result.lines << ConsoleCommands::LaneTouches(in.laneNumber, in.shownTouches);
    const int touch = lane->TouchCount;
    const int time = TRunLane::Touch(lane->TouchpadTime, touch);
    // The panel's counter decides whether the lane is complete, while the touch number and time
    // come from the run store.
    if (in.shownTouches == runs.Touches && time != NoRunTime) {
        const char source = TouchAtTurnEnd(in.turnEndBus, runs.StartAtTurnEnd, touch) ? 'T' : 'S';
        result.lines << ConsoleCommands::InsertTime(in.laneNumber, 0, source, touch, time);
        result.resentTouch = touch;
    }
    return result;
}

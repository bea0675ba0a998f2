/*
 * Translates one key stroke into a race command without carrying it out. The modifiers pick the
 * table, and within it the key, its place on the keypad and the race situation pick the action.
 * The result also says whether the stroke is used up: a default command lets it pass on to the
 * focused control, while consumedCommand holds it back, even with the action None.
 */
#include "race/KeyboardRaceControl.h"

namespace {

// The digit of a digit key, else -1.
int keyDigit(int key)
{
    return key >= Qt::Key_0 && key <= Qt::Key_9 ? key - Qt::Key_0 : -1;
}

bool isKeypadDecimal(int key)
{
    return key == Qt::Key_Period || key == Qt::Key_Comma;
}

// Keypad 0 stands for lane 10 where lanes are counted from 1.
int keypadLane(int digit, int countLanesFrom)
{
    return digit == 0 && countLanesFrom != 0 ? 10 : digit;
}

TKeyCommand consumedCommand(TKeyAction action, int lane = -1)
{
    return { action, lane, true };
}

TKeyCommand ctrlCommand(int key, bool keypad, const TKeyboardState& state)
{
    const int digit = keyDigit(key);
    // Digits of the main row are taken first and name the lane directly, so 0 means lane 0 here.
    // Keypad digits go on to the lane switching further down.
    if (digit >= 0 && !keypad)
        return consumedCommand(TKeyAction::RaiseTouches, digit);
    switch (key) {
    case Qt::Key_F:
        return consumedCommand(TKeyAction::FalseStart);
    case Qt::Key_E:
        return consumedCommand(TKeyAction::EndHeat);
    case Qt::Key_M:
        return consumedCommand(TKeyAction::ManualStart);
    case Qt::Key_B:
        // Without an operational console the key is not consumed and stays available to others.
        return state.consoleOperational ? consumedCommand(TKeyAction::ConsoleBeep) : TKeyCommand {};
    case Qt::Key_R:
        if (!state.consoleOperational)
            return {};
        if (state.raceState == TControllerState::RaceStopped)
            return consumedCommand(TKeyAction::HeatResultToBoards);
        if (state.raceState == TControllerState::ReadyForStart)
            return consumedCommand(TKeyAction::ReloadLanes);
        // In other race states the stroke is swallowed without any action, so it cannot trigger
        // something else.
        return consumedCommand(TKeyAction::None);
    case Qt::Key_PageUp:
        return consumedCommand(TKeyAction::PreviousEvent);
    case Qt::Key_PageDown:
        return consumedCommand(TKeyAction::NextEvent);
    case Qt::Key_End:
        return consumedCommand(TKeyAction::LastEvent);
    case Qt::Key_Home:
        return consumedCommand(TKeyAction::FirstEvent);
    default:
        break;
    }
    // From here on the keys count only on the keypad; plus, minus or a comma from the main block
    // pass through.
    if (!keypad)
        return {};
    if (key == Qt::Key_Plus)
        return consumedCommand(TKeyAction::LastHeat);
    if (key == Qt::Key_Minus)
        return consumedCommand(TKeyAction::FirstHeat);
    if (digit >= 0)
        return consumedCommand(TKeyAction::ToggleLane, keypadLane(digit, state.countLanesFrom));
    if (isKeypadDecimal(key))
        return consumedCommand(TKeyAction::ToggleAllLanes);
    return {};
}

TKeyCommand plainCommand(int key, bool keypad, const TKeyboardState& state)
{
    // Page Up works from either part of the keyboard, but minus only from the keypad, so that
    // typing it in a field does not change the heat.
    if (key == Qt::Key_PageUp || (keypad && key == Qt::Key_Minus))
        return consumedCommand(TKeyAction::PreviousHeat);
    if (key == Qt::Key_PageDown || (keypad && key == Qt::Key_Plus))
        return consumedCommand(TKeyAction::NextHeat);
    if (key == Qt::Key_F9)
        return consumedCommand(TKeyAction::CamerasRecordOnce);
    if (!keypad)
        return {};
    const int digit = keyDigit(key);
    // Keypad 0 is consumed without looking at the gauge, unlike 1 to 9. It means lane 10 when
    // lanes count from 1, and lane 0 when they count from 0.
    if (digit == 0)
        return consumedCommand(TKeyAction::EraseBlockTimes, keypadLane(0, state.countLanesFrom));
    // A lane without a running gauge leaves its digit to the focused control.
    if (digit > 0)
        return state.gaugeRuns[static_cast<size_t>(digit)] ? consumedCommand(TKeyAction::EraseBlockTimes, digit) : TKeyCommand {};
    if (isKeypadDecimal(key))
        return consumedCommand(TKeyAction::EraseAllBlockTimes);
    return {};
}

} // namespace

TKeyCommand KeyboardCommand(int key, Qt::KeyboardModifiers modifiers, bool keypad, const TKeyboardState& state)
{
    // Ctrl is tested first, so Ctrl+Alt+3 on the main row raises the touches of lane 3 and does
    // not lower them.
    if (modifiers.testFlag(Qt::ControlModifier))
        return ctrlCommand(key, keypad, state);
    if (modifiers.testFlag(Qt::AltModifier)) {
        const int digit = keyDigit(key);
        return digit >= 0 && !keypad ? consumedCommand(TKeyAction::LowerTouches, digit) : TKeyCommand {};
    }
    return plainCommand(key, keypad, state);
}

/*
 * Checks how a key press on the race window is turned into a command, without any window or
 * console. Each check hands KeyboardCommand a key, its modifiers, a keypad flag and a
 * TKeyboardState, and compares the returned TKeyCommand: the action, a number and whether the key
 * was consumed. The first test runs a table against one fixed state; the second changes the state
 * between calls to show which answers depend on it.
 */
#include "race/KeyboardRaceControl.h"

#include <gtest/gtest.h>

// The keypad flag and the modifiers decide as much as the key: 3 does nothing alone, erases block
// times on the numpad, lowers touches with Alt and raises them with Ctrl. Ctrl wins when Alt is
// held too.
TEST(KeyboardRaceControl, KeysToCommands)
{
    using A = TKeyAction;
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool keypad;
        // The number is -1 where the action takes none; {} stands for a key that gives no command.
        TKeyCommand expected;
    };
    const Case cases[] = {
        { "Page Up", Qt::Key_PageUp, none, false, { A::PreviousHeat, -1, true } },
        { "Shift+Page Down", Qt::Key_PageDown, Qt::ShiftModifier, false, { A::NextHeat, -1, true } },
        { "numpad -", Qt::Key_Minus, none, true, { A::PreviousHeat, -1, true } },
        { "numpad +", Qt::Key_Plus, none, true, { A::NextHeat, -1, true } },
        { "main keyboard -", Qt::Key_Minus, none, false, {} },
        { "numpad 0, lanes from 1", Qt::Key_0, none, true, { A::EraseBlockTimes, 10, true } },
        { "numpad 3 with its gauge", Qt::Key_3, none, true, { A::EraseBlockTimes, 3, true } },
        { "numpad 5 without a gauge", Qt::Key_5, none, true, {} },
        { "numpad decimal point", Qt::Key_Period, none, true, { A::EraseAllBlockTimes, -1, true } },
        { "numpad decimal comma", Qt::Key_Comma, none, true, { A::EraseAllBlockTimes, -1, true } },
        { "F9", Qt::Key_F9, none, false, { A::CamerasRecordOnce, -1, true } },
        { "digit without modifier", Qt::Key_3, none, false, {} },
        { "letter", Qt::Key_E, none, false, {} },
        { "Alt+3", Qt::Key_3, alt, false, { A::LowerTouches, 3, true } },
        { "Alt+0", Qt::Key_0, alt, false, { A::LowerTouches, 0, true } },
        { "Alt+numpad 3", Qt::Key_3, alt, true, {} },
        { "Alt+Page Down", Qt::Key_PageDown, alt, false, {} },
        { "Ctrl+3", Qt::Key_3, ctrl, false, { A::RaiseTouches, 3, true } },
        { "Ctrl+Alt+0", Qt::Key_0, ctrl | alt, false, { A::RaiseTouches, 0, true } },
        { "Ctrl+F", Qt::Key_F, ctrl, false, { A::FalseStart, -1, true } },
        { "Ctrl+E", Qt::Key_E, ctrl, false, { A::EndHeat, -1, true } },
        { "Ctrl+M", Qt::Key_M, ctrl, false, { A::ManualStart, -1, true } },
        { "Ctrl+B", Qt::Key_B, ctrl, false, { A::ConsoleBeep, -1, true } },
        { "Ctrl+R while stopped", Qt::Key_R, ctrl, false, { A::HeatResultToBoards, -1, true } },
        { "Ctrl+Page Up", Qt::Key_PageUp, ctrl, false, { A::PreviousEvent, -1, true } },
        { "Ctrl+Alt+Page Down", Qt::Key_PageDown, ctrl | alt, false, { A::NextEvent, -1, true } },
        { "Ctrl+End", Qt::Key_End, ctrl, false, { A::LastEvent, -1, true } },
        { "Ctrl+Home", Qt::Key_Home, ctrl, false, { A::FirstEvent, -1, true } },
        { "Ctrl+numpad +", Qt::Key_Plus, ctrl, true, { A::LastHeat, -1, true } },
        { "Ctrl+numpad -", Qt::Key_Minus, ctrl, true, { A::FirstHeat, -1, true } },
        { "Ctrl+numpad 0", Qt::Key_0, ctrl, true, { A::ToggleLane, 10, true } },
        { "Ctrl+numpad 4", Qt::Key_4, ctrl, true, { A::ToggleLane, 4, true } },
        { "Ctrl+numpad decimal", Qt::Key_Comma, ctrl, true, { A::ToggleAllLanes, -1, true } },
        { "Ctrl+X", Qt::Key_X, ctrl, false, {} },
    };
    // All rows share this state, so a new row must hold for a stopped race with the console
    // operational.
    TKeyboardState state;
    state.consoleOperational = true;
    state.raceState = TControllerState::RaceStopped;
    // Only index 3 is set, which is why numpad 3 erases and numpad 5 gives {}. Numpad 0 still
    // expects an erase for lane 10.
    state.gaugeRuns[3] = true;
    for (const Case& c : cases)
        EXPECT_EQ(KeyboardCommand(c.key, c.modifiers, c.keypad, state), c.expected) << c.what;
}

// The calls build on one state, so their order matters: the Ctrl+B and Ctrl+R refusals must come
// before consoleOperational is set.
TEST(KeyboardRaceControl, KeysThatDependOnTheConsoleAndTheLaneCount)
{
    using A = TKeyAction;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    TKeyboardState state;
    // With lanes counted from 0, numpad 0 means lane 0 instead of the 10 expected in the table
    // above.
    state.countLanesFrom = 0;
    EXPECT_EQ(KeyboardCommand(Qt::Key_0, {}, true, state), (TKeyCommand { A::EraseBlockTimes, 0, true }));
    EXPECT_EQ(KeyboardCommand(Qt::Key_0, ctrl, true, state), (TKeyCommand { A::ToggleLane, 0, true }));
    // Without an operational console Ctrl+B and Ctrl+R are left to the menus.
    EXPECT_FALSE(KeyboardCommand(Qt::Key_B, ctrl, false, state).consumed);
    EXPECT_FALSE(KeyboardCommand(Qt::Key_R, ctrl, false, state).consumed);
    state.consoleOperational = true;
    state.raceState = TControllerState::ReadyForStart;
    EXPECT_EQ(KeyboardCommand(Qt::Key_R, ctrl, false, state), (TKeyCommand { A::ReloadLanes, -1, true }));
    // During a heat Ctrl+R does nothing but is still consumed, unlike the case without a console,
    // where the key is passed on.
    state.raceState = TControllerState::RunningHeat;
    EXPECT_EQ(KeyboardCommand(Qt::Key_R, ctrl, false, state), (TKeyCommand { A::None, -1, true }));
}

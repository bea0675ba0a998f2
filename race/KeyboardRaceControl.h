#pragma once

#include "foundations/ControllerState.h"
#include "foundations/Runs.h"

#include <Qt>

#include <array>

// Race control from the keyboard: which key does what. The keys act only
// while the main window is active, ahead of the focused control and the menu
// shortcuts; a key that is not used up reaches them as usual.
enum class TKeyAction {
    None,
    PreviousHeat,
    NextHeat,
    FirstHeat,
    LastHeat,
    PreviousEvent,
    NextEvent,
    FirstEvent,
    LastEvent,
    EraseBlockTimes,     // of the lane
    EraseAllBlockTimes,  // of every lane in use, in lane order
    CamerasRecordOnce,
    RaiseTouches,        // of the lane, by one
    LowerTouches,        // of the lane, by one
    FalseStart,
    EndHeat,
    ManualStart,
    ConsoleBeep,
    HeatResultToBoards,
    ReloadLanes,
    ToggleLane,          // the lane's panel only
    ToggleAllLanes,      // every lane in use to the opposite of the first one's state
};

struct TKeyCommand {
    TKeyAction action = TKeyAction::None;
    int lane = -1;
    // The key is used up: the focused control and the menus do not see it.
    bool consumed = false;

    bool operator==(const TKeyCommand&) const = default;
};

// What the keys depend on at the moment of the stroke.
struct TKeyboardState {
    bool consoleOperational = false;
    TControllerState raceState = TControllerState::Undefined;
    int countLanesFrom = 1;
    // A start-block gauge of the lane runs.
    std::array<bool, RunLaneCount> gaugeRuns {};
};

// The command of one key stroke: the key (Qt::Key), the modifiers held, and
// whether the key is on the numeric keypad. Ctrl (whatever else is held) has
// its own table, then Alt; Shift does not matter.
TKeyCommand KeyboardCommand(int key, Qt::KeyboardModifiers modifiers, bool keypad, const TKeyboardState& state);

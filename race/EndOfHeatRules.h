#pragma once

#include "foundations/ControllerState.h"
#include "foundations/LaneStatus.h"

#include <optional>

// The decisions of the end of a heat, without a window: which lanes are
// marked, how the race is stopped, where the printer lines go and what
// happens once the heat is finished. The main window applies them.

// The status an enabled lane short of touches gets at the end of the heat:
// DNS with no touch at all, DNF otherwise. A disqualified lane, a lane that is
// switched off and a lane with all its touches keep what they have (nothing).
// A lane already marked DNF or DNS is judged again.
std::optional<LaneStatus> EndOfHeatStatus(LaneStatus current, bool enabled, int touches, int eventTouches);

// How the race is stopped at the end of the heat.
enum class TRaceStop {
    StopAndWait,    // "SSTS" to the console, then wait for its race-stopped notice
    AlreadyStopped, // the console reports a stopped race already: nothing to send
    StopHere,       // no console, but the simulator or the hand-held timer: the program stops the race itself
    LeaveAsIs,      // no source of times at all: the race state stays
};
TRaceStop DecideRaceStop(bool consoleOperational, TControllerState state, bool simulator, bool handTimerPresent);

// Where the console printer's lines go: the operational console, else the
// hand-held timer when it stands in for the console (automatic port search,
// no port open), else nowhere.
enum class TPrinterRoute { Console, HandTimer, None };
TPrinterRoute PrinterRoute(bool consoleOperational, bool automaticPort, bool portOpen, bool handTimerPresent);

// What the end of the heat does after the race is stopped.
struct TAfterEndOfHeatInputs {
    bool consoleOperational = false;
    TControllerState state = TControllerState::Undefined;  // after the stop
    bool splashSendStatusAutomatic = false;
    bool hyTekAutoResult = false;
    bool printAfterEndHeat = false;
    bool useK7ForPrint = false;
    bool jumpToNextHeat = false;
    bool endHeatAutomatic = false;
    bool showRankingAfterHeat = false;
    bool sendResultIfFinished = false;
    int displayMode = 0;
    bool avoidLumarDayTimeActive = false;  // the timer that keeps the boards' texts while stopped
};

enum class THeatPrint { None, ConsolePrinter, Report };

struct TAfterEndOfHeat {
    // Splash hears that the heat is official here; with an operational
    // console it hears it from the console's race-stopped notice instead.
    bool announceToSplash = false;
    bool hyTekResultFile = false;
    THeatPrint print = THeatPrint::None;
    // The console stayed silent under the automatic end: count the race as stopped.
    bool forceStopped = false;
    bool jumpToNextHeat = false;
    // A jump was asked for while the race still runs: only logged.
    bool jumpRefused = false;
    bool clearBoards = false;
    bool rankingToLaneBoards = false;
};
TAfterEndOfHeat DecideAfterEndOfHeat(const TAfterEndOfHeatInputs& in);

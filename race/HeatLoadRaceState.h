#pragma once

#include "foundations/ControllerState.h"
#include "foundations/Runs.h"

#include <QByteArray>
#include <QList>
#include <QString>

// What the heat load decides about the race when a heat comes onto the lane
// panels, and what the console is told afterwards. Plain functions of the
// heat's stored times and the link's state; the caller applies the result to
// the buttons, the navigation lock, ControllerState and the console.

struct TRaceStateInputs {
    int validTimeCount = 0;      // valid, non-inverse times of the heat other than start blocks
    int startTime = NoRunTime;   // the heat's valid start; NoRunTime when none
    bool finished = false;       // Heat.Finished
    bool operational = false;    // the console link is operational
    bool simulated = false;      // the lane simulator is on or a hand-held timer program runs
    TControllerState state = TControllerState::Undefined;
    bool reloadLanes = false;    // the same heat is loaded again
};

// The four kinds of heat the load tells apart.
enum class THeatOnLoad {
    NoTimes,            // nothing timed yet: the run is cleared for a new start
    TimesWithoutStart,  // times but no valid start: the operator is told
    Running,            // started, not finished
    Finished,
};

struct TRaceStateDecision {
    THeatOnLoad heat = THeatOnLoad::NoTimes;
    bool falseStartEnabled = false;
    bool endHeatEnabled = false;
    bool navigationEnabled = true;
    TControllerState nextState = TControllerState::Undefined;
    QList<QByteArray> lines;  // console lines, in order
};

// The race state of a heat being loaded. With an operational console the
// ready and stop states are reached by sending their command, the running
// state without one, and nothing changes on a reload or when the state is
// already the target; without a console the state is set only when simulated.
TRaceStateDecision DecideLoadedRaceState(const TRaceStateInputs& in);

struct TConsoleFollowUp {
    TControllerState nextState = TControllerState::Undefined;
    QList<QByteArray> lines;
    QString log;  // a line for the program log; empty for none
};

// After every change of the lanes' data source (a heat loaded or not): keeps
// the console's race state in line with the heat. in.finished and
// in.startTime are the run store's, in.state the state after the load;
// in.validTimeCount is not used. A ready command sent here changes the state
// only when the console answers.
TConsoleFollowUp DecideConsoleFollowUp(const TRaceStateInputs& in);

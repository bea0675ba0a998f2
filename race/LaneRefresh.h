#pragma once

#include "foundations/ControllerState.h"
#include "foundations/RaceLane.h"
#include "foundations/Runs.h"

#include <array>

struct TSettings;

// The lane panel made to show what the run store holds for its lane: touch
// count, total, lap and manual time, and the two warnings (a manual time
// without a touch-pad time; a manual time too far from the touch-pad time).
// Answers whether the lane counts as changed for the outputs (its touch count
// moved, or it has none).
bool RefreshLanePanel(const TRuns& runs, int laneNumber, TRaceLane& panel, const TSettings& settings);

using TRaceLanes = std::array<TRaceLane*, RunLaneCount>;

// True unless some enabled lane without a status still lacks touches.
bool AllLanesFinished(const TRaceLanes& lanes, int touches);

// Whether the heat's clock runs: a start, not finished, and a source of
// times that runs it (the operational console in its running state, the
// simulator, or the hand-held timer standing in for the console).
struct TRunningInputs {
    bool hasStart = false;
    bool finished = false;
    bool consoleOperational = false;
    bool consolePortOpen = false;
    TControllerState controllerState = TControllerState::Undefined;
    bool simulator = false;
    bool automaticPort = false;
    bool handTimerProgram = false;
};
bool HeatClockRuns(const TRunningInputs& in);

#pragma once

#include "database/SqlRunner.h"
#include "foundations/LaneStatus.h"
#include "foundations/Runs.h"

#include <optional>

// Day-time arithmetic of the start windows. A window is centred on a time of
// day and reaches w units to either side, bounds excluded; it is measured by
// the difference wrapped into one day, so a window across midnight holds the
// times on both sides of it.
namespace StartWindow {
inline constexpr int Day = 864000000;
// a - b wrapped into (-half a day, half a day]
int SignedDayDiff(int a, int b);
bool Contains(int centre, int w, int time);
// The wrapped difference a - b cut down to the precision (0..3 decimals).
int CutDiff(int a, int b, int precision);
}

struct TRestoreOptions {
    int startTime = NoRunTime;  // the heat's start, -1 none
    int window = 20000;  // "Timing window start blocks"
    int precisionStartblock = 2;
    bool inWaterStart = false;  // backstroke or medley relay
};

// What the lane panel shows after its times were restored.
struct TRestoredLane {
    bool hasReaction = false;  // a start reaction inside the window
    bool reactionOnMainSide = true;  // start end (side "S") or turn end
    int reaction = 0;  // start reaction cut to "Precision Startblock"
    std::optional<LaneStatus> status;  // lane status to show; empty: leave it
};

// Rebuilds one lane's block of the run store from its rows in Times: touch-pad
// and manual times of touches 1..400, the touch count, the start-block times of
// the start and of each change-over, the start reaction and the lane status.
// Nothing is written outside the arrays.
TRestoredLane RestoreLaneTimes(TSqlRunner& sql, int laneId, TRunLane& lane, const TRestoreOptions& options);

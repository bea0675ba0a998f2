#pragma once

#include "database/SqlRunner.h"
#include "platform/LogSink.h"

#include <functional>

// What the repair of a heat's lane rows needs to know about the pool and the
// console.
struct TLaneCheckOptions {
    int countLanesFrom = 1;  // f: the pool's first lane number
    int numberOfLanes = 10;  // n: lanes f .. f + n - 1
    bool warnOnTooManyLanes = false;
    bool newLanesEnabled = true;
    bool consoleOperational = false;  // lane rows are deleted only then
};

// Shows one of the main window's error texts with its caption (text indexes).
using LaneCheckErrorBox = std::function<void(int textIndex, int captionIndex)>;

// A lane row made for a lane of the pool that the heat has no row for has
// nobody in it. It is switched on, as far as the setting for new lanes lets
// it, only in a heat timed without a start list (no lane has a competitor or
// relay team). A heat with a start list keeps its empty lanes off: the end of
// the heat neither asks about them nor marks them DNS.
bool NewLaneRowEnabled(bool enabledBySetting, bool heatHasEntries);

// Makes a heat's lane rows match the pool: one row per lane number of the
// pool (a duplicate goes, keeping the row that holds times; the times of a
// removed duplicate move to the row that stays), missing lanes are created
// (switched off in a heat with a start list), and rows outside the pool are
// deleted when nothing is stored on them and the console is operational.
// Answers whether any row was added or removed.
bool RepairHeatLanes(TSqlRunner& sql, int heatId, const TLaneCheckOptions& options, const LogSink& log,
    const LaneCheckErrorBox& errorBox);

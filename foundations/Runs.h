#pragma once

#include <QString>

#include <array>

// The run store: the state of the heat that is being timed. The main window
// holds one by value for the whole life of the program; recording a time never
// allocates, every lookup is direct indexing by lane and touch.
//
// Times are times of day in 1/10000 s; -1 means no time.

inline constexpr int RunLaneCount = 33;      // lane numbers 0..32
inline constexpr int RunTouchEntries = 400;  // touches a lane can hold
inline constexpr int NoRunTime = -1;

using TRunTimes = std::array<int, RunTouchEntries>;

// One lane's times. The touch arrays hold touch n at index n - 1; BlockTime,
// ForceTime and VideoForceTime hold the change-over after touch n at index n
// (index 0 is the start).
struct TRunLane {
    TRunTimes TouchpadTime;
    TRunTimes ManualTime1;
    TRunTimes ManualTime2;
    TRunTimes ManualTime3;
    TRunTimes VideoTime;
    TRunTimes ForceTime;
    TRunTimes VideoForceTime;
    TRunTimes BlockTime;
    int TouchCount = 0;  // number of the last touch stored; 0 none

    // Writers that keep to the size of the arrays: a touch number outside
    // 1..400, or a change-over outside 0..399, is not stored and the call
    // answers false.
    static bool SetTouch(TRunTimes& times, int touchNumber, int time);
    static bool SetChangeover(TRunTimes& times, int changeover, int time);
    // Reads that answer -1 outside the arrays.
    static int Touch(const TRunTimes& times, int touchNumber);
    static int Changeover(const TRunTimes& times, int changeover);
};

class TRuns {
public:
    TRuns();

    int StartTime = NoRunTime;  // day time of the valid start of the running heat
    int EventNr = 1;
    int HeatNr = 1;
    int Touches = 0;  // touches per lane of the event, at most 400
    bool TouchesAtOneEnd = false;  // Touches was counted with touch pads at one end of the pool only
    int HeatID = 0;
    bool Finished = false;
    bool StartAtTurnEnd = false;  // the race was started at the turn end
    // Touches is a guess that no bus report of the console confirmed (times
    // recalled before any bus report): touches are not capped to it, and no
    // lane counts as finished by it.
    bool TouchesUnconfirmed = false;
    std::array<TRunLane, RunLaneCount> Lanes;

    // Header back to its idle values, every time -1, every touch count 0.
    // StartAtTurnEnd is left as it is.
    void Reset();

    // The lane part of clearing the run for a new start: every manual time,
    // every other time from index 1 on, and the touch counts. Entry 0 of the
    // touch-pad times is cleared only when asked (a race started in the water
    // keeps it); entry 0 of the block, video and force times is kept.
    void ClearLanesForNewStart(bool clearFirstTouchpadTime);

    // Entry 0 of BlockTime of every lane to -1.
    void ClearFirstBlockTimes();

    // A lane block by number; null outside 0..32.
    TRunLane* Lane(int laneNumber);
    const TRunLane* Lane(int laneNumber) const;

    // Sets Touches from a computed count, capped to what the arrays hold and
    // never below 0.
    void SetTouches(int touches);
};

// The manual time of touch index + 1 of a lane from its three manual buttons:
// none -1, one that value, two their mean rounded down, three the median
// (ties take button 1 before 2 before 3). An index outside the arrays gives -1.
int GetManualButtonTime(const TRunLane& lane, int index);

// A race whose start is taken from the touch pad the swimmer leaves: a
// backstroke event, or a medley relay (which starts with backstroke).
bool IsInWaterStart(const QString& stroke, int relayCount);

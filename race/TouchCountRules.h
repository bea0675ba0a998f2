#pragma once

#include "foundations/TimeValue.h"
#include "foundations/Runs.h"

#include <QList>
#include <QString>

// The operator's correction of a lane's touch counter, without a window: may
// the counter take the new count, what the run store keeps afterwards, what
// the panel shows, and the distance the lane has covered.

// Before the start only 0 is allowed, after it any count up to the touches
// of the event. A count below 0 is never allowed: the run store's touch count
// indexes its time arrays.
bool TouchCountAllowed(bool hasStart, int newCount, int eventTouches);

enum class TTouchChange {
    Refresh,          // the run store has that count already: nothing changes
    Lowered,          // touches above the new count are taken away
    Raised,           // the new last touch has its touch-pad time already
    RaisedWithoutPad, // the new last touch got the time of the one before (a lap of zero), or none for touch 1
    RaisedByManual,   // the new last touch has a manual time, which replaces the missing touch-pad time
};

struct TTouchChangeOutcome {
    TTouchChange kind = TTouchChange::Refresh;
    // Touches whose valid touch-pad rows must become invalid (lowered count).
    QList<int> removedTouches;
    // The heat was finished and is open again.
    bool reopened = false;
};

// Applies an allowed new count to the lane's run store. shownCount is what
// the panel's counter shows before the change. Lowering takes away every
// touch above the new count, not only the last one, so that no touch-pad time
// stays behind above the counter. Lowering an enabled lane below the touches
// of the event re-opens a finished heat.
TTouchChangeOutcome ApplyTouchCountChange(TRuns& runs, int laneNumber, int newCount, int shownCount,
                                          bool laneEnabled);

// The lane panel's times for touch n: total and lap time from the touch-pad
// times and the manual time, each -1 when there is none.
struct TTouchTimes {
    TTimeValue total = -1;
    TTimeValue lap = -1;
    TTimeValue manual = -1;
};
TTouchTimes TouchTimes(const TRuns& runs, int laneNumber, int touch);

// The distance covered after `touches` touches: empty before the start and
// before the first touch; else whole metres and " m". One touch is one length
// when the pool has touch pads at both ends, or for the first touch of a
// single race shorter than two lengths per touch; otherwise two lengths.
QString DistanceText(bool hasStart, int touches, double poolLength, bool padsAtBothEnds, double eventDistance,
                     int relayCount);

#pragma once

#include "boards/BoardEvents.h"
#include "foundations/TimeValue.h"

#include <QString>

struct TSettings;

// What a lane's start-difference timer finds when it fires, a while after a
// start or a relay exchange: the lane's start reaction (block time minus the
// start) or take-over time (block time minus the finish of the previous leg).
struct TStartDifferenceInputs {
    int lane = 0;
    bool turnEnd = false;         // the turn end's timer
    bool laneEnabled = true;
    bool started = false;         // the run has a start
    bool startAtTurnEnd = false;  // the race was started at the turn end
    int touches = 0;              // the lane's touches so far
    int eventTouches = 0;
    TTimeValue blockTime = -1;    // the block time of this change-over
    TTimeValue reference = -1;    // the start (no touch yet) or the previous leg's finish
    bool highlighted = false;     // this end's difference is highlighted on the panel already
    QString stroke;               // Event.Stroke
    int relayCount = 1;
    bool raceRunning = false;
};

struct TStartDifferenceTick {
    enum class Kind {
        None,         // nothing for this end
        BlockGauges,  // the lane has every touch: only the panel's block gauges
        Difference,   // a difference inside the timing window
    };
    Kind kind = Kind::None;
    // Shown on the panel, sent to the video and stored (the panel did not
    // highlight one yet); highlighted when it is a false start or too early
    // a take-over.
    bool showOnPanel = false;
    bool highlight = false;
    TStartDifference difference;
};

TStartDifferenceTick StartDifferenceTick(const TStartDifferenceInputs& in, const TSettings& settings);

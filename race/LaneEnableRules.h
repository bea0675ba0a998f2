#pragma once

#include "foundations/Runs.h"

#include <QByteArray>
#include <QList>

// What the console is told when the operator switches a lane on or off.
struct TLaneSwitchInputs {
    int laneNumber = 0;
    bool enabled = false;          // the lane's new state
    int shownTouches = 0;          // the panel's touch counter
    bool turnEndBus = false;       // the lane has touch pads at the turn end
    bool consoleOperational = false;
};

struct TLaneSwitch {
    // In order: the lane mode always (the sender drops it while the port is
    // closed), then for a lane switched on again with touches its touch count
    // and, when it had all of them, its last touch-pad time.
    QList<QByteArray> lines;
    // The touch whose stored valid touch-pad row becomes invalid, because the
    // console reports the time of the "IDT" line back and it is stored again; 0 none.
    int resentTouch = 0;
};

// The console lines of a lane switched on or off. The last time is sent as a
// valid touch-pad record of the turn end for an even touch of a lane with a
// turn-end bus, of the start end otherwise.
TLaneSwitch DecideLaneSwitch(const TRuns& runs, const TLaneSwitchInputs& in);

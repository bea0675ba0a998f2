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

// Whether a touch is made at the turn end of the pool: only with touch pads
// there, and then every other touch, the first one for a race started at the
// start end, the second for one started at the turn end. The one rule for
// every time the program sends back to the console as a touch ("IDT").
bool TouchAtTurnEnd(bool turnEndBus, bool startAtTurnEnd, int touch);

// The console lines of a lane switched on or off. The last time is sent as a
// valid touch-pad record of the end of the pool where that touch was made.
TLaneSwitch DecideLaneSwitch(const TRuns& runs, const TLaneSwitchInputs& in);

#pragma once

#include "foundations/LaneStatus.h"
#include "foundations/TimeValue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// The heat as its printout on the console's printer reads it: race control
// gathers it once, before the first line goes out (TRaceController::K7Heat),
// and the printout (results/K7HeatPrintout.h) makes the lines of it.

// One lane of the pool.
struct TK7Lane {
    int lane = 0;
    bool enabled = false;
    int place = 0;
    LaneStatus status = LaneStatus::None;
    int laneId = 0;            // the lane's row in table Lanes
    QString totalTimeText;     // the total time as the lane panel shows it
    TTimeValue touchpadTime = -1; // day time of the last touch's touch pad, -1 none
    TTimeValue manualTime = -1;   // day time of the last touch from the manual buttons, -1 none
};

struct TK7Heat {
    int eventNr = 0;
    QString heatNumber;
    bool finished = false;
    int touches = 0;
    TTimeValue startTime = -1; // day time of the start
    // The lanes of the pool in lane order.
    QList<TK7Lane> lanes;
};

// How many stored touch-pad rows of the lane have this day time (1 or more:
// the shown time is the unchanged touch-pad time).
using TK7TouchpadRows = std::function<int(int laneId, TTimeValue dayTime)>;

// The printer lines of a heat, each a complete console line.
using TK7Lines = std::function<QList<QByteArray>(const TK7Heat& heat, const TK7TouchpadRows& touchpadRows)>;

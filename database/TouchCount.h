#pragma once

#include "database/SqlRunner.h"

#include <QString>
#include <QStringList>

// What decides the touches per lane of an event.
struct TTouchInputs {
    double distance = 0;  // Event.Distance
    int relayCount = 1;  // Event.RelayCount
    float poolLength = 50;  // in the unit of the course
    bool mainBus = true;  // touch pads at the start end (lane panel 0)
    bool secondBus = true;  // touch pads at the turn end (lane panel 0)
    bool consoleOperational = false;
    bool heatFinished = false;
    int highestStoredTouch = 0;  // highest RelayNr stored for the heat
};

struct TTouchResult {
    int touches = 0;  // 0..400
    QString touchesText;  // "endless" or the number
    QString distanceText;  // "4x100" or "100"
    bool distanceShorterThanPool = false;  // warn: distance less than the pool
    bool tooManyTouches = false;  // warn: capped to 400
    bool atOneEnd = false;  // counted with touch pads at one end: a touch is two lengths
    QStringList log;
};

// The touches of an event: round(d / p) x r with touch pads at both ends,
// round(d x r / (2 p)) at one end. A finished heat seen without a console is
// judged by its stored touch numbers instead of the panels' buses.
TTouchResult ComputeTouches(const TTouchInputs& in);

// Highest touch number stored for the lanes of a heat; 0 when none.
int HighestStoredTouch(TSqlRunner& sql, int heatId);

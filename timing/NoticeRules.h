#pragma once

#include "foundations/ControllerState.h"

#include <QByteArray>
#include <QString>

class TMainTexts;

// What the console's notices mean for the program, decided from the line and
// the values the program holds; the main window applies the outcome.
namespace NoticeRules {

// "ANS" + touches: the console corrects the event's touches per lane.
struct TouchesCorrection {
    bool changed = false;
    int reported = 0; // the number as the console sent it (for the log)
    int touches = 0;  // what the run store takes: at most 400
};
TouchesCorrection Touches(const QByteArray& line, int currentTouches);

// "LNR" + heat number: the heat the console counts; a number that is not
// one keeps the current heat, one outside 0..9999 becomes heat 1.
int HeatNumber(const QByteArray& line, int currentHeat);

// "SBA" + lane + touches: a lane's own touch count, accepted for a shown lane
// and a count within the event's touches.
struct LaneTouches {
    bool accepted = false;
    int lane = -1;
    int touches = -1;
};
LaneTouches LaneTouchCount(const QByteArray& line, int firstLane, int laneCount, int eventTouches);

// "MDA": a short circuit on a touch-pad bus begins ('B' in column 4) or ends.
struct ShortCircuit {
    bool begins = false;
    bool prewarning = false; // a touch pad about to fail: shown in the current messages too
    QString text;            // what the log and the messages say
};
ShortCircuit ShortCircuitNotice(const QByteArray& line, const TMainTexts& texts);

// "SS" + any + letter: the race state the console reports; Undefined for a
// letter that is none.
TControllerState RaceState(const QByteArray& line);

} // namespace NoticeRules

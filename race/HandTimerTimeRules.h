#pragma once

#include "foundations/Runs.h"
#include "timing/TimeRecord.h"

#include <QString>

struct TSettings;

// What race control does with a time of the hand-held timer.
enum class THandTimerTimeAction {
    Drop,              // not taken
    FalseStart,        // a second start within 5 s of the run's start
    SecondStartIgnored,
    Process,           // the record goes to time processing
    ProcessStart,      // the start of a run that is not running yet
};

struct THandTimerTimeDecision {
    THandTimerTimeAction Action = THandTimerTimeAction::Drop;
    // The record for time processing, its touch number and validity decided.
    TTimeRecord Record;
};

// Decides a time of the hand-held timer (lane, channel, source, valid and
// time as it reported them) against the run store and the lane panel's touch
// counter of its lane. While a run is started and not finished, touch pads
// at the start end within the block times of the start or of the lane's last
// touch become invalid; otherwise only a start is taken.
THandTimerTimeDecision DecideHandTimerTime(const TRuns& run, const TSettings& settings, const TTimeRecord& reported,
                                           int laneTouches);

// "Quib Time Event on Lane: ..." for a record that went to time processing.
QString HandTimerTimeLogLine(const TTimeRecord& record);

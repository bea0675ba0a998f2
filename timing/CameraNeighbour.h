#pragma once

#include "foundations/TimeValue.h"

#include <QString>

// A touch at one end of the pool while a heat runs, as the cameras mark it.
struct TCameraTouch {
    int EventNr = 0;
    int HeatNr = 0;
    TTimeValue Time = 0;
    int Touchnumber = 0;
    char Source = 0;     // 'S' start end, 'T' turn end
    int Lane = 0;
    int EventTouches = 0; // the event's touches per lane
};

// What race control and the console link tell the finish cameras. The
// cameras decide themselves which of them take part (their lanes, their end
// of the pool, their recording switches); a caller only says what happened.
class TCameraNeighbour {
public:
    virtual ~TCameraNeighbour() = default;

    // The console's life tick: the cameras' clocks follow the console's.
    virtual void LifeTick(TTimeValue consoleTime) = 0;
    // The console's clock was set to this time: every camera connects and
    // takes it.
    virtual void ClockSynchronised(TTimeValue time) = 0;
    // The console link became operational: every camera connects.
    virtual void ConnectAll() = 0;
    // A start of the heat: every external start, every valid internal start.
    virtual void RaceStarted(TTimeValue startTime) = 0;
    // A touch at an end of the pool while the heat runs.
    virtual void TouchMarked(const TCameraTouch& touch) = 0;
    // A new heat was pushed to the devices, under this competition name.
    virtual void NewCompetition(const QString& name) = 0;
    // The operator's manual trigger: every camera records once.
    virtual void RecordOnceAll() = 0;
};

// Cameras that are not there: nothing is told to anyone.
class TCamerasStandIn final : public TCameraNeighbour {
public:
    void LifeTick(TTimeValue) override {}
    void ClockSynchronised(TTimeValue) override {}
    void ConnectAll() override {}
    void RaceStarted(TTimeValue) override {}
    void TouchMarked(const TCameraTouch&) override {}
    void NewCompetition(const QString&) override {}
    void RecordOnceAll() override {}
};

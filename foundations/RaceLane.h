#pragma once

#include "foundations/TimeValue.h"
#include "foundations/LaneStatus.h"

#include <QString>

// One lane panel as race control, the heat load and the boards read and change
// it: the time processing, the start, the lane refresh, the end-of-heat test,
// the lanes and times of a loaded heat and the drivers of the boards. The lane
// panel widget implements it; tests drive the rules with a plain fake.
class TRaceLane {
public:
    virtual ~TRaceLane() = default;

    // The id of the lane's row in the competition database, 0 without one.
    virtual int GetLaneID() const = 0;
    virtual void SetLaneID(int id) = 0;
    virtual bool GetLaneEnabled() const = 0;
    virtual void SetLaneEnabled(bool enabled) = 0;
    virtual int GetTouches() const = 0;
    virtual void SetTouches(int touches) = 0;
    virtual int GetMaxTouches() const = 0;
    virtual void SetMaxTouches(int maxTouches) = 0;
    virtual LaneStatus GetStatus() const = 0;
    virtual void SetStatus(LaneStatus status) = 0;
    virtual int GetRank() const = 0;
    virtual void SetRank(int rank) = 0;
    // The distance swum, as the panel shows it.
    virtual void SetDistanceText(const QString& text) = 0;
    // The entry's name and its club or nation, as the panel shows them.
    virtual QString GetCompetitorName() const = 0;
    virtual void SetCompetitorName(const QString& name) = 0;
    virtual QString GetClubNation() const = 0;
    virtual void SetClubNation(const QString& clubNation) = 0;

    virtual TTimeValue GetTotalTime() const = 0;
    // The total time as the panel shows it.
    virtual QString GetTotalTimeText() const = 0;
    virtual void SetTotalTime(TTimeValue time) = 0;
    virtual void SetLapTime(TTimeValue time) = 0;
    virtual TTimeValue GetManualTime() const = 0;
    virtual void SetManualTime(TTimeValue time) = 0;
    // The manual-time label's text, set without changing the kept manual time.
    virtual void ShowManualTimeText(const QString& text) = 0;

    virtual TTimeValue GetBlockTimeMain() const = 0;
    virtual void SetBlockTimeMain(TTimeValue time) = 0;
    virtual void SetBlockTimeTurn(TTimeValue time) = 0;
    // The start-difference timers of the start end (main) and the turn end.
    virtual void StartStartDiffTimer(bool mainEnd) = 0;
    virtual void StopStartDiffTimer(bool mainEnd) = 0;
    // The start difference (the reaction) an end shows, and whether the panel
    // highlights it (a false start, or a take-over too early).
    virtual TTimeValue GetStartDiff(bool mainEnd) const = 0;
    virtual void SetStartDiff(bool mainEnd, TTimeValue difference) = 0;
    virtual bool GetStartDiffHighlight(bool mainEnd) const = 0;
    virtual void SetStartDiffHighlight(bool mainEnd, bool highlight) = 0;
    // One step of an end's block-time gauge, as the gauge's timer takes it.
    virtual void StepBlockGauge(bool mainEnd) = 0;

    virtual bool GetTouchesWarning() const = 0;
    virtual void SetTouchesWarning(bool warning) = 0;
    virtual void SetDiffTimeWarning(bool warning) = 0;

    // The console's buses: the start end (main) and the turn end.
    virtual bool GetMainBusEnabled() const = 0;
    virtual bool GetSecondBusEnabled() const = 0;
    virtual void SetMainBusEnabled(bool enabled) = 0;
    virtual void SetSecondBusEnabled(bool enabled) = 0;
    // The decimals the console gives the touch pads, the manual buttons and the start blocks.
    virtual void SetPrecisions(int touchpads, int manualButtons, int startBlock) = 0;
    // Every time, touch and warning of the lane gone (a false start).
    virtual void ClearLane() = 0;
};

/*
 * Implements the lane interface over plain public fields, so a test can set what the rules read
 * and check what they wrote. Most setters only store their argument; the touch counter refuses
 * values outside its range, and the two block times depend on whether the lane is enabled. Inputs
 * without a setter, such as status and rank, are assigned directly to the fields, and results
 * without a getter, such as the lap time, are read from them.
 */
#pragma once

#include "foundations/TimeValue.h"
#include "race/RaceLane.h"

// A lane panel reduced to its values, for the race rules without a window.
struct FakeRaceLane : TRaceLane {
    int laneId = 0;
    bool enabled = true;
    int touches = 0;
    int maxTouches = 400;
    LaneStatus status {};
    int rank = 0;
    TTimeValue totalTime = 0;
    TTimeValue lapTime = 0;
    TTimeValue manualTime = 0;
    QString competitorName;
    QString clubNation;
    QString manualText;
    TTimeValue blockMain = 0;
    TTimeValue blockTurn = 0;
    bool diffTimerMain = false;
    bool diffTimerTurn = false;
    bool touchesWarning = false;
    bool diffWarning = false;

    int GetLaneID() const override { return laneId; }
    bool GetLaneEnabled() const override { return enabled; }
    void SetLaneEnabled(bool e) override { enabled = e; }
    int GetTouches() const override { return touches; }
    void SetTouches(int t) override
    {
        // An out-of-range count is ignored, not clamped: with maxTouches at 400, both -1 and 401
        // leave the old count, while 0 and 400 are stored.
        if (t >= 0 && t <= maxTouches)
            touches = t;
    }
    int GetMaxTouches() const override { return maxTouches; }
    LaneStatus GetStatus() const override { return status; }
    int GetRank() const override { return rank; }
    QString GetCompetitorName() const override { return competitorName; }
    QString GetClubNation() const override { return clubNation; }
    TTimeValue GetTotalTime() const override { return totalTime; }
    void SetTotalTime(TTimeValue t) override { totalTime = t; }
    void SetLapTime(TTimeValue t) override { lapTime = t; }
    TTimeValue GetManualTime() const override { return manualTime; }
    void SetManualTime(TTimeValue t) override { manualTime = t; }
    void ShowManualTimeText(const QString& text) override { manualText = text; }
    TTimeValue GetBlockTimeMain() const override { return blockMain; }
    // A disabled lane stores 0 whatever is passed. Disabling the lane later does not clear a time
    // already stored, because SetLaneEnabled changes only the flag.
    void SetBlockTimeMain(TTimeValue t) override { blockMain = enabled ? t : 0; }
    void SetBlockTimeTurn(TTimeValue t) override { blockTurn = enabled ? t : 0; }
    // The conditional yields the field itself, so the assignment sets the one flag that main
    // selects. No time runs here.
    void StartStartDiffTimer(bool main) override { (main ? diffTimerMain : diffTimerTurn) = true; }
    void StopStartDiffTimer(bool main) override { (main ? diffTimerMain : diffTimerTurn) = false; }
    bool GetTouchesWarning() const override { return touchesWarning; }
    void SetTouchesWarning(bool w) override { touchesWarning = w; }
    void SetDiffTimeWarning(bool w) override { diffWarning = w; }
};

/*
 * Implements the lane interface on public fields, so the code under test goes through the virtual
 * methods while a test presets or reads the same values directly. Most setters only store what
 * they get; the touch count, the block times and ClearLane have rules of their own. Values kept
 * per end are picked by a bool: true takes the main end, index 0 in the arrays, and false takes
 * index 1.
 */
#pragma once

#include "foundations/TimeValue.h"
#include "foundations/RaceLane.h"

#include <array>
#include <functional>

namespace testsupport {

// A lane panel reduced to its values, for race control, the navigation and the
// boards without a window: plain values a test sets and reads.
struct FakeRaceLane : TRaceLane {
    int laneId = 0;
    bool enabled = true;
    int touches = 0;
    // Bounds SetTouches only: lowering it later leaves a higher count that is already stored.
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
    // These two only tell whether a difference timer was started last or stopped; no time runs
    // here.
    bool diffTimerMain = false;
    bool diffTimerTurn = false;
    // Set by the test alone: SetTotalTime does not derive it and ClearLane leaves it.
    QString totalTimeText;
    // Per end, main first: the start difference shown, its highlight and the block gauge's steps.
    std::array<TTimeValue, 2> startDiff { 0, 0 };
    std::array<bool, 2> startDiffHighlight { false, false };
    // Counts upwards only; ClearLane does not reset it, so a test compares against the value it
    // had before.
    std::array<int, 2> gaugeSteps { 0, 0 };
    bool touchesWarning = false;
    bool diffWarning = false;
    QString distanceText;
    bool mainBus = true;
    bool secondBus = true;
    std::array<int, 3> precisions { 2, 2, 2 };
    int cleared = 0;
    // Called with the new count before the count changes, as the panel's
    // counter asks race control; unset, nobody is asked.
    std::function<void(int)> beforeTouchesChange;

    int GetLaneID() const override { return laneId; }
    void SetLaneID(int id) override { laneId = id; }
    bool GetLaneEnabled() const override { return enabled; }
    void SetLaneEnabled(bool e) override { enabled = e; }
    int GetTouches() const override { return touches; }
    void SetTouches(int t) override
    {
        // A count out of range is dropped before the hook is asked: with a maximum of 400, -1 and
        // 401 change nothing, while 0 and 400 pass.
        if (t < 0 || t > maxTouches)
            return;
        // Setting the same count again asks nobody. On a step from 3 to 4 the hook gets 4 while
        // GetTouches still answers 3.
        if (t != touches && beforeTouchesChange)
            beforeTouchesChange(t);
        // Stored after the hook returns, so this value wins over a count the hook itself may have
        // set.
        touches = t;
    }
    int GetMaxTouches() const override { return maxTouches; }
    void SetMaxTouches(int m) override { maxTouches = m; }
    LaneStatus GetStatus() const override { return status; }
    void SetStatus(LaneStatus s) override { status = s; }
    int GetRank() const override { return rank; }
    void SetRank(int r) override { rank = r; }
    void SetDistanceText(const QString& text) override { distanceText = text; }
    QString GetCompetitorName() const override { return competitorName; }
    void SetCompetitorName(const QString& name) override { competitorName = name; }
    QString GetClubNation() const override { return clubNation; }
    void SetClubNation(const QString& text) override { clubNation = text; }
    TTimeValue GetTotalTime() const override { return totalTime; }
    QString GetTotalTimeText() const override { return totalTimeText; }
    void SetTotalTime(TTimeValue t) override { totalTime = t; }
    void SetLapTime(TTimeValue t) override { lapTime = t; }
    TTimeValue GetManualTime() const override { return manualTime; }
    void SetManualTime(TTimeValue t) override { manualTime = t; }
    void ShowManualTimeText(const QString& text) override { manualText = text; }
    TTimeValue GetBlockTimeMain() const override { return blockMain; }
    // A disabled lane takes 0 in place of the time. Disabling a lane afterwards does not clear a
    // block time it already holds.
    void SetBlockTimeMain(TTimeValue t) override { blockMain = enabled ? t : 0; }
    void SetBlockTimeTurn(TTimeValue t) override { blockTurn = enabled ? t : 0; }
    void StartStartDiffTimer(bool main) override { (main ? diffTimerMain : diffTimerTurn) = true; }
    void StopStartDiffTimer(bool main) override { (main ? diffTimerMain : diffTimerTurn) = false; }
    TTimeValue GetStartDiff(bool main) const override { return startDiff[main ? 0 : 1]; }
    void SetStartDiff(bool main, TTimeValue d) override { startDiff[main ? 0 : 1] = d; }
    bool GetStartDiffHighlight(bool main) const override { return startDiffHighlight[main ? 0 : 1]; }
    void SetStartDiffHighlight(bool main, bool h) override { startDiffHighlight[main ? 0 : 1] = h; }
    void StepBlockGauge(bool main) override { ++gaugeSteps[main ? 0 : 1]; }
    bool GetTouchesWarning() const override { return touchesWarning; }
    void SetTouchesWarning(bool w) override { touchesWarning = w; }
    void SetDiffTimeWarning(bool w) override { diffWarning = w; }
    bool GetMainBusEnabled() const override { return mainBus; }
    bool GetSecondBusEnabled() const override { return secondBus; }
    void SetMainBusEnabled(bool e) override { mainBus = e; }
    void SetSecondBusEnabled(bool e) override { secondBus = e; }
    void SetPrecisions(int touchpads, int manualButtons, int startBlock) override
    {
        precisions = { touchpads, manualButtons, startBlock };
    }
    void ClearLane() override
    {
        ++cleared;
        // Written directly rather than through SetTouches, so clearing a lane never calls
        // beforeTouchesChange. Names, texts, bus switches, precisions, the maximum and the enabled
        // flag survive the clearing.
        touches = 0;
        totalTime = lapTime = manualTime = blockMain = blockTurn = 0;
        startDiff = { 0, 0 };
        startDiffHighlight = { false, false };
        touchesWarning = diffWarning = diffTimerMain = diffTimerTurn = false;
        status = LaneStatus::None;
        rank = 0;
    }
};

} // namespace testsupport

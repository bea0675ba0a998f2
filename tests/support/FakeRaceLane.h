#pragma once

#include "foundations/RaceLane.h"

namespace testsupport {

// A lane panel as the boards read it: plain values a test sets.
class FakeRaceLane final : public TRaceLane {
public:
    int GetLaneID() const override { return 0; }
    bool GetLaneEnabled() const override { return enabled; }
    void SetLaneEnabled(bool on) override { enabled = on; }
    int GetTouches() const override { return touches; }
    void SetTouches(int n) override { touches = n; }
    int GetMaxTouches() const override { return maxTouches; }
    void SetMaxTouches(int n) override { maxTouches = n; }
    LaneStatus GetStatus() const override { return status; }
    void SetStatus(LaneStatus s) override { status = s; }
    int GetRank() const override { return rank; }
    void SetRank(int r) override { rank = r; }
    void SetDistanceText(const QString&) override {}
    QString GetCompetitorName() const override { return {}; }
    QString GetClubNation() const override { return {}; }
    TTimeValue GetTotalTime() const override { return total; }
    QString GetTotalTimeText() const override { return {}; }
    void SetTotalTime(TTimeValue time) override { total = time; }
    void SetLapTime(TTimeValue) override {}
    TTimeValue GetManualTime() const override { return -1; }
    void SetManualTime(TTimeValue) override {}
    void ShowManualTimeText(const QString&) override {}
    TTimeValue GetBlockTimeMain() const override { return -1; }
    void SetBlockTimeMain(TTimeValue) override {}
    void SetBlockTimeTurn(TTimeValue) override {}
    void StartStartDiffTimer(bool) override {}
    void StopStartDiffTimer(bool) override {}
    void SetStartDiff(bool, TTimeValue) override {}
    bool GetStartDiffHighlight(bool) const override { return false; }
    void SetStartDiffHighlight(bool, bool) override {}
    void StepBlockGauge(bool) override {}
    bool GetTouchesWarning() const override { return false; }
    void SetTouchesWarning(bool) override {}
    void SetDiffTimeWarning(bool) override {}
    bool GetSecondBusEnabled() const override { return true; }
    void SetMainBusEnabled(bool) override {}
    void SetSecondBusEnabled(bool) override {}
    void SetPrecisions(int, int, int) override {}
    void ClearLane() override {}

    bool enabled = true;
    int touches = 0;
    int maxTouches = 2;
    LaneStatus status = LaneStatus::None;
    int rank = 0;
    TTimeValue total = 0;
};

} // namespace testsupport

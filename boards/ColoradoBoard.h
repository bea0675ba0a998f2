#pragma once

#include "boards/SerialBoard.h"

// The Colorado board: lane n (or, rank-ordered, place n) on channel n, the
// running time on channel 0, the time of day on channel 3, event and heat on
// channel 12. An intermediate result is blanked after the hold time, a final
// one after ten times as long, each by the hold timer of its channel. Channel
// 32 would reach the board as channel 0 and overwrite the running time:
// nothing is sent for it.
class TCOLORADO final : public TSerialBoard {
public:
    TCOLORADO(std::unique_ptr<TByteLink> link, const TSettings& settings, const TRuns& runs, Lanes lanes,
              RaceState raceState);

    void ShowDayTime(TTimeValue time) override;
    // lane 1 to 32 selects the hold timer that keeps the running time off
    // while it runs; time 0 stops it first.
    void ShowRunningTime(int lane, TTimeValue time) override;
    void ShowEventHeat(int line, int event, int heat) override;
    void ShowResult(int index, int lane, bool finished, int place, TTimeValue time) override;
    void ClearLane(int lane) override;
    void ShowValue(int lane, TTimeValue value) override;

    // The board shows single results as they come; it has nothing to rebuild.
    void UpdateColorado() {}

    void LaneStatusChanged(const TLaneStatusChanged& event) override;

private:
    void sendOnChannel(int channel, const QByteArray& bytes);
};

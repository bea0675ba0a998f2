/*
 * Keeps one bit per lane for the current run and clears the bits when the heat or its start time
 * changes.
 */
#include "race/VideoFinishWarnings.h"

bool TVideoFinishWarnings::First(int heatId, int startTime, int lane)
{
    // std::bitset::test throws for a position outside the set, so such a lane is turned away
    // first.
    if (lane < 0 || lane >= RunLaneCount)
        return false;
    if (heatId != heatId_ || startTime != startTime_) {
        heatId_ = heatId;
        startTime_ = startTime;
        warned_.reset();
    }
    if (warned_.test(static_cast<size_t>(lane)))
        return false;
    warned_.set(static_cast<size_t>(lane));
    return true;
}

QString TVideoFinishWarnings::Text(int lane)
{
    return QStringLiteral("Warning: Did not receive a FinishTime from Video interface yet (lane %1)").arg(lane);
}

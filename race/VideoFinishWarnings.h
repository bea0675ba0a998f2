#pragma once

#include "foundations/Runs.h"

#include <QString>

#include <bitset>

// The warning that a lane reached its last touch while the video interface
// has not sent its finish. It is given once per lane of a run (a heat and its
// start): a further touch on the same finish would only repeat it.
class TVideoFinishWarnings {
public:
    // True the first time for the lane in this run; the lane then counts as warned.
    bool First(int heatId, int startTime, int lane);
    // The warning, naming the lane.
    static QString Text(int lane);

private:
    int heatId_ = 0;
    int startTime_ = NoRunTime;
    std::bitset<RunLaneCount> warned_;
};

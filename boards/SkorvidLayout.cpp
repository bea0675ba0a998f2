/*
 * Two rules without state of their own, each a chain of tests in which the first match decides.
 */
#include "boards/SkorvidLayout.h"

int ChooseSkorvidLayout(const TSkorvidLayoutState& state)
{
    if (!state.consoleOperational)
        return SkorvidLayoutInit;
    if (!state.raceRunning && !state.heatFinished)
        return SkorvidLayoutStartlist;
    if (state.displayMode == 0 || state.displayMode == 2)
        return state.showRankingAfterFinish && state.heatFinished ? SkorvidLayoutRankOriented
                                                                  : SkorvidLayoutLaneOriented;
    return SkorvidLayoutRankOriented;
}

float SkorvidPoints(double distance, int relayCount, int lap, int touches, int time, int kind, float points)
{
    if (lap <= 0 || time <= 0 || kind <= 0)
        return points;
    // Guards the division below.
    if (touches <= 0)
        return 0.0f;
    // A 100 m event with a relay count of 4 and 8 touches gives 150 at lap 3.
    const long double covered = static_cast<long double>(distance) * relayCount * lap / touches;
    return static_cast<float>(covered);
}

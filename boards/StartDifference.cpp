/*
 * Decides from the inputs and settings alone what a lane's timer has to show; each early return
 * hands back a tick of kind None or BlockGauges with its difference unfilled.
 */
#include "boards/StartDifference.h"

#include "foundations/KeTools.h"
#include "settings/Settings.h"

#include <cstdlib>

TStartDifferenceTick StartDifferenceTick(const TStartDifferenceInputs& in, const TSettings& settings)
{
    TStartDifferenceTick tick;
    const bool startEnd = !in.turnEnd;
    // Before the first touch only the end the race started from counts; after it both do.
    const bool ownEnd = startEnd ? !in.startAtTurnEnd || in.touches > 0 : in.startAtTurnEnd || in.touches > 0;
    if (!in.laneEnabled || !in.started || !ownEnd)
        return tick;
    if (in.touches >= in.eventTouches) {
        tick.kind = TStartDifferenceTick::Kind::BlockGauges;
        return tick;
    }
    if (in.blockTime < 0 || in.reference < 0)
        return tick;
    const TTimeValue difference = KeTools::CutTimeDiff(in.blockTime, in.reference, settings.PrecisionStartblock);
    // A difference equal to the window is already outside.
    if (std::abs(difference) >= settings.TimingWindowStartBlocks)
        return tick;

    tick.kind = TStartDifferenceTick::Kind::Difference;
    tick.showOnPanel = !in.highlighted;
    // At the start any negative difference is highlighted; later, with a MaxBlockOffTime of 3, -3
    // is not and -4 is.
    tick.highlight = in.touches == 0 ? difference < 0 : difference < -settings.MaxBlockOffTime;

    TStartDifference& event = tick.difference;
    event.lane = in.lane;
    event.touch = in.touches;
    event.difference = difference;
    event.turnEnd = in.turnEnd;
    event.raceRunning = in.raceRunning;
    event.shownOnBoards = settings.DisplayReactionTime == 0 || (settings.DisplayReactionTime == 1 && in.touches == 0);
    const QString stroke = in.stroke.trimmed().toUpper();
    // In a medley relay only the first leg counts.
    event.backstroke = stroke == QLatin1String("BACK")
        || (stroke == QLatin1String("MEDLEY") && in.relayCount > 1 && in.touches == 0);
    const int shownFor = startEnd ? settings.DisplayTime : settings.BlockTimeForStart;
    // 50000 less a window of 2000 gives 4800.
    event.displayMs = (shownFor - settings.TimingWindowStartBlocks) / 10;
    return tick;
}

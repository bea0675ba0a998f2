/*
 * Finds each lane's place by counting the placed lanes ahead of it, so nothing is sorted and ties
 * need no step of their own.
 */
#include "race/LivePlaces.h"

#include "foundations/KeTools.h"

#include <algorithm>

namespace {

// Times count ten-thousandths of a second: at precision 2 the divisor is 100, and 12345 becomes
// 123, that is 1.23 s. Other precisions are clamped to 1 to 4.
int divisorFor(int precision)
{
    switch (std::clamp(precision, 1, 4)) {
    case 1:
        return 1000;
    case 2:
        return 100;
    case 3:
        return 10;
    default:
        return 1;
    }
}

bool placed(const TRaceLane* lane)
{
    return lane && lane->GetLaneEnabled() && lane->GetStatus() == LaneStatus {};
}

} // namespace

TLanePlaces LivePlaces(const TRuns& runs, const TRaceLanes& lanes, int precisionTouchpads)
{
    TLanePlaces places {};
    places.fill(PlaceEmpty);
    if (runs.StartTime == NoRunTime)
        return places;
    const int divisor = divisorFor(precisionTouchpads);
    const auto lastTouch = [&](int lane, int touch) { return TRunLane::Touch(runs.Lanes[lane].TouchpadTime, touch); };
    const auto cut = [&](TTimeValue time) { return KeTools::DayTimeDiff(time, runs.StartTime) / divisor; };

    for (int l = 0; l < RunLaneCount; ++l) {
        const int touches = runs.Lanes[l].TouchCount;
        if (touches <= 0)
            continue;
        const TTimeValue own = lastTouch(l, touches);
        if (own == NoRunTime || !placed(lanes[l])) {
            places[l] = PlacePlaceholder;
            continue;
        }
        int place = 1;
        for (int m = 0; m < RunLaneCount; ++m) {
            if (!placed(lanes[m]))
                continue;
            // A lane with more touches counts as ahead even when its last touch has no pad time.
            const int other = runs.Lanes[m].TouchCount;
            if (other > touches) {
                ++place;
            } else if (other == touches) {
                const TTimeValue time = lastTouch(m, touches);
                // Lane l also meets itself here; the strict comparison keeps it from pushing
                // itself back.
                if (time != NoRunTime && cut(time) < cut(own))
                    ++place;
            }
        }
        places[l] = place;
    }
    return places;
}

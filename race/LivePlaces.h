#pragma once

#include "race/LaneRefresh.h"
#include "foundations/RaceLane.h"
#include "foundations/Runs.h"

#include <array>

using TLanePlaces = std::array<int, RunLaneCount>;

// A lane's place as its panel shows it: no touch yet (or no start) 0, a lane
// that is not placed -1, else the place.
inline constexpr int PlaceEmpty = 0;
inline constexpr int PlacePlaceholder = -1;

// The live places of every lane. More touches come first; equal touch counts
// are ordered by the run time of the last touch cut to the touch pads'
// precision (1 to 4 decimals), so equal cut times share a place and the next
// place is skipped (1, 1, 3). Lanes that are switched off or carry a status
// are not placed and push nobody back; a lane without a touch-pad time for
// its last touch gets the placeholder as well. A missing panel counts as
// switched off.
TLanePlaces LivePlaces(const TRuns& runs, const TRaceLanes& lanes, int precisionTouchpads);

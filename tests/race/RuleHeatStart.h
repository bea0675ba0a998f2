#pragma once

#include "foundations/TimeValue.h"

// The start of the heats the race rules are tested on: 10:00:00.
inline constexpr TTimeValue T0 = 10 * kTimeHour;

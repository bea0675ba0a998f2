#pragma once

#include "foundations/TimeValue.h"
#include "platform/LocaleService.h"

#include <QString>

// The text a lane panel shows for a lap, total or manual time. A negative time
// (no time) shows question marks in the shape of a time ("??:??,??" with ":"
// and "," and two decimals); any other time is the operator's time text with
// forced leading zeros, wide enough for minutes, hours or ten hours.
QString laneTimeText(TTimeValue time, int precision, bool secondsMode,
                     const platform::LocaleSeparators& separators);

// The text of a start difference (reaction or block-off time): the signed
// difference with the start-block precision in five places.
QString laneStartDiffText(TTimeValue difference, int precision);

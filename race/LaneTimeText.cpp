/*
 * Formats panel times and start differences by handing the work to KeTools with a field width that
 * suits the value.
 */
#include "race/LaneTimeText.h"

#include "foundations/KeTools.h"
#include "platform/CodePages.h"

QString laneTimeText(TTimeValue time, int precision, bool secondsMode,
                     const platform::LocaleSeparators& separators)
{
    if (time < 0) {
        QString text = QStringLiteral("??") + separators.timeSeparator + QStringLiteral("??");
        if (!secondsMode && precision > 0)
            text += separators.decimalSeparator + QString(precision, QLatin1Char('?'));
        return text;
    }
    int width;
    // The width counts digits and separators: with two decimals, "12:34,56" takes 8 places,
    // "1:23:45,67" takes 10 and "12:34:56,78" takes 11.
    if (time < kTimeHour)
        width = precision + 6;
    else if (time < 10 * kTimeHour)
        width = precision + 8;
    else
        width = precision + 9;
    return platform::fromWindows1252(KeTools::FormatTimeMode(
        time, precision, width, separators.timeSeparator.toLatin1(), separators.decimalSeparator.toLatin1(),
        true, secondsMode));
}

QString laneStartDiffText(TTimeValue difference, int precision)
{
    return platform::fromWindows1252(KeTools::FormatTimeDiff(difference, precision, 5));
}

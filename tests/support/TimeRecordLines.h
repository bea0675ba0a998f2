#pragma once

#include <QByteArray>
#include <QLatin1Char>
#include <QString>

namespace testsupport {

// "HH:MM:SS.ffff" of a time of day in 1/10000 s, as the console writes it.
inline QByteArray dayTimeText(int dayTime)
{
    const int seconds = dayTime / 10000;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .arg(dayTime % 10000, 4, 10, QLatin1Char('0'))
        .toLatin1();
}

// A console time record without its CR: lane, channel, source, touch number,
// valid flag and time of day.
inline QByteArray timeRecordLine(int lane, int channel, char source, int touch, bool valid, int dayTime)
{
    return "TIM" + QByteArray::number(lane).rightJustified(2, '0') + QByteArray::number(channel) + source
        + QByteArray::number(touch).rightJustified(3, '0') + (valid ? '1' : '0') + dayTimeText(dayTime);
}

} // namespace testsupport

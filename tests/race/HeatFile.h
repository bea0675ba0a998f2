#pragma once

#include "tests/support/TemporaryCompetitionDb.h"

#include "foundations/TimeValue.h"

#include <QString>
#include <QStringList>

// A competition file with one heat, and its times as the sqlite3 program reads
// them back: what the race tests run on, with a window or without one.
namespace raceheat {

constexpr int T0 = 10 * kTimeHour;  // 10:00:00
constexpr int ms(int milliseconds) { return milliseconds * 10; }

// One meet file with one heat of one event, lanes 1 to laneCount (at least 2)
// enabled, closed for the program to open.
struct HeatFile : testsupport::OneHeatMeet {
    HeatFile(double distance, int relayCount, const QString& stroke, int laneCount = 2)
        : OneHeatMeet(distance, relayCount, stroke, laneCount)
    {
        f.db().close();
    }
};

// The times of the file as the sqlite3 program reads them.
inline QStringList storedRows(const QString& path)
{
    return testsupport::sqliteLines(
        path, "SELECT LaneID, RelayNr, DayTime, Channel, Side, Invers, Status FROM Times ORDER BY ID");
}

inline QString row(int laneId, int relayNr, int time, const char* codes)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(laneId)
        .arg(relayNr)
        .arg(time)
        .arg(QChar(codes[0]))
        .arg(QChar(codes[1]))
        .arg(QChar(codes[2]))
        .arg(QChar(codes[3]));
}

} // namespace raceheat

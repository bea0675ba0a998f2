/*
 * Decodes single console lines by fixed 1-based columns into small result values and changes no
 * program state itself. The values the program currently holds come in as arguments. A short or
 * non-numeric line falls back on them, on -1 or on Undefined, so the parsers need no separate
 * length checks; the bounds and parse tests sit in the shared helpers.
 */
#include "timing/NoticeRules.h"

#include "foundations/Runs.h"
#include "foundations/MainTexts.h"

namespace NoticeRules {
namespace {

char at(const QByteArray& line, int column)
{
    return column >= 1 && column <= line.size() ? line[column - 1] : '\0';
}

// The number from a 1-based column to the character before the CR.
bool numberToEnd(const QByteArray& line, int column, int& value)
{
    QByteArray text = line.mid(column - 1);
    if (text.endsWith('\r'))
        text.chop(1);
    bool ok = false;
    // A failed toInt stores 0 here, so whatever the caller put into value is lost.
    value = text.toInt(&ok);
    return ok;
}

int number(const QByteArray& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : -1;
}

constexpr int kMaxHeatNumber = 9999;

} // namespace

TouchesCorrection Touches(const QByteArray& line, int currentTouches)
{
    TouchesCorrection correction;
    int reported = currentTouches;
    // The failed parse left 0 in reported; putting the current count back makes the line count as
    // unchanged.
    if (!numberToEnd(line, 4, reported))
        reported = currentTouches;
    correction.reported = reported;
    correction.touches = currentTouches;
    if (reported == currentTouches)
        return correction;
    correction.changed = true;
    // Both directions end at the maximum: -1 and 401 give 400, while reported keeps the raw
    // number.
    correction.touches = reported < 0 || reported > RunTouchEntries ? RunTouchEntries : reported;
    return correction;
}

int HeatNumber(const QByteArray& line, int currentHeat)
{
    int heat = currentHeat;
    if (!numberToEnd(line, 4, heat))
        return currentHeat;
    return heat < 0 || heat > kMaxHeatNumber ? 1 : heat;
}

LaneTouches LaneTouchCount(const QByteArray& line, int firstLane, int laneCount, int eventTouches)
{
    LaneTouches result;
    // Columns 4-5 hold the lane and 7-8 the touches; column 6 is skipped. "SBA03 12" gives lane 3
    // and 12 touches.
    result.lane = number(line.mid(3, 2));
    result.touches = number(line.mid(6, 2));
    // With firstLane 0 and laneCount 10, lanes 0 to 9 pass. Touches that were no number are -1 and
    // fail here.
    result.accepted = result.lane >= firstLane && result.lane < firstLane + laneCount && result.touches >= 0
        && result.touches <= eventTouches;
    return result;
}

ShortCircuit ShortCircuitNotice(const QByteArray& line, const TMainTexts& texts)
{
    ShortCircuit notice;
    notice.begins = at(line, 4) == 'B';
    if (!notice.begins)
        return notice;
    const QString lane = QString::fromLatin1(line.mid(4, 2));
    const QString bus = at(line, 8) == 'S' ? texts[52] : texts[53];
    QString text = bus + QLatin1Char(' ') + lane + QLatin1Char(' ') + texts[54] + QLatin1Char(' ');
    const char kind = at(line, 7);
    switch (kind) {
    case '0':
        text += texts[55];
        break;
    case '1':
    case '2':
    case '3':
        text += texts[56] + QLatin1Char(' ') + QLatin1Char(kind);
        break;
    case '4':
        text += texts[57];
        break;
    case '5':
        notice.prewarning = true;
        // Replaces the text built so far, so the bus letter in column 8 has no effect on a
        // prewarning.
        text = texts[52] + QLatin1Char(' ') + lane + QLatin1Char(' ') + texts[198];
        break;
    default:
        break;
    }
    notice.text = text;
    return notice;
}

TControllerState RaceState(const QByteArray& line)
{
    switch (at(line, 4)) {
    case 'S':
        return TControllerState::RaceStopped;
    case 'R':
        return TControllerState::ReadyForStart;
    case 'L':
        return TControllerState::RunningHeat;
    default:
        return TControllerState::Undefined;
    }
}

} // namespace NoticeRules

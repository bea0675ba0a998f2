#include "exchange/HyTekResultFile.h"

#include "foundations/KeTools.h"

#include <algorithm>

namespace HyTekResultFile {

namespace {

// An event number as stored: a lettered event (12A) is held negative, as
// -(100 x number + character code of the letter).
struct TEventNumber {
    qint64 number = 0;
    QString letter;
};

TEventNumber splitEventNumber(int stored)
{
    if (stored >= 0)
        return { stored, {} };
    const qint64 value = -qint64(stored);
    return { value / 100, QString(QChar(static_cast<char16_t>(value % 100))) };
}

QString zeroPadded(qint64 value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// A text that must stay one header field: a separator or a line break in it
// would start another field or line.
QString oneField(QString text)
{
    for (QChar& c : text)
        if (c == QLatin1Char(';') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return text;
}

// Seconds with two decimals, cut toward zero. The meet manager reads '.'
// whatever the operator's locale; a value that cuts to zero has no sign.
QString secondsText(TTimeValue value)
{
    const TTimeValue hundredths = value / 100 * 100;
    return QString::fromLatin1(KeTools::FormatTimeMode(hundredths, 2, 0, ':', '.', false, true));
}

// The run time to a day time, or nothing when there is no time after the start.
QString runTimeText(TTimeValue time, TTimeValue start)
{
    if (time <= 0 || time <= start)
        return {};
    return secondsText(KeTools::DayTimeDiff(time, start));
}

// The reaction at the start: "+" marks a positive one; a block time up to
// the window before the start is written as a negative reaction, one earlier
// still leaves the field without a value.
QString reactionField(const TRunLane& lane, TTimeValue start, int precision, int window)
{
    const TTimeValue block = TRunLane::Changeover(lane.BlockTime, 0);
    const TTimeValue reaction = KeTools::CutTimeDiff(block, start, precision);
    QString field = reaction > 0 ? QStringLiteral(";+") : QStringLiteral(";");
    if (block > 0 && block > KeTools::DayTimeDiff(start, window))
        field += secondsText(reaction);
    return field;
}

// The takeover at a touch: the outgoing swimmer's block time against the
// incoming swimmer's touch. A takeover within the window after the touch, or
// before it, is written (negative when early); a later one is "+" alone.
QString takeoverField(const TRunLane& lane, int touch, int precision, int window)
{
    const TTimeValue block = TRunLane::Changeover(lane.BlockTime, touch);
    const TTimeValue pad = TRunLane::Touch(lane.TouchpadTime, touch);
    const TTimeValue blockLessWindow = KeTools::DayTimeDiff(block, window);
    const bool afterWindow = KeTools::CutTimeDiff(blockLessWindow, pad, precision) > 0;
    QString field = afterWindow ? QStringLiteral(";+") : QStringLiteral(";");
    if (block > 0 && pad > 0 && blockLessWindow < pad)
        field += secondsText(KeTools::CutTimeDiff(block, pad, precision));
    return field;
}

// "Format version 2" gives every lane line four reaction fields, one per leg
// of a relay, whether the event is a relay or not.
constexpr int Version2LegFields = 4;

bool isVersion2(const THeat& heat)
{
    return heat.format >= 1;
}

// The reaction at the start and, in a relay, the takeovers. "Standard" has
// one field per T / R touches (R fields when T is a multiple of R), or the
// reaction and R - 1 empty fields when there are fewer touches than legs.
QString legFields(const TRunLane& lane, const TRuns& runs, const THeat& heat)
{
    const int relayCount = std::max(1, heat.relayCount);
    const int touches = runs.Touches;
    const TTimeValue start = runs.StartTime;
    const int precision = heat.precisionTouchpads;
    const int window = heat.timingWindowStartBlocks;
    const bool relay = relayCount >= 2 && touches >= relayCount;
    QString fields;
    if (isVersion2(heat)) {
        const int legs = relay ? std::min(relayCount, Version2LegFields) : 1;
        for (int leg = 0; leg < legs; ++leg) {
            const int touch = leg * touches / relayCount;
            fields += touch == 0 ? reactionField(lane, start, precision, window)
                                 : takeoverField(lane, touch, precision, window);
        }
        return fields + QString(Version2LegFields - legs, QLatin1Char(';'));
    }
    if (!relay)
        return reactionField(lane, start, precision, window) + QString(relayCount - 1, QLatin1Char(';'));
    const int touchesPerLeg = touches / relayCount;
    for (int touch = 0; touch < touches; touch += touchesPerLeg)
        fields += touch == 0 ? reactionField(lane, start, precision, window)
                             : takeoverField(lane, touch, precision, window);
    return fields;
}

QString laneLine(const TRuns& runs, const THeat& heat, int laneNr)
{
    const int touches = runs.Touches;
    const TRunLane* lane = runs.Lane(laneNr);
    const bool inPool = laneNr < heat.countLanesFrom + heat.numberOfLanes;
    const TLaneState* state = lane ? &heat.lanes[static_cast<size_t>(laneNr)] : nullptr;
    // A status given on the panel shows the lane switched off, yet it swam.
    const bool swum = state && (state->enabled || state->status != LaneStatus::None);
    if (!inPool || !swum) {
        const int legs = isVersion2(heat) ? Version2LegFields : std::max(1, heat.relayCount);
        return QStringLiteral("0") + QString(legs + touches + 3, QLatin1Char(';'));
    }

    const TTimeValue start = runs.StartTime;
    QString line = state->status != LaneStatus::None || state->place <= 0 ? QStringLiteral("Q")
                                                                           : QString::number(state->place);
    for (int touch = 1; touch <= touches; ++touch)
        line += QLatin1Char(';') + runTimeText(TRunLane::Touch(lane->TouchpadTime, touch), start);
    for (const TRunTimes* button : { &lane->ManualTime1, &lane->ManualTime2, &lane->ManualTime3 })
        line += QLatin1Char(';') + runTimeText(TRunLane::Touch(*button, touches), start);
    return line + legFields(*lane, runs, heat);
}

} // namespace

QChar RoundLetter(const QString& final)
{
    if (final == QLatin1String("A"))
        return QLatin1Char('F');
    if (final == QLatin1String("B"))
        return QLatin1Char('S');
    return QLatin1Char('P');
}

QString FileName(const TRuns& runs, const THeat& heat, int counter)
{
    const TEventNumber event = splitEventNumber(runs.EventNr);
    const QString eventPart =
        zeroPadded(event.number, 3) + (event.letter.isEmpty() ? QStringLiteral("-") : event.letter);
    const QString extension = heat.format >= 2 ? QStringLiteral(".ge2") : QStringLiteral(".gen");
    return zeroPadded(heat.sessionNumber, 3) + QLatin1Char('-') + eventPart + zeroPadded(runs.HeatNr, 2)
        + RoundLetter(heat.final) + zeroPadded(counter, 4) + extension;
}

QStringList Lines(const TRuns& runs, const THeat& heat, int counter)
{
    const TEventNumber event = splitEventNumber(runs.EventNr);
    QStringList lines;
    lines << QStringList { QString::number(event.number) + event.letter, QString::number(runs.HeatNr),
                           QString::number(runs.Touches), QString(RoundLetter(heat.final)),
                           QString::number(counter), oneField(heat.timingName), oneField(heat.version) }
                 .join(QLatin1Char(';'));
    const int laneLines = heat.format * 2 + 10;
    for (int i = 0; i < laneLines; ++i)
        lines << laneLine(runs, heat, heat.countLanesFrom + i);
    return lines;
}

} // namespace HyTekResultFile

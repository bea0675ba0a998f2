#include "timing/VideoLineCheck.h"

#include "foundations/KeTools.h"
#include "foundations/Runs.h"

namespace {

constexpr int kVideoLineLength = 22; // CR included

QString localTime(TTimeValue time)
{
    return QString::fromLatin1(KeTools::FormatTimeLocal(time, 4, 13));
}

// Seconds with 4 decimals, zero-filled to 7 characters; a longer text is
// written whole, never cut to the width.
QString secondsText(qint64 difference)
{
    const double seconds = double(difference) / kTimeSecond;
    const QByteArray whole = KeTools::FloatToStrWidth(0, 4, seconds, true);
    return QString::fromLatin1(whole.size() > 7 ? whole : KeTools::FloatToStrWidth(7, 4, seconds, true));
}

bool isOwnLine(const QByteArray& line)
{
    return line.startsWith("ID") || line.startsWith("Start") || (!line.isEmpty() && line[0] >= '0' && line[0] <= '9');
}

// A field that is no number counts as 0.
int number(const QByteArray& field)
{
    bool ok = false;
    const int value = field.trimmed().toInt(&ok);
    return ok ? value : 0;
}

void checkFinish(const TRunLane& lane, int touch, TTimeValue startTime, QStringList& warnings)
{
    for (int i = 0; i < touch; ++i)
        if (lane.VideoForceTime[i] != lane.ForceTime[i])
            warnings << QStringLiteral("Warning: Mismatch at force time: Touch%1 ForceTime:%2 VideoForceTime:%3")
                            .arg(i)
                            .arg(localTime(lane.ForceTime[i]), localTime(lane.VideoForceTime[i]));
    // The console's touch-pad times are times of day, the video's run times.
    for (int j = 1; j < touch; ++j) {
        const qint64 runTime = qint64(lane.TouchpadTime[j - 1]) - startTime;
        if (lane.VideoTime[j] / 100 != runTime / 100)
            warnings << QStringLiteral("Warning: Mismatch at intermediates: Touch%1 Intermediate:%2 Video intermediate:%3")
                            .arg(j)
                            .arg(localTime(static_cast<TTimeValue>(runTime / 100 * 100)), localTime(lane.VideoTime[j]));
    }
}

} // namespace

QStringList CheckVideoLine(const QByteArray& line, TRuns& runs, TTimeValue& referenceTime)
{
    if (isOwnLine(line))
        return {};
    if (line.size() != kVideoLineLength)
        return {QStringLiteral("Warning: String Length not correct:") + QString::fromLatin1(line)};

    const char kind = line[0];
    if (kind != 'R' && kind != 'M' && kind != 'I' && kind != 'F')
        return {};
    const TTimeValue time = KeTools::ParseTime(line.mid(8, 13));
    // A time of the video system is a run time within one day; anything
    // else (an hour count of 24 or more, a sign) is no time of a race.
    if (time < 0 || time >= kTimeDay)
        return {QStringLiteral("Warning: Time out of range:") + QString::fromLatin1(line)};
    if (kind == 'R') {
        referenceTime = time;
        return {};
    }
    const int laneNumber = number(line.mid(1, 2));
    const int touch = number(line.mid(3, 3));
    TRunLane* lane = runs.Lane(laneNumber);
    if (!lane || touch < 0 || touch >= RunTouchEntries)
        return {QStringLiteral("Warning: Lane or touch out of range:") + QString::fromLatin1(line)};

    if (kind == 'M') {
        lane->VideoForceTime[touch] = time;
        return {};
    }
    QStringList warnings;
    const QString what = kind == 'F' ? QStringLiteral("finish") : QStringLiteral("intermediate");
    if (time < referenceTime)
        warnings << QStringLiteral("Warning: Backjump of %1 Time: ").arg(what)
                + secondsText(qint64(time) - referenceTime);
    lane->VideoTime[touch] = time;
    // The console's touch n + 1 is already there.
    if (lane->TouchpadTime[touch] > 0)
        warnings << QStringLiteral("Warning: Video interface delayed on %1 Time: ").arg(what);
    if (kind == 'F')
        checkFinish(*lane, touch, runs.StartTime, warnings);
    return warnings;
}

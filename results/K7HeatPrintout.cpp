/*
 * Turns a heat's ranking into lines for a console printer. K7HeatLines works only on the values
 * handed to it and passes each text through one small helper, so that no line misses the console
 * framing. K7HeatLinesOf wraps it in a function that collects settings, texts and separators
 * afresh for each print.
 */
#include "results/K7HeatPrintout.h"

#include "foundations/KeTools.h"
#include "foundations/MainTexts.h"
#include "platform/LocaleService.h"
#include "settings/Settings.h"
#include "timing/ConsoleCommands.h"

namespace {

QString number(int value, int width)
{
    return QString::fromLatin1(KeTools::IntToStrFill(value, width, ' '));
}

// Compares the manual time with the total printed for the lane. A negative manual time or start
// means there is none, and the line then says so instead of showing a number.
QString backupLine(const TK7Heat& heat, const TK7Lane& lane, const TK7Settings& settings, const TK7Texts& texts)
{
    if (lane.manualTime < 0 || heat.startTime < 0)
        return texts.noBackup;
    // The backup is cut, not rounded, to the touchpad precision. With a precision of 2 the loop
    // runs twice and unit becomes 100, so 623456 turns into 623400.
    int unit = 1;
    for (int i = settings.precisionTouchpads; i < 4; ++i)
        unit *= 10;
    // A heat that runs over midnight still gives the time since its start.
    const TTimeValue backup = KeTools::DayTimeDiff(lane.manualTime, heat.startTime) / unit * unit;
    // A backup shorter than one unit has been cut to 0 and counts as none too.
    if (backup <= 0)
        return texts.noBackup;
    const int precision = settings.precisionManualButtons;
    // The total is read back from its printed text, so the difference agrees with the time on the
    // paper. A backup of 623800 against a shown 623400 gives 400, or 0.04 s; a positive value
    // means the manual time is the later one.
    const TTimeValue shown = KeTools::ParseTime(lane.totalTimeText.toLatin1());
    return texts.backup +
           QString::fromLatin1(KeTools::FormatTimeMode(backup, precision, precision + 6, settings.timeSeparator,
                                                       settings.decimalSeparator, true, false)) +
           QStringLiteral(" (") +
           QString::fromLatin1(KeTools::FormatTimeDiffMode(backup - shown, precision, precision + 3,
                                                           settings.timeSeparator, settings.decimalSeparator, true,
                                                           false)) +
           QStringLiteral(")");
}

} // namespace

QList<QByteArray> K7HeatLines(const TK7Heat& heat, const TK7Settings& settings, const TK7Texts& texts,
                              const TK7TouchpadRows& touchpadRows)
{
    QList<QByteArray> lines;
    const auto line = [&lines](const QString& text) { lines << ConsoleCommands::PrinterTextLine(text); };
    const QString empty = QStringLiteral(" ");

    line(empty);
    line(empty);
    line((heat.finished ? texts.result : texts.interim) + number(heat.eventNr, 4) + QStringLiteral("/") +
         heat.heatNumber);
    line(empty);
    line(texts.header);

    // Walking the places in the outer loop gives ranking order without sorting heat.lanes. Lanes
    // that share a place follow each other in list order, and a place of 0 or above numberOfLanes
    // is not printed. With heat.touches below 1 the ranking stays empty.
    for (int place = 1; place <= settings.numberOfLanes; ++place) {
        for (const TK7Lane& lane : heat.lanes) {
            if (!lane.enabled || lane.place != place || heat.touches < 1)
                continue;
            // Without a callback the count is 0, so the lane gets the star just as if the callback
            // had found no rows.
            const int rows = touchpadRows ? touchpadRows(lane.laneId, lane.touchpadTime) : 0;
            line(QStringLiteral(" ") + number(place, 2) + QStringLiteral(".| ") + number(lane.lane, 2) +
                 QStringLiteral(" | ") + lane.totalTimeText + (rows < 1 ? QStringLiteral(" *") : QString()));
            line(backupLine(heat, lane, settings, texts));
            line(empty);
        }
    }

    // The heading waits for the first lane with the status, so a status nobody has prints nothing.
    // Unlike the ranking, this list does not ask whether the lane is enabled.
    const auto statusList = [&](LaneStatus status, const QString& head, const QString& word) {
        bool any = false;
        for (const TK7Lane& lane : heat.lanes) {
            if (lane.status != status)
                continue;
            if (!any) {
                line(empty);
                line(QStringLiteral(" ") + head);
                any = true;
            }
            line(QStringLiteral(" ") + word + QStringLiteral(" ") + number(lane.lane, 2));
        }
    };
    statusList(LaneStatus::DSQ, texts.disqualified, QStringLiteral("Lane:"));
    statusList(LaneStatus::DNF, texts.didNotFinish, QStringLiteral("Lane:"));
    statusList(LaneStatus::DNS, texts.didNotStart, texts.laneWord);

    line(empty);
    line(empty);
    line(empty);
    return lines;
}

TK7Lines K7HeatLinesOf(const TSettings& settings, const TMainTexts& texts)
{
    // The function holds references, so settings and texts must outlive it. Because they are read
    // inside the call, a changed setting applies from the next print on.
    return [&settings, &texts](const TK7Heat& heat, const TK7TouchpadRows& touchpadRows) {
        const platform::LocaleSeparators separators = platform::localeSeparators();
        TK7Settings k7;
        k7.numberOfLanes = settings.NumberOfLanes;
        k7.precisionTouchpads = settings.PrecisionTouchpads;
        k7.precisionManualButtons = settings.PrecisionManualButtons;
        k7.timeSeparator = separators.timeSeparator.toLatin1();
        k7.decimalSeparator = separators.decimalSeparator.toLatin1();
        TK7Texts words;
        words.interim = texts[178];
        words.result = texts[179];
        words.header = texts[180];
        words.disqualified = texts[181];
        words.didNotFinish = texts[182];
        words.didNotStart = texts[183];
        words.laneWord = texts[184];
        words.backup = texts[193];
        words.noBackup = texts[194];
        return K7HeatLines(heat, k7, words, touchpadRows);
    };
}

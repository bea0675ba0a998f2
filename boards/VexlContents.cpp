/*
 * Builds the text of the network boards from lane and event values and writes it to a board line
 * by line. A full update picks list lines or event lines by the board type and replaces what the
 * board held. The running time and the ready display instead read a line back from the board, keep
 * its front and replace its end. They therefore depend on the text an earlier update left there,
 * and the next full update overwrites their ending.
 */
#include "boards/VexlContents.h"

#include "boards/VexlBoard.h"
#include "foundations/KeTools.h"

namespace {

QString padTo(const QString& text, int width)
{
    return KeTools::PadRight(text, width);
}

QString leftIn(const QString& text, int width)
{
    return KeTools::AlignText(text, width, 0);
}

QString rightIn(const QString& text, int width)
{
    return KeTools::AlignText(text, width, 1);
}

QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

// Blanks added up to the width; a longer line stays as it is.
QString filledTo(const QString& text, int width)
{
    return text.size() >= width ? text : text + blanks(static_cast<int>(width - text.size()));
}

bool isListBoard(int type)
{
    return type == Vexl26x8 || type == Vexl26x5;
}

} // namespace

QString VexlGenderText(const QString& gender, const TVexlTexts& texts)
{
    // An empty text has no first character, so it must return before at(0) is reached.
    if (gender.isEmpty())
        return gender;
    switch (gender.at(0).unicode()) {
    case 'F': return texts.female;
    case 'M': return texts.male;
    case 'X': return texts.mixed;
    case 'A': return texts.all;
    default: return gender;
    }
}

// The result is three characters wide in both cases, which keeps the columns behind it in place:
// "ABC/GER" gives "GER", "GE" gives three blanks.
QString VexlNation(const QString& clubNation)
{
    return clubNation.size() >= 3 ? clubNation.right(3) : blanks(3);
}

QString VexlStatusText(LaneStatus status)
{
    switch (status) {
    case LaneStatus::DSQ: return QStringLiteral("DSQ");
    case LaneStatus::DNF: return QStringLiteral("DNF");
    case LaneStatus::DNS: return QStringLiteral("DNS");
    default: return blanks(3);
    }
}

// Without a nation the name takes over the nation's columns, so both forms have the same width: 11
// + 1 + 3 = 15, or 13 + 1 + 3 = 17. With a one-digit place or lane number a line comes to 26
// characters, for example 2 + 15 + 1 + 8.
QStringList VexlListLines(const QList<TVexlLane>& lanes, bool stopped, bool alwaysNation, bool showNation)
{
    const int rows = static_cast<int>(lanes.size());
    const auto withNation = [&](const TVexlLane& lane) {
        return alwaysNation || (showNation && lane.clubNation.size() >= 3);
    };
    const auto nationField = [](const TVexlLane& lane) { return padTo(VexlNation(lane.clubNation), 3); };
    QStringList lines;
    if (stopped) {
        // Going through all lanes for each place sorts them and keeps ties in lane order: places
        // 1, 3, 1 give the lines "1.", "1.", "3.". A lane with place 0 gets no line here.
        for (int place = 1; place <= rows; ++place)
            for (const TVexlLane& lane : lanes)
                if (lane.enabled && lane.status == LaneStatus::None && lane.place == place)
                    lines << QString::number(place) + QLatin1Char('.')
                                 + (withNation(lane) ? padTo(lane.name, 11) + QLatin1Char(' ') + nationField(lane)
                                                     : padTo(lane.name, 15))
                                 + QLatin1Char(' ') + padTo(lane.timeText, 8);
        // Lanes with a status follow the ranked ones in lane order, whether or not they are
        // enabled.
        for (const TVexlLane& lane : lanes)
            if (lane.status != LaneStatus::None)
                lines << QStringLiteral("- ")
                             + (withNation(lane) ? padTo(lane.name, 11) + QLatin1Char(' ') + nationField(lane)
                                                 : padTo(lane.name, 15))
                             + blanks(6) + VexlStatusText(lane.status);
        // More placed lanes than lines cannot show; the list keeps its size.
        while (lines.size() > rows)
            lines.removeLast();
        while (lines.size() < rows)
            lines << blanks(26);
        return lines;
    }
    // Each lane adds exactly one line, blank for a disabled lane without a status, because
    // ShowVexlRunningTime pairs line i with lane i.
    for (const TVexlLane& lane : lanes) {
        if (lane.status != LaneStatus::None) {
            lines << (withNation(lane) ? padTo(lane.name, 13) + QLatin1Char(' ') + nationField(lane)
                                       : padTo(lane.name, 17))
                         + blanks(6) + VexlStatusText(lane.status);
        } else if (lane.enabled) {
            const QString time = lane.totalTime < 1 ? blanks(8) : padTo(lane.timeText, 8);
            lines << QString::number(lane.lane) + QLatin1Char(' ')
                         + (withNation(lane) ? padTo(lane.name, 11) + QLatin1Char(' ') + nationField(lane)
                                             : padTo(lane.name, 15))
                         + QLatin1Char(' ') + time;
        } else {
            lines << blanks(26);
        }
    }
    return lines;
}

QStringList VexlEventLines(int displayType, const TVexlEvent& event, const TVexlTexts& texts)
{
    // Two characters of the event word and three for the number make five, so names cut to 11, 16
    // and 21 characters fill 16, 21 and 26 columns.
    const QString label = texts.event.left(2) + leftIn(QString::number(event.eventNr), 3);
    const QString gender = VexlGenderText(event.gender, texts);
    const QString heat = rightIn(QString::number(event.heatNr), 3);
    switch (displayType) {
    case Vexl16x2:
        return { filledTo(label + event.eventName.left(11), 16), gender.left(1) + QStringLiteral(" Nr") + heat + blanks(9) };
    case Vexl21x2:
        return { filledTo(label + event.eventName.left(16), 21), filledTo(gender + QStringLiteral(" Nr") + heat, 21) };
    case Vexl26x2:
        return { filledTo(label + event.eventName.left(21), 26),
                 gender.left(6) + blanks(6) + QStringLiteral(" Nr:") + heat + blanks(13) };
    default:
        return {};
    }
}

QString VexlLineEnding(const QString& line, int columns, const QString& ending)
{
    // With 26 columns and an ending of 8 the first 18 characters stay. An ending wider than the
    // board would make the width negative, hence the lower bound of 0.
    return padTo(line, std::max(0, static_cast<int>(columns - ending.size()))) + ending;
}

// A disabled board or a closed event table leaves the old text standing. A list board with fewer
// lanes than rows gets only as many lines as there are lanes; its further lines are not touched.
void UpdateVexlBoard(TVEXL& board, const QList<TVexlLane>& lanes, bool stopped, const TVexlEvent& event,
                     const TVexlTexts& texts)
{
    if (!board.Enabled || !event.open)
        return;
    const int type = board.GetDisplayType();
    QStringList lines;
    if (isListBoard(type))
        lines = VexlListLines(lanes.mid(0, board.GetRows()), stopped, type == Vexl26x8, board.ShowNation);
    else
        lines = VexlEventLines(type, event, texts);
    for (int i = 0; i < lines.size(); ++i)
        board.SetLine(i, lines.at(i));
}

void ShowVexlRunningTime(TVEXL& board, const QList<TVexlLane>& lanes, TTimeValue runTime, const QString& runTimeText,
                         int displayTime, int eventTouches)
{
    if (!board.Enabled)
        return;
    const int columns = board.GetColumns();
    const QString running = rightIn(runTimeText, 8);
    if (!isListBoard(board.GetDisplayType())) {
        board.SetLine(1, VexlLineEnding(board.Line(1), columns, running));
        return;
    }
    for (int i = 0; i < board.GetRows() && i < lanes.size(); ++i) {
        const TVexlLane& lane = lanes.at(i);
        // With a total time of 60000 and a display time of 5000 the lane stays fresh up to a run
        // time of 65000. The sum is formed in 64 bits.
        const bool fresh = static_cast<qint64>(lane.totalTime) + displayTime >= runTime;
        // Early in a heat a lane without a time also passes the sum above (0 + 5000 >= 3000), so a
        // total time above 0 is required as well.
        const bool showsTime = (fresh || lane.touches >= eventTouches) && lane.totalTime > 0 && lane.enabled;
        const QString ending = showsTime ? padTo(lane.timeText, 8) : i == 0 ? running : blanks(8);
        board.SetLine(i, VexlLineEnding(board.Line(i), columns, ending));
    }
}

void ShowVexlReady(TVEXL& board, int eventNr, int heatNr, QChar decimalSeparator)
{
    if (!board.Enabled)
        return;
    if (isListBoard(board.GetDisplayType())) {
        // 18 kept characters, 4 for the event, the slash and 3 for the heat make the 26 columns of
        // a list board.
        board.SetLine(0, padTo(board.Line(0), 18) + rightIn(QString::number(eventNr), 4) + QLatin1Char('/')
                             + leftIn(QString::number(heatNr), 3));
        return;
    }
    // The zero time with its trailing blank is four characters long, which is what the kept part
    // leaves free.
    board.SetLine(1, padTo(board.Line(1), board.GetColumns() - 4) + QLatin1Char('0') + decimalSeparator
                         + QStringLiteral("0 "));
}

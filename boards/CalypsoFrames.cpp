/*
 * Builds the byte frames for a board that is written one line at a time. The builders below lay
 * out a text, choose the column 1 character and hand both to Frame, which adds the control bytes
 * and forces the text to twelve characters. Nothing is kept between calls and nothing is sent
 * here; a caller gets the finished bytes back. Because Frame cuts silently, a builder whose parts
 * add up to more than twelve characters would lose its right end.
 */
#include "boards/CalypsoFrames.h"

#include "foundations/KeTools.h"

namespace CalypsoFrames {

namespace {

constexpr char SOH = 0x01;
constexpr char STX = 0x02;
constexpr char EOT = 0x04;
constexpr char BS = 0x08;
constexpr char LF = 0x0A;
constexpr char DC4 = 0x14;
constexpr int kTextWidth = 12;

QByteArray boardTime(TTimeValue time, int precision, int width)
{
    return KeTools::FormatTime(time, precision, width, ':', '.', false);
}

// Exactly width characters, control characters as blanks.
QByteArray printable(const QByteArray& text, int width)
{
    QByteArray shown = text.left(width).leftJustified(width, ' ');
    for (char& byte : shown)
        if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F)
            byte = ' ';
    return shown;
}

} // namespace

// The sign is dropped before the remainder is taken, so -7 gives '7' and 123 gives '3'. Callers
// get the tens digit by passing number / 10.
char Digit(int number)
{
    return static_cast<char>('0' + (number < 0 ? -number : number) % 10);
}

QByteArray Frame(char kind, int line, char column1, char column2, const QByteArray& text)
{
    QByteArray frame;
    frame.reserve(22 + 32);
    frame += SOH;
    frame += DC4;
    frame += kind;
    frame += "02";
    frame += STX;
    frame += BS;
    if (line > 1)
        frame += QByteArray(line - 1, LF);
    frame += column1;
    frame += column2;
    frame += STX;
    frame += text.left(kTextWidth).leftJustified(kTextWidth, ' ');
    frame += EOT;
    return frame;
}

QByteArray RunningTime(char column1, TTimeValue time)
{
    return Frame('R', 1, column1, ' ', boardTime(time, 1, 10) + "  ");
}

QByteArray DayTime(TTimeValue time)
{
    return Frame('R', 1, ' ', ' ', "   " + boardTime(time, 0, 8) + ' ');
}

QByteArray LaneResult(int line, int lane, int place, TTimeValue time, bool rankOrdered)
{
    QByteArray text;
    char column1 = ' ';
    if (rankOrdered) {
        // Column 1 has room for one digit, so place 12 shows as '2'. The lane has two characters
        // in the text: lane 10 gives "10", lane 4 gives " 4".
        column1 = place <= 0 ? ' ' : Digit(place);
        text += lane <= 9 ? ' ' : Digit(lane / 10);
        text += lane < 0 ? ' ' : Digit(lane);
    } else {
        column1 = lane < 0 ? ' ' : Digit(lane);
        text += place <= 9 ? ' ' : Digit(place / 10);
        text += place <= 0 ? ' ' : Digit(place);
    }
    text += ' ' + boardTime(time, 2, 8) + ' ';
    return Frame('S', line, column1, ' ', text);
}

QByteArray BlankLane(int line, char column1)
{
    return Frame('S', line, column1, ' ', QByteArray(kTextWidth, ' '));
}

QByteArray EventHeat(int line, char column1, int event, int heat)
{
    // Event 7 in heat 3 gives "   07  0 03 ": the event's thousands and hundreds are blanked when
    // not needed, the other digits are written even when zero.
    QByteArray text(" ");
    text += event < 1000 ? ' ' : Digit(event / 1000);
    text += event < 100 ? ' ' : Digit(event / 100);
    text += Digit(event / 10);
    text += Digit(event);
    text += "  ";
    text += Digit(heat / 100);
    text += ' ';
    text += Digit(heat / 10);
    text += Digit(heat);
    text += ' ';
    return Frame('S', line, column1, ' ', text);
}

QByteArray Value(int line, TTimeValue value, bool rankOrdered)
{
    QByteArray shown = KeTools::FormatTimeDiffMode(value, 3, 6, ':', '.', false, false);
    if (const qsizetype plus = shown.indexOf('+'); plus >= 0)
        shown[plus] = ' ';
    QByteArray text;
    if (rankOrdered) {
        text += Digit(line / 10);
        text += Digit(line);
    } else {
        text += "  ";
    }
    text += "    " + shown.left(6).rightJustified(6, ' ');
    return Frame('S', line, rankOrdered ? ' ' : Digit(line), ' ', text);
}

QByteArray Text(int line, char first, const QByteArray& two, const QByteArray& eight)
{
    // Going through printable turns a control character into a blank, which would otherwise act on
    // the board as part of the frame.
    const char column1 = printable(QByteArray(1, first), 1).at(0);
    return Frame('S', line, column1, ' ', printable(two, 2) + ' ' + printable(eight, 8) + ' ');
}

} // namespace CalypsoFrames

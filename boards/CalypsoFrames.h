#pragma once

#include "foundations/TimeValue.h"

#include <QByteArray>

// The frames of the Calypso board. A frame writes one line of the board (1 to
// 32; the running-time line is line 1): SOH, DC4, the kind ('R' running-time
// line, 'S' text line), "02", STX, BS, one LF per line below the first, two
// column characters, STX, exactly twelve text characters, EOT.
namespace CalypsoFrames {

// Any frame; a line below 1 is written as line 1. The text is cut or padded
// with blanks to twelve characters.
QByteArray Frame(char kind, int line, char column1, char column2, const QByteArray& text);

// The last decimal digit of a number as a character.
char Digit(int number);

// Line 1: the running time with one decimal in ten characters, two blanks.
// column1 is the digit of the first lane, a blank on rank-ordered boards.
QByteArray RunningTime(char column1, TTimeValue time);
// Line 1: three blanks, the time of day in eight characters, a blank.
QByteArray DayTime(TTimeValue time);
// A lane's result: lane-ordered the place in the text (tens digit blank up
// to 9, units digit blank up to 0) behind the lane's digit in column 1;
// rank-ordered the place in column 1 and the lane in the text. The time has
// two decimals in eight characters.
QByteArray LaneResult(int line, int lane, int place, TTimeValue time, bool rankOrdered);
// A blank line with the lane's digit in column 1 (a blank on rank-ordered boards).
QByteArray BlankLane(int line, char column1);
// The event and the heat numbers.
QByteArray EventHeat(int line, char column1, int event, int heat);
// A start reaction or take-over time with three decimals, a blank in place of
// a plus sign; lane-ordered after two blanks, rank-ordered after the line number
// in two digits (line 4 as "04").
QByteArray Value(int line, TTimeValue value, bool rankOrdered);
// A free text: one character in column 1, two and eight characters in the
// text; control characters become blanks.
QByteArray Text(int line, char first, const QByteArray& two, const QByteArray& eight);

} // namespace CalypsoFrames

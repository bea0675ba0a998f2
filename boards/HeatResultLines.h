#pragma once

#include "foundations/TimeValue.h"

#include <QByteArray>

#include <span>

// The lines of a heat's result on the lane boards behind the console, and the
// rules that choose them. Run times are in 1/10000 s.
namespace HeatResultLines {

// Run times of ten minutes and more take the eight-character time text.
constexpr TTimeValue kTenMinutes = 6000000;

// The divisor that makes two run times equal at the touch pads' precision
// (1 to 4 decimals): 1000, 100, 10 or 1.
int RunTimeDivisor(int precisionTouchpads);

// The result's mode: "Display mode", one more for a lane-ordered mode (0 or
// 2) when the finished heat's ranking is to be shown.
int ResultMode(int displayMode, bool showRankingAfterHeat, bool heatFinished);

// How many finishers the boards show: all, or with "only the first 3" the
// first 3 and, lane-ordered, a 4th that ties with the 3rd at the touch pads'
// precision. runTimes are the finishers', fastest first.
int ShownRows(std::span<const TTimeValue> runTimes, bool onlyFirst3, bool laneOrdered, int divisor);

// "DTG", 11 blanks, the event number, 4 blanks, the heat number, CR.
QByteArray Header(int eventNr, int heatNr);
// A finisher on the board of its lane.
QByteArray LaneOrderedRow(char address, int place, TTimeValue runTime, bool eightDigits, bool secondsMode);
// The finisher of a place on the board of that place, with its lane's last digit.
QByteArray RankOrderedRow(char address, int place, int lane, TTimeValue runTime, bool eightDigits, bool secondsMode);
// The winner's line of the single-board modes 4 to 7; empty for another mode.
QByteArray WinnerLine(int mode, int lane, TTimeValue runTime, bool secondsMode);

} // namespace HeatResultLines

#pragma once

#include "foundations/TimeValue.h"
#include "foundations/LaneStatus.h"

#include <QByteArray>

// The lines of the lane boards behind the console ("DTG", an address, a
// text, CR), as the console passes them on to its board bus. A lane's board
// is addressed by its position among the shown lanes (LumarAddress).
namespace LaneBoardLines {

// Every board blank: address 'L' and 22 blanks.
QByteArray ClearAll();
// The running-time and event-information board blank: "DTG", a blank, CR.
QByteArray BlankRunningTimeBoard();
// One board blank: its address and one blank.
QByteArray BlankBoard(char address);
// A lane's status in the lane's own board: "   C", 8 blanks, "D SQ." (or
// "D NF.", "D NS."), 2 blanks.
QByteArray StatusLine(char address, LaneStatus status);
// A lane's status in rank order, on the boards from the last position up:
// "   C", 5 blanks, the lane's last digit, 2 blanks, the status word, 2
// blanks; on eight-digit boards a lane above 9 shows its tens digit 1 in
// front of the word and its last digit behind it.
QByteArray RankedStatusLine(char address, LaneStatus status, int lane, bool eightDigits);
// A start reaction or take-over time: "   C", 10 blanks, the time with two
// decimals (cut) in five characters.
QByteArray StartDifference(char address, TTimeValue difference);

} // namespace LaneBoardLines

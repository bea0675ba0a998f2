#pragma once

#include <QByteArray>

// Every line the program sends to the timing console, built byte for byte.
// Each line ends in CR. No console text is spelled anywhere else.
namespace ConsoleCommands {

// "NSF?": the console's version.
QByteArray VersionQuery();
// "SST?": the console's race state.
QByteArray RaceStateQuery();
// "ZRCINIT" and "BRQINIT": the bus report of the one device type; both lines
// in one write while the device type is unknown.
QByteArray InitZrc();
QByteArray InitBrq();
QByteArray InitBoth();
// "REC": the console's stored records.
QByteArray Rec();

// "AST": the console gives the start.
QByteArray ManualStart();
// "SSTR": ready for start.
QByteArray ReadyForStart();
// "SSTS": stop the race.
QByteArray StopRace();
// "SLM", the lane as two digits, "0" to switch the lane on or "1" to switch it off.
QByteArray LaneMode(int laneNumber, bool enabled);
// The video line of a start difference: "DTVM", the lane as two digits, the
// touch count as three, two blanks, the difference (1/10000 s) with four
// decimals right-aligned in 13 characters in the locale's separators.
QByteArray StartDifference(int laneNumber, int touchCount, int difference);

} // namespace ConsoleCommands

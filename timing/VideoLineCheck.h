#pragma once

#include "foundations/TimeValue.h"

#include <QByteArray>
#include <QStringList>

class TRuns;

// One line of the video timing system, 22 bytes with its CR:
//   kind ('I' intermediate, 'F' finish, 'R' reference, 'M' force time),
//   lane (2 digits), touch (3 digits), 2 unread, time (13 characters), CR.
// Lines that begin with "ID", "Start" or a digit are the system's own and are
// ignored. The line's time is stored beside the console's times in the run
// store and compared with them; every difference that matters is a warning,
// returned in order. referenceTime is the time of the last 'R' line.
//
// A lane outside 0..32, a touch outside 0..399 or a time outside one day is
// rejected with a warning and changes nothing.
QStringList CheckVideoLine(const QByteArray& line, TRuns& runs, TTimeValue& referenceTime);

#pragma once

#include <QString>
#include <QStringList>

// The heat state lines the program writes for Splash, and the outgoing file
// they are appended to.
namespace SplashStatus {

// "STATUS;EVENTID=<event>;HEATID=<heat>" and the state word: ";OFFICIAL" for
// a finished heat, ";START" while it runs (race state 3), ";READY" when ready
// for start (2). Empty when there is no state to tell.
QString StatusLine(int lenEventId, int lenHeatId, bool finished, int controllerState);

// Loads the file (UTF-8; an absent file is empty), appends the lines and
// writes the whole file back in UTF-8 with a byte-order mark, one line per
// CR LF. False with the reason when the file cannot be written.
bool AppendLines(const QString& fileName, const QStringList& lines, QString& error);

} // namespace SplashStatus

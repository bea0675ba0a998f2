#pragma once

#include <QString>

#include <functional>

// Qt's own warnings in the program log. Once installed, every warning,
// critical and fatal message of Qt (and of qWarning and its kin) goes to the
// sink as one line, "Qt warning: <text>" with its category when it has one, as
// well as to Qt's own output; debug and info messages only to the latter. The
// sink runs on the thread the message came from; a message the sink itself
// raises is not fed back into it.
namespace shell {

using QtLogSink = std::function<void(const QString& line)>;

void installQtMessageLog(QtLogSink sink);
// Puts Qt's previous handler back.
void removeQtMessageLog();

} // namespace shell

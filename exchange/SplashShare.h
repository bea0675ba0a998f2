#pragma once

#include "platform/LogSink.h"

#include <QString>

// Publishing the exchange folder for a Splash on another computer. This
// system has no command that creates a network share for the program: nothing
// is run and the stored share name stays as it is. The operator is told,
// once per request, which folder to share and under which name, so that it
// can be done with the desktop's own tools; the exchange itself goes on.
// caption: the box's caption ("Error creating share" of the main window's texts).
void ShareExchangeFolder(const QString& shareName, const QString& folder, const QString& caption, const LogSink& log);

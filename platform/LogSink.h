#pragma once

#include <QString>

#include <functional>

// Where plain classes send their log lines; the main window passes its
// program-wide log line, tests pass a recorder.
using LogSink = std::function<void(const QString&)>;

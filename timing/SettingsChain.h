#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct TSettings;

// The console's timing settings are copied into it one line at a time: each
// line's echo asks for the next one, and the echo of the last one starts the
// clock synchronisation.
namespace SettingsChain {

// The line that opens the chain (the touch-pad delay).
QByteArray FirstLine(const TSettings& settings);

struct NextLines {
    // The lines to send now (two at the very end for consoles with a beeper).
    QList<QByteArray> lines;
    // The echo of the last line: the chain is done, the clock comes next.
    bool chainDone = false;
};
// What follows the echo of one settings line for a console with this firmware
// version. An echo that is not part of the chain gives nothing.
NextLines AfterEcho(const QByteArray& echo, const TSettings& settings, const QByteArray& consoleVersion);

} // namespace SettingsChain

// The console's echoes of settings lines are read back into the settings held
// in memory, so that a value the console changed or clamped is what the
// program uses. Nothing is written to the settings store.
namespace SettingsReadBack {

struct Result {
    bool changed = false;
    // The precisions changed: the lane panels must follow.
    bool precisionsChanged = false;
    // Log lines: values refused as out of range, malformed bus configurations.
    QStringList log;
};
// Applies one received line; lines that are no settings echo change nothing.
Result Apply(const QByteArray& line, TSettings& settings);

} // namespace SettingsReadBack

#pragma once

#include <QString>
#include <QStringList>

// Runs another program to its end and reads what it wrote, the message loop
// running meanwhile (serial lines and timers are handled), for a limited time.
// The program is started with its arguments as they stand, never through a
// shell; a program name without a folder is looked up on PATH.
namespace platform {

struct ProgramRun {
    bool started = false;   // false: no such program, or not allowed to run
    bool finished = false;  // ended normally (no crash, not killed) within the limit
    int exitCode = -1;
    QString output;         // standard output and error together, trimmed
};

// A program still running after limitMs is killed (finished stays false).
ProgramRun runProgram(const QString& program, const QStringList& arguments, int limitMs);

} // namespace platform

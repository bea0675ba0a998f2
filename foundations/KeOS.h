#pragma once

#include <QString>
#include <QStringList>

// The operating system and other programs: whether a program runs, the system's
// name and version, and three ways to start a program. Programs always start
// with an argument list; nothing goes through a shell.
class KeOS {
public:
    // True when this program is a 32-bit build on a 64-bit system.
    bool IsWow64();
    // True when a process other than this one runs from a program file of the
    // same name (the part after the last "/", "\" or ":"; case-sensitive).
    bool IsProcessRunning(const QString& path);
    bool IsAlreadyRunning();
    // "Debian GNU/Linux 12 (bookworm) Linux 6.1.0-18-amd64 64 Bit", or "Unknown OS".
    QString GetOSName();
    // The kernel version as major + minor * 0.01 + patch * 0.000001.
    double GetOSVersion();
    // major + minor * 1e-4 + release * 1e-8 + build * 1e-12 of a file's version;
    // 0 for a missing file or one without a version (only this program's own
    // file has one here).
    double GetFileVersionNumber(const QString& fileName);

    // Starts a command line (split like a shell would split words and quotes,
    // but never run by a shell) in a folder; with `wait` waits, pumping the
    // message loop, until it ends and returns its exit code. Without waiting, 259 while it runs. -1 when it
    // could not be started (after a message) or ended by a crash.
    int RunProcess(const QString& commandLine, const QString& workingFolder, bool wait);
    // The desktop's open action on a file: a program is started with the
    // parameters as its arguments, anything else (document, folder, link) is
    // handed to the desktop. With `singleInstance`, refuses (with a message,
    // returning true) when a program of that name runs, and otherwise waits,
    // pumping the message loop, until no program of that name runs any more.
    // The show mode is accepted for the callers' sake; windows show normally.
    bool Execute(const QString& file, const QString& parameters, int showMode, bool singleInstance);
    // Starts a program hidden, without waiting. Above 32 when it started, else
    // 2 (not found) or 5 (not allowed to run), as the shell's codes count.
    int ExecuteHidden(const QString& program, const QStringList& arguments);
    // The same for one command text, split into words (quotes group words).
    int ExecuteHidden(const QString& command);
};

namespace keos {

// IsProcessRunning with the process to leave out given.
bool isProcessRunning(const QString& path, qint64 skippedProcessId);

// Puts a program path that has blanks between double quotes: a command line
// that does not begin with a quote and holds ".EXE" (in any case) gets a quote
// in front and one behind the first ".exe".
QString quoteProgramPath(const QString& commandLine);

// The exit code a program reports while it still runs.
inline constexpr int kStillActive = 259;

} // namespace keos

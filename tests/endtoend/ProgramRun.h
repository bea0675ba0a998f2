#pragma once

#include "tests/support/ConsoleSimulator.h"
#include "tests/support/TemporaryCompetitionDb.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// The built program started as a user starts it, in folders of its own, with
// a settings store that makes port 1 a simulated console and a competition
// database of one heat: freestyle (100 m unless told) in a 50 m pool,
// competitors on lanes 1 to 8. The simulator lives in the test's thread: it answers while the test
// pumps the event loop.
namespace endtoend {

constexpr int Lanes = 8;
constexpr int Touches = 2;
constexpr int T0 = 10 * 3600 * 10000;  // the start: 10:00:00.0000

struct ProgramRun {
    explicit ProgramRun(double distance = 100);
    ~ProgramRun();

    // Starts the program; false when it does not run.
    bool start();
    // Starts the program and pumps until its handshake with the simulated
    // console has made the race ready.
    bool startReady();
    // Pumps until the program has sent this line (or the patience runs out).
    bool waitForLine(const QByteArray& line);
    // The program log so far, one entry a line.
    QStringList log() const;
    bool waitForLog(const QString& text);
    // Kills the program at once (SIGKILL) and waits for it to be gone.
    void kill();
    // What the sqlite3 program reads from the database file.
    QStringList sql(const QString& query) const;

    QTemporaryDir root;
    testsupport::TemporaryCompetitionDb meet;
    int heat = 0;
    QList<int> laneIds;  // of lane n at n - 1
    testsupport::ConsoleSimulator console;
    QProcess program;
};

} // namespace endtoend

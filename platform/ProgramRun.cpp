/*
 * Starts a process and polls its state through waitPumping, then fills the result from how it
 * ended.
 */
#include "platform/ProgramRun.h"

#include "platform/PumpingWait.h"

#include <QProcess>

namespace platform {

namespace {

// The time a killed program gets to be gone.
constexpr int KilledProgramLimitMs = 1000;

} // namespace

ProgramRun runProgram(const QString& program, const QStringList& arguments, int limitMs)
{
    ProgramRun run;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A program that reads its input gets end of file instead of waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    // A failed start is also NotRunning, so it ends the wait early.
    const auto ended = [&process] { return process.state() == QProcess::NotRunning; };
    waitPumping(limitMs, ended);
    run.started = process.error() != QProcess::FailedToStart;
    if (!ended()) {
        process.kill();
        // Without this wait the QProcess destructor would block on the dying program.
        waitPumping(KilledProgramLimitMs, ended);
    } else if (run.started && process.exitStatus() == QProcess::NormalExit) {
        run.finished = true;
        run.exitCode = process.exitCode();
    }
    run.output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return run;
}

} // namespace platform

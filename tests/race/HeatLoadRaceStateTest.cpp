/*
 * Checks the two decisions made when a heat is loaded: the first classifies the heat, sets the
 * buttons and chooses a state, and the second brings the console into line with it. The table test
 * chains them, passing the state from the first into the second, and compares the final state and
 * the console lines of both together. The other test calls the second decision alone and also
 * checks its log text. Everything runs on plain values, without a window or a console.
 */
#include "race/HeatLoadRaceState.h"

#include "timing/ConsoleCommands.h"

#include <gtest/gtest.h>

namespace {

using S = TControllerState;

// One heat load as the navigation runs it: the load's decision, then the
// follow-up with the run store's finished flag and start and the state the
// load left.
struct LoadCase {
    const char* label;
    // Filled by position: number of times, start time, finished flag, console present, simulator,
    // controller state, and whether the load is a reload.
    TRaceStateInputs in;
    THeatOnLoad heat;
    bool falseStart;
    bool endHeat;
    bool navigation;
    // The state after both decisions, not the one the load alone returns.
    S finalState;
    QList<QByteArray> lines;  // load and follow-up together
};

// Taken from ConsoleCommands itself, so the table checks which command is sent and in what order,
// not how it is spelled.
const QByteArray R = ConsoleCommands::ReadyForStart();
const QByteArray X = ConsoleCommands::StopRace();
constexpr int Start = 36000000;

TEST(HeatLoadRaceState, TheHeatLoadsCases)
{
    // A simulator changes the state without sending lines. A reload, or a setup with neither
    // console nor simulator, sends nothing and keeps the old state, though the buttons still
    // follow the heat. Only a running heat enables the end of the heat and locks navigation. In
    // the row with R and X, the finished heat without a start first gets ready and then stop, yet
    // its final state is ReadyForStart.
    const LoadCase cases[] = {
        // a heat without times
        { "no times, console stopped: ready once", { 0, NoRunTime, false, true, false, S::RaceStopped, false },
            THeatOnLoad::NoTimes, false, false, true, S::ReadyForStart, { R } },
        { "no times, console already ready", { 0, NoRunTime, false, true, false, S::ReadyForStart, false },
            THeatOnLoad::NoTimes, false, false, true, S::ReadyForStart, {} },
        { "no times, reload keeps the state", { 0, NoRunTime, false, true, false, S::RaceStopped, true },
            THeatOnLoad::NoTimes, false, false, true, S::RaceStopped, {} },
        { "no times, simulator", { 0, NoRunTime, false, false, true, S::Undefined, false }, THeatOnLoad::NoTimes,
            false, false, true, S::ReadyForStart, {} },
        { "no times, no console, no simulator", { 0, NoRunTime, false, false, false, S::RunningHeat, false },
            THeatOnLoad::NoTimes, false, false, true, S::RunningHeat, {} },
        // valid times without a valid start
        { "times without start, running console", { 3, NoRunTime, false, true, false, S::RunningHeat, false },
            THeatOnLoad::TimesWithoutStart, true, false, true, S::ReadyForStart, { R } },
        { "times without start, finished: ready, then stopped",
            { 3, NoRunTime, true, true, false, S::RaceStopped, false }, THeatOnLoad::TimesWithoutStart, true, false,
            true, S::ReadyForStart, { R, X } },
        { "times without start, simulator", { 3, NoRunTime, false, false, true, S::RaceStopped, false },
            THeatOnLoad::TimesWithoutStart, true, false, true, S::ReadyForStart, {} },
        // a started heat, still running
        { "running with a console: no command", { 5, Start, false, true, false, S::ReadyForStart, false },
            THeatOnLoad::Running, true, true, false, S::RunningHeat, {} },
        { "running, simulator", { 5, Start, false, false, true, S::RaceStopped, false }, THeatOnLoad::Running, true,
            true, false, S::RunningHeat, {} },
        { "running, hardware missing", { 5, Start, false, false, false, S::ReadyForStart, false },
            THeatOnLoad::Running, true, true, false, S::ReadyForStart, {} },
        // a finished heat
        { "finished with a console", { 8, Start, true, true, false, S::ReadyForStart, false }, THeatOnLoad::Finished,
            true, false, true, S::RaceStopped, { X } },
        { "finished, console already stopped", { 8, Start, true, true, false, S::RaceStopped, false },
            THeatOnLoad::Finished, true, false, true, S::RaceStopped, {} },
        { "finished, reload with a console: nothing sent", { 8, Start, true, true, false, S::RunningHeat, true },
            THeatOnLoad::Finished, true, false, true, S::RunningHeat, {} },
        { "finished, simulator", { 8, Start, true, false, true, S::RunningHeat, false }, THeatOnLoad::Finished, true,
            false, true, S::RaceStopped, {} },
        { "finished, hardware missing", { 8, Start, true, false, false, S::RunningHeat, false },
            THeatOnLoad::Finished, true, false, true, S::RunningHeat, {} },
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.label);
        const TRaceStateDecision load = DecideLoadedRaceState(c.in);
        EXPECT_EQ(load.heat, c.heat);
        EXPECT_EQ(load.falseStartEnabled, c.falseStart);
        EXPECT_EQ(load.endHeatEnabled, c.endHeat);
        EXPECT_EQ(load.navigationEnabled, c.navigation);

        // The follow-up sees the same heat and hardware as the load, but with the state the load
        // has just chosen. Passing the old state instead could make it ask for a change the load
        // has already made.
        TRaceStateInputs after = c.in;
        after.state = load.nextState;
        // A heat without times has no start to hand on, whatever the inputs said before the load.
        after.startTime = load.heat == THeatOnLoad::NoTimes ? NoRunTime : c.in.startTime;
        const TConsoleFollowUp followUp = DecideConsoleFollowUp(after);
        EXPECT_EQ(followUp.nextState, c.finalState);
        // Joined in sending order, so a command sent by both decisions shows up as a duplicate. If
        // each asked for ready in the first row, the result would be R, R instead of the single R
        // expected.
        EXPECT_EQ(load.lines + followUp.lines, c.lines);
    }
}

TEST(HeatLoadRaceState, FollowUpLogsWhatItDoes)
{
    // The same heat again (nothing loaded): a console left ready by a finished heat is stopped
    TRaceStateInputs in { 0, Start, true, true, false, S::ReadyForStart, false };
    // The finished flag with the state still at ReadyForStart is what calls for the stop command,
    // even with a count of 0 times.
    TConsoleFollowUp followUp = DecideConsoleFollowUp(in);
    EXPECT_EQ(followUp.lines, QList<QByteArray>({ X }));
    EXPECT_EQ(followUp.log, "LanesDataSourceDataChange: Change State to SSTS");

    // A heat not started while the console is stopped: ready is asked, the state follows the answer
    in = { 0, NoRunTime, false, true, false, S::RaceStopped, false };
    followUp = DecideConsoleFollowUp(in);
    EXPECT_EQ(followUp.lines, QList<QByteArray>({ R }));
    EXPECT_EQ(followUp.nextState, S::RaceStopped);
    EXPECT_EQ(followUp.log, "LanesDataSourceDataChange: Change State to SSTR");

    in = { 0, Start, true, false, false, S::RunningHeat, false };
    followUp = DecideConsoleFollowUp(in);
    EXPECT_TRUE(followUp.lines.isEmpty());
    EXPECT_EQ(followUp.log,
        "LanesDataSourceDataChange: Could not Change State to SSTS: Init not finished or hardware not available");
}

} // namespace

/*
 * Derives the race state from a heat's stored times in two steps. The first classifies the heat
 * while it loads and picks buttons, navigation lock and target state; the second runs afterwards
 * on the resulting state and corrects what still differs. Both only fill a result with the next
 * state and the console lines, and the caller sends and applies them. They begin with the current
 * state as the next one, so a branch that decides nothing leaves it unchanged.
 */
#include "race/HeatLoadRaceState.h"

#include "timing/ConsoleCommands.h"

namespace {

// Shared by the branches of the load. The state changes together with queuing the command, without
// waiting for an answer, and an empty command changes the state alone.
void moveTo(TRaceStateDecision& decision, const TRaceStateInputs& in, TControllerState target, const QByteArray& command)
{
    if (in.operational) {
        if (in.state != target && !in.reloadLanes) {
            if (!command.isEmpty())
                decision.lines << command;
            decision.nextState = target;
        }
    } else if (in.simulated) {
        decision.nextState = target;
    }
}

QString changeStateLog(const QByteArray& command)
{
    return QStringLiteral("LanesDataSourceDataChange: Change State to ") + QString::fromLatin1(command.trimmed());
}

} // namespace

TRaceStateDecision DecideLoadedRaceState(const TRaceStateInputs& in)
{
    TRaceStateDecision decision;
    decision.nextState = in.state;
    // The order of the tests matters: a heat without valid times counts as NoTimes even if it is
    // marked finished or has a start time.
    if (in.validTimeCount == 0) {
        decision.heat = THeatOnLoad::NoTimes;
        moveTo(decision, in, TControllerState::ReadyForStart, ConsoleCommands::ReadyForStart());
    } else if (in.startTime < 0) {
        decision.heat = THeatOnLoad::TimesWithoutStart;
        decision.falseStartEnabled = true;
        moveTo(decision, in, TControllerState::ReadyForStart, ConsoleCommands::ReadyForStart());
    } else if (in.finished) {
        decision.heat = THeatOnLoad::Finished;
        decision.falseStartEnabled = true;
        moveTo(decision, in, TControllerState::RaceStopped, ConsoleCommands::StopRace());
    } else {
        decision.heat = THeatOnLoad::Running;
        decision.falseStartEnabled = true;
        decision.endHeatEnabled = true;
        decision.navigationEnabled = false;
        // No command is passed because a running race is only recorded here, not started on the
        // console.
        moveTo(decision, in, TControllerState::RunningHeat, QByteArray());
    }
    return decision;
}

TConsoleFollowUp DecideConsoleFollowUp(const TRaceStateInputs& in)
{
    TConsoleFollowUp followUp;
    followUp.nextState = in.state;
    // Taken when there is nothing to stop: the heat is unfinished, the race has already stopped,
    // or the same heat is reloaded.
    if (!in.finished || in.state == TControllerState::RaceStopped || in.reloadLanes) {
        // Back to ready only for a heat that has not started
        const bool notStarted
            = in.startTime == NoRunTime && in.state != TControllerState::ReadyForStart && !in.reloadLanes;
        if (in.operational) {
            if (notStarted) {
                followUp.lines << ConsoleCommands::ReadyForStart();
                followUp.log = changeStateLog(ConsoleCommands::ReadyForStart());
            }
        } else if (in.simulated && notStarted) {
            followUp.nextState = TControllerState::ReadyForStart;
        }
    } else if (in.operational) {
        // nextState stays at the current state here, unlike in the load step, which moves to
        // RaceStopped as it queues the same command.
        followUp.lines << ConsoleCommands::StopRace();
        followUp.log = changeStateLog(ConsoleCommands::StopRace());
    } else {
        followUp.log = QStringLiteral("LanesDataSourceDataChange: Could not Change State to ")
                       + QString::fromLatin1(ConsoleCommands::StopRace().trimmed())
                       + QStringLiteral(": Init not finished or hardware not available");
        if (in.simulated)
            followUp.nextState = TControllerState::RaceStopped;
    }
    return followUp;
}

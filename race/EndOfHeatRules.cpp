/*
 * Turns the facts known at the end of a heat into plain decision values. The functions share no
 * state and carry out nothing themselves, so the caller has to apply each result. Order matters
 * between them: the decision about what follows the heat reads the controller state as it stands
 * after the stop.
 */
#include "race/EndOfHeatRules.h"

std::optional<LaneStatus> EndOfHeatStatus(LaneStatus current, bool enabled, int touches, int eventTouches)
{
    // This also settles an event of 0 touches, since 0 >= 0 returns here. With 4 touches required,
    // 0 made gives DNS below and 1 to 3 give DNF.
    if (current == LaneStatus::DSQ || !enabled || touches >= eventTouches)
        return std::nullopt;
    return touches == 0 && eventTouches > 0 ? LaneStatus::DNS : LaneStatus::DNF;
}

TRaceStop DecideRaceStop(bool consoleOperational, TControllerState state, bool simulator, bool handTimerPresent)
{
    if (consoleOperational)
        return state == TControllerState::RaceStopped ? TRaceStop::AlreadyStopped : TRaceStop::StopAndWait;
    return simulator || handTimerPresent ? TRaceStop::StopHere : TRaceStop::LeaveAsIs;
}

TPrinterRoute PrinterRoute(bool consoleOperational, bool automaticPort, bool portOpen, bool handTimerPresent)
{
    if (consoleOperational)
        return TPrinterRoute::Console;
    if (automaticPort && !portOpen && handTimerPresent)
        return TPrinterRoute::HandTimer;
    return TPrinterRoute::None;
}

TAfterEndOfHeat DecideAfterEndOfHeat(const TAfterEndOfHeatInputs& in)
{
    TAfterEndOfHeat next;
    next.announceToSplash = in.splashSendStatusAutomatic && !in.consoleOperational;
    next.hyTekResultFile = in.hyTekAutoResult;
    if (in.printAfterEndHeat)
        next.print = in.useK7ForPrint ? THeatPrint::ConsolePrinter : THeatPrint::Report;

    if (in.jumpToNextHeat) {
        TControllerState state = in.state;
        // Changing the local copy of the state lets the jump test below pass. Without the
        // automatic end, a state of RunningHeat is kept and the jump is refused.
        if (in.consoleOperational && state != TControllerState::RaceStopped && in.endHeatAutomatic) {
            next.forceStopped = true;
            state = TControllerState::RaceStopped;
        }
        next.jumpToNextHeat = state != TControllerState::RunningHeat;
        next.jumpRefused = !next.jumpToNextHeat;
        // Returning here, even for a refused jump, leaves both board flags false, so the ranking
        // is considered only when no jump is asked for.
        return next;
    }
    if (in.showRankingAfterHeat && in.sendResultIfFinished && (in.displayMode == 0 || in.displayMode == 2)) {
        next.clearBoards = true;
        next.rankingToLaneBoards = !in.avoidLumarDayTimeActive;
    }
    return next;
}

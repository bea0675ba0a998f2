// Race control's start differences: what a lane panel's start-difference
// timer finds when it fires (boards/StartDifference.h) applied to the panel,
// the console, the run store and the boards.
#include "race/RaceController.h"

#include "boards/BoardDriver.h"
#include "boards/StartDifference.h"
#include "race/RaceParts.h"
#include "race/TimeRecordRules.h"
#include "settings/Settings.h"
#include "timing/ConsoleCommands.h"
#include "timing/ConsoleLink.h"

// Gathers the lane's state into one input record, lets StartDifferenceTick judge it, and carries
// out the answer: step the gauges, apply a difference, or do nothing. The panel's calls take the
// opposite flag, mainEnd, so TurnEnd must not be passed to them directly. A lane without a panel
// is only logged.
void TRaceController::StartDifferenceTimerFired(int LaneNr, bool TurnEnd)
{
    const QString side = TurnEnd ? QStringLiteral("StartDiffTimeTurnTimer") : QStringLiteral("StartDiffTimeMainTimer");
    TRaceLane* panel = lane(LaneNr);
    if (!panel) {
        log(side + (TurnEnd ? QStringLiteral(" wrong lane number:") : QStringLiteral(" wrong Lanenumber:"))
            + QString::number(LaneNr));
        return;
    }
    log(side + (TurnEnd ? QStringLiteral(" lane number:") : QStringLiteral(" Lanenumber:")) + QString::number(LaneNr));
    const bool mainEnd = !TurnEnd;
    panel->StopStartDiffTimer(mainEnd);

    TRunLane& times = *Runs.Lane(LaneNr);
    TStartDifferenceInputs in;
    in.lane = LaneNr;
    in.turnEnd = TurnEnd;
    in.laneEnabled = panel->GetLaneEnabled();
    in.started = Runs.StartTime != NoRunTime;
    in.startAtTurnEnd = Runs.StartAtTurnEnd;
    in.touches = panel->GetTouches();
    in.eventTouches = Runs.Touches;
    in.blockTime = TRunLane::Changeover(times.BlockTime, in.touches);
    // The difference is measured against the start before the first touch, and afterwards against
    // the pad time of the latest touch: with 0 touches Runs.StartTime, with 4 touches the pad time
    // of touch 4.
    in.reference = in.touches == 0 ? Runs.StartTime : TRunLane::Touch(times.TouchpadTime, in.touches);
    in.highlighted = panel->GetStartDiffHighlight(mainEnd);
    const TRaceEvent event = CurrentRaceEvent();
    in.stroke = event.Stroke;
    in.relayCount = event.RelayCount;
    in.raceRunning = ControllerState == TControllerState::RunningHeat;

    const TStartDifferenceTick tick = StartDifferenceTick(in, settings_);
    if (tick.kind == TStartDifferenceTick::Kind::BlockGauges) {
        // Both ends step, whichever end's timer fired; an end whose start difference is
        // highlighted keeps its gauge as it is.
        for (const bool end : {true, false})
            if (!panel->GetStartDiffHighlight(end))
                panel->StepBlockGauge(end);
        return;
    }
    if (tick.kind != TStartDifferenceTick::Kind::Difference)
        return;
    const TStartDifference& difference = tick.difference;
    // Panel, console and run store change together or not at all. ForceTime is filed under the
    // same touch count that selected the block time above.
    if (tick.showOnPanel) {
        panel->SetStartDiff(mainEnd, difference.difference);
        parts_->Console().SendConsoleCommand(ConsoleCommands::StartDifference(LaneNr, in.touches, difference.difference));
        TRunLane::SetChangeover(times.ForceTime, in.touches, difference.difference);
        if (tick.highlight)
            panel->SetStartDiffHighlight(mainEnd, true);
    }
    // The boards get the difference even when showOnPanel is false.
    parts_->Boards().StartDifference(difference);
    // The display software goes back to its standard layout after the time is shown.
    if (difference.shownOnBoards && parts_->SkorvidInUse() && settings_.DisplayMode != 0 && settings_.DisplayMode != 2)
        parts_->SwitchToStandardLayoutAfter(difference.displayMs);
}

// The lane boards' menu item and team points, the Ostrab day-time board, and
// the lane panels' start-difference timers.
#include "shell/Unit1.h"

#include "boards/BoardHub.h"
#include "boards/DisplayLibraryDriver.h"
#include "boards/LaneBoards.h"
#include "boards/StartDifference.h"
#include "race/LaneUnit.h"
#include "race/TimeRecordRules.h"
#include "timing/ConsoleCommands.h"
#include "timing/ConsoleLink.h"
#include "timing/ConsoleLinkController.h"

#include <QAction>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>

void TForm1::ConnectBoardControls()
{
    connect(Deactivatedisplayboard1, &QAction::triggered, this,
            [this] { Deactivatedisplayboard1Click(Deactivatedisplayboard1); });
    for (QSpinBox* points : {TeamPointsHomeUD, TeamPointsGuestUD})
        connect(points, &QSpinBox::valueChanged, this, [this, points] { TeamPointsUDChanged(points); });
}

// The item is checked while the operator keeps the board output off.
void TForm1::Deactivatedisplayboard1Click(QObject*)
{
    const bool off = Deactivatedisplayboard1->isChecked();
    IntermissionControl1->setEnabled(!off);
    LaneBoards->SwitchOutput(!off);
    if (off)
        ClearDisplayBoards();
}

void TForm1::TeamPointsUDChanged(QObject*)
{
    LaneBoards->SendTeamPoints(TeamPointsHomeUD->value(), TeamPointsGuestUD->value());
}

void TForm1::SendTimeDateToOstrab(TTimeValue DayTime)
{
    Link().SendTimeDateToOstrab(DayTime);
}

void TForm1::StartDifferenceTimerFired(QObject* Sender, bool TurnEnd)
{
    auto* timer = qobject_cast<QTimer*>(Sender);
    const int lane = timer ? timer->property("Tag").toInt() : -1;
    const QString side = TurnEnd ? QStringLiteral("StartDiffTimeTurnTimer") : QStringLiteral("StartDiffTimeMainTimer");
    if (lane < 0 || lane >= RunLaneCount || !LanePanels[static_cast<size_t>(lane)]) {
        DebugLog(side + (TurnEnd ? QStringLiteral(" wrong lane number:") : QStringLiteral(" wrong Lanenumber:"))
                 + QString::number(lane));
        return;
    }
    DebugLog(side + (TurnEnd ? QStringLiteral(" lane number:") : QStringLiteral(" Lanenumber:"))
             + QString::number(lane));
    timer->stop();

    TLane& panel = *LanePanels[static_cast<size_t>(lane)];
    TRunLane& times = *Runs.Lane(lane);
    TStartDifferenceInputs in;
    in.lane = lane;
    in.turnEnd = TurnEnd;
    in.laneEnabled = panel.GetLaneEnabled();
    in.started = Runs.StartTime != NoRunTime;
    in.startAtTurnEnd = Runs.StartAtTurnEnd;
    in.touches = panel.GetTouches();
    in.eventTouches = Runs.Touches;
    in.blockTime = TRunLane::Changeover(times.BlockTime, in.touches);
    in.reference = in.touches == 0 ? Runs.StartTime : TRunLane::Touch(times.TouchpadTime, in.touches);
    in.highlighted = TurnEnd ? panel.GetStartDiffTurnHighlight() : panel.GetStartDiffMainHighlight();
    const TRaceEvent event = CurrentRaceEvent();
    in.stroke = event.Stroke;
    in.relayCount = event.RelayCount;
    in.raceRunning = ControllerState == TControllerState::RunningHeat;

    const TStartDifferenceTick tick = StartDifferenceTick(in, Settings);
    if (tick.kind == TStartDifferenceTick::Kind::BlockGauges) {
        if (!panel.GetStartDiffMainHighlight())
            panel.BlockTimeMainTimerTimer(&panel);
        if (!panel.GetStartDiffTurnHighlight())
            panel.BlockTimeTurnTimerTimer(&panel);
        return;
    }
    if (tick.kind != TStartDifferenceTick::Kind::Difference)
        return;
    const TStartDifference& difference = tick.difference;
    if (tick.showOnPanel) {
        if (TurnEnd)
            panel.SetStartDiffTurn(difference.difference);
        else
            panel.SetStartDiffMain(difference.difference);
        ConsoleLink->SendConsoleCommand(ConsoleCommands::StartDifference(lane, in.touches, difference.difference));
        TRunLane::SetChangeover(times.ForceTime, in.touches, difference.difference);
        if (tick.highlight) {
            if (TurnEnd)
                panel.SetStartDiffTurnHighlight(true);
            else
                panel.SetStartDiffMainHighlight(true);
        }
    }
    Boards->StartDifference(difference);
    // The display software goes back to its standard layout after the time is shown.
    if (difference.shownOnBoards && DisplayLibrary->SkorvidInUse() && Settings.DisplayMode != 0
        && Settings.DisplayMode != 2) {
        SwitchToStandardLayoutTimer->setInterval(std::max(0, difference.displayMs));
        SwitchToStandardLayoutTimer->start();
    }
}

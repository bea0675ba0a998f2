// The main window's lane refresh and running time: the lane panels show the
// run store, the running-time label follows the heat's clock.
#include "foundations/KeTools.h"
#include "platform/LocaleService.h"
#include "race/LaneRefresh.h"
#include "boards/BoardHub.h"
#include "race/LaneUnit.h"
#include "shell/Unit1.h"
#include "timing/ConsoleLink.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

// Refreshes the panel first and builds the board event from it afterwards, so the boards get the
// new values. A lane number out of range or without a panel does nothing.
void TForm1::UpdateLane(int LaneNr)
{
    TLane* panel = LaneNr >= 0 && LaneNr < RunLaneCount ? LanePanels[static_cast<size_t>(LaneNr)] : nullptr;
    if (!panel)
        return;
    const bool changed = RefreshLanePanel(Runs, LaneNr, *panel, Settings);
    TLaneTime event;
    event.lane = BoardLaneOf(LaneNr, *panel, Runs.Touches);
    event.changed = changed;
    if (Settings.DisplayMode != 0 && Settings.DisplayMode != 2) {
        // Rank-ordered boards: lanes sharing this place and touch count take
        // consecutive lines, this lane the last of them.
        int sharing = 0;
        // The count takes in this lane too when it is shown. With three lanes on place 2 and the
        // same touches, sharing is 3 and the line is 2 + 3 - 1 = 4.
        for (int lane = 0; lane < RunLaneCount; ++lane) {
            const TLane* other = LanePanels[static_cast<size_t>(lane)];
            if (other && LaneVisible(lane) && other->GetRank() == event.lane.place
                && other->GetTouches() == event.lane.touches)
                ++sharing;
        }
        // Without a match, as for a hidden lane, the event keeps its default rankLine.
        if (sharing > 0)
            event.rankLine = event.lane.place + sharing - 1;
    }
    Boards->LaneTime(event);
}

void TForm1::UpdateAllLanes()
{
    for (int lane = 0; lane < RunLaneCount; ++lane)
        if (LaneVisible(lane))
            UpdateLane(lane);
}

void TForm1::RunTimeTimerTimer(QObject*)
{
    // The clock is measured on the console's day time, and the start time is subtracted from it
    // further down.
    const TTimeValue ConsoleDayTime = ConsoleLink->ConsoleDayTimeNow();
    TRunningInputs in;
    in.hasStart = Runs.StartTime != NoRunTime;
    in.finished = Runs.Finished;
    in.consoleOperational = ConsoleLink->Operational();
    in.consolePortOpen = in.consoleOperational;
    in.controllerState = ControllerState;
    in.simulator = Settings.EnableSimulator;
    in.automaticPort = Settings.TimingComPort == 0;
    in.handTimerProgram = ConsoleLink->HandTimerRunsProgram();

    const platform::LocaleSeparators separators = platform::localeSeparators();
    const auto runTimeText = [&](TTimeValue time) {
        return QString::fromLatin1(KeTools::FormatTimeMode(time, Settings.PrecisionRuntime, 0,
            separators.timeSeparator.toLatin1(), separators.decimalSeparator.toLatin1(), false,
            Settings.TimeInSecondsMode));
    };
    // Three cases: a running clock shows the time since the start, a heat that is ready or running
    // without a clock shows zero, and any other state clears the label.
    if (HeatClockRuns(in)) {
        const TTimeValue runTime = KeTools::DayTimeDiff(ConsoleDayTime, Runs.StartTime);
        RunTimeL->setText(runTimeText(runTime));
        // The boards get the touch count of the leading lane; places in LanePanels without a panel
        // are skipped.
        int mostTouches = 0;
        for (const TLane* panel : LanePanels)
            if (panel)
                mostTouches = std::max(mostTouches, panel->GetTouches());
        Boards->RunningTime({ TRunningTime::Phase::Running, runTime, mostTouches, RunTimeL->text() });
    } else if (ControllerState == TControllerState::ReadyForStart || ControllerState == TControllerState::RunningHeat) {
        RunTimeL->setText(runTimeText(0));
        Boards->RunningTime({ TRunningTime::Phase::Ready, 0, 0, RunTimeL->text() });
    } else {
        // An empty label and kNoTime tell a stopped clock from one that stands ready at zero.
        RunTimeL->clear();
        Boards->RunningTime({ TRunningTime::Phase::Stopped, kNoTime, 0, QString() });
    }
}

// Connects the timers, buttons and menu action of race control, each handing itself over as the
// sender. To be run once, after these objects exist: a second run would connect them again and one
// click would call its handler twice.
void TForm1::ConnectRaceControl()
{
    connect(RunTimeTimer, &QTimer::timeout, this, [this] { RunTimeTimerTimer(RunTimeTimer); });
    connect(EndHeatBClickDelayTimer, &QTimer::timeout, this,
            [this] { EndHeatBClickDelayTimerTimer(EndHeatBClickDelayTimer); });
    connect(ManualStartB, &QPushButton::clicked, this, [this] { ManualStartBClick(ManualStartB); });
    connect(CorrectStarttime1, &QAction::triggered, this, [this] { CorrectStarttime1Click(CorrectStarttime1); });
    connect(EndHeatB, &QPushButton::clicked, this, [this] { EndHeatBClick(EndHeatB); });
    connect(FalseStartB, &QPushButton::clicked, this, [this] { FalseStartBClick(FalseStartB); });
}

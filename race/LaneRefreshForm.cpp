// The main window's lane refresh and running time: the lane panels show the
// run store, the running-time label follows the heat's clock.
#include "foundations/KeTools.h"
#include "platform/LocaleService.h"
#include "race/LaneRefresh.h"
#include "boards/DisplayOutputs.h"
#include "race/LaneUnit.h"
#include "shell/Unit1.h"
#include "timing/ConsoleLink.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

void TForm1::UpdateLane(int LaneNr)
{
    TLane* panel = LaneNr >= 0 && LaneNr < RunLaneCount ? LanePanels[static_cast<size_t>(LaneNr)] : nullptr;
    if (!panel)
        return;
    RefreshLanePanel(Runs, LaneNr, *panel, Settings);
    DisplayOutputs->UpdateVEXL();
    DisplayOutputs->UpdateCalypso();
    DisplayOutputs->UpdateColorado();
}

void TForm1::UpdateAllLanes()
{
    for (int lane = 0; lane < RunLaneCount; ++lane)
        if (LaneVisible(lane))
            UpdateLane(lane);
}

void TForm1::RunTimeTimerTimer(QObject*)
{
    ConsoleDayTime = KeTools::DayTimeAdd(KeTools::GetDayTime(), ConsoleTimeOffset);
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
    if (HeatClockRuns(in)) {
        RunTimeL->setText(runTimeText(KeTools::DayTimeDiff(ConsoleDayTime, Runs.StartTime)));
    } else if (ControllerState == TControllerState::ReadyForStart || ControllerState == TControllerState::RunningHeat) {
        RunTimeL->setText(runTimeText(0));
        DisplayOutputs->UpdateVEXL();
    } else {
        RunTimeL->clear();
        DisplayOutputs->UpdateVEXL();
    }
}

void TForm1::ConnectRaceControl()
{
    connect(RunTimeTimer, &QTimer::timeout, this, [this] { RunTimeTimerTimer(RunTimeTimer); });
    connect(EndHeatBClickDelayTimer, &QTimer::timeout, this,
            [this] { EndHeatBClickDelayTimerTimer(EndHeatBClickDelayTimer); });
    connect(ManualStartB, &QPushButton::clicked, this, [this] { ManualStartBClick(ManualStartB); });
    connect(CorrectStarttime1, &QAction::triggered, this, [this] { CorrectStarttime1Click(CorrectStarttime1); });
}

// The main window's lane refresh and running time: the lane panels show the
// run store, the running-time label follows the heat's clock.
#include "foundations/KeTools.h"
#include "platform/LocaleService.h"
#include "race/LaneRefresh.h"
#include "boards/DisplayOutputs.h"
#include "boards/RaceBoards.h"
#include "race/LaneUnit.h"
#include "shell/Unit1.h"
#include "timing/ConsoleLink.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

// The display library's kinds of time: the ready heat's zero, the running
// time, a lane's result.
constexpr int ReadyTimeKind = 0;
constexpr int RunningTimeKind = 1;
constexpr int LaneResultKind = 6;

} // namespace

void TForm1::UpdateLane(int LaneNr)
{
    TLane* panel = LaneNr >= 0 && LaneNr < RunLaneCount ? LanePanels[static_cast<size_t>(LaneNr)] : nullptr;
    if (!panel)
        return;
    const bool changed = RefreshLanePanel(Runs, LaneNr, *panel, Settings);
    const int place = panel->GetRank();
    const int touches = panel->GetTouches();
    const TTimeValue total = panel->GetTotalTime();
    if (changed && SkorvidInUse()) {
        const LaneStatus status = panel->GetStatus();
        if (total > 0 && status == LaneStatus {} && panel->GetLaneEnabled())
            SkorvidCompetitorTime(LaneNr, LaneResultKind, total, place, touches, 0);
        else
            SkorvidCompetitorTime(LaneNr, LaneResultKind, -1 - static_cast<int>(status), -1, 0, 0);
    }
    DisplayOutputs->UpdateVEXL();

    const bool finished = touches >= Runs.Touches;
    if (Settings.DisplayMode != 0 && Settings.DisplayMode != 2) {
        // Rank-ordered boards: lanes sharing this place and touch count take
        // consecutive lines, this lane the last of them.
        int sharing = 0;
        for (int lane = 0; lane < RunLaneCount; ++lane) {
            const TLane* other = LanePanels[static_cast<size_t>(lane)];
            if (other && LaneVisible(lane) && other->GetRank() == place && other->GetTouches() == touches)
                ++sharing;
        }
        if (sharing > 0)
            RaceBoards->ShowResultOnScoreboards(place + sharing - 1, LaneNr, finished, place, total);
    } else {
        RaceBoards->ShowLaneOnScoreboards(LaneNr, true, total, finished, place);
    }
    RaceBoards->UpdateClassification();
}

void TForm1::UpdateAllLanes()
{
    for (int lane = 0; lane < RunLaneCount; ++lane)
        if (LaneVisible(lane))
            UpdateLane(lane);
}

void TForm1::RunTimeTimerTimer(QObject*)
{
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
    if (HeatClockRuns(in)) {
        const TTimeValue runTime = KeTools::DayTimeDiff(ConsoleDayTime, Runs.StartTime);
        RunTimeL->setText(runTimeText(runTime));
        int mostTouches = 0;
        for (const TLane* panel : LanePanels)
            if (panel)
                mostTouches = std::max(mostTouches, panel->GetTouches());
        SkorvidCompetitorTime(1, RunningTimeKind, runTime, -1, mostTouches, 0);
    } else if (ControllerState == TControllerState::ReadyForStart || ControllerState == TControllerState::RunningHeat) {
        RunTimeL->setText(runTimeText(0));
        SkorvidCompetitorTime(1, ReadyTimeKind, 0, -1, 0, 0);
        DisplayOutputs->UpdateVEXL();
    } else {
        RunTimeL->clear();
        SkorvidCompetitorTime(1, RunningTimeKind, -1, -1, 0, 0);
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
    connect(EndHeatB, &QPushButton::clicked, this, [this] { EndHeatBClick(EndHeatB); });
    connect(FalseStartB, &QPushButton::clicked, this, [this] { FalseStartBClick(FalseStartB); });
}

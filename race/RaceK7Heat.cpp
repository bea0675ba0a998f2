// Race control's heat printout on the console's printer: the heat read once
// from the run, the lane panels and the selected rows, and its lines sent to
// the printer that prints now.
#include "race/RaceController.h"

#include "database/CompetitionDatabase.h"
#include "race/EndOfHeatRules.h"
#include "race/RaceParts.h"
#include "settings/Settings.h"
#include "timing/ConsoleLink.h"

#include <QScopeGuard>

#include <algorithm>

// Without a database the event number and the heat number keep the defaults of TK7Heat; the run's
// state and the lanes are filled in all the same.
TK7Heat TRaceController::K7Heat() const
{
    TK7Heat heat;
    if (database_) {
        heat.eventNr = database_->EventADOTable.fieldOrEmpty(QStringLiteral("EventNr")).asInteger();
        heat.heatNumber = database_->HeatADOTable.fieldOrEmpty(QStringLiteral("HeatNumber")).asString();
    }
    heat.finished = Runs.Finished;
    heat.touches = Runs.Touches;
    heat.startTime = Runs.StartTime;
    // Both ends are clamped to the run store, so laneNr is a valid index into Runs.Lanes. With
    // CountLanesFrom 1 and NumberOfLanes 8 the loop reads lanes 1 to 8.
    const int first = std::max(0, settings_.CountLanesFrom);
    const int last = std::min(RunLaneCount, settings_.CountLanesFrom + settings_.NumberOfLanes);
    for (int laneNr = first; laneNr < last; ++laneNr) {
        const TRaceLane* panel = lane(laneNr);
        if (!panel)
            continue;
        TK7Lane k7;
        k7.lane = laneNr;
        k7.enabled = panel->GetLaneEnabled();
        k7.place = panel->GetRank();
        k7.status = panel->GetStatus();
        k7.laneId = panel->GetLaneID();
        k7.totalTimeText = panel->GetTotalTimeText();
        const TRunLane& run = Runs.Lanes[static_cast<size_t>(laneNr)];
        // The touch-pad helper takes the touch count as it is, the manual one takes one less: at 4
        // touches they are asked for 4 and 3.
        k7.touchpadTime = TRunLane::Touch(run.TouchpadTime, Runs.Touches);
        k7.manualTime = GetManualButtonTime(run, Runs.Touches - 1);
        heat.lanes << k7;
    }
    return heat;
}

void TRaceController::PrintHeatOnK7(const TK7Lines& lines)
{
    if (printingHeatOnK7_) {
        log(QStringLiteral("Heat printout on the console printer ignored: another one is being sent"));
        return;
    }
    TConsoleLink& console = parts_->Console();
    if (PrinterRoute(console.Operational(), settings_.TimingComPort == 0, parts_->ConsolePortOpen(),
            console.HandTimerRunsProgram())
        == TPrinterRoute::None)
        return;

    // Counts the touch-pad rows a lane has at exactly this day time; an empty result counts as 0.
    const TK7TouchpadRows touchpadRows = [this](int laneId, TTimeValue dayTime) {
        const platform::RowSet rows = query(
            QStringLiteral("SELECT COUNT(Times.ID) FROM Times WHERE Times.LaneID=? AND Times.Channel='T' AND "
                           "Times.DayTime=?"),
            { laneId, dayTime });
        return rows.isEmpty() ? 0 : rows.value(0, 0).asInteger();
    };
    // All lines are composed before the first is sent, so events let in during sending cannot
    // change this printout.
    const QList<QByteArray> printed = lines(K7Heat(), touchpadRows);

    printingHeatOnK7_ = true;
    // The guard clears the flag however sending ends, by an exception too; a flag left set would
    // block every later printout.
    const auto sent = qScopeGuard([this] { printingHeatOnK7_ = false; });
    SendPrinterLines(printed);
}

/*
 * Translates race events into lines for the lane boards and sends them through the console link,
 * which is fetched anew at each use. Lane statuses go either to the lane's own board or, in rank
 * order, to the boards from the last position up, with a counter passed from call to call. A
 * backstroke start switches the board output off and starts the reactivation timer, whose handler
 * blanks the boards and switches the output on again. Ranked heats are passed on to the commands
 * object set by SetHeatResults.
 */
#include "boards/LaneBoards.h"

#include "boards/LaneBoardAddress.h"
#include "boards/LaneBoardLines.h"
#include "boards/LumarCommands.h"
#include "database/CompetitionDatabase.h"
#include "foundations/RaceLane.h"
#include "foundations/Runs.h"
#include "settings/Settings.h"
#include "timing/ConsoleCommands.h"
#include "timing/ConsoleLink.h"

#include <QTimer>

TLaneBoards::TLaneBoards(std::function<TConsoleLink&()> console, const TSettings& settings, const TRuns& runs,
                         Lanes lanes, QTimer& reactivate)
    : console_(std::move(console))
    , settings_(settings)
    , runs_(runs)
    , lanes_(std::move(lanes))
    , reactivate_(reactivate)
    , printer_([this](const QByteArray& line) {
        // this-> is needed because the constructor's parameter of the same name hides the member
        // function.
        if (this->console().Operational())
            this->console().SendConsoleCommand(line);
    })
{
    // The connection captures this and has no context object, so this object must live as long as
    // the timer can fire.
    QObject::connect(&reactivate_, &QTimer::timeout, [this] { ReactivateDisplayTimerTimer(); });
}

bool TLaneBoards::laneShown(int lane) const
{
    // The upper end is exclusive: counting 8 lanes from 1 shows lanes 1 to 8, counting 10 from 0
    // shows 0 to 9.
    return lane >= settings_.CountLanesFrom && lane < settings_.CountLanesFrom + settings_.NumberOfLanes;
}

void TLaneBoards::ClearLines()
{
    if (!console().Operational())
        return;
    console().SendConsoleCommand(LaneBoardLines::ClearAll());
    console().SendConsoleCommand(LaneBoardLines::BlankRunningTimeBoard());
    for (int position = 0; position < settings_.NumberOfLanes; ++position)
        console().SendConsoleCommand(LaneBoardLines::BlankBoard(LumarAddress(position)));
}

void TLaneBoards::SwitchOutput(bool on)
{
    console().SendConsoleCommand(ConsoleCommands::BoardsOn(on));
}

void TLaneBoards::ReactivateDisplayTimerTimer()
{
    // Stopping makes the timer single-shot and lets StartDifference see by isActive that the next
    // start is a new one.
    reactivate_.stop();
    // The start times are blanked while the output is still off, before the console's own output
    // returns.
    ClearLines();
    SwitchOutput(true);
}

// Rank-ordered statuses: on rank-ordered boards, and on lane-ordered ones
// once a finished heat's ranking is shown.
bool TLaneBoards::rankOutput() const
{
    const int mode = settings_.DisplayMode;
    return (mode != 0 && mode != 2)
        || (settings_.ShowRankingAfterHeatFinished && settings_.SendResultIfHeatFinished && runs_.Finished);
}

int TLaneBoards::SendLaneStatusToLumar(int lane, LaneStatus status, int counter)
{
    if (!console().Operational() || status == LaneStatus::None)
        return counter;
    // In lane order each status has its own board, so the counter stays as it is.
    if (!rankOutput()) {
        if (laneShown(lane))
            console().SendConsoleCommand(
                LaneBoardLines::StatusLine(LumarAddress(lane - settings_.CountLanesFrom), status));
        return counter;
    }
    // Modes 4 to 6 show no status lines.
    const int mode = settings_.DisplayMode;
    if (mode != 0 && mode != 1 && mode != 2 && mode != 3)
        return counter;
    // With 8 positions the first status goes to position 7 ('H'), the second to 6 ('G'). Once the
    // positions are used up nothing is sent, but the count goes on.
    const int position = settings_.NumberOfLanes - 1 - counter;
    if (position >= 0)
        console().SendConsoleCommand(LaneBoardLines::RankedStatusLine(LumarAddress(position), status, lane,
                                                                     settings_.DisplayDigits == 8));
    return counter + 1;
}

void TLaneBoards::SendLaneStatusesToLumar()
{
    int counter = 0;
    // Both an empty lookup function and a lane without a panel give null and are passed over.
    for (int lane = settings_.CountLanesFrom; laneShown(lane); ++lane)
        if (const TRaceLane* panel = lanes_ ? lanes_(lane) : nullptr;
            panel && panel->GetStatus() != LaneStatus::None)
            counter = SendLaneStatusToLumar(lane, panel->GetStatus(), counter);
}

void TLaneBoards::SendLaneStatusesOfHeatToLumar(CompetitionDatabase& database, int heatId)
{
    const platform::RowSet rows = database.SendSQLQry(
        QStringLiteral("SELECT LaneNr, Status FROM Lanes WHERE HeatID=? AND Status IS NOT NULL AND Status<>'' "
                       "ORDER BY LaneNr"),
        {heatId});
    int counter = 0;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QString text = rows.value(row, 1).asString();
        // Text that matches none of the three statuses sends nothing and uses up no board in rank
        // order.
        for (const LaneStatus status : {LaneStatus::DSQ, LaneStatus::DNF, LaneStatus::DNS})
            if (text == LaneStatusText(status))
                counter = SendLaneStatusToLumar(rows.value(row, 0).asInteger(), status, counter);
    }
}

void TLaneBoards::SendTeamPoints(int home, int guest)
{
    if (settings_.ShowTeamPoints && console().Operational())
        console().SendConsoleCommand(ConsoleCommands::TeamPoints(settings_.ShowTeamPointsAddress, home, guest));
}

void TLaneBoards::ClearTeamPoints()
{
    // Unlike sending, blanking does not ask for the setting, so points still on the board can be
    // removed after it is switched off.
    if (console().Operational())
        console().SendConsoleCommand(ConsoleCommands::TeamPointsBlank(settings_.ShowTeamPointsAddress));
}

void TLaneBoards::BoardsCleared(const TBoardsCleared& event)
{
    if (event.consoleOperational)
        ClearLines();
}

void TLaneBoards::LaneStatusChanged(const TLaneStatusChanged&)
{
    // All statuses are sent again, not just the changed one: in rank order a new status on lane 2
    // takes the last board and moves that of lane 5 one position down.
    if (settings_.SendStatusToDisplayBoard)
        SendLaneStatusesToLumar();
}

// A backstroke start difference goes to the lane boards themselves: the
// console's own output is switched off while they show it (the first lane
// of a start does that and sends its line three times), and the printer
// gets it.
void TLaneBoards::StartDifference(const TStartDifference& event)
{
    if (!event.backstroke)
        return;
    if (event.shownOnBoards) {
        int repeats = 1;
        // While the timer runs, further lanes of the same start send their line once and do not
        // restart it, so the display time counts from the first lane. With no race running or no
        // display time the output stays on.
        if (event.raceRunning && !reactivate_.isActive() && event.displayMs > 0) {
            reactivate_.setInterval(event.displayMs);
            reactivate_.start();
            SwitchOutput(false);
            repeats = 3;
        }
        if (laneShown(event.lane)) {
            const QByteArray line = LaneBoardLines::StartDifference(
                LumarAddress(event.lane - settings_.CountLanesFrom), event.difference);
            for (int i = 0; i < repeats; ++i)
                console().SendConsoleCommand(line);
        }
    }
    // The printer line does not depend on the boards: it goes out for lanes that are not shown as
    // well.
    printer_(ConsoleCommands::StartDifferencePrint(event.lane, event.turnEnd, event.difference));
}

void TLaneBoards::HeatRanked(const THeatRanked& event)
{
    // Until SetHeatResults has set a target, ranked heats are ignored.
    if (results_)
        results_->HeatRanked(event);
}

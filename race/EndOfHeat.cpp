// The end of a heat and the false start, asked for by the operator, the
// keyboard, the automatic end of heat and the false-start detection. The
// decisions are those of race/EndOfHeatRules.h; this file applies them to the
// window, the database, the console and the neighbours.
#include "boards/BoardHub.h"
#include "boards/DisplayOutputs.h"
#include "database/CompetitionDatabase.h"
#include "database/NavigationControl.h"
#include "foundations/KeFunctions.h"
#include "foundations/KeTools.h"
#include "platform/AppException.h"
#include "platform/MessageBoxService.h"
#include "platform/PumpingWait.h"
#include "race/EndOfHeatRules.h"
#include "race/HeatHandOver.h"
#include "race/LaneUnit.h"
#include "shell/MainWindowLayout.h"
#include "shell/Unit1.h"
#include "timing/ConsoleCommands.h"
#include "timing/ConsoleLink.h"
#include "timing/HandTimerLink.h"

#include <QComboBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace {

// Texts of the main window's table.
constexpr int FalseStartQuestionText = 74;
constexpr int FalseStartCaptionText = 75;
constexpr int NotAllFinishedText = 100;
constexpr int NotAllFinishedCaptionText = 101;

// How long the end of heat waits for the console to report the stopped race.
constexpr int RaceStoppedWaitMs = 500;


// Puts a combo box back on an entry without its change signal, so that code reacting to a
// selection does not run again because of the correction.
void selectQuietly(QComboBox* box, int index)
{
    // A box that already shows the entry is left alone. The blocker further down lasts until the
    // function returns, so the box's signals work again for the operator's next choice.
    if (box->currentIndex() == index)
        return;
    const QSignalBlocker block(box);
    box->setCurrentIndex(index);
}

} // namespace

// Guards and reports around EndHeat, which does the work. An exception derived from std::exception
// is turned into ErrorText, logged and shown, so it does not escape into the event loop.
void TForm1::EndHeatBClick(QObject* Sender)
{
    // Ctrl+E, the delay timer or a change of heat arriving while this end of
    // heat waits for the operator or the console would end the heat twice.
    if (EndingHeat) {
        DebugLog(QStringLiteral("End Heat Clicked: the heat is being ended already"));
        return;
    }
    // The flag falls back to its old value on every way out, an exception included, so a failed
    // end can be tried again. It lives as long as the function, so it is still set while the error
    // box is open.
    const QScopedValueRollback<bool> ending(EndingHeat, true);
    try {
        EndHeat(Sender);
        return;
    } catch (const std::exception& error) {
        ErrorText = unknownErrorText(QStringLiteral("TForm1::EndHeatBClick")) + QLatin1Char(' ')
            + QString::fromLocal8Bit(error.what());
    }
    DebugLog(ErrorText);
    ShowMessageBox(ErrorText, QString(), platform::MB_OK);
}

// Ends the running heat in a fixed order: confirm, settle the lane statuses, store them, rank,
// log, mark the heat finished, stop the race, then hand the result on. Call it through
// EndHeatBClick, because the question and the wait for the console both let other events in.
void TForm1::EndHeat(QObject* Sender)
{
    if (Runs.StartTime == NoRunTime) {
        DebugLog(QStringLiteral("End Heat Clicked: No start or already finished"));
        return;
    }
    // The question comes up when some lane has not finished. Any answer but Yes leaves before the
    // printer, the panels or the database have been touched.
    if (!AllLanesFinished()
        && ShowMessageBox(Messages[NotAllFinishedText], Messages[NotAllFinishedCaptionText],
                          platform::MB_YESNO | platform::MB_ICONQUESTION)
            != platform::IDYES) {
        // A change of event or heat that asked for the end is taken back.
        if (Navigation) {
            // Navigation still holds the event and heat in force before the change, so its indexes
            // are the ones to show again.
            selectQuietly(EventComboBox, Navigation->Navigator().Index(TNavLevel::Event));
            selectQuietly(HeatComboBox, Navigation->Navigator().Index(TNavLevel::Heat));
        }
        return;
    }
    DebugLog(QStringLiteral("End Heat Clicked: StartTime:")
             + QString::fromLatin1(KeTools::FormatTimeLocal(Runs.StartTime, 4, 13)));
    const QByteArray blank = ConsoleCommands::PrinterLine(" ");
    SendPrinterLines({ blank, blank, ConsoleCommands::PrinterRule() });

    EnableNavigation();
    EndHeatB->setEnabled(false);
    Runs.Finished = true;

    // Gathers the lanes whose status changes, so that the panels are settled first and the
    // database is written in one pass afterwards.
    QList<QPair<int, LaneStatus>> statuses;
    // Lane numbers start at CountLanesFrom and stay within the panel array: from 1 with 8 lanes
    // gives 1 to 8, from 0 with 10 gives 0 to 9. A start below zero is raised to 0, and an end
    // past RunLaneCount is cut off.
    for (int lane = std::max(0, Settings.CountLanesFrom);
         lane < std::min(RunLaneCount, Settings.CountLanesFrom + Settings.NumberOfLanes); ++lane) {
        TLane* panel = LanePanels[static_cast<size_t>(lane)];
        if (!panel)
            continue;
        // An empty result means the lane keeps the status it has; it is then neither set on the
        // panel nor stored.
        const std::optional<LaneStatus> status = EndOfHeatStatus(panel->GetStatus(), panel->GetLaneEnabled(),
                                                                 panel->GetTouches(), panel->GetMaxTouches());
        if (!status)
            continue;
        panel->SetStatus(*status);
        statuses << qMakePair(lane, *status);
    }
    StoreLaneStatuses(statuses);
    // Lanes that did not finish are no longer placed.
    UpdateLaneRanks();
    // Logged after the ranking, so the places written are those that count without the unfinished
    // lanes.
    LogHeatOutcome();

    if (Database && Database->isOpen()) {
        SendSQLCmd(QStringLiteral("UPDATE Heat SET Finished=1 WHERE ID=?"), { Runs.HeatID });
        Database->HeatADOTable.refresh();
    }

    // Taken before the stop. The link is asked again for the inputs below, since the wait runs the
    // message loop and the answer can change meanwhile.
    const bool operational = ConsoleLink->Operational();
    switch (DecideRaceStop(operational, ControllerState, Settings.EnableSimulator,
                           ConsoleLink->HandTimerRunsProgram())) {
    // The state is not set here: the console's own notice changes ControllerState. When the wait
    // times out the end of heat goes on regardless, with the state as it then is.
    case TRaceStop::StopAndWait:
        ConsoleLink->SendConsoleCommand(ConsoleCommands::StopRace());
        WaitForRaceStopped();
        break;
    // No console notice is awaited on this path, so the state is set and the boards are told
    // directly.
    case TRaceStop::StopHere:
        ControllerState = TControllerState::RaceStopped;
        Boards->RaceStopped({});
        break;
    case TRaceStop::AlreadyStopped:
    case TRaceStop::LeaveAsIs:
        break;
    }

    // Everything the decision depends on is collected after the race stop, so that it sees the
    // state the stop led to.
    TAfterEndOfHeatInputs in;
    in.consoleOperational = ConsoleLink->Operational();
    in.state = ControllerState;
    in.splashSendStatusAutomatic = Settings.SplashSendStatusAutomatic;
    in.hyTekAutoResult = Settings.HyTekAutoResult;
    in.printAfterEndHeat = Settings.PrintProtocolAfterEndHeat;
    in.useK7ForPrint = Settings.UseK7ForPrintResult;
    in.jumpToNextHeat = Settings.JumpToNextHeatAfterEndHeat;
    in.endHeatAutomatic = Settings.EndHeatAutomatic;
    in.showRankingAfterHeat = Settings.ShowRankingAfterHeatFinished;
    in.sendResultIfFinished = Settings.SendResultIfHeatFinished;
    in.displayMode = Settings.DisplayMode;
    // A timer that does not exist counts as inactive.
    in.avoidLumarDayTimeActive = AvoidLumarDayTimeOnRaceStoped && AvoidLumarDayTimeOnRaceStoped->isActive();
    const TAfterEndOfHeat next = DecideAfterEndOfHeat(in);

    // The two ids come from the tables' current rows, so this has to run before the jump to the
    // next heat.
    if (next.announceToSplash && Database && Database->isOpen()) {
        const int lenEventId = Database->EventADOTable.field(QStringLiteral("Len_EventID")).asInteger();
        const int lenHeatId = Database->HeatADOTable.field(QStringLiteral("LEN_HeatID")).asInteger();
        HeatHandOver->AnnounceToSplash(lenEventId, lenHeatId);
    }
    if (next.hyTekResultFile)
        HeatHandOver->WriteHyTekResultFile();
    if (next.print == THeatPrint::ConsolePrinter)
        HeatHandOver->PrintHeatOnConsolePrinter(Sender);
    else if (next.print == THeatPrint::Report)
        HeatHandOver->PrintHeatReport();
    // Has to precede the jump, so that the code run from there already finds the race stopped.
    if (next.forceStopped)
        ControllerState = TControllerState::RaceStopped;
    // EndingHeat is still set here, so a call to EndHeatBClick during the jump returns at once.
    if (next.jumpToNextHeat)
        NHeatButtonClick(this);
    if (next.jumpRefused)
        DebugLogFile.Write(QStringLiteral("Wrong Controller state: Could not jump to next heat"));
    if (next.clearBoards)
        ClearDisplayBoards();
    if (next.rankingToLaneBoards)
        Boards->HeatRanked({ Runs.HeatID, true });
}

// The heat as it ended, lane by lane: what the operator saw on the panels.
void TForm1::LogHeatOutcome()
{
    for (int lane = std::max(0, Settings.CountLanesFrom);
         lane < std::min(RunLaneCount, Settings.CountLanesFrom + Settings.NumberOfLanes); ++lane) {
        const TLane* panel = LanePanels[static_cast<size_t>(lane)];
        if (!panel)
            continue;
        DebugLog(QStringLiteral("End of heat: Lane=%1 Place=%2 Touches=%3 Time=%4 Status=%5 Enabled=%6")
                     .arg(lane)
                     .arg(panel->GetRank())
                     .arg(panel->GetTouches())
                     .arg(panel->GetTotalTime())
                     .arg(static_cast<int>(panel->GetStatus()))
                     .arg(panel->GetLaneEnabled() ? 1 : 0));
    }
}

// Waits, with the message loop running, until the console's race-state
// notice has taken the race out of its running state, at most half a second
// on the monotonic clock.
void TForm1::WaitForRaceStopped()
{
    // The wait ends on any state other than RunningHeat, but the check after it accepts
    // RaceStopped alone. A different state or a timeout is logged and is not treated as an error.
    platform::waitPumping(RaceStoppedWaitMs, [this] { return ControllerState != TControllerState::RunningHeat; });
    if (ControllerState != TControllerState::RaceStopped)
        DebugLog(QStringLiteral("Did not receive correct ControllerState yet!"));
}

// Picks one route for the whole list and sends the lines in order. Without a route they are
// dropped silently, so callers need not check for a printer.
void TForm1::SendPrinterLines(const QList<QByteArray>& lines)
{
    switch (PrinterRoute(ConsoleLink->Operational(), Settings.TimingComPort == 0, ConsolePortOpen(),
                         ConsoleLink->HandTimerRunsProgram())) {
    case TPrinterRoute::Console:
        for (const QByteArray& line : lines)
            ConsoleLink->SendConsoleCommand(line);
        break;
    case TPrinterRoute::HandTimer:
        for (const QByteArray& line : lines)
            HandTimer->SendString(line);
        break;
    case TPrinterRoute::None:
        break;
    }
}

void TForm1::StoreLaneStatuses(const QList<QPair<int, LaneStatus>>& statuses)
{
    // Tested before the database, so that a heat without changed statuses does not log a missing
    // connection.
    if (statuses.isEmpty())
        return;
    if (!Database || !Database->isOpen()) {
        DebugLog(QStringLiteral("Lane statuses not stored, no database connection: %1 lanes").arg(statuses.size()));
        return;
    }
    for (const auto& [lane, status] : statuses)
        SetLaneStatusInDatabase(lane, status);
}

// Takes the run back after a false start: resets the run, invalidates its times, clears the panels
// and statuses, and opens navigation again. Panels and run are reset even without a database.
void TForm1::FalseStartBClick(QObject*)
{
    try {
        if (ShowMessageBox(Messages[FalseStartQuestionText], Messages[FalseStartCaptionText],
                           platform::MB_YESNO | platform::MB_ICONQUESTION)
            != platform::IDYES)
            return;
        // Logged ahead of ResetRun, so the line carries the start time of the run being given up.
        DebugLog(QStringLiteral("False Start pressed! StartTime:") + QString::number(Runs.StartTime));
        SendPrinterLines({ ConsoleCommands::PrinterRule() });

        ResetRun();
        ClearFirstBlockTimes();
        UpdateAllLanes();

        if (Database && Database->isOpen()) {
            // Every valid time of the heat becomes invalid; no row is deleted.
            SendSQLCmd(QStringLiteral("UPDATE Times SET Status='I' WHERE Status='V' "
                                      "AND LaneID IN (SELECT ID FROM Lanes WHERE HeatID=?)"),
                       { Runs.HeatID });
            // Takes back the Finished=1 that EndHeat writes, so the heat counts as open again.
            SendSQLCmd(QStringLiteral("UPDATE Heat SET Finished=0 WHERE ID=?"), { Runs.HeatID });
            Database->HeatADOTable.refresh();
            // Both tables may hold rows read before the update, so they are queried anew; one that
            // is not active is skipped.
            for (platform::DataSet* table : { &Database->TimesADOTable, &Database->LanesADOTable })
                if (table->isActive())
                    table->requery();
        }

        for (TLane* panel : LanePanels)
            if (panel)
                panel->ClearLane();
        // DSQ, DNF and DNS of every lane of the heat go as well: one statement for all 33 lanes.
        if (Database && Database->isOpen())
            SendSQLCmd(QStringLiteral("UPDATE Lanes SET Status=NULL WHERE HeatID=?"), { Runs.HeatID });
        else
            DebugLog(QStringLiteral("Lane statuses not cleared, no database connection"));
        EnableNavigation();
        // Comes last, so the devices get the heat after its times and statuses have been cleared.
        // Either a working console or a hand timer running the program is enough.
        if (ConsoleLink->Operational() || ConsoleLink->HandTimerRunsProgram())
            DisplayOutputs->SendHeatToDevices();
        return;
    } catch (const std::exception& error) {
        ErrorText = unknownErrorText(QStringLiteral("TForm1::FalseStartBClick")) + QLatin1Char(' ')
            + QString::fromLocal8Bit(error.what());
    }
    DebugLog(ErrorText);
    ShowMessageBox(ErrorText, QString(), platform::MB_OK);
}

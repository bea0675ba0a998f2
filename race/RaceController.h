#pragma once

#include "foundations/TimeValue.h"
#include "platform/LogSink.h"
#include "platform/RowSet.h"
#include "foundations/ControllerState.h"
#include "foundations/LaneStatus.h"
#include "foundations/K7Heat.h"
#include "race/KeptTimes.h"
#include "race/LivePlaces.h"
#include "race/RaceControl.h"
#include "race/VideoFinishWarnings.h"
#include "foundations/Runs.h"
#include "timing/ConsoleNoticeSink.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <array>
#include <memory>

class CompetitionDatabase;
class KeLog;
class TMainTexts;
class TRaceLane;
class TRaceParts;
class TRaceView;
struct TRaceEvent;
struct TSettings;
struct TTimeRecord;

// Race control: the run of the heat being timed, the race state, and what
// happens to them. One time record from any source becomes the run store's
// entry, the lane panel's time and a stored row of Times; the start, the false
// start and the end of heat change the run, the panels, the database, the
// console and the boards; the console's notices arrive through
// TConsoleNoticeSink. The rules are the plain functions of race/*Rules.h;
// this class applies them.
//
// It lives as long as the program. The window attaches its view and the
// parts it hands out (the console link, the boards, the devices, the
// hand-over) while it lives, and detaches them when it goes; nothing may
// reach race control while it is detached. Everything runs on the GUI thread.
class TRaceController final : public TRaceControl, public TConsoleNoticeSink {
public:
    // The settings record, the text table, the database slot (it may be
    // empty or replaced), the last error text and the program log (log: every
    // line; logFile: the lines meant for the file only).
    TRaceController(TSettings& settings, const TMainTexts& texts, std::unique_ptr<CompetitionDatabase>& database,
        QString& errorText, KeLog& logFile, LogSink log);
    ~TRaceController() override;
    TRaceController(const TRaceController&) = delete;
    TRaceController& operator=(const TRaceController&) = delete;

    void Attach(TRaceView& view, TRaceParts& parts);
    void Detach();
    bool Attached() const { return view_ != nullptr; }

    // --- state --------------------------------------------------------------------
    // The run store of the heat being timed.
    TRuns Runs;
    TControllerState ControllerState = TControllerState::Undefined;
    // An end of heat is running (it waits for the console); another one is ignored.
    bool EndingHeat = false;
    // The heat for which a missing database was reported; one line per heat.
    int TimeNotStoredHeatID = -1;
    // Ends the heat a little after every lane has all its touches, so that the
    // manual buttons of the last touch still arrive.
    QTimer EndHeatDelayTimer;
    // The rows of Times on their way into the database: those of time
    // records that arrive together wait and are stored together; those the
    // database refused are kept, in order, and stored on the retry timer,
    // which runs while any is kept.
    TKeptTimes KeptTimes;
    QTimer KeptTimesRetryTimer;
    // The lanes of the run warned of a finish the video interface has not sent.
    TVideoFinishWarnings VideoFinishWarnings;
    // A correction asked for the heat result on the lane boards: it is shown
    // again when the next time is stored.
    bool LumarResultPending = false;

    // --- time processing ------------------------------------------------------------
    // One time record from the console, the hand-held timer, the lane
    // simulator or the manual start. True when its row went to the store
    // (stored, waiting for the records that arrived with it, or kept); a time
    // whose row could not be stored still reaches the run store and the lane
    // panel. A record refused as implausible, one that arrives before the lane
    // panels exist and a start without a lane row reach neither.
    // "Add new Time" is logged once the row is committed.
    bool ProcessTimes(int Lane, int Channel, char Source, int Touchnumber, int Valid, int Time);
    // Stores one row of Times (between BeginTimeRecords and EndTimeRecords,
    // at the End); false when there is no database or no lane row. A row the
    // database refuses is kept (see KeptTimes) and the result is still true;
    // the operator is told once, without a modal box.
    bool SaveTimeInDatabase(int LaneID, int RelayNr, int DayTime, char Channel, char Side, char Invers, char Status);
    // Stores the kept rows now, as the retry timer does.
    void RetryKeptTimes();
    // The current event as the time rules need it.
    TRaceEvent CurrentRaceEvent() const;

    // --- the lanes ------------------------------------------------------------------
    // The lane panel (and the boards) show the run store's state of the lane.
    void UpdateLane(int LaneNr);
    void UpdateAllLanes() override;
    // The live places of every lane on the lane panels.
    void UpdateLaneRanks() override;
    // No enabled lane without a status is short of touches.
    bool AllLanesFinished();
    // The one writer of Lanes.Status for a lane of the loaded heat; none (and
    // any unknown value) writes NULL. False when it was not stored.
    bool SetLaneStatusInDatabase(int LaneNr, LaneStatus Status);

    // --- a lane panel's events --------------------------------------------------------
    void LaneStatusChanged(int LaneNr, LaneStatus Status);
    void EditCompetitor(int LaneNr);
    void ClearCompetitor(int LaneNr);
    void EraseBlockTime(int LaneNr);
    void LapOverTime(int LaneNr);
    // A lane's touch count is about to change to NewValue; Allow answers
    // whether it may.
    void BeforeTouchesChanged(int LaneNr, int NewValue, bool& Allow);
    void BeforeTouchesChanged(int laneNumber, int touches) override;
    void LaneEnabledChanged(int LaneNr, bool Enabled);
    // A lane's start-difference timer fired, a while after the start or a
    // relay exchange, at the start end or the turn end (race/RaceStartDifference.cpp):
    // the reaction or take-over time goes to the panel, the console and the
    // run store (its force time), and to the boards.
    void StartDifferenceTimerFired(int LaneNr, bool TurnEnd);

    // --- start, false start and end of heat -----------------------------------------
    // The run store cleared for a new start.
    void ResetRun();
    void ClearFirstBlockTimes();
    // The operator's start: through the console, or without one at the PC's time.
    void ManualStart();
    // The operator's correction of the start time: the times are read again.
    void EnableNavigation() override;
    void DisableNavigation() override;
    // The operator's end of heat (the sender is handed to the console printer's printout).
    void EndHeat(QObject* sender) override;
    void EndHeatDelayElapsed();
    void FalseStart();
    // The running-time label and the boards' running time, once per tick.
    void RunTimeTick();
    // Lines for the console's printer, or the hand-held timer's, whichever prints now.
    void SendPrinterLines(const QList<QByteArray>& lines);

    // --- the heat's printout on the console's printer (race/RaceK7Heat.cpp) ------------
    // The run's heat as the printout reads it: the selected event's number and
    // heat number, the run's state and every lane in use.
    TK7Heat K7Heat() const;
    // The heat's ranking on the printer that prints now (the console's, or the
    // hand-held timer's); nothing when none does. The lanes are read once,
    // before the first line goes out. A printout asked for while one is being
    // sent is ignored: sending waits for the console's echoes and lets other
    // events in, and a second printout would mix its lines into the first.
    void PrintHeatOnK7(const TK7Lines& lines);

    // --- TConsoleNoticeSink -------------------------------------------------------------
    TControllerState RaceState() const override { return ControllerState; }
    const TRuns& CurrentRun() const override { return Runs; }
    bool CompetitionOpen() const override;
    bool TimeReported(const TTimeRecord& record) override;
    // The rows of the time records reported between Begin and End are stored
    // together, at the End.
    void BeginTimeRecords() override;
    void EndTimeRecords() override;
    void StartConfirmed() override;
    void RaceStateReported(TControllerState state) override;
    void TouchesReported(int touches) override;
    void HeatNumberReported(int heatNumber) override;
    bool LaneTouchesReported(int lane, int touches) override;
    void ConsoleResetToFirstHeat(const Question& ask) override;
    void PrecisionsReported(int touchpads, int manualButtons, int startBlock) override;
    void BusesReported(bool startBus, bool turnBus, int lanes) override;
    void BusesUnknown() override;
    void StoredTimesRecalled() override;
    void StoredTimesRefused() override;
    bool HeatHasValidTimes() const override;
    void HeatTimesDeleted() override;
    void RaceInformationDue() override;

private:
    TRaceLane* lane(int laneNumber) const;
    bool laneInUse(int laneNumber) const;
    bool databaseOpen() const;
    bool command(const QString& statement, const QVariantList& values = {});
    platform::RowSet query(const QString& statement, const QVariantList& values = {});
    // A message box, once the waiting times are stored.
    int askOperator(const QString& text, const QString& caption, unsigned flags);
    void log(const QString& line) const;
    void reportError(const QString& method, const std::exception* error);

    void enterRunningHeat();
    // The lane row of a start: the first lane in use that has one, else the record's own.
    int startLaneRowId(int recordLane) const;
    // The start records; false when no lane row was found. runsStart: the
    // record is the run's own start sent again, and starts nothing.
    bool startRecord(TTimeRecord& record, int& laneId, char& channel, bool runsStart);
    void startSequence(TTimeValue startTime, bool external);
    void validStartFollowUp();
    void detectFalseStart(TTimeValue invalidStart);
    void clearStoredLaneStatus(const TRaceLane& panel);
    void reportTimeNotStored(const TTimeRecord& record, int laneId);
    // A time to the database: at once, or at the end of the time records
    // that arrive together. False when there is no database or no lane row.
    bool storeTime(TTimeWrite write);
    // The waiting times into the database, in one transaction.
    void storeWaitingTimes();
    void timesStored();
    // Rows into the open database in one transaction; the reason they were
    // refused, empty when committed.
    QString storeTimeWrites(const std::deque<TTimeWrite>& writes);
    // The console's recall of the current heat's times runs: each time it
    // sends again replaces its stored copy.
    bool recalling() const;
    // The lane whose panel holds this lane row; 0 when none does.
    int laneOfRowId(int laneId) const;
    // Kept rows wait for the file they belong to; another file gives them up.
    bool keptFileChanged();
    // The steps of the end of heat and the wait for the stopped race.
    void endHeat(QObject* sender);
    void waitForRaceStopped();
    void logHeatOutcome();
    // Several lanes' statuses; without a database one log line for all.
    void storeLaneStatuses(const QList<QPair<int, LaneStatus>>& statuses);
    // The valid touch-pad rows of one touch of a lane of the loaded heat become invalid.
    void invalidateTouchpadRows(int LaneNr, int Touch);
    void showDistanceText(TRaceLane& panel, int touches);
    // The places the lane panels show, and the shown lanes whose place
    // differs from before to the boards (toldLane's own event carries its place).
    TLanePlaces shownPlaces() const;
    void sendMovedPlaces(const TLanePlaces& before, int toldLane);

    TSettings& settings_;
    const TMainTexts& texts_;
    std::unique_ptr<CompetitionDatabase>& database_;
    QString& errorText_;
    KeLog& logFile_;
    LogSink log_;
    TRaceView* view_ = nullptr;
    TRaceParts* parts_ = nullptr;
    bool printingHeatOnK7_ = false;
    // The competition file the kept rows belong to, and why the last row was refused.
    QString keptFile_;
    QString lastRefusal_;
    // Time records reported together (nesting depth).
    int timeRecordsTogether_ = 0;
    // The heat whose times the console recalls; 0 none.
    int recalledHeat_ = 0;
};

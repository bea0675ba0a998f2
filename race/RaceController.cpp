/*
 * Runs a heat from start to result, between the timing console, the run store in Runs, the lane
 * panels, the database and the boards. A time enters through ProcessTimes, which checks it,
 * applies it to the run, queues its row for the database and then refreshes panels and boards. A
 * start resets the run and locks navigation; endHeat and FalseStart close or undo it. Attach must
 * come first, because lane() and the methods built on it use view_ unchecked. Rows the database
 * refuses stay in KeptTimes until a timer gets them stored.
 */
#include "race/RaceController.h"

#include "boards/BoardDriver.h"
#include "boards/DisplayOutputs.h"
#include "boards/LaneBoardAddress.h"
#include "database/CompetitionDatabase.h"
#include "database/FirstHeat.h"
#include "foundations/KeFunctions.h"
#include "foundations/KeLog.h"
#include "foundations/KeTools.h"
#include "platform/AppException.h"
#include "platform/LocaleService.h"
#include "platform/MessageBoxService.h"
#include "platform/PumpingWait.h"
#include "race/EndOfHeatRules.h"
#include "race/HeatHandOver.h"
#include "race/LaneEnableRules.h"
#include "race/LaneRefresh.h"
#include "race/LivePlaces.h"
#include "foundations/RaceLane.h"
#include "race/RaceParts.h"
#include "race/RaceView.h"
#include "race/TimeRecordRules.h"
#include "race/TimeStore.h"
#include "race/TouchCountRules.h"
#include "settings/Settings.h"
#include "foundations/MainTexts.h"
#include "timing/CameraNeighbour.h"
#include "timing/ConsoleCommands.h"
#include "timing/ConsoleLink.h"
#include "timing/HandTimerLink.h"
#include "timing/TimeRecord.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace {

// Texts of the main window's table.
constexpr int RunningHeatText = 49;
constexpr int FalseStartQuestionText = 74;
constexpr int FalseStartCaptionText = 75;
constexpr int ResetQuestionText = 90;
constexpr int ResetCaptionText = 91;
constexpr int NoValidLaneText = 98;
constexpr int NoLaneEnabledText = 99;
constexpr int NotAllFinishedText = 100;
constexpr int NotAllFinishedCaptionText = 101;
constexpr int FirstSwimStyleText = 117;
constexpr int EventNameText = 190;

// How long the end of heat waits for the console to report the stopped race.
constexpr int RaceStoppedWaitMs = 500;

// The width of a lane board's text: blanks clear it.
constexpr int LaneBoardWidth = 22;

// How often the rows the database refused are offered to it again.
constexpr int KeptTimesRetryMs = 2000;

// While a time is recorded the next one may arrive any moment: a statement
// the database refuses is logged, and no box waits for the operator. The slot
// is read again at the end, in case the database was replaced meanwhile.
class QuietDatabase {
public:
    // Remembers which database was put into quiet mode, beside the slot it came from. An empty
    // slot makes both ends of the object do nothing.
    explicit QuietDatabase(std::unique_ptr<CompetitionDatabase>& slot)
        : slot_(slot)
        , held_(slot.get())
    {
        if (held_)
            held_->BeginQuietFailures();
    }
    ~QuietDatabase()
    {
        // Quiet mode ends only on the database it began on. If the slot holds another one by now,
        // held_ may point to a destroyed object, and the new database was never made quiet here.
        if (held_ && slot_.get() == held_)
            held_->EndQuietFailures();
    }
    // A copy would end quiet mode twice for a single begin. Separate objects may nest, though:
    // storeWaitingTimes opens one while ProcessTimes still holds its own.
    QuietDatabase(const QuietDatabase&) = delete;
    QuietDatabase& operator=(const QuietDatabase&) = delete;

private:
    std::unique_ptr<CompetitionDatabase>& slot_;
    CompetitionDatabase* held_;
};

QString invalidatedLine(int count, int heatId)
{
    return QStringLiteral("Console reset: %1 valid times of heat %2 made invalid").arg(count).arg(heatId);
}

} // namespace

// The database is taken as a reference to the owner's unique_ptr, so a file opened or replaced
// later is seen without telling the controller. The callbacks given to KeptTimes capture this
// while later members are still unset, so they may run only once construction is over.
TRaceController::TRaceController(TSettings& settings, const TMainTexts& texts,
    std::unique_ptr<CompetitionDatabase>& database, QString& errorText, KeLog& logFile, LogSink log)
    : KeptTimes([this](const std::deque<TTimeWrite>& writes) { return storeTimeWrites(writes); },
          [this](const QString& line) { this->log(line); })
    , settings_(settings)
    , texts_(texts)
    , database_(database)
    , errorText_(errorText)
    , logFile_(logFile)
    , log_(std::move(log))
{
    EndHeatDelayTimer.setObjectName(QStringLiteral("EndHeatBClickDelayTimer"));
    // The 0 is only a starting value; ProcessTimes sets the real delay from the settings before
    // each start of the timer.
    EndHeatDelayTimer.setInterval(0);
    QObject::connect(&EndHeatDelayTimer, &QTimer::timeout, [this] { EndHeatDelayElapsed(); });
    KeptTimesRetryTimer.setObjectName(QStringLiteral("KeptTimesRetryTimer"));
    KeptTimesRetryTimer.setInterval(KeptTimesRetryMs);
    QObject::connect(&KeptTimesRetryTimer, &QTimer::timeout, [this] { RetryKeptTimes(); });
}

TRaceController::~TRaceController() = default;

// Only the addresses are kept. View and parts stay with the caller and have to live until Detach.
void TRaceController::Attach(TRaceView& view, TRaceParts& parts)
{
    view_ = &view;
    parts_ = &parts;
}

void TRaceController::Detach()
{
    // The timers stop before the pointers go: a late tick of EndHeatDelayTimer would run endHeat,
    // which uses view_ and parts_ without a check.
    EndHeatDelayTimer.stop();
    KeptTimesRetryTimer.stop();
    view_ = nullptr;
    parts_ = nullptr;
}

// --- helpers -------------------------------------------------------------------------

TRaceLane* TRaceController::lane(int laneNumber) const
{
    // Turns a number outside the run store's range into null, so callers need a single test for a
    // bad number and for a missing panel.
    return laneNumber >= 0 && laneNumber < RunLaneCount ? view_->Lane(laneNumber) : nullptr;
}

bool TRaceController::laneInUse(int laneNumber) const
{
    // The range is half open: counting from 1 with 8 lanes, lanes 1 to 8 are in use, while 0 and 9
    // are not.
    return laneNumber >= settings_.CountLanesFrom && laneNumber < settings_.CountLanesFrom + settings_.NumberOfLanes;
}

bool TRaceController::databaseOpen() const
{
    return database_ && database_->isOpen();
}

// Race control's statements see the times that arrived before them: those
// still waiting are stored first.
bool TRaceController::command(const QString& statement, const QVariantList& values)
{
    storeWaitingTimes();
    // False without a database object. Whether the file is open is not tested here; callers for
    // whom that matters ask databaseOpen first.
    return database_ && database_->SendSQLCmd(statement, values);
}

platform::RowSet TRaceController::query(const QString& statement, const QVariantList& values)
{
    storeWaitingTimes();
    return database_ ? database_->SendSQLQry(statement, values) : platform::RowSet();
}

// A box waits for the operator: the times that arrived before it are stored first.
int TRaceController::askOperator(const QString& text, const QString& caption, unsigned flags)
{
    storeWaitingTimes();
    return ShowMessageBox(text, caption, flags);
}

void TRaceController::log(const QString& line) const
{
    if (log_)
        log_(line);
}

void TRaceController::reportError(const QString& method, const std::exception* error)
{
    // error is null when something other than a std::exception was caught; the text then names
    // only the method. The text is also left in errorText_, which belongs to the owner.
    errorText_ = unknownErrorText(method);
    if (error)
        errorText_ += QLatin1Char(' ') + QString::fromLocal8Bit(error->what());
    log(errorText_);
    askOperator(errorText_, QString(), platform::MB_OK);
}

bool TRaceController::CompetitionOpen() const
{
    return databaseOpen();
}

// --- time processing ------------------------------------------------------------------

TRaceEvent TRaceController::CurrentRaceEvent() const
{
    // Returned with its defaults when no database is open or the event table has no row. Otherwise
    // the values come from the row the table currently stands on.
    TRaceEvent event;
    if (!databaseOpen())
        return event;
    const platform::DataSet& events = database_->EventADOTable;
    if (!events.isActive() || events.isEmpty())
        return event;
    event.Stroke = events.field(QStringLiteral("Stroke")).asString();
    event.RelayCount = events.field(QStringLiteral("RelayCount")).asInteger();
    event.Distance = events.field(QStringLiteral("Distance")).asFloat();
    return event;
}

// The order of the steps matters: the record is completed before its kind is judged, the run store
// changes before the row is queued, and panels and boards follow last because they read the run.
// True means that the row was accepted for storing, not that it is in the file already: a refused
// row waits in KeptTimes and still counts.
bool TRaceController::ProcessTimes(int Lane, int Channel, char Source, int Touchnumber, int Valid, int Time)
{
    const QString method = QStringLiteral("TRaceController::ProcessTimes");
    const QuietDatabase quiet(database_);
    try {
        // A copy of its own, because startRecord rewrites touch number and source, and the storing
        // and end-of-heat tests below must see the rewritten values.
        TTimeRecord record { Lane, Channel, Source, Touchnumber, Valid, Time };
        if (!IsPlausibleRecord(record)) {
            log(ProtocolErrorLine(record));
            return false;
        }
        TRaceLane* panel = lane(record.Lane);
        if (!panel) {
            log(RecordFieldsLine(QStringLiteral("Time received before the lane panels exist: "), record));
            return false;
        }
        // Has to be taken before the rules touch the run; sendMovedPlaces compares it with the
        // places shown at the end.
        const TLanePlaces placesBefore = shownPlaces();

        TTimeRecordRules rules(Runs, settings_, [this](const QString& line) { log(line); });
        const char trigger = TTimeRecordRules::ApplyDefaults(record);
        const TRaceEvent event = CurrentRaceEvent();
        rules.DeriveTouchNumber(record, *panel, event);

        // Right for a touch. For a start, startRecord replaces it, since a start belongs to the
        // whole heat and not to the lane named in the record.
        int laneId = panel->GetLaneID();
        char channel = TimeCode::Undetermined;
        bool replacesTouch = false;
        // The console sends the start of the run again (a recall): the run goes on.
        const bool runsStart = recalling() && record.Valid == 1 && record.Time == Runs.StartTime
            && (RecordKindOf(record) == TRecordKind::ExternalStart || RecordKindOf(record) == TRecordKind::InternalStart);
        switch (RecordKindOf(record)) {
        case TRecordKind::ExternalStart:
        case TRecordKind::InternalStart:
        case TRecordKind::CorrectedStart:
            // False means that no lane row exists to hold the start, and the operator has been
            // told. The record ends here without being stored.
            if (!startRecord(record, laneId, channel, runsStart))
                return false;
            break;
        default: {
            // A touch the console sends again (a recall) that the run holds
            // already does not take the lane's count back.
            TRunLane& run = Runs.Lanes[static_cast<size_t>(record.Lane)];
            const int countBefore = run.TouchCount;
            // Worked out before ApplyLaneRecord, which may change the count and the times compared
            // here. Only a resent touch with exactly the stored time qualifies; a different time
            // for the same touch is treated as new.
            const bool runHasTouch = recalling() && RecordKindOf(record) == TRecordKind::TouchPad
                && record.Touchnumber >= 1 && record.Touchnumber <= countBefore
                && TRunLane::Touch(run.TouchpadTime, record.Touchnumber) == record.Time;
            const TLaneRecordOutcome outcome = rules.ApplyLaneRecord(record, *panel, event, parts_->VideoPortOpen());
            // Example: the run holds 4 touches and the recall brings touch 2 again. Should the
            // rules set the count to 2, it goes back to 4, so later touches are not lost from
            // view.
            if (runHasTouch && run.TouchCount < countBefore)
                run.TouchCount = countBefore;
            if (outcome.VideoFinishMissing && VideoFinishWarnings.First(Runs.HeatID, Runs.StartTime, record.Lane)) {
                // In the messages window: a box would hold up the next record.
                const QString warning = TVideoFinishWarnings::Text(record.Lane);
                parts_->WriteVideoLog(warning);
                view_->ShowNote(warning);
            }
            if (outcome.CameraMarker)
                parts_->Cameras().TouchMarked({ Runs.EventNr, Runs.HeatNr, record.Time, record.Touchnumber,
                                                record.Source, record.Lane, Runs.Touches });
            channel = outcome.ChannelCode;
            replacesTouch = outcome.InvalidateOlderRows;
            break;
        }
        }

        // Storing
        const char side = TimeCode::SideOf(record.Source);
        const char status = TimeCode::StatusOf(record.Valid);
        // A corrected start gets here too, because startRecord gives it the channel of an internal
        // start. A recalled start that is the run's own does not, since its warnings and lane
        // switches belong to a run already under way.
        if (status == TimeCode::Valid && !runsStart
            && (channel == TimeCode::ChannelExternalStart || channel == TimeCode::ChannelInternalStart))
            validStartFollowUp();
        // Without side and channel the row could not be told apart later. An invalid corrected
        // start can end here, as startRecord leaves its channel undetermined.
        if (side == TimeCode::Undetermined && channel == TimeCode::Undetermined) {
            log(RecordFieldsLine(QStringLiteral("Unknown new Time: "), record));
            return false;
        }
        TTimeWrite write;
        write.row = { laneId, record.Touchnumber, record.Time, channel, side, trigger, status };
        write.replacesTouch = replacesTouch;
        // A recalled time gives way to nothing but its own stored copy.
        write.replacesCopy = recalling() && status == TimeCode::Valid;
        write.storedLine = RecordFieldsLine(QStringLiteral("Add new Time: "), record);
        const bool stored = storeTime(std::move(write));
        // storeTime refuses only when no database is open or the lane has no row ID. A row the
        // database itself turned down counts as stored, because it is kept and offered again.
        if (!stored) {
            log(RecordFieldsLine(QStringLiteral("Add new Time: "), record));
            reportTimeNotStored(record, laneId);
        }

        // Only valid records redraw the lane; an invalid one is stored but leaves panel and lane
        // board as they are.
        if (record.Valid == 1)
            UpdateLane(record.Lane);

        // Corrected times change places on the boards at once.
        if (Runs.StartTime != NoRunTime && record.Source == 'C' && record.Touchnumber >= 1
            && (record.Valid == 1 || !panel->GetLaneEnabled())) {
            // The places are renewed first, so that the panel handed to BoardLaneOf already
            // carries the new one.
            UpdateLaneRanks();
            parts_->Boards().CorrectedTime({ BoardLaneOf(record.Lane, *panel, Runs.Touches), record.Touchnumber });
        }
        if (channel != TimeCode::ChannelExternalStart && channel != TimeCode::ChannelInternalStart)
            sendMovedPlaces(placesBefore, record.Lane);

        // The end of the heat once every lane has all its touches, a little
        // later so that the manual buttons of the last touch still arrive.
        if (!Runs.Finished && !EndingHeat && settings_.EndHeatAutomatic && AllLanesFinished() && record.Source != 's'
            && record.Source != 't' && !EndHeatDelayTimer.isActive()) {
            // The setting counts ten-thousandths of a second and the timer milliseconds, hence the
            // division: 20000 becomes 2000 ms. A negative setting gives no delay. A touch arriving
            // while the timer runs does not extend it, because the condition above asks for an
            // inactive timer.
            EndHeatDelayTimer.setInterval(std::max(0, settings_.MaxDiffTouchpadManual / 10));
            EndHeatDelayTimer.start();
        }
        return stored;
    } catch (const std::exception& error) {
        reportError(method, &error);
    } catch (...) {
        reportError(method, nullptr);
    }
    return false;
}

void TRaceController::reportTimeNotStored(const TTimeRecord& record, int laneId)
{
    if (!databaseOpen()) {
        // Once per heat: every time of a heat without a database is lost alike.
        if (TimeNotStoredHeatID == Runs.HeatID)
            return;
        // Remembering the heat rather than a flag makes the line appear again for the next heat
        // without any reset.
        TimeNotStoredHeatID = Runs.HeatID;
        log(RecordFieldsLine(QStringLiteral("time not stored, no database connection: "), record));
        return;
    }
    log(RecordFieldsLine(QStringLiteral("time not stored: LaneID=%1 ").arg(laneId), record));
}

bool TRaceController::SaveTimeInDatabase(int LaneID, int RelayNr, int DayTime, char Channel, char Side, char Invers,
    char Status)
{
    // The two replace flags keep their defaults here; only ProcessTimes sets them, from what the
    // rules found and from a running recall.
    TTimeWrite write;
    write.row = { LaneID, RelayNr, DayTime, Channel, Side, Invers, Status };
    return storeTime(std::move(write));
}

bool TRaceController::storeTime(TTimeWrite write)
{
    if (!databaseOpen())
        return false;
    if (write.row.LaneID == 0) {
        log(QStringLiteral("SaveTimeInDatabase: Wrong Prameter: LaneID=0"));
        return false;
    }
    // Rows wait for the file they belong to.
    keptFileChanged();
    // The first row of an empty queue fixes the file that all rows after it belong to.
    // keptFileChanged has just emptied the queue if another file was open, so the name taken here
    // is the current one.
    if (KeptTimes.Empty())
        keptFile_ = database_->fileName();
    // Looked up now, while the panels still show this row's heat. After a change of heat no panel
    // would carry the ID, and the note to the operator could not name the lane.
    write.lane = laneOfRowId(write.row.LaneID);
    KeptTimes.Add(std::move(write));
    // Between BeginTimeRecords and EndTimeRecords rows only gather, so a burst of times goes into
    // the file in one go.
    if (timeRecordsTogether_ == 0)
        storeWaitingTimes();
    return true;
}

void TRaceController::BeginTimeRecords()
{
    // A counter, not a flag, so brackets may nest and only the outermost end stores. The gathering
    // is not strict: command, query and askOperator store the waiting rows even inside a bracket,
    // because their work must see them.
    ++timeRecordsTogether_;
}

void TRaceController::EndTimeRecords()
{
    // The first test keeps an unmatched end from driving the counter below zero, which would stop
    // storeTime from ever storing at once.
    if (timeRecordsTogether_ > 0 && --timeRecordsTogether_ == 0)
        storeWaitingTimes();
}

// The times that wait go into the database together. Refused, they are kept
// and the retry timer offers them again; the operator is told once, without
// a modal box, since the next time may arrive any moment.
void TRaceController::storeWaitingTimes()
{
    if (!KeptTimes.Waiting())
        return;
    const QuietDatabase quiet(database_);
    switch (KeptTimes.Store()) {
    case TKeptTimes::TOutcome::Stored:
        timesStored();
        return;
    // Not the first refusal, so the operator knows already; only the retry timer below is still
    // needed.
    case TKeptTimes::TOutcome::Kept:
        break;
    case TKeptTimes::TOutcome::FirstKept: {
        const TTimeWrite& first = KeptTimes.Front();
        errorText_ = QStringLiteral("Times cannot be stored in the competition database (%1). The time of lane %2, "
                                    "touch %3 and every later one are kept and stored as soon as the database "
                                    "accepts them again.")
                         .arg(lastRefusal_)
                         .arg(first.lane)
                         .arg(first.row.RelayNr);
        if (view_)
            view_->ShowNote(errorText_);
        break;
    }
    }
    // Starting a running QTimer begins its interval anew. With times arriving faster than the
    // interval, the retry would be put off again and again.
    if (!KeptTimesRetryTimer.isActive())
        KeptTimesRetryTimer.start();
}

void TRaceController::RetryKeptTimes()
{
    // Nothing is left to offer, or the rows belonged to another file and were just given up.
    // Either way the timer has no more work.
    if (KeptTimes.Empty() || keptFileChanged()) {
        KeptTimesRetryTimer.stop();
        return;
    }
    const QuietDatabase quiet(database_);
    // On 0 the timer simply keeps running and the next tick tries again.
    if (KeptTimes.Retry() == 0)
        return;
    KeptTimesRetryTimer.stop();
    log(QStringLiteral("Every kept time is stored"));
    if (view_)
        view_->ShowNote(QStringLiteral("The competition database accepts times again: every kept time is stored."));
    timesStored();
}

// After a time was stored: the lane boards get the heat result again when a
// correction asked for it.
void TRaceController::timesStored()
{
    // Without parts the request stays pending instead of being lost. With them the flag is cleared
    // before sending, so one correction leads to one result on the boards.
    if (!LumarResultPending || !parts_)
        return;
    LumarResultPending = false;
    parts_->Boards().HeatRanked({ Runs.HeatID, false });
}

// The callback through which KeptTimes reaches the database. An empty text means that all rows are
// in; any other text is the reason for the refusal, also kept in lastRefusal_ for the note to the
// operator.
QString TRaceController::storeTimeWrites(const std::deque<TTimeWrite>& writes)
{
    try {
        if (!databaseOpen()) {
            lastRefusal_ = QStringLiteral("no database connection");
            return lastRefusal_;
        }
        // One write can need several statements, for example when older rows must give way to the
        // new one. All statements of the batch are collected first, so that they share one
        // transaction.
        QList<QPair<QString, QVariantList>> statements;
        for (const TTimeWrite& write : writes)
            statements += TimeWriteStatements(write);
        // One statement is a transaction of its own.
        if (statements.size() == 1)
            lastRefusal_ = database_->TryCommand(statements[0].first, statements[0].second);
        else
            lastRefusal_ = database_->TryInOneTransaction([this, &statements] {
                // The first failure ends the loop and becomes the result of the transaction, so a
                // batch is never half stored and can be offered again whole.
                for (const auto& [statement, values] : statements)
                    if (const QString failure = database_->TryCommand(statement, values); !failure.isEmpty())
                        return failure;
                return QString();
            });
    } catch (const std::exception& error) {
        lastRefusal_ = QString::fromLocal8Bit(error.what());
    }
    // The view hears of the rows only after the whole batch went through; after a refusal it hears
    // nothing, and the rows are announced when a retry succeeds.
    if (lastRefusal_.isEmpty() && view_)
        for (const TTimeWrite& write : writes)
            view_->TimeRowStored(write.row.LaneID, write.row.Channel);
    return lastRefusal_;
}

int TRaceController::laneOfRowId(int laneId) const
{
    // Searches the panels, so only rows of the heat on display are found. The 0 after the loop
    // stands for "not found" as well as for lane 0.
    for (int n = 0; n < RunLaneCount; ++n)
        if (const TRaceLane* panel = lane(n); panel && panel->GetLaneID() == laneId)
            return n;
    return 0;
}

// Kept rows carry lane IDs of the file they were made for; in another file the same IDs would name
// unrelated lanes. They are therefore given up once a different file is open. A closed database is
// no change: the rows go on waiting, and reopening the same file lets them be stored.
bool TRaceController::keptFileChanged()
{
    if (KeptTimes.Empty() || !databaseOpen() || database_->fileName() == keptFile_)
        return false;
    KeptTimes.GiveUp(QStringLiteral("another competition database is open"));
    KeptTimesRetryTimer.stop();
    return true;
}

// --- the start ------------------------------------------------------------------------------

// The race now runs: Splash hears it when it asks to, and so do the boards.
void TRaceController::enterRunningHeat()
{
    // Reached from startSequence and from a corrected start, each of which looks at the state
    // first, so a race that is running already is not announced a second time.
    ControllerState = TControllerState::RunningHeat;
    if (settings_.SplashSendStatusAutomatic)
        parts_->SendCurrentStatusToSplash();
    parts_->Boards().RaceRunning({});
}

int TRaceController::startLaneRowId(int recordLane) const
{
    // The start time is stored once for the heat, under the first lane in use that has a row. If
    // none has one, the record's own lane is tried; 0 tells the caller that there is nowhere to
    // store it.
    for (int n = 0; n < RunLaneCount; ++n) {
        const TRaceLane* panel = lane(n);
        if (laneInUse(n) && panel && panel->GetLaneID() != 0)
            return panel->GetLaneID();
    }
    const TRaceLane* own = lane(recordLane);
    return own ? own->GetLaneID() : 0;
}

// Handles the three kinds of start and fills in the row ID and channel that ProcessTimes stores.
// With runsStart set, a recalled start is only logged and stored: cameras, run and panels are left
// alone, since a new startSequence would wipe the touches.
bool TRaceController::startRecord(TTimeRecord& record, int& laneId, char& channel, bool runsStart)
{
    const QString time = LogTimeText(record.Time);
    const auto noLaneRow = [this] {
        askOperator(texts_[NoValidLaneText], texts_[NoLaneEnabledText], 0);
        return false;
    };
    switch (RecordKindOf(record)) {
    case TRecordKind::ExternalStart:
        if (!runsStart)
            parts_->Cameras().RaceStarted(record.Time);
        channel = TimeCode::ChannelExternalStart;
        laneId = startLaneRowId(record.Lane);
        if (laneId == 0)
            return noLaneRow();
        // A start is always stored as touch 0, whatever number the record came with.
        record.Touchnumber = 0;
        log(QStringLiteral("New External Start Time: ") + time);
        if (runsStart)
            log(QStringLiteral("The recalled start is the run's start: the run goes on"));
        else if (record.Valid == 1)
            startSequence(record.Time, true);
        else
            detectFalseStart(record.Time);
        return true;
    case TRecordKind::InternalStart:
        log(QStringLiteral("New Internal Start Time: ") + time);
        channel = TimeCode::ChannelInternalStart;
        laneId = startLaneRowId(record.Lane);
        if (laneId == 0)
            return noLaneRow();
        record.Touchnumber = 0;
        if (runsStart) {
            log(QStringLiteral("The recalled start is the run's start: the run goes on"));
        } else if (record.Valid == 1) {
            parts_->Cameras().RaceStarted(record.Time);
            startSequence(record.Time, false);
            const TRaceLane* own = lane(record.Lane);
            log(QStringLiteral("Blocktime for all lanes set: ") + LogTimeText(own ? own->GetBlockTimeMain() : 0));
        } else {
            detectFalseStart(record.Time);
        }
        return true;
    case TRecordKind::CorrectedStart:
        // A correction moves the start time of the present run. It does not go through
        // startSequence, which would clear the touches; run times then follow from the new start.
        if (record.Valid == 1 && record.Source == 'C' && record.Touchnumber == 1) {
            channel = TimeCode::ChannelInternalStart;
            record.Source = 'I';
            laneId = startLaneRowId(record.Lane);
            // A corrected start can also be the first one of a heat that was waiting to begin.
            // Then the controls and the state are set as startSequence would set them.
            if (ControllerState == TControllerState::ReadyForStart && !Runs.Finished) {
                view_->EnableFalseStart(true);
                view_->EnableEndHeat(true);
                enterRunningHeat();
                view_->ShowRaceState(texts_[RunningHeatText]);
                DisableNavigation();
            }
            if (laneId == 0)
                return noLaneRow();
            record.Touchnumber = 0;
            // Set only after the row check, so a heat without lane rows keeps its former start
            // time.
            Runs.StartTime = record.Time;
            log(QStringLiteral("New Corrected Start Time: Valid:%1 Source%2 Touchnumber:%3 Time:")
                    .arg(record.Valid)
                    .arg(QChar::fromLatin1(record.Source))
                    .arg(record.Touchnumber)
                + time);
        } else {
            channel = TimeCode::Undetermined;
            log(QStringLiteral("Invalid Corrected Start Time: ") + time);
        }
        return true;
    default:
        return true;
    }
}

void TRaceController::startSequence(TTimeValue startTime, bool external)
{
    // Comes first because it clears the start time and switches off the False start and End heat
    // controls; both are switched on again further down.
    ResetRun();
    // The start time first: the heat table's refresh below reaches the heat
    // loader, which must see a started heat and not make the console ready
    // for a start again.
    Runs.StartTime = startTime;
    if (databaseOpen()) {
        // The heat may have been ended before and is being swum again, so its finished mark is
        // taken back.
        command(QStringLiteral("UPDATE Heat SET Finished=0 WHERE ID=?"), { Runs.HeatID });
        database_->HeatADOTable.refresh();
    }

    // An internal start reaches us late: the gauges show what is left of the block time.
    TTimeValue gauge = settings_.BlockTimeForStart;
    if (!external) {
        // Elapsed time is the PC clock moved onto the console's clock, less the start. With a
        // block time of 150000 and 20000 elapsed, the gauges begin at 130000, that is 13 of 15
        // seconds. If the elapsed time is not below the block time, the full value stays.
        const TTimeValue passed = KeTools::DayTimeDiff(
            KeTools::DayTimeAdd(KeTools::GetDayTime(), parts_->Console().ConsoleTimeOffset()), startTime);
        if (passed < settings_.BlockTimeForStart)
            gauge = settings_.BlockTimeForStart - passed;
    }
    for (int n = 0; n < RunLaneCount; ++n) {
        TRaceLane* panel = lane(n);
        if (!panel || !laneInUse(n))
            continue;
        panel->SetBlockTimeMain(gauge);
        panel->SetBlockTimeTurn(gauge);
        if (external)
            log(QStringLiteral("Blocktime set after start: ") + LogTimeText(gauge));
        // A status left over from an earlier run would keep the lane out of the placing. It goes
        // from the panel and from the database row, so that loading the heat again does not bring
        // it back.
        if (panel->GetStatus() != LaneStatus {}) {
            panel->SetStatus(LaneStatus::None);
            clearStoredLaneStatus(*panel);
        }
        panel->StartStartDiffTimer(true);
        panel->StartStartDiffTimer(false);
    }
    view_->EnableFalseStart(true);
    view_->EnableEndHeat(true);
    // The console's own notice may have set the state before the start record arrived; Splash and
    // the boards are not told again then.
    if (ControllerState != TControllerState::RunningHeat)
        enterRunningHeat();
    view_->ShowRaceState(texts_[RunningHeatText]);
    DisableNavigation();
    parts_->Boards().RaceStarted({ startTime });
}

void TRaceController::clearStoredLaneStatus(const TRaceLane& panel)
{
    // NULL is what "no status" looks like in the table, the same value SetLaneStatusInDatabase
    // writes for an empty status text.
    if (databaseOpen() && panel.GetLaneID() != 0)
        command(QStringLiteral("UPDATE Lanes SET Status=NULL WHERE ID=?"), { panel.GetLaneID() });
}

void TRaceController::detectFalseStart(TTimeValue invalidStart)
{
    if (!IsFalseStartSignal(Runs.StartTime, invalidStart))
        return;
    // Detection only leads to the question. FalseStart changes nothing until the operator says
    // Yes, and the invalid start itself is still stored afterwards by ProcessTimes.
    log(QStringLiteral("Automatic false start detection"));
    FalseStart();
}

void TRaceController::validStartFollowUp()
{
    for (int n = 0; n < RunLaneCount; ++n) {
        TRaceLane* panel = lane(n);
        if (!panel)
            continue;
        panel->SetTouchesWarning(false);
        panel->SetDiffTimeWarning(false);
    }
    // A single enabled lane is enough to respect the operator's choice. Lanes outside the range in
    // use are not asked, so a forgotten switch there does not count.
    bool anyEnabled = false;
    for (int n = 0; n < RunLaneCount; ++n)
        if (laneInUse(n) && lane(n) && lane(n)->GetLaneEnabled())
            anyEnabled = true;
    if (anyEnabled)
        return;
    // Nobody switched a lane on: every lane in use swims.
    for (int n = 0; n < RunLaneCount; ++n) {
        TRaceLane* panel = lane(n);
        if (!panel || !laneInUse(n))
            continue;
        panel->SetLaneEnabled(true);
        // The two calls belong together: the first changes the panel, the second writes the flag
        // to the lane's row and informs the console.
        LaneEnabledChanged(n, true);
        panel->SetBlockTimeMain(settings_.BlockTimeForStart);
        panel->SetBlockTimeTurn(settings_.BlockTimeForStart);
    }
}

void TRaceController::ManualStart()
{
    TConsoleLink& console = parts_->Console();
    if (console.Operational()) {
        // The run does not begin here. It begins when a start record comes back and passes through
        // ProcessTimes.
        console.SendConsoleCommand(ConsoleCommands::StartRace());
        return;
    }
    // Without a console that can take the command (none, or one that is
    // lost or still in its handshake) the program gives itself the start at
    // the PC's time.
    ProcessTimes(0, 0, 'E', 0, 1, KeTools::GetDayTime());
}

void TRaceController::DisableNavigation()
{
    view_->LockNavigation(true);
}

void TRaceController::EnableNavigation()
{
    view_->LockNavigation(false);
}

void TRaceController::ResetRun()
{
    // Only the run in memory, the two controls and the boards are reset. Database rows and lane
    // panels are left to the caller, as FalseStart shows.
    Runs.StartTime = NoRunTime;
    Runs.Finished = false;
    view_->EnableFalseStart(false);
    view_->EnableEndHeat(false);
    // A race started in the water keeps the touch-pad time of its start
    QString stroke;
    int relayCount = 1;
    // The flag given to ClearLanesForNewStart is true only for a known event that does not start
    // in the water. Without a current event the start's pad time is kept too, since nothing proves
    // that it is not needed.
    const bool knownEvent = view_->CurrentEventStroke(stroke, relayCount);
    Runs.ClearLanesForNewStart(knownEvent && !IsInWaterStart(stroke, relayCount));
    parts_->Boards().RunReset({});
}

void TRaceController::ClearFirstBlockTimes()
{
    Runs.ClearFirstBlockTimes();
}

// --- the lanes ---------------------------------------------------------------------------------

bool TRaceController::AllLanesFinished()
{
    // Touches nobody confirmed say nothing about the finish.
    if (Runs.TouchesUnconfirmed)
        return false;
    TRaceLanes lanes {};
    for (int n = 0; n < RunLaneCount; ++n)
        lanes[n] = lane(n);
    return ::AllLanesFinished(lanes, Runs.Touches);
}

void TRaceController::UpdateLane(int LaneNr)
{
    TRaceLane* panel = lane(LaneNr);
    if (!panel)
        return;
    // Redraws the panel from the run store and reports whether that changed something. The boards
    // get the event either way, with the answer in it.
    const bool changed = RefreshLanePanel(Runs, LaneNr, *panel, settings_);
    TLaneTime event;
    event.lane = BoardLaneOf(LaneNr, *panel, Runs.Touches);
    event.changed = changed;
    if (settings_.DisplayMode != 0 && settings_.DisplayMode != 2) {
        // Rank-ordered boards: lanes sharing this place and touch count take
        // consecutive lines, this lane the last of them.
        int sharing = 0;
        for (int n = 0; n < RunLaneCount; ++n) {
            const TRaceLane* other = lane(n);
            if (other && laneInUse(n) && other->GetRank() == event.lane.place
                && other->GetTouches() == event.lane.touches)
                ++sharing;
        }
        // The lane counts itself, so a place held alone gives sharing = 1 and the line equals the
        // place. Two lanes sharing place 3 give 3 + 2 - 1 = 4. With no match, which can happen for
        // a lane out of use, rankLine keeps its default.
        if (sharing > 0)
            event.rankLine = event.lane.place + sharing - 1;
    }
    parts_->Boards().LaneTime(event);
}

void TRaceController::UpdateAllLanes()
{
    for (int n = 0; n < RunLaneCount; ++n)
        if (laneInUse(n))
            UpdateLane(n);
}

TLanePlaces TRaceController::shownPlaces() const
{
    // Reads the places back from the panels, the only place where they are kept. A missing panel
    // leaves 0, the value for no place.
    TLanePlaces places {};
    for (int n = 0; n < RunLaneCount; ++n)
        if (const TRaceLane* panel = lane(n))
            places[n] = panel->GetRank();
    return places;
}

void TRaceController::sendMovedPlaces(const TLanePlaces& before, int toldLane)
{
    TPlacesChanged moved;
    for (int n = 0; n < RunLaneCount; ++n) {
        const TRaceLane* panel = lane(n);
        // The lane named in toldLane is left out because the caller sends a message of its own
        // about it.
        if (n != toldLane && panel && laneInUse(n) && panel->GetRank() != before[n])
            moved.lanes << BoardLaneOf(n, *panel, Runs.Touches);
    }
    if (!moved.lanes.isEmpty())
        parts_->Boards().PlacesChanged(moved);
}

void TRaceController::UpdateLaneRanks()
{
    TRaceLanes lanes {};
    for (int n = 0; n < RunLaneCount; ++n)
        lanes[n] = lane(n);
    // Computed for all lanes first and written to the panels afterwards, so the calculation never
    // mixes old and new places.
    const TLanePlaces places = LivePlaces(Runs, lanes, settings_.PrecisionTouchpads);
    for (int n = 0; n < RunLaneCount; ++n)
        if (lanes[n])
            lanes[n]->SetRank(places[n]);
}

void TRaceController::RunTimeTick()
{
    TConsoleLink& console = parts_->Console();
    const TTimeValue ConsoleDayTime = console.ConsoleDayTimeNow();
    TRunningInputs in;
    in.hasStart = Runs.StartTime != NoRunTime;
    in.finished = Runs.Finished;
    in.consoleOperational = console.Operational();
    in.consolePortOpen = in.consoleOperational;
    in.controllerState = ControllerState;
    in.simulator = settings_.EnableSimulator;
    in.automaticPort = settings_.TimingComPort == 0;
    in.handTimerProgram = console.HandTimerRunsProgram();

    const platform::LocaleSeparators separators = platform::localeSeparators();
    const auto runTimeText = [&](TTimeValue time) {
        return QString::fromLatin1(KeTools::FormatTimeMode(time, settings_.PrecisionRuntime, 0,
            separators.timeSeparator.toLatin1(), separators.decimalSeparator.toLatin1(), false,
            settings_.TimeInSecondsMode));
    };
    if (HeatClockRuns(in)) {
        const TTimeValue runTime = KeTools::DayTimeDiff(ConsoleDayTime, Runs.StartTime);
        const QString text = runTimeText(runTime);
        view_->ShowRunTime(text);
        int mostTouches = 0;
        for (int n = 0; n < RunLaneCount; ++n)
            if (const TRaceLane* panel = lane(n))
                mostTouches = std::max(mostTouches, panel->GetTouches());
        // The highest touch count goes along with the time, so a board can show how far the
        // leading lane has come.
        parts_->Boards().RunningTime({ TRunningTime::Phase::Running, runTime, mostTouches, text });
    } else if (ControllerState == TControllerState::ReadyForStart || ControllerState == TControllerState::RunningHeat) {
        // Ready, or running without the clock being allowed to run: a standing zero is shown,
        // which differs from the empty text of a stopped race below.
        const QString text = runTimeText(0);
        view_->ShowRunTime(text);
        parts_->Boards().RunningTime({ TRunningTime::Phase::Ready, 0, 0, text });
    } else {
        view_->ShowRunTime(QString());
        parts_->Boards().RunningTime({ TRunningTime::Phase::Stopped, kNoTime, 0, QString() });
    }
}

bool TRaceController::SetLaneStatusInDatabase(int LaneNr, LaneStatus Status)
{
    if (!databaseOpen()) {
        log(QStringLiteral("Lane status not stored, no database connection: Lane=%1").arg(LaneNr));
        return false;
    }
    // No status gives an empty text, which goes into the row as NULL. The row is found by heat and
    // lane number, so the panel needs no row ID.
    const QString text = LaneStatusText(Status);
    return command(QStringLiteral("UPDATE Lanes SET Status=? WHERE HeatID=? AND LaneNr=?"),
        { text.isEmpty() ? QVariant() : QVariant(text), Runs.HeatID, LaneNr });
}

// --- a lane panel's events --------------------------------------------------------------------

void TRaceController::LaneStatusChanged(int LaneNr, LaneStatus Status)
{
    TRaceLane* panel = lane(LaneNr);
    if (!panel)
        return;
    const bool none = Status == LaneStatus {};
    // Taken before the lane is switched and the places are recalculated; otherwise no lane would
    // seem to have moved.
    const TLanePlaces placesBefore = shownPlaces();
    SetLaneStatusInDatabase(LaneNr, Status);
    // Only the panel: the lane's row and the console's lane mode stay as they are.
    if (!none && panel->GetLaneEnabled())
        panel->SetLaneEnabled(false);
    else if (none && !panel->GetLaneEnabled())
        panel->SetLaneEnabled(true);
    // Must follow the switch above, because LivePlaces leaves out lanes that are off. The lane's
    // old rivals may move up here.
    UpdateLaneRanks();

    TConsoleLink& console = parts_->Console();
    // The board address counts from the first lane in use: with lanes from 1, lane 3 is address 2.
    // The line is wiped only when a status is taken away, so its text does not stay behind.
    if (settings_.SendStatusToDisplayBoard && none)
        console.SendConsoleCommand(ConsoleCommands::BoardLine(LumarAddress(LaneNr - settings_.CountLanesFrom),
            QByteArray(LaneBoardWidth, ' ')));
    // While the race is stopped (or the boards rank), the lane boards show
    // the whole heat result again instead of the one lane.
    const bool heatResult = console.Operational()
        && (ControllerState == TControllerState::RaceStopped || settings_.DisplayMode == 1
            || settings_.DisplayMode == 3);
    parts_->Boards().LaneStatusChanged({ BoardLaneOf(LaneNr, *panel, Runs.Touches), heatResult });
    // The full heat result already holds the places of all lanes, so the list of moved places is
    // needed only without it.
    if (heatResult) {
        parts_->Boards().HeatRanked({ Runs.HeatID, false });
    } else {
        sendMovedPlaces(placesBefore, LaneNr);
        if (parts_->SkorvidInUse())
            parts_->ShowLaneCompetitor(LaneNr);
    }
}

void TRaceController::EditCompetitor(int LaneNr)
{
    const bool relay = CurrentRaceEvent().RelayCount > 1;
    const QString column = relay ? QStringLiteral("RelayTeamID") : QStringLiteral("CompetitorID");
    // The column name is put into the text because bound values cannot stand for identifiers. It
    // is one of the two literals above and never operator input; heat and lane are bound as usual.
    const platform::RowSet current
        = query(QStringLiteral("SELECT %1 FROM Lanes WHERE HeatID=? AND LaneNr=?").arg(column), { Runs.HeatID, LaneNr });
    const int id = current.rowCount() > 0 ? current.value(0, 0).asInteger() : 0;
    const std::optional<int> chosen = view_->ChooseLaneEntry(relay, id);
    if (chosen) {
        // An unchanged choice writes nothing, but the lanes are still reloaded.
        if (*chosen != id)
            command(QStringLiteral("UPDATE Lanes SET %1=? WHERE HeatID=? AND LaneNr=?").arg(column),
                { *chosen, Runs.HeatID, LaneNr });
        // The lanes are loaded again even when the entry stayed the same.
        view_->ReloadLanes(true);
    }
    // Runs after a cancelled choice as well, so the table is current however the dialog ended.
    if (database_ && database_->LanesADOTable.isActive())
        database_->LanesADOTable.requery();
    log((relay ? QStringLiteral("Edit RelayTeam on Lane: ") : QStringLiteral("Edit Competitor Event on Lane: "))
        + QString::number(LaneNr));
}

void TRaceController::ClearCompetitor(int LaneNr)
{
    // Both columns are emptied, so there is no need to know whether the event is a relay. The row
    // has to be changed before ReloadLanes, which would otherwise show the old entry again.
    command(QStringLiteral("UPDATE Lanes SET CompetitorID=NULL, RelayTeamID=NULL WHERE HeatID=? AND LaneNr=?"),
        { Runs.HeatID, LaneNr });
    view_->ReloadLanes(false);
    if (database_ && database_->LanesADOTable.isActive())
        database_->LanesADOTable.refresh();
    TConsoleLink& console = parts_->Console();
    if (console.Operational()) {
        parts_->Boards().LaneEntryCleared({ LaneNr });
        console.SendConsoleCommand(ConsoleCommands::VideoLaneBlank(LaneNr));
    }
    log(QStringLiteral("Clear Competitor Event on Lane: ") + QString::number(LaneNr));
}

void TRaceController::EraseBlockTime(int LaneNr)
{
    TConsoleLink& console = parts_->Console();
    if (console.Operational())
        console.SendConsoleCommand(ConsoleCommands::EraseBlockTime(LaneNr));
    log(QStringLiteral("erase block time lane: ") + QString::number(LaneNr));
}

void TRaceController::LapOverTime(int LaneNr)
{
    TRaceLane* panel = lane(LaneNr);
    // A lap timer running out before the start or after the end says nothing about a missed touch,
    // so the warning needs a started and unfinished run as well as the setting.
    if (panel && settings_.MonitorDiffTouchpadManual && !Runs.Finished && Runs.StartTime != NoRunTime)
        panel->SetTouchesWarning(true);
}

void TRaceController::BeforeTouchesChanged(int laneNumber, int touches)
{
    // This form serves callers that cannot refuse a change: the answer is dropped, though a count
    // that is not allowed still has no effect on the run.
    bool allow = true;
    BeforeTouchesChanged(laneNumber, touches, allow);
}

// Carries a new touch count through run store, database, console, panel and boards. The three
// exits before ApplyTouchCountChange leave all of them as they are, apart from the distance text
// and the places when the count already matches the run.
void TRaceController::BeforeTouchesChanged(int LaneNr, int NewValue, bool& Allow)
{
    log(QStringLiteral("OnBeforeTouchesChanged Event: Lane:%1 Touches:%2 Allow Change:%3")
            .arg(LaneNr)
            .arg(NewValue)
            .arg(Allow ? -1 : 0));
    TRaceLane* panel = lane(LaneNr);
    if (!panel)
        return;
    const int n = NewValue;
    // The panel being refreshed to the count the run store has already: that
    // is no correction, whatever the rule for the operator's counts says.
    if (n == Runs.Lanes[static_cast<size_t>(LaneNr)].TouchCount) {
        Allow = true;
        showDistanceText(*panel, n);
        return;
    }
    // Asked before anything is changed, so a refused count needs no undoing.
    if (!TouchCountAllowed(Runs.StartTime != NoRunTime, n, Runs.Touches)) {
        Allow = false;
        return;
    }
    Allow = true;

    const TLanePlaces placesBefore = shownPlaces();
    // The count still on the panel, which is the old one: ApplyTouchCountChange receives it
    // together with the new count and decides what kind of change this is.
    const int shown = panel->GetTouches();
    TConsoleLink& console = parts_->Console();
    const bool operational = console.Operational();
    const TTouchChangeOutcome change = ApplyTouchCountChange(Runs, LaneNr, n, shown, panel->GetLaneEnabled());
    if (change.kind == TTouchChange::Lowered) {
        if (operational)
            console.SendConsoleCommand(ConsoleCommands::EraseBlockTime(LaneNr));
        // Going from 5 touches to 3 can remove more than one touch, so each removed one has its
        // stored pad time made invalid.
        for (int touch : change.removedTouches)
            invalidateTouchpadRows(LaneNr, touch);
        // Taking a touch back can turn a finished heat into an open one again, which then needs
        // its end-of-heat control.
        if (change.reopened)
            view_->EnableEndHeat(true);
        EraseBlockTime(LaneNr);
    } else if (change.kind == TTouchChange::RaisedByManual) {
        view_->ReplaceWithManual(LaneNr);
    }

    // Total, lap and manual time are those of touch n. Without this the panel would go on showing
    // the times of the touch it had before.
    const TTouchTimes times = TouchTimes(Runs, LaneNr, n);
    panel->SetTotalTime(times.total);
    panel->SetLapTime(times.lap);
    panel->SetManualTime(times.manual);
    // A count raised by a manual time is left out; ReplaceWithManual above deals with that case.
    if (operational && change.kind != TTouchChange::RaisedByManual)
        console.SendConsoleCommand(ConsoleCommands::LaneTouches(LaneNr, n));

    UpdateLaneRanks();
    parts_->Boards().LaneTouchesChanged({ BoardLaneOf(LaneNr, *panel, Runs.Touches), n });
    showDistanceText(*panel, n);
    // Last, because it reads the places that the calls above have renewed.
    sendMovedPlaces(placesBefore, LaneNr);
}

void TRaceController::showDistanceText(TRaceLane& panel, int touches)
{
    // As the touches were counted (a finished heat seen without the console
    // by its stored touches), not as the panels' buses say now.
    const bool padsAtBothEnds = !Runs.TouchesAtOneEnd;
    const TRaceEvent event = CurrentRaceEvent();
    panel.SetDistanceText(DistanceText(Runs.StartTime != NoRunTime, touches, settings_.PoolLength, padsAtBothEnds,
        event.Distance, event.RelayCount));
    // Needed here as well as in BeforeTouchesChanged, whose early exit for an unchanged count
    // calls only this method.
    UpdateLaneRanks();
}

void TRaceController::invalidateTouchpadRows(int LaneNr, int Touch)
{
    if (!databaseOpen())
        return;
    command(QStringLiteral("UPDATE Times SET Status='I' WHERE Status='V' AND RelayNr=? AND Channel='T' "
                           "AND Invers='N' AND LaneID IN (SELECT ID FROM Lanes WHERE HeatID=? AND LaneNr=?)"),
        { Touch, Runs.HeatID, LaneNr });
}

void TRaceController::LaneEnabledChanged(int LaneNr, bool Enabled)
{
    TRaceLane* panel = lane(LaneNr);
    if (!panel)
        return;
    TConsoleLink& console = parts_->Console();
    const bool operational = console.Operational();
    const TLaneSwitch lines
        = DecideLaneSwitch(Runs, { LaneNr, Enabled, panel->GetTouches(), panel->GetSecondBusEnabled(), operational });
    // The list must hold at least one line, as first() is not allowed on an empty one. That line
    // is sent before the database is updated; the rest, if there are more, follows after it.
    console.SendConsoleCommand(lines.lines.first());
    if (databaseOpen())
        command(QStringLiteral("UPDATE Lanes SET Enabled=? WHERE HeatID=? AND LaneNr=?"),
            { Enabled ? 1 : 0, Runs.HeatID, LaneNr });
    for (qsizetype i = 1; i < lines.lines.size(); ++i)
        console.SendConsoleCommand(lines.lines[i]);
    // The console reports the time sent back as a time record, which is stored anew.
    if (lines.resentTouch > 0)
        invalidateTouchpadRows(LaneNr, lines.resentTouch);

    // A lane switched on or off after the race enters or leaves the placing, so the boards need
    // the whole result again. During the race the single lane message below is enough.
    if (operational && ControllerState == TControllerState::RaceStopped) {
        UpdateLaneRanks();
        parts_->Boards().HeatRanked({ Runs.HeatID, false });
    }
    parts_->Boards().LaneSwitched(
        { BoardLaneOf(LaneNr, *panel, Runs.Touches), Runs.Lanes[static_cast<size_t>(LaneNr)].TouchCount });
    if (parts_->SkorvidInUse())
        parts_->ShowLaneCompetitor(LaneNr);
}

// --- end of heat and false start --------------------------------------------------------------

void TRaceController::EndHeatDelayElapsed()
{
    // The timer repeats by nature and would ask for the end again and again if it were not stopped
    // here. The null sender says that no control asked for the end.
    EndHeatDelayTimer.stop();
    EndHeat(nullptr);
}

void TRaceController::EndHeat(QObject* sender)
{
    // Ctrl+E, the delay timer or a change of heat arriving while this end of
    // heat waits for the operator or the console would end the heat twice.
    if (EndingHeat) {
        log(QStringLiteral("End Heat Clicked: the heat is being ended already"));
        return;
    }
    // Puts the flag back on every way out, an exception included; left set, it would block the end
    // of all later heats.
    const QScopedValueRollback<bool> ending(EndingHeat, true);
    try {
        endHeat(sender);
        return;
    } catch (const std::exception& error) {
        reportError(QStringLiteral("TRaceController::EndHeat"), &error);
    }
}

void TRaceController::endHeat(QObject* sender)
{
    if (Runs.StartTime == NoRunTime) {
        log(QStringLiteral("End Heat Clicked: No start or already finished"));
        return;
    }
    // With every touch in place there is no question. Otherwise any answer but Yes leaves the run
    // as it is and still running.
    if (!AllLanesFinished()
        && askOperator(texts_[NotAllFinishedText], texts_[NotAllFinishedCaptionText],
               platform::MB_YESNO | platform::MB_ICONQUESTION)
            != platform::IDYES) {
        // A change of event or heat that asked for the end is taken back.
        view_->TakeBackHeatChange();
        return;
    }
    log(QStringLiteral("End Heat Clicked: StartTime:")
        + QString::fromLatin1(KeTools::FormatTimeLocal(Runs.StartTime, 4, 13)));
    // Finished before the printer lines' wait: a manual button arriving in
    // it must not start the automatic end of this heat once more, and one
    // already started is this end.
    Runs.Finished = true;
    EndHeatDelayTimer.stop();
    const QByteArray blank = ConsoleCommands::PrinterLine(" ");
    SendPrinterLines({ blank, blank, ConsoleCommands::PrinterRule() });

    EnableNavigation();
    view_->EnableEndHeat(false);

    QList<QPair<int, LaneStatus>> statuses;
    // The same lanes as laneInUse accepts, clipped to the run store: counting from 0 with 10 lanes
    // visits 0 to 9.
    for (int n = std::max(0, settings_.CountLanesFrom);
         n < std::min(RunLaneCount, settings_.CountLanesFrom + settings_.NumberOfLanes); ++n) {
        TRaceLane* panel = lane(n);
        if (!panel)
            continue;
        // No value means that the lane's status stays as it is. Otherwise it follows from the
        // present status, the switch and the touches made against those required.
        const std::optional<LaneStatus> status = EndOfHeatStatus(panel->GetStatus(), panel->GetLaneEnabled(),
            panel->GetTouches(), panel->GetMaxTouches());
        if (!status)
            continue;
        panel->SetStatus(*status);
        statuses << qMakePair(n, *status);
    }
    storeLaneStatuses(statuses);
    // Lanes that did not finish are no longer placed.
    UpdateLaneRanks();
    // Logged only after the places were renewed, so the log holds the final ones.
    logHeatOutcome();

    if (databaseOpen()) {
        command(QStringLiteral("UPDATE Heat SET Finished=1 WHERE ID=?"), { Runs.HeatID });
        database_->HeatADOTable.refresh();
    }

    TConsoleLink& console = parts_->Console();
    switch (DecideRaceStop(console.Operational(), ControllerState, settings_.EnableSimulator,
        console.HandTimerRunsProgram())) {
    case TRaceStop::StopAndWait:
        // The console answers with a notice that reaches RaceStateReported. The wait lets it in,
        // so the decisions further down work with the new state.
        console.SendConsoleCommand(ConsoleCommands::StopRace());
        waitForRaceStopped();
        break;
    case TRaceStop::StopHere:
        // No notice is to be expected here, so the state is set and the boards are told directly.
        ControllerState = TControllerState::RaceStopped;
        parts_->Boards().RaceStopped({});
        break;
    case TRaceStop::AlreadyStopped:
    case TRaceStop::LeaveAsIs:
        break;
    }

    TAfterEndOfHeatInputs in;
    // Asked again instead of reusing the earlier answer: during the wait the connection may have
    // gone, and the state may have changed.
    in.consoleOperational = parts_->Console().Operational();
    in.state = ControllerState;
    in.splashSendStatusAutomatic = settings_.SplashSendStatusAutomatic;
    in.hyTekAutoResult = settings_.HyTekAutoResult;
    in.printAfterEndHeat = settings_.PrintProtocolAfterEndHeat;
    in.useK7ForPrint = settings_.UseK7ForPrintResult;
    in.jumpToNextHeat = settings_.JumpToNextHeatAfterEndHeat;
    in.endHeatAutomatic = settings_.EndHeatAutomatic;
    in.showRankingAfterHeat = settings_.ShowRankingAfterHeatFinished;
    in.sendResultIfFinished = settings_.SendResultIfHeatFinished;
    in.displayMode = settings_.DisplayMode;
    in.avoidLumarDayTimeActive = parts_->DayTimeRefreshActive();
    const TAfterEndOfHeat next = DecideAfterEndOfHeat(in);

    THeatHandOver& handOver = parts_->HandOver();
    if (next.announceToSplash && databaseOpen()) {
        const int lenEventId = database_->EventADOTable.field(QStringLiteral("Len_EventID")).asInteger();
        const int lenHeatId = database_->HeatADOTable.field(QStringLiteral("LEN_HeatID")).asInteger();
        handOver.AnnounceToSplash(lenEventId, lenHeatId);
    }
    if (next.hyTekResultFile)
        handOver.WriteHyTekResultFile();
    if (next.print == THeatPrint::ConsolePrinter)
        handOver.PrintHeatOnConsolePrinter(sender);
    else if (next.print == THeatPrint::Report)
        handOver.PrintHeatReport();
    if (next.forceStopped)
        ControllerState = TControllerState::RaceStopped;
    // Comes after the result file and the print, since both concern the heat just ended and the
    // jump changes the current heat.
    if (next.jumpToNextHeat)
        view_->NextHeat();
    if (next.jumpRefused)
        logFile_.Write(QStringLiteral("Wrong Controller state: Could not jump to next heat"));
    if (next.clearBoards)
        parts_->ClearDisplayBoards();
    if (next.rankingToLaneBoards)
        parts_->Boards().HeatRanked({ Runs.HeatID, true });
}

// The heat as it ended, lane by lane: what the operator saw on the panels.
void TRaceController::logHeatOutcome()
{
    for (int n = std::max(0, settings_.CountLanesFrom);
         n < std::min(RunLaneCount, settings_.CountLanesFrom + settings_.NumberOfLanes); ++n) {
        const TRaceLane* panel = lane(n);
        if (!panel)
            continue;
        // Time is the raw value in ten-thousandths of a second, so 612300 stands for 61.23 s; the
        // status is logged as its number.
        log(QStringLiteral("End of heat: Lane=%1 Place=%2 Touches=%3 Time=%4 Status=%5 Enabled=%6")
                .arg(n)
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
void TRaceController::waitForRaceStopped()
{
    // Returns as soon as the state leaves RunningHeat. Messages are handled meanwhile, so clicks
    // and time records can come in during the wait, which is why EndHeat guards itself with
    // EndingHeat. A missing notice is only logged, and the end of the heat goes on.
    platform::waitPumping(RaceStoppedWaitMs, [this] { return ControllerState != TControllerState::RunningHeat; });
    if (ControllerState != TControllerState::RaceStopped)
        log(QStringLiteral("Did not receive correct ControllerState yet!"));
}

void TRaceController::SendPrinterLines(const QList<QByteArray>& lines)
{
    TConsoleLink& console = parts_->Console();
    // The route is chosen once for the whole list, so the lines of one block cannot be split
    // between two printers. Without a route they are dropped.
    switch (PrinterRoute(console.Operational(), settings_.TimingComPort == 0, parts_->ConsolePortOpen(),
        console.HandTimerRunsProgram())) {
    case TPrinterRoute::Console:
        for (const QByteArray& line : lines)
            console.SendConsoleCommand(line);
        break;
    case TPrinterRoute::HandTimer:
        for (const QByteArray& line : lines)
            parts_->HandTimer().SendString(line);
        break;
    case TPrinterRoute::None:
        break;
    }
}

void TRaceController::storeLaneStatuses(const QList<QPair<int, LaneStatus>>& statuses)
{
    if (statuses.isEmpty())
        return;
    // One line for all lanes; SetLaneStatusInDatabase would otherwise log the same trouble for
    // each lane.
    if (!databaseOpen()) {
        log(QStringLiteral("Lane statuses not stored, no database connection: %1 lanes").arg(statuses.size()));
        return;
    }
    for (const auto& [n, status] : statuses)
        SetLaneStatusInDatabase(n, status);
}

void TRaceController::FalseStart()
{
    try {
        // Nothing has been changed before the Yes, so any other answer leaves the run going.
        if (askOperator(texts_[FalseStartQuestionText], texts_[FalseStartCaptionText],
                platform::MB_YESNO | platform::MB_ICONQUESTION)
            != platform::IDYES)
            return;
        log(QStringLiteral("False Start pressed! StartTime:") + QString::number(Runs.StartTime));
        SendPrinterLines({ ConsoleCommands::PrinterRule() });

        ResetRun();
        // A separate call, because startSequence also uses ResetRun and must not lose the block
        // times of its own start. Here they belong to the start that is taken back.
        ClearFirstBlockTimes();
        UpdateAllLanes();

        if (databaseOpen()) {
            // Every valid time of the heat becomes invalid; no row is deleted.
            command(QStringLiteral("UPDATE Times SET Status='I' WHERE Status='V' "
                                   "AND LaneID IN (SELECT ID FROM Lanes WHERE HeatID=?)"),
                { Runs.HeatID });
            command(QStringLiteral("UPDATE Heat SET Finished=0 WHERE ID=?"), { Runs.HeatID });
            database_->HeatADOTable.refresh();
            // The statements above went past these tables, so open ones are read again; closed
            // ones have nothing to renew.
            for (platform::DataSet* table : { &database_->TimesADOTable, &database_->LanesADOTable })
                if (table->isActive())
                    table->requery();
        }

        for (int n = 0; n < RunLaneCount; ++n)
            if (TRaceLane* panel = lane(n))
                panel->ClearLane();
        // DSQ, DNF and DNS of every lane of the heat go as well: one statement for all 33 lanes.
        if (databaseOpen())
            command(QStringLiteral("UPDATE Lanes SET Status=NULL WHERE HeatID=?"), { Runs.HeatID });
        else
            log(QStringLiteral("Lane statuses not cleared, no database connection"));
        EnableNavigation();
        TConsoleLink& console = parts_->Console();
        if (console.Operational() || console.HandTimerRunsProgram())
            parts_->Displays().SendHeatToDevices();
        return;
    } catch (const std::exception& error) {
        reportError(QStringLiteral("TRaceController::FalseStart"), &error);
    }
}

// --- the console's notices -----------------------------------------------------------------------

bool TRaceController::TimeReported(const TTimeRecord& record)
{
    // The answer is that of ProcessTimes: false for a record that was implausible, had no panel or
    // could not be accepted for storing.
    return ProcessTimes(record.Lane, record.Channel, record.Source, record.Touchnumber, record.Valid, record.Time);
}

void TRaceController::StartConfirmed()
{
    ControllerState = TControllerState::RunningHeat;
    if (settings_.SplashSendStatusAutomatic)
        parts_->SendCurrentStatusToSplash();
    parts_->StartLaneOrientedLayout();
}

// A change of the race state is told to Splash once; a race that stopped
// refreshes the Calypso and Colorado boards.
void TRaceController::RaceStateReported(TControllerState state)
{
    // The console may report the same state repeatedly; only a change has consequences.
    if (state == ControllerState)
        return;
    ControllerState = state;
    // Stricter than databaseOpen: the event and heat tables themselves must be open before the
    // status is sent.
    const bool tablesOpen = database_ && database_->EventADOTable.isActive() && database_->HeatADOTable.isActive();
    if (settings_.SplashSendStatusAutomatic && tablesOpen)
        parts_->SendCurrentStatusToSplash();
    if (state == TControllerState::RunningHeat) {
        parts_->StartLaneOrientedLayout();
    } else if (state == TControllerState::RaceStopped) {
        parts_->Displays().UpdateCalypso();
        parts_->Displays().UpdateColorado();
    }
}

void TRaceController::TouchesReported(int touches)
{
    // The number is needed in two places: AllLanesFinished reads it from Runs, while the status at
    // the end of the heat uses each panel's own maximum. Both must change together.
    Runs.Touches = touches;
    view_->ShowTouches(QString::number(touches));
    for (int n = 0; n < RunLaneCount; ++n)
        if (TRaceLane* panel = lane(n))
            panel->SetMaxTouches(touches);
}

void TRaceController::HeatNumberReported(int heatNumber)
{
    Runs.HeatNr = heatNumber;
}

bool TRaceController::LaneTouchesReported(int laneNumber, int touches)
{
    TRaceLane* panel = lane(laneNumber);
    if (!panel)
        return false;
    panel->SetTouches(touches);
    return true;
}

// Valid times are never made invalid without the operator's Yes: first those
// of the heat shown so far, then those of the first heat when it is another.
void TRaceController::ConsoleResetToFirstHeat(const Question& ask)
{
    // Dereferenced without a test, so the caller must make sure that a database is there; the same
    // holds for HeatTimesDeleted.
    CompetitionDatabase& database = *database_;
    // Remembered at the start, because the first heat found below has to be compared with the heat
    // shown before the reset.
    const int shownHeat = Runs.HeatID;
    if (shownHeat > 0 && ValidTimeCount(database, shownHeat) > 0
        && ask(texts_[ResetQuestionText], texts_[ResetCaptionText])) {
        log(invalidatedLine(InvalidateValidTimes(database, shownHeat), shownHeat));
        database.TimesADOTable.requery();
        database.LanesADOTable.requery();
    }

    const std::array<int, 2> meetAndSession = view_->CurrentMeetAndSession();
    const TFirstHeat first = FindOrCreateFirstHeat(database, meetAndSession[0], meetAndSession[1],
        texts_[FirstSwimStyleText], texts_[EventNameText] + QStringLiteral(" 1"));
    if (first.heatId <= 0) {
        log(QStringLiteral("Console reset: no heat 1 of event 1, and no session to create it in"));
        return;
    }
    if (first.eventCreated)
        log(QStringLiteral("Console reset: event 1 created"));
    if (first.heatCreated)
        log(QStringLiteral("Console reset: heat 1 of event 1 created"));

    // The run is emptied before the heat is loaded, so that the loader does not meet a heat that
    // looks started.
    ResetRun();
    ClearFirstBlockTimes();
    // When the first heat is the one already shown, its question has been asked above; a No there
    // is not followed by the same question again.
    if (first.heatId != shownHeat && ValidTimeCount(database, first.heatId) > 0
        && ask(texts_[ResetQuestionText], texts_[ResetCaptionText]))
        log(invalidatedLine(InvalidateValidTimes(database, first.heatId), first.heatId));

    // Loading the heat selects it in every table, creates its missing lanes
    // for the shown range and shows it on the lane panels.
    view_->GoToHeat({ first.meetId, first.sessionId, first.eventId, first.heatId });
    UpdateAllLanes();
}

void TRaceController::PrecisionsReported(int touchpads, int manualButtons, int startBlock)
{
    for (int n = 0; n < RunLaneCount; ++n)
        if (TRaceLane* panel = lane(n))
            panel->SetPrecisions(touchpads, manualButtons, startBlock);
}

void TRaceController::BusesReported(bool startBus, bool turnBus, int lanes)
{
    // A bus report confirms the number of touches, so AllLanesFinished may answer yes again and
    // the automatic end can work.
    Runs.TouchesUnconfirmed = false;
    for (int n = 0; n < RunLaneCount; ++n) {
        TRaceLane* panel = lane(n);
        if (!panel)
            continue;
        panel->SetMainBusEnabled(startBus);
        panel->SetSecondBusEnabled(turnBus);
    }
    view_->BusesApplied(lanes > 0);
}

void TRaceController::BusesUnknown()
{
    Runs.TouchesUnconfirmed = true;
    log(QStringLiteral("Touches not confirmed by a bus report: %1 per lane is a guess").arg(Runs.Touches));
}

// The console's stored times are recalled: each time it sends again takes
// the place of its stored copy when it arrives, the run goes on from what it
// holds, and every stored time the console does not send stays.
void TRaceController::StoredTimesRecalled()
{
    // The recall is tied to this heat. Once another heat is loaded, recalling() turns false by
    // itself, and no notice that the recall is over is needed.
    recalledHeat_ = Runs.HeatID;
    view_->EnableFalseStart(true);
    view_->EnableEndHeat(true);
    DisableNavigation();
}

// The console was told to stop its race without sending its times again.
// What this program stored of the heat stays: a heat it had started can
// still be ended (or taken back as a false start).
void TRaceController::StoredTimesRefused()
{
    recalledHeat_ = 0;
    // A start time alone is not enough: a heat ended before has one too, and must not get its
    // end-of-heat control back.
    const bool started = Runs.StartTime != NoRunTime && !Runs.Finished;
    view_->EnableFalseStart(started);
    view_->EnableEndHeat(started);
    if (started)
        DisableNavigation();
    else
        EnableNavigation();
}

bool TRaceController::recalling() const
{
    // The first test keeps heat ID 0, which stands for no heat, from matching a recall that was
    // never begun.
    return recalledHeat_ > 0 && recalledHeat_ == Runs.HeatID;
}

bool TRaceController::HeatHasValidTimes() const
{
    return CompetitionOpen() && ValidTimeCount(*database_, Runs.HeatID) > 0;
}

void TRaceController::HeatTimesDeleted()
{
    const int heatId = Runs.HeatID;
    // No question is asked here: the caller needs the operator's consent beforehand, and
    // HeatHasValidTimes tells whether there is something to lose. The rows are kept as invalid.
    InvalidateValidTimes(*database_, heatId);
    command(QStringLiteral("UPDATE Heat SET Finished = 0 WHERE ID = ?"), { heatId });
    database_->HeatADOTable.refresh();
    database_->TimesADOTable.requery();
    view_->ReloadLanes(false);
    database_->LanesADOTable.requery();
    // The run is emptied after the rows were changed and before the panels are refreshed from it;
    // the other way round they would show the old times once more.
    ResetRun();
    ClearFirstBlockTimes();
    UpdateAllLanes();
    for (int n = 0; n < RunLaneCount; ++n)
        if (TRaceLane* panel = lane(n))
            panel->ClearLane();
}

void TRaceController::RaceInformationDue()
{
    parts_->SendHeatToDevices();
}

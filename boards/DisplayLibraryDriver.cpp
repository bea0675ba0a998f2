/*
 * Keeps an external display library supplied with the current heat, its competitors, times and
 * layout. StartSkorvid or SwitchSkorvid loads the library; from then on race events arrive at the
 * handlers at the end, most of which pass through sendLane and SkorvidCompetitorTime. SkorvidInUse
 * guards this traffic, so events are harmlessly ignored while no library is bound. layout_
 * remembers the last layout sent and decides whether a new one is needed. SendAllToSkorvid
 * rebuilds the whole picture from the database and lets the message loop run in between, so state
 * must be checked again after each such pause.
 */
#include "boards/DisplayLibraryDriver.h"

#include "boards/SkorvidLayout.h"
#include "boards/SkorvidLibrary.h"
#include "boards/StatusLaneNames.h"
#include "database/CompetitionDatabase.h"
#include "database/HeatLoadQueries.h"
#include "foundations/Constants.h"
#include "foundations/KeTools.h"
#include "platform/MessageBoxService.h"
#include "foundations/RaceLane.h"
#include "foundations/Runs.h"
#include "foundations/Record.h"
#include "settings/Settings.h"
#include "settings/SettingValues.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTime>
#include <QTimer>

#include <algorithm>

namespace {

// A TIME column as a time of day in 1/10000 s; 0 when empty.
int displayTimeOfDay(const platform::FieldValue& value)
{
    // Milliseconds times ten give 1/10000 s: 09:30 is 34,200,000 ms and becomes 342,000,000. The
    // last millisecond of a day still fits an int.
    const QTime time = value.asTime();
    return time.isValid() ? time.msecsSinceStartOfDay() * 10 : 0;
}

} // namespace

TDisplayLibraryDriver::TDisplayLibraryDriver(std::unique_ptr<TDisplayLibraryHost> host, TSettings& settings,
                                             const TRuns& runs)
    : host_(std::move(host))
    , settings_(settings)
    , runs_(runs)
{
}

TDisplayLibraryDriver::~TDisplayLibraryDriver() = default;

// --- the binding -------------------------------------------------------------------------

void TDisplayLibraryDriver::Reset()
{
    // Just the flag and the remembered layout are reset; a library object already held stays until
    // LoadSkorvid replaces or drops it.
    useSkorvid_ = false;
    layout_ = SkorvidLayoutNone;
}

bool TDisplayLibraryDriver::SkorvidInUse() const
{
    // The flag alone is not enough: the library object must exist and report itself loaded. Code
    // that uses library_ relies on this test having passed.
    return useSkorvid_ && library_ && library_->IsLoaded();
}

bool TDisplayLibraryDriver::LoadSkorvid(const QString& fileName)
{
    // A name without a folder belongs to the program folder; the library is
    // only ever loaded by its absolute path.
    const QString path = QFileInfo(fileName).isRelative() && !fileName.isEmpty()
        ? QDir(KeTools::GetExeDir()).filePath(fileName)
        : fileName;
    // The new library is loaded into a local object and takes the member's place after it has
    // succeeded. On failure the previous object is dropped too, and the reason is kept for
    // reportLoadFailure.
    auto library = std::make_unique<TSkorvidLibrary>();
    if (!library->Load(path)) {
        loadError_ = library->FailReason();
        library_.reset();
        return false;
    }
    loadError_.clear();
    library_ = std::move(library);
    return true;
}

void TDisplayLibraryDriver::ReleaseSkorvid()
{
    // The flag goes first, so SkorvidInUse is already false while the library is being unloaded.
    // Calling this again without a library does nothing.
    useSkorvid_ = false;
    if (library_) {
        library_->Unload();
        library_.reset();
    }
}

void TDisplayLibraryDriver::StartSkorvid(const QString& fileName)
{
    Reset();
    // Without a settings store the switch cannot be read, so the library stays unused and no
    // message appears.
    TRegTools* store = host_->SettingsStore();
    if (!store)
        return;
    settings::SettingValues values(*store, {}, settings_);
    // Switched off in the settings is a normal state, not a failure, so this returns without
    // logging.
    if (values.readInteger(kUseSkorvid) == 0)
        return;
    useSkorvid_ = LoadSkorvid(fileName);
    if (useSkorvid_) {
        // useSkorvid_ must be set by now, as SendSkorvidDestination returns at once when the
        // library is not in use. The address, port and delays are thus set before the first layout
        // is sent.
        SendSkorvidDestination();
        setLayout(SkorvidLayoutInit);
        return;
    }
    reportLoadFailure(fileName);
}

void TDisplayLibraryDriver::reportLoadFailure(const QString& fileName)
{
    const QString text
        = QStringLiteral("Failed to load Skorvid:") + fileName + QStringLiteral(" Reason: ") + loadError_;
    // The log entry is written before the message box opens, so the reason is on record while the
    // box waits for the user.
    host_->Log(text);
    platform::messageBoxService().show(text, QStringLiteral("Failed to load Skorvid"), platform::MB_OK);
}

void TDisplayLibraryDriver::SendSkorvidDestination()
{
    TRegTools* store = host_->SettingsStore();
    if (!SkorvidInUse() || !store)
        return;
    settings::SettingValues values(*store, {}, settings_);
    // An earlier warning is cleared before the address is tried again; otherwise it would outlive
    // a corrected setting or a change to broadcast.
    destinationNote_.clear();
    if (values.readInteger(kSkorvidBroadcast) != 0) {
        library_->SetIPBroadcastNetwork();
    } else {
        const QString address = values.readText(kSkorvidIP);
        // A result of 0 means that the address was not accepted. The user is told, but the port
        // and delays below are still set, so the library stays in use.
        if (library_->SetIP(address) == 0) {
            destinationNote_ = QStringLiteral("Warning: \"Skorvid IP\" \"%1\" is neither an IP address nor a host name "
                                              "that can be found: no display data is sent until it is corrected in the "
                                              "network settings.")
                                   .arg(address);
            host_->Log(destinationNote_);
            host_->Note(destinationNote_);
        }
    }
    library_->SetIPPort(values.readInteger(kSkorvidPort));
    // Five delays are handed over in a fixed order: the third is for reaction times and the fifth
    // for lane times, each with its own setting, while the first, second and fourth share
    // DisplayTime.
    delays_ = {settings_.DisplayTime, settings_.DisplayTime, values.readInteger(kSkorvidDelayTimeForReactionTime),
               settings_.DisplayTime, values.readInteger(kSkorvidDelayTimeForLaneTime)};
    library_->SetSettings(delays_);
}

void TDisplayLibraryDriver::SwitchSkorvid(bool on, const QString& fileName)
{
    // The library is loaded or released only when the wanted state differs from the present one,
    // so asking twice for the same state does not load it again.
    if (!on && SkorvidInUse()) {
        ReleaseSkorvid();
    } else if (on && !SkorvidInUse()) {
        useSkorvid_ = LoadSkorvid(fileName);
        if (useSkorvid_)
            setLayout(SkorvidLayoutInit);
        else
            reportLoadFailure(fileName);
    }
    // This runs even when nothing was switched, which lets changed network settings reach a
    // library already in use. After a release or a failed load it returns at its first test.
    SendSkorvidDestination();
}

void TDisplayLibraryDriver::setLayout(int layout)
{
    // library_ is used without a test, so callers must have made sure that it is loaded. Sending
    // and remembering stay together here because the comparisons with layout_ depend on it.
    library_->SetNewLayout(layout);
    layout_ = layout;
}

// --- what goes to the display ---------------------------------------------------------------

void TDisplayLibraryDriver::SkorvidCompetitorTime(int lane, int kind, int time, int rank, int lap, float points)
{
    if (!SkorvidInUse())
        return;
    // The event's distance and relay count are needed just for the points. Without a database both
    // go in as 0 and the time is still sent.
    const CompetitionDatabase* database = host_->Database();
    const platform::DataSet* events = database ? &database->EventADOTable : nullptr;
    const double distance = events ? events->fieldOrEmpty("Distance").asFloat() : 0.0;
    const int relayCount = events ? events->fieldOrEmpty("RelayCount").asInteger() : 0;
    library_->CompetitorTime(lane, kind, time, rank, lap,
                             SkorvidPoints(distance, relayCount, lap, runs_.Touches, time, kind, points));
}

void TDisplayLibraryDriver::UpdateSkorvidLayout()
{
    if (!SkorvidInUse())
        return;
    const CompetitionDatabase* database = host_->Database();
    TSkorvidLayoutState state;
    state.consoleOperational = host_->ConsoleOperational();
    state.raceRunning = host_->RaceRunning();
    state.heatFinished = database && database->HeatADOTable.fieldOrEmpty("Finished").asBoolean();
    state.displayMode = settings_.DisplayMode;
    state.showRankingAfterFinish = settings_.ShowRankingAfterHeatFinished;
    const int layout = ChooseSkorvidLayout(state);
    // The layout is chosen afresh from the console, race, heat and settings state, but sent only
    // if it differs from the last one. Repeated calls therefore cost the display nothing.
    if (layout != layout_)
        setLayout(layout);
}

void TDisplayLibraryDriver::StartLaneOrientedLayout()
{
    // A wait of zero or less, or a timer not yet created or already released, switches at once.
    // Otherwise a second call while the timer runs starts the wait over.
    if (settings_.TimeToWaitForLaneLayout <= 0 || !layoutDelayTimer_)
        SwitchToLaneOrientedLayout();
    else
        layoutDelayTimer_->start();
}

void TDisplayLibraryDriver::SwitchToLaneOrientedLayout()
{
    // A QTimer repeats unless told otherwise, so stopping it here makes the delay act once. It
    // also cancels a pending delay when the switch is made directly.
    if (layoutDelayTimer_)
        layoutDelayTimer_->stop();
    // With the lane layout already up, neither the layout nor the heat's data is sent again.
    if (SkorvidInUse() && layout_ != SkorvidLayoutLaneOriented) {
        setLayout(SkorvidLayoutLaneOriented);
        SendAllToSkorvid();
    }
}

void TDisplayLibraryDriver::SwitchToStandardLayout()
{
    if (!SkorvidInUse())
        return;
    // The heat is sent in full afterwards, even if the chosen layout turns out to be the one
    // already shown.
    UpdateSkorvidLayout();
    SendAllToSkorvid();
}

void TDisplayLibraryDriver::SendHeatToSkorvid(const TDisplayHeat& heat, bool withRecords)
{
    if (!SkorvidInUse())
        return;
    // The data goes from the outside in: meet, session, event, records if wanted, and the heat
    // last.
    library_->SetMeeting(heat.meetName, heat.meetCity, heat.meetNation, heat.meetDate);
    library_->SetSession(heat.sessionNumber, heat.sessionName);
    library_->SetEventData(heat.eventNr, heat.swimStyleName, heat.eventStart);
    if (withRecords)
        SendRecordsToSkorvid();
    library_->SetHeat(heat.heatNumber, heat.heatName, heat.heatFinal, heat.heatStart, heat.distance, 0.0f,
                      heat.touches);
}

void TDisplayLibraryDriver::SendCompetitorToSkorvid(int lane, const TDisplayCompetitor& competitor)
{
    if (!SkorvidInUse())
        return;
    // The library takes exactly eleven texts. A shorter list leaves the remaining ones empty, and
    // entries beyond the eleventh are ignored.
    std::array<QString, 11> texts;
    for (size_t i = 0; i < texts.size() && i < static_cast<size_t>(competitor.texts.size()); ++i)
        texts[i] = competitor.texts[static_cast<qsizetype>(i)];
    library_->SetCompetitor(lane, texts, competitor.date);
}

void TDisplayLibraryDriver::HeatLoaded(const THeatLoaded& event)
{
    // An event for the same heat is ignored. The competitors are not sent here; they arrive one by
    // one through LaneEntryShown.
    if (!event.otherHeat || !SkorvidInUse())
        return;
    UpdateSkorvidLayout();
    SendHeatToSkorvid(event.heat, true);
}

void TDisplayLibraryDriver::LaneEntryShown(const TLaneEntryShown& event)
{
    SendCompetitorToSkorvid(event.lane, event.competitor);
}

void TDisplayLibraryDriver::MeetChanged(const TMeetChanged& event)
{
    if (SkorvidInUse())
        library_->SetMeeting(event.meet.name, event.meet.city, event.meet.nation, event.meet.date);
}

void TDisplayLibraryDriver::SendRecordsToSkorvid()
{
    if (!SkorvidInUse())
        return;
    for (int slot = 0; slot < 3; ++slot) {
        const TRecord* record = host_->CurrentRecord(slot);
        // An empty slot is skipped, so nothing is sent to the library for it; the other slots keep
        // their own numbers.
        if (!record)
            continue;
        library_->SetRecordData(slot, record->RecordListType, record->RecordListName,
                                PackedDate(record->MeetDate.date()), record->AthleteLastName,
                                record->AthleteFirstName, record->AthleteNation, record->ClubName,
                                record->RecordTime);
    }
}

// The message loop runs between the lanes, so a heat change or a timer could
// call this again while it sends: such a call is dropped, and the heat being
// sent stays whole.
void TDisplayLibraryDriver::SendAllToSkorvid()
{
    // Without an open database there is no heat to send.
    const auto databaseOpen = [this] { return host_->Database() && host_->Database()->isOpen(); };
    // databaseOpen asks the host anew at each call instead of keeping a pointer, as the database
    // may be closed or replaced while messages are processed.
    if (!SkorvidInUse() || !databaseOpen() || sendingAll_)
        return;
    // The rollback clears the flag on leaving the function by any path, including an exception;
    // left set, it would block later calls for good.
    const QScopedValueRollback<bool> sending(sendingAll_, true);

    const CompetitionDatabase& db = *host_->Database();
    // The heat's fields are copied before the first processEvents call, so what is sent belongs to
    // one state of the tables. The reference db is not used after that pause.
    TDisplayHeat heat;
    heat.meetName = db.MeetADOTable.fieldOrEmpty("Name").asString();
    heat.meetCity = db.MeetADOTable.fieldOrEmpty("City").asString();
    heat.meetNation = db.MeetADOTable.fieldOrEmpty("Nation").asString();
    heat.meetDate = PackedDate(db.MeetADOTable.fieldOrEmpty("EntryDate").asDate());
    heat.sessionNumber = db.SessionADOTable.fieldOrEmpty("SessionNumber").asInteger();
    heat.sessionName = db.SessionADOTable.fieldOrEmpty("SessionName").asString();
    heat.eventNr = QString::number(db.EventADOTable.fieldOrEmpty("EventNr").asInteger());
    heat.swimStyleName = db.EventADOTable.fieldOrEmpty("SwimStyleName").asString();
    heat.eventStart = displayTimeOfDay(db.EventADOTable.fieldOrEmpty("DayTime"));
    heat.heatNumber = db.HeatADOTable.fieldOrEmpty("HeatNumber").asInteger();
    heat.heatName = db.HeatADOTable.fieldOrEmpty("Name").asString();
    heat.heatFinal = db.HeatADOTable.fieldOrEmpty("Final").asString();
    heat.heatStart = displayTimeOfDay(db.HeatADOTable.fieldOrEmpty("DayTime"));
    heat.distance = static_cast<int>(db.EventADOTable.fieldOrEmpty("Distance").asFloat());
    heat.touches = runs_.Touches;
    // Two or more swimmers make a relay. This and the heat number are fixed before messages run,
    // so a heat change in between cannot mix two heats in the lane loop.
    const bool relay = db.EventADOTable.fieldOrEmpty("RelayCount").asInteger() >= 2;
    const int heatId = runs_.HeatID;

    SendHeatToSkorvid(heat, true);
    QCoreApplication::processEvents();

    const int first = settings_.CountLanesFrom;
    // Counting from 0 with ten lanes gives lanes 0 to 9; counting from 1 gives 1 to 10.
    const int last = settings_.CountLanesFrom + settings_.NumberOfLanes - 1;
    // Each pass tests again, since the processEvents call at the end of the previous one may have
    // released the library or closed the database.
    for (int lane = first; lane <= last && SkorvidInUse() && databaseOpen(); ++lane) {
        std::array<QString, 11> texts;
        int birthday = 0;
        bool send = true;
        if (relay) {
            // A relay lane has no single competitor to query, so its name and nation come from the
            // lane's panel. The name fills three fields; without a panel empty texts are sent.
            const TRaceLane* panel = host_->Lane(lane);
            const QString name = panel ? panel->GetCompetitorName() : QString();
            texts[0] = name;                                       // first name
            texts[4] = panel ? panel->GetClubNation() : QString(); // nation
            texts[5] = name;                                       // team name
            texts[8] = name;                                       // relay name
        } else {
            const platform::RowSet rows = host_->Database()->SendSQLQry(
                QStringLiteral("SELECT Competitors.FirstName, Competitors.NamePrefix, Competitors.MiddleName, "
                               "Competitors.LastName, Competitors.License, Competitors.Birthday, "
                               "Competitors.Gender, Competitors.Nation, Competitors.Club FROM Competitors "
                               "INNER JOIN Lanes ON Competitors.ID = Lanes.CompetitorID "
                               "WHERE (Lanes.HeatID=? AND Lanes.LaneNr=?);"),
                {heatId, lane});
            // No row means that no competitor is assigned to the lane. SetCompetitor is then left
            // out, whereas a relay lane is sent even when empty.
            if (rows.isEmpty()) {
                send = false;
            } else {
                const QString firstName = rows.value(0, 0).asString();
                const QString prefix = rows.value(0, 1).asString();
                const QString middle = rows.value(0, 2).asString();
                texts[0] = prefix.isEmpty() && middle.isEmpty() ? firstName
                                                                : firstName + QLatin1Char(' ') + prefix + middle;
                texts[1] = rows.value(0, 3).asString();
                texts[2] = rows.value(0, 4).asString();
                birthday = PackedDate(rows.value(0, 5).asDate());
                texts[3] = rows.value(0, 6).asString();
                texts[4] = rows.value(0, 7).asString();
                texts[7] = rows.value(0, 8).asString();
            }
        }
        if (send)
            library_->SetCompetitor(lane, texts, birthday);
        // Messages are handled after each lane, skipped ones included, so the program stays
        // responsive during the queries.
        QCoreApplication::processEvents();
    }
}

void TDisplayLibraryDriver::CreateLayoutDelayTimer()
{
    layoutDelayTimer_ = std::make_unique<QTimer>();
    layoutDelayTimer_->setObjectName(QStringLiteral("LayoutDelayTimer"));
    // The wait is read once, when the timer is created, and a negative setting becomes 0. A later
    // change of length takes effect with the next timer.
    layoutDelayTimer_->setInterval(std::max(0, settings_.TimeToWaitForLaneLayout));
    // The timer is also the context object of the connection, so the handler is disconnected when
    // the timer is destroyed.
    QObject::connect(layoutDelayTimer_.get(), &QTimer::timeout, layoutDelayTimer_.get(),
                     [this] { SwitchToLaneOrientedLayout(); });
}

void TDisplayLibraryDriver::StopLayoutDelayTimer()
{
    if (layoutDelayTimer_)
        layoutDelayTimer_->stop();
}

void TDisplayLibraryDriver::ReleaseLayoutDelayTimer()
{
    // Destroying the timer drops a pending switch. From then on StartLaneOrientedLayout switches
    // without waiting.
    layoutDelayTimer_.reset();
}

// --- race events -------------------------------------------------------------------------------

void TDisplayLibraryDriver::sendLane(const TBoardLane& lane, int lap, int noResultTime, int noResultLap)
{
    // A lane with a result sends its total time and place with the given lap. Otherwise the
    // caller's substitute time and lap are sent with rank -1; the callers choose these because
    // each event marks a missing time differently.
    if (lane.HasResult())
        SkorvidCompetitorTime(lane.lane, SkorvidLaneTime, lane.totalTime, lane.place, lap, 0);
    else
        SkorvidCompetitorTime(lane.lane, SkorvidLaneTime, noResultTime, -1, noResultLap, 0);
}

void TDisplayLibraryDriver::LaneTime(const TLaneTime& event)
{
    // A missing result carries the lane's status as a negative time: a status with the value 2 is
    // sent as -3. A time that did not change is not sent again.
    if (event.changed && SkorvidInUse())
        sendLane(event.lane, event.lane.touches, -1 - static_cast<int>(event.lane.status), 0);
}

// With "Send status to display board", every shown lane with a status first
// (its names and its status, without rank or lap), then the lane itself
// unless the heat's whole result follows.
void TDisplayLibraryDriver::LaneStatusChanged(const TLaneStatusChanged& event)
{
    if (!SkorvidInUse())
        return;
    // The statuses go out first, so that the single lane sent below has the last word on its own
    // line.
    if (settings_.SendStatusToDisplayBoard)
        sendLaneStatuses();
    if (!event.heatResultShown)
        sendLane(event.lane, event.lane.touches, -1 - static_cast<int>(event.lane.status), 0);
}

void TDisplayLibraryDriver::sendLaneStatuses()
{
    CompetitionDatabase* database = host_->Database();
    if (!database || !database->IsOpen())
        return;
    const int relayCount = database->EventADOTable.fieldOrEmpty("RelayCount").asInteger();
    for (int lane = settings_.CountLanesFrom; lane < settings_.CountLanesFrom + settings_.NumberOfLanes; ++lane) {
        const TRaceLane* panel = host_->Lane(lane);
        // Lanes without a panel or without a status are passed over; their present display is not
        // touched.
        if (!panel || panel->GetStatus() == LaneStatus::None)
            continue;
        const std::optional<HeatResultQuery::TResultLane> entry
            = HeatResultQuery::LaneEntry(*database, runs_.HeatID, lane);
        // A lane needs an entry in the current heat, since the names are looked up from it.
        if (!entry)
            continue;
        const StatusLaneNames::TNames names = StatusLaneNames::NamesOf(*database, *entry, relayCount);
        for (const QString& line : names.log)
            host_->Log(line);
        // Names are sent before the status that belongs to them. If no names were found, the
        // status is still sent.
        if (names.record)
            SendCompetitorToSkorvid(lane, *names.record);
        SkorvidCompetitorTime(lane, SkorvidLaneTime, StatusLaneNames::StatusTime(panel->GetStatus()),
                              StatusLaneNames::kNoRank, StatusLaneNames::kNoLap, 0);
    }
}

void TDisplayLibraryDriver::LaneTouchesChanged(const TLaneTouchesChanged& event)
{
    // With a result the new touch count is the lap. Without one, the time is -1 and the lap is the
    // touch count held in the event's lane.
    if (SkorvidInUse())
        sendLane(event.lane, event.newTouches, -1, event.lane.touches);
}

void TDisplayLibraryDriver::LaneSwitched(const TLaneSwitched& event)
{
    // The lap is the touch count given by the event, not the lane's own; without a result both
    // time and rank are -1 and the lap is 0.
    if (SkorvidInUse())
        sendLane(event.lane, event.runTouches, -1, 0);
}

// The corrected lane with the touch corrected, or no time at all.
void TDisplayLibraryDriver::CorrectedTime(const TCorrectedTime& event)
{
    if (SkorvidInUse())
        sendLane(event.lane, event.touch, -1, -1);
}

// Lanes overtaken (or moved up) by another lane's time get their new place.
void TDisplayLibraryDriver::PlacesChanged(const TPlacesChanged& event)
{
    if (!SkorvidInUse())
        return;
    // Overtaken lanes are sent like a new lane time, so one without a result again carries its
    // status as a negative time.
    for (const TBoardLane& lane : event.lanes)
        sendLane(lane, lane.touches, -1 - static_cast<int>(lane.status), 0);
}

// Only a lane in the race: one with a status or switched off is left as shown.
void TDisplayLibraryDriver::LaneTimeRestored(const TLaneTimeRestored& event)
{
    // The status is None at this point, so a missing result needs no encoded status and is sent as
    // plain -1.
    if (SkorvidInUse() && event.lane.status == LaneStatus::None && event.lane.enabled)
        sendLane(event.lane, event.lane.touches, -1, 0);
}

// Always to competitor 1: the running time with the most touches of any lane
// as its lap, the zero time of a ready heat, or no time.
void TDisplayLibraryDriver::RunningTime(const TRunningTime& event)
{
    switch (event.phase) {
    case TRunningTime::Phase::Running:
        SkorvidCompetitorTime(1, SkorvidRunningTime, event.time, -1, event.leaderTouches, 0);
        break;
    case TRunningTime::Phase::Ready:
        SkorvidCompetitorTime(1, SkorvidReady, 0, -1, 0, 0);
        break;
    case TRunningTime::Phase::Stopped:
        SkorvidCompetitorTime(1, SkorvidRunningTime, -1, -1, 0, 0);
        break;
    }
}

void TDisplayLibraryDriver::RaceRunning(const TRaceRunning&)
{
    // No test for the library is needed here, because SwitchToLaneOrientedLayout makes it when the
    // wait is over.
    StartLaneOrientedLayout();
}

void TDisplayLibraryDriver::NewRecord(const TNewRecord&)
{
    // Comparing with layout_ keeps several records in a row from sending the same layout again.
    if (SkorvidInUse() && settings_.ShowNewRecord && layout_ != SkorvidLayoutNewRecord)
        setLayout(SkorvidLayoutNewRecord);
}

// The start reaction or take-over time the boards show.
void TDisplayLibraryDriver::StartDifference(const TStartDifference& event)
{
    // The measured difference travels in the time argument and the touch it belongs to as the lap;
    // no rank applies.
    if (event.shownOnBoards && SkorvidInUse())
        SkorvidCompetitorTime(event.lane, SkorvidReactionTime, event.difference, -1, event.touch, 0);
}

// While the console link runs, the display software is left with an empty
// meet, session, event and heat and no competitor or time on the shown lanes.
void TDisplayLibraryDriver::BoardsCleared(const TBoardsCleared& event)
{
    // Nothing is cleared while the event says that the display library is held, or when the
    // console link is down.
    if (!event.consoleOperational || event.displayLibraryHeld || !SkorvidInUse())
        return;
    // The clearing follows the same order as SendHeatToSkorvid, with -1 for missing numbers and
    // empty texts for names.
    library_->SetMeeting(QString(), QString(), QString(), 0);
    library_->SetSession(-1, QString());
    library_->SetEventData(QString(), QString(), 0);
    library_->SetHeat(-1, QString(), QString(), -1, -1, 0.0f, -1);
    for (int lane = settings_.CountLanesFrom; lane < settings_.CountLanesFrom + settings_.NumberOfLanes; ++lane) {
        // The competitor is emptied before the time, and time, rank and lap are all -1, which
        // tells this from a lane that merely has no result yet and is sent with lap 0.
        library_->SetCompetitor(lane, std::array<QString, 11> {}, 0);
        SkorvidCompetitorTime(lane, SkorvidLaneTime, -1, -1, -1, 0);
    }
}

/*
 * Keeps the loaded heat in step with the rows the competition tables stand on. Changes of the
 * meet, session, event and heat rows, menu moves and combo choices go to navigator_, which is
 * built on this object. A change of the lane rows goes past the navigator to
 * LanesDataSourceDataChange, which loads a heat into view_.Runs(), the lane panels, the boards and
 * the console if the rows belong to another heat or a reload was asked for. The onDataChange
 * handlers are shared state: several methods take them off while they reread or move tables.
 * Nothing follows the tables until AttachHandlers(true) has run.
 */
#include "database/navigation/NavigationControl.h"

#include "database/CompetitionDatabase.h"
#include "database/CourseLength.h"
#include "database/HeatLoadQueries.h"
#include "database/LaneRowCheck.h"
#include "database/LaneTimesRestore.h"
#include "database/LevelCreation.h"
#include "database/LevelEditors.h"
#include "database/RowId.h"
#include "database/TouchCount.h"
#include "database/UnshownEntries.h"
#include "foundations/Constants.h"
#include "foundations/KeFunctions.h"
#include "foundations/KeTools.h"
#include "platform/MessageBoxService.h"
#include "race/HeatLoadRaceState.h"
#include "race/RaceControl.h"
#include "foundations/Runs.h"
#include "results/RecordsAndClassification.h"
#include "boards/BoardDriver.h"
#include "boards/DisplayOutputs.h"
#include "exchange/SplashRequests.h"
#include "settings/Settings.h"
#include "foundations/MainTexts.h"
#include "foundations/RaceLane.h"
#include "timing/ConsoleCommands.h"
#include "timing/ConsoleLink.h"
#include "timing/CurrentMessages.h"

#include <QScopeGuard>

#include <algorithm>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

using platform::DataSet;

namespace {

// Indexes into view_.Texts(), looked up at the moment a message is shown.
constexpr int ValidTimesWithoutStartText = 174;
constexpr int ShortDistanceText = 77;
constexpr int ShortDistanceCaption = 78;
constexpr int TooManyTouchesCaption = 195;
constexpr int TooManyTouchesText = 196;

// Time of day of a TIME column in 1/10000 s; 0 when empty.
int timeOfDay(const platform::FieldValue& value)
{
    // QTime counts milliseconds, so ten units make one: 09:30:00 is 34,200,000 ms and gives
    // 342,000,000. The last moment of a day stays below 864,000,000 and fits an int. Midnight
    // gives 0 too, the same as an empty column.
    const QTime time = value.asTime();
    return time.isValid() ? time.msecsSinceStartOfDay() * 10 : 0;
}

// Reads a column without requiring the table to be open or the column to exist; in both cases the
// caller gets a default FieldValue. This lets LoadHeat collect its values from several tables
// without checking them one by one.
platform::FieldValue fieldOf(const DataSet& table, const char* name)
{
    if (!table.isActive() || table.fieldIndex(QString::fromLatin1(name)) < 0)
        return {};
    return table.field(QString::fromLatin1(name));
}

// Indexed with the numeric value of TNavLevel in AddLevel, so the order meet, session, event, heat
// has to match the enum. The exception text is appended directly to the string.
const QString CreateFailedText[] = {
    QStringLiteral("Database Error: Could not create a new meeting: Please send Database to Orsk-Timing for check!"),
    QStringLiteral("Database Error: Could not create a new session: Please send Database to Orsk-Timing for check! "),
    QStringLiteral("Database Error: Could not create a new event: Please send Database to Orsk-Timing for check! "),
    QStringLiteral("Database Error: Could not create a new Heat: Please send Database to Orsk-Timing for check! "),
};
// Same index and order as CreateFailedText, used when the editor throws and not the creation.
const QString EditFailedText[] = {
    QStringLiteral("Database Error: Error Editing meeting: Please send Database to Orsk-Timing for check! "),
    QStringLiteral("Database Error: Error Editing session: Please send Database to Orsk-Timing for check! "),
    QStringLiteral("Database Error: Error Editing event: Please send Database to Orsk-Timing for check! "),
    QStringLiteral("Database Error: Error Editing Heat: Please send Database to Orsk-Timing for check! "),
};

} // namespace

// --- set-up ----------------------------------------------------------------------

TNavigationControl::TNavigationControl(std::unique_ptr<TNavigationView> view, CompetitionDatabase& database,
    TSettings& settings, TNeighbours neighbours, LanePanels panels)
    : ownedView_(std::move(view))
    , view_(*ownedView_)
    , neighbours_(neighbours)
    , database_(database)
    , settings_(settings)
    , panels_(std::move(panels))
    , sql_(database)
    , navigator_(*this, sql_, view_.Texts())
{
    // The tables belong to database_, which is held by reference and must outlive this object: the
    // destructor still writes to its data sources.
    navigator_.SetTables(
        &database_.MeetADOTable, &database_.SessionADOTable, &database_.EventADOTable, &database_.HeatADOTable);
    navigator_.ResetCurrentIds();
}

TNavigationControl::~TNavigationControl()
{
    // The handlers capture this, while the data sources live on in database_. Left attached, the
    // next row change would call into a destroyed object.
    AttachHandlers(false);
}

void TNavigationControl::AttachHandlers(bool attach)
{
    // Detaching clears the handlers outright and does not bring back what was set before
    // attaching.
    if (!attach) {
        for (platform::DataSource* source : { &database_.MeetDataSource, &database_.SessionDataSource,
                 &database_.EventDataSource, &database_.HeatDataSource, &database_.LanesDataSource,
                 &database_.RecordsDataSource })
            source->onDataChange = nullptr;
        return;
    }
    database_.MeetDataSource.onDataChange = [this](const QString&) { DataChange(TNavLevel::Meet); };
    // A change of the record rows is handled exactly like a change of the meet row.
    database_.RecordsDataSource.onDataChange = database_.MeetDataSource.onDataChange;
    database_.SessionDataSource.onDataChange = [this](const QString&) { DataChange(TNavLevel::Session); };
    database_.EventDataSource.onDataChange = [this](const QString&) { DataChange(TNavLevel::Event); };
    database_.HeatDataSource.onDataChange = [this](const QString&) { DataChange(TNavLevel::Heat); };
    // The lanes have no level in the navigator. The string is the sender name that LoadHeat writes
    // to the log.
    database_.LanesDataSource.onDataChange = [this](const QString&) { LanesDataSourceDataChange("TDataSource"); };
}

TRaceLane* TNavigationControl::Panel(int laneNr) const
{
    // Null when no panel function was given or when that function has no panel for the lane, so
    // callers test the result before using it.
    return panels_ ? panels_(laneNr) : nullptr;
}

int TNavigationControl::FirstLane() const
{
    return std::clamp(settings_.CountLanesFrom, 0, 32);
}

int TNavigationControl::LastLane() const
{
    // Counting from 1 with 8 lanes gives 8, counting from 0 with 10 lanes gives 9. With no lanes
    // counted from 0 the result is -1, below FirstLane, so loops from first to last do not run.
    return std::clamp(settings_.CountLanesFrom + settings_.NumberOfLanes - 1, -1, 32);
}

bool TNavigationControl::DatabaseOpen() const
{
    return database_.isOpen();
}

bool TNavigationControl::CurrentEventStroke(QString& stroke, int& relayCount) const
{
    // On false both output arguments are left untouched. RestoreLaneTimes relies on this: it
    // presets the relay count to 1 and ignores the result.
    if (!database_.isOpen() || !database_.EventADOTable.isActive() || database_.EventADOTable.isEmpty())
        return false;
    stroke = fieldOf(database_.EventADOTable, "Stroke").asString();
    relayCount = fieldOf(database_.EventADOTable, "RelayCount").asInteger();
    return true;
}

bool TNavigationControl::Simulated() const
{
    // A hand timer that runs the program counts as simulation too, even with the simulator
    // switched off.
    return settings_.EnableSimulator || neighbours_.console.HandTimerRunsProgram();
}

void TNavigationControl::MirrorCurrentIds()
{
    // Runs after the navigator has finished a move, so until then the view holds the ids from
    // before it. LoadHeat compares the table rows with the view's ids to tell another heat from a
    // reload.
    view_.SetCurrentIds({ navigator_.CurrentId(TNavLevel::Meet), navigator_.CurrentId(TNavLevel::Session),
        navigator_.CurrentId(TNavLevel::Event), navigator_.CurrentId(TNavLevel::Heat) });
}

// --- navigation ------------------------------------------------------------------

void TNavigationControl::DataChange(TNavLevel level)
{
    navigator_.DataChange(level);
    MirrorCurrentIds();
}

void TNavigationControl::ComboChange(TNavLevel level)
{
    navigator_.ComboChange(level);
    MirrorCurrentIds();
}

void TNavigationControl::Previous(TNavLevel level)
{
    navigator_.Previous(level);
    MirrorCurrentIds();
}

void TNavigationControl::Next(TNavLevel level)
{
    navigator_.Next(level);
    MirrorCurrentIds();
}

void TNavigationControl::ReturnTo(const std::array<int, NavLevelCount>& ids)
{
    // The heats passed on the way are not loaded: the caller loads the one
    // the levels end on.
    auto lanesHandler = std::move(database_.LanesDataSource.onDataChange);
    // A moved-from std::function is in an unspecified state, so the handler has to be cleared
    // explicitly to be sure that no lanes change is handled during the moves.
    database_.LanesDataSource.onDataChange = nullptr;
    navigator_.ReturnTo(ids);
    database_.LanesDataSource.onDataChange = std::move(lanesHandler);
    MirrorCurrentIds();
}

void TNavigationControl::FillList(TNavLevel level, const QStringList& items)
{
    view_.ShowLevelItems(level, items);
}

void TNavigationControl::SelectPosition(TNavLevel level, int position)
{
    // A position outside the list becomes -1, no selection: with 3 items, 2 is selected but 3
    // gives -1. The count is the view's own, so the list has to be filled before a position is
    // selected.
    view_.SelectLevelPosition(level, position >= 0 && position < view_.LevelItemCount(level) ? position : -1);
}

int TNavigationControl::SelectedPosition(TNavLevel level) const
{
    return view_.LevelPosition(level);
}

int TNavigationControl::ItemCount(TNavLevel level) const
{
    return view_.LevelItemCount(level);
}

void TNavigationControl::SetMoveItems(TNavLevel level, bool nextEnabled, bool priorEnabled)
{
    view_.EnableMoveItems(level, nextEnabled, priorEnabled);
}

void TNavigationControl::Log(const QString& line)
{
    view_.Log(line);
}

void TNavigationControl::StoreLastId(TNavLevel level, int id)
{
    view_.StoreLastId(level, id);
}

bool TNavigationControl::HeatRunning() const
{
    // Depends on the controller state, whereas HeatEnded reads the Finished flag of the loaded
    // run. A heat that is not running has therefore not necessarily ended.
    return view_.ControllerState() == TControllerState::RunningHeat;
}

void TNavigationControl::EndHeat()
{
    neighbours_.race.EndHeat(view_.Sender());
}

bool TNavigationControl::HeatEnded() const
{
    return view_.Runs().Finished;
}

void TNavigationControl::FocusRaceButton()
{
    // False start takes precedence when both buttons are enabled. With neither enabled the focus
    // stays where it is.
    if (view_.RaceButtonEnabled(TRaceButton::FalseStart))
        view_.FocusRaceButton(TRaceButton::FalseStart);
    else if (view_.RaceButtonEnabled(TRaceButton::EndHeat))
        view_.FocusRaceButton(TRaceButton::EndHeat);
}

void TNavigationControl::SessionBecameCurrent(int sessionId)
{
    // While the console is operational the bus flags of the panels are left as they are, whatever
    // the new session says.
    if (neighbours_.console.Operational())
        return;
    const TBusSides sides = TNavigationQueries(sql_, view_.Texts()).SessionBuses(sessionId, settings_.EnableSimulator);
    // Goes over the whole panel range and not just FirstLane to LastLane, because CalculateTouches
    // takes the bus flags from lane 0 even when the lanes are counted from 1. A session with
    // neither MainOnly nor TurnOnly leaves both buses enabled.
    for (int lane = 0; lane < RunLaneCount; ++lane) {
        if (TRaceLane* panel = Panel(lane)) {
            panel->SetSecondBusEnabled(sides != TBusSides::MainOnly);
            panel->SetMainBusEnabled(sides != TBusSides::TurnOnly);
        }
    }
}

void TNavigationControl::EventBecameCurrentBeforeStore()
{
    // LoadHeat counts again later, once it has taken the pool length from the session's course.
    CalculateTouches();
}

void TNavigationControl::EventBecameCurrent()
{
    neighbours_.results.LoadCurrentRecords();
}

// Splash is asked for the names of a heat only while no heat runs and the
// exchange is set up and polled with automatic import.
static bool splashAsks(const TNavigationView& view, const TSettings& settings)
{
    return view.ControllerState() != TControllerState::RunningHeat && !settings.SplashExchangeDirectory.isEmpty()
        && view.SplashPolled() && settings.AutomaticImportFromSplash;
}

void TNavigationControl::EventListed()
{
    const DataSet& heats = database_.HeatADOTable;
    // Adds the wish for all names to the conditions of splashAsks; without it just the current
    // heat is asked for, through AskSplashForNamesOfHeat.
    if (!splashAsks(view_, settings_) || !settings_.SplashAskForAllNames || !heats.isActive())
        return;
    const int eventId = CurrentRowId(database_.EventADOTable);
    const int lenEventId = fieldOf(database_.EventADOTable, "Len_EventID").asInteger();
    const int currentHeat = CurrentRowId(heats);
    const bool currentFinished = fieldOf(heats, "Finished").asBoolean();
    const TSqlRows rows = sql_.Query(
        "SELECT ID, LEN_HeatID FROM Heat WHERE EventID = ? ORDER BY [Order], DayTime, HeatNumber, ID", { eventId });
    // With a single heat there is no other to ask for, and a finished current heat stops the
    // requests for the whole event.
    if (rows.rowCount() < 2 || currentFinished)
        return;
    // The current heat is left out because HeatBecameCurrent asks for it. With heats 11, 12 and 13
    // and 12 current, requests go out for 11 and 13. Splash is addressed with the LEN ids, the
    // comparison uses the database ids.
    for (int i = 0; i < rows.rowCount(); ++i)
        if (RowInt(rows, i, 0) != currentHeat)
            neighbours_.splash.AskSplashForNames(lenEventId, RowInt(rows, i, 1));
}

void TNavigationControl::AskSplashForNamesOfHeat()
{
    if (splashAsks(view_, settings_))
        neighbours_.splash.AskSplashForNames(fieldOf(database_.EventADOTable, "Len_EventID").asInteger(),
            fieldOf(database_.HeatADOTable, "LEN_HeatID").asInteger());
}

void TNavigationControl::HeatBecameCurrent()
{
    // May close and reopen the lanes table, but with the lanes handler off, so this call does not
    // start a heat load by itself.
    CheckLanesInDatabase();
    AskSplashForNamesOfHeat();
    neighbours_.boards.HeatSelected({});
}

void TNavigationControl::HeatCountChanged(int count)
{
    view_.ShowHeatCount(QString::number(count));
}

// --- adding levels -------------------------------------------------------------------

void TNavigationControl::AddLevel(TNavLevel level, QObject* sender)
{
    // Picks the matching entry of the two error text arrays.
    const int l = static_cast<int>(level);
    try {
        view_.ShowBusy(true);
        // The guard ends with the try block, so the busy display is off again before an exception
        // is logged and before the editor opens.
        const auto idle = qScopeGuard([this] { view_.ShowBusy(false); });
        switch (level) {
        case TNavLevel::Meet:
            InsertNewMeet();
            break;
        case TNavLevel::Session:
            InsertNewSession();
            break;
        case TNavLevel::Event:
            InsertNewEvent();
            break;
        case TNavLevel::Heat:
            InsertNewHeat();
            break;
        }
    } catch (const std::exception& e) {
        view_.Log(CreateFailedText[l] + QString::fromUtf8(e.what()));
    }
    // A separate try: after a failed creation the failure is logged and the editor is still called
    // for the level.
    try {
        // The event editor is told through its sender to ask for the heats at once
        neighbours_.editors.EditLevel(level, level == TNavLevel::Event ? sender : view_.Sender());
    } catch (const std::exception& e) {
        view_.Log(EditFailedText[l] + QString::fromUtf8(e.what()));
    }
}

static void moveTo(DataSet& table, int id)
{
    // An id of 0 means there is no new row to go to, and the table is then not even reread.
    if (!id || !table.isActive())
        return;
    // The new row was inserted by SQL behind the open table, so it cannot be located before the
    // table is read again. The change handlers stay on here, unlike in appendTo.
    table.requery();
    table.locate(QStringLiteral("ID"), id);
}

// Reads the table again with the change handling of the given sources off, so
// the row it starts on is not taken up, then moves to the new row with the
// handling on: only the new row is loaded.
static void appendTo(DataSet& table, int id, std::initializer_list<platform::DataSource*> quiet)
{
    if (!id || !table.isActive())
        return;
    std::vector<std::pair<platform::DataSource*, std::function<void(const QString&)>>> saved;
    // std::exchange takes the handler out and leaves null in one step, so the source is silent
    // from here on.
    for (platform::DataSource* source : quiet)
        saved.emplace_back(source, std::exchange(source->onDataChange, nullptr));
    {
        // Puts the handlers back even when requery throws. The inner block makes this happen
        // before locate, whose row change has to be handled for the new row to be loaded.
        const auto restore = qScopeGuard([&saved] {
            for (auto& [source, handler] : saved)
                source->onDataChange = std::move(handler);
        });
        table.requery();
    }
    table.locate(QStringLiteral("ID"), id);
}

void TNavigationControl::InsertNewMeet()
{
    const TCreatedRows made = TLevelCreation(sql_, view_.Texts()).InsertNewMeet();
    // The creation result can carry ids of several levels; the meet's is the one located here,
    // with the handlers on.
    moveTo(database_.MeetADOTable, made.meetId);
}

void TNavigationControl::InsertNewSession()
{
    const int meetId = CurrentRowId(database_.MeetADOTable);
    // LoadHeat overwrites settings_.PoolLength with the length of the loaded session's course, so
    // a new session takes over the course of the heat loaded last unless the setting was changed
    // since. The length is cut to a whole number first.
    const QString course = CourseFromPoolLength(static_cast<int>(settings_.PoolLength));
    const TCreatedRows made = TLevelCreation(sql_, view_.Texts()).InsertNewSession(meetId, course);
    moveTo(database_.SessionADOTable, made.sessionId);
}

void TNavigationControl::InsertNewEvent()
{
    const int sessionId = CurrentRowId(database_.SessionADOTable);
    // The heat and lanes sources are silenced along with the event's, since rereading the events
    // moves the tables below them as well. Left on, they would take up the heats and lanes of the
    // row the reread starts on.
    appendTo(database_.EventADOTable, TLevelCreation(sql_, view_.Texts()).InsertNewEvent(sessionId),
        { &database_.EventDataSource, &database_.HeatDataSource, &database_.LanesDataSource });
}

void TNavigationControl::InsertNewHeat()
{
    // The heat table follows the event: its rows all belong to the current event
    const int eventId = CurrentRowId(database_.EventADOTable);
    appendTo(database_.HeatADOTable, TLevelCreation(sql_, view_.Texts()).InsertNewHeat(eventId),
        { &database_.HeatDataSource, &database_.LanesDataSource });
}

// --- lane rows and touches ---------------------------------------------------------

void TNavigationControl::CheckLanesInDatabase()
{
    // Lets RepairHeatLanes bring the stored lane rows of the current heat in line with the lane
    // settings, and rereads the lanes table if something was changed. It runs when a heat becomes
    // current and again inside LoadHeat.
    view_.Log("Check Lanes In Database: ");
    auto handler = std::move(database_.LanesDataSource.onDataChange);
    // Reopening the lanes below would otherwise reach LanesDataSourceDataChange, and through it
    // LoadHeat, which calls this method.
    database_.LanesDataSource.onDataChange = nullptr;
    const int heatId = CurrentRowId(database_.HeatADOTable);
    // Set before the check for 0, so without a heat row the run holds 0 and not the id of an
    // earlier heat.
    view_.Runs().HeatID = heatId;
    DataSet& lanes = database_.LanesADOTable;
    // Without a heat id there are no lane rows to match, and a closed lanes table has nothing to
    // refresh. The log tells the two cases apart.
    if (heatId == 0 || !lanes.isActive()) {
        view_.Log(lanes.isActive() ? "Error in Database?  HeatID cannot be 0" : "LanesADOTable not active yet");
    } else {
        const TLaneCheckOptions options { .countLanesFrom = settings_.CountLanesFrom,
            .numberOfLanes = settings_.NumberOfLanes,
            .warnOnTooManyLanes = settings_.WarnOnTooManyLanesInPool,
            .newLanesEnabled = settings_.NewLanesEnabledByDefault,
            .consoleOperational = neighbours_.console.Operational() };
        // The repair reports through the two callbacks and shows nothing itself. Text and caption
        // arrive as indexes into view_.Texts().
        const bool changed = RepairHeatLanes(
            sql_, heatId, options, [this](const QString& line) { view_.Log(line); },
            [this](int text, int caption) {
                ShowMessageBox(view_.Texts().at(text), view_.Texts().at(caption), platform::MB_OK | platform::MB_ICONERROR);
            });
        // The repair goes through sql_, so the open lanes table does not have the changed rows
        // until it is reopened. A failure to reopen is logged, and the handler is put back all the
        // same.
        if (changed) {
            try {
                lanes.close();
                lanes.open();
            } catch (const std::exception& e) {
                view_.Log(QString::fromUtf8(e.what()));
            }
        }
    }
    database_.LanesDataSource.onDataChange = std::move(handler);
    view_.Log("Checked: Lanes In Database");
}

void TNavigationControl::CalculateTouches()
{
    // Without an event row (a level whose default rows are still to come)
    // there is no distance to count touches for.
    const DataSet& heats = database_.HeatADOTable;
    const DataSet& events = database_.EventADOTable;
    if (!heats.isActive() || !events.isActive() || events.isEmpty())
        return;
    // Lane 0 speaks for the whole pool, as SessionBecameCurrent gives the panels the same bus
    // flags. Without that panel both ends are taken as equipped.
    TRaceLane* first = Panel(0);
    TTouchInputs in;
    in.distance = fieldOf(database_.EventADOTable, "Distance").asFloat();
    in.relayCount = fieldOf(database_.EventADOTable, "RelayCount").asInteger();
    // Has to match the current session's course already, which is why LoadHeat sets it before
    // calling this method.
    in.poolLength = settings_.PoolLength;
    in.mainBus = first ? first->GetMainBusEnabled() : true;
    in.secondBus = first ? first->GetSecondBusEnabled() : true;
    in.consoleOperational = neighbours_.console.Operational();
    in.heatFinished = fieldOf(heats, "Finished").asBoolean();
    // The stored touches are looked up just for a finished heat while the console is not
    // operational; otherwise the input keeps its default.
    if (!in.consoleOperational && in.heatFinished)
        in.highestStoredTouch = HighestStoredTouch(sql_, CurrentRowId(heats));
    const TTouchResult result = ComputeTouches(in);
    for (const QString& line : result.log)
        view_.Log(line);
    if (result.distanceShorterThanPool)
        ShowMessageBox(view_.Texts().at(ShortDistanceText), view_.Texts().at(ShortDistanceCaption),
            platform::MB_OK | platform::MB_ICONWARNING);
    if (result.tooManyTouches)
        ShowMessageBox(view_.Texts().at(TooManyTouchesText), view_.Texts().at(TooManyTouchesCaption),
            platform::MB_OK | platform::MB_ICONWARNING);
    // The run gets the count before the panels do. LoadHeat reads it from there for the boards.
    view_.Runs().SetTouches(result.touches);
    view_.Runs().TouchesAtOneEnd = result.atOneEnd;
    view_.ShowTouches(result.touchesText);
    view_.ShowDistance(result.distanceText);
    for (int lane = 0; lane < RunLaneCount; ++lane) {
        TRaceLane* panel = Panel(lane);
        if (!panel)
            continue;
        // The new maximum is in place before the race control hears of the lane's present touch
        // count. Disabled lanes get the maximum too, but no call.
        panel->SetMaxTouches(result.touches);
        if (panel->GetLaneEnabled())
            neighbours_.race.BeforeTouchesChanged(lane, panel->GetTouches());
    }
}

// --- the heat load -------------------------------------------------------------------

void TNavigationControl::LanesDataSourceDataChange(const QString& senderClass)
{
    const DataSet& lanes = database_.LanesADOTable;
    // A closed or empty lanes table counts as heat 0.
    const int lanesHeatId = lanes.isActive() && !lanes.isEmpty() ? fieldOf(lanes, "HeatID").asInteger() : 0;
    // Moving between lane rows of the loaded heat must not load it again, as a load resets the
    // run. With heat 12 loaded, a row of heat 12 changes nothing and a row of heat 13 loads. While
    // 0 is recorded as loaded, any change loads, and a requested reload loads the same heat again.
    if (lanesHeatId != view_.LoadedLanesHeatId() || view_.LoadedLanesHeatId() == 0 || view_.ReloadLanes())
        LoadHeat(senderClass, lanesHeatId);
    KeepConsoleInLine();
    // Cleared last, because LoadHeat and RaceStateInputs both still read the flag.
    view_.SetReloadLanes(false);
}

void TNavigationControl::LoadHeat(const QString& senderClass, int lanesHeatId)
{
    const int first = FirstLane();
    const int last = LastLane();

    // The old run and panels are emptied first, so lanes without data in the new heat do not keep
    // times of the previous one.
    view_.Runs().Reset();
    for (int lane = first; lane <= last; ++lane)
        if (TRaceLane* panel = Panel(lane))
            panel->ClearLane();

    // Recorded before the rest of the load, so a lanes change that arrives meanwhile for the same
    // heat is not taken for a change of heat.
    view_.SetLoadedLanesHeatId(lanesHeatId);
    view_.Log("LanesDataSourceDataChange: " + senderClass);

    const DataSet& events = database_.EventADOTable;
    const DataSet& heats = database_.HeatADOTable;
    const int eventId = CurrentRowId(events);
    const int heatId = CurrentRowId(heats);
    view_.Runs().EventNr = fieldOf(events, "EventNr").asInteger();
    view_.Runs().HeatID = heatId;
    view_.Runs().HeatNr = fieldOf(heats, "HeatNumber").asInteger();

    // Must come before CalculateTouches, which divides the work of the event by this length. The
    // setting keeps the value after the load.
    settings_.PoolLength = PoolLengthOfCourse(fieldOf(database_.SessionADOTable, "Course").asString());

    CalculateTouches();
    // Comes before the lane loop below, so that the loop reads the rows as repaired.
    CheckLanesInDatabase();

    const DataSet& meets = database_.MeetADOTable;
    const DataSet& sessions = database_.SessionADOTable;
    TDisplayHeat heat;
    heat.meetName = fieldOf(meets, "Name").asString();
    heat.meetCity = fieldOf(meets, "City").asString();
    heat.meetNation = fieldOf(meets, "Nation").asString();
    heat.meetDate = PackedDate(fieldOf(meets, "EntryDate").asDate());
    heat.sessionNumber = fieldOf(sessions, "SessionNumber").asInteger();
    heat.sessionName = fieldOf(sessions, "SessionName").asString();
    heat.eventNr = QString::number(fieldOf(events, "EventNr").asInteger());
    heat.swimStyleName = fieldOf(events, "SwimStyleName").asString();
    heat.eventStart = timeOfDay(fieldOf(events, "DayTime"));
    heat.heatNumber = fieldOf(heats, "HeatNumber").asInteger();
    heat.heatName = fieldOf(heats, "Name").asString();
    heat.heatFinal = fieldOf(heats, "Final").asString();
    heat.heatStart = timeOfDay(fieldOf(heats, "DayTime"));
    heat.distance = static_cast<int>(fieldOf(events, "Distance").asFloat());
    // Valid here because CalculateTouches has just filled it.
    heat.touches = view_.Runs().Touches;
    // The view's ids come from the last MirrorCurrentIds. Reloading the heat they name gives
    // false, so the boards can tell a refresh from a new heat.
    const bool otherHeat = eventId != view_.CurrentId(TNavLevel::Event) || heatId != view_.CurrentId(TNavLevel::Heat);
    neighbours_.boards.HeatLoaded({ heat, otherHeat });

    THeatLoadQueries queries(sql_);
    for (int lane = first; lane <= last; ++lane) {
        TRaceLane* panel = Panel(lane);
        if (!panel)
            continue;
        const TLaneRow row = queries.LaneRow(heatId, lane);
        // ShowLaneCompetitor and RestoreLaneTimes find the lane's row through this id, so it has
        // to be set before either is called.
        panel->SetLaneID(row.id);
        if (row.enabled) {
            // The lane mode goes to the console just when the panel's state differs from the row,
            // so loading a heat with the same lanes sends no repeated commands.
            if (!panel->GetLaneEnabled()) {
                panel->SetLaneEnabled(true);
                if (view_.ComState() == TComState::Operational)
                    neighbours_.console.SendConsoleCommand(ConsoleCommands::LaneMode(lane, true));
            }
        } else {
            if (panel->GetLaneEnabled()) {
                panel->SetLaneEnabled(false);
                if (view_.ComState() == TComState::Operational)
                    neighbours_.console.SendConsoleCommand(ConsoleCommands::LaneMode(lane, false));
            }
            panel->SetCompetitorName(QString());
            panel->SetClubNation(QString());
        }
        // Passing the row spares a second query for the lane's status.
        ShowLaneCompetitor(lane, &row);
    }
    // The shown lanes are given as first lane and count: lanes 1 to 8 become 1 and 8.
    if (const QString note = HeatUnshownEntriesNote(sql_, heatId, { first, last - first + 1 }); !note.isEmpty())
        view_.ShowMessageLine(note);
    neighbours_.boards.LanesLoaded({});

    const bool finished = fieldOf(heats, "Finished").asBoolean();
    // RaceStateInputs takes Finished from the run, so the flag must be set before the inputs are
    // collected.
    view_.Runs().Finished = finished;
    TRaceStateInputs in = RaceStateInputs();
    in.validTimeCount = queries.ValidTimeCount(heatId);
    // A start time is looked up just when the heat has valid times; without them the heat counts
    // as not started. This replaces the value RaceStateInputs took from the freshly reset run.
    in.startTime = in.validTimeCount > 0 ? queries.StartTime(heatId) : NoRunTime;
    view_.Runs().StartAtTurnEnd = false;

    const TRaceStateDecision decision = DecideLoadedRaceState(in);
    // Times without a start are kept and reported, but the run gets no start time. In the NoTimes
    // case the start time is left as Reset made it.
    if (decision.heat == THeatOnLoad::TimesWithoutStart) {
        view_.ShowMessageLine(view_.Texts().at(ValidTimesWithoutStartText));
        view_.Runs().StartTime = NoRunTime;
    } else if (decision.heat != THeatOnLoad::NoTimes) {
        view_.Runs().StartTime = in.startTime;
        view_.Log("valid start time found:" + QString::number(in.startTime));
    }
    view_.EnableRaceButton(TRaceButton::FalseStart, decision.falseStartEnabled);
    view_.EnableRaceButton(TRaceButton::EndHeat, decision.endHeatEnabled);
    if (decision.heat == THeatOnLoad::TimesWithoutStart)
        view_.Log("Attention: There are valid times for this heat, but no valid start time!");
    if (decision.navigationEnabled)
        neighbours_.race.EnableNavigation();
    else
        neighbours_.race.DisableNavigation();
    for (const QByteArray& line : decision.lines)
        neighbours_.console.SendConsoleCommand(line);
    // The restoring and refreshing below already meet the new state, and so does KeepConsoleInLine
    // after the load.
    view_.SetControllerState(decision.nextState);

    // A heat with times is rebuilt lane by lane, including one without a valid start. This has to
    // follow the setting of StartTime, which RestoreLaneTimes passes on, and the ranks wait until
    // the last lane has its times.
    if (decision.heat == THeatOnLoad::NoTimes) {
        view_.ResetRun();
        view_.ClearFirstBlockTimes();
    } else {
        for (int lane = first; lane <= last; ++lane)
            RestoreLaneTimes(lane);
        neighbours_.race.UpdateLaneRanks();
    }

    // The refresh of the panels must not change what the heat says about its end
    neighbours_.race.UpdateAllLanes();
    if (view_.Runs().Finished != finished) {
        view_.Runs().Finished = finished;
        view_.EnableRaceButton(TRaceButton::EndHeat, !finished);
    }

    // A finished heat and a mere reload are not sent to the devices. A hand timer that runs the
    // program is enough in place of an operational console.
    if ((in.operational || neighbours_.console.HandTimerRunsProgram()) && !view_.ReloadLanes() && !finished)
        neighbours_.displays.SendHeatToDevices();
}

TRaceStateInputs TNavigationControl::RaceStateInputs() const
{
    // Leaves validTimeCount at its default; LoadHeat fills it in from the database before it
    // decides.
    TRaceStateInputs in;
    in.startTime = view_.Runs().StartTime;
    in.finished = view_.Runs().Finished;
    in.operational = neighbours_.console.Operational();
    in.simulated = Simulated();
    in.state = view_.ControllerState();
    in.reloadLanes = view_.ReloadLanes();
    return in;
}

void TNavigationControl::KeepConsoleInLine()
{
    // Runs after each lanes change, whether or not a heat was loaded, and decides from the run and
    // controller state as they are by then. The new state is stored after the lines have been
    // sent.
    const TConsoleFollowUp followUp = DecideConsoleFollowUp(RaceStateInputs());
    if (!followUp.log.isEmpty())
        view_.Log(followUp.log);
    for (const QByteArray& line : followUp.lines)
        neighbours_.console.SendConsoleCommand(line);
    view_.SetControllerState(followUp.nextState);
}

void TNavigationControl::ShowLaneCompetitor(int laneNr)
{
    // Without a row at hand the status is read again through the panel's lane id.
    ShowLaneCompetitor(laneNr, nullptr);
}

void TNavigationControl::ShowLaneCompetitor(int laneNr, const TLaneRow* laneRow)
{
    TRaceLane* panel = Panel(laneNr);
    if (!panel)
        return;
    THeatLoadQueries queries(sql_);
    // The heat comes from the run and not from the heat table, so the names belong to the heat
    // that is loaded.
    const int heatId = view_.Runs().HeatID;
    // Blanks the lane on the boards. The texts are told apart by position, so this list and the
    // two filled ones below must keep the same length of 11.
    const TDisplayCompetitor empty { QStringList(11, QString()), 0 };
    const int relayCount = fieldOf(database_.EventADOTable, "RelayCount").asInteger();
    // A relay count of 0, as an event without a value may give, is treated like 1: an individual
    // event.
    if (relayCount < 2) {
        const TLaneEntry entry = queries.Competitor(heatId, laneNr);
        panel->SetCompetitorName(entry.name);
        panel->SetClubNation(entry.club);
        const TLaneRow row = laneRow ? *laneRow : queries.LaneRowById(panel->GetLaneID());
        const LaneStatus status = LaneStatusFromText(row.status);
        // A disabled lane still appears on the boards when it has a status. The panel gets the
        // name in either case.
        if (panel->GetLaneEnabled() || status != LaneStatus::None) {
            neighbours_.boards.LaneEntryShown({ laneNr,
                { { entry.firstName, entry.lastName, entry.license, entry.gender, entry.nation, QString(), QString(),
                      entry.clubName, QString(), QString(), QString() },
                    PackedDate(entry.birthday) } });
        } else {
            neighbours_.boards.LaneEntryShown({ laneNr, empty });
        }
        panel->SetStatus(status);
        return;
    }
    const TLaneEntry team = queries.RelayTeam(heatId, laneNr);
    // Without a team the panel's old name is wiped, so it does not remain from an earlier heat.
    if (!team.found) {
        panel->SetCompetitorName(QString());
        panel->SetClubNation(QString());
        neighbours_.boards.LaneEntryShown({ laneNr, empty });
        return;
    }
    panel->SetCompetitorName(team.name);
    panel->SetClubNation(team.club);
    // The relay case takes the status from the panel and sets none itself; RestoreLaneTimes can
    // set one from the stored data.
    if (panel->GetLaneEnabled() || panel->GetStatus() != LaneStatus::None)
        neighbours_.boards.LaneEntryShown({ laneNr,
            { { team.name, QString(), QString(), QString(), team.nation, team.name, QString(), QString(), team.name,
                  QString(), QString() },
                0 } });
    else
        neighbours_.boards.LaneEntryShown({ laneNr, empty });
}

void TNavigationControl::RestoreLaneTimes(int laneNr)
{
    TRaceLane* panel = Panel(laneNr);
    TRunLane* lane = view_.Runs().Lane(laneNr);
    if (!panel || !lane)
        return;
    panel->ClearLane();
    TRestoreOptions options;
    options.startTime = view_.Runs().StartTime;
    options.window = settings_.TimingWindowStartBlocks;
    options.precisionStartblock = settings_.PrecisionStartblock;
    QString stroke;
    // Stays 1 when there is no current event, as CurrentEventStroke then writes nothing.
    int relayCount = 1;
    CurrentEventStroke(stroke, relayCount);
    options.inWaterStart = IsInWaterStart(stroke, relayCount);
    // The leading :: is needed: inside the class the plain name finds this method and hides the
    // free function. The run's lane is handed over along with the options, so StartTime has to be
    // set in the run before.
    const TRestoredLane restored = ::RestoreLaneTimes(sql_, panel->GetLaneID(), *lane, options);
    if (restored.hasReaction) {
        panel->SetStartDiff(restored.reactionOnMainSide, restored.reaction);
        if (neighbours_.console.Operational())
            neighbours_.console.SendConsoleCommand(ConsoleCommands::StartDifference(laneNr, 0, restored.reaction));
    }
    // A negative start difference highlights its end: -3 does, 4 does not. A highlight that is
    // already on is kept.
    for (const bool mainEnd : { true, false })
        if (!panel->GetStartDiffHighlight(mainEnd))
            panel->SetStartDiffHighlight(mainEnd, panel->GetStartDiff(mainEnd) < 0);
    // The status is set just when it differs and the panel has a lane row, so an unchanged status
    // does not go through SetStatus again.
    if (restored.status && panel->GetLaneID() != 0 && panel->GetStatus() != *restored.status)
        panel->SetStatus(*restored.status);
}

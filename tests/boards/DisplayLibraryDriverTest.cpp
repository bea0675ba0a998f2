/*
 * Checks which library calls the display driver makes for each board event. The tests raise events
 * on a hub, the driver turns them into calls of a recording library loaded from
 * RECORDING_SKORVID_PATH, and the recorder returns those calls as text, the function name followed
 * by its arguments, separated by bars. Comparing whole lists checks the order as well as the
 * values, and an empty list proves that nothing was sent. Loading the library and switching its
 * use on are separate steps, and both must be done before an event sends anything.
 */
#include "boards/DisplayLibraryDriver.h"

#include "boards/BoardHub.h"
#include "database/CompetitionDatabase.h"
#include "foundations/MainTexts.h"
#include "foundations/Runs.h"
#include "settings/Settings.h"
#include "tests/shell/RecordingLibrary.h"
#include "tests/support/FakeRaceLane.h"
#include "tests/support/TemporaryCompetitionDb.h"

#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// A program without console, database, lanes or records; the log is kept.
class QuietHost final : public TDisplayLibraryHost {
public:
    explicit QuietHost(QStringList& log)
        : log_(log)
    {
    }
    TRegTools* SettingsStore() override { return nullptr; }
    CompetitionDatabase* Database() override { return nullptr; }
    bool ConsoleOperational() const override { return false; }
    bool RaceRunning() const override { return false; }
    const TRaceLane* Lane(int) const override { return nullptr; }
    const TRecord* CurrentRecord(int) const override { return nullptr; }
    void Log(const QString& line) override { log_ << line; }
    void Note(const QString&) override {}

private:
    QStringList& log_;
};

// Builds a lane as its panel shows it. Times are in 1/10000 s, so 312000 is 31.2 s; a time or
// place of -1 stands for none. The defaults describe a lane that is switched on and has no status.
TBoardLane shownLane(int number, TTimeValue total, int place, int touches, LaneStatus status = LaneStatus::None,
                bool enabled = true)
{
    TBoardLane shown;
    shown.lane = number;
    shown.totalTime = total;
    shown.place = place;
    shown.touches = touches;
    shown.status = status;
    shown.enabled = enabled;
    return shown;
}

// The driver on the board hub, bound to the recording library.
class DisplayLibraryDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(recording.isLoaded());
        // The hub owns the driver; the pointer kept here is borrowed and valid as long as the hub
        // is.
        driver = &hub.Add(std::make_unique<TDisplayLibraryDriver>(std::make_unique<QuietHost>(log), settings, runs));
        ASSERT_TRUE(driver->LoadSkorvid(QStringLiteral(RECORDING_SKORVID_PATH))) << driver->LoadError().toStdString();
        driver->SetUseSkorvid(true);
        // Drops whatever loading and switching on have recorded, so each test starts from an empty
        // list.
        recording.clear();
    }
    void TearDown() override { driver->ReleaseSkorvid(); }

    // The order of these members matters. They are destroyed in reverse, so the hub goes first,
    // with a driver whose host writes to log and which works on settings and runs; all three must
    // still exist then.
    RecordingLibrary recording { QStringLiteral(RECORDING_SKORVID_PATH) };
    QStringList log;
    TSettings settings;
    TRuns runs;
    TBoardHub hub;
    TDisplayLibraryDriver* driver = nullptr;
};

// What each lane event sends: the lane's time and place with the lap of its
// kind while it has a result, otherwise no time (or its status code).
TEST_F(DisplayLibraryDriverTest, LaneEventsSendTheLanesTimeOrItsStatus)
{
    // One event and the exact calls it must cause. The event is kept as a function because each
    // case raises another hub method with another event type.
    struct Case {
        const char* name;
        std::function<void(TBoardHub&)> raise;
        QStringList calls;
    };
    // "CompetitorTime|3|6|312000|2|1|0.00" reads: lane 3, kind 6 (LaneTime), 31.2 s, rank 2, lap
    // 1, no points. The lap differs by event: a touch sends the lane's own touches, while a raised
    // touch count sends the new count, 3, although the panel still has 2. A status replaces the
    // time by its code, -4 for DNS and -2 for DSQ, and the lane's place is dropped. A lane
    // switched off sends time and rank -1 with lap 0, but after a corrected time with lap -1.
    const Case cases[] = {
        { "a touch", [](TBoardHub& h) { h.LaneTime({ shownLane(3, 312000, 2, 1), true, 0 }); },
          { "CompetitorTime|3|6|312000|2|1|0.00" } },
        { "a touch that changed nothing on the panel",
          [](TBoardHub& h) { h.LaneTime({ shownLane(3, 312000, 2, 1), false, 0 }); }, {} },
        { "a lane that did not start",
          [](TBoardHub& h) { h.LaneTime({ shownLane(5, 0, -1, 0, LaneStatus::DNS, false), true, 0 }); },
          { "CompetitorTime|5|6|-4|-1|0|0.00" } },
        { "a disqualification",
          [](TBoardHub& h) { h.LaneStatusChanged({ shownLane(2, 312000, 1, 2, LaneStatus::DSQ, false), false }); },
          { "CompetitorTime|2|6|-2|-1|0|0.00" } },
        { "a status while the lane boards show the heat result",
          [](TBoardHub& h) { h.LaneStatusChanged({ shownLane(2, 312000, 1, 2, LaneStatus::DSQ, false), true }); }, {} },
        { "a touch count raised", [](TBoardHub& h) { h.LaneTouchesChanged({ shownLane(4, 650000, 1, 2), 3 }); },
          { "CompetitorTime|4|6|650000|1|3|0.00" } },
        { "a touch count lowered to nothing", [](TBoardHub& h) { h.LaneTouchesChanged({ shownLane(4, -1, -1, 2), 0 }); },
          { "CompetitorTime|4|6|-1|-1|2|0.00" } },
        { "a lane switched on", [](TBoardHub& h) { h.LaneSwitched({ shownLane(6, 650000, 3, 2), 2 }); },
          { "CompetitorTime|6|6|650000|3|2|0.00" } },
        { "a lane switched off",
          [](TBoardHub& h) { h.LaneSwitched({ shownLane(6, 650000, 3, 2, LaneStatus::None, false), 2 }); },
          { "CompetitorTime|6|6|-1|-1|0|0.00" } },
        { "a restored time", [](TBoardHub& h) { h.LaneTimeRestored({ shownLane(3, 610000, 2, 2) }); },
          { "CompetitorTime|3|6|610000|2|2|0.00" } },
        { "a restored time of nothing", [](TBoardHub& h) { h.LaneTimeRestored({ shownLane(3, 0, 2, 2) }); },
          { "CompetitorTime|3|6|-1|-1|0|0.00" } },
        { "a restored time of a disqualified lane",
          [](TBoardHub& h) { h.LaneTimeRestored({ shownLane(3, 610000, 2, 2, LaneStatus::DSQ, false) }); }, {} },
        { "a corrected time", [](TBoardHub& h) { h.CorrectedTime({ shownLane(3, 611000, 1, 2), 2 }); },
          { "CompetitorTime|3|6|611000|1|2|0.00" } },
        { "a corrected time of a lane switched off",
          [](TBoardHub& h) { h.CorrectedTime({ shownLane(3, 611000, -1, 2, LaneStatus::None, false), 2 }); },
          { "CompetitorTime|3|6|-1|-1|-1|0.00" } },
        { "places moved by another lane's time",
          [](TBoardHub& h) { h.PlacesChanged({ { shownLane(2, 312000, 2, 1), shownLane(4, 650000, 3, 2) } }); },
          { "CompetitorTime|2|6|312000|2|1|0.00", "CompetitorTime|4|6|650000|3|2|0.00" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder gathers calls across cases, so it is emptied before each event; otherwise a
        // case would also see the calls of those before it.
        recording.clear();
        c.raise(hub);
        EXPECT_EQ(recording.calls(), c.calls);
    }
}

// A program with a competition database and lane panels; the log is kept.
class MeetHost final : public TDisplayLibraryHost {
public:
    // Database, panels and log are references: the test owns them, and they must outlive the
    // driver that owns this host.
    MeetHost(CompetitionDatabase& database, std::map<int, testsupport::FakeRaceLane>& panels, QStringList& log)
        : database_(database)
        , panels_(panels)
        , log_(log)
    {
    }
    TRegTools* SettingsStore() override { return nullptr; }
    CompetitionDatabase* Database() override { return &database_; }
    bool ConsoleOperational() const override { return false; }
    bool RaceRunning() const override { return false; }
    const TRaceLane* Lane(int lane) const override
    {
        // A lane without a panel yields null rather than a new entry, which operator[] would have
        // added to the map.
        const auto found = panels_.find(lane);
        return found == panels_.end() ? nullptr : &found->second;
    }
    const TRecord* CurrentRecord(int) const override { return nullptr; }
    void Log(const QString& line) override { log_ << line; }
    void Note(const QString&) override {}

private:
    CompetitionDatabase& database_;
    std::map<int, testsupport::FakeRaceLane>& panels_;
    QStringList& log_;
};

// A lane's new status: with "Send status to display board" every shown lane
// with a status gets its names (when its entry is found) and its status,
// without rank or lap; then the lane itself its status as before.
TEST_F(DisplayLibraryDriverTest, AStatusSendsTheNamesAndStatusOfEveryStatusLane)
{
    testsupport::TemporaryCompetitionDb meet;
    // Read from the inside out: a meet, its session 1, that session's event 1 and in it heat 1.
    const int heat = meet.AddHeat(meet.AddEvent(meet.AddSession(meet.AddMeet("Open"), 1), 1), 1);
    const int anna = meet.Exec("INSERT INTO Competitors (FirstName, LastName, License, Birthday, Gender, Nation, Club) "
                               "VALUES ('Anna', 'Berg', 'L1', '2008-03-04', 'F', 'NOR', 'Oslo')");
    meet.AddLane(heat, 1);
    // The lanes cover the different outcomes: lane 2 has a competitor who exists, lane 3 refers to
    // an ID without a row, lane 4 has no competitor at all, and lane 5 would send like lane 2 if
    // it were among the shown lanes.
    meet.AddLane(heat, 2, false, anna, {}, "DSQ");
    meet.AddLane(heat, 3, false, 999, {}, "DNS");
    meet.AddLane(heat, 4, false, {}, {}, "DNF");
    meet.AddLane(heat, 5, false, anna, {}, "DSQ"); // not shown
    // The helper's connection is closed before the program's own database class opens the same
    // file.
    meet.db().close();
    TMainTexts texts;
    CompetitionDatabase database(TUsedDatabaseSetting {}, texts, [](const QString&) {});
    ASSERT_TRUE(database.LoadDatabase(meet.path()));

    std::map<int, testsupport::FakeRaceLane> panels;
    // The panels repeat the statuses stored in the database. Only lane 1, which has none, is
    // switched on.
    for (const auto& [lane, status] : {std::pair{1, LaneStatus::None}, std::pair{2, LaneStatus::DSQ},
                                       std::pair{3, LaneStatus::DNS}, std::pair{4, LaneStatus::DNF},
                                       std::pair{5, LaneStatus::DSQ}}) {
        panels[lane].status = status;
        panels[lane].enabled = status == LaneStatus::None;
    }
    // Counting from 1 with four lanes makes lanes 1 to 4 the shown ones, which leaves out the
    // disqualified lane 5.
    settings.CountLanesFrom = 1;
    settings.NumberOfLanes = 4;
    runs.HeatID = heat;
    // A hub of its own keeps the fixture's driver, whose host has no database, out of these
    // events. Both drivers load the library from the same path, so the fixture's recorder sees the
    // calls of this one too.
    TBoardHub meetHub;
    auto& onMeet = meetHub.Add(
        std::make_unique<TDisplayLibraryDriver>(std::make_unique<MeetHost>(database, panels, log), settings, runs));
    ASSERT_TRUE(onMeet.LoadSkorvid(QStringLiteral(RECORDING_SKORVID_PATH)));
    onMeet.SetUseSkorvid(true);
    recording.clear();

    // The last value says that the lane boards do not show the heat result; with true the driver
    // would send nothing for this lane.
    const TLaneStatusChanged disqualified{shownLane(2, 312000, -1, 2, LaneStatus::DSQ, false), false};
    meetHub.LaneStatusChanged(disqualified);
    // Lane 1 has no status and sends nothing. Lane 2 sends Anna's names, her birthday packed as
    // 2008 * 65536 + 3 * 256 + 4, then -2 for DSQ. Lane 3 sends just -4 for DNS, since its
    // competitor is not found. Lane 4 sends empty names with birthday 0, which clears the old
    // ones, then -3 for DNF. These calls carry lap -1; the closing one, for the lane that raised
    // the event, carries lap 0.
    EXPECT_EQ(recording.calls(), (QStringList{"SetCompetitor|2|Anna|Berg|L1|" + QString::number((2008 << 16) + (3 << 8) + 4)
                                                  + "|F|NOR|||Oslo|||",
                                              "CompetitorTime|2|6|-2|-1|-1|0.00", "CompetitorTime|3|6|-4|-1|-1|0.00",
                                              "SetCompetitor|4||||0||||||||", "CompetitorTime|4|6|-3|-1|-1|0.00",
                                              "CompetitorTime|2|6|-2|-1|0|0.00"}));
    // Only the missing ID 999 is reported; lane 4, which names no competitor, is not an error.
    EXPECT_EQ(log, QStringList{"Error: Could not locate CompetitorsADOTable (SendLaneStatusToLumar): 999"});

    recording.clear();
    // The driver reads the setting at each event, so switching it off takes effect without loading
    // the library again. The pass over the status lanes then falls away and the lane's own call
    // remains.
    settings.SendStatusToDisplayBoard = false;
    meetHub.LaneStatusChanged(disqualified);
    EXPECT_EQ(recording.calls(), QStringList{"CompetitorTime|2|6|-2|-1|0|0.00"});
    // TearDown releases only the fixture's driver, so this one is released here.
    onMeet.ReleaseSkorvid();
}

TEST_F(DisplayLibraryDriverTest, TheRunningTimeGoesToCompetitorOne)
{
    // The phase picks the time kind: Running and Stopped send kind 1, Ready sends kind 0. The rank
    // is -1 in all three, and kNoTime reaches the library as -1, while Ready sends a real 0.
    hub.RunningTime({ TRunningTime::Phase::Running, 654321, 3, QString() });
    hub.RunningTime({ TRunningTime::Phase::Ready, 0, 0, QString() });
    hub.RunningTime({ TRunningTime::Phase::Stopped, kNoTime, 0, QString() });
    EXPECT_EQ(recording.calls(), (QStringList { "CompetitorTime|1|1|654321|-1|3|0.00",
                                                "CompetitorTime|1|0|0|-1|0|0.00",
                                                "CompetitorTime|1|1|-1|-1|0|0.00" }));
}

// Another heat goes to the display with its layout, each lane's entry as its
// panel shows it, and an edited meet on its own; the ranking and the clearing
// of the boards send nothing here.
TEST_F(DisplayLibraryDriverTest, TheNavigationSendsTheHeatItsEntriesAndTheMeet)
{
    TDisplayHeat heat;
    heat.meetName = "Open";
    heat.meetCity = "Oslo";
    heat.meetNation = "NOR";
    // A packed date: 2024 * 65536 + 5 * 256 + 3, which is 3 May 2024.
    heat.meetDate = 132646147;
    heat.sessionNumber = 1;
    heat.sessionName = "Morning";
    // The event number travels as the event name of SetEventData, and the swim style as its
    // discipline.
    heat.eventNr = "7";
    heat.swimStyleName = "100m Freestyle";
    // In 1/10000 s since midnight: 360000000 / 10000 = 36000 s, which is 10:00.
    heat.eventStart = 360000000;
    heat.heatNumber = 3;
    heat.heatName = "Heat 3";
    // This text ends up as the description of SetHeat, and the touches below as its laps. Start
    // time and speed have no value here and are sent as 0.
    heat.heatFinal = "F";
    heat.distance = 100;
    heat.touches = 4;
    hub.HeatSelected({});
    hub.HeatLoaded({ heat, false });
    EXPECT_TRUE(recording.calls().isEmpty()) << "the same heat again sends nothing";

    // With true the heat counts as another one: layout 0 goes first, then meeting, session, event
    // and heat, from the outermost to the innermost.
    hub.HeatLoaded({ heat, true });
    // Eleven texts and the birthday as a separate number. SetCompetitor takes the birthday between
    // the third text, the code, and the fourth, the gender; the driver passes the number on as it
    // is.
    hub.LaneEntryShown({ 3, { { "Anna", "Berg", "123", "F", "NOR", "", "", "SK Oslo", "", "", "" }, 20100304 } });
    hub.LanesLoaded({});
    hub.MeetChanged({ { "Cup", "Bergen", "NOR", 7 } });
    hub.HeatRanked({ 9, true });
    EXPECT_EQ(recording.calls(), (QStringList {
                                     "SetNewLayout|0",
                                     "SetMeeting|Open|Oslo|NOR|132646147",
                                     "SetSession|1|Morning",
                                     "SetEventData|7|100m Freestyle|360000000",
                                     "SetHeat|3|Heat 3|F|0|100|0.00|4",
                                     "SetCompetitor|3|Anna|Berg|123|20100304|F|NOR|||SK Oslo|||",
                                     "SetMeeting|Cup|Bergen|NOR|7",
                                 }));

    driver->SetUseSkorvid(false);
    recording.clear();
    hub.HeatLoaded({ heat, true });
    // The entry has its full eleven texts, so the silence comes from the library not being in use
    // and not from an incomplete entry.
    hub.LaneEntryShown({ 3, { QStringList(11, "x"), 0 } });
    hub.MeetChanged({});
    EXPECT_TRUE(recording.calls().isEmpty());
}

// Cleared boards leave the display software empty while the console link
// runs, unless the lane boards' reactivation holds it.
TEST_F(DisplayLibraryDriverTest, ClearedBoardsEmptyTheDisplayWhileTheLinkRuns)
{
    settings.CountLanesFrom = 1;
    settings.NumberOfLanes = 2;
    // The first value tells whether the console link runs, the second whether the reactivation of
    // the lane boards holds the display. Of the three combinations tried, only a running link
    // without the hold sends.
    hub.BoardsCleared({ false, false });
    hub.BoardsCleared({ true, true });
    EXPECT_TRUE(recording.calls().isEmpty());

    hub.BoardsCleared({ true, false });
    const QStringList calls = recording.calls();
    // Four calls empty the meeting, session, event and heat; two more follow for each of the two
    // lanes, which makes eight. Emptied numbers are -1, while the meeting date and the event's
    // start time are 0.
    ASSERT_EQ(calls.size(), 8) << calls.join('\n').toStdString();
    EXPECT_EQ(calls.mid(0, 4), (QStringList { "SetMeeting||||0", "SetSession|-1|", "SetEventData|||0",
                                              "SetHeat|-1|||-1|-1|0.00|-1" }));
    // The lanes come in pairs of calls, so lane 1 begins at index 4 and lane 2 at index 6.
    EXPECT_TRUE(calls[4].startsWith("SetCompetitor|1|")) << calls[4].toStdString();
    EXPECT_TRUE(calls[6].startsWith("SetCompetitor|2|")) << calls[6].toStdString();
}

TEST_F(DisplayLibraryDriverTest, TheRaceAndANewRecordTurnTheLayout)
{
    // The race runs: the lane layout at once (without a database no heat follows).
    hub.RaceRunning({});
    // No delay timer has been created yet, so the layout is sent within the event itself.
    EXPECT_EQ(recording.calls(), QStringList { "SetNewLayout|3" });
    EXPECT_EQ(driver->Layout(), 3);

    // A new record turns to its layout once, and only when the setting asks for it.
    recording.clear();
    settings.ShowNewRecord = false;
    hub.NewRecord({ 4, 0 });
    EXPECT_TRUE(recording.calls().isEmpty());
    settings.ShowNewRecord = true;
    hub.NewRecord({ 4, 0 });
    // The display is already on layout 34, so the second record adds no call although it concerns
    // another lane.
    hub.NewRecord({ 5, 1 });
    EXPECT_EQ(recording.calls(), QStringList { "SetNewLayout|34" });

    // With the delay set, the lane layout waits for its timer.
    recording.clear();
    settings.TimeToWaitForLaneLayout = 60000;
    // The timer is created after the delay is set. The layout sent last is 34, so a race start
    // without delay would show up as a call for layout 3.
    driver->CreateLayoutDelayTimer();
    hub.RaceRunning({});
    EXPECT_TRUE(recording.calls().isEmpty());
    ASSERT_NE(driver->LayoutDelayTimer(), nullptr);
    // The test never waits for the timer to fire; that it is running proves the change is pending.
    EXPECT_TRUE(driver->LayoutDelayTimer()->isActive());
    driver->ReleaseLayoutDelayTimer();
}

TEST_F(DisplayLibraryDriverTest, NothingIsSentWhileTheLibraryIsNotInUse)
{
    // First the library is loaded but not in use. Below it is the other way round, in use but
    // released, and either state alone must keep the driver silent.
    driver->SetUseSkorvid(false);
    hub.LaneTime({ shownLane(3, 312000, 2, 1), true, 0 });
    hub.LaneTouchesChanged({ shownLane(4, 650000, 1, 2), 3 });
    hub.RunningTime({ TRunningTime::Phase::Running, 654321, 3, QString() });
    hub.RaceRunning({});
    // Switched on so that the setting cannot be the reason why the record sends nothing.
    settings.ShowNewRecord = true;
    hub.NewRecord({ 4, 0 });
    EXPECT_TRUE(recording.calls().isEmpty());

    // TearDown calls ReleaseSkorvid again after this, so releasing twice has to be harmless.
    driver->ReleaseSkorvid();
    driver->SetUseSkorvid(true);
    hub.LaneTime({ shownLane(3, 312000, 2, 1), true, 0 });
    EXPECT_TRUE(recording.calls().isEmpty());
}

} // namespace

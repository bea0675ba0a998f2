/*
 * Checks the navigation lists, row creation, lane repair, touch counting, heat loading and time
 * restoring against real SQL. A test that needs data builds its own TemporaryCompetitionDb and
 * adds rows from the top down, since each Add helper takes the ID of its parent. It then hands
 * f.sql() to the code under test and compares the returned values, the rows read back from the
 * tables, or the messages collected in f.reported(). Pure arithmetic, such as ComputeTouches and
 * the StartWindow functions, is called directly with tables of cases.
 */
#include "tests/support/TemporaryCompetitionDb.h"

#include "database/HeatLoadQueries.h"
#include "database/LaneRowCheck.h"
#include "database/LaneTimesRestore.h"
#include "database/LevelCreation.h"
#include "database/NavigationQueries.h"
#include "database/TouchCount.h"
#include "database/UnshownEntries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// ---- lists and default rows -------------------------------------------------

TEST(NavigationLists, ItemsIdsAndOrderOfEveryLevel)
{
    testsupport::TemporaryCompetitionDb f;
    TMainTexts texts;
    // The later meet is inserted first, so its ID is the lower one. The expected list starts with
    // the January meet, which shows that the date orders meets and not the ID.
    const int late = f.AddMeet("Summer Cup", "GER", "2026-07-01");
    const int early = f.AddMeet("Winter Open", QString(), "2026-01-10");
    // Session 2 is likewise inserted before session 1. Number and date agree on the expected order
    // here, so this test does not tell which of the two decides.
    const int s2 = f.AddSession(early, 2, "Finals");
    f.Exec("UPDATE Sessions SET Date = '2026-01-11' WHERE ID = ?", { s2 });
    const int s1 = f.AddSession(early, 1, "Heats");
    f.Exec("UPDATE Sessions SET Date = '2026-01-10' WHERE ID = ?", { s1 });
    const int e = f.AddEvent(s1, 3, 100, 1, "100m Free", "M");
    const int h5 = f.AddHeat(e, 5);
    const int h2 = f.AddHeat(e, 2);
    // Order 1 puts heat 5 at the top although its number is higher than that of heat 2, so list
    // position and HeatNumber differ.
    f.Exec("UPDATE Heat SET [Order] = 1 WHERE ID = ?", { h5 });

    TNavigationQueries nav(f.sql(), texts);
    const TNavigationList meets = nav.Meets();
    // Name and nation are joined by a space that stays when the nation is null, hence the trailing
    // space after Winter Open.
    EXPECT_EQ(meets.items, QStringList({ "Winter Open ", "Summer Cup GER" }));
    EXPECT_EQ(meets.ids, std::vector<int>({ early, late }));
    EXPECT_EQ(nav.Sessions(early).items, QStringList({ "1. Heats", "2. Finals" }));
    EXPECT_EQ(nav.Events(s1).items, QStringList({ "3. 100m Free male" }));
    const TNavigationList heats = nav.Heats(e);
    // numbered by their place in the list, not by HeatNumber
    EXPECT_EQ(heats.items, QStringList({ "1. Heat 5", "2. Heat 2" }));
    // Find turns an ID into a zero-based list position, so the second heat gives 1. An ID that is
    // not in the list gives -1.
    EXPECT_EQ(heats.Find(h2), 1);
    EXPECT_EQ(heats.Find(999), -1);
    EXPECT_TRUE(f.reported().isEmpty());
}

// The gender word is appended only when the name does not already end with it. An empty or unknown
// letter such as U adds nothing, not even a trailing space.
TEST(NavigationLists, GenderWordOfEventItems)
{
    TMainTexts texts;
    const QStringList editor = DefaultEditorGenderEntries();
    struct {
        const char* name;
        const char* gender;
        const char* item;
    } cases[] = {
        { "100m Free", "M", "1. 100m Free male" },
        { "100m Free male", "M", "1. 100m Free male" },
        { "100m Free", "F", "1. 100m Free female" },
        { "200m Back female", "F", "1. 200m Back female" },
        { "50m Fly", "X", "1. 50m Fly mixed" },
        { "50m Fly", "A", "1. 50m Fly all" },
        { "50m Fly", "Mixed", "1. 50m Fly male" },  // the first letter decides
        { "50m Fly", "", "1. 50m Fly" },
        { "50m Fly", "U", "1. 50m Fly" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(EventItemText("1", c.name, c.gender, texts, editor), QString(c.item)) << c.name << "/" << c.gender;
}

TEST(NavigationLists, ListsGrowPastTheOldLimitAndBigIdsAreOrdinary)
{
    testsupport::TemporaryCompetitionDb f;
    TMainTexts texts;
    const int meet = f.AddMeet("M");
    const int session = f.AddSession(meet, 1);
    const int event = f.AddEvent(session, 1);
    // SQLite continues AUTOINCREMENT IDs from this table, so the first heat gets 40001 and the
    // last 40000 + 36900 = 76900. No heat has been inserted yet, so there is no earlier row for
    // Heat here to clash with.
    f.Exec("INSERT INTO sqlite_sequence (name, seq) VALUES ('Heat', 40000)");
    // One transaction around the loop spares SQLite a commit for each of the 36900 inserts, which
    // would make the test very slow.
    f.db().transaction();
    for (int i = 1; i <= 36900; ++i)
        f.Exec("INSERT INTO Heat (EventID, HeatNumber, [Order], Name) VALUES (?, ?, ?, 'H')", { event, i, i });
    f.db().commit();
    const TNavigationList heats = TNavigationQueries(f.sql(), texts).Heats(event);
    // Stops the test on a wrong count, because back() on an empty list below would be undefined.
    ASSERT_EQ(heats.Count(), 36900);
    EXPECT_EQ(heats.ids.back(), 40000 + 36900);
    EXPECT_EQ(heats.items.back(), "36900. H");
}

TEST(NavigationDefaults, EmptyLevelsGetTheirDefaultRowsWithTheTexts)
{
    testsupport::TemporaryCompetitionDb f;
    TMainTexts texts;
    TNavigationQueries nav(f.sql(), texts);
    ASSERT_EQ(nav.MeetCount(), 0);
    // Each call needs the ID returned by the one before it, so the levels have to be created in
    // this order.
    const int meet = nav.InsertDefaultMeet();
    const int session = nav.InsertDefaultSession(meet);
    const int event = nav.InsertDefaultEvent(session);
    const int heat = nav.InsertDefaultHeat(event);
    ASSERT_GT(heat, 0);
    EXPECT_EQ(f.Text("SELECT Name FROM Meet WHERE ID = ?", { meet }), "No meet name");
    EXPECT_EQ(f.Text("SELECT SessionNumber || '|' || SessionName FROM Sessions WHERE ID = ?", { session }),
        "1|Unnamed session");
    // The columns are glued into one string to compare them in one go; a NULL in any of them would
    // make the whole result NULL. The cast keeps a Distance stored as a real number from printing
    // as 100.0.
    EXPECT_EQ(f.Text("SELECT EventNr || '|' || [Order] || '|' || CAST(Distance AS INTEGER) || '|' || SwimStyleName "
                     "FROM Event WHERE ID = ?",
                  { event }),
        "1|1|100|Unknown swim style");
    EXPECT_EQ(f.Text("SELECT HeatNumber || '|' || [Order] || '|' || Name FROM Heat WHERE ID = ?", { heat }), "1|1|Heat 1");
    EXPECT_EQ(nav.HeatCount(event), 1);
    // No parent: nothing is attached anywhere
    EXPECT_EQ(nav.InsertDefaultHeat(0), 0);
    // Still the one heat made above, so the call with parent 0 left no orphan row behind.
    EXPECT_EQ(f.Int("SELECT COUNT(*) FROM Heat"), 1);
}

// Side S among the counted times stands for the main bus and T for the turn bus. The simulator
// flag matters only when there are no times: it then gives Both instead of TurnOnly, while a lone
// S stays MainOnly with or without it.
TEST(NavigationDefaults, SessionBusesFromStoredTouches)
{
    struct {
        std::vector<const char*> sides;
        bool simulator;
        TBusSides expected;
    } cases[] = {
        { { "S", "T" }, false, TBusSides::Both },
        { {}, true, TBusSides::Both },
        { {}, false, TBusSides::TurnOnly },
        { { "S" }, false, TBusSides::MainOnly },
        { { "S" }, true, TBusSides::MainOnly },
        { { "T" }, false, TBusSides::TurnOnly },
    };
    for (const auto& c : cases) {
        testsupport::TemporaryCompetitionDb f;
        TMainTexts texts;
        const int session = f.AddSession(f.AddMeet("M"), 1);
        const int lane = f.AddLane(f.AddHeat(f.AddEvent(session, 1), 1), 1);
        for (const char* side : c.sides)
            f.AddTime(lane, 2, 1000, "T", side);
        // not counted: first touch, invalid, inverse
        f.AddTime(lane, 1, 1000, "T", "S");
        f.AddTime(lane, 3, 1000, "T", "S", "N", "I");
        f.AddTime(lane, 3, 1000, "T", "S", "I", "V");
        // The case without sides is meant to have no times at all, so the three uncounted rows go
        // as well.
        if (c.sides.empty())
            f.Exec("DELETE FROM Times");
        EXPECT_EQ(TNavigationQueries(f.sql(), texts).SessionBuses(session, c.simulator), c.expected);
    }
}

// ---- adding meets, sessions, events and heats -------------------------------

TEST(LevelCreation, NewMeetIsAWholeChainWithTheDefaultTexts)
{
    testsupport::TemporaryCompetitionDb f;
    TMainTexts texts;
    // The apostrophe would end a string literal if the text were pasted into the SQL, so this
    // value checks that it reaches the Name column unchanged.
    texts.set(81, "Meet of O'Brien");
    const TCreatedRows made = TLevelCreation(f.sql(), texts).InsertNewMeet();
    ASSERT_GT(made.heatId, 0);
    EXPECT_EQ(f.Text("SELECT Name FROM Meet WHERE ID = ?", { made.meetId }), "Meet of O'Brien");
    EXPECT_EQ(f.Int("SELECT MeetID FROM Sessions WHERE ID = ?", { made.sessionId }), made.meetId);
    EXPECT_EQ(f.Int("SELECT SessionID FROM Event WHERE ID = ?", { made.eventId }), made.sessionId);
    EXPECT_EQ(f.Text("SELECT Name FROM Heat WHERE EventID = ?", { made.eventId }), "Heat 1");
}

// Each case names the level where the chain starts and the table below it that refuses its insert.
// The rows made before the refusal must disappear again, and the caller must get zeros instead of
// their IDs.
TEST(LevelCreation, AFailedInsertUndoesTheWholeChain)
{
    struct Case {
        const char* refusedTable;
        const char* chain;
    };
    const Case cases[] = {
        { "Sessions", "meet" }, { "Event", "meet" }, { "Heat", "meet" },
        { "Event", "session" }, { "Heat", "session" }, { "Heat", "event" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chain) + " refused at " + c.refusedTable);
        testsupport::TemporaryCompetitionDb f;
        TMainTexts texts;
        // These rows give the session and event chains a parent. They also make the counts start
        // above zero, so a rollback that removed too much would be noticed.
        const int meet = f.AddMeet("Other");
        const int session = f.AddSession(meet, 1);
        f.AddHeat(f.AddEvent(session, 1), 1);
        // SQL cannot bind a table name as a parameter, so it is put into the text. The names come
        // only from the literals in this test.
        const auto count = [&f](const char* table) { return f.Int(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)); };
        const int before[] = { count("Meet"), count("Sessions"), count("Event"), count("Heat") };
        // RAISE(ABORT) undoes just the refused statement and leaves earlier inserts of the same
        // transaction in place. Removing the meet or session made before it is therefore up to
        // TLevelCreation, not to SQLite.
        f.Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                   .arg(c.refusedTable));

        // The same object is used again after the refusal, so a failed chain must not leave a
        // state, such as an open transaction, that blocks the next one.
        TLevelCreation create(f.sql(), texts);
        const QString chain = c.chain;
        if (chain == "meet") {
            const TCreatedRows made = create.InsertNewMeet();
            EXPECT_EQ(made.meetId + made.sessionId + made.eventId + made.heatId, 0);
        } else if (chain == "session") {
            const TCreatedRows made = create.InsertNewSession(meet, "LCM");
            EXPECT_EQ(made.meetId + made.sessionId + made.eventId + made.heatId, 0);
        } else {
            EXPECT_EQ(create.InsertNewEventWithHeat(session), 0);
        }
        // One failure gives one report. It must carry the database's own text, here the word
        // raised by the trigger.
        EXPECT_EQ(f.reported().size(), 1);
        EXPECT_TRUE(f.reported().value(0).contains("refused"))
            << f.reported().value(0).toStdString();
        const int after[] = { count("Meet"), count("Sessions"), count("Event"), count("Heat") };
        EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));

        // Once the table takes rows again, the same chain is made whole.
        f.Exec("DROP TRIGGER refuse");
        if (chain == "meet")
            EXPECT_GT(create.InsertNewMeet().heatId, 0);
        else if (chain == "session")
            EXPECT_GT(create.InsertNewSession(meet, "LCM").heatId, 0);
        else
            EXPECT_GT(create.InsertNewEventWithHeat(session), 0);
    }
}

// The new number is one more than that of the session added last, not the highest plus one: 1, 5,
// 2 gives 3. After 1, 3, 2 the number 3 is already taken, so 4 is expected. A meet without
// sessions starts at 1.
TEST(LevelCreation, SessionNumbersFollowTheLastSessionAndNeverRepeat)
{
    struct {
        std::vector<int> numbers;
        int expected;
    } cases[] = { { { 1, 5, 2 }, 3 }, { { 1, 3, 2 }, 4 }, { {}, 1 } };
    for (const auto& c : cases) {
        testsupport::TemporaryCompetitionDb f;
        TMainTexts texts;
        const int meet = f.AddMeet("M");
        for (int n : c.numbers)
            f.AddSession(meet, n);
        const TCreatedRows made = TLevelCreation(f.sql(), texts).InsertNewSession(meet, "SCY27");
        ASSERT_GT(made.heatId, 0);
        EXPECT_EQ(f.Int("SELECT SessionNumber FROM Sessions WHERE ID = ?", { made.sessionId }), c.expected);
        EXPECT_EQ(f.Text("SELECT Course FROM Sessions WHERE ID = ?", { made.sessionId }), "SCY27");
        EXPECT_EQ(f.Text("SELECT SwimStyleName FROM Event WHERE SessionID = ?", { made.sessionId }), "Unknown swim style");
    }
}

// Events and heats, unlike sessions, continue from the highest number whatever the order of
// insertion. Events 7, 2, 3 lead to 8, and heats 1, 2, 5 lead to 6, so the gap at 3 and 4 stays
// open. The Order column gets the same value as the number.
TEST(LevelCreation, EventsAndHeatsFollowTheHighestNumber)
{
    testsupport::TemporaryCompetitionDb f;
    TMainTexts texts;
    const int session = f.AddSession(f.AddMeet("M"), 1);
    f.AddEvent(session, 7);
    f.AddEvent(session, 2);
    const int event = f.AddEvent(session, 3);
    for (int n : { 1, 2, 5 })
        f.AddHeat(event, n);
    TLevelCreation create(f.sql(), texts);
    const int newEvent = create.InsertNewEvent(session);
    EXPECT_EQ(f.Text("SELECT EventNr || '|' || [Order] || '|' || CAST(Distance AS INTEGER) || '|' || RelayCount "
                     "FROM Event WHERE ID = ?",
                  { newEvent }),
        "8|8|100|1");
    const int newHeat = create.InsertNewHeat(event);
    EXPECT_EQ(f.Text("SELECT HeatNumber || '|' || [Order] || '|' || Name FROM Heat WHERE ID = ?", { newHeat }),
        "6|6|Heat 6");
    // A session without events gets event 1
    const int empty = f.AddSession(f.AddMeet("N"), 1);
    EXPECT_EQ(f.Int("SELECT EventNr FROM Event WHERE ID = ?", { create.InsertNewEvent(empty) }), 1);
    // Without a parent nothing is made
    EXPECT_EQ(create.InsertNewHeat(0), 0);
    EXPECT_EQ(create.InsertNewSession(0, "LCM").sessionId, 0);
}

// ---- lane rows --------------------------------------------------------------

struct LaneFixture {
    testsupport::TemporaryCompetitionDb f;
    // Receives the lines that RepairHeatLanes passes to its log callback. QStringList::contains
    // compares whole entries, so the tests below pin the exact wording, including the IDs at the
    // end.
    QStringList log;
    // Text numbers of the message boxes the repair asks for, in order. The second callback
    // argument is dropped.
    QList<int> boxes;
    int heat = 0;
    LaneFixture() { heat = f.AddHeat(f.AddEvent(f.AddSession(f.AddMeet("M"), 1), 1), 1); }
    // Returns the result of RepairHeatLanes, which is true after lanes were created and false when
    // a second run finds nothing left to do.
    bool Repair(TLaneCheckOptions options)
    {
        return RepairHeatLanes(
            f.sql(), heat, options, [this](const QString& l) { log << l; }, [this](int text, int) { boxes << text; });
    }
    // Renders the lanes as number:enabled pairs sorted by number, so lane 1 on and lane 2 off
    // reads 1:1,2:0. The inner query does the sorting, because group_concat takes the rows as they
    // arrive.
    QString Lanes()
    {
        return f.Text("SELECT group_concat(LaneNr || ':' || Enabled, ',') FROM (SELECT LaneNr, Enabled FROM Lanes "
                      "WHERE HeatID = ? ORDER BY LaneNr)",
            { heat });
    }
};

TEST(LaneRows, MissingLanesAreCreatedAsTheSettingSays)
{
    for (const bool enabled : { true, false }) {
        LaneFixture t;
        EXPECT_TRUE(t.Repair({ .countLanesFrom = 1, .numberOfLanes = 8, .newLanesEnabled = enabled }));
        const QString on = enabled ? "1" : "0";
        EXPECT_EQ(t.Lanes(), QString("1:%1,2:%1,3:%1,4:%1,5:%1,6:%1,7:%1,8:%1").arg(on));
        EXPECT_TRUE(t.log.contains("Lane not found in database: created: LaneNr:8 HeatID:" + QString::number(t.heat)));
    }
}

// Lanes made for a heat with a start list have nobody in them and stay off,
// whatever the setting and wherever the gap is.
TEST(LaneRows, MissingLanesOfAHeatWithAStartListAreOff)
{
    LaneFixture t;
    const int competitor = t.f.Exec("INSERT INTO Competitors (LastName) VALUES ('Ash')");
    t.f.AddLane(t.heat, 2, true, competitor);
    // The empty QVariant leaves the competitor NULL, and the relay team goes in the argument after
    // it. A team alone must be enough for the heat to count as having a start list.
    t.f.AddLane(t.heat, 4, true, QVariant(), t.f.Exec("INSERT INTO RelayTeam (TeamName) VALUES ('Club')"));
    EXPECT_TRUE(t.Repair({ .countLanesFrom = 1, .numberOfLanes = 6, .newLanesEnabled = true }));
    EXPECT_EQ(t.Lanes(), "1:0,2:1,3:0,4:1,5:0,6:0");

    // Lanes 3 to 8 plus 20 and 21 are 8 rows, as many as the pool has lanes. Without entries that
    // situation brings lanes 1 and 2 in enabled, as the next test shows; the competitor in lane 5
    // keeps them off.
    LaneFixture u;
    for (int lane = 3; lane <= 8; ++lane)
        u.f.AddLane(u.heat, lane, true, lane == 5 ? QVariant(competitor) : QVariant());
    u.f.AddLane(u.heat, 20, false);
    u.f.AddLane(u.heat, 21, false);
    u.Repair({ .countLanesFrom = 1, .numberOfLanes = 8 });
    EXPECT_TRUE(u.Lanes().startsWith("1:0,2:0,3:1")) << u.Lanes().toStdString();
}

// Two situations with the same setting give opposite results. With fewer rows than pool lanes the
// new lanes follow newLanesEnabled; with as many rows as pool lanes, the lanes below the first
// existing one come in enabled even though the setting is false.
TEST(LaneRows, LanesBelowAndAboveTheExistingOnesAreEnabled)
{
    LaneFixture t;
    for (int lane = 3; lane <= 10; ++lane)
        t.f.AddLane(t.heat, lane, false);
    // 8 rows in a 10-lane pool: the gaps are filled inside the pool, enabled as configured
    t.Repair({ .countLanesFrom = 0, .numberOfLanes = 10, .newLanesEnabled = false });
    // Counting from 0 with 10 lanes ends at lane 9, so lane 10 lies outside the pool. It stays
    // because no console is operational.
    EXPECT_EQ(t.Lanes(), "0:0,1:0,2:0,3:0,4:0,5:0,6:0,7:0,8:0,9:0,10:0");

    LaneFixture u;
    for (int lane = 3; lane <= 5; ++lane)
        u.f.AddLane(u.heat, lane, false);
    for (int lane = 20; lane <= 24; ++lane)
        u.f.AddLane(u.heat, lane, false);
    // As many rows as the pool has lanes, but they start late: lanes 1 and 2 come enabled
    u.Repair({ .countLanesFrom = 1, .numberOfLanes = 8, .newLanesEnabled = false });
    // Lanes 3 to 5 and 20 to 24 make up the 8 rows. Only the start of the list is compared, so
    // this test leaves open what happens to the lanes after 3.
    EXPECT_TRUE(u.Lanes().startsWith("1:1,2:1,3:0"));
}

// A lane outside the pool that holds a time, a competitor or a relay team stays.
TEST(LaneRows, LanesOutsideThePoolGoOnlyWithAConsoleAndWhenUnused)
{
    // Ways in which lane 10 can be in use. Any one of them must be enough to stop the deletion.
    enum class Use { None, Time, Competitor, RelayTeam };
    struct {
        bool operational;
        Use lane10;
        const char* lanes;
        // Number of the expected message box, or -1 when none may appear.
        int box;
    } cases[] = {
        { true, Use::None, "1:1,2:1,3:1,4:1,5:1,6:1,7:1,8:1", 71 },
        { false, Use::None, "1:1,2:1,3:1,4:1,5:1,6:1,7:1,8:1,9:1,10:1", -1 },
        { true, Use::Time, "1:1,2:1,3:1,4:1,5:1,6:1,7:1,8:1,9:1,10:1", -1 },
        { true, Use::Competitor, "1:1,2:1,3:1,4:1,5:1,6:1,7:1,8:1,9:1,10:1", -1 },
        { true, Use::RelayTeam, "1:1,2:1,3:1,4:1,5:1,6:1,7:1,8:1,9:1,10:1", -1 },
    };
    for (const auto& c : cases) {
        LaneFixture t;
        for (int lane = 1; lane < 10; ++lane)
            t.f.AddLane(t.heat, lane);
        const QVariant competitor = c.lane10 == Use::Competitor
            ? QVariant(t.f.Exec("INSERT INTO Competitors (LastName) VALUES ('Ash')")) : QVariant();
        const QVariant team = c.lane10 == Use::RelayTeam
            ? QVariant(t.f.Exec("INSERT INTO RelayTeam (TeamName) VALUES ('Club')")) : QVariant();
        // Lane 9 is also outside the pool and is unused in every case, yet it is expected to stay
        // whenever lane 10 is in use. The lanes past the pool go together or not at all.
        const int lane10 = t.f.AddLane(t.heat, 10, true, competitor, team);
        if (c.lane10 == Use::Time)
            t.f.AddTime(lane10, 1, 5000, "T");
        t.Repair({ .countLanesFrom = 1, .numberOfLanes = 8, .consoleOperational = c.operational });
        SCOPED_TRACE(static_cast<int>(c.lane10));
        EXPECT_EQ(t.Lanes(), c.lanes);
        // The fallback of -1 makes an empty list comparable with the cases that expect no box.
        EXPECT_EQ(t.boxes.value(0, -1), c.box);
        // The misfit is logged in every case, also when nothing is deleted. The second message is
        // expected only when lane 10 is in use.
        EXPECT_TRUE(t.log.contains("Maximum Lane Number does not fit"));
        if (c.lane10 != Use::None) {
            EXPECT_TRUE(t.log.contains("Maximum Lane Number: Competitors or Times available on this lanes: Lanes not deleted!"));
        }
    }
}

TEST(LaneRows, WarningOnTooManyLanesDeletesBothSides)
{
    LaneFixture t;
    for (int lane = 0; lane <= 9; ++lane)
        t.f.AddLane(t.heat, lane);
    // Ten rows face a pool of lanes 1 to 8, so lane 0 and lane 9 both have to go. With this
    // warning switched on the box is 67, not the 71 seen in the test above, and it appears once.
    t.Repair({ .countLanesFrom = 1, .numberOfLanes = 8, .warnOnTooManyLanes = true, .consoleOperational = true });
    EXPECT_EQ(t.Lanes(), "1:1,2:1,3:1,4:1,5:1,6:1,7:1,8:1");
    EXPECT_EQ(t.boxes, QList<int>({ 67 }));
    EXPECT_TRUE(t.log.contains("More lanes in Database than in pool: HeatID=" + QString::number(t.heat)));

    // A lane one past the pool is too high
    LaneFixture u;
    for (int lane = 1; lane <= 9; ++lane)
        u.f.AddLane(u.heat, lane);
    u.Repair({ .countLanesFrom = 1, .numberOfLanes = 8, .consoleOperational = true });
    EXPECT_EQ(u.Lanes(), "1:1,2:1,3:1,4:1,5:1,6:1,7:1,8:1");
}

// Lane 3 ends up with three rows: one with a single time, one with a competitor but no times, and
// one with two times. The last one is kept, so stored times outweigh both a lower ID and a
// competitor.
TEST(LaneRows, DuplicateKeepsTheRowWithTimesAndItsTimes)
{
    LaneFixture t;
    for (int lane = 1; lane <= 4; ++lane)
        t.f.AddLane(t.heat, lane);
    // 17 is just an ID in the lane row; this test inserts no competitor for it.
    const int empty = t.f.AddLane(t.heat, 3, true, 17);  // a competitor but no times
    const int timed = t.f.AddLane(t.heat, 3);
    t.f.AddTime(timed, 1, 300000, "T");
    t.f.AddTime(timed, 2, 600000, "T");
    // The row from the loop above was inserted first, so it has the lowest ID of the three.
    const int first = t.f.Int("SELECT MIN(ID) FROM Lanes WHERE HeatID = ? AND LaneNr = 3", { t.heat });
    t.f.AddTime(first, 1, 299000, "1");
    // Lane 1 is doubled too, so a single call has to clear more than one repeated number.
    t.f.AddLane(t.heat, 1);  // a second doubled number

    t.Repair({ .countLanesFrom = 1, .numberOfLanes = 4 });
    EXPECT_EQ(t.f.Int("SELECT COUNT(*) FROM Lanes WHERE HeatID = ? AND LaneNr = 1", { t.heat }), 1);
    EXPECT_EQ(t.f.Int("SELECT COUNT(*) FROM Lanes WHERE HeatID = ? AND LaneNr = 3", { t.heat }), 1);
    EXPECT_EQ(t.f.Int("SELECT ID FROM Lanes WHERE HeatID = ? AND LaneNr = 3", { t.heat }), timed);
    // No time is lost: the removed row's time now belongs to the row that stays
    EXPECT_EQ(t.f.Int("SELECT COUNT(*) FROM Times WHERE LaneID = ?", { timed }), 3);
    EXPECT_TRUE(t.log.contains("Double Lane-Numbers found: 3 Deleting ID:" + QString::number(empty)));
    EXPECT_TRUE(t.log.contains("Double Lane-Numbers found: 3 Deleting ID:" + QString::number(first)));
    // The first call left one row per lane, so a second run has nothing to change.
    EXPECT_FALSE(t.Repair({ .countLanesFrom = 1, .numberOfLanes = 4 }));
}

// ---- touches ----------------------------------------------------------------

TEST(Touches, PerLaneOfTheEvent)
{
    // Touches are distance times relay count divided by pool length, halved when only one bus is
    // present. For 4x100 m in a 25 m pool that is 16, or 8 with one bus. The result is capped at
    // 400: 25000 m over 25 m would be 1000 and sets tooMany.
    struct {
        double d;
        int r;
        // A third of 50 m is not exact as a float, so the quotient may land just beside 3. It has
        // to be rounded, not cut, to give 3 reliably.
        float p;
        bool main, second;
        // 0 goes with the text endless and is expected when the distance is shorter than one pool
        // length.
        int touches;
        const char* text;
        // Decimals are cut, so 100.9 shows as 100. The relay count is put in front only when it is
        // above 1.
        const char* distance;
        bool shortWarning, tooMany;
    } cases[] = {
        { 100, 1, 50, true, true, 2, "2", "100", false, false },
        { 100, 1, 50, true, false, 1, "1", "100", false, false },
        { 100, 4, 25, true, true, 16, "16", "4x100", false, false },
        { 100, 4, 25, false, true, 8, "8", "4x100", false, false },
        { 50, 1, 50.0f / 3.0f, true, true, 3, "3", "50", false, false },
        { 0, 1, 25, true, true, 0, "endless", "0", true, false },
        { 20, 1, 25, true, true, 0, "endless", "20", true, false },
        { 1500, 1, 12.5f, true, true, 120, "120", "1500", false, false },
        { 25000, 1, 25, true, true, 400, "400", "25000", false, true },
        { 100.9, 0, 50, true, true, 2, "2", "100", false, false },  // relay count 0 acts as 1
        { 75, 1, 50, true, false, 1, "1", "75", false, false },  // 0.75 rounds up
    };
    for (const auto& c : cases) {
        const TTouchResult r = ComputeTouches(
            { .distance = c.d, .relayCount = c.r, .poolLength = c.p, .mainBus = c.main, .secondBus = c.second });
        EXPECT_EQ(r.touches, c.touches) << c.d << " " << c.p;
        EXPECT_EQ(r.touchesText, c.text) << c.d;
        EXPECT_EQ(r.distanceText, c.distance) << c.d;
        EXPECT_EQ(r.distanceShorterThanPool, c.shortWarning) << c.d;
        EXPECT_EQ(r.tooManyTouches, c.tooMany) << c.d;
    }
}

TEST(Touches, FinishedHeatWithoutConsoleIsJudgedByItsStoredTouches)
{
    // The count says how it was made, so that a reprint doubles the split
    // distances only for a count made at one end of the pool.
    TTouchInputs in { .distance = 200, .poolLength = 50, .mainBus = true, .secondBus = false, .heatFinished = true };
    // 200 m over 50 m is 4 lengths, halved to 2 for one bus. A finished heat with touch 4 stored
    // must have been timed at both ends, so 4 wins and atOneEnd is false.
    in.highestStoredTouch = 4;  // more than the 2 lengths a one-bus race would have
    EXPECT_EQ(ComputeTouches(in).touches, 4);
    EXPECT_FALSE(ComputeTouches(in).atOneEnd);
    in.highestStoredTouch = 2;
    EXPECT_EQ(ComputeTouches(in).touches, 2);
    EXPECT_TRUE(ComputeTouches(in).atOneEnd);
    // With a console the stored touches no longer matter. The buses decide again, and the result
    // is 2 although touch 4 is stored.
    in.consoleOperational = true;
    in.highestStoredTouch = 4;
    EXPECT_EQ(ComputeTouches(in).touches, 2);
    EXPECT_TRUE(ComputeTouches(in).atOneEnd);
    in.secondBus = true;
    EXPECT_FALSE(ComputeTouches(in).atOneEnd);

    testsupport::TemporaryCompetitionDb f;
    const int heat = f.AddHeat(f.AddEvent(f.AddSession(f.AddMeet("M"), 1), 1), 1);
    // A heat without times gives 0, which is not a valid touch number.
    EXPECT_EQ(HighestStoredTouch(f.sql(), heat), 0);
    f.AddTime(f.AddLane(heat, 2), 7, 1, "T");
    EXPECT_EQ(HighestStoredTouch(f.sql(), heat), 7);
}

// ---- heat load --------------------------------------------------------------

TEST(HeatLoad, DisplayDate)
{
    EXPECT_EQ(PackedDate(QDate()), 0);
    // The year sits above the low 16 bits, the month in the upper byte of those and the day in the
    // lower one. This date gives 132775936 + 3072 + 17 = 132779025. An invalid date packs to 0.
    EXPECT_EQ(PackedDate(QDate(2026, 12, 17)), 2026 * 65536 + 12 * 256 + 17);
}

// A start list of a pool numbered 0 to 9 in a window that shows lanes 1 to
// 8: the entries of lanes 0 and 9 are named, empty lanes outside are not.
TEST(HeatLoad, EntriesOutsideTheShownLanesAreNamed)
{
    testsupport::TemporaryCompetitionDb f;
    const int heat = f.AddHeat(f.AddEvent(f.AddSession(f.AddMeet("M"), 1), 1), 1);
    const auto swimmer = [&](const char* first, const char* last) {
        return f.Exec("INSERT INTO Competitors (FirstName, LastName) VALUES (?, ?)", { first, last });
    };
    f.AddLane(heat, 0, true, swimmer("Anna", "Berg"));
    f.AddLane(heat, 1, true, swimmer("Bo", "Dahl"));
    // A relay entry has no competitor, so the note has to fall back on the team name.
    f.AddLane(heat, 9, true, QVariant(), f.Exec("INSERT INTO RelayTeam (TeamName) VALUES ('SK Vik A')"));
    f.AddLane(heat, 10, false);
    // With an empty first name the note must show just Ek, without a leading space.
    f.AddLane(heat, 11, true, swimmer("", "Ek"));

    EXPECT_EQ(HeatUnshownEntriesNote(f.sql(), heat, { 1, 8 }).toStdString(),
              "3 entries lie outside the lanes shown (1 to 8) and will not be shown, timed or ranked: lane 0 Anna Berg; "
              "lane 9 SK Vik A; lane 11 Ek. The first lane is set in the settings, Hardware, \"First lane on bus "
              "(finish, main)\" (now lane 1), the number of lanes under \"Number of lanes\" (now 8).");
    // The second number is a count and not the last lane: 0 and 10 cover lanes 0 to 9. Lane 10 is
    // outside but empty, so lane 11 is the one entry left and the sentence changes to the
    // singular.
    EXPECT_TRUE(HeatUnshownEntriesNote(f.sql(), heat, { 0, 10 }).startsWith("1 entry lies outside the lanes shown (0 to 9) "
                                                                            "and will not be shown, timed or ranked: "
                                                                            "lane 11 Ek."));
    // 12 lanes from 0 reach lane 11, so every entry is shown and the note is empty.
    EXPECT_EQ(HeatUnshownEntriesNote(f.sql(), heat, { 0, 12 }), "");
}

TEST(HeatLoad, CompetitorAndRelayTexts)
{
    testsupport::TemporaryCompetitionDb f;
    const int heat = f.AddHeat(f.AddEvent(f.AddSession(f.AddMeet("M"), 1), 1), 1);
    struct {
        const char* prefix;
        const char* middle;
        // Prefix and middle name are joined without a space between them, so van and der become
        // vander. When either or both are empty, no double space is left.
        const char* name;
        const char* firstName;  // for the display: the name without the last name
    } names[] = { { "", "", "Anna Berg", "Anna" }, { "van", "", "Anna van Berg", "Anna van" },
        { "", "Maria", "Anna Maria Berg", "Anna Maria" }, { "van", "der", "Anna vander Berg", "Anna vander" } };
    int lane = 1;
    for (const auto& n : names) {
        const int c = f.Exec("INSERT INTO Competitors (FirstName, NamePrefix, MiddleName, LastName, Club, Nation, Birthday) "
                             "VALUES ('Anna', ?, ?, 'Berg', 'SC Nord', 'NOR', '2001-02-03')",
            { n.prefix, n.middle });
        f.AddLane(heat, lane, true, c);
        // The lookup goes by heat and lane number, not by lane ID. The increment moves on to the
        // lane for the next name.
        const TLaneEntry e = THeatLoadQueries(f.sql()).Competitor(heat, lane++);
        EXPECT_EQ(e.name, n.name);
        EXPECT_EQ(e.firstName, n.firstName);
        EXPECT_EQ(e.club, "SC Nord, NOR");
        EXPECT_EQ(PackedDate(e.birthday), 2001 * 65536 + 2 * 256 + 3);
    }
    f.AddLane(heat, 8);
    const TLaneEntry none = THeatLoadQueries(f.sql()).Competitor(heat, 8);
    // The separators stay when both halves are empty, so a lane without a competitor cannot be
    // recognised by an empty name or club.
    EXPECT_EQ(none.name, " ");
    EXPECT_EQ(none.club, ", ");

    const int team = f.Exec("INSERT INTO RelayTeam (TeamName) VALUES ('Nord I')");
    const int bare = f.Exec("INSERT INTO RelayTeam (TeamName) VALUES ('Solo')");
    // The two Bergs are separate competitors in the same team. The expected club text is Aas,
    // Berg, so members are sorted and equal last names appear once, whatever their IDs.
    for (const char* member : { "Berg", "Aas", "Berg" }) {
        const int c = f.Exec("INSERT INTO Competitors (LastName, Nation) VALUES (?, '')", { member });
        f.Exec("INSERT INTO RelaySet (RelayID, CompID) VALUES (?, ?)", { team, c });
    }
    f.AddLane(heat, 5, true, QVariant(), team);
    f.AddLane(heat, 6, true, QVariant(), bare);
    const TLaneEntry relay = THeatLoadQueries(f.sql()).RelayTeam(heat, 5);
    EXPECT_EQ(relay.name, "Nord I");
    EXPECT_EQ(relay.club, "Aas, Berg");
    EXPECT_EQ(THeatLoadQueries(f.sql()).RelayTeam(heat, 6).club, "");
    // The heat has no lane 7, and found tells this apart from a team without members, whose club
    // text is simply empty.
    EXPECT_FALSE(THeatLoadQueries(f.sql()).RelayTeam(heat, 7).found);
}

TEST(HeatLoad, TimesCountAndStart)
{
    testsupport::TemporaryCompetitionDb f;
    const int heat = f.AddHeat(f.AddEvent(f.AddSession(f.AddMeet("M"), 1), 1), 1);
    const int lane = f.AddLane(heat, 1);
    THeatLoadQueries q(f.sql());
    // A block time at touch 0 counts neither as a valid time nor as the start. StartTime answers
    // -1 as long as there is no start.
    f.AddTime(lane, 0, 100, "B", "S");
    EXPECT_EQ(q.ValidTimeCount(heat), 0);
    EXPECT_EQ(q.StartTime(heat), -1);
    f.AddTime(lane, 0, 1000, "I", "R", "N", "I");  // false start
    // This row is both the one valid time and the start. It differs from the false start in
    // channel as well as status, so the test does not show which of them rules the earlier row
    // out.
    f.AddTime(lane, 0, 2000, "E", "R");
    EXPECT_EQ(q.ValidTimeCount(heat), 1);
    EXPECT_EQ(q.StartTime(heat), 2000);
}

// ---- restoring a lane's times -----------------------------------------------

struct RestoreFixture {
    testsupport::TemporaryCompetitionDb f;
    int lane = 0;
    TRuns runs;
    RestoreFixture(QVariant status = QVariant())
    {
        lane = f.AddLane(f.AddHeat(f.AddEvent(f.AddSession(f.AddMeet("M"), 1), 1), 1), 1, true, QVariant(), QVariant(), status);
    }
    // Fills entry 1 of the runs. The tests look at entry 2 to see that a neighbouring lane is left
    // alone.
    TRestoredLane Restore(TRestoreOptions options) { return RestoreLaneTimes(f.sql(), lane, runs.Lanes[1], options); }
};

TEST(RestoreTimes, TouchesAndManualTimes)
{
    RestoreFixture t;
    t.f.AddTime(t.lane, 1, 100000, "T");
    // Channel C is restored into the touch-pad times just like T.
    t.f.AddTime(t.lane, 2, 200000, "C");
    t.f.AddTime(t.lane, 4, 400000, "T");
    t.f.AddTime(t.lane, 5, 500000, "T", "T", "N", "I");  // invalid
    t.f.AddTime(t.lane, 6, 600000, "T", "T", "I", "V");  // inverse
    t.f.AddTime(t.lane, 0, 1, "T");  // no touch 0
    t.f.AddTime(t.lane, 2, 210000, "2", "S");
    // The arrays hold 400 touches and touch n goes to index n - 1. Touch 401 has no place and is
    // dropped, while touch 400 lands at index 399.
    t.f.AddTime(t.lane, 401, 7, "1");
    t.f.AddTime(t.lane, 400, 4000000, "3");
    t.Restore({ .startTime = 0 });
    const TRunLane& lane = t.runs.Lanes[1];
    // This is the highest touch restored, not the number of rows: touches 1, 2 and 4 give 4, and
    // the gap at touch 3 stays -1. The manual time at touch 400 does not raise it, nor do the
    // rejected touches 5 and 6.
    EXPECT_EQ(lane.TouchCount, 4);
    EXPECT_EQ(lane.TouchpadTime[0], 100000);
    EXPECT_EQ(lane.TouchpadTime[1], 200000);
    EXPECT_EQ(lane.TouchpadTime[2], -1);
    EXPECT_EQ(lane.TouchpadTime[3], 400000);
    EXPECT_EQ(lane.TouchpadTime[4], -1);
    EXPECT_EQ(lane.ManualTime2[1], 210000);
    EXPECT_EQ(lane.ManualTime3[399], 4000000);
    EXPECT_EQ(t.runs.Lanes[2].TouchpadTime[0], -1);
}

TEST(RestoreTimes, TouchNumbersPastTheArraysAreNeverWritten)
{
    RestoreFixture t;
    // A relay change-over after touch 450 and touch-pad rows far beyond 400
    for (int touch : { 399, 400, 401, 450, 999 }) {
        t.f.AddTime(t.lane, touch, 1000 + touch, "T");
        // Each take-off has the same time as its touch, so the take-over window does not reject
        // it. Only the touch number decides what is kept.
        t.f.AddTime(t.lane, touch, 1000 + touch, "B", "S");
    }
    // Marker values in the neighbouring lane, so a write that runs past the arrays of lane 1 can
    // show up.
    t.runs.Lanes[2].TouchpadTime[0] = 77;
    t.runs.Lanes[2].BlockTime[0] = 78;
    t.Restore({ .startTime = 0 });
    const TRunLane& lane = t.runs.Lanes[1];
    EXPECT_EQ(lane.TouchCount, 400);
    EXPECT_EQ(lane.TouchpadTime[399], 1400);
    // Take-offs are stored at the index of the touch they follow, without subtracting 1. The
    // take-off after touch 400 would need index 400, which is past the end.
    EXPECT_EQ(lane.BlockTime[399], 1399);  // the take-off after touch 399 is the last one kept
    // The next lane block is untouched
    EXPECT_EQ(t.runs.Lanes[2].TouchpadTime[0], 77);
    EXPECT_EQ(t.runs.Lanes[2].BlockTime[0], 78);
}

// Times are in units of 0.1 ms, so the 2 s window is 20000 and a difference of exactly 20000 is
// already outside. Reactions are cut down to hundredths: 6789 becomes 6700 and -40 becomes -100.
TEST(RestoreTimes, StartReactionAndTakeOvers)
{
    struct {
        const char* name;
        int start;
        int blockTime;
        const char* channel;
        const char* side;
        const char* invers;
        const char* status;
        // For an in-water start the reaction comes from an inverse touch-pad row, even with status
        // I, and block rows are ignored.
        bool inWater;
        bool reaction;
        // Around midnight a day of 864000000 units is added or taken off. A start at 863995000
        // with a block time of 4000 gives 5000 + 4000 = 9000.
        int value;
        bool mainSide;
    } cases[] = {
        { "block", 10000000, 10006789, "B", "S", "N", "V", false, true, 6700, true },
        { "turn end", 10000000, 10006789, "B", "T", "N", "V", false, true, 6700, false },
        { "early", 10000000, 9999960, "B", "S", "N", "V", false, true, -100, true },
        { "window bound", 10000000, 10020000, "B", "S", "N", "V", false, false, 0, true },
        { "backstroke", 10000000, 10003000, "T", "S", "I", "I", true, true, 3000, true },
        { "backstroke too late", 10000000, 10020000, "T", "S", "I", "I", true, false, 0, true },
        { "backstroke block ignored", 10000000, 10003000, "B", "S", "N", "V", true, false, 0, true },
        // Starts around midnight: the window wraps with the day
        { "after midnight", 5000, 863998000, "B", "S", "N", "V", false, true, -7000, true },
        { "before midnight", 863995000, 4000, "B", "S", "N", "V", false, true, 9000, true },
        { "backstroke over midnight", 863995000, 4000, "T", "S", "I", "I", true, true, 9000, true },
    };
    for (const auto& c : cases) {
        RestoreFixture t;
        t.f.AddTime(t.lane, 0, c.blockTime, c.channel, c.side, c.invers, c.status);
        const TRestoredLane r = t.Restore({ .startTime = c.start, .inWaterStart = c.inWater });
        EXPECT_EQ(r.hasReaction, c.reaction) << c.name;
        if (c.reaction) {
            EXPECT_EQ(r.reaction, c.value) << c.name;
            EXPECT_EQ(r.reactionOnMainSide, c.mainSide) << c.name;
            // The stored block time stays raw; only the returned reaction is cut to hundredths.
            EXPECT_EQ(t.runs.Lanes[1].BlockTime[0], c.blockTime) << c.name;
        }
    }

    // A relay take-over: the latest block time inside the window of the touch it follows
    RestoreFixture t;
    t.f.AddTime(t.lane, 1, 5000000, "T");
    t.f.AddTime(t.lane, 1, 4990000, "B", "S");
    // Both this row and the one before it lie inside the window, at +4000 and -10000 from the
    // touch. The later one wins.
    t.f.AddTime(t.lane, 1, 5004000, "B", "S");
    t.f.AddTime(t.lane, 1, 5030000, "B", "S");  // outside the 2 s window
    t.f.AddTime(t.lane, 2, 7000000, "B", "S");  // touch 2 never came
    t.Restore({ .startTime = 1000000 });
    EXPECT_EQ(t.runs.Lanes[1].BlockTime[1], 5004000);
    // Without a touch-pad time for touch 2 there is nothing to measure the window from, so the
    // entry keeps its 0.
    EXPECT_EQ(t.runs.Lanes[1].BlockTime[2], 0);
    EXPECT_EQ(t.runs.Lanes[1].BlockTime[0], 0);
}

TEST(RestoreTimes, LaneStatus)
{
    struct {
        QVariant status;
        // A NULL status is a known answer, None, while a text that is not recognised gives no
        // value at all. The lookup of lane ID 0 below also gives no value.
        std::optional<LaneStatus> expected;
    } cases[] = { { QVariant(), LaneStatus::None }, { "DSQ", LaneStatus::DSQ }, { "DNF", LaneStatus::DNF },
        { "DNS", LaneStatus::DNS }, { "ABC", std::nullopt } };
    for (const auto& c : cases) {
        RestoreFixture t(c.status);
        EXPECT_EQ(t.Restore({}).status, c.expected) << c.status.toString().toStdString();
    }
    RestoreFixture none;
    EXPECT_EQ(RestoreLaneTimes(none.f.sql(), 0, none.runs.Lanes[1], {}).status, std::nullopt);
}

TEST(StartWindowArithmetic, WrappedDifferences)
{
    using namespace StartWindow;
    // From 863900000 it is 100000 to midnight and 100000 beyond it, so the difference is 200000
    // and not almost a whole negative day. Swapping the arguments changes only the sign.
    EXPECT_EQ(SignedDayDiff(100000, 863900000), 200000);
    EXPECT_EQ(SignedDayDiff(863900000, 100000), -200000);
    EXPECT_TRUE(Contains(5000, 20000, 863990000));
    EXPECT_FALSE(Contains(5000, 20000, 25000));
    // -1 means that there is no time. Plain wrapped arithmetic would put 863990000 at -9999 from
    // it, which is inside the window, so this value needs its own check.
    EXPECT_FALSE(Contains(-1, 20000, 863990000));
    EXPECT_EQ(CutDiff(1000000, 1000040, 2), -100);
    // The last argument is the number of decimals of a second to keep. With 2 the difference 12345
    // is cut to 12300, and with 4 it stays whole.
    EXPECT_EQ(CutDiff(1012345, 1000000, 2), 12300);
    EXPECT_EQ(CutDiff(1012345, 1000000, 4), 12345);
}

} // namespace

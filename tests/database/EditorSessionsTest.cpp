// The data editors' sessions as the program core holds them, with no window:
// the decision of what the main window reads again after each editor, and
// whole sessions on a competition file with the editors' tables as plain data
// sets and a stand-in for the window that records what the navigation is told.

#include "database/navigation/EditorSessions.h"

#include "boards/BoardEvents.h"
#include "database/CompetitionDatabase.h"
#include "database/RowId.h"
#include "foundations/MainTexts.h"
#include "platform/DataSet.h"
#include "tests/support/TemporaryCompetitionDb.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// GoogleTest finds this function through the namespace of TAfterEdit, so it has to stay outside
// the unnamed namespace below. Without it a failed comparison would not show the fields by name.
void PrintTo(const TAfterEdit& after, std::ostream* out)
{
    *out << "{level " << static_cast<int>(after.level) << ", forgetRow " << after.forgetRow << ", lanes "
         << static_cast<int>(after.lanes) << ", refusal " << after.refusal << ", meetToBoards " << after.meetToBoards
         << "}";
}

namespace {

using platform::DataSet;

TEST(EditorSessionRules, WhatTheWindowReadsAgainAfterEachEditor)
{
    using enum TLevelUpdate;
    using enum TNavLevel;
    // One row of the rule table: the level whose editor was open, how the editing ended, and what
    // should follow. Fields left out of an initializer keep their defaults, so a row states only
    // what matters to it.
    struct Case {
        const char* what;
        TNavLevel level;
        TEditEnd end;
        TAfterEdit after;
    };
    // Cancel gives a plain refresh at each level, even with another row selected or a changed
    // course. For a meet, equal IDs do not prove that it is the same one: with rowsChanged set the
    // window still moves. A running heat refuses another meet or session outright, lets a session
    // be read again but not its new course, refuses OK in the event editor in any case, and keeps
    // the heat level in place without a refusal.
    const Case cases[] = {
        { "meet: Cancel", Meet, { .startId = 1, .endId = 2 }, { .level = Refresh } },
        { "meet: OK on the same meet reloads everything below it", Meet, { .accepted = true, .startId = 1, .endId = 1 },
            { .level = Requery, .forgetRow = true, .meetToBoards = true } },
        { "meet: the same meet while a heat runs", Meet,
            { .accepted = true, .heatRunning = true, .startId = 1, .endId = 1 },
            { .level = Requery, .forgetRow = true, .meetToBoards = true } },
        { "meet: a meet added in the editor", Meet, { .accepted = true, .startId = 1, .endId = 1, .rowsChanged = true },
            { .level = MoveTo, .meetToBoards = true } },
        { "meet: another meet", Meet, { .accepted = true, .startId = 1, .endId = 2 },
            { .level = MoveTo, .meetToBoards = true } },
        { "meet: another meet while a heat runs", Meet,
            { .accepted = true, .heatRunning = true, .startId = 1, .endId = 2, .rowsChanged = true },
            { .refusal = 118 } },
        { "session: Cancel", Session, { .heatRunning = true, .startId = 3, .endId = 4, .courseChanged = true },
            { .level = Refresh } },
        { "session: the same course", Session, { .accepted = true, .startId = 3, .endId = 3 },
            { .level = Requery, .forgetRow = true } },
        { "session: a new course loads the heat again", Session,
            { .accepted = true, .startId = 3, .endId = 3, .courseChanged = true },
            { .level = Requery, .forgetRow = true, .lanes = TLanesRead::Requery } },
        { "session: a new course while a heat runs", Session,
            { .accepted = true, .heatRunning = true, .startId = 3, .endId = 3, .courseChanged = true },
            { .level = Requery, .forgetRow = true, .refusal = 108 } },
        { "session: another session", Session, { .accepted = true, .startId = 3, .endId = 4 }, { .level = MoveTo } },
        { "session: another session while a heat runs", Session,
            { .accepted = true, .heatRunning = true, .startId = 3, .endId = 4 }, { .refusal = 120 } },
        { "event: Cancel", Event, { .startId = 5, .endId = 5, .measureChanged = true }, { .level = Refresh } },
        { "event: OK while a heat runs, nothing changed", Event,
            { .accepted = true, .heatRunning = true, .startId = 5, .endId = 5 },
            { .level = Refresh, .refusal = 110 } },
        { "event: another event", Event, { .accepted = true, .startId = 5, .endId = 6 }, { .level = FindOrMoveTo } },
        { "event: a new distance or relay count loads the heat again", Event,
            { .accepted = true, .startId = 5, .endId = 5, .measureChanged = true },
            { .level = Refresh, .forgetRow = true, .lanes = TLanesRead::Refresh } },
        { "event: nothing that counts changed", Event, { .accepted = true, .startId = 5, .endId = 5 },
            { .level = Refresh } },
        { "heat: Cancel", Heat, { .startId = 7, .endId = 8 }, { .level = Refresh } },
        { "heat: another heat", Heat, { .accepted = true, .startId = 7, .endId = 8 }, { .level = MoveTo } },
        { "heat: another heat while a heat runs keeps the window on its heat", Heat,
            { .accepted = true, .heatRunning = true, .startId = 7, .endId = 8 }, { .level = Refresh } },
        { "heat: the same heat", Heat, { .accepted = true, .startId = 7, .endId = 7 }, { .level = Refresh } },
    };
    // The trace adds the row's description to a failure, which would otherwise name only this
    // shared line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecideAfterEdit(c.level, c.end), c.after);
    }
}

// The editors' tables laid out as the editors lay out theirs.
struct EditorDataSets {
    // Meet appears three times and Sessions twice because each editor moves through its own data
    // set; positioning one must not move another.
    DataSet country, nation, meetEdited;
    DataSet sessionMeet, sessionEdited;
    DataSet currency, ageGroups, eventMeet, eventSession, eventEdited;

    explicit EditorDataSets(const QString& connection)
    {
        // The constructor only names the connection and table. The data sets stay closed, so
        // opening and closing them is left to the sessions under test.
        const std::pair<DataSet*, const char*> tables[] = { { &country, "Country" }, { &nation, "Nation" },
            { &meetEdited, "Meet" }, { &sessionMeet, "Meet" }, { &sessionEdited, "Sessions" },
            { &currency, "CurrencyCodes" }, { &ageGroups, "AgeGroup" }, { &eventMeet, "Meet" },
            { &eventSession, "Sessions" }, { &eventEdited, "Event" } };
        for (const auto& [table, name] : tables) {
            table->setConnectionName(connection);
            table->setTableName(QString::fromLatin1(name));
        }
        // A detail data set shows the rows whose second named column equals the master's first:
        // Sessions whose MeetID is the current meet's ID.
        sessionEdited.setMaster(&sessionMeet, "ID", "MeetID");
        eventSession.setMaster(&eventMeet, "ID", "MeetID");
        // The event editor's tables form a chain from meet to session to event to age groups, so
        // moving the session also changes which events are shown.
        eventEdited.setMaster(&eventSession, "ID", "SessionID");
        ageGroups.setMaster(&eventEdited, "ID", "EventID");
    }

    // Hands out pointers to members of this struct, so the result must not outlive it. The session
    // editor has no lookups, and the meet editor has no meet or session table above the edited
    // one.
    TEditorTables Of(TEditorKind kind)
    {
        switch (kind) {
        case TEditorKind::Meet:
            return { .lookups = { &country, &nation }, .edited = &meetEdited };
        case TEditorKind::Session:
            return { .meet = &sessionMeet, .edited = &sessionEdited };
        case TEditorKind::Event:
            return { .lookups = { &currency, &ageGroups }, .meet = &eventMeet, .session = &eventSession,
                .edited = &eventEdited };
        default:
            return {};
        }
    }
    // The list that OpenEditorTables() counts over. A data set added to the struct has to be added
    // here too, or leaving it open would go unnoticed.
    std::vector<DataSet*> All()
    {
        return { &country, &nation, &meetEdited, &sessionMeet, &sessionEdited, &currency, &ageGroups, &eventMeet,
            &eventSession, &eventEdited };
    }
};

// The window as the editor sessions see it. Showing an editor runs `onShow`
// on its tables, which answers OK or Cancel; the navigation's calls and the
// refusals are lines in `calls` ("LevelChanged Event", "Refusal text |
// caption"), the boards' meets and the log are kept apart.
class EditorSessionViewStandIn final : public TEditorSessionView {
public:
    // Keeps a reference, so the tables must outlive the view.
    explicit EditorSessionViewStandIn(EditorDataSets& tables)
        : tables_(tables)
    {
    }

    TEditorTables EditorTables(TEditorKind kind) override { return tables_.Of(kind); }
    bool ShowEditor(TEditorKind kind, const TEditorSetup& setup) override
    {
        // The setup is stored before onShow runs, so a test can read it during the session as well
        // as afterwards. With no onShow set the editor counts as cancelled.
        shownWith = setup;
        return onShow ? onShow(tables_.Of(kind)) : false;
    }
    void ShowRefusal(const QString& text, const QString& caption) override
    {
        calls << QStringLiteral("Refusal ") + text + QStringLiteral(" | ") + caption;
    }
    const TMainTexts& Texts() const override { return texts_; }
    void Log(const QString& line) override { log << line; }
    TControllerState ControllerState() const override { return state; }
    void LevelChanged(TNavLevel level) override { calls << QStringLiteral("LevelChanged ") + name(level); }
    void LanesChanged() override { calls << QStringLiteral("LanesChanged"); }
    void ForgetCurrentId(TNavLevel level) override { calls << QStringLiteral("ForgetCurrentId ") + name(level); }
    void ForgetLoadedHeat() override { calls << QStringLiteral("ForgetLoadedHeat"); }
    void ShowMeetOnBoards(const TDisplayMeet& meet) override { meets << meet; }

    // Plays the operator: it receives the open tables, may move or edit them, and returns true for
    // OK or false for Cancel.
    std::function<bool(const TEditorTables&)> onShow;
    // Holds the setup of the latest session only; the next Edit() overwrites it.
    TEditorSetup shownWith;
    TControllerState state = TControllerState::RaceStopped;
    // Grows from one session to the next until a test clears it, so an expected list covers
    // everything since the last clear().
    QStringList calls;
    QStringList log;
    QList<TDisplayMeet> meets;

private:
    static QString name(TNavLevel level)
    {
        // Indexed by the enum's value, so the names have to stand in the order of TNavLevel,
        // counted from 0.
        const char* names[] = { "Meet", "Session", "Event", "Heat" };
        return QString::fromLatin1(names[static_cast<int>(level)]);
    }

    EditorDataSets& tables_;
    TMainTexts texts_;
};

// The competition file (closed), the window's database on it with no
// navigation behind its tables, the editors' tables and the sessions.
struct SessionRig {
    testsupport::TemporaryCompetitionDb f;
    TMainTexts texts;
    // Built with the default texts and a log function that drops its lines; what the tests check
    // as log comes from the view instead.
    std::unique_ptr<CompetitionDatabase> database
        = std::make_unique<CompetitionDatabase>(TUsedDatabaseSetting {}, texts, [](const QString&) {});
    std::unique_ptr<EditorDataSets> editors;
    // Not owned here: the sessions hold the view, and this pointer is good for as long as they
    // exist.
    EditorSessionViewStandIn* view = nullptr;
    std::unique_ptr<TEditorSessions> sessions;

    // Called once the test has added its rows, because it closes the fixture's own connection
    // before the window's database loads the same file.
    void Open()
    {
        f.db().close();
        ASSERT_TRUE(database->LoadDatabase(f.path()));
        // Created after loading, since the tables take over the name of the database's connection.
        editors = std::make_unique<EditorDataSets>(database->connectionName());
        auto standIn = std::make_unique<EditorSessionViewStandIn>(*editors);
        // The plain pointer is taken before the unique_ptr is moved into the sessions; afterwards
        // standIn is empty.
        view = standIn.get();
        sessions = std::make_unique<TEditorSessions>(std::move(standIn), *database);
    }
    ~SessionRig()
    {
        // Users go before what they use: the sessions' view refers to the editors' tables, and
        // those work on the database's connection.
        sessions.reset();
        editors.reset();
        database.reset();
    }
    // The tests expect 0 after a session, whether it ended with a move, a refusal or a failed
    // search.
    int OpenEditorTables() const
    {
        int open = 0;
        for (DataSet* table : editors->All())
            open += table->isActive() ? 1 : 0;
        return open;
    }
};

// The meet editor opens on the window's meet; OK on another meet moves the
// window there and tells the boards; while a heat runs the move is refused
// and the window stays.
TEST(EditorSessionsOnTheCore, MeetEditorMovesTheWindowOrIsRefusedWhileAHeatRuns)
{
    SessionRig rig;
    const int alpha = rig.f.AddMeet("Alpha", "NOR", "2023-01-15");
    const int beta = rig.f.AddMeet("Beta", "SWE", "2024-05-03");
    rig.Open();
    EditorSessionViewStandIn& view = *rig.view;
    bool openOnAlpha = false;
    // The checks run inside the callback because the tables are closed again by the time Edit()
    // returns. The display format and edit mask must already be set when the editor appears.
    view.onShow = [&](const TEditorTables& tables) {
        openOnAlpha = CurrentRowId(*tables.edited) == alpha && tables.lookups[0]->isActive()
            && tables.lookups[1]->isActive() && tables.edited->displayFormat("EntryDate") == "ddddd"
            && tables.edited->editMask("EntryDate") == "!99/99/0000;1;_";
        // The result of locate() doubles as the answer: finding Beta means OK with another meet
        // selected.
        return tables.edited->locate("ID", beta);
    };
    rig.sessions->Edit(TEditorKind::Meet);
    EXPECT_TRUE(openOnAlpha);
    EXPECT_TRUE(view.shownWith.insertAndDelete);
    EXPECT_EQ(CurrentRowId(rig.database->MeetADOTable), beta);
    ASSERT_EQ(view.meets.size(), 1);
    EXPECT_EQ(view.meets[0].name, "Beta");
    EXPECT_EQ(view.meets[0].nation, "SWE");
    EXPECT_EQ(view.meets[0].date, 132646147);
    // The two lines carry the row the editor was opened on and the row it ended on, which is why
    // the IDs differ.
    EXPECT_EQ(view.log, QStringList({ "Start Edit Meet: " + QString::number(alpha), "End Edit Meet: " + QString::number(beta) }));
    EXPECT_EQ(rig.OpenEditorTables(), 0);

    // From here a heat is running. The same kind of move, now back to Alpha, has to be refused,
    // and the editor is offered without insert and delete.
    view.state = TControllerState::RunningHeat;
    view.onShow = [&](const TEditorTables& tables) { return tables.edited->locate("ID", alpha); };
    rig.sessions->Edit(TEditorKind::Meet);
    EXPECT_FALSE(view.shownWith.insertAndDelete);
    // The list was not cleared after the first session, so it also shows that the accepted move
    // made no navigation call of its own.
    EXPECT_EQ(view.calls, QStringList({ "Refusal Can't change meeting while a race is running | Error change meeting" }));
    EXPECT_EQ(CurrentRowId(rig.database->MeetADOTable), beta);
    // Still the one entry for Beta: a refused move is not passed to the boards.
    EXPECT_EQ(view.meets.size(), 1);
    EXPECT_EQ(rig.OpenEditorTables(), 0);
}

// OK in the event editor while a heat runs is refused even when nothing
// changed: the editor was opened on the window's rows with the running
// event's distance locked and no insert or delete, the window's events are
// refreshed with the heat kept, and the editor's tables are closed again.
TEST(EditorSessionsOnTheCore, EventEditorWhileAHeatRunsIsRefusedEvenUnchanged)
{
    SessionRig rig;
    const int meet = rig.f.AddMeet("Alpha");
    const int session = rig.f.AddSession(meet, 1);
    const int event = rig.f.AddEvent(session, 1);
    rig.f.AddHeat(event, 1);
    // A second event gives the window another row it could land on, so staying on the first one
    // means something.
    rig.f.AddEvent(session, 2);
    rig.Open();
    EditorSessionViewStandIn& view = *rig.view;
    view.state = TControllerState::RunningHeat;
    bool onWindowRows = false;
    // Nothing is edited here. The callback only checks that the chain of meet, session and event
    // stands on the window's rows, then answers OK.
    view.onShow = [&](const TEditorTables& tables) {
        onWindowRows = CurrentRowId(*tables.meet) == meet && CurrentRowId(*tables.session) == session
            && CurrentRowId(*tables.edited) == event && tables.lookups[0]->isActive() && tables.lookups[1]->isActive()
            && tables.edited->displayFormat("DayTime") == "hh:nn";
        return true;
    };
    rig.sessions->Edit(TEditorKind::Event);
    EXPECT_TRUE(onWindowRows);
    EXPECT_FALSE(view.shownWith.insertAndDelete);
    EXPECT_EQ(view.shownWith.runningId, event);
    EXPECT_FALSE(view.shownWith.addHeatsOnShow);
    // The event, heat and lanes are read again first and the refusal comes last. No Forget call
    // appears, so the loaded heat is kept.
    EXPECT_EQ(view.calls, QStringList({ "LevelChanged Event", "LevelChanged Heat", "LanesChanged",
                              "Refusal Can't change event data while a race is running | Error changing event data" }));
    EXPECT_EQ(CurrentRowId(rig.database->EventADOTable), event);
    EXPECT_EQ(rig.OpenEditorTables(), 0);
    EXPECT_EQ(view.log, QStringList({ "Start Edit Event: " + QString::number(event), "End Edit Event: " + QString::number(event) }));
}

// What the editor changed decides what the window loads again: a session's
// new course and an event's new distance load the heat again, a session left
// as it was and an event renamed do not.
TEST(EditorSessionsOnTheCore, ANewCourseOrDistanceLoadsTheHeatAgainAndOtherEditsDoNot)
{
    SessionRig rig;
    // Starting values for the edits below: the course is LCM and the event's distance 100.
    const int session = rig.f.AddSession(rig.f.AddMeet("Alpha"), 1, "Morning", "LCM");
    rig.f.AddHeat(rig.f.AddEvent(session, 1, 100), 1);
    rig.Open();
    EditorSessionViewStandIn& view = *rig.view;
    // Sets up the next session to change one column of the edited row, post it and answer OK.
    const auto editAndPost = [&](const char* column, const QVariant& value) {
        // Column and value are captured by copy, because the function is kept in the view and runs
        // long after this helper has returned.
        view.onShow = [column, value](const TEditorTables& tables) {
            tables.edited->edit();
            tables.edited->setField(QString::fromLatin1(column), value);
            tables.edited->post();
            return true;
        };
    };
    // The sequence for a session confirmed with OK: its remembered row is dropped first, then each
    // level from the session down to the lanes is announced.
    const QStringList sessionReload = { "ForgetCurrentId Session", "LevelChanged Session", "LevelChanged Event",
        "LevelChanged Heat", "LanesChanged" };

    editAndPost("SessionName", "Morning heats");
    rig.sessions->Edit(TEditorKind::Session);
    EXPECT_EQ(view.calls, sessionReload);

    view.calls.clear();
    // From LCM to SCM: the reload is the same as for the new name, with ForgetLoadedHeat added at
    // the end so that the heat is loaded again.
    editAndPost("Course", "SCM");
    rig.sessions->Edit(TEditorKind::Session);
    EXPECT_EQ(view.calls, sessionReload + QStringList { "ForgetLoadedHeat" });

    view.calls.clear();
    // A change to the event that touches neither distance nor relay count, so nothing is forgotten
    // and the levels are merely refreshed.
    editAndPost("SwimStyleName", "Freestyle");
    rig.sessions->Edit(TEditorKind::Event);
    EXPECT_EQ(view.calls, QStringList({ "LevelChanged Event", "LevelChanged Heat", "LanesChanged" }));

    view.calls.clear();
    // From 100 to 200: now both the remembered event and the loaded heat are dropped, in that
    // order around the refresh.
    editAndPost("Distance", 200);
    rig.sessions->Edit(TEditorKind::Event);
    EXPECT_EQ(view.calls, QStringList({ "ForgetCurrentId Event", "LevelChanged Event", "LevelChanged Heat",
                              "LanesChanged", "ForgetLoadedHeat" }));
    EXPECT_EQ(rig.OpenEditorTables(), 0);
}

// An event the editor ended on in another session is not in the window's
// events: one requery round, each failure logged, and the window's levels
// take up the rows they have.
TEST(EditorSessionsOnTheCore, AnEventInAnotherSessionEndsAfterOneRequeryRound)
{
    SessionRig rig;
    const int meet = rig.f.AddMeet("Alpha");
    // The window opens on this first session, so its event table holds this event and not the one
    // added to the second session below.
    rig.f.AddHeat(rig.f.AddEvent(rig.f.AddSession(meet, 1), 1), 1);
    const int evening = rig.f.AddSession(meet, 2);
    const int other = rig.f.AddEvent(evening, 1);
    rig.Open();
    EditorSessionViewStandIn& view = *rig.view;
    // Only the session table is moved. The edited event table follows its master and ends on the
    // evening's single event, which becomes the end ID.
    view.onShow = [&](const TEditorTables& tables) { return tables.session->locate("ID", evening); };
    rig.sessions->Edit(TEditorKind::Event);
    // Two lines for one round: the first search fails, the events are queried again, and the
    // second search fails as well. A third line would mean that the round had been repeated.
    EXPECT_EQ(view.log.filter("Error: Could not locate EventADOTable: " + QString::number(other)).size(), 2);
    // The levels are still announced after the failed search, so the window shows the rows it has
    // rather than being left half updated.
    EXPECT_EQ(view.calls, QStringList({ "LevelChanged Event", "LevelChanged Heat", "LanesChanged" }));
    EXPECT_EQ(rig.OpenEditorTables(), 0);
}

} // namespace

/*
 * Drives TNavigator over four linked tables of a temporary database, with a fake host that records
 * what it is told in place of a window. Data runs from a table through its data source's
 * onDataChange into DataChange, and on to the host as lists, positions and ids. Commands run the
 * other way: a test calls Next, Previous, ComboChange or ReturnTo and compares the tables' current
 * row ids with the host's state. A combo pick takes two steps in order, SelectPosition and then
 * ComboChange, because the fake emits no signal.
 */
#include "tests/support/TemporaryCompetitionDb.h"

#include "database/Navigator.h"

#include <gtest/gtest.h>

using platform::DataSet;
using platform::DataSource;

namespace {

// A main window stand-in: the combo boxes are lists with a selected position.
class FakeHost : public TNavigationHost {
public:
    // The arrays are indexed by int(level), which gives 0 for the meet, 1 for the session, 2 for
    // the event and 3 for the heat; the tests also use these numbers directly.
    std::array<QStringList, 4> items;
    std::array<int, 4> selected { -1, -1, -1, -1 };
    // The first of each pair says whether a next row can be reached, the second a prior one.
    std::array<std::pair<bool, bool>, 4> moves {};
    std::array<int, 4> lastIds { -1, -1, -1, -1 };
    QStringList log;
    bool running = false;
    // The operator's answer to EndHeat: with false, running stays true and HeatEnded reports that
    // the heat goes on.
    bool endAccepted = true;
    int endCalls = 0;
    int heatsBecameCurrent = 0;
    int heatCount = -1;

    // Replaces the list but leaves the selected position alone; that changes only through
    // SelectPosition.
    void FillList(TNavLevel level, const QStringList& list) override { items[int(level)] = list; }
    void SelectPosition(TNavLevel level, int position) override
    {
        // A position past the end selects nothing: with two heats listed, position 2 becomes -1. A
        // position of -1 stays -1.
        selected[int(level)] = position < items[int(level)].size() ? position : -1;
    }
    int SelectedPosition(TNavLevel level) const override { return selected[int(level)]; }
    int ItemCount(TNavLevel level) const override { return items[int(level)].size(); }
    void SetMoveItems(TNavLevel level, bool next, bool prior) override { moves[int(level)] = { next, prior }; }
    void Log(const QString& line) override { log << line; }
    void StoreLastId(TNavLevel level, int id) override { lastIds[int(level)] = id; }
    bool HeatRunning() const override { return running; }
    void EndHeat() override
    {
        ++endCalls;
        if (endAccepted)
            running = false;
    }
    bool HeatEnded() const override { return !running; }
    void FocusRaceButton() override {}
    void SessionBecameCurrent(int) override {}
    void EventBecameCurrentBeforeStore() override {}
    void EventBecameCurrent() override {}
    void EventListed() override {}
    void HeatBecameCurrent() override { ++heatsBecameCurrent; }
    void HeatCountChanged(int count) override { heatCount = count; }

    // With nothing selected, value(-1) gives an empty string, so a wrong position fails the
    // comparison instead of reading outside the list.
    QString Shown(TNavLevel level) const { return items[int(level)].value(selected[int(level)]); }
};

// The main window's four tables, linked as master and detail, with the
// navigation on their data sources.
struct NavigatorRig {
    // A rig of its own on a new database, or a second program start on another rig's file
    explicit NavigatorRig(testsupport::TemporaryCompetitionDb* file = nullptr)
        : db(file ? *file : f)
    {
    }
    // Must stay above db, which may bind to it in the constructor; members are built in the order
    // of their declaration.
    testsupport::TemporaryCompetitionDb f;
    // Refers to the other rig's file when one is passed in, so that rig has to outlive this one.
    testsupport::TemporaryCompetitionDb& db;
    TMainTexts texts;
    FakeHost host;
    DataSet meet, session, event, heat;
    DataSource meetSource, sessionSource, eventSource, heatSource;
    // Its initializer uses host, db and texts, so it has to be declared below all three.
    TNavigator nav { host, db.sql(), texts };

    void Open()
    {
        meet.setTableName("Meet");
        session.setTableName("Sessions");
        event.setTableName("Event");
        heat.setTableName("Heat");
        for (DataSet* t : { &meet, &session, &event, &heat })
            t->setConnection(db.db());
        // Each detail table follows its master's current row: the sessions are those whose MeetID
        // equals the meet's ID, and so on down to the heats.
        session.setMaster(&meet, "ID", "MeetID");
        event.setMaster(&session, "ID", "SessionID");
        heat.setMaster(&event, "ID", "EventID");
        meetSource.setDataSet(&meet);
        sessionSource.setDataSet(&session);
        eventSource.setDataSet(&event);
        heatSource.setDataSet(&heat);
        // The handlers are set before the tables open because opening is what fills the lists; the
        // tests find them filled with no further call.
        meetSource.onDataChange = [this](const QString&) { nav.DataChange(TNavLevel::Meet); };
        sessionSource.onDataChange = [this](const QString&) { nav.DataChange(TNavLevel::Session); };
        eventSource.onDataChange = [this](const QString&) { nav.DataChange(TNavLevel::Event); };
        heatSource.onDataChange = [this](const QString&) { nav.DataChange(TNavLevel::Heat); };
        // The navigator needs its tables, and no row counted as current, before the first
        // notification arrives. The tables then open from the top, so each master is open before
        // its detail.
        nav.SetTables(&meet, &session, &event, &heat);
        nav.ResetCurrentIds();
        for (DataSet* t : { &meet, &session, &event, &heat })
            t->open();
    }
    int Id(DataSet& t) { return t.field("ID").asInteger(); }
};

// The two meets, opened.
struct TwoMeets : NavigatorRig, testsupport::TwoMeetsData {
    // The base classes are built first and in order, so f exists when the rows are written, and
    // the rows exist when Open runs. Meet A holds s1 with e1 (h11, h12) and e2 (h21, h22), then
    // s2; meet B holds sB, eB and hB.
    TwoMeets()
        : testsupport::TwoMeetsData(f)
    {
        Open();
    }
};

TEST(Navigator, OpeningFillsEveryLevelFromTheTop)
{
    TwoMeets r;
    EXPECT_EQ(r.host.items[0], QStringList({ "Alpha NOR", "Beta SWE" }));
    EXPECT_EQ(r.host.Shown(TNavLevel::Session), "1. Morning");
    EXPECT_EQ(r.host.Shown(TNavLevel::Event), "1. 100m Free male");
    EXPECT_EQ(r.host.items[3], QStringList({ "1. Heat 1", "2. Heat 2" }));
    EXPECT_EQ(r.host.heatCount, 2);
    EXPECT_EQ(r.host.lastIds, (std::array<int, 4> { r.meetA, r.s1, r.e1, r.h11 }));
    // Alpha is the first of two meets, so there is a next one and no prior one.
    EXPECT_EQ(r.host.moves[0], std::make_pair(true, false));
    EXPECT_TRUE(r.host.log.contains("MeetDataSourceDataChange Name:Alpha MeetID:" + QString::number(r.meetA)));
    EXPECT_TRUE(r.f.reported().isEmpty());
}

TEST(Navigator, ButtonsAndCombosLandOnTheRightRows)
{
    TwoMeets r;
    // next heat, then next heat crosses into the next event
    r.nav.Next(TNavLevel::Heat);
    EXPECT_EQ(r.Id(r.heat), r.h12);
    r.nav.Next(TNavLevel::Heat);
    EXPECT_EQ(r.Id(r.event), r.e2);
    EXPECT_EQ(r.Id(r.heat), r.h21);
    EXPECT_EQ(r.host.Shown(TNavLevel::Event), "2. 200m Back female");
    // The first call reaches h22. The second stays there although session s2 has an event too:
    // stepping through heats crosses events but not sessions.
    r.nav.Next(TNavLevel::Heat);
    r.nav.Next(TNavLevel::Heat);  // last heat of the last event: nothing
    EXPECT_EQ(r.Id(r.heat), r.h22);
    // previous heat at the first heat goes to the last heat of the previous event
    r.nav.Previous(TNavLevel::Heat);
    r.nav.Previous(TNavLevel::Heat);
    EXPECT_EQ(r.Id(r.event), r.e1);
    EXPECT_EQ(r.Id(r.heat), r.h12);
    EXPECT_EQ(r.host.selected[3], 1);
    EXPECT_EQ(r.host.lastIds[3], r.h12);
    r.nav.Previous(TNavLevel::Heat);
    r.nav.Previous(TNavLevel::Heat);  // first heat of the first event: nothing
    EXPECT_EQ(r.Id(r.heat), r.h11);

    // next session, next meet: the levels below start at their first row
    r.nav.Next(TNavLevel::Session);
    EXPECT_EQ(r.Id(r.session), r.s2);
    EXPECT_EQ(r.host.Shown(TNavLevel::Event), "3. Free");
    r.nav.Next(TNavLevel::Meet);
    EXPECT_EQ(r.Id(r.meet), r.meetB);
    EXPECT_EQ(r.Id(r.heat), r.hB);
    // One step at the meet level stores new ids for all four levels, not just for the meet.
    EXPECT_EQ(r.host.lastIds, (std::array<int, 4> { r.meetB, r.sB, r.eB, r.hB }));
    EXPECT_EQ(r.host.moves[0], std::make_pair(false, true));
    r.nav.Next(TNavLevel::Meet);  // last meet: nothing
    EXPECT_EQ(r.Id(r.meet), r.meetB);

    // picking in the combo boxes
    r.host.SelectPosition(TNavLevel::Meet, 0);
    // Changing the meet puts the levels below back on their first rows, s1 and e1, so position 1
    // in the next two picks means e2 and then h22.
    r.nav.ComboChange(TNavLevel::Meet);
    r.host.SelectPosition(TNavLevel::Event, 1);
    r.nav.ComboChange(TNavLevel::Event);
    r.host.SelectPosition(TNavLevel::Heat, 1);
    r.nav.ComboChange(TNavLevel::Heat);
    EXPECT_EQ(r.Id(r.heat), r.h22);
    EXPECT_EQ(r.nav.Index(TNavLevel::Heat), 1);
}

TEST(Navigator, RunningHeatHoldsMeetAndSessionAndAsksForEventAndHeat)
{
    TwoMeets r;
    r.host.running = true;
    r.host.SelectPosition(TNavLevel::Meet, 1);
    r.nav.ComboChange(TNavLevel::Meet);
    // The pick of position 1 is taken back to 0 without asking the operator, as endCalls shows
    // below.
    EXPECT_EQ(r.host.selected[0], 0);
    EXPECT_EQ(r.Id(r.meet), r.meetA);
    EXPECT_EQ(r.host.endCalls, 0);

    // declined: the running heat stays selected
    r.host.endAccepted = false;
    r.host.SelectPosition(TNavLevel::Heat, 1);
    r.nav.ComboChange(TNavLevel::Heat);
    EXPECT_EQ(r.host.endCalls, 1);
    EXPECT_EQ(r.host.selected[3], 0);
    EXPECT_EQ(r.Id(r.heat), r.h11);

    // accepted: the heat ends and the chosen one comes
    r.host.endAccepted = true;
    // Has to be selected again, because the refusal above put the position back to 0.
    r.host.SelectPosition(TNavLevel::Heat, 1);
    r.nav.ComboChange(TNavLevel::Heat);
    EXPECT_EQ(r.Id(r.heat), r.h12);
}

TEST(Navigator, EmptyDatabaseAndEmptyMeetGetTheirDefaults)
{
    NavigatorRig r;
    r.Open();
    EXPECT_EQ(r.host.Shown(TNavLevel::Meet), "No meet name ");
    EXPECT_EQ(r.host.Shown(TNavLevel::Session), "1. Unnamed session");
    EXPECT_EQ(r.host.Shown(TNavLevel::Event), "1. Unknown swim style");
    EXPECT_EQ(r.host.Shown(TNavLevel::Heat), "1. Heat 1");
    // Exactly one heat: the notifications that follow the creation of the default rows must not
    // add more.
    EXPECT_EQ(r.f.Int("SELECT COUNT(*) FROM Heat"), 1);
    EXPECT_EQ(r.host.lastIds[3], r.Id(r.heat));

    // A second, empty meet gets its session, event and heat when it is chosen
    const int empty = r.f.AddMeet("Empty", "DEN", "2027-01-01");
    // AddMeet writes past the open table, so the table is read again and DataChange lists the new
    // meet; only then does position 1 exist to be picked.
    r.meet.refresh();
    r.nav.DataChange(TNavLevel::Meet);
    r.host.SelectPosition(TNavLevel::Meet, 1);
    r.nav.ComboChange(TNavLevel::Meet);
    EXPECT_EQ(r.Id(r.meet), empty);
    EXPECT_EQ(r.f.Int("SELECT COUNT(*) FROM Sessions WHERE MeetID = ?", { empty }), 1);
    EXPECT_EQ(r.host.Shown(TNavLevel::Heat), "1. Heat 1");
    // Follows the new heat up through its event to make sure it hangs under the session now
    // current, not under the first meet's.
    EXPECT_EQ(r.f.Int("SELECT Event.SessionID FROM Heat JOIN Event ON Heat.EventID = Event.ID WHERE Heat.ID = ?",
                  { r.Id(r.heat) }),
        r.Id(r.session));
    // One heat from the opening and one for the second meet.
    EXPECT_EQ(r.f.Int("SELECT COUNT(*) FROM Heat"), 2) << r.host.log.join("\n").toStdString();
    EXPECT_TRUE(r.f.reported().isEmpty());
}

TEST(Navigator, SessionWithoutEventsGetsItsFirstEventAndHeat)
{
    NavigatorRig r;
    const int meet = r.f.AddMeet("M", "NOR");
    const int session = r.f.AddSession(meet, 1);
    // A second session whose event has number 5: the event created in the empty session must still
    // get number 1, and the total becomes two.
    r.f.AddEvent(r.f.AddSession(meet, 2), 5);
    r.Open();
    EXPECT_EQ(r.Id(r.session), session);
    EXPECT_EQ(r.f.Int("SELECT EventNr FROM Event WHERE SessionID = ?", { session }), 1);
    EXPECT_EQ(r.host.Shown(TNavLevel::Heat), "1. Heat 1");
    EXPECT_EQ(r.f.Int("SELECT COUNT(*) FROM Event"), 2);
}

TEST(Navigator, FailedLocateIsLoggedAndTheTablesStay)
{
    TwoMeets r;
    // A heat listed after the table was read: the table cannot find it
    const int h13 = r.f.AddHeat(r.e1, 3);
    // Lists the heats from the database again, so h13 stands at position 2, while the heat table
    // keeps the rows it read earlier.
    r.nav.DataChange(TNavLevel::Heat);
    r.host.SelectPosition(TNavLevel::Heat, 2);
    r.nav.ComboChange(TNavLevel::Heat);
    EXPECT_TRUE(r.host.log.contains("Error: Could not locate HeatADOTable (HeatComboBoxChange): " + QString::number(h13)));
    EXPECT_EQ(r.Id(r.heat), r.h11);
    // Unlike a refused change during a running heat, a failed locate leaves the picked position in
    // the box.
    EXPECT_EQ(r.host.selected[3], 2);
}

TEST(Navigator, SameRowNotificationOnlyRefillsTheList)
{
    TwoMeets r;
    // Log and ids are emptied after the opening, so whatever appears in them below comes from the
    // refresh.
    r.host.log.clear();
    r.host.lastIds.fill(-1);
    r.f.Exec("UPDATE Event SET SwimStyleName = 'Renamed' WHERE ID = ?", { r.e1 });
    r.event.refresh();
    EXPECT_EQ(r.host.Shown(TNavLevel::Event), "1. Renamed male");
    // The event's ID is unchanged, so the new name reaches the list, but the row is not announced
    // or stored as current a second time.
    EXPECT_FALSE(r.host.log.join("\n").contains("EventDataSourceDataChange"));
    EXPECT_EQ(r.host.lastIds[2], -1);
}

TEST(Navigator, RestartReturnsToTheLastPosition)
{
    TwoMeets r;
    r.host.SelectPosition(TNavLevel::Session, 0);
    // Goes to e2, which starts at h21; the heat step after it reaches h22.
    r.nav.Next(TNavLevel::Event);
    r.nav.Next(TNavLevel::Heat);
    const std::array<int, 4> stored = r.host.lastIds;
    EXPECT_EQ(stored, (std::array<int, 4> { r.meetA, r.s1, r.e2, r.h22 }));

    // A second program start on the same file
    NavigatorRig again(&r.f);
    again.Open();
    // Open has just put this rig on its first rows and stored their ids, so the checks below hold
    // only if ReturnTo moves every level and stores it again.
    again.nav.ReturnTo(stored);
    EXPECT_EQ(again.Id(again.heat), r.h22);
    EXPECT_EQ(again.host.Shown(TNavLevel::Event), "2. 200m Back female");
    EXPECT_EQ(again.host.Shown(TNavLevel::Heat), "2. Heat 2");
    EXPECT_EQ(again.host.lastIds, stored);

    // An id that is gone is logged; the levels still come up
    again.nav.ReturnTo({ r.meetB, 999, r.e1, r.h11 });
    EXPECT_TRUE(again.host.log.contains("Error: Could not locate Session: 999"));
    EXPECT_EQ(again.Id(again.meet), r.meetB);
    EXPECT_EQ(again.host.Shown(TNavLevel::Session), "1. Only");
    EXPECT_EQ(again.host.lastIds[0], r.meetB);
}

} // namespace

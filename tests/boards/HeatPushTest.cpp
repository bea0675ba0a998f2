/*
 * Checks what is sent to the timing console and the boards when a heat becomes the current one.
 * The fixture fills a temporary database, sets the same heat in the runs and in the host's rows,
 * and puts the push on a hub in front of a recording driver. Console lines end up in the host's
 * lists, while the event that the push raises for the other boards ends up in the recorder. Many
 * checks address lines by index, so the order of sending is part of what is tested.
 */
#include "boards/HeatPush.h"

#include "boards/BoardHub.h"
#include "foundations/Runs.h"
#include "settings/Settings.h"
#include "tests/support/RecordingNeighbours.h"
#include "tests/support/TemporaryCompetitionDb.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

// Answers from public fields that a test may change between two calls, and collects what is sent
// instead of sending it. Printer lines have a list of their own when they go to the hand-held
// timer.
class FakeHeatPushHost final : public THeatPushHost {
public:
    explicit FakeHeatPushHost(TSqlRunner& sql)
        : sql_(sql)
    {
    }
    TSqlRunner* Sql() override { return &sql_; }
    THeatPushRows CurrentRows() const override { return rows; }
    bool ConsoleOperational() const override { return operational; }
    void SendConsoleCommand(const QByteArray& line) override { lines << line; }
    // A lane missing from the map gets an empty name.
    QString LaneName(int laneNumber) const override { return names.value(laneNumber); }
    QString TouchesText() const override { return QStringLiteral("Touch count"); }
    void SendPrinterHeaderToHandTimer(const QList<QByteArray>& header) override { handTimerLines << header; }

    THeatPushRows rows;
    QList<QByteArray> handTimerLines;
    bool operational = true;
    QList<QByteArray> lines;
    QMap<int, QString> names;

private:
    TSqlRunner& sql_;
};

// A meet of two sessions: event 7 (one age group) with heats 3 and 4 and
// event 8 with heat 1 in the first, event 9 with heat 2 in the second. Lane 1
// of heat 3 has a competitor, lane 2 only a name on its panel, lane 3 nothing.
class HeatPushTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        meet = f.AddMeet("Open", "NOR");
        session1 = f.AddSession(meet, 1);
        session2 = f.AddSession(meet, 2);
        event7 = f.AddEvent(session1, 7, 100, 1, "100m Freestyle");
        f.Exec("INSERT INTO AgeGroup (EventID, AgeGroupName) VALUES (?, ?)", { event7, "Juniors" });
        heat3 = f.AddHeat(event7, 3);
        heat4 = f.AddHeat(event7, 4);
        f.AddHeat(f.AddEvent(session1, 8), 1);
        f.AddHeat(f.AddEvent(session2, 9), 2);
        const int anna = f.Exec("INSERT INTO Competitors (FirstName, LastName, Nation, Club) VALUES (?, ?, ?, ?)",
                                { "Anna", "Berg", "NOR", "SK Oslo" });
        f.AddLane(heat3, 1, true, anna);
        f.AddLane(heat3, 2);

        // The raw pointer is taken before the host is moved away. The push then owns the host and
        // the hub owns the push, so the pointer holds for the whole test.
        auto made = std::make_unique<FakeHeatPushHost>(f.sql());
        host = made.get();
        // The heat list holds the heats 3 and 4, and the closing 0 is the index of the current one
        // in it.
        host->rows = { meet, session1, event7, 7, "100m Freestyle", 1, "3", { heat3, heat4 }, 0 };
        // Lane 3 has a name of one blank, which must count as no name.
        host->names = { { 1, "Anna Berg" }, { 2, "Bo Lind" }, { 3, " " } };
        runs.EventNr = 7;
        runs.HeatNr = 3;
        runs.Touches = 8;
        runs.HeatID = heat3;
        settings.CountLanesFrom = 1;
        settings.NumberOfLanes = 3;
        settings.DisplayMode = 1;
        // The push is a driver on the hub and also gets the hub itself, through which it raises
        // HeatPushedToBoards for the recorder added after it.
        push = &hub.Add(std::make_unique<THeatPush>(std::move(made), settings, runs, hub));
        recording = &hub.Add(std::make_unique<testsupport::RecordingBoardDriver>());
    }

    testsupport::TemporaryCompetitionDb f;
    int meet = 0, session1 = 0, session2 = 0, event7 = 0, heat3 = 0, heat4 = 0;
    TBoardHub hub;
    TSettings settings;
    TRuns runs;
    FakeHeatPushHost* host = nullptr;
    THeatPush* push = nullptr;
    testsupport::RecordingBoardDriver* recording = nullptr;
};

TEST_F(HeatPushTest, EveryDeviceLearnsTheHeat)
{
    push->SendHeatToDevices();
    // Event, heat and touches are padded with zeros: 7 becomes 0007, 3 becomes 0003 and 8 becomes
    // 008. Lane 1 gets its name, nation and club from the database; lane 2 has just its panel
    // name, so the two other fields stay empty, and lane 3 gets no line. In the printer header the
    // event number is right-aligned to eight columns.
    EXPECT_EQ(host->lines, (QList<QByteArray> {
                               "BEW0007\r",
                               "LNR0003\r",
                               "ANS008\r",
                               "DTVID7/3/100m Freestyle/Juniors\r",
                               "DTV1:Anna Berg/NOR/SK Oslo\r",
                               "DTV2:Bo Lind//\r",
                               "DTPID:       7/3\r",
                               "DTP100m Freestyle\r",
                               "DTPT:08:Touch count\r",
                               "DTP \r",
                               "DTG000      0 07  0,03 \r",
                               "DTGB" + QByteArray(22, ' ') + "\r",
                               "DTGC" + QByteArray(22, ' ') + "\r",
                           }));
    EXPECT_EQ(recording->calls, QStringList { "HeatPushedToBoards event=7 heat=3" });
    EXPECT_TRUE(f.reported().isEmpty()) << f.reported().join('\n').toStdString();
}

TEST_F(HeatPushTest, WhatDependsOnTheLinkAndTheDisplayMode)
{
    // Without the operational link: no lane names, no printer header, no
    // lane-board lines; the serial boards still learn the heat.
    host->operational = false;
    push->SendHeatToDevices();
    EXPECT_EQ(host->lines,
              (QList<QByteArray> { "BEW0007\r", "LNR0003\r", "ANS008\r", "DTVID7/3/100m Freestyle/Juniors\r" }));
    EXPECT_EQ(recording->calls, QStringList { "HeatPushedToBoards event=7 heat=3" });
    // The printer header goes to the hand-held timer instead.
    EXPECT_EQ(host->handTimerLines, (QList<QByteArray> { "DTPID:       7/3\r", "DTP100m Freestyle\r",
                                                          "DTPT:08:Touch count\r", "DTP \r" }));

    // Rank-ordered boards get nothing.
    host->operational = true;
    recording->calls.clear();
    host->lines.clear();
    settings.DisplayMode = 2;
    push->SendHeatToDevices();
    // Thirteen lines less the three for the lane boards; names and printer header do not depend on
    // the display mode.
    EXPECT_EQ(host->lines.size(), 10);
    EXPECT_TRUE(recording->calls.isEmpty());

    // Mode 0, the event information at address 3: position 2 keeps its board.
    host->lines.clear();
    settings.DisplayMode = 0;
    settings.EventInfoAddress = 3;
    settings.UseOldEventinfo = false;
    push->SendHeatToDevices();
    // Skips the ten lines that are the same in each mode and leaves those of the lane boards.
    EXPECT_EQ(host->lines.mid(10), (QList<QByteArray> {
                                      "DTGC  7" + QByteArray(6, ' ') + "   7     3  4 \r",
                                      "DTGB" + QByteArray(22, ' ') + "\r",
                                  }));
}

TEST_F(HeatPushTest, ANegativeEventNumberGoesAsItsAbsoluteValueButToThePrinter)
{
    // The number is changed in the runs, the host's rows and the database alike, because the push
    // draws on all of them.
    runs.EventNr = -7;
    host->rows.eventNr = -7;
    f.Exec("UPDATE Event SET EventNr=-7 WHERE ID=?", { event7 });
    push->SendHeatToDevices();
    EXPECT_EQ(host->lines.at(0), QByteArray("BEW0007\r"));
    EXPECT_EQ(host->lines.at(3), QByteArray("DTVID7/3/100m Freestyle/Juniors\r"));
    // The printer keeps the sign within the same eight columns, so there is one blank less than
    // for 7.
    EXPECT_EQ(host->lines.at(6), QByteArray("DTPID:      -7/3\r"));
    EXPECT_EQ(host->lines.at(10), QByteArray("DTG000      0 07  0,03 \r"));
}

TEST_F(HeatPushTest, TheNextHeatForTheAssemblyArea)
{
    struct Case {
        const char* name;
        int eventNr, heatNr, heatIndex, ahead;
        int nextEvent, nextHeat;
    };
    // The index plus the heats ahead is looked up in the list of two. 0 + 1 finds heat 4; 1 + 1 is
    // past the end and moves on to event 8, heat 1; one step more reaches event 9, heat 2, in the
    // second session. Where nothing follows, or event 5 is not found, both results are -1.
    const Case cases[] = {
        {"the next heat of the event's list", 7, 3, 0, 1, 7, 4},
        {"past the list: the next event of the session", 7, 4, 1, 1, 8, 1},
        {"two ahead, into the next session", 7, 4, 1, 2, 9, 2},
        {"last heat of the last session", 9, 2, -1, 1, -1, -1},
        {"a heat not found among the rows", 5, 5, -1, 1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runs.EventNr = c.eventNr;
        runs.HeatNr = c.heatNr;
        settings.NumberOfHeatsAhead = c.ahead;
        THeatPushRows rows = host->rows;
        rows.heatIndex = c.heatIndex;
        // Event 9 belongs to the second session, and the rows have to say so for the search to
        // start there.
        if (c.eventNr == 9)
            rows.sessionId = session2;
        const THeatPush::TNextHeat next = push->NextHeat(rows);
        EXPECT_EQ(next.eventNr, c.nextEvent);
        EXPECT_EQ(next.heatNumber, c.nextHeat);
    }
}

TEST_F(HeatPushTest, VideoNamesOfRelaysAndAfterSplashOrAClearedLane)
{
    // Two age groups: the header has none.
    f.Exec("INSERT INTO AgeGroup (EventID, AgeGroupName) VALUES (?, ?)", { event7, "Seniors" });
    // The age group is named only when the event has exactly one; with two the field stays empty
    // but its slash remains.
    push->SendHeatToDevices();
    EXPECT_EQ(host->lines.at(3), QByteArray("DTVID7/3/100m Freestyle/\r"));

    // A relay's nation and club are its members'.
    const int relayEvent = f.AddEvent(session1, 10, 400, 4, "4x100m");
    const int relayHeat = f.AddHeat(relayEvent, 1);
    const int team = f.Exec("INSERT INTO RelayTeam (TeamName) VALUES ('Oslo 1')");
    const int member = f.Exec("INSERT INTO Competitors (LastName, Nation, Club) VALUES ('Moe', 'NOR', 'SK Oslo')");
    // This row links the member to the team, and it is the way from lane 4 to a nation and club,
    // as the lane itself has no competitor.
    f.Exec("INSERT INTO RelaySet (RelayID, CompID) VALUES (?, ?)", { team, member });
    f.AddLane(relayHeat, 4, true, QVariant(), team);
    // Rows and heat ID are switched to the relay together, so that the lane is looked up in the
    // relay's heat.
    host->rows.relayCount = 4;
    runs.HeatID = relayHeat;
    host->names[4] = "Oslo 1";
    host->lines.clear();
    // Lane 4 gets its line although the settings count three lanes. Of the cleared lanes, lane 3
    // has a blank panel name and sends nothing, while lane 2 sends its name again.
    hub.LaneNamesRenewed({ 4 });
    hub.LaneEntryCleared({ 3 });
    hub.LaneEntryCleared({ 2 });
    EXPECT_EQ(host->lines, (QList<QByteArray> { "DTV4:Oslo 1/NOR/SK Oslo\r", "DTV2:Bo Lind//\r" }));
}

} // namespace

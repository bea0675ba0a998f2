/*
 * Checks how an imported meet is written into a competition database that may already hold events,
 * heats, lanes, swimmers and teams. Each test prepares rows through WriterRig, fills the rig's
 * model by hand or with one of the start list parsers, calls Write and then compares the tables by
 * SQL. Prepared rows carry old names and values, so a row that was overwritten can be told from
 * one that was kept. The model is also read back, because writing can fill in open values and
 * leaves its error text there.
 */
#include "exchange/ImportModel.h"
#include "exchange/StartListParsers.h"
#include "platform/CodePages.h"
#include "tests/support/TemporaryCompetitionDb.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// A copy of the template database with one meet and one session.
class WriterRig {
public:
    WriterRig()
    {
        // The old texts let a test see whether the import replaced them.
        Exec("INSERT INTO Meet (Name, City) VALUES ('Old meet', 'Old city')");
        meetId = Text("SELECT MAX(ID) FROM Meet").toInt();
        sessionId = Insert("INSERT INTO Sessions (MeetID, SessionNumber) VALUES (?, 1)", {meetId});
        // The callback holds the address of this rig, so a rig must not be copied or moved.
        model.Log = [this](const QString& line) { log << line; };
    }

    // For any statement whose new row ID is of no interest, including updates and triggers.
    void Exec(const QString& statement, const QVariantList& values = {}) { Insert(statement, values); }
    int Insert(const QString& statement, const QVariantList& values = {}) { return file.Exec(statement, values); }
    // The first column of the first row; "<no row>" keeps an empty result apart from an empty
    // text, and toInt makes 0 of it.
    QString Text(const QString& statement) { return Column(statement).value(0, "<no row>"); }
    // The first column of every row, NULL as "<null>".
    QStringList Column(const QString& statement) { return file.Column(statement); }
    // Every row of every table.
    QString Dump() { return file.Dump(); }

    int AddEvent(int number)
    {
        // Distance 200 and the name "Old" differ from what Model imports. Order is quoted because
        // it is an SQL keyword.
        return Insert("INSERT INTO Event (SessionID, EventNr, \"Order\", Distance, RelayCount, SwimStyleName)"
                      " VALUES (?, ?, ?, 200, 1, 'Old')",
                      {sessionId, number, number});
    }
    int AddHeat(int eventId, int number)
    {
        return Insert("INSERT INTO Heat (EventID, HeatNumber, Name) VALUES (?, ?, 'Old heat')", {eventId, number});
    }
    int AddLane(int heatId, int lane)
    {
        // Lanes start switched on, so a test can see the import switch an empty one off.
        return Insert("INSERT INTO Lanes (HeatID, LaneNr, Enabled) VALUES (?, ?, 1)", {heatId, lane});
    }
    // Imported events with their heat counts; every event 100m individual.
    void Model(std::initializer_list<int> heatCounts)
    {
        model.Clear();
        // Clear leaves EventCount as it was, and the loop below uses it as the next free index.
        model.EventCount = 0;
        for (int heats : heatCounts) {
            TImportEvents& event = model.Event(model.EventCount);
            // This text also sets distance 100, relay count 1 and freestyle, and leaves the gender
            // unknown.
            event.SetEventText("100m Freestyle");
            // The count is raised here, after it served as index: the event at index 0 gets number
            // 1.
            event.Number = ++model.EventCount;
            event.HeatCount = heats;
            for (int j = 0; j < heats; ++j)
                event.Heat(j).Name = QString("Imported %1").arg(j + 1);
        }
    }
    // Reads both IDs at the time of the call, so a test can point them at rows that do not exist.
    bool Write() { return model.WriteToDataBase(db, meetId, sessionId); }
    QStringList LanesOf(int heatId)
    {
        // Sorted by ID, not by lane number, so the order in which the lanes were stored is checked
        // as well.
        return Column(QString("SELECT LaneNr FROM Lanes WHERE HeatID = %1 ORDER BY ID").arg(heatId));
    }

    // Members are initialised in the order of their declaration, and db refers into file, so file
    // has to stay first.
    testsupport::TemporaryCompetitionDb file;
    QSqlDatabase& db = file.db();
    TImportMeet model;
    QStringList log;
    int meetId = 0;
    int sessionId = 0;
};

TEST(ImportWriter, ASessionWithoutLanesGetsLanesZeroToSeven)
{
    WriterRig rig;
    // One event with two heats and no swimmers; the pool's lanes are not set on the model either.
    rig.Model({2});
    rig.model.Name = "Spring Meet";
    rig.model.City = "Lund";
    rig.model.Organizer = "SK Lund";
    ASSERT_TRUE(rig.Write()) << rig.model.LastError.toStdString();

    EXPECT_EQ(rig.Text("SELECT Name || '/' || City || '/' || Organizer FROM Meet"), "Spring Meet/Lund/SK Lund");
    const QStringList heats = rig.Column("SELECT ID FROM Heat ORDER BY ID");
    ASSERT_EQ(heats.size(), 2);
    for (const QString& heat : heats) {
        EXPECT_EQ(rig.LanesOf(heat.toInt()), QStringList({"0", "1", "2", "3", "4", "5", "6", "7"}));
        // Nobody swims in these heats, so their lanes are created switched off.
        EXPECT_EQ(rig.Text("SELECT COUNT(*) FROM Lanes WHERE Enabled <> 0 AND HeatID = " + heat), "0");
    }
    EXPECT_EQ(rig.Column("SELECT HeatNumber || ' ' || \"Order\" || ' ' || Name || ' ' || IFNULL(Final, '-') FROM Heat"),
              QStringList({"1 1 Imported 1 -", "2 2 Imported 2 -"}));
    // The distance column yields a real number, hence "100.0"; the X stands for an event text that
    // names no gender.
    EXPECT_EQ(rig.Text("SELECT EventNr || ' ' || Distance || ' ' || RelayCount || ' ' || Stroke || ' ' || Gender FROM Event"),
              "1 100.0 1 FREE X");
}

TEST(ImportWriter, ASessionsLaneRangeHoldsForEveryHeat)
{
    WriterRig rig;
    const int event = rig.AddEvent(1);
    const int heat = rig.AddHeat(event, 1);
    // Only the first heat gets lanes here; the second is created by the import and has to take the
    // range from the session.
    for (int lane = 1; lane <= 10; ++lane)
        rig.AddLane(heat, lane);
    rig.Model({2});
    // The index counts from the session's first lane, so index 0 is lane 1 here and would be lane
    // 0 in a range from 0.
    rig.model.Event(0).Heat(1).Lanes[0].SetFullName("Anna Berg");
    ASSERT_TRUE(rig.Write());

    const QStringList tenLanes = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    EXPECT_EQ(rig.LanesOf(heat), tenLanes);
    const int second = rig.Text("SELECT MAX(ID) FROM Heat").toInt();
    EXPECT_EQ(rig.LanesOf(second), tenLanes);
    EXPECT_EQ(rig.Text(QString("SELECT c.FirstName || ' ' || c.LastName FROM Lanes l JOIN Competitors c ON c.ID = "
                               "l.CompetitorID WHERE l.LaneNr = 1 AND l.Enabled = 1 AND l.HeatID = %1")
                           .arg(second)),
              "Anna Berg");
}

TEST(ImportWriter, EventsAreWrittenByPositionAndTheMissingOnesAdded)
{
    {
        WriterRig rig;
        for (int number = 11; number <= 15; ++number)
            rig.AddEvent(number);
        // Three events meet five rows: the first three rows get new numbers and names, and 14 and
        // 15 stay untouched.
        rig.Model({1, 1, 1});
        ASSERT_TRUE(rig.Write());
        EXPECT_EQ(rig.Column("SELECT EventNr || ':' || SwimStyleName FROM Event ORDER BY ID"),
                  QStringList({"1:100m Freestyle", "2:100m Freestyle", "3:100m Freestyle", "14:Old", "15:Old"}));
    }
    {
        WriterRig rig;
        for (int number = 11; number <= 13; ++number)
            rig.AddEvent(number);
        // Now five events meet three rows, so three are overwritten and two added.
        rig.Model({1, 1, 1, 1, 1});
        ASSERT_TRUE(rig.Write());
        EXPECT_EQ(rig.Column("SELECT EventNr FROM Event ORDER BY ID"), QStringList({"1", "2", "3", "4", "5"}));
        EXPECT_EQ(rig.Text("SELECT COUNT(*) FROM Heat"), "5");
    }
}

TEST(ImportWriter, LetteredNumbersAndDatabaseValuesForOpenDistanceAndRelayCount)
{
    WriterRig rig;
    rig.AddEvent(7);
    rig.AddEvent(12);
    rig.Exec("UPDATE Event SET Distance = 50, RelayCount = 4 WHERE EventNr = 12");
    rig.Model({1, 1});
    TImportEvents& lettered = rig.model.Event(0);
    // This is 12A in the code that ImportEventNumber gives; it has a distance, so it simply takes
    // the first row.
    lettered.Number = -1265;
    // As the scoreboard start list gives it: distance and relay count from the row.
    TImportEvents& open = rig.model.Event(1);
    open.Number = 12;
    open.Distance = 0;
    open.RelayCount = 0;
    ASSERT_TRUE(rig.Write());

    // The order of the lettered event is 12, its number without the letter. Distance and relay
    // count of the second event are still those of its row.
    EXPECT_EQ(rig.Column("SELECT EventNr || ' ' || \"Order\" || ' ' || Distance || ' ' || RelayCount FROM Event ORDER BY ID"),
              QStringList({"-1265 12 100.0 1", "12 12 50.0 4"}));
    // The values taken from the row are put back into the model, not only left in the database.
    EXPECT_EQ(open.Distance, 50);
    EXPECT_EQ(open.RelayCount, 4);

    // Without a row of its number the event goes to its position, and that is logged.
    WriterRig other;
    other.AddEvent(7);
    other.AddEvent(8);
    other.Model({1, 1});
    other.model.Event(1).Number = 12;
    other.model.Event(1).Distance = 0;
    ASSERT_TRUE(other.Write());
    // The second row is renumbered from 8 to 12 but keeps its distance of 200, because the import
    // left the distance open.
    EXPECT_EQ(other.Column("SELECT EventNr || ' ' || Distance FROM Event ORDER BY ID"),
              QStringList({"1 100.0", "12 200.0"}));
    EXPECT_TRUE(other.log.contains("Hy-Tek import Error: Could not find right Event Number 12->Wrong Startlist?"))
        << other.log.join("\n").toStdString();
}

TEST(ImportWriter, SurplusHeatsGoUnlessTheyHoldTimesAndUnnumberedHeatsTakeTheirPosition)
{
    WriterRig rig;
    const int event = rig.AddEvent(1);
    // Indexed by heat number, hence five elements for four heats.
    int heats[5] = {};
    for (int number = 1; number <= 4; ++number) {
        heats[number] = rig.AddHeat(event, number);
        rig.AddLane(heats[number], 1);
    }
    const int timedLane = rig.Text(QString("SELECT ID FROM Lanes WHERE HeatID = %1").arg(heats[4])).toInt();
    // One time in heat 4 is what sets it apart from heat 3, which is equally surplus.
    rig.Exec("INSERT INTO Times (LaneID, RelayNr, DayTime) VALUES (?, 1, 360000)", {timedLane});
    rig.Model({2});
    rig.model.Event(0).Heat(0).NumberText = "1";
    // "0" means that the list gave no number, so the heat at index 1 becomes heat 2.
    rig.model.Event(0).Heat(1).NumberText = "0";
    rig.model.Event(0).Heat(1).FinalLetter = "A";
    ASSERT_TRUE(rig.Write());

    // Heats 1 and 2 keep their IDs and get new names, heat 3 is gone, and heat 4 stays with its
    // old name.
    EXPECT_EQ(rig.Column("SELECT ID || ':' || HeatNumber || ':' || Name || ':' || IFNULL(Final, '-') FROM Heat ORDER BY ID"),
              QStringList({QString("%1:1:Imported 1:-").arg(heats[1]), QString("%1:2:Imported 2:A").arg(heats[2]),
                           QString("%1:4:Old heat:-").arg(heats[4])}));
    EXPECT_EQ(rig.Text("SELECT COUNT(*) FROM Times"), "1");
    EXPECT_TRUE(rig.log.join("\n").contains("heat 4 of event 1 holds times and is kept")) << rig.log.join("\n").toStdString();
}

TEST(ImportWriter, CompetitorsAndTeamsAreFoundByNameAndEmptyLanesSwitchedOff)
{
    WriterRig rig;
    rig.Exec("INSERT INTO Competitors (FirstName, LastName, Gender, Club) VALUES ('Anna', 'Berg', 'U', 'Old club')");
    // The same name in small letters; this row must stay as it is.
    rig.Exec("INSERT INTO Competitors (FirstName, LastName) VALUES ('anna', 'berg')");
    rig.Exec("INSERT INTO RelayTeam (TeamName, TeamNumber) VALUES ('SK Lund A', 3)");
    const int event = rig.AddEvent(1);
    const int heat = rig.AddHeat(event, 1);
    for (int lane = 1; lane <= 4; ++lane)
        rig.AddLane(heat, lane);
    rig.Model({1, 1});
    TImportEvents& individual = rig.model.Event(0);
    individual.Gender = GenderFemale;
    TImportLanes& anna = individual.Heat(0).Lanes[0];
    anna.SetFullName("Anna Berg");
    anna.BirthYear = 2009;
    anna.License = "L-1";
    anna.Club = "SK Lund";
    anna.Id = 4711;
    // No row has this name, so a competitor is added, in the third lane.
    individual.Heat(0).Lanes[2].SetFullName("Eva Ek");
    TImportEvents& relay = rig.model.Event(1);
    relay.RelayCount = 4;
    relay.Heat(0).Lanes[0].SetFullName("SK Lund A");
    relay.Heat(0).Lanes[0].Club = "SK Lund";
    // A team without a club is not taken over: its lane stays off and no team is added.
    relay.Heat(0).Lanes[1].SetFullName("Team without club");
    ASSERT_TRUE(rig.Write());

    // An empty text and NULL both show as "-".
    EXPECT_EQ(rig.Column("SELECT FirstName || ' ' || LastName || ' ' || IFNULL(NULLIF(Birthday, ''), '-') || ' ' || "
                         "IFNULL(NULLIF(License, ''), '-') || ' ' || IFNULL(NULLIF(Club, ''), '-') || ' ' || "
                         "IFNULL(Gender, '-') || ' ' || IFNULL(LENEX_ID, '-') FROM Competitors ORDER BY ID"),
              QStringList({"Anna Berg 2009-01-01 L-1 SK Lund F 4711", "anna berg - - - - -", "Eva Ek - - - F 0"}));
    // The competitor IDs 1 and 3 hold because the two rows above are the first in the table and
    // the new swimmer is the third.
    EXPECT_EQ(rig.Column(QString("SELECT LaneNr || ' ' || Enabled || ' ' || IFNULL(CompetitorID, '-') || ' ' || "
                                 "IFNULL(RelayTeamID, '-') FROM Lanes WHERE HeatID = %1 ORDER BY ID")
                             .arg(heat)),
              QStringList({"1 1 1 -", "2 0 - -", "3 1 3 -", "4 0 - -"}));
    // The team number 3 is not overwritten when the team is found by its name.
    EXPECT_EQ(rig.Column("SELECT TeamName || ' ' || IFNULL(TeamNumber, '-') FROM RelayTeam ORDER BY ID"),
              QStringList({"SK Lund A 3"}));
    // The relay's heat is the one created last, so it has the highest ID.
    const int relayHeat = rig.Text("SELECT MAX(ID) FROM Heat").toInt();
    EXPECT_EQ(rig.Column(QString("SELECT Enabled || ' ' || IFNULL(CompetitorID, '-') || ' ' || IFNULL(RelayTeamID, '-')"
                                 " FROM Lanes WHERE HeatID = %1 ORDER BY ID LIMIT 2")
                             .arg(relayHeat)),
              QStringList({"1 - 1", "0 - -"}));
}

TEST(ImportWriter, AFailureOrAMissingTargetChangesNothing)
{
    WriterRig rig;
    const int event = rig.AddEvent(1);
    const int heat = rig.AddHeat(event, 1);
    rig.AddLane(heat, 1);
    rig.AddLane(heat, 2);
    rig.Model({3});
    rig.model.Name = "New name";
    // The only named lane is in the last heat, so the meet, the event and two heats are already
    // written when the trigger strikes.
    rig.model.Event(0).Heat(2).Lanes[1].SetFullName("Anna Berg");
    // The second lane of the third heat cannot be stored.
    rig.Exec("CREATE TRIGGER refuse BEFORE UPDATE OF CompetitorID ON Lanes WHEN NEW.CompetitorID IS NOT NULL "
             "BEGIN SELECT RAISE(ABORT, 'lane refused'); END");
    // Taken after the trigger is made; it holds rows only, so it can still be compared once the
    // trigger is dropped.
    const QString before = rig.Dump();
    EXPECT_FALSE(rig.Write());
    EXPECT_EQ(rig.Dump(), before);
    // The error names the step that failed as well as the database's own message.
    EXPECT_TRUE(rig.model.LastError.contains("LanesADOTable->Post()")) << rig.model.LastError.toStdString();
    EXPECT_TRUE(rig.model.LastError.contains("lane refused"));
    EXPECT_TRUE(rig.log.contains(rig.model.LastError));

    // Without this a later failure could come from the trigger instead of the missing meet.
    rig.Exec("DROP TRIGGER refuse");
    rig.meetId = 999;
    EXPECT_FALSE(rig.Write());
    EXPECT_EQ(rig.Dump(), before);
    EXPECT_TRUE(rig.model.LastError.contains("no meet")) << rig.model.LastError.toStdString();

    // A valid meet again, so that the missing session is what stops the write.
    rig.meetId = rig.Text("SELECT MIN(ID) FROM Meet").toInt();
    rig.sessionId = 999;
    EXPECT_FALSE(rig.Write());
    EXPECT_EQ(rig.Dump(), before);
    EXPECT_TRUE(rig.model.LastError.contains("no session")) << rig.model.LastError.toStdString();
}

// A Hy-Tek list into a session that has no lanes yet: the pool's lanes (here
// 1 to 8), and the relay event a relay with its teams.
TEST(ImportWriter, AScoreboardListIntoANewSessionTakesThePoolsLanesAndItsRelays)
{
    WriterRig rig;
    QFile file(QStringLiteral(EXCHANGE_FIXTURES "/NewSession.slx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ImportHyTekScoreboardStartlist(rig.model, platform::decodeTextFile(file.readAll()).split(QRegularExpression("\r\n|\n")),
                                   1);
    // Set between parsing and writing: they give a session without lanes the range 1 to 8 in place
    // of 0 to 7.
    rig.model.PoolFirstLane = 1;
    rig.model.PoolLaneCount = 8;
    ASSERT_TRUE(rig.Write()) << rig.model.LastError.toStdString();

    const QStringList heats = rig.Column("SELECT ID FROM Heat ORDER BY ID");
    ASSERT_EQ(heats.size(), 2);
    for (const QString& heat : heats)
        EXPECT_EQ(rig.LanesOf(heat.toInt()), QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));
    // The join leaves out lanes without a swimmer, so exactly two lanes are taken.
    EXPECT_EQ(rig.Column("SELECT l.LaneNr || ' ' || c.FirstName || ' ' || c.LastName FROM Lanes l "
                         "JOIN Competitors c ON c.ID = l.CompetitorID ORDER BY l.LaneNr"),
              QStringList({"1 Anna Berg", "2 Bo Dahl"}));

    // The second event gets its relay count of 4 and its distance of 50 from the list; the new
    // session has no row to take them from.
    EXPECT_EQ(rig.Column("SELECT EventNr || ' ' || RelayCount || ' ' || Distance FROM Event ORDER BY ID"),
              QStringList({"12 1 100.0", "13 4 50.0"}));
    // A relay lane refers to a team and leaves the competitor empty.
    EXPECT_EQ(rig.Column(QString("SELECT l.LaneNr || ' ' || t.TeamName || ' ' || IFNULL(l.CompetitorID, '-') FROM Lanes l "
                                 "JOIN RelayTeam t ON t.ID = l.RelayTeamID WHERE l.HeatID = %1 ORDER BY l.LaneNr")
                             .arg(heats[1])),
              QStringList({"1 SC Nord A -", "2 Lund A -"}));
    // The two individual swimmers only: team names must not end up as competitors.
    EXPECT_EQ(rig.Text("SELECT COUNT(*) FROM Competitors"), "2");
}

// The relay heats of a meet manager's scoreboard list: each team on its lane
// and its swimmers on their legs, in a new session and in one whose events
// already have heats and lanes (the relay rows with the default single
// swimmer, or set up as relays by a schedule). Teams of the same name in two
// events keep their own swimmers, and a second import changes nothing.
TEST(ImportWriter, RelayTeamsOfAScoreboardListLandOnTheirLanesWithTheirSwimmers)
{
    for (const bool withLanes : { false, true }) {
        SCOPED_TRACE(withLanes ? "session with lanes" : "new session");
        WriterRig rig;
        if (withLanes) {
            // Event 101 keeps the single swimmer and the 200 m that AddEvent gives it, so the list
            // has to turn it into a relay of 4 x 50 m.
            for (const int number : { 1, 101, 102 }) {
                const int heat = rig.AddHeat(rig.AddEvent(number), 1);
                for (int lane = 1; lane <= 8; ++lane)
                    rig.AddLane(heat, lane);
            }
            // Event 102 plays the relay that a schedule has already set up.
            rig.Exec("UPDATE Event SET Distance = 50, RelayCount = 4 WHERE EventNr = 102");
        }
        QFile file(QStringLiteral(EXCHANGE_FIXTURES "/RelayTeams.slx"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = platform::decodeTextFile(file.readAll()).split(QRegularExpression("\r\n|\n"));
        // Both rounds parse into the same model and write to the same session, and the same
        // expectations hold after each.
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            ImportHyTekScoreboardStartlist(rig.model, lines, 1);
            rig.model.PoolFirstLane = 1;
            rig.model.PoolLaneCount = 8;
            ASSERT_TRUE(rig.Write()) << rig.model.LastError.toStdString();

            // The list gives no distance for event 1: an existing row keeps its 200, a new one
            // gets the model's initial 100.
            EXPECT_EQ(rig.Column("SELECT EventNr || ' ' || RelayCount || ' ' || Distance FROM Event ORDER BY ID"),
                      QStringList({ withLanes ? "1 1 200.0" : "1 1 100.0", "101 4 50.0", "102 4 50.0" }));
            const QString ofLanes = " FROM Lanes l JOIN Heat h ON h.ID = l.HeatID JOIN Event e ON e.ID = h.EventID ";
            // The same team name stands in events 101 and 102, and each lane has to lead to its
            // own event's team.
            EXPECT_EQ(rig.Column("SELECT e.EventNr || ' ' || l.LaneNr || ' ' || t.TeamName || ' ' || l.Enabled"
                                 + ofLanes + "JOIN RelayTeam t ON t.ID = l.RelayTeamID ORDER BY e.EventNr, l.LaneNr"),
                      QStringList({ "101 4 SKL - A 1", "101 5 SKV - A 1", "102 4 SKL - A 1" }));
            // Follows lane, team and leg to the swimmer; sharing one team between the two events
            // would mix up their swimmers.
            EXPECT_EQ(rig.Column("SELECT e.EventNr || ' ' || s.RelayPosition || ' ' || c.FirstName || ' ' || c.LastName"
                                 " || ' ' || c.Gender" + ofLanes + "JOIN RelaySet s ON s.RelayID = l.RelayTeamID "
                                 "JOIN Competitors c ON c.ID = s.CompID ORDER BY e.EventNr, s.RelayPosition"),
                      QStringList({ "101 1 Maja Lind F", "101 2 Sara Holm F", "101 3 Anna Berg F", "101 4 Ida Dahl F",
                                    "102 1 Olle Nord U", "102 2 Per Sand U", "102 3 Bo Vik U", "102 4 Nils Ek U" }));
            // Only event 1 shows up, since relay lanes carry no competitor of their own.
            EXPECT_EQ(rig.Column("SELECT e.EventNr || ' ' || l.LaneNr || ' ' || c.LastName" + ofLanes
                                 + "JOIN Competitors c ON c.ID = l.CompetitorID ORDER BY l.LaneNr"),
                      QStringList({ "1 2 Lind", "1 3 Ek" }));
            // Maja Lind swims her own event and the relay.
            EXPECT_EQ(rig.Text("SELECT COUNT(*) FROM Competitors"), "9");
            // Two teams in event 101 and one in 102; the second round has to find them again
            // instead of adding more.
            EXPECT_EQ(rig.Text("SELECT COUNT(*) FROM RelayTeam"), "3");
        }
    }
}

TEST(ImportWriter, AWinGrodanReportLandsWhole)
{
    WriterRig rig;
    QFile file(QStringLiteral(EXCHANGE_FIXTURES "/WinGrodan.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = platform::decodeTextFile(file.readAll()).split(QRegularExpression("\r\n|\n"));
    // The report brings the meet's name, city and organizer along with its events, so all of it is
    // checked below.
    ImportWinGrodanStartlist(rig.model, lines);
    ASSERT_TRUE(rig.Write()) << rig.model.LastError.toStdString();

    EXPECT_EQ(rig.Text("SELECT Name || '/' || City || '/' || Organizer FROM Meet"), "Sommarsimmet 2026/Lund/Simklubben");
    // The events keep the report's numbers 3 and 4 although they are the first two of the session.
    EXPECT_EQ(rig.Column("SELECT EventNr || ' ' || Distance || ' ' || RelayCount FROM Event ORDER BY ID"),
              QStringList({"3 100.0 1", "4 50.0 4"}));
    EXPECT_EQ(rig.Text("SELECT COUNT(*) FROM Heat"), "3");
    EXPECT_EQ(rig.Column("SELECT TeamName FROM RelayTeam ORDER BY ID"),
              QStringList({QString::fromUtf8("Malmö SS 1"), "SK Lund"}));
    // The swimmer's ID from the report is stored with the competitor.
    EXPECT_EQ(rig.Text("SELECT LENEX_ID FROM Competitors WHERE LastName = 'Holm'"), "4711");
}

} // namespace

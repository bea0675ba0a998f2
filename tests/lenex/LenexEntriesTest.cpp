/*
 * Checks how clubs, athletes, relays, record lists and start lists from Lenex files end up in the
 * competition database. A test writes a small XML file or block, runs it through the importer of a
 * rig, and reads the result back as one line of text by SQL, along with the log and the memo. The
 * rigs build on each other: the plain one starts without a meet, the next has the invitation
 * imported, and the last also has three occupied lanes in one heat. That order counts, since
 * entries look for events and heats stored by an earlier import. Several tests import the same
 * data twice, because a repeated import has to update rows rather than add them.
 */
#include "LenexImportRig.h"

#include "platform/ClockService.h"

#include <gtest/gtest.h>

namespace {

// A rig holding the invitation, so that entries find their events and heats.
struct InvitedRig : LenexImportRig {
    // Uses EXPECT because gtest's ASSERT macros return from the function and cannot be used in a
    // constructor. If the invitation fails to import, the failure is recorded and the test body
    // still runs.
    InvitedRig()
    {
        EXPECT_TRUE(import.ImportLenex(File("Invitation.lef", Fixture("Invitation.lef"))));
    }
    // One CLUB (or more) of the invited meet.
    bool Clubs(const QByteArray& clubs, const char* meet = "Spring Cup")
    {
        const QByteArray lenex = QByteArray("<LENEX version=\"3.0\"><MEETS><MEET city=\"Linz\" name=\"") + meet
                                 + "\" nation=\"AUT\"><CLUBS>" + clubs + "</CLUBS></MEET></MEETS></LENEX>";
        return import.ImportLenex(File("Clubs.lef", lenex));
    }
    // Returns the chosen columns of one lane, with l, h, c and t standing for lane, heat,
    // competitor and relay team. The LEFT JOINs are needed because a lane holds either a
    // competitor or a team, and an inner join would drop both kinds. The heat is found by its
    // Lenex id alone, so use this only while one meet in the database has that id. In SQL a NULL
    // in a chain of || makes the whole text NULL, hence the IS NULL columns in the calls.
    QString Lane(int lenexHeatId, int laneNr, const QString& columns)
    {
        return Text(QString("SELECT %1 FROM Lanes l JOIN Heat h ON h.ID = l.HeatID "
                            "LEFT JOIN Competitors c ON c.ID = l.CompetitorID LEFT JOIN RelayTeam t ON t.ID = l.RelayTeamID "
                            "WHERE h.LEN_HeatID = %2 AND l.LaneNr = %3")
                        .arg(columns)
                        .arg(lenexHeatId)
                        .arg(laneNr));
    }
};

TEST(LenexEntries, EntriesOnTopOfTheInvitation)
{
    InvitedRig rig;
    ASSERT_TRUE(rig.import.ImportLenex(rig.File("Entries.lef", LenexImportRig::Fixture("Entries.lef"))))
        << rig.view.memo.join('\n').toStdString();

    // Times are stored in ten-thousandths of a second: 1514500 is 151.45 s, or 2:31.45. The
    // closing 1 says that the lane has no relay team.
    EXPECT_EQ(rig.Lane(1201, 3, "c.LastName || ' ' || l.EntryTime || ' ' || l.Enabled || ' ' || (l.RelayTeamID IS NULL)")
                  .toStdString(),
              "Berger 1514500 1 1");
    // The club is stored as UNATTACHED, and a missing entry time is NULL, not 0.
    EXPECT_EQ(rig.Lane(1201, 5, "c.LastName || ' ' || c.Club || ' ' || (l.EntryTime IS NULL)").toStdString(),
              "Solo UNATTACHED 1");
    // Reads as team name "SC Nord 2", team number 2, time 2420000 (4:02.00), enabled, and no
    // competitor in the lane: a relay's swimmers are found through RelaySet, not through the lane.
    EXPECT_EQ(rig.Lane(1101, 4, "t.TeamName || ' ' || t.TeamNumber || ' ' || l.EntryTime || ' ' || l.Enabled || ' ' "
                                "|| (l.CompetitorID IS NULL)")
                  .toStdString(),
              "SC Nord 2 2 2420000 1 1");
    EXPECT_EQ(rig.Text("SELECT group_concat(c.LastName || ':' || s.RelayPosition, ' ') FROM RelaySet s "
                       "JOIN Competitors c ON c.ID = s.CompID")
                  .toStdString(),
              "Berger:1 Huber:2 Gruber:3 Wagner:4");
    EXPECT_EQ(rig.Text("SELECT Club || ' ' || Nation || ' ' || Birthday FROM Competitors WHERE LENEX_ID = 501").toStdString(),
              "SC Nord AUT 2001-04-02");
    // The rig's Text gives a NULL as "<null>", which keeps it apart from an empty string.
    EXPECT_EQ(rig.Text("SELECT Nation FROM Competitors WHERE LENEX_ID = 502").toStdString(), "<null>");

    // Competitors, lanes, relay teams and relay members in one text. The five competitors are
    // Berger, Solo, Huber, Gruber and Wagner; Berger swims alone and in the relay but is one row.
    const auto counts = [&] {
        return rig.Text("SELECT (SELECT COUNT(*) FROM Competitors) || '/' || (SELECT COUNT(*) FROM Lanes) || '/' || "
                        "(SELECT COUNT(*) FROM RelayTeam) || '/' || (SELECT COUNT(*) FROM RelaySet)");
    };
    EXPECT_EQ(counts().toStdString(), "5/3/1/4");
    // The same file a second time must find its own athletes, lanes and team again, so none of the
    // four counts may grow.
    ASSERT_TRUE(rig.import.ImportLenex(rig.File("Entries.lef", LenexImportRig::Fixture("Entries.lef"))));
    EXPECT_EQ(counts().toStdString(), "5/3/1/4");
    EXPECT_TRUE(rig.log.contains("Competitor already exist in database:"));
}

// One row of the table below: a label for failure messages, the CLUB elements to import, a query,
// the text it must give, and a line the log must contain. A null logLine means that the log is not
// checked.
struct EntryCase {
    const char* what;
    const char* club;
    const char* sql;
    const char* expected;
    const char* logLine;
};

TEST(LenexEntries, EntryCases)
{
    // Fixes today as 10 March 2015, which the birthday cases depend on. The service gets a pointer
    // to this local object, so it has to be taken back before the test ends.
    platform::FixedClock clock(QDateTime(QDate(2015, 3, 10), QTime(12, 0)));
    platform::setClockService(&clock);
    // The birthday cases sit on the limits: the 10th itself, a later date and 1899-12-31 are
    // stored as NULL with a log line, while the 9th is kept. The competitor is added either way.
    // For entry times the spelling matters: "NT" leaves the stored 600000 (one minute) as it was,
    // while "nt" is stored as 0.
    const EntryCase cases[] = {
        {"birthday today", "<CLUB name=\"A\"><ATHLETES><ATHLETE athleteid=\"1\" birthdate=\"2015-03-10\"/></ATHLETES></CLUB>",
         "SELECT Birthday FROM Competitors WHERE LENEX_ID = 1", "<null>", "Wrong birthday for competitor"},
        {"birthday in the future", "<CLUB name=\"A\"><ATHLETES><ATHLETE athleteid=\"1\" birthdate=\"2016-01-01\"/></ATHLETES></CLUB>",
         "SELECT Birthday FROM Competitors WHERE LENEX_ID = 1", "<null>", "Wrong birthday for competitor"},
        {"birthday 1899-12-31", "<CLUB name=\"A\"><ATHLETES><ATHLETE athleteid=\"1\" birthdate=\"1899-12-31\"/></ATHLETES></CLUB>",
         "SELECT Birthday FROM Competitors WHERE LENEX_ID = 1", "<null>", "Wrong birthday for competitor"},
        {"birthday yesterday", "<CLUB name=\"A\"><ATHLETES><ATHLETE athleteid=\"1\" birthdate=\"2015-03-09\"/></ATHLETES></CLUB>",
         "SELECT Birthday FROM Competitors WHERE LENEX_ID = 1", "2015-03-09", nullptr},
        {"entry time NT kept",
         "<CLUB name=\"A\"><ATHLETES><ATHLETE athleteid=\"1\"><ENTRIES><ENTRY eventid=\"12\" heatid=\"1201\" lane=\"2\" "
         "entrytime=\"00:01:00.00\"/><ENTRY eventid=\"12\" heatid=\"1201\" lane=\"2\" entrytime=\"NT\"/></ENTRIES>"
         "</ATHLETE></ATHLETES></CLUB>",
         "SELECT EntryTime FROM Lanes WHERE LaneNr = 2", "600000", nullptr},
        {"entry time nt is 0",
         "<CLUB name=\"A\"><ATHLETES><ATHLETE athleteid=\"1\"><ENTRIES><ENTRY eventid=\"12\" heatid=\"1201\" lane=\"2\" "
         "entrytime=\"nt\"/></ENTRIES></ATHLETE></ATHLETES></CLUB>",
         "SELECT EntryTime FROM Lanes WHERE LaneNr = 2", "0", nullptr},
        {"heat 3 without heatid",
         "<CLUB name=\"A\"><ATHLETES><ATHLETE athleteid=\"1\"><ENTRIES><ENTRY eventid=\"12\" heat=\"3\" lane=\"1\"/>"
         "</ENTRIES></ATHLETE></ATHLETES></CLUB>",
         "SELECT h.HeatNumber || '/' || h.LEN_HeatID || '/' || l.LaneNr FROM Heat h JOIN Lanes l ON l.HeatID = h.ID",
         "3/3/1", "No suitable Heat found for this enty: Created new one. Entry Nr.:12"},
        {"lanes 0, 33 and -1",
         "<CLUB name=\"A\"><ATHLETES><ATHLETE athleteid=\"1\"><ENTRIES><ENTRY eventid=\"12\" heatid=\"1201\" lane=\"0\"/>"
         "<ENTRY eventid=\"11\" heatid=\"1101\" lane=\"33\"/><ENTRY eventid=\"21\" heatid=\"2101\" lane=\"-1\"/>"
         "</ENTRIES></ATHLETE></ATHLETES></CLUB>",
         "SELECT group_concat(LaneNr) FROM Lanes", "0", nullptr},
        {"unknown event in the last session",
         "<CLUB name=\"A\"><ATHLETES><ATHLETE athleteid=\"1\"><ENTRIES><ENTRY eventid=\"77\" heatid=\"7701\" lane=\"1\"/>"
         "</ENTRIES></ATHLETE></ATHLETES></CLUB>",
         "SELECT s.SessionNumber FROM Event e JOIN Sessions s ON s.ID = e.SessionID WHERE e.Len_EventID = 77", "2",
         "No suitable Event found for this enty: Created new one. Entry Nr.:77"},
        {"athlete without athleteid is added, not matched",
         "<CLUB name=\"A\"><ATHLETES><ATHLETE firstname=\"X\"/><ATHLETE athleteid=\"abc\" firstname=\"Y\"/></ATHLETES></CLUB>",
         "SELECT group_concat(FirstName || ':' || IFNULL(LENEX_ID, '-')) FROM Competitors", "X:-,Y:-1",
         "athleteid missing or no number, new competitor added: Y "},
        {"relay without name or number takes the club",
         "<CLUB name=\"SC Süd\"><RELAYS><RELAY><ENTRIES><ENTRY eventid=\"11\" heatid=\"1102\" lane=\"1\"/></ENTRIES>"
         "</RELAY></RELAYS></CLUB>",
         "SELECT TeamName FROM RelayTeam", "SC Süd", nullptr},
        {"an athlete taking a relay's lane removes the unused team",
         "<CLUB name=\"A\"><ATHLETES><ATHLETE athleteid=\"1\"><ENTRIES><ENTRY eventid=\"11\" heatid=\"1101\" lane=\"4\"/>"
         "</ENTRIES></ATHLETE></ATHLETES><RELAYS><RELAY number=\"1\"><ENTRIES><ENTRY eventid=\"11\" heatid=\"1101\" "
         "lane=\"4\"/></ENTRIES></RELAY></RELAYS></CLUB>"
         "<CLUB name=\"B\"><ATHLETES><ATHLETE athleteid=\"2\"><ENTRIES><ENTRY eventid=\"11\" heatid=\"1101\" lane=\"4\"/>"
         "</ENTRIES></ATHLETE></ATHLETES></CLUB>",
         "SELECT (SELECT COUNT(*) FROM RelayTeam) || ' ' || (SELECT c.Club FROM Lanes l JOIN Competitors c ON c.ID = "
         "l.CompetitorID)",
         "0 B", nullptr},
    };
    // In the later cases a heat known only by number 3 gets 3 as its Lenex id too, lane 0 is
    // stored but -1 and 33 are not, and unknown event 77 is created in session 2, the last one. A
    // missing athleteid is stored as NULL, "abc" as -1. In the last case three entries name the
    // same lane: B's athlete keeps it, and the relay team that lost it is deleted.
    for (const EntryCase& c : cases) {
        // Each case needs its own database, since the queries pick rows by LENEX_ID = 1 or by lane
        // number alone and would also find what an earlier case left.
        InvitedRig rig;
        // The import is expected to succeed in the cases with bad values too: a wrong birthday or
        // lane costs that value or entry, not the file.
        EXPECT_TRUE(rig.Clubs(c.club)) << c.what;
        EXPECT_EQ(rig.Text(c.sql).toStdString(), c.expected) << c.what;
        if (c.logLine) {
            EXPECT_TRUE(rig.log.contains(c.logLine)) << c.what << "\n" << rig.log.join('\n').toStdString();
        }
    }
    // Takes the pointer to the local clock away before the clock is destroyed. The loop uses
    // EXPECT throughout; an ASSERT there could return early and leave the service pointing at a
    // dead object.
    platform::setClockService(nullptr);
}

TEST(LenexEntries, SecondMeetKeepsItsRelaysInItsOwnHeats)
{
    InvitedRig rig;
    // Only the name is changed, so both meets have the same event and heat ids. A heat looked up
    // by heatid alone would put both relays into one meet.
    QByteArray autumn = LenexImportRig::Fixture("Invitation.lef").replace("Spring Cup", "Autumn Cup");
    ASSERT_TRUE(rig.import.ImportLenex(rig.File("Autumn.lef", autumn)));
    const QByteArray relay = "<CLUB name=\"SC Nord\"><RELAYS><RELAY number=\"1\"><ENTRIES>"
                             "<ENTRY eventid=\"11\" heatid=\"1101\" lane=\"6\"/></ENTRIES></RELAY></RELAYS></CLUB>";
    ASSERT_TRUE(rig.Clubs(relay, "Autumn Cup"));
    ASSERT_TRUE(rig.Clubs(relay, "Spring Cup"));
    // Goes from the lane up to its meet, because the name is what tells the two meets apart. One
    // relay lane in each is right; with both entries in the same heat, one meet would count 0.
    for (const char* meet : {"Autumn Cup", "Spring Cup"}) {
        EXPECT_EQ(rig.Text(QString("SELECT COUNT(*) FROM Lanes l JOIN Heat h ON h.ID = l.HeatID JOIN Event e ON "
                                   "e.ID = h.EventID JOIN Sessions s ON s.ID = e.SessionID JOIN Meet m ON m.ID = s.MeetID "
                                   "WHERE l.RelayTeamID IS NOT NULL AND m.Name = '%1'")
                               .arg(meet))
                      .toStdString(),
                  "1")
            << meet;
    }
}

// An athleteid is unique only within its own file: a second meet with the
// same ids rewrites none of the first meet's swimmers.
TEST(LenexEntries, AthletesOfTwoMeetsKeepApart)
{
    // The plain rig, without the invitation, so the database holds just the meets these two files
    // bring.
    LenexImportRig rig;
    const QString meetA = rig.File("MeetA.lef", LenexImportRig::Fixture("MeetA.lef"));
    ASSERT_TRUE(rig.import.ImportLenex(meetA));
    ASSERT_TRUE(rig.import.ImportLenex(rig.File("MeetB.lef", LenexImportRig::Fixture("MeetB.lef"))));
    // Both meets have a heat with Lenex id 11, so the query also asks for the meet's name. A
    // missing licence is turned into "-", since NULL would blank out the whole text.
    const auto lane = [&](const char* meet, int laneNr) {
        return rig
            .Text(QString("SELECT c.FirstName || ' ' || c.LastName || ' ' || c.Birthday || ' ' || IFNULL(c.License, '-') "
                          "FROM Lanes l JOIN Competitors c ON c.ID = l.CompetitorID JOIN Heat h ON h.ID = l.HeatID "
                          "JOIN Event e ON e.ID = h.EventID JOIN Sessions s ON s.ID = e.SessionID "
                          "JOIN Meet m ON m.ID = s.MeetID WHERE m.Name = '%1' AND h.LEN_HeatID = 11 AND l.LaneNr = %2")
                      .arg(meet)
                      .arg(laneNr))
            .toStdString();
    };
    // The state that must hold after both meets and again after the first is repeated; when tells
    // in a failure message which of the two it was.
    const auto apart = [&](const char* when) {
        EXPECT_EQ(lane("Alpha Open", 1), "Anna Alpha 2005-01-01 A-1") << when;
        EXPECT_EQ(lane("Beta Cup", 1), "Bert Beta 2003-03-03 B-1") << when;
        // The same person under the same id in both meets stays one competitor.
        EXPECT_EQ(lane("Alpha Open", 2), "Carl Common 2004-02-02 -") << when;
        // Anna, Bert and Carl, with Carl counted once although he swims in both meets.
        EXPECT_EQ(rig.Count("Competitors"), 3) << when;
        EXPECT_EQ(rig.Text("SELECT group_concat(c.LastName || ':' || r.RelayPosition, ' ') FROM RelaySet r "
                           "JOIN Competitors c ON c.ID = r.CompID")
                      .toStdString(),
                  "Beta:1 Common:2")
            << when;
    };
    apart("after both meets");
    // Lanes 2 and 3 are counted over both meets; a single distinct id shows that they all belong
    // to the same competitor row.
    EXPECT_EQ(rig.Text("SELECT COUNT(DISTINCT CompetitorID) FROM Lanes WHERE LaneNr IN (2, 3)").toStdString(), "1");

    // The first meet again finds its own athletes.
    ASSERT_TRUE(rig.import.ImportLenex(meetA));
    apart("after the first meet again");

    // A start list of the first meet from Splash: athlete 1 of that meet,
    // under a new name, is still the first meet's Anna.
    const int meet = rig.Text("SELECT ID FROM Meet WHERE Name = 'Alpha Open'").toInt();
    // ImportSendNames takes the database ids of meet, session and event, not their Lenex ids, so
    // they are looked up from the meet downwards.
    const int session = rig.Text(QString("SELECT ID FROM Sessions WHERE MeetID = %1").arg(meet)).toInt();
    const int event = rig.Text(QString("SELECT ID FROM Event WHERE SessionID = %1").arg(session)).toInt();
    ASSERT_TRUE(rig.import.ImportSendNames("<HEAT heatid=\"11\"><ENTRIES><ENTRY lane=\"1\" clubname=\"SC Alpha\">"
                                           "<ATHLETE athleteid=\"1\" firstname=\"Anna\" lastname=\"Alpha-Berg\"/>"
                                           "</ENTRY></ENTRIES></HEAT>",
                                           meet, session, event));
    // The start list carries the new last name but no birthday or licence, and those stored
    // earlier must survive. Bert of the other meet stays as he was.
    EXPECT_EQ(lane("Alpha Open", 1), "Anna Alpha-Berg 2005-01-01 A-1");
    EXPECT_EQ(lane("Beta Cup", 1), "Bert Beta 2003-03-03 B-1");
    EXPECT_EQ(rig.Count("Competitors"), 3);
}

// A start list of a pool numbered 0 to 9 (the invitation's lanes 0 to 7 and
// more) into a window that shows lanes 1 to 8: the entries of lane 0 and 9
// are stored, and the end of the import names them in the log and the memo
// and leaves the window up. Inside the lanes shown nothing is said.
TEST(LenexEntries, EntriesOutsideTheShownLanesAreNamedAtTheEnd)
{
    InvitedRig rig;
    // The first and the last lane shown, both counted as inside.
    rig.import.ShownLanes = TShownLanes { 1, 8 };
    ASSERT_TRUE(rig.Clubs("<CLUB name=\"SC Nord\"><ATHLETES>"
                          "<ATHLETE athleteid=\"1\" firstname=\"Anna\" lastname=\"Berg\"><ENTRIES>"
                          "<ENTRY eventid=\"12\" heatid=\"1201\" lane=\"0\"/></ENTRIES></ATHLETE>"
                          "<ATHLETE athleteid=\"2\" firstname=\"Bo\" lastname=\"Dahl\"><ENTRIES>"
                          "<ENTRY eventid=\"12\" heatid=\"1201\" lane=\"1\"/></ENTRIES></ATHLETE></ATHLETES>"
                          "<RELAYS><RELAY name=\"Nord A\"><ENTRIES><ENTRY eventid=\"11\" heatid=\"1101\" lane=\"9\"/>"
                          "</ENTRIES></RELAY></RELAYS></CLUB>"));
    // The inner query sorts the lanes, since group_concat has no order of its own here. Lanes 0
    // and 9 are stored like any other; being outside the window leads to a notice, not to a
    // refusal.
    EXPECT_EQ(rig.Text("SELECT group_concat(LaneNr) FROM (SELECT LaneNr FROM Lanes ORDER BY LaneNr)").toStdString(), "0,1,9");
    const std::string note = rig.import.UnshownNote.toStdString();
    // rfind with position 0 gives 0 only when the note begins with this text, so whatever follows
    // "the settings" is left open. The note names event and heat by number, not by id: eventid 12
    // is event 2 and heatid 1201 its heat 1. A relay appears under its team name, and Bo Dahl in
    // lane 1 is not mentioned.
    EXPECT_EQ(note.rfind("Clubs.lef: 2 entries lie outside the lanes shown (1 to 8) and will not be shown, timed or "
                         "ranked: event 2 heat 1 lane 0 Anna Berg; event 1 heat 1 lane 9 Nord A. The first lane is set in "
                         "the settings",
                         0),
              0u)
        << note;
    EXPECT_TRUE(rig.log.contains(rig.import.UnshownNote));
    EXPECT_EQ(rig.view.memo.last(), rig.import.UnshownNote);
    EXPECT_TRUE(rig.view.visible);

    // With lanes 0 to 10 shown, the same lane 0 entry lies inside. The note from the import before
    // must be cleared and the window hidden again, though the same importer is used.
    rig.import.ShownLanes = TShownLanes { 0, 10 };
    ASSERT_TRUE(rig.Clubs("<CLUB name=\"SC Nord\"><ATHLETES><ATHLETE athleteid=\"1\" firstname=\"Anna\" "
                          "lastname=\"Berg\"><ENTRIES><ENTRY eventid=\"12\" heatid=\"1201\" lane=\"0\"/></ENTRIES>"
                          "</ATHLETE></ATHLETES></CLUB>"));
    EXPECT_TRUE(rig.import.UnshownNote.isEmpty());
    EXPECT_FALSE(rig.view.visible);
}

// An entry for an unknown event gets a new event in the last session, as the case with event 77
// shows. Without any session there is no place for one, so the entry is refused with a log line
// while the import still succeeds and keeps the athlete.
TEST(LenexEntries, MeetWithoutSessionsRefusesEntries)
{
    LenexImportRig rig;
    ASSERT_TRUE(rig.import.ImportLenex(rig.File(
        "Bare.lef", "<LENEX><MEETS><MEET name=\"Bare\"><CLUBS><CLUB name=\"A\"><ATHLETES><ATHLETE athleteid=\"1\"><ENTRIES>"
                    "<ENTRY eventid=\"5\" heatid=\"1\" lane=\"1\"/></ENTRIES></ATHLETE></ATHLETES></CLUB></CLUBS></MEET>"
                    "</MEETS></LENEX>")));
    // Counts cannot be negative, so a sum of 0 proves that both tables are empty.
    EXPECT_EQ(rig.Count("Event") + rig.Count("Lanes"), 0);
    EXPECT_EQ(rig.Count("Competitors"), 1);
    EXPECT_TRUE(rig.log.contains("Entry refused, the meet has no session: event 5"));
}

TEST(LenexRecords, RecordListRowsAndCaseInsensitiveReimport)
{
    LenexImportRig rig;
    // Builds a record list with one individual and one relay record. Name, course and the
    // individual time vary, so that the second import can differ from the first in just these.
    // Gender and age group are left out, the relay's club has no name and its date is unreadable,
    // which tests the defaults.
    const auto list = [](const char* name, const char* course, const char* time) {
        return QByteArray("<LENEX><RECORDLISTS><RECORDLIST name=\"") + name + "\" course=\"" + course
               + "\" nation=\"AUT\"><RECORDS>"
                 "<RECORD swimtime=\"" + time + "\"><SWIMSTYLE distance=\"100\" relaycount=\"1\" stroke=\"FREE\"/>"
                 "<MEETINFO city=\"Graz\" date=\"2014-06-01\"/><ATHLETE firstname=\"Anna\" lastname=\"Egger\" "
                 "birthdate=\"1995-02-03\"><CLUB name=\"SC Nord\" code=\"SCN\" nation=\"AUT\"/></ATHLETE></RECORD>"
                 "<RECORD swimtime=\"00:03:50.00\"><SWIMSTYLE distance=\"100\" relaycount=\"4\" stroke=\"MEDLEY\"/>"
                 "<MEETINFO date=\"no date\"/><RELAY><CLUB nation=\"AUT\"/><RELAYPOSITIONS>"
                 "<RELAYPOSITION><ATHLETE firstname=\"A\" lastname=\"W\"/></RELAYPOSITION>"
                 "<RELAYPOSITION><ATHLETE firstname=\"B\" lastname=\"X\"/></RELAYPOSITION>"
                 "<RELAYPOSITION><ATHLETE firstname=\"C\" lastname=\"Y\"/></RELAYPOSITION>"
                 "<RELAYPOSITION><ATHLETE firstname=\"D\" lastname=\"Z\"/></RELAYPOSITION>"
                 "</RELAYPOSITIONS></RELAY></RECORD></RECORDS></RECORDLIST></RECORDLISTS></LENEX>";
    };
    ASSERT_TRUE(rig.import.ImportLenex(rig.File("Records.lef", list("Club Records", "LCM", "00:01:02.34"))));
    // The time 00:01:02.34 is 62.34 s and is stored as 623400. The missing gender becomes U and
    // the missing age limits -1; dates are stored with a midnight time.
    EXPECT_EQ(rig.Text("SELECT Tarvelon || ' ' || Gender || ' ' || AthleteGender || ' ' || AgeMin || ' ' || AgeMax || ' ' "
                       "|| AthleteBirthdate || ' ' || MeetDate FROM Records WHERE RelayCount = 1")
                  .toStdString(),
              "623400 U U -1 -1 1995-02-03 00:00:00 2014-06-01 00:00:00");
    // The four swimmers share one row, with first names and last names joined separately in the
    // order of the positions. The nation stands in for the missing club name, and "no date"
    // becomes NULL.
    EXPECT_EQ(rig.Text("SELECT AthleteFirstName || '|' || AthleteLastname || '|' || ClubName || '|' || (MeetDate IS NULL) "
                       "FROM Records WHERE RelayCount = 4")
                  .toStdString(),
              "A, B, C, D|W, X, Y, Z|AUT|1");
    EXPECT_EQ(rig.view.memo.count("Importing record for: Anna Egger time: 00:01:02.34"), 1);

    // Name and course differ from the first import only in case, so the records must be found
    // again. Two rows remain, the time becomes 610000 (61 s), and the list keeps its first
    // spelling.
    ASSERT_TRUE(rig.import.ImportLenex(rig.File("Records.lef", list("club records", "lcm", "00:01:01.00"))));
    EXPECT_EQ(rig.Count("Records"), 2);
    EXPECT_EQ(rig.Text("SELECT RecordListName || ' ' || Course || ' ' || Tarvelon FROM Records WHERE RelayCount = 1")
                  .toStdString(),
              "Club Records LCM 610000");
}

// The heat 1201 of the invitation with lanes 1 to 3 taken.
struct SendNamesRig : InvitedRig {
    // Database ids as ImportSendNames expects them, read once the entries are in.
    int meet = 0, session = 0, event = 0;
    SendNamesRig()
    {
        // Three swimmers of a club named Old, whose name a later start list replaces.
        EXPECT_TRUE(Clubs("<CLUB name=\"Old\"><ATHLETES>"
                          "<ATHLETE athleteid=\"1\" lastname=\"One\"><ENTRIES><ENTRY eventid=\"12\" heatid=\"1201\" lane=\"1\"/></ENTRIES></ATHLETE>"
                          "<ATHLETE athleteid=\"2\" lastname=\"Two\"><ENTRIES><ENTRY eventid=\"12\" heatid=\"1201\" lane=\"2\"/></ENTRIES></ATHLETE>"
                          "<ATHLETE athleteid=\"3\" lastname=\"Three\"><ENTRIES><ENTRY eventid=\"12\" heatid=\"1201\" lane=\"3\"/></ENTRIES></ATHLETE>"
                          "</ATHLETES></CLUB>"));
        meet = Text("SELECT ID FROM Meet").toInt();
        session = Text("SELECT ID FROM Sessions WHERE SessionNumber = 1").toInt();
        event = Text("SELECT ID FROM Event WHERE Len_EventID = 12").toInt();
    }
    // Lists the lanes of heat 1201 in order as number, enabled flag and occupant, such as
    // "2:1:Two". The IFNULLs are needed because a lane lacks a competitor, a team or both, and a
    // NULL would swallow its text; an emptied lane reads "1:0:".
    QString Occupation()
    {
        return Text("SELECT group_concat(l.LaneNr || ':' || l.Enabled || ':' || IFNULL(c.LastName, '') || IFNULL(t.TeamName, ''), ' ') "
                    "FROM (SELECT * FROM Lanes ORDER BY LaneNr) l JOIN Heat h ON h.ID = l.HeatID "
                    "LEFT JOIN Competitors c ON c.ID = l.CompetitorID LEFT JOIN RelayTeam t ON t.ID = l.RelayTeamID "
                    "WHERE h.LEN_HeatID = 1201");
    }
};

TEST(LenexSendNames, HeatAndStartListReplaceTheLanes)
{
    // One swimmer already in the heat and a relay for a lane that does not exist yet, so a single
    // import covers reuse, replacement and creation.
    const QByteArray entries =
        "<ENTRIES><ENTRY clubname=\"SC Nord\" lane=\"2\" entrytime=\"00:02:30.00\">"
        "<ATHLETE athleteid=\"2\" lastname=\"Two\"/></ENTRY>"
        "<ENTRY name=\"Nord Relay\" lane=\"5\"><ATHLETE athleteid=\"11\" lastname=\"Ra\" number=\"1\"/>"
        "<ATHLETE athleteid=\"12\" lastname=\"Rb\" number=\"2\"/><ATHLETE athleteid=\"13\" lastname=\"Rc\" number=\"3\"/>"
        "<ATHLETE athleteid=\"14\" lastname=\"Rd\" number=\"4\"/></ENTRY></ENTRIES>";
    const QByteArray asHeat = "<HEAT heatid=\"1201\" number=\"1\" name=\"Fast\">" + entries + "</HEAT>";
    const QByteArray asStartList = "<STARTLIST><EVENTS><EVENT eventid=\"12\"><HEATS><HEAT heatid=\"1201\" number=\"1\">"
                                   + entries + "</HEAT></HEATS></EVENT></EVENTS></STARTLIST>";
    // The same entries come once as a bare HEAT and once inside a STARTLIST, and must give the
    // same result. Each form starts from its own rig, as the first import changes the heat.
    for (const QByteArray& block : {asHeat, asStartList}) {
        SendNamesRig rig;
        EXPECT_EQ(rig.Occupation().toStdString(), "1:1:One 2:1:Two 3:1:Three");
        ASSERT_TRUE(rig.import.ImportSendNames(QString::fromUtf8(block), rig.meet, rig.session, rig.event));
        // A start list is the whole truth for its heat: lanes 1 and 3, not named in it, keep their
        // rows but are emptied and disabled. Lane 2 is filled again and lane 5 is added.
        EXPECT_EQ(rig.Occupation().toStdString(), "1:0: 2:1:Two 3:0: 5:1:Nord Relay");
        EXPECT_EQ(rig.Text("SELECT COUNT(*) || ' ' || group_concat(RelayPosition) FROM RelaySet").toStdString(), "4 1,2,3,4");
        EXPECT_EQ(rig.Count("RelayTeam"), 1);
        // 00:02:30.00 is 150 s, stored as 1500000. The competitor row is updated as well: the club
        // changes from Old to the clubname of the entry.
        EXPECT_EQ(rig.Text("SELECT EntryTime FROM Lanes WHERE LaneNr = 2").toStdString(), "1500000");
        EXPECT_EQ(rig.Text("SELECT Club FROM Competitors WHERE LENEX_ID = 2").toStdString(), "SC Nord");
    }
}

TEST(LenexSendNames, WhatIsNotFoundOrFailsLeavesTheHeat)
{
    SendNamesRig rig;
    // Taken before the calls and compared twice below, so that a change anywhere in the dumped
    // data shows, not just one in the lanes.
    const QString before = rig.Dump();
    // An unknown heat is no failure for the caller: the call returns true, and the log alone tells
    // that nothing was done.
    EXPECT_TRUE(rig.import.ImportSendNames("<HEAT heatid=\"9999\"><ENTRIES/></HEAT>", rig.meet, rig.session, rig.event));
    EXPECT_TRUE(rig.log.contains("Send names: heat not found: LEN_HeatID=9999"));
    // The heat id exists this time, but the event id does not; the heat must not be emptied on the
    // strength of its own id.
    EXPECT_TRUE(rig.import.ImportSendNames("<HEAT heatid=\"1201\"/>", rig.meet, rig.session, 424242));
    EXPECT_TRUE(rig.log.contains("Send names: event not found: ID=424242"));
    EXPECT_EQ(rig.Dump().toStdString(), before.toStdString());

    // An error after the lanes were emptied: the heat is as it was.
    LogSink failing = [&](const QString& line) {
        // Keeps the line before throwing, so the rig's log still shows how far the import came.
        rig.log << line;
        if (line.startsWith("Start Import"))
            throw std::runtime_error("forced failure");
    };
    // A second importer on the rig's own tables, different only in its log; the exception from the
    // log stands for a failure in the middle of the work.
    TLenexImport import(rig.tables, rig.view, failing);
    // The exception must reach the caller, and what was changed before it must be undone.
    EXPECT_THROW(import.ImportSendNames("<HEAT heatid=\"1201\"><ENTRIES><ENTRY lane=\"4\"><ATHLETE athleteid=\"9\"/>"
                                        "</ENTRY></ENTRIES></HEAT>",
                                        rig.meet, rig.session, rig.event),
                 std::runtime_error);
    // Called on the rig's importer after the second one has worked on the same tables, and before
    // it imports again below.
    rig.import.HookTableErrors();
    EXPECT_EQ(rig.Dump().toStdString(), before.toStdString());
    EXPECT_EQ(rig.Occupation().toStdString(), "1:1:One 2:1:Two 3:1:Three");

    // An entry without lane in a heat without lane 0 takes lane 0.
    ASSERT_TRUE(rig.import.ImportSendNames("<HEAT heatid=\"1201\"><ENTRIES><ENTRY><ATHLETE athleteid=\"1\"/></ENTRY>"
                                           "</ENTRIES></HEAT>",
                                           rig.meet, rig.session, rig.event));
    // Athlete 1 moves from lane 1 to the new lane 0, and the other lanes are emptied. The entry
    // carries no last name, yet the stored "One" stays.
    EXPECT_EQ(rig.Occupation().toStdString(), "0:1:One 1:0: 2:0: 3:0:");
}

} // namespace

/*
 * Feeds small start lists to three importers, for the HyTek schedule, the HyTek scoreboard list
 * and the WinGrodan report, and checks the TImportMeet that each one fills. Input comes from
 * literals through lines() or from fixture files through fixtureLines(), so the importers see a
 * QStringList with one entry per line either way. Several tests pass a callback that collects what
 * the importer reports as skipped, and then check that log. Input that stops an import is expected
 * as EImportFileError. Where a test imports twice into one meet, the second import must replace
 * what the first left behind.
 */
#include "exchange/StartListParsers.h"
#include "platform/CodePages.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Decodes each literal as UTF-8 and keeps empty literals as empty lines, which the cases with
// blank lines depend on.
QStringList lines(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// Splits at CRLF as well as LF; a file that ends in a line break therefore yields one last empty
// line. The open check is EXPECT rather than ASSERT because ASSERT returns without a value and
// cannot be used in a function that returns a list. A file that fails to open is reported and then
// read as no text.
QStringList fixtureLines(const char* name)
{
    QFile file(QStringLiteral(EXCHANGE_FIXTURES "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return platform::decodeTextFile(file.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\n")));
}

// --- event schedule ------------------------------------------------------------

TEST(HyTekSchedule, ReadsEventsHeatsRoundsAndRelayLegs)
{
    TImportMeet meet;
    QStringList log;
    // The three 12A lines differ only in the case of the last field, p against P, and must still
    // fall into one event. The pool length of 50.0 follows the lines and plays a part in how relay
    // legs are read.
    ImportHyTekSchedule(meet,
                        lines({"5;Girls 200 Free Relay;4;F;;;200;A;R;F",
                               "12A;Boys 100m Backstroke;;M;;;100;X;I;P",
                               "",
                               "0;ignored;;;;;;;;",
                               "   ",
                               "12A;Boys 100m Backstroke;;M;;;100;X;I;P",
                               "12A;Boys 100m Backstroke;;M;;;100;X;I;p",
                               "Event;Mixed 50m Medley;;x;;;50;e;i;S"}),
                        50.0, [&](const QString& line) { log << line; });

    ASSERT_EQ(meet.EventCount, 3);
    const TImportEvents& relay = meet.Event(0);
    EXPECT_EQ(relay.Number, 5);
    EXPECT_EQ(relay.NumberText, "5");
    EXPECT_EQ(relay.Gender, GenderFemale);
    EXPECT_EQ(relay.Stroke, StrokeFree);
    EXPECT_EQ(relay.RelayCount, 4);
    // The line gives the total of 200; divided by the 4 legs that leaves 50 for each swimmer.
    EXPECT_EQ(relay.Distance, 50);
    ASSERT_EQ(relay.HeatCount, 1);
    EXPECT_EQ(relay.Heat(0).Name, "Final");
    // The letter follows the round in the last field: F gives A here and S gives B for the third
    // event, whatever stands in the field behind the distance.
    EXPECT_EQ(relay.Heat(0).FinalLetter, "A");
    EXPECT_EQ(relay.Heat(0).NumberText, "1");

    // Blank lines and event 0 lie between the heats of 12A without ending it.
    const TImportEvents& lettered = meet.Event(1);
    // A number with a letter behind it becomes a negative Number, so it cannot coincide with the
    // positive number of a plain event such as 5.
    EXPECT_EQ(lettered.Number, -1265);
    EXPECT_EQ(lettered.Stroke, StrokeBack) << "X keeps the stroke of the text";
    EXPECT_EQ(lettered.Gender, GenderMale);
    // An empty legs field means a single swimmer, so the distance of 100 is not divided.
    EXPECT_EQ(lettered.RelayCount, 1);
    EXPECT_EQ(lettered.Distance, 100);
    ASSERT_EQ(lettered.HeatCount, 3);
    EXPECT_EQ(lettered.Heat(0).Name, "Heat 1 P");
    EXPECT_EQ(lettered.Heat(2).Name, "Heat 3 P");
    // Preliminary heats carry the number text 0 and no final letter, while the final above has 1
    // and A. Their running number shows only in the name.
    EXPECT_EQ(lettered.Heat(2).NumberText, "0");
    EXPECT_EQ(lettered.Heat(2).FinalLetter, "");

    const TImportEvents& word = meet.Event(2);
    // An event field without a digit still starts an event and gets a negative Number as well;
    // only a plain 0 is passed over.
    EXPECT_EQ(word.Number, -116);
    EXPECT_EQ(word.Gender, GenderAll);
    EXPECT_EQ(word.Stroke, StrokeMedley);
    EXPECT_EQ(word.Heat(0).Name, "Semi-final");
    EXPECT_EQ(word.Heat(0).FinalLetter, "B");
    // Blank lines and event 0 are passed over silently; the log is not used for them.
    EXPECT_TRUE(log.isEmpty());
}

// The legs field of the line is the first source for RelayCount. A count such as 4x50 in the text
// replaces it only if the total distance exceeds the pool length, and Distance is then the total
// divided by the legs.
TEST(HyTekSchedule, RelayLegsComeFromTheTextOnlyWhenTheRelayIsLongerThanThePool)
{
    struct Case {
        const char* line;
        double pool;
        int relayCount;
        int distance;
    };
    // In the first case 200 is longer than the 50 pool, so 4x50 beats the field's 3 and 200 / 4
    // gives 50. The second and third cases differ only in the pool: at 50 the text's 2 legs win
    // and give 50, at 100 the total is equal and not longer, so the field's 4 stands and gives 25.
    // A field of 0 also falls back to four legs.
    const Case cases[] = {
        {"1;Girls 4x50 Free Relay;3;F;;;200;A;R;F", 50.0, 4, 50},
        {"1;Mixed 2x50 Free Relay;4;X;;;100;A;R;F", 50.0, 2, 50},
        {"1;Mixed 2x50 Free Relay;4;X;;;100;A;R;F", 100.0, 4, 25},
        {"1;Relay;0;X;;;100;A;R;F", 100.0, 4, 25},
        // A legs count no relay has is the default four, read at once.
        {"1;Girls 200 Free Relay;2147483647;F;;;200;A;R;F", 50.0, 4, 50},
        {"1;Relay;10000000;X;;;100;A;R;F", 100.0, 4, 25},
        {"1;Relay;-8;X;;;100;A;R;F", 100.0, 4, 25},
        {"1;Girls 10x50 Free Relay;20;F;;;500;A;R;F", 50.0, 10, 50},
    };
    for (const Case& c : cases) {
        TImportMeet meet;
        ImportHyTekSchedule(meet, lines({c.line}), c.pool);
        EXPECT_EQ(meet.Event(0).RelayCount, c.relayCount) << c.line << " " << c.pool;
        EXPECT_EQ(meet.Event(0).Distance, c.distance) << c.line << " " << c.pool;
    }
}

TEST(HyTekSchedule, AnUnreadableLineStopsWithItsNumberAndText)
{
    TImportMeet meet;
    try {
        // The first line is valid so that the reported number proves the position: lines are
        // counted from 1, and the bad one is the second.
        ImportHyTekSchedule(meet, lines({"1;Boys 50m Freestyle;;M;;;50;A;I;F", ";no number"}), 50.0);
        // Reached only if nothing was thrown; FAIL returns from the test, so the handler below is
        // not entered by it.
        FAIL() << "no error";
    } catch (const EImportFileError& error) {
        EXPECT_TRUE(error.message().contains("Line 2")) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(";no number"));
    }
}

TEST(HyTekSchedule, EventsAndHeatsPastTheCapsAreSkippedAndLogged)
{
    QStringList file;
    // Two events more than fit, in ascending order, so that the last one kept must have the number
    // MaxEvents.
    for (int event = 1; event <= TImportMeet::MaxEvents + 2; ++event)
        file << QStringLiteral("%1;50m Freestyle;;M;;;50;A;I;P").arg(event);
    // These lines go in front of the event 1 line already in the list, so event 1 gets MaxHeats +
    // 2 heats in a row, two more than fit.
    for (int heat = 0; heat < TImportEvents::MaxHeats + 1; ++heat)
        file.prepend(QStringLiteral("1;50m Freestyle;;M;;;50;A;I;P"));
    TImportMeet meet;
    QStringList log;
    ImportHyTekSchedule(meet, file, 50.0, [&](const QString& line) { log << line; });
    EXPECT_EQ(meet.EventCount, TImportMeet::MaxEvents);
    EXPECT_EQ(meet.Event(0).HeatCount, TImportEvents::MaxHeats);
    EXPECT_EQ(meet.Event(TImportMeet::MaxEvents - 1).Number, TImportMeet::MaxEvents);
    // Two heats and two events are over the caps, and each skipped line is logged once: 2 + 2 = 4.
    EXPECT_EQ(log.size(), 4) << log.join("\n").toStdString();
}

// --- scoreboard start list -------------------------------------------------------

TEST(HyTekScoreboard, ReadsHeatsAndLanesFromTheFirstLane)
{
    // Lines with an event number open a heat, and lines that start with two empty fields put a
    // swimmer on a lane of the heat before them. Lane 0 and lane 33 are there to fall outside a
    // pool counted from 1.
    const QStringList file = lines({"12;1;P;Boys 100 Back", ";;1;Berg;Anna;;Club A", ";;0;Early;Ed;;Club B",
                                    "12;2;F;Boys 100 Back", "13;1;s;Girls 4x50 Free Relay", ";;2;Lund A;;;SK Lund",
                                    ";;33;Far;Out;;Club C"});
    TImportMeet meet;
    QStringList log;
    ImportHyTekScoreboardStartlist(meet, file, 1, [&](const QString& line) { log << line; });

    ASSERT_EQ(meet.EventCount, 2);
    const TImportEvents& back = meet.Event(0);
    EXPECT_EQ(back.Number, 12);
    EXPECT_EQ(back.Stroke, StrokeBack);
    EXPECT_EQ(back.Gender, GenderMale);
    // Distance and RelayCount stay 0 although the text says 100; what the text tells goes to
    // TextDistance and TextRelayCount.
    EXPECT_EQ(back.Distance, 0);
    EXPECT_EQ(back.RelayCount, 0);
    ASSERT_EQ(back.HeatCount, 2);
    EXPECT_EQ(back.Heat(0).Name, "Heat 1 P");
    EXPECT_EQ(back.Heat(0).NumberText, "1");
    // The heat's own number from the line follows the round name, so the final of heat 2 is Final
    // 2 and not Final 1.
    EXPECT_EQ(back.Heat(1).Name, "Final 2");
    EXPECT_EQ(back.Heat(1).FinalLetter, "A");
    const TImportLanes& anna = back.Heat(0).Lanes[0];
    EXPECT_EQ(anna.FirstName, "Anna");
    EXPECT_EQ(anna.LastName, "Berg");
    EXPECT_EQ(anna.FullName, "Anna Berg");
    EXPECT_EQ(anna.Club, "Club A");

    const TImportEvents& relay = meet.Event(1);
    EXPECT_EQ(relay.Gender, GenderFemale);
    EXPECT_EQ(relay.Heat(0).Name, "Semi-final 1");
    EXPECT_EQ(relay.Heat(0).FinalLetter, "B");
    EXPECT_EQ(relay.Heat(0).Lanes[1].FullName, "Lund A");
    // A team has no first name on its line. FullName keeps the whole text Lund A, while LastName
    // holds only the part behind the blank.
    EXPECT_EQ(relay.Heat(0).Lanes[1].LastName, "A");
    EXPECT_EQ(relay.Heat(0).Lanes[1].Club, "SK Lund");
    // Lane 0 lies before the first lane and is dropped without a message; only the lane past the
    // upper end is logged.
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("lane 33"));

    // Counted from 0, lane 1 is the pool's second lane.
    ImportHyTekScoreboardStartlist(meet, file, 0);
    EXPECT_EQ(meet.Event(0).Heat(0).Lanes[1].FullName, "Anna Berg");
    EXPECT_EQ(meet.Event(0).Heat(0).Lanes[0].FullName, "Ed Early");
}

TEST(HyTekScoreboard, AFirstHeatNumberedZeroStartsAnEventAndStrayLinesAreIgnored)
{
    TImportMeet meet;
    // The lane line at the top has no heat to belong to and is dropped. Event 0 counts here,
    // unlike in the schedule, and its second line must add a heat to that event instead of opening
    // another.
    ImportHyTekScoreboardStartlist(meet,
                                   lines({";;1;Before;Any;;Club", "", "0;1;P;Women 50 Fly", ";;1;Ek;Eva;;Club",
                                          "0;2;P;Women 50 Fly"}),
                                   1);
    ASSERT_EQ(meet.EventCount, 1);
    EXPECT_EQ(meet.Event(0).Number, 0);
    EXPECT_EQ(meet.Event(0).Gender, GenderFemale);
    EXPECT_EQ(meet.Event(0).HeatCount, 2);
    EXPECT_EQ(meet.Event(0).Heat(0).Lanes[0].FullName, "Eva Ek");

    // A blank in the event field is neither a number nor the empty field that marks a lane line,
    // so the import stops.
    EXPECT_THROW(ImportHyTekScoreboardStartlist(meet, lines({"12;1;P;Boys 100 Back", " ;2;P;x"}), 1), EImportFileError);
}

// Scoreboard lists of current meet managers carry the relay leg before the
// names; the plain layout's lines beside them read as before.
TEST(HyTekScoreboard, LongerLaneLinesCarryTheLegBeforeTheNames)
{
    TImportMeet meet;
    ImportHyTekScoreboardStartlist(meet, fixtureLines("LongerLaneLines.slx"), 1);
    ASSERT_EQ(meet.EventCount, 2);
    const TImportHeats& free = meet.Event(0).Heat(0);
    EXPECT_EQ(free.Lanes[1].LastName, "McCall");
    // The literal is compared as UTF-8, so the accent also proves that the bytes of the fixture
    // were decoded properly.
    EXPECT_EQ(free.Lanes[1].FirstName, "Marcéline");
    EXPECT_EQ(free.Lanes[1].Club, "Demonstration Team Swim Club");
    EXPECT_EQ(free.Lanes[2].FullName, "Eva Ek");

    // The members on the team's lane leave it the team's.
    const TImportLanes& team = meet.Event(1).Heat(0).Lanes[3];
    EXPECT_EQ(team.FullName, "Vik A");
    EXPECT_EQ(team.Club, "SK Vik");

    // The plain layout goes into the same meet after the longer one; the names must not be read
    // one field too far because of the previous list.
    ImportHyTekScoreboardStartlist(meet, lines({"12;1;P;Boys 100 Back", ";;1;Berg;Anna;;Club A"}), 1);
    EXPECT_EQ(meet.Event(0).Heat(0).Lanes[0].FullName, "Anna Berg");
    EXPECT_EQ(meet.Event(0).Heat(0).Lanes[0].Club, "Club A");
}

// A relay team's line and its swimmers on their legs; the legs the team
// leaves open (";0;4;5;;;;;") take nothing from it.
TEST(HyTekScoreboard, RelayTeamsKeepTheirLaneAndTheirSwimmers)
{
    TImportMeet meet;
    ImportHyTekScoreboardStartlist(meet, fixtureLines("RelayTeams.slx"), 1);
    ASSERT_EQ(meet.EventCount, 3);
    const TImportLanes& team = meet.Event(1).Heat(0).Lanes[3];
    EXPECT_EQ(team.FullName, "SKL - A");
    EXPECT_EQ(team.Club, "SK Lund");
    EXPECT_TRUE(team.MembersListed);
    QStringList members;
    // The leg number is filled in first and the three names in one call, so a percent sign in a
    // name could not be taken for a placeholder. The joined text checks order, names and club
    // together.
    for (const TImportRelayMember& member : team.Members)
        members << QString("%1 %2 %3 %4").arg(member.Leg).arg(member.FirstName, member.LastName, member.Club);
    EXPECT_EQ(members, QStringList({ "1 Maja Lind SK Lund", "2 Sara Holm SK Lund", "3 Anna Berg SK Lund",
                                     "4 Ida Dahl SK Lund" }));

    const TImportLanes& open = meet.Event(1).Heat(0).Lanes[4];
    EXPECT_EQ(open.FullName, "SKV - A");
    EXPECT_EQ(open.Club, "SK Vik");
    EXPECT_TRUE(open.MembersListed);
    // The flag is set although nobody swims: listed legs without a swimmer count as listed and add
    // no empty member.
    EXPECT_TRUE(open.Members.empty());

    // A counted from 0 pool puts lane 4 at position 4.
    ImportHyTekScoreboardStartlist(meet, fixtureLines("RelayTeams.slx"), 0);
    EXPECT_EQ(meet.Event(2).Heat(0).Lanes[4].Members.size(), 4u);
    // The import counted from 1 had put lane 4 at index 3, so an empty name there shows that the
    // old lane was cleared.
    EXPECT_TRUE(meet.Event(2).Heat(0).Lanes[3].FullName.isEmpty());
}

// What an event text tells of a new event row; the database's own row wins (Distance and RelayCount stay 0).
TEST(HyTekScoreboard, EventTextsGiveTheRelayCountAndDistanceOfANewEvent)
{
    struct Case {
        const char* heatLine;
        int relayCount;
        int distance;
    };
    // Without the word Relay a text gives one swimmer, and a 4x50 in it is then not taken as a
    // distance. With the word, 200 and no stated legs means four legs of 50, and 3 x 100 is read
    // with its blanks. The 10 of an age group such as 10 & Under is passed over in favour of the
    // 50 behind it.
    const Case cases[] = {
        {"12;1;P;Boys 100 Back", 1, 100},
        {"13;1;F;Girls 200 Free Relay", 4, 50},
        {"14;1;F;Mixed 4x50 Medley Relay", 4, 50},
        {"15;1;F;Women 3 x 100 Free Relay", 3, 100},
        {"16;1;P;Girls 10 & Under 50 Free", 1, 50},
        {"17;1;P;Boys 4x50 Free", 1, 0},
        {"18;1;P;Open Water", 1, 0},
    };
    for (const Case& c : cases) {
        TImportMeet meet;
        ImportHyTekScoreboardStartlist(meet, lines({c.heatLine}), 1);
        ASSERT_EQ(meet.EventCount, 1) << c.heatLine;
        const TImportEvents& event = meet.Event(0);
        EXPECT_EQ(event.TextRelayCount, c.relayCount) << c.heatLine;
        EXPECT_EQ(event.TextDistance, c.distance) << c.heatLine;
        EXPECT_EQ(event.RelayCount, 0) << c.heatLine;
        EXPECT_EQ(event.Distance, 0) << c.heatLine;
    }
}

// --- WinGrodan report ----------------------------------------------------------------

TEST(WinGrodan, ReadsHeadEventsHeatsIdsAndTheLastHeatAtTheEnd)
{
    // Not const, because the importer takes the list by reference and uses up its lines; the last
    // check of this test expects it empty.
    QStringList report = fixtureLines("WinGrodan.txt");
    TImportMeet meet;
    QStringList log;
    ImportWinGrodanStartlist(meet, report, [&](const QString& line) { log << line; });

    EXPECT_EQ(meet.Name, "Sommarsimmet 2026");
    EXPECT_EQ(meet.City, "Lund");
    EXPECT_EQ(meet.Organizer, "Simklubben");
    ASSERT_EQ(meet.EventCount, 2);

    const TImportEvents& free = meet.Event(0);
    EXPECT_EQ(free.NumberText, "Gren 3");
    EXPECT_EQ(free.Number, 3);
    EXPECT_EQ(free.Name, "100m Frisim");
    EXPECT_EQ(free.Distance, 100);
    EXPECT_EQ(free.RelayCount, 1);
    ASSERT_EQ(free.HeatCount, 2);
    EXPECT_EQ(free.Heat(0).Name, "Heat 1");
    EXPECT_EQ(free.Heat(1).Name, "Heat 2");
    const TImportLanes& anna = free.Heat(0).Lanes[1];
    EXPECT_EQ(anna.FirstName, "Anna");
    // The name is split at its first blank, so a second given name ends up in LastName.
    EXPECT_EQ(anna.LastName, "Maria Berg");
    EXPECT_EQ(anna.BirthYear, 2009);
    EXPECT_EQ(anna.License, "SE-1002");
    EXPECT_EQ(anna.Club, QString::fromUtf8("Malmö SS"));
    // 0 stands for a lane without an id, just as a BirthYear of 0 below stands for a missing year.
    EXPECT_EQ(anna.Id, 0);
    // Lanes are counted from 1 in this report, so index 2 is lane 3 and the refused lane 32 would
    // be index 31.
    const TImportLanes& nils = free.Heat(1).Lanes[2];
    EXPECT_EQ(nils.Id, 4711);
    EXPECT_EQ(nils.FullName, "Nils Holm");
    EXPECT_EQ(free.Heat(1).Lanes[4].Id, 13);
    EXPECT_EQ(free.Heat(1).Lanes[4].BirthYear, 0);
    EXPECT_EQ(free.Heat(1).Lanes[31].FullName, "") << "lane 32 is skipped";
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("lane 32"));

    // The file ends inside the relay's only heat: it still counts.
    const TImportEvents& relay = meet.Event(1);
    EXPECT_EQ(relay.Number, 4);
    EXPECT_EQ(relay.RelayCount, 4);
    EXPECT_EQ(relay.Distance, 50);
    ASSERT_EQ(relay.HeatCount, 1);
    EXPECT_EQ(relay.Heat(0).Lanes[3].FullName, QString::fromUtf8("Malmö SS 1"));
    EXPECT_EQ(relay.Heat(0).Lanes[5].Club, "SK Lund");
    EXPECT_TRUE(report.isEmpty());
}

TEST(WinGrodan, EventLinesAndHeadLinesByTheirColumns)
{
    struct Case {
        const char* eventLine;
        const char* numberText;
        int number;
        const char* name;
        int distance;
        int stroke;
    };
    // The name starts at the distance, so the words Herrar and Boys are cut off. The last two
    // cases show that Distance is 100 when no distance is read from the line. Freestyle and
    // vapaauinti both give StrokeFree, while Frisim leaves the stroke unknown.
    const Case cases[] = {
        {"      3, Herrar, 50m Frisim         Final", "3", 3, "50m Frisim", 50, StrokeUnknown},
        {"      Event 7, Boys 100m Freestyle         Final", "Event 7", 7, "100m Freestyle", 100, StrokeFree},
        // The first word stays: its "m" stands too far for a distance.
        {"      Event 8, Pojat 4x50m vapaauinti         Final", "Event 8", 8, "Pojat 4x50m vapaauinti", 100, StrokeFree},
        // No run of 9 blanks: no event text.
        {"      Event 9, 200m Medley", "Event 9", 9, "", 100, StrokeUnknown},
    };
    for (const Case& c : cases) {
        // The head takes four lines: one whose content is not checked here, then name, city and
        // organizer. Event, heat and lanes follow. The second and third lines try a head line with
        // and without the separator.
        QStringList report = lines({"Head", "Meet: Spring", "City", "Organizer", c.eventLine, "", "        Heat 1 (x)",
                                    "Ba", " 1   Anna Berg"});
        TImportMeet meet;
        ImportWinGrodanStartlist(meet, report);
        const TImportEvents& event = meet.Event(0);
        EXPECT_EQ(meet.Name, "Spring");
        EXPECT_EQ(meet.City, "ity") << "a head line without \": \" loses its first character";
        EXPECT_EQ(event.NumberText, c.numberText) << c.eventLine;
        EXPECT_EQ(event.Number, c.number) << c.eventLine;
        EXPECT_EQ(event.Name, c.name) << c.eventLine;
        EXPECT_EQ(event.Distance, c.distance) << c.eventLine;
        EXPECT_EQ(event.Stroke, c.stroke) << c.eventLine;
        EXPECT_EQ(event.Heat(0).Lanes[0].FullName, "Anna Berg") << c.eventLine;
    }
}

TEST(WinGrodan, ASecondShorterReportKeepsNothingOfTheFirst)
{
    TImportMeet meet;
    QStringList first = fixtureLines("WinGrodan.txt");
    ImportWinGrodanStartlist(meet, first);
    ASSERT_EQ(meet.EventCount, 2);

    QStringList second = lines({"Head", "Name: Short", "City: Here", "Organizer: Us", "      Gren 1, 50m Frisim         x",
                                "        Heat 1 (of 1)", "Ba", " 7   Eva Ek"});
    ImportWinGrodanStartlist(meet, second);
    ASSERT_EQ(meet.EventCount, 1);
    EXPECT_EQ(meet.Event(0).HeatCount, 1);
    // Lane 2 held a swimmer in the first report and is not mentioned in the second.
    EXPECT_EQ(meet.Event(0).Heat(0).Lanes[1].FullName, "");
    EXPECT_EQ(meet.Event(0).Heat(0).Lanes[6].FullName, "Eva Ek");
    // Event 1 now lies past EventCount, so this looks straight at the slot the first report had
    // filled; counting down alone would not be enough. std::as_const selects the const access for
    // it.
    EXPECT_EQ(std::as_const(meet).Event(1).HeatCount, 0);
    EXPECT_EQ(std::as_const(meet).Event(0).Heat(1).Lanes[2].FullName, "");
}

TEST(WinGrodan, AReportWithoutHeadOrEventIsRefused)
{
    TImportMeet meet;
    // Two lines are fewer than the head needs. The lists are named variables because the importer
    // takes them by non-const reference.
    QStringList tooShort = lines({"Head", "Name: x"});
    EXPECT_THROW(ImportWinGrodanStartlist(meet, tooShort), EImportFileError);
    // Here the head is complete, so the refusal comes from the missing event line alone.
    QStringList noEvent = lines({"Head", "Name: x", "City: y", "Org: z", "no event here"});
    EXPECT_THROW(ImportWinGrodanStartlist(meet, noEvent), EImportFileError);
}

} // namespace

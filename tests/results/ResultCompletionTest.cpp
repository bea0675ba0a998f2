/*
 * Checks what a print run works out from stored times: reaction and force times, split distances,
 * lap and turn times, backup and button times, and relay takeovers. Each test adds time records,
 * adjusts the event, run store, panels or settings where its case needs it, calls Run() and
 * compares rows of PrintResults or PrintIntermediates. These inputs are separate from the
 * database, so a test that changes one often has to change the others before Run().
 */
#include "ResultsFixture.h"

#include "database/TouchCount.h"

namespace {

class ResultCompletionTest : public ResultsFixture {};

// One start record set beside ordinary touches, with the two texts expected for it. Channel, side,
// invers, touch number and offset together decide whether it is read as a reaction, as a force or
// not at all.
struct StartCase {
    const char* name;
    const char* stroke;
    std::vector<double> touches;  // race seconds of the lane's touches; F is their count
    const char* channel;
    // The touch number under which the start record is stored, 0 or 1 in the cases below.
    int relayNr;
    double offset;  // seconds from the start
    const char* side;
    const char* invers;
    const char* status;
    const char* reaction;  // expected texts, "NULL" for none
    const char* force;
};

const StartCase kStartCases[] = {
    {"BlockReaction", "FREE", {31, 62}, "B", 0, 0.68, "S", "N", "V", "0.68", "NULL"},
    {"BlockReactionBeforeStart", "FREE", {31, 62}, "B", 0, -0.03, "S", "N", "V", "-0.03", "NULL"},
    {"BlockReactionAtTurnEndIgnored", "FREE", {31, 62}, "B", 0, 0.70, "T", "N", "V", "NULL", "NULL"},
    {"OneLengthTakesEitherEnd", "FREE", {31}, "B", 0, 0.70, "T", "N", "V", "0.70", "NULL"},
    {"BlockForce", "FREE", {31, 62}, "B", 0, 0.55, "S", "I", "I", "NULL", "0.55"},
    {"BlockForceBeforeStart", "FREE", {31, 62}, "B", 0, -1.5, "T", "I", "V", "NULL", "-1.50"},
    {"BlockForceOutsideWindow", "FREE", {31, 62}, "B", 0, 2.5, "S", "I", "I", "NULL", "NULL"},
    {"BackstrokeReactionFromInverseTouch", "BACK", {31, 62}, "T", 0, 0.40, "S", "I", "I", "0.40", "NULL"},
    {"BackstrokeForceAfterStart", "BACK", {31, 62}, "T", 1, 0.30, "S", "N", "I", "NULL", "0.30"},
    {"BackstrokeForceBeforeStartIgnored", "BACK", {31, 62}, "T", 1, -0.10, "S", "N", "I", "NULL", "NULL"},
};

// The case by its name in test lists and failures, not as a dump of its bytes.
void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartTextTest : public ResultsFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartTextTest, ReactionAndForceTimes)
{
    const StartCase& c = GetParam();
    // Run() hands this event to the print run; the event's row in the database keeps FREE.
    event.stroke = c.stroke;
    const int lane = Swimmer(heat, 1, "Ash");
    for (size_t i = 0; i < c.touches.size(); ++i)
        db.AddTime(lane, static_cast<int>(i) + 1, At(c.touches[i]), "T", "S");
    // Rounds to the nearest unit on both sides of zero, because the cast cuts towards zero. An
    // offset of -0.03 s gives -300 units; At() adds 0.5 whatever the sign and would give -299.
    db.AddTime(lane, c.relayNr, kStart + static_cast<int>(c.offset * 10000 + (c.offset < 0 ? -0.5 : 0.5)), c.channel,
               c.side, c.invers, c.status);
    Run();
    EXPECT_EQ(Rows("PrintResults", "ReactionTime, ForceTime"), QStringList(QString(c.reaction) + "|" + c.force));
}

// The generated strings become part of the test names, so they have to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Starts, StartTextTest, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultCompletionTest, IntermediatesHaveDistancesLapsSplitsAndTurns)
{
    const int lane = Swimmer(heat, 1, "Ash");
    Touches(lane, {31.0, 62.004});
    db.AddTime(lane, 1, At(31.25), "T", "T", "I", "V");  // leaves the turn pad
    // A swimmer who missed the turn: the release after the finish is no turn.
    const int missed = Swimmer(heat, 2, "Berg");
    db.AddTime(missed, 2, At(63.0), "T", "S");
    db.AddTime(missed, 2, At(63.4), "T", "S", "I", "V");
    Run();
    // The distance is the touch number times 50 m. Lap 2 is 62.004 - 31.0, shown as 31.00, and the
    // turn is 31.25 - 31.0. The second swimmer has no touch 1, so the lap runs from the start and
    // equals the intermediate time of 1:03.00.
    EXPECT_EQ(Rows("PrintIntermediates", "LaneID, RelayNr, Distance, IntermediateTime, LapTime, TurnTime"),
              QStringList({QString("%1|1|50 m|31.00|31.00|0.25").arg(lane),
                           QString("%1|2|100 m|1:02.00|31.00|NULL").arg(lane),
                           QString("%1|2|100 m|1:03.00|1:03.00|NULL").arg(missed)}));
}

TEST_F(ResultCompletionTest, OneBusDoublesDistancesOnlyBeyondThePoolLength)
{
    // With touches at one end of a 50 m pool, touch 1 stands for two lengths, or 100 m. In the 50
    // m event further down the doubled distance would exceed the race, so it stays at 50 m.
    runs.TouchesAtOneEnd = true;
    panels.maxTouches = 1;
    Touches(Swimmer(heat, 1, "Ash"), {62.0});
    Run();
    EXPECT_EQ(Rows("PrintIntermediates", "Distance"), QStringList("100 m"));

    event.distance = 50;
    // The second run replaces the rows of the first, as the single row read back shows.
    Run();
    EXPECT_EQ(Rows("PrintIntermediates", "Distance"), QStringList("50 m"));
}

// A finished heat reprinted without the console: the panels show one bus,
// but its stored touches count lengths, and so do the split distances.
TEST_F(ResultCompletionTest, AReprintWithoutTheConsoleKeepsTheDistancesOfTheStoredTouches)
{
    Touches(Swimmer(heat, 1, "Ash"), {30.10, 62.0});
    db.Exec("UPDATE Heat SET Finished = 1 WHERE ID = ?", {heat});
    // HighestStoredTouch reads the database, so the touches have to be stored before this call.
    // The 2 found there stands for two lengths although secondBus is false.
    const TTouchResult count = ComputeTouches({.distance = 100, .poolLength = 50, .mainBus = true,
                                               .secondBus = false, .heatFinished = true,
                                               .highestStoredTouch = HighestStoredTouch(db.sql(), heat)});
    // The count goes to the run store and to the panels alike, because Run() passes both to the
    // print run.
    runs.SetTouches(count.touches);
    runs.TouchesAtOneEnd = count.atOneEnd;
    panels.maxTouches = count.touches;
    Run();
    EXPECT_EQ(Rows("PrintIntermediates", "Distance, IntermediateTime"), QStringList({"50 m|30.10", "100 m|1:02.00"}));
}

TEST_F(ResultCompletionTest, SecondsModeWritesTotalSeconds)
{
    // The finish at 62.004 s reads 62.00 in both tables, where the default mode splits off the
    // minute and writes 1:02.00.
    settings.TimeInSecondsMode = true;
    Touches(Swimmer(heat, 1, "Ash"), {31.0, 62.004});
    Run();
    EXPECT_EQ(Rows("PrintIntermediates", "IntermediateTime"), QStringList({"31.00", "62.00"}));
    EXPECT_EQ(Rows("PrintResults", "EndTime"), QStringList("62.00"));
}

TEST_F(ResultCompletionTest, BackupAndButtonTimesOnlyForTheRunStoresHeat)
{
    const int lane = Swimmer(heat, 4, "Ash");
    Touches(lane, {31.0, 62.0});
    // Lanes is indexed by lane number, and the button times belong to touch 2, the finish. 62.10
    // and 62.30 give a backup time halfway between them, 1:02.20; the third button has no time and
    // stays NULL.
    TRunLane& stored = runs.Lanes[4];
    TRunLane::SetTouch(stored.ManualTime1, 2, At(62.10));
    TRunLane::SetTouch(stored.ManualTime2, 2, At(62.30));
    Run();
    EXPECT_EQ(Rows("PrintResults", "BackupTime, BTN1, BTN2, BTN3"), QStringList("1:02.20|1:02.10|1:02.30|NULL"));

    // The run store now names another heat, so its button times must not appear for this one.
    // Event mode still finds the lane: one row comes back, with all four fields NULL.
    runs.HeatID = heat + 100;
    Run(PrintMode::Event);
    EXPECT_EQ(Rows("PrintResults", "BackupTime, BTN1, BTN2, BTN3"), QStringList("NULL|NULL|NULL|NULL"));
}

TEST_F(ResultCompletionTest, RelayNamesNationsTakeoversAndGender)
{
    // Takes the place of the fixture's individual event. Event id, distance, relay count, heat,
    // start and the touch counts of run store and panels have to change together, or the run would
    // mix the two events.
    event.id = db.AddEvent(session, 2, 200, 4, "4x50m Free", "X", "FREE");
    event.distance = 200;
    event.relayCount = 4;
    heat = db.AddHeat(event.id, 1);
    Start(heat, kStart);
    runs.HeatID = heat;
    runs.SetTouches(4);
    panels.maxTouches = 4;
    const int team = db.Exec("INSERT INTO RelayTeam (TeamName, Gender) VALUES ('Mixers', 'X')");
    const char* nations[] = {"GER", "AUT", "GER", "AUT"};
    for (int position = 1; position <= 4; ++position) {
        const int swimmer = db.Exec("INSERT INTO Competitors (FirstName, LastName, Nation) VALUES (?, ?, ?)",
                                    {"F" + QString::number(position), "L" + QString::number(position),
                                     nations[position - 1]});
        // RelayPosition decides who is named at a takeover: touch n lists the swimmer at position
        // n + 1, so touch 4 has no name.
        db.Exec("INSERT INTO RelaySet (RelayID, CompID, RelayPosition) VALUES (?, ?, ?)", {team, swimmer, position});
    }
    const int lane = db.AddLane(heat, 1, true, QVariant(), team);
    Touches(lane, {30.0, 61.0, 92.0, 123.0});
    db.AddTime(lane, 1, At(30.2), "T", "T", "I", "V");   // pad released at the takeover
    db.AddTime(lane, 1, At(29.95), "B", "S", "N", "V");  // the next swimmer left early
    db.AddTime(lane, 2, At(61.3), "T", "S", "I", "V");   // no block time: a turn time stays

    Run();

    // Each nation is named once, and AUT comes before GER although the first swimmer is from GER.
    // At touch 1 the block time gives 29.95 - 30.0 = -0.05 and displaces the turn time; at touch 2
    // the turn time 61.3 - 61.0 = 0.30 remains.
    EXPECT_EQ(Rows("PrintResults", "Gender, Nation, Club"), QStringList("mixed|AUT GER|Mixers"));
    EXPECT_EQ(Rows("PrintIntermediates", "RelayNr, ReactionTime, TurnTime, CompetitorName"),
              QStringList({"1|-0.05|NULL|F2 L2", "2|NULL|0.30|F3 L3", "3|NULL|NULL|F4 L4", "4|NULL|NULL|NULL"}));
}

} // namespace

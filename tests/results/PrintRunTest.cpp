#include "ResultsFixture.h"

#include "database/CompetitionDatabase.h"
#include "foundations/KeDB.h"

namespace {

class PrintRunTest : public ResultsFixture {};

// The fixture heat as a referee signs it: ties within a hundredth share a
// place, lanes out of the race are absent, a corrected touch counts once.
TEST_F(PrintRunTest, HeatPrintsEachSwimmerOnceInPlaceOrder)
{
    Touches(Swimmer(heat, 1, "Ash"), {31.0, 62.004});
    Touches(Swimmer(heat, 2, "Berg"), {31.1, 62.008});
    Touches(Swimmer(heat, 3, "Cole"), {30.9, 62.15});
    Touches(Swimmer(heat, 4, "Dahl", "NOR", true, "DSQ"), {30.0, 60.0});
    Touches(Swimmer(heat, 5, "Eck", "NOR", false), {30.0, 61.0});
    Touches(Swimmer(heat, 6, "Falk"), {31.5});  // missed the final touch
    const int corrected = Swimmer(heat, 7, "Gran");
    Touches(corrected, {31.2, 63.0});
    db.AddTime(corrected, 2, At(63.5), "C", "S");

    EXPECT_EQ(Run(), 2);

    EXPECT_EQ(Rows("PrintResults", "LaneNr, Rank, EndTime, EndTimeInt, TimeChanged, LastName"),
              QStringList({"1|1|1:02.00|620040|T|Ash", "2|1|1:02.00|620080|T|Berg", "3|3|1:02.15|621500|T|Cole",
                           "7|4|1:03.50|635000|C|Gran"}));
    KeDB tables;
    tables.Connection = db.db();
    EXPECT_FALSE(tables.TableExists("PrintResultsTemp"));
    EXPECT_TRUE(tables.TableExists("PrintResultsOrderedByLane"));
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_TRUE(db.reported().isEmpty()) << db.reported().join('\n').toStdString();
}

TEST_F(PrintRunTest, SecondRunReplacesTheFirstAndLanesWithoutCompetitorPrintEmptyNames)
{
    Touches(Swimmer(heat, 1, "Ash"), {31.0, 62.0});
    Touches(db.AddLane(heat, 2, true), {31.0, 63.0});
    Touches(db.AddLane(heat, 3, true, 999), {31.0, 64.0});  // its competitor was deleted
    Run();
    Run();
    EXPECT_EQ(Rows("PrintResults", "ID, LaneNr, Rank, LastName"),
              QStringList({"1|1|1|Ash", "2|2|2|NULL", "3|3|3|NULL"}));
    EXPECT_EQ(Rows("PrintIntermediates", "COUNT(*)", "1"), QStringList({"6"}));
}

TEST_F(PrintRunTest, EventWithoutValidTimeLeavesEmptyTablesAndNoMessage)
{
    const int lane = Swimmer(heat, 1, "Ash");
    db.AddTime(lane, 2, At(62), "T", "S", "N", "I");
    EXPECT_LE(Run(PrintMode::Event), 0);  // only the start is valid
    EXPECT_TRUE(Rows("PrintResults", "ID").isEmpty());
    EXPECT_TRUE(Rows("PrintResultsOrderedByLane", "ID").isEmpty());
    EXPECT_TRUE(Rows("PrintIntermediates", "ID").isEmpty());
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_TRUE(db.reported().isEmpty());
}

// Across heats (and across midnight) places follow race times, not the
// finishing time of day; a heat without a valid start is not printed.
TEST_F(PrintRunTest, EventPlacesFollowRaceTimesAcrossHeats)
{
    Touches(Swimmer(heat, 1, "Ash"), {31.0, 64.0});
    const int late = db.AddHeat(event.id, 2);
    const int lateStart = 23 * 36000000 + 59 * 600000 + 30 * 10000;  // 23:59:30, finishing after midnight
    Start(late, lateStart);
    Touches(Swimmer(late, 1, "Berg"), {31.0, 61.0}, lateStart);
    Touches(Swimmer(late, 2, "Cole"), {31.0, 62.5}, lateStart);
    const int unstarted = db.AddHeat(event.id, 3);
    db.AddTime(db.AddLane(unstarted, 0, false), 0, At(600), "I", "R", "N", "I");
    Touches(Swimmer(unstarted, 1, "Dahl"), {31.0, 60.0}, At(600));

    Run(PrintMode::Event);

    EXPECT_EQ(Rows("PrintResults", "LastName, EndTime, Rank", "EndTimeInt"),
              QStringList({"Berg|1:01.00|1", "Cole|1:02.50|2", "Ash|1:04.00|3"}));
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(PrintRunTest, LaneOrderedTableHoldsThePanelsPlaces)
{
    Touches(Swimmer(heat, 3, "Cole"), {31.0, 62.0});
    Touches(Swimmer(heat, 1, "Ash"), {31.0, 63.0});
    Touches(Swimmer(heat, 2, "Berg"), {31.0, 64.0});
    panels.places[1] = 2;
    panels.places[2] = -1;
    panels.places[3] = 1;
    Run();
    EXPECT_EQ(Rows("PrintResultsOrderedByLane", "LaneNr, Rank, EndTime"),
              QStringList({"3|1|1:02.00", "1|2|1:03.00", "2|0|1:04.00"}));
}

// A printout from the menu runs on the selected event of the program's file:
// the menu item chooses the run's heat or the whole event, the tables are
// refreshed out of the navigation's sight, and the report follows unless a
// report designer asked for the work tables only.
TEST_F(PrintRunTest, TheMenuItemChoosesTheRowsAndWhetherTheReportFollows)
{
    Touches(Swimmer(heat, 1, "Ash"), {31.0, 62.0});
    const int other = db.AddHeat(event.id, 2);
    Start(other, kStart);
    Touches(Swimmer(other, 1, "Berg"), {31.0, 61.0});
    CompetitionDatabase file(TUsedDatabaseSetting{}, texts, [](const QString&) {});
    ASSERT_TRUE(file.LoadDatabase(db.path()));

    struct Case {
        TPrintRequest request;
        QStringList printed;
        int reports;
    };
    const Case cases[] = {
        {TPrintRequest::CurrentEvent, {"Berg", "Ash"}, 1},
        {TPrintRequest::CurrentHeat, {"Ash"}, 1},
        {TPrintRequest::EventDesigner, {"Berg", "Ash"}, 0},
        {TPrintRequest::TeamEventDesigner, {"Berg", "Ash"}, 0},
        {TPrintRequest::HeatDesigner, {"Ash"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.request));
        int reports = 0;
        int quietSteps = 0;
        QStringList printed;
        TResultPrintout printout{&file,
                                 runs,
                                 panels,
                                 settings,
                                 texts,
                                 [this](const QString& text) { failures << text; },
                                 [&quietSteps](const std::function<void()>& step) {
                                     ++quietSteps;
                                     step();
                                 },
                                 [&](TPrintRun&) {
                                     ++reports;
                                     printed = Rows("PrintResults", "LastName", "Rank");
                                 },
                                 {}};
        printout.Print(c.request);
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(quietSteps, 1);
        EXPECT_EQ(Rows("PrintResults", "LastName", "Rank"), c.printed);
        if (c.reports) {
            EXPECT_EQ(printed, c.printed);
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();

    // Nothing to print without an open database, or without a selected event.
    TResultPrintout nothing{nullptr, runs, panels, settings, texts, [this](const QString& text) { failures << text; },
                            {}, {}, {}};
    nothing.Print(TPrintRequest::CurrentEvent);
    file.EventADOTable.close();
    nothing.database = &file;
    nothing.Print(TPrintRequest::CurrentEvent);
    EXPECT_EQ(failures, QStringList({"Nothing to print: no database is open.", "Nothing to print: no event is selected."}));
}

TEST(ResultRankingTest, TiesWithinAHundredthShareAPlace)
{
    EXPECT_EQ(ResultRanking({620040, 620080, 621500}), std::vector<int>({1, 1, 3}));
    EXPECT_EQ(ResultRanking({620000, 620099, 620100, 620100, 630000}), std::vector<int>({1, 1, 3, 3, 5}));
    EXPECT_TRUE(ResultRanking({}).empty());
}

} // namespace

// The navigation and the heat load as the program core holds them, with no
// window and no widget: the real navigation on a competition file, the lane
// panels as plain fakes, the window as a stand-in that keeps what the
// navigation shows, and recording fakes for the parts beside it.

#include "database/navigation/NavigationControl.h"

#include "database/CompetitionDatabase.h"
#include "foundations/MainTexts.h"
#include "foundations/Runs.h"
#include "race/LaneRefresh.h"
#include "settings/Settings.h"
#include "tests/support/FakeRaceLane.h"
#include "tests/support/NavigationViewStandIn.h"
#include "tests/support/RecordingNeighbours.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TemporaryCompetitionDb.h"
#include "timing/ConsoleCommands.h"

#include <QObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using testsupport::FakeRaceLane;
using testsupport::NavigationViewStandIn;

// The competition database (not open), the navigation over lane panels 0 to
// 32 (lanes 1 to numberOfLanes in use) with its change handlers attached,
// and the fakes beside it, as the start-up puts them together. An unexpected
// message box fails the test. A second rig on the same file is the next
// program start.
struct NavigationRig {
    testsupport::ScriptedMessageBox boxes;
    QStringList databaseLog;
    TMainTexts texts;
    TSettings settings;
    std::unique_ptr<CompetitionDatabase> database;
    std::array<FakeRaceLane, RunLaneCount> lanes {};
    testsupport::RecordingNeighbours fakes;
    NavigationViewStandIn* view = nullptr;
    std::unique_ptr<TNavigationControl> navigation;

    explicit NavigationRig(int numberOfLanes = 8)
    {
        settings.NumberOfLanes = numberOfLanes;
        settings.CountLanesFrom = 1;
        for (int n = 0; n < RunLaneCount; ++n)
            lanes[static_cast<size_t>(n)].enabled = false;
        database = std::make_unique<CompetitionDatabase>(
            TUsedDatabaseSetting {}, texts, [this](const QString& line) { databaseLog << line; });
        auto standIn = std::make_unique<NavigationViewStandIn>();
        view = standIn.get();
        navigation = std::make_unique<TNavigationControl>(std::move(standIn), *database, settings, fakes.neighbours(),
            [this](int lane) -> TRaceLane* {
                return lane >= 0 && lane < RunLaneCount ? &lanes[static_cast<size_t>(lane)] : nullptr;
            });
        navigation->AttachHandlers(true);
        // As the window does when a database is opened or released.
        database->onResetNavigation = [this] {
            navigation->Navigator().ResetCurrentIds();
            view->SetCurrentIds({ -1, -1, -1, -1 });
            view->loadedLanesHeatId = -1;
            view->reloadLanes = false;
        };
        // The heat load's refresh of the lane panels is race control's own.
        fakes.race.onUpdateAllLanes = [this] {
            for (int n = this->settings.CountLanesFrom; n < this->settings.CountLanesFrom + this->settings.NumberOfLanes; ++n)
                RefreshLanePanel(view->runs, n, lanes[static_cast<size_t>(n)], this->settings);
        };
    }
    ~NavigationRig()
    {
        navigation.reset();
        database.reset();
    }

    int Id(platform::DataSet& table) { return table.field("ID").asInteger(); }
    FakeRaceLane& Lane(int n) { return lanes[static_cast<size_t>(n)]; }
    // The operator picks an item of a level's list.
    void Pick(TNavLevel level, int position)
    {
        view->SelectLevelPosition(level, position);
        navigation->ComboChange(level);
    }
    std::vector<TNavLevel> EditedLevels() const
    {
        std::vector<TNavLevel> levels;
        for (const auto& edit : fakes.editors.edited)
            levels.push_back(edit.first);
        return levels;
    }
};

using testsupport::TwoMeetsFile;

// Every level's list, the moves through them (over an event's end and back),
// the picks, the ids the rest of the program reads, and a running heat that
// locks the meet and asks to be ended before another heat.
TEST(NavigationOnTheCore, ListsMovesPicksAndTheLockOfARunningHeat)
{
    TwoMeetsFile file;
    NavigationRig rig;
    NavigationViewStandIn& view = *rig.view;
    ASSERT_TRUE(rig.database->LoadDatabase(file.f.path()));
    EXPECT_EQ(view.LevelItemCount(TNavLevel::Meet), 2);
    EXPECT_EQ(view.Shown(TNavLevel::Meet), "Alpha NOR");
    EXPECT_EQ(view.Shown(TNavLevel::Heat), "1. Heat 1");
    EXPECT_EQ(view.heatCount, "2");
    EXPECT_EQ(view.moveItems[0], std::make_pair(true, false)); // next meet, no prior one

    rig.navigation->Next(TNavLevel::Heat);
    rig.navigation->Next(TNavLevel::Heat); // over into the next event
    EXPECT_EQ(rig.Id(rig.database->HeatADOTable), file.h21);
    EXPECT_EQ(view.Shown(TNavLevel::Event), "2. 200m Back female");
    rig.navigation->Previous(TNavLevel::Heat); // back to the last heat of the first event
    EXPECT_EQ(rig.Id(rig.database->HeatADOTable), file.h12);

    rig.Pick(TNavLevel::Meet, 1);
    EXPECT_EQ(rig.Id(rig.database->HeatADOTable), file.hB);
    EXPECT_EQ(view.Shown(TNavLevel::Session), "1. Only");
    rig.navigation->Previous(TNavLevel::Meet);
    EXPECT_EQ(rig.Id(rig.database->MeetADOTable), file.meetA);
    rig.Pick(TNavLevel::Event, 1);
    rig.Pick(TNavLevel::Heat, 1);
    EXPECT_EQ(rig.Id(rig.database->HeatADOTable), file.h22);
    EXPECT_EQ(view.CurrentId(TNavLevel::Heat), file.h22);
    EXPECT_EQ(view.lastIds[TNavLevel::Heat], file.h22);
    // The lists and positions as the parts that follow the navigation read them
    const TNavigationControl& navigation = *rig.navigation;
    EXPECT_EQ(navigation.MeetIDs(), (std::vector<int> { file.meetA, file.meetB }));
    EXPECT_EQ(navigation.SessionIDs(), (std::vector<int> { file.s1, file.s2 }));
    EXPECT_EQ(navigation.EventIDs(), (std::vector<int> { file.e1, file.e2 }));
    EXPECT_EQ(navigation.HeatIDs(), (std::vector<int> { file.h21, file.h22 }));
    EXPECT_EQ(std::vector<int>({ navigation.MeetIndex(), navigation.SessionIndex(), navigation.EventIndex(),
                  navigation.HeatIndex() }),
        (std::vector<int> { 0, 0, 1, 1 }));

    // A heat runs: meet and session stay, the heat asks to end it first
    view.state = TControllerState::RunningHeat;
    int endAsked = 0;
    rig.fakes.race.onEndHeat = [&] { ++endAsked; }; // the operator declines
    rig.Pick(TNavLevel::Meet, 1);
    EXPECT_EQ(view.LevelPosition(TNavLevel::Meet), 0);
    EXPECT_EQ(rig.Id(rig.database->MeetADOTable), file.meetA);
    rig.Pick(TNavLevel::Heat, 0);
    EXPECT_EQ(endAsked, 1);
    EXPECT_EQ(view.LevelPosition(TNavLevel::Heat), 1);
    EXPECT_EQ(rig.Id(rig.database->HeatADOTable), file.h22);
    view.state = TControllerState::RaceStopped;
}

// The next start returns to the heat chosen last and loads it once.
TEST(NavigationOnTheCore, TheNextStartReturnsToTheLastHeatAndLoadsItOnce)
{
    TwoMeetsFile file;
    std::array<int, NavLevelCount> last {};
    {
        NavigationRig rig;
        ASSERT_TRUE(rig.database->LoadDatabase(file.f.path()));
        rig.Pick(TNavLevel::Event, 1);
        rig.Pick(TNavLevel::Heat, 1);
        for (int level = 0; level < NavLevelCount; ++level)
            last[static_cast<size_t>(level)] = rig.view->lastIds[static_cast<TNavLevel>(level)];
    }
    EXPECT_EQ(last, (std::array<int, NavLevelCount> { file.meetA, file.s1, file.e2, file.h22 }));

    NavigationRig again;
    again.navigation->AttachHandlers(false);
    ASSERT_TRUE(again.database->LoadDatabase(file.f.path()));
    again.navigation->AttachHandlers(true);
    again.view->log.clear();
    again.navigation->ReturnTo(last);
    again.view->loadedLanesHeatId = -1;
    again.navigation->LanesDataSourceDataChange(QStringLiteral("TForm1"));
    EXPECT_EQ(again.view->Loads(), 1);
    EXPECT_EQ(again.Id(again.database->HeatADOTable), file.h22);
    EXPECT_EQ(again.view->Shown(TNavLevel::Event), "2. 200m Back female");
    EXPECT_EQ(again.view->Shown(TNavLevel::Heat), "2. Heat 2");
    EXPECT_EQ(again.view->runs.HeatID, file.h22);
}

// A meet without sessions, reached from a full one: no warning for an event
// that does not exist yet, and every level shows the new meet's default rows.
TEST(NavigationOnTheCore, MovingToAnEmptyMeetLandsOnItsDefaultsWithoutAWarning)
{
    testsupport::TemporaryCompetitionDb f;
    testsupport::TwoMeetsData data(f);
    const int empty = f.AddMeet("Charlie", "SWE", "2026-03-01");
    f.db().close();
    NavigationRig rig; // an unexpected message box fails the test
    ASSERT_TRUE(rig.database->LoadDatabase(f.path()));
    ASSERT_EQ(rig.view->LevelItemCount(TNavLevel::Meet), 3);
    const int position = static_cast<int>(rig.view->items[0].indexOf("Charlie SWE"));
    ASSERT_GE(position, 0);

    rig.Pick(TNavLevel::Meet, position);

    EXPECT_EQ(rig.Id(rig.database->MeetADOTable), empty);
    EXPECT_EQ(rig.view->Shown(TNavLevel::Meet), "Charlie SWE");
    EXPECT_EQ(rig.view->Shown(TNavLevel::Session), "1. Unnamed session");
    EXPECT_EQ(rig.view->Shown(TNavLevel::Event), "1. Unknown swim style");
    EXPECT_EQ(rig.view->Shown(TNavLevel::Heat), "1. Heat 1");
    EXPECT_EQ(rig.view->runs.HeatID, rig.Id(rig.database->HeatADOTable));
    EXPECT_TRUE(rig.boxes.shown().empty());
}

// Adding an event or a heat takes up only the new rows, never the first rows
// of the tables read again on the way.
TEST(NavigationOnTheCore, AddedEventAndHeatTakeUpOnlyTheNewRows)
{
    TwoMeetsFile file;
    NavigationRig rig;
    ASSERT_TRUE(rig.database->LoadDatabase(file.f.path()));
    rig.Pick(TNavLevel::Event, 1);
    rig.Pick(TNavLevel::Heat, 1);
    ASSERT_EQ(rig.Id(rig.database->HeatADOTable), file.h22);
    const auto logOf = [&rig](const std::function<void()>& action) {
        rig.view->log.clear();
        action();
        return rig.view->log.join('\n');
    };
    const auto mentions = [](const QString& text, const char* what, int id) {
        return text.contains(QRegularExpression(QStringLiteral("%1:%2\\b").arg(QLatin1String(what)).arg(id)));
    };

    const QString heatAdded = logOf([&] { rig.navigation->InsertNewHeat(); });
    EXPECT_FALSE(mentions(heatAdded, "HeatID", file.h21)) << heatAdded.toStdString();
    EXPECT_EQ(heatAdded.count("LanesDataSourceDataChange: "), 1);
    EXPECT_EQ(rig.view->Shown(TNavLevel::Heat), "3. Heat 3");
    EXPECT_EQ(rig.view->runs.HeatID, rig.Id(rig.database->HeatADOTable));

    const QString eventAdded = logOf([&] { rig.navigation->InsertNewEvent(); });
    EXPECT_FALSE(mentions(eventAdded, "EventID", file.e1)) << eventAdded.toStdString();
    EXPECT_FALSE(mentions(eventAdded, "HeatID", file.h11)) << eventAdded.toStdString();
    EXPECT_EQ(rig.view->Shown(TNavLevel::Event), "3. Unknown swim style");
    EXPECT_EQ(rig.view->Shown(TNavLevel::Heat), "1. Heat 1");
    EXPECT_EQ(rig.view->runs.HeatID, rig.Id(rig.database->HeatADOTable));
}

TEST(NavigationOnTheCore, NewDatabaseGetsADefaultMeetDownToTheLanes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("new.tdb");
    ASSERT_TRUE(testsupport::copyCompetitionTemplate(path));
    NavigationRig rig;
    ASSERT_TRUE(rig.database->LoadDatabase(path));
    EXPECT_EQ(rig.view->Shown(TNavLevel::Meet), "No meet name ");
    EXPECT_EQ(rig.view->Shown(TNavLevel::Session), "1. Unnamed session");
    EXPECT_EQ(rig.view->Shown(TNavLevel::Event), "1. Unknown swim style");
    EXPECT_EQ(rig.view->Shown(TNavLevel::Heat), "1. Heat 1");
    for (int lane = 1; lane <= 8; ++lane) {
        EXPECT_NE(rig.Lane(lane).laneId, 0) << lane;
        EXPECT_TRUE(rig.Lane(lane).enabled) << lane;
    }
    EXPECT_EQ(rig.Lane(9).laneId, 0);
    // A session without times and no simulator: touch pads at the turn end only
    EXPECT_FALSE(rig.Lane(0).mainBus);
    EXPECT_EQ(rig.view->touches, "1");
    EXPECT_EQ(rig.view->runs.HeatID, rig.Id(rig.database->HeatADOTable));
}

// A new level comes with the levels below it and its editor; the busy cursor
// shows while it is written.
TEST(NavigationOnTheCore, AddedMeetComesWithItsLevelsAndTheEditor)
{
    TwoMeetsFile file;
    NavigationRig rig;
    ASSERT_TRUE(rig.database->LoadDatabase(file.f.path()));
    rig.navigation->AddLevel(TNavLevel::Meet, nullptr);
    EXPECT_EQ(rig.view->Shown(TNavLevel::Meet), "No meet name ");
    EXPECT_EQ(rig.view->Shown(TNavLevel::Session), "1. Unnamed session");
    EXPECT_EQ(rig.view->Shown(TNavLevel::Event), "1. Unknown swim style");
    EXPECT_EQ(rig.view->Shown(TNavLevel::Heat), "1. Heat 1");
    EXPECT_EQ(rig.EditedLevels(), std::vector<TNavLevel>({ TNavLevel::Meet }));
    EXPECT_EQ(rig.view->busy, QList<bool>({ true, false }));
    // The new heat has its lanes
    EXPECT_NE(rig.Lane(8).laneId, 0);

    rig.navigation->AddLevel(TNavLevel::Heat, nullptr);
    EXPECT_EQ(rig.view->Shown(TNavLevel::Heat), "2. Heat 2");
    EXPECT_EQ(rig.view->LevelItemCount(TNavLevel::Heat), 2);
    rig.navigation->AddLevel(TNavLevel::Session, nullptr);
    EXPECT_EQ(rig.view->Shown(TNavLevel::Session), "2. Unnamed session");
    EXPECT_EQ(rig.EditedLevels(), std::vector<TNavLevel>({ TNavLevel::Meet, TNavLevel::Heat, TNavLevel::Session }));
}

// A finished heat of a 4-lane pool: an individual event with two swimmers, and
// a relay event whose heat has a relay team. Lane rows: 3 is missing, 2 twice.
// The heat load repairs the rows to match the pool, puts the entries and the
// stored times on the panels and restores the run.
TEST(NavigationOnTheCore, HeatLoadMatchesTheRowsToThePoolAndRestoresTheRun)
{
    testsupport::FinishedHeatFile file;
    testsupport::TemporaryCompetitionDb& f = file.f;
    const int heat = file.heat, lane2 = file.lane2, duplicate = file.duplicate, start = file.start;

    NavigationRig rig(4);
    NavigationViewStandIn& view = *rig.view;
    ASSERT_TRUE(rig.database->LoadDatabase(f.path()));

    ASSERT_TRUE(f.db().open());
    // Lane rows repaired: lane 3 created (off: nobody swims in it in a heat
    // with a start list), one lane 2 left, the one without times gone
    EXPECT_EQ(f.Int("SELECT COUNT(*) FROM Lanes WHERE HeatID = ? AND LaneNr = 2", { heat }), 1);
    EXPECT_EQ(f.Int("SELECT ID FROM Lanes WHERE HeatID = ? AND LaneNr = 2", { heat }), lane2);
    EXPECT_EQ(f.Int("SELECT COUNT(*) FROM Lanes WHERE ID = ?", { duplicate }), 0);
    EXPECT_EQ(f.Int("SELECT Enabled FROM Lanes WHERE HeatID = ? AND LaneNr = 3", { heat }), 0);

    EXPECT_EQ(rig.Lane(1).competitorName, "Ola Nordmann");
    EXPECT_EQ(rig.Lane(1).clubNation, "SK Bris, NOR");
    EXPECT_EQ(rig.Lane(2).competitorName, "Jan van Dijk");
    EXPECT_EQ(rig.Lane(3).competitorName, " ");
    EXPECT_FALSE(rig.Lane(4).enabled);
    EXPECT_EQ(rig.Lane(4).status, LaneStatus::DNS);
    EXPECT_EQ(rig.Lane(1).status, LaneStatus::None);
    EXPECT_EQ(rig.Lane(2).laneId, lane2);

    // Stored times restored: touches, the start reaction, the finished heat
    EXPECT_EQ(view.runs.StartTime, start);
    EXPECT_TRUE(view.runs.Finished);
    EXPECT_EQ(view.runs.Touches, 4); // 100 m in a 25 m pool with both buses
    EXPECT_EQ(view.touches, "4");
    EXPECT_EQ(view.runs.Lanes[1].TouchCount, 4);
    EXPECT_EQ(view.runs.Lanes[1].TouchpadTime[3], start + 520000);
    EXPECT_EQ(view.runs.Lanes[1].ManualTime1[3], start + 520020);
    EXPECT_EQ(view.runs.Lanes[2].TouchCount, 2);
    EXPECT_EQ(rig.Lane(1).touches, 4);
    EXPECT_EQ(rig.Lane(2).touches, 2);
    EXPECT_EQ(rig.Lane(1).startDiff[0], 6700);
    EXPECT_EQ(rig.Lane(2).startDiff[0], -100);
    EXPECT_TRUE(rig.Lane(2).startDiffHighlight[0]);
    EXPECT_FALSE(rig.Lane(1).startDiffHighlight[0]);
    EXPECT_TRUE(view.FalseStartEnabled());
    EXPECT_FALSE(view.EndHeatEnabled());

    // The relay event: team name and members' nations
    rig.Pick(TNavLevel::Event, 1);
    EXPECT_EQ(view.Shown(TNavLevel::Event), "2. 4x100m Medley mixed");
    EXPECT_EQ(rig.Lane(3).competitorName, "Bris I");
    // one nation per member
    EXPECT_EQ(rig.Lane(3).clubNation, "NOR, NOR, NOR, NOR");
    EXPECT_EQ(view.distance, "4x100");
    EXPECT_EQ(view.runs.Touches, 16);
    EXPECT_EQ(view.runs.StartTime, -1);
}

// With the console operational the heat load tells it the lanes that change
// their mode and the race state, and sends the restored reaction to the video line.
// A heat imported from a pool numbered 0 to 9 into a program that shows lanes
// 1 to 8: its load says which entries lie outside and where the first lane is set.
TEST(NavigationOnTheCore, AHeatWithEntriesOutsideTheShownLanesSaysSo)
{
    testsupport::TemporaryCompetitionDb f;
    const int session = f.AddSession(f.AddMeet("City Games", "NOR", "2026-06-01"), 1, "Finals", "SCM");
    const int heat = f.AddHeat(f.AddEvent(session, 1, 100, 1, "100m Freestyle", "M"), 1);
    for (int lane = 0; lane <= 9; ++lane)
        f.AddLane(heat, lane, true,
                  f.Exec("INSERT INTO Competitors (FirstName, LastName) VALUES ('Swimmer', ?)", { QString::number(lane) }));
    f.db().close();

    NavigationRig rig(8);
    ASSERT_TRUE(rig.database->LoadDatabase(f.path()));
    EXPECT_EQ(rig.Lane(1).competitorName, "Swimmer 1");
    const QStringList& messages = rig.view->messageLines;
    ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages[0].startsWith("2 entries lie outside the lanes shown (1 to 8) and will not be shown, timed or "
                                       "ranked: lane 0 Swimmer 0; lane 9 Swimmer 9."))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("\"First lane on bus (finish, main)\" (now lane 1)"));
}

TEST(NavigationOnTheCore, ConsoleHearsTheLaneModesAndTheRaceState)
{
    testsupport::TemporaryCompetitionDb f;
    const int heat = f.AddHeat(f.AddEvent(f.AddSession(f.AddMeet("M", "NOR"), 1), 1), 1);
    f.AddLane(heat, 1, true);
    f.AddLane(heat, 2, false);
    const int other = f.AddHeat(f.Int("SELECT EventID FROM Heat WHERE ID = ?", { heat }), 2, true);
    const int lane = f.AddLane(other, 1, true);
    f.AddLane(other, 2, true);
    f.AddTime(lane, 0, 1000, "I", "R");
    f.AddTime(lane, 0, 7500, "B", "S");
    f.AddTime(lane, 1, 300000, "T");
    f.db().close();

    NavigationRig rig(2);
    rig.view->comState = TComState::Operational;
    rig.view->state = TControllerState::RaceStopped;
    rig.fakes.console.operational = true;
    rig.Lane(2).enabled = true;
    ASSERT_TRUE(rig.database->LoadDatabase(f.path()));
    // Heat 1 without times: lane 2 switched off, ready once
    EXPECT_TRUE(rig.fakes.console.lines.contains(ConsoleCommands::LaneMode(2, false)));
    EXPECT_EQ(rig.fakes.console.lines.count(ConsoleCommands::ReadyForStart()), 1);
    EXPECT_EQ(rig.view->state, TControllerState::ReadyForStart);

    rig.fakes.console.lines.clear();
    rig.navigation->Next(TNavLevel::Heat); // the finished heat 2
    // lane 2 on, stop the finished heat, the restored reaction to the video line
    EXPECT_EQ(rig.fakes.console.lines, QList<QByteArray>({ ConsoleCommands::LaneMode(2, true),
                                           ConsoleCommands::StopRace(), ConsoleCommands::StartDifference(1, 0, 6500) }));
    EXPECT_EQ(rig.view->state, TControllerState::RaceStopped);
}

// A heat whose start is stored but not its end runs again when loaded: the
// race buttons are on, the navigation is locked, and another heat is not
// loaded before the running one has been ended.
TEST(NavigationOnTheCore, AStartedHeatRunsAgainAndLocksTheNavigation)
{
    testsupport::TemporaryCompetitionDb f;
    const int event = f.AddEvent(f.AddSession(f.AddMeet("M", "NOR"), 1), 1);
    const int heat = f.AddHeat(event, 1);
    const int lane = f.AddLane(heat, 1, true);
    f.AddLane(heat, 2, true);
    const int next = f.AddHeat(event, 2);
    f.AddLane(next, 1, true);
    f.AddLane(next, 2, true);
    f.AddTime(lane, 0, 36000000, "I", "R");
    f.AddTime(lane, 1, 36300000, "T");
    f.db().close();

    NavigationRig rig(2);
    rig.view->comState = TComState::Operational;
    rig.view->state = TControllerState::RaceStopped;
    rig.fakes.console.operational = true;
    ASSERT_TRUE(rig.database->LoadDatabase(f.path()));
    EXPECT_EQ(rig.view->runs.StartTime, 36000000);
    EXPECT_FALSE(rig.view->runs.Finished);
    EXPECT_EQ(rig.view->state, TControllerState::RunningHeat);
    EXPECT_FALSE(rig.fakes.console.lines.contains(ConsoleCommands::ReadyForStart()));
    EXPECT_TRUE(rig.view->FalseStartEnabled());
    EXPECT_TRUE(rig.view->EndHeatEnabled());
    EXPECT_EQ(rig.fakes.race.calls.filter(QStringLiteral("Navigation")), QStringList { "DisableNavigation" });

    int endAsked = 0;
    rig.fakes.race.onEndHeat = [&] { ++endAsked; }; // the operator declines
    rig.navigation->Next(TNavLevel::Heat);
    EXPECT_EQ(endAsked, 1);
    EXPECT_EQ(rig.Id(rig.database->HeatADOTable), heat);
    EXPECT_EQ(rig.view->LevelPosition(TNavLevel::Heat), 0);
    EXPECT_EQ(rig.view->runs.HeatID, heat);
}

} // namespace

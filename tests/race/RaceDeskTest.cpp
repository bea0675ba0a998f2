// What race control does at the desk besides timing, with no window: the
// start differences the lane panels' timers ask for, and the heat's printout
// on the console's printer. The window and the parts beside it are a
// stand-in that records; the lane panels are plain fakes.

#include "boards/BoardHub.h"
#include "database/CompetitionDatabase.h"
#include "foundations/KeLog.h"
#include "foundations/MainTexts.h"
#include "race/RaceController.h"
#include "race/RaceParts.h"
#include "race/RaceView.h"
#include "settings/Settings.h"
#include "tests/support/FakeRaceLane.h"
#include "tests/support/RecordingNeighbours.h"
#include "tests/support/TemporaryCompetitionDb.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using testsupport::FakeRaceLane;

constexpr int T0 = 10 * kTimeHour;

class DeskStandIn final : public TRaceView, public TRaceParts {
public:
    std::array<FakeRaceLane, RunLaneCount> lanes {};
    testsupport::RecordingConsoleLink console;
    TBoardHub hub;
    testsupport::RecordingBoardDriver* board = nullptr;
    testsupport::RecordingDisplayOutputs displays;
    testsupport::RecordingCameras cameras;
    testsupport::RecordingHandOver handOver;
    testsupport::RecordingHandTimer handTimer;
    bool portOpen = false;
    bool skorvid = false;
    QList<int> standardLayoutAfter;

    DeskStandIn() { board = &hub.Add(std::make_unique<testsupport::RecordingBoardDriver>()); }

    TRaceLane* Lane(int lane) override { return &lanes[static_cast<size_t>(lane)]; }
    void EnableFalseStart(bool) override {}
    void EnableEndHeat(bool) override {}
    void ShowRaceState(const QString&) override {}
    void ShowRunTime(const QString&) override {}
    void ShowTouches(const QString&) override {}
    void LockNavigation(bool) override {}
    void TakeBackHeatChange() override {}
    void NextHeat() override {}
    void GoToHeat(const std::array<int, 4>&) override {}
    std::array<int, 2> CurrentMeetAndSession() const override { return { 0, 0 }; }
    bool CurrentEventStroke(QString&, int&) const override { return false; }
    void BusesApplied(bool) override {}
    std::optional<int> ChooseLaneEntry(bool, int) override { return std::nullopt; }
    void ReloadLanes(bool) override {}
    void ReplaceWithManual(int) override {}
    void ShowNote(const QString&) override {}
    void TimeRowStored(int, char) override {}

    TConsoleLink& Console() override { return console; }
    bool ConsolePortOpen() const override { return portOpen; }
    TBoardDriver& Boards() override { return hub; }
    TDisplayOutputs& Displays() override { return displays; }
    THeatHandOver& HandOver() override { return handOver; }
    THandTimerLink& HandTimer() override { return handTimer; }
    TCameraNeighbour& Cameras() override { return cameras; }
    void SendHeatToDevices() override {}
    void ClearDisplayBoards() override {}
    void SendCurrentStatusToSplash() override {}
    bool SkorvidInUse() const override { return skorvid; }
    void StartLaneOrientedLayout() override {}
    void SwitchToStandardLayoutAfter(int milliseconds) override { standardLayoutAfter << milliseconds; }
    void ShowLaneCompetitor(int) override {}
    bool DayTimeRefreshActive() const override { return false; }
    bool VideoPortOpen() const override { return false; }
    void WriteVideoLog(const QString&) override {}
};

// Event 7, 100 m of a stroke, heat 3 on lanes 1 to 4 of a competition file,
// opened as the program opens it; race control on the stand-in.
class RaceDesk : public ::testing::Test {
protected:
    explicit RaceDesk(const char* stroke = "FREE")
    {
        const int meet = file.AddMeet("Meet");
        const int session = file.AddSession(meet, 1);
        const int event = file.AddEvent(session, 7, 100, 1, "Race", "M", stroke);
        const int heat = file.AddHeat(event, 3);
        for (int n = 1; n <= 4; ++n)
            laneIds << file.AddLane(heat, n);
        file.db().close();
        database = std::make_unique<CompetitionDatabase>(TUsedDatabaseSetting {}, texts,
            [this](const QString& line) { log << line; });
        EXPECT_TRUE(database->LoadDatabase(file.path()));
        race = std::make_unique<TRaceController>(settings, texts, database, errorText, logFile,
            [this](const QString& line) { log << line; });
        settings.NumberOfLanes = 4;
        settings.CountLanesFrom = 1;
        for (int n = 1; n <= 4; ++n)
            window.lanes[static_cast<size_t>(n)].laneId = laneIds[n - 1];
        race->Attach(window, window);
        race->Runs.HeatID = heat;
        race->Runs.Touches = 2;
    }
    ~RaceDesk() override { race->Detach(); }

    // The run started at T0; the lane's block left `reaction` later.
    void startWithReaction(int lane, int reaction)
    {
        race->Runs.StartTime = T0;
        race->ControllerState = TControllerState::RunningHeat;
        TRunLane::SetChangeover(race->Runs.Lane(lane)->BlockTime, 0, T0 + reaction);
    }

    testsupport::TemporaryCompetitionDb file;
    QList<int> laneIds;
    TSettings settings;
    TMainTexts texts;
    KeLog logFile;
    QString errorText;
    QStringList log;
    std::unique_ptr<CompetitionDatabase> database;
    DeskStandIn window;
    std::unique_ptr<TRaceController> race;
};

// --- start differences --------------------------------------------------------------------

// The reaction of lane 2, cut to the start blocks' hundredths, goes to its
// panel, to the console (for the video), into the run store and to the boards.
TEST_F(RaceDesk, AReactionGoesToThePanelTheConsoleTheRunAndTheBoards)
{
    startWithReaction(2, 6570);
    FakeRaceLane& lane = window.lanes[2];
    lane.diffTimerMain = true;
    race->StartDifferenceTimerFired(2, false);

    EXPECT_FALSE(lane.diffTimerMain);
    EXPECT_EQ(lane.startDiff[0], 6500);
    EXPECT_FALSE(lane.startDiffHighlight[0]);
    ASSERT_EQ(window.console.lines.size(), 1);
    EXPECT_TRUE(window.console.lines[0].startsWith("DTVM02000")) << window.console.lines[0].toStdString();
    EXPECT_EQ(TRunLane::Changeover(race->Runs.Lane(2)->ForceTime, 0), 6500);
    EXPECT_TRUE(window.board->calls.contains("StartDifference lane=2 touch=0 difference=6500"));
    EXPECT_TRUE(log.contains("StartDiffTimeMainTimer Lanenumber:2"));
    // "Display mode" 0: the display software keeps its layout.
    EXPECT_TRUE(window.standardLayoutAfter.isEmpty());
}

TEST_F(RaceDesk, AFalseStartIsHighlightedAndAShownDifferenceIsNotSentAgain)
{
    startWithReaction(3, -1200);
    race->StartDifferenceTimerFired(3, false);
    EXPECT_EQ(window.lanes[3].startDiff[0], -1200);
    EXPECT_TRUE(window.lanes[3].startDiffHighlight[0]);
    EXPECT_EQ(window.console.lines.size(), 1);

    // Fired again: the panel keeps its highlighted difference, only the boards hear it.
    window.board->calls.clear();
    window.lanes[3].startDiff[0] = 0;
    race->StartDifferenceTimerFired(3, false);
    EXPECT_EQ(window.lanes[3].startDiff[0], 0);
    EXPECT_EQ(window.console.lines.size(), 1);
    EXPECT_EQ(window.board->calls, QStringList { "StartDifference lane=3 touch=0 difference=-1200" });
}

// With the display software in its rank-ordered mode, it goes back to its
// standard layout once the reaction has been shown ("Display time" less the
// timing window of the start blocks).
TEST_F(RaceDesk, TheDisplaySoftwareReturnsToItsStandardLayoutAfterAReaction)
{
    settings.DisplayMode = 1;
    settings.DisplayTime = 50000;
    settings.TimingWindowStartBlocks = 20000;
    window.skorvid = true;
    startWithReaction(1, 7000);
    race->StartDifferenceTimerFired(1, false);
    EXPECT_EQ(window.standardLayoutAfter, QList<int> { 3000 });

    // Not while the library is not in use, nor in a lane-ordered mode.
    for (const auto& [inUse, mode] : { std::pair(false, 1), std::pair(true, 2) }) {
        window.standardLayoutAfter.clear();
        window.skorvid = inUse;
        settings.DisplayMode = mode;
        race->StartDifferenceTimerFired(1, false);
        EXPECT_TRUE(window.standardLayoutAfter.isEmpty()) << inUse << " " << mode;
    }
}

// A lane with all its touches only moves the block gauges of the ends it does
// not highlight; a timer of no lane changes nothing.
TEST_F(RaceDesk, AFinishedLaneMovesItsGaugesAndAWrongLaneIsLogged)
{
    startWithReaction(4, 6000);
    FakeRaceLane& lane = window.lanes[4];
    lane.touches = 2;
    lane.startDiffHighlight = { false, true };
    race->StartDifferenceTimerFired(4, true);
    EXPECT_EQ(lane.gaugeSteps, (std::array<int, 2> { 1, 0 }));
    EXPECT_TRUE(window.console.lines.isEmpty());
    EXPECT_TRUE(window.board->calls.isEmpty());

    for (const int wrong : { -1, RunLaneCount })
        race->StartDifferenceTimerFired(wrong, false);
    race->StartDifferenceTimerFired(RunLaneCount, true);
    EXPECT_TRUE(log.contains("StartDiffTimeMainTimer wrong Lanenumber:-1"));
    EXPECT_TRUE(log.contains(QStringLiteral("StartDiffTimeMainTimer wrong Lanenumber:%1").arg(RunLaneCount)));
    EXPECT_TRUE(log.contains(QStringLiteral("StartDiffTimeTurnTimer wrong lane number:%1").arg(RunLaneCount)));
    EXPECT_TRUE(window.board->calls.isEmpty());
}

// --- the heat's printout on the console's printer -----------------------------------------

// The heat as the printout reads it: the selected event and heat, the run,
// and each lane in use with its panel's place, status, time text and the
// day times of its last touch.
TEST_F(RaceDesk, TheK7HeatGathersTheSelectedRowsTheRunAndTheLanesInUse)
{
    race->Runs.StartTime = T0;
    race->Runs.Finished = true;
    TRunLane& run = *race->Runs.Lane(2);
    TRunLane::SetTouch(run.TouchpadTime, 2, T0 + 612300);
    window.lanes[2].rank = 1;
    window.lanes[2].totalTimeText = "1:01.23";
    window.lanes[3].status = LaneStatus::DSQ;
    window.lanes[4].enabled = false;

    const TK7Heat heat = race->K7Heat();
    EXPECT_EQ(heat.eventNr, 7);
    EXPECT_EQ(heat.heatNumber, "3");
    EXPECT_TRUE(heat.finished);
    EXPECT_EQ(heat.touches, 2);
    EXPECT_EQ(heat.startTime, T0);
    ASSERT_EQ(heat.lanes.size(), 4);
    const TK7Lane& two = heat.lanes[1];
    EXPECT_EQ(two.lane, 2);
    EXPECT_EQ(two.laneId, laneIds[1]);
    EXPECT_EQ(two.place, 1);
    EXPECT_EQ(two.totalTimeText, "1:01.23");
    EXPECT_EQ(two.touchpadTime, T0 + 612300);
    EXPECT_EQ(heat.lanes[2].status, LaneStatus::DSQ);
    EXPECT_FALSE(heat.lanes[3].enabled);

    // Lanes outside those in use are not read.
    settings.CountLanesFrom = 2;
    settings.NumberOfLanes = 2;
    const TK7Heat fewer = race->K7Heat();
    ASSERT_EQ(fewer.lanes.size(), 2);
    EXPECT_EQ(fewer.lanes[0].lane, 2);
}

// The lines go to the printer that prints now, and the lines maker counts the
// stored touch-pad rows of a day time; without a printer nothing is made.
TEST_F(RaceDesk, ThePrintoutGoesToThePrinterThatPrintsNow)
{
    ASSERT_TRUE(database->SendSQLCmd(
        "INSERT INTO Times (LaneID, RelayNr, DayTime, Channel, Side, Invers, Status) VALUES (?, 2, ?, 'T', 'S', 'N', 'V')",
        { laneIds[0], T0 + 600000 }));
    int made = 0;
    int rowsAtTouch = -1;
    const TK7Lines lines = [&](const TK7Heat& heat, const TK7TouchpadRows& touchpadRows) {
        ++made;
        rowsAtTouch = touchpadRows(laneIds[0], T0 + 600000);
        return QList<QByteArray> { QByteArray("DTPheat ") + heat.heatNumber.toLatin1() + '\r' };
    };

    settings.TimingComPort = 1;
    race->PrintHeatOnK7(lines);
    EXPECT_EQ(made, 0);

    window.console.operational = true;
    window.portOpen = true;
    race->PrintHeatOnK7(lines);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(rowsAtTouch, 1);
    EXPECT_EQ(window.console.lines, QList<QByteArray> { "DTPheat 3\r" });

    // Automatic search, no console: the hand-held timer prints.
    window.console.operational = false;
    window.portOpen = false;
    window.console.handTimerProgram = true;
    settings.TimingComPort = 0;
    race->PrintHeatOnK7(lines);
    EXPECT_EQ(window.handTimer.lines, QList<QByteArray> { "DTPheat 3\r" });
}

// Sending lets other events in: a printout asked for meanwhile (a second
// click while the console's echo is awaited) is ignored, and the next one
// after it prints again.
TEST_F(RaceDesk, APrintoutAskedForWhileOneIsSentIsIgnored)
{
    window.console.operational = true;
    window.portOpen = true;
    int made = 0;
    const TK7Lines lines = [&made](const TK7Heat&, const TK7TouchpadRows&) {
        ++made;
        return QList<QByteArray> { "DTPone\r", "DTPtwo\r" };
    };
    window.console.onLine = [&] {
        window.console.onLine = nullptr;
        race->PrintHeatOnK7(lines);
    };
    race->PrintHeatOnK7(lines);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(window.console.lines, (QList<QByteArray> { "DTPone\r", "DTPtwo\r" }));
    EXPECT_TRUE(log.contains("Heat printout on the console printer ignored: another one is being sent"));

    race->PrintHeatOnK7(lines);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(window.console.lines.size(), 4);
}

} // namespace

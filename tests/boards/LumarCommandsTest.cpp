#include "boards/BoardHub.h"
#include "boards/CalypsoBoard.h"
#include "boards/CalypsoFrames.h"
#include "boards/ColoradoBoard.h"
#include "boards/LaneBoards.h"
#include "boards/LumarCommands.h"
#include "foundations/Runs.h"
#include "platform/PumpingWait.h"
#include "settings/Settings.h"
#include "tests/support/FakeRaceLane.h"
#include "tests/support/MemoryLink.h"
#include "tests/support/Patience.h"
#include "tests/support/RecordingNeighbours.h"
#include "tests/support/TemporaryCompetitionDb.h"

#include <QTimer>

#include <map>
#include <set>

#include <gtest/gtest.h>

namespace {

// The main window as the commands see it: the console's lines, the display
// software's calls and the log as text, the board statuses as a marker line.
class FakeLumarOutputs final : public TLumarOutputs {
public:
    TConsoleLink& Console() override { return console; }
    bool ConsolePortOpen() const override { return portOpen; }
    TSqlRunner* Database() override { return database; }
    void ClearDisplayBoards() override { console.lines << "<clear>"; }
    void SendLaneStatusesOfHeat(int heatId) override { console.lines << "<statuses " + QByteArray::number(heatId) + ">"; }
    TARES* Calypso() override { return calypso; }
    TCOLORADO* Colorado() override { return colorado; }
    const TRaceLane* Lane(int laneNumber) const override
    {
        const auto found = panels.find(laneNumber);
        return found == panels.end() ? nullptr : &found->second;
    }
    bool RaceStopped() const override { return raceStopped; }
    bool BoardOutputDeactivated() const override { return false; }

    bool SkorvidLoaded() const override { return skorvid; }
    void UpdateSkorvidLayout() override { display << "layout"; }
    int CurrentSkorvidLayout() const override { return layout; }
    void SendHeatToSkorvid(const TDisplayHeat& heat) override
    {
        display << QStringLiteral("heat %1/%2 %3").arg(heat.eventNr).arg(heat.heatNumber).arg(heat.meetName);
    }
    void SendCompetitorToSkorvid(int index, const TDisplayCompetitor& competitor) override
    {
        display << QStringLiteral("competitor %1 %2 %3").arg(index).arg(competitor.texts.join('|')).arg(competitor.date);
    }
    void SkorvidCompetitorTime(int lane, int kind, int time, int rank, int lap, float) override
    {
        display << QStringLiteral("time %1 kind %2 %3 rank %4 lap %5").arg(lane).arg(kind).arg(time).arg(rank).arg(lap);
    }

    bool IntermissionOpen() const override { return open; }
    bool OnlyFirst3Checked() const override { return onlyFirst3; }
    void UncheckOnlyFirst3() override { onlyFirst3 = false; }
    void Log(const QString& line) override { log << line; }

    testsupport::RecordingConsoleLink console;
    TSqlRunner* database = nullptr;
    TARES* calypso = nullptr;
    TCOLORADO* colorado = nullptr;
    std::map<int, testsupport::FakeRaceLane> panels;
    bool portOpen = true;
    bool raceStopped = true;
    bool skorvid = false;
    int layout = 0;
    bool open = false;
    bool onlyFirst3 = false;
    QStringList display;
    QStringList log;
};

constexpr int kStart = 36000000; // 10:00:00 of the day

// Lines as one readable text, for comparing lists.
std::string text(const QStringList& lines)
{
    return lines.join('\n').toStdString();
}

QByteArray header(int event, int heat)
{
    return "DTG" + QByteArray(11, ' ') + KeTools::IntToStrFill(event, 2, 0) + "    " + KeTools::IntToStrFill(heat, 2, 0)
        + "\r";
}

class LumarCommandsTest : public ::testing::Test {
protected:
    LumarCommandsTest()
    {
        outputs.console.operational = true;
        outputs.database = &meet.sql();
        settings.CountLanesFrom = 1;
        settings.NumberOfLanes = 12;
        settings.DisplayMode = 0;
        settings.PrecisionTouchpads = 2;
        settings.SendStatusToDisplayBoard = true;
        runs.Touches = 1;
        meetId = meet.AddMeet("Open", "NOR", "2026-05-01");
        heat = meet.AddHeat(meet.AddEvent(meet.AddSession(meetId, 1), 1), 1);
    }

    // A switched-on lane that touched at touch 1 after runTime; the first
    // lane added carries the heat's start.
    int finisher(int lane, TTimeValue runTime, QVariant competitor = {}, QVariant status = {}, int heatId = 0)
    {
        const int laneId = meet.AddLane(heatId ? heatId : heat, lane, true, competitor, {}, status);
        meet.AddTime(laneId, 1, kStart + runTime, "T");
        if (!started) {
            meet.AddTime(laneId, 0, kStart, "E");
            started = true;
        }
        return laneId;
    }

    void showResult(int heatId = 0, bool clearFirst = false)
    {
        commands.ICChangeLumarControlEvent(TLumarCommand::ShowResult, 0, heatId ? heatId : heat, clearFirst, "0");
    }

    testsupport::TemporaryCompetitionDb meet;
    TSettings settings;
    TRuns runs;
    FakeLumarOutputs outputs;
    TLumarCommands commands{outputs, settings, runs};
    int meetId = 0;
    int heat = 0;
    bool started = false;
};

// Lanes without a status (NULL or empty) rank by their time; a lane with a
// status, a lane switched off and an invalid time stay out; the statuses follow.
TEST_F(LumarCommandsTest, LaneOrderedResultAddressesEachLanesBoard)
{
    finisher(1, 600000);
    finisher(12, 641000);
    finisher(10, 612300);
    finisher(11, 630000);
    finisher(3, 655000, {}, "");
    finisher(5, 500000, {}, "DSQ");
    const int off = meet.AddLane(heat, 7, false);
    meet.AddTime(off, 1, kStart + 400000, "T");
    const int invalid = meet.AddLane(heat, 2, true);
    meet.AddTime(invalid, 1, kStart + 450000, "T", "T", "N", "I");

    showResult();
    EXPECT_EQ(outputs.console.lines, (QList<QByteArray>{header(1, 1), "DTGA   C     1  1:00.00 \r",
                                                         "DTGJ   C     2  1:01.23 \r", "DTGM   C     3  1:03.00 \r",
                                                         "DTGN   C     4  1:04.10 \r", "DTGC   C     5  1:05.50 \r",
                                                         "<statuses " + QByteArray::number(heat) + ">"}));
}

TEST_F(LumarCommandsTest, WithoutAStartNothingIsSent)
{
    const int laneId = meet.AddLane(heat, 1, true);
    meet.AddTime(laneId, 1, kStart + 600000, "T");
    showResult();
    EXPECT_TRUE(outputs.console.lines.isEmpty());
    // Clearing first still clears.
    showResult(heat, true);
    EXPECT_EQ(outputs.console.lines, (QList<QByteArray>{"DAYOFF\r", "<clear>"}));
}

// "Only the first 3" holds while the intermission is open: in lane order a
// tie for third at the touch pads' precision shows a fourth lane. A result
// shown again after a change shows everyone.
TEST_F(LumarCommandsTest, OnlyTheFirstThreeDuringTheIntermission)
{
    finisher(1, 590000);
    finisher(2, 591000);
    finisher(3, 592010);
    finisher(4, 592090);
    finisher(5, 600000);
    outputs.onlyFirst3 = true;
    outputs.open = true;
    struct Case {
        int displayMode;
        qsizetype rows;
    };
    for (const Case& c : {Case{0, 4}, Case{1, 3}}) {
        settings.DisplayMode = c.displayMode;
        outputs.console.lines.clear();
        showResult();
        EXPECT_EQ(outputs.console.lines.size(), 1 + c.rows) << "mode " << c.displayMode;
        EXPECT_FALSE(outputs.console.lines.last().startsWith("<statuses")) << "mode " << c.displayMode;
    }
    settings.DisplayMode = 0;
    outputs.console.lines.clear();
    runs.HeatID = heat;
    commands.ShowHeatResultOnLumar();
    EXPECT_EQ(outputs.console.lines.size(), 1 + 5 + 1);
    outputs.open = false;
    outputs.console.lines.clear();
    showResult();
    EXPECT_EQ(outputs.console.lines.size(), 1 + 5 + 1);
}

TEST_F(LumarCommandsTest, SingleBoardModesShowOnlyTheWinner)
{
    finisher(4, 600000);
    finisher(3, 591200);
    settings.DisplayMode = 5;
    showResult();
    EXPECT_EQ(outputs.console.lines, (QList<QByteArray>{"DTG  1C        0:59.12  3\r"}));
    // A heat without a finisher shows no winner.
    const int empty = meet.AddHeat(meet.AddEvent(meet.AddSession(meetId, 2), 2), 1);
    meet.AddTime(meet.AddLane(empty, 1), 0, kStart, "E");
    outputs.console.lines.clear();
    showResult(empty);
    EXPECT_TRUE(outputs.console.lines.isEmpty());
}

// The rank-ordered result puts place n on board n with its lane's last digit.
TEST_F(LumarCommandsTest, RankOrderedResultByPlace)
{
    settings.DisplayMode = 1;
    finisher(12, 600000);
    finisher(2, 590000);
    showResult();
    EXPECT_EQ(outputs.console.lines, (QList<QByteArray>{header(1, 1), "DTGA   C     2  0:59.00 \r",
                                                         "DTGB   C     2  1:00.00 \r",
                                                         "<statuses " + QByteArray::number(heat) + ">"}));
}

// A Calypso and a Colorado board on memory links with their ports open,
// handed to the commands.
struct SerialBoardPair {
    SerialBoardPair(FakeLumarOutputs& outputs, const TSettings& settings, const TRuns& runs)
    {
        const auto noLanes = [](int) -> const TRaceLane* { return nullptr; };
        const auto state = [] { return TControllerState::RaceStopped; };
        auto calypsoLink = std::make_unique<testsupport::MemoryLink>();
        auto coloradoLink = std::make_unique<testsupport::MemoryLink>();
        calypsoDevice = calypsoLink.get();
        coloradoDevice = coloradoLink.get();
        calypso = std::make_unique<TARES>(std::move(calypsoLink), settings, runs, noLanes, state);
        colorado = std::make_unique<TCOLORADO>(std::move(coloradoLink), settings, runs, noLanes, state);
        EXPECT_TRUE(calypso->Set_ComPort(3));
        EXPECT_TRUE(colorado->Set_ComPort(4));
        outputs.calypso = calypso.get();
        outputs.colorado = colorado.get();
    }

    testsupport::MemoryLink* calypsoDevice = nullptr;
    testsupport::MemoryLink* coloradoDevice = nullptr;
    std::unique_ptr<TARES> calypso;
    std::unique_ptr<TCOLORADO> colorado;
};

// Each line of a result goes to the Calypso and the Colorado board as well,
// which turn to the order of the result.
TEST_F(LumarCommandsTest, SerialBoardsMirrorTheResultAndTheCustomText)
{
    SerialBoardPair boards(outputs, settings, runs);
    TARES& calypso = *boards.calypso;
    TCOLORADO& colorado = *boards.colorado;
    testsupport::MemoryLink& calypsoDevice = *boards.calypsoDevice;
    testsupport::MemoryLink& coloradoDevice = *boards.coloradoDevice;
    finisher(1, 600000);
    finisher(2, 590000);

    for (const int mode : {0, 1}) {
        settings.DisplayMode = mode;
        calypsoDevice.ClearWritten();
        coloradoDevice.ClearWritten();
        calypso.SetRankOriented(mode == 0);
        colorado.SetRankOriented(mode == 0);
        showResult();
        EXPECT_EQ(calypso.RankOriented(), mode == 1);
        EXPECT_EQ(colorado.RankOriented(), mode == 1);
        EXPECT_FALSE(calypsoDevice.Written().isEmpty());
        EXPECT_FALSE(coloradoDevice.Written().isEmpty());
    }

    // Board 1 is the Calypso board's lane 2; board 25 has no address letter and goes to lane 1.
    for (const auto& [address, lane] : {std::pair{'A', 2}, std::pair{'[', 1}}) {
        calypsoDevice.ClearWritten();
        outputs.console.lines.clear();
        const QByteArray text = (address == 'A' ? QByteArray("A") : QByteArray()) + "        12 01 23 45\r";
        commands.ICChangeLumarControlEvent(TLumarCommand::SendText, address, 0, false, text);
        EXPECT_EQ(outputs.console.lines, QList<QByteArray>{"DTG" + text});
        EXPECT_EQ(calypsoDevice.Written(), CalypsoFrames::Text(lane, ' ', "12", "01 23 45"));
    }

    commands.ICChangeLumarControlEvent(TLumarCommand::ShowDayTime, 'L', 0, false, "0");
    EXPECT_TRUE(calypso.DayTimeEnabled());
    EXPECT_TRUE(colorado.DayTimeEnabled());
    outputs.console.lines.clear();
    commands.EndIntermission();
    EXPECT_FALSE(calypso.DayTimeEnabled());
    EXPECT_FALSE(colorado.DayTimeEnabled());
    EXPECT_EQ(outputs.console.lines, (QList<QByteArray>{"DAYOFF\r", "<clear>", "SBMS0W0\r"}));
}

// The lines a board blanked: the Calypso's by the line feeds of each frame,
// the Colorado's by the channel of each 18-byte frame (all of them blanks here).
std::multiset<int> calypsoLines(const QByteArray& written)
{
    std::multiset<int> lines;
    for (const QByteArray& frame : written.split('\x04'))
        if (!frame.isEmpty())
            lines.insert(static_cast<int>(frame.count('\n')) + 1);
    return lines;
}

std::multiset<int> coloradoChannels(const QByteArray& written)
{
    std::multiset<int> channels;
    for (qsizetype at = 0; at + 18 <= written.size(); at += 18) {
        const int first = static_cast<unsigned char>(written.at(at));
        channels.insert(~((first & 0x7F) >> 1) & 0x1F);
    }
    return channels;
}

// A rank-ordered result of a heat not finished holds each place's line for
// the display time; when it runs out, exactly those lines go blank, once.
TEST_F(LumarCommandsTest, RankOrderedResultsAreBlankedOnThePlacesLines)
{
    SerialBoardPair boards(outputs, settings, runs);
    settings.DisplayMode = 1;
    settings.NumberOfLanes = 8;
    for (TSerialBoard* board : {static_cast<TSerialBoard*>(boards.calypso.get()),
                                static_cast<TSerialBoard*>(boards.colorado.get())})
        board->SetDisplayTime(1000);
    finisher(7, 610000);
    finisher(3, 600000);
    finisher(6, 620000);
    meet.AddLane(heat, 1);
    meet.AddLane(heat, 2);

    showResult();
    boards.calypsoDevice->ClearWritten();
    boards.coloradoDevice->ClearWritten();
    ASSERT_TRUE(testsupport::eventually([&] {
        for (int index = 0; index < TSerialBoard::kHoldTimers; ++index)
            if (boards.calypso->HoldRunning(index) || boards.colorado->HoldRunning(index))
                return false;
        return true;
    }));
    EXPECT_EQ(calypsoLines(boards.calypsoDevice->Written()), (std::multiset<int>{1, 2, 3}));
    EXPECT_EQ(coloradoChannels(boards.coloradoDevice->Written()), (std::multiset<int>{1, 2, 3}));
    EXPECT_EQ(boards.coloradoDevice->Written().size(), 3 * 18);
}

TEST_F(LumarCommandsTest, DayTimeAndTheIntermissionOnTheConsole)
{
    commands.ICChangeLumarControlEvent(TLumarCommand::ShowDayTime, 'L', 0, false, "0");
    commands.ICChangeLumarControlEvent(TLumarCommand::ShowDayTime, '0', 0, false, "0");
    commands.ICChangeLumarControlEvent(TLumarCommand::ClearLumar, 0, 0, true, "0");
    EXPECT_EQ(outputs.console.lines, (QList<QByteArray>{"DAYLON\r", "DAY0ON\r", "DAYOFF\r", "<clear>"}));

    outputs.console.lines.clear();
    EXPECT_TRUE(commands.BeginIntermission());
    EXPECT_EQ(outputs.console.lines, QList<QByteArray>{"SBMS1W1\r"});
    outputs.console.operational = false;
    EXPECT_FALSE(commands.BeginIntermission());
    outputs.console.operational = true;
    outputs.portOpen = false;
    EXPECT_FALSE(commands.BeginIntermission());
    EXPECT_EQ(outputs.console.lines.size(), 1);
}

// While the race is stopped the timer sends the heat's whole result each
// tick, unchecking "Show only first 3" for good, or the event, the console's
// time of day and the heat to board 'J'.
TEST_F(LumarCommandsTest, TheDayTimeTimerWhileTheRaceIsStopped)
{
    finisher(1, 600000);
    runs.HeatID = heat;
    runs.EventNr = -7;
    runs.HeatNr = 2;
    outputs.onlyFirst3 = true;
    commands.AvoidLumarDayTimeOnRaceStopedTimer();
    commands.AvoidLumarDayTimeOnRaceStopedTimer();
    EXPECT_EQ(outputs.console.lines.count(header(1, 1)), 2);
    EXPECT_FALSE(outputs.onlyFirst3);

    // A tick that does nothing leaves the box alone.
    outputs.onlyFirst3 = true;
    for (bool* blocking : {&outputs.open, &outputs.portOpen}) {
        outputs.console.lines.clear();
        *blocking = !*blocking;
        commands.AvoidLumarDayTimeOnRaceStopedTimer();
        EXPECT_TRUE(outputs.console.lines.isEmpty());
        *blocking = !*blocking;
    }
    outputs.raceStopped = false;
    commands.AvoidLumarDayTimeOnRaceStopedTimer();
    EXPECT_TRUE(outputs.console.lines.isEmpty());
    EXPECT_TRUE(outputs.onlyFirst3);

    outputs.raceStopped = true;
    settings.SendResultIfHeatFinished = false;
    commands.AvoidLumarDayTimeOnRaceStopedTimer();
    ASSERT_EQ(outputs.console.lines.size(), 1);
    const QByteArray line = outputs.console.lines.first();
    EXPECT_TRUE(line.startsWith("DTGJ  7C    ")) << line.constData();
    EXPECT_TRUE(line.endsWith(" 2\r")) << line.constData();
    EXPECT_EQ(line.size(), 3 + 1 + 3 + 1 + 4 + 12 + 2 + 1);
}

// The board hub's heat result reaches the lane boards' commands: after the
// end of the heat as the intermission's options say, after a change in full.
TEST_F(LumarCommandsTest, TheLaneBoardsShowTheHubsHeatResult)
{
    for (int lane = 1; lane <= 5; ++lane)
        finisher(lane, 590000 + lane * 1000);
    QTimer reactivate;
    TBoardHub hub;
    TLaneBoards& boards = hub.Add(std::make_unique<TLaneBoards>(
        [this]() -> TConsoleLink& { return outputs.console; }, settings, runs,
        [](int) -> const TRaceLane* { return nullptr; }, reactivate));
    hub.HeatRanked({heat, true});
    EXPECT_TRUE(outputs.console.lines.isEmpty());
    boards.SetHeatResults(&commands);
    outputs.open = true;
    outputs.onlyFirst3 = true;
    hub.HeatRanked({heat, true});
    EXPECT_EQ(outputs.console.lines.size(), 1 + 3);
    outputs.console.lines.clear();
    hub.HeatRanked({heat, false});
    EXPECT_EQ(outputs.console.lines.size(), 1 + 5 + 1);
}

// The display software gets the heat, then each finisher's record and time
// with its rank at the touch pads' precision, then the lanes without a
// result with their status as the time; with the status lines, each lane
// with a status once more, without rank or lap.
TEST_F(LumarCommandsTest, DisplaySoftwareGetsEveryLaneOfTheResult)
{
    settings.NumberOfLanes = 4;
    outputs.skorvid = true;
    const int anna = meet.Exec("INSERT INTO Competitors (FirstName, LastName, License, Birthday, Gender, Nation, Club) "
                               "VALUES ('Anna', 'Berg', 'L1', '2008-03-04', 'F', 'NOR', 'Oslo')");
    const int ida = meet.Exec("INSERT INTO Competitors (FirstName, LastName) VALUES ('FirstName', 'Lund')");
    finisher(1, 591230, anna);
    finisher(2, 591280, ida);
    meet.AddLane(heat, 3, false, {}, {}, "DNS");
    meet.AddLane(heat, 4, false);
    meet.AddLane(heat, 5, false); // not a shown lane
    outputs.panels[3].status = LaneStatus::DNS;
    outputs.panels[3].enabled = false;
    outputs.panels[4].enabled = false;

    showResult();
    EXPECT_EQ(outputs.console.lines.mid(1, 2),
              (QList<QByteArray>{"DTGA   C     1  0:59.12 \r", "DTGB   C     2  0:59.12 \r"}));
    EXPECT_EQ(text(outputs.display),
              text(QStringList{"layout", "heat 1/1 Open", "competitor 1 Anna|Berg|L1|F|NOR|||Oslo||| "
                               + QString::number((2008 << 16) + (3 << 8) + 4),
                           "time 1 kind 6 591230 rank 1 lap 1", "competitor 2 FirstName|Lund||||||||| 0",
                           "time 2 kind 6 591280 rank 1 lap 1", "competitor 3 |||||||||| 0",
                           "time 3 kind 6 -4 rank 3 lap 1", "competitor 4 |||||||||| 0",
                           "time 4 kind 6 -1 rank 4 lap 1", "competitor 3 |||||||||| 0",
                           "time 3 kind 6 -4 rank -1 lap -1"}));
    EXPECT_EQ(text(outputs.log), text(QStringList{"::ICChangeLumarControlEvent1 SkorvidSetCompetitor: First name:FirstName "
                                        "Last Name:Lund",
                                        "No Competitor on Lane (ICChangeLumarControlEvent): 3",
                                        "No Competitor on Lane (ICChangeLumarControlEvent): 4"}));
}

TEST_F(LumarCommandsTest, RelayTeamsAndMissingRecordsOnTheDisplaySoftware)
{
    outputs.skorvid = true;
    settings.DisplayMode = 1;
    settings.NumberOfLanes = 3;
    const int relayHeat = meet.AddHeat(meet.AddEvent(meet.AddSession(meetId, 2), 5, 400, 4), 1);
    const int team = meet.Exec("INSERT INTO RelayTeam (TeamName, TeamNumber, Gender) VALUES ('Oslo SK', 2, 'M')");
    const int laneId = meet.AddLane(relayHeat, 1, true, {}, team);
    meet.AddTime(laneId, 0, kStart, "E");
    meet.AddTime(laneId, 1, kStart + 2400000, "T");
    meet.AddTime(meet.AddLane(relayHeat, 2, true, {}, 999), 1, kStart + 2500000, "T");
    meet.AddLane(relayHeat, 3, true, {}, 998, "DSQ");

    showResult(relayHeat);
    EXPECT_EQ(text(outputs.display.mid(2)),
              text(QStringList{"competitor 1 Oslo SK||2|M||||||| 0", "time 1 kind 6 2400000 rank 1 lap 1",
                               "competitor 2 |||||||||| 0", "time 2 kind 6 2500000 rank 2 lap 1",
                               "competitor 3 |||||||||| 0", "time 3 kind 6 -1 rank 3 lap 1",
                               "time 3 kind 6 -2 rank -1 lap -1"}));
    EXPECT_EQ(outputs.log, (QStringList{"Error: Could not locate RelayTeamADOTable (ICChangeLumarControlEvent): 999",
                                        "Error: Could not locate RelayTeamADOTable (ICChangeLumarControlEvent): 998",
                                        "Error: Could not locate RelayTeamADOTable (SendLaneStatusToLumar): 998"}));
}

} // namespace

namespace {

// A finished heat's ranking on lane-ordered boards: the result turns to rank
// order, and the display software in its lane-oriented layout takes the place
// as the index and the lane as the rank.
TEST_F(LumarCommandsTest, FinishedHeatsRankingInTheLaneOrientedLayout)
{
    outputs.skorvid = true;
    settings.ShowRankingAfterHeatFinished = true;
    settings.NumberOfLanes = 2;
    runs.Finished = true;
    finisher(2, 600000);
    finisher(1, 610000);
    for (const int layout : {3, 0}) {
        outputs.layout = layout;
        outputs.display.clear();
        outputs.console.lines.clear();
        showResult();
        EXPECT_EQ(outputs.console.lines.mid(1, 2),
                  (QList<QByteArray>{"DTGA   C     2  1:00.00 \r", "DTGB   C     1  1:01.00 \r"}));
        const QString first = layout == 3 ? "time 1 kind 6 600000 rank 2 lap 1" : "time 2 kind 6 600000 rank 1 lap 1";
        EXPECT_TRUE(outputs.display.contains(first)) << text(outputs.display);
    }
}

} // namespace

// Race control as the program core holds it, with no window and no widget:
// the real console link on a link in memory, the real race controller and
// board hub, and a competition file. The window is a stand-in that keeps what
// race control shows, the lane panels are plain fakes.

#include "boards/BoardHub.h"
#include "database/CompetitionDatabase.h"
#include "database/NavigationQueries.h"
#include "database/TouchCount.h"
#include "foundations/KeLog.h"
#include "foundations/RegTools.h"
#include "platform/MessageBoxService.h"
#include "race/HeatHandOver.h"
#include "race/RaceController.h"
#include "race/RaceParts.h"
#include "race/RaceView.h"
#include "race/TimeCorrections.h"
#include "settings/Settings.h"
#include "foundations/MainTexts.h"
#include "tests/support/FakeRaceLane.h"
#include "tests/support/LinkFakes.h"
#include "tests/support/MemoryLink.h"
#include "tests/support/Patience.h"
#include "tests/support/RecordingNeighbours.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TemporaryCompetitionDb.h"
#include "tests/support/TimeRecordLines.h"
#include "timing/ConsoleCommands.h"
#include "timing/ConsoleLinkController.h"
#include "timing/HandTimerLink.h"
#include "timing/VideoLineCheck.h"

#include <QElapsedTimer>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace {

using testsupport::FakeRaceLane;

using testsupport::timeRecordLine;

constexpr int T0 = 10 * kTimeHour;
constexpr int ms(int milliseconds) { return milliseconds * 10; }

// The window and the parts beside it, as race control sees them.
class WindowStandIn final : public TRaceView, public TRaceParts {
public:
    std::array<FakeRaceLane, RunLaneCount> lanes {};
    TConsoleLinkController* console = nullptr;
    TBoardHub hub;
    testsupport::RecordingBoardDriver* board = nullptr;
    testsupport::RecordingDisplayOutputs displays;
    bool falseStart = false;
    bool endHeat = false;
    bool navigationLocked = false;
    QString raceState;
    QString touches;
    QStringList calls;
    QStringList notes;

    struct : THeatHandOver {
        void AnnounceToSplash(int, int) override {}
        void WriteHyTekResultFile() override { done << QStringLiteral("WriteHyTekResultFile"); }
        void PrintHeatOnConsolePrinter(QObject*) override { done << QStringLiteral("PrintHeatOnConsolePrinter"); }
        void PrintHeatReport() override { done << QStringLiteral("PrintHeatReport"); }
        QStringList done;
    } handOver;
    struct : THandTimerLink {
        void SendString(const QByteArray&) override {}
    } handTimer;
    testsupport::RecordingCameras cameras;

    WindowStandIn() { board = &hub.Add(std::make_unique<testsupport::RecordingBoardDriver>()); }

    TRaceLane* Lane(int lane) override { return &lanes[static_cast<size_t>(lane)]; }
    void EnableFalseStart(bool enabled) override { falseStart = enabled; }
    void EnableEndHeat(bool enabled) override { endHeat = enabled; }
    void ShowRaceState(const QString& text) override { raceState = text; }
    void ShowRunTime(const QString&) override {}
    void ShowTouches(const QString& text) override { touches = text; }
    void LockNavigation(bool locked) override { navigationLocked = locked; }
    void TakeBackHeatChange() override { calls << QStringLiteral("TakeBackHeatChange"); }
    void NextHeat() override { calls << QStringLiteral("NextHeat"); }
    void GoToHeat(const std::array<int, 4>&) override { calls << QStringLiteral("GoToHeat"); }
    std::array<int, 2> CurrentMeetAndSession() const override { return { 0, 0 }; }
    bool CurrentEventStroke(QString& stroke, int& relayCount) const override
    {
        stroke = QStringLiteral("FREE");
        relayCount = 1;
        return true;
    }
    void BusesApplied(bool laneCountChanged) override
    {
        calls << QStringLiteral("BusesApplied %1").arg(laneCountChanged);
        if (onBusesApplied)
            onBusesApplied();
    }
    // What the window does after a bus report (it counts the touches again); nothing unless set.
    std::function<void()> onBusesApplied;
    std::optional<int> ChooseLaneEntry(bool, int) override { return std::nullopt; }
    void ReloadLanes(bool) override {}
    void ReplaceWithManual(int) override {}
    void ShowNote(const QString& text) override { notes << text; }
    void TimeRowStored(int, char) override {}

    TConsoleLink& Console() override { return *console; }
    bool ConsolePortOpen() const override { return console->ConsolePortOpen(); }
    TBoardDriver& Boards() override { return hub; }
    TDisplayOutputs& Displays() override { return displays; }
    THeatHandOver& HandOver() override { return handOver; }
    THandTimerLink& HandTimer() override { return handTimer; }
    TCameraNeighbour& Cameras() override { return cameras; }
    // As the window does: the race information goes out on the console link.
    void SendHeatToDevices() override { console->SendRaceInformation(); }
    void ClearDisplayBoards() override {}
    void SendCurrentStatusToSplash() override {}
    bool SkorvidInUse() const override { return false; }
    void StartLaneOrientedLayout() override {}
    void SwitchToStandardLayoutAfter(int) override {}
    void ShowLaneCompetitor(int) override {}
    bool DayTimeRefreshActive() const override { return false; }
    bool VideoPortOpen() const override { return videoPortOpen; }
    void WriteVideoLog(const QString& line) override { videoLog << line; }
    bool videoPortOpen = false;
    QStringList videoLog;
};

// A 50 m freestyle heat on lanes 1 and 2 of a competition file (or another
// distance, course and lane count), the console on a memory link ("Timing
// Com Port" 1) and race control between them.
class RaceOnMemoryLink : public ::testing::Test {
protected:
    RaceOnMemoryLink()
        : RaceOnMemoryLink(50, "SCM", 2)
    {
    }
    RaceOnMemoryLink(double distance, const char* course, int laneCount)
    {
        TRegTools::SetStoreFileName(folder.filePath(QStringLiteral("Tarvelon.reg")));
        const int meet = file.AddMeet("Meet", "NOR", "2026-06-01");
        session = file.AddSession(meet, 1, "Finals", course);
        const int event = file.AddEvent(session, 1, distance, 1, "Race", "M", "FREE");
        heat = file.AddHeat(event, 1);
        for (int n = 1; n <= laneCount; ++n)
            laneIds << file.AddLane(heat, n);
        lane1 = laneIds[0];
        lane2 = laneIds[1];
        file.db().close();

        settings.TimingComPort = 1;
        settings.NumberOfLanes = laneCount;
        settings.CountLanesFrom = 1;
        startProgram();
    }
    // The database opened, race control on fresh lane panels and the console
    // link on a fresh memory link, as the program starts.
    void startProgram()
    {
        database = std::make_unique<CompetitionDatabase>(TUsedDatabaseSetting {}, texts, [this](const QString& line) { log << line; });
        EXPECT_TRUE(database->LoadDatabase(file.path()));
        race = std::make_unique<TRaceController>(settings, texts, database, errorText, logFile,
            [this](const QString& line) { log << line; });
        // The panels of the lanes not in use are switched off, as the window leaves them.
        for (FakeRaceLane& panel : window.lanes)
            panel = FakeRaceLane {};
        for (FakeRaceLane& panel : window.lanes)
            panel.enabled = false;
        for (int n = 1; n <= laneIds.size(); ++n) {
            window.lanes[static_cast<size_t>(n)].enabled = true;
            window.lanes[static_cast<size_t>(n)].laneId = laneIds[n - 1];
        }
        race->Attach(window, window);
        race->Runs.HeatID = heat;

        auto memory = std::make_unique<testsupport::MemoryLink>();
        link = memory.get();
        auto view = std::make_unique<linkfakes::RecordingLinkView>();
        linkView = view.get();
        console = std::make_unique<TConsoleLinkController>(std::move(view), *race, settings, &store, std::move(memory));
        window.console = console.get();
        scripted = std::make_unique<linkfakes::ScriptedConsole>(*link);
        scripted->actAsZrcConsole();
    }
    ~RaceOnMemoryLink() override
    {
        stopProgram();
        TRegTools::SetStoreFileName(QString());
    }
    // The program is killed: everything it holds goes, the competition file
    // and the settings store stay.
    void stopProgram()
    {
        scripted.reset();
        console.reset();
        race->Detach();
        race.reset();
        database.reset();
    }

    // Opens the port and waits for the handshake's end; what the devices
    // were told on the way is forgotten.
    bool operational()
    {
        console->ComPortChanged();
        const bool reached = testsupport::eventually([this] { return console->Operational(); });
        testsupport::settle();
        window.displays.calls.clear();
        return reached;
    }
    // Lines from the console, handled as they arrive.
    void receive(const QList<QByteArray>& lines)
    {
        for (const QByteArray& line : lines)
            link->Feed(line + '\r');
        testsupport::settle();
    }
    // What the sqlite3 program reads of the file.
    QStringList sql(const QString& statement) { return testsupport::sqliteLines(file.path(), statement); }
    QStringList storedRows()
    {
        return sql(QStringLiteral(
            "SELECT LaneID || '|' || RelayNr || '|' || DayTime || '|' || Channel || Side || Invers || Status "
            "FROM Times ORDER BY ID"));
    }
    static QString row(int laneId, int relayNr, int time, const char* codes)
    {
        return QStringLiteral("%1|%2|%3|%4").arg(laneId).arg(relayNr).arg(time).arg(QLatin1String(codes));
    }
    QString heatFinished() { return sql(QStringLiteral("SELECT Finished FROM Heat WHERE ID=%1").arg(heat)).value(0); }
    // The start and both lanes' two touches, lane 1's second with its manual button first.
    void swimTheHeat()
    {
        receive({ "ANS002", timeRecordLine(0, 0, 'E', 0, true, T0), timeRecordLine(1, 0, 'T', 1, true, T0 + ms(30000)),
            timeRecordLine(2, 0, 'T', 1, true, T0 + ms(31500)), timeRecordLine(1, 1, 'S', 1, true, T0 + ms(61200)),
            timeRecordLine(1, 0, 'S', 2, true, T0 + ms(61230)), timeRecordLine(2, 0, 'S', 2, true, T0 + ms(62500)) });
    }

    QTemporaryDir folder;
    testsupport::TemporaryCompetitionDb file;
    int session = 0;
    int heat = 0;
    QList<int> laneIds;
    int lane1 = 0;
    int lane2 = 0;
    TRegTools store;
    TSettings settings;
    TMainTexts texts;
    KeLog logFile;
    QString errorText;
    QStringList log;
    testsupport::ScriptedMessageBox boxes;
    testsupport::ScopedBeepRecorder beeps;
    std::unique_ptr<CompetitionDatabase> database;
    WindowStandIn window;
    std::unique_ptr<TRaceController> race;
    testsupport::MemoryLink* link = nullptr;
    linkfakes::RecordingLinkView* linkView = nullptr;
    std::unique_ptr<TConsoleLinkController> console;
    std::unique_ptr<linkfakes::ScriptedConsole> scripted;
};

// The handshake reaches race control: the buses go onto the lane panels and
// the race information comes from the run.
TEST_F(RaceOnMemoryLink, HandshakeTellsRaceControl)
{
    race->Runs.Touches = 2;
    ASSERT_TRUE(operational());
    testsupport::settle();
    EXPECT_TRUE(window.lanes[1].secondBus);
    EXPECT_TRUE(window.calls.contains(QStringLiteral("BusesApplied 1")));
    EXPECT_EQ(settings.NumberOfLanes, 10);
    const QList<QByteArray> sent = link->WrittenLines();
    EXPECT_TRUE(sent.contains("ANS002")) << sent.join(' ').toStdString();
    EXPECT_EQ(sent.last(), "SSTR");
}

// Start, touches and a manual button from the console, then the automatic end
// of heat: the console is told to stop, and its answer stops the race.
TEST_F(RaceOnMemoryLink, WholeHeatFromTheConsole)
{
    ASSERT_TRUE(operational());
    settings.NumberOfLanes = 2;
    settings.EndHeatAutomatic = true;
    // The end of heat waits a tenth of this after the last touch: three
    // seconds, which the test's own pumping does not outlast on a busy machine.
    settings.MaxDiffTouchpadManual = 30000;
    swimTheHeat();

    EXPECT_EQ(race->Runs.Touches, 2);
    EXPECT_EQ(window.touches, QStringLiteral("2"));
    EXPECT_EQ(race->Runs.StartTime, T0);
    EXPECT_TRUE(window.falseStart);
    EXPECT_EQ(window.lanes[1].totalTime, ms(61230));
    EXPECT_EQ(window.lanes[1].manualTime, ms(61200));
    EXPECT_EQ(window.lanes[2].totalTime, ms(62500));
    EXPECT_EQ(storedRows(), QStringList({ row(lane1, 0, T0, "ERNV"), row(lane1, 1, T0 + ms(30000), "TTNV"),
                                row(lane2, 1, T0 + ms(31500), "TTNV"), row(lane1, 2, T0 + ms(61200), "1SNV"),
                                row(lane1, 2, T0 + ms(61230), "TSNV"), row(lane2, 2, T0 + ms(62500), "TSNV") }));
    EXPECT_TRUE(window.board->calls.contains(QStringLiteral("RaceStarted time=%1").arg(T0)));

    // The end of heat follows the last touch a little later, by itself.
    ASSERT_TRUE(race->EndHeatDelayTimer.isActive());
    link->ClearWritten();
    ASSERT_TRUE(testsupport::eventually([this] { return race->Runs.Finished && !race->EndingHeat; }));
    EXPECT_TRUE(link->WrittenLines().contains("SSTS"));
    EXPECT_EQ(race->ControllerState, TControllerState::RaceStopped);
    EXPECT_EQ(window.displays.calls, QStringList({ "UpdateCalypso", "UpdateColorado" }));
    EXPECT_FALSE(window.navigationLocked);
    EXPECT_FALSE(window.endHeat);
    EXPECT_EQ(heatFinished(), "1");
    EXPECT_EQ(boxes.texts().size(), 0);
}

// The operator's start without a console is the PC's; the manual end of heat
// of a heat with a lane short of touches asks first.
TEST_F(RaceOnMemoryLink, ManualStartAndEndWithoutAConsole)
{
    race->Runs.Touches = 2;
    race->ManualStart();
    EXPECT_NE(race->Runs.StartTime, NoRunTime);
    EXPECT_EQ(race->ControllerState, TControllerState::RunningHeat);
    EXPECT_TRUE(window.navigationLocked);

    boxes.expect(platform::IDNO);
    race->EndHeat(nullptr);
    EXPECT_FALSE(race->Runs.Finished);
    EXPECT_TRUE(window.calls.contains(QStringLiteral("TakeBackHeatChange")));

    boxes.expect(platform::IDYES);
    race->EndHeat(nullptr);
    EXPECT_TRUE(race->Runs.Finished);
    EXPECT_FALSE(window.navigationLocked);
    EXPECT_EQ(sql(QStringLiteral("SELECT LaneNr || '=' || IFNULL(Status, '-') FROM Lanes ORDER BY LaneNr")),
        QStringList({ "1=DNS", "2=DNS" }));
    EXPECT_EQ(heatFinished(), "1");
}

// An invalid start soon after the start is a false start: on Yes every valid
// time of the heat becomes invalid and the panels are cleared.
TEST_F(RaceOnMemoryLink, FalseStartFromTheConsole)
{
    ASSERT_TRUE(operational());
    receive({ "ANS002", timeRecordLine(0, 0, 'E', 0, true, T0), timeRecordLine(1, 0, 'T', 1, true, T0 + ms(2000)) });
    ASSERT_EQ(window.lanes[1].touches, 1);

    boxes.expect(platform::IDYES);
    receive({ timeRecordLine(0, 0, 'E', 0, false, T0 + ms(3000)) });
    EXPECT_EQ(boxes.pendingAnswers(), 0);
    EXPECT_EQ(race->Runs.StartTime, NoRunTime);
    EXPECT_EQ(window.lanes[1].cleared, 1);
    EXPECT_EQ(window.lanes[1].touches, 0);
    EXPECT_FALSE(window.navigationLocked);
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM Times WHERE Status='V'")), QStringList { "0" });
    EXPECT_EQ(window.displays.calls, QStringList({ "SendHeatToDevices" }));
}

// The console's line drops in the middle of a heat, stays away for a while
// and comes back on the same port: the program tries the port again by
// itself, tells the operator without a box while it is away, and the recall
// brings what the console took meanwhile; the times after it are stored too.
TEST_F(RaceOnMemoryLink, LineDropsMidHeatAndComesBack)
{
    ASSERT_TRUE(operational());
    console->ReopenConsolePort->setInterval(5);
    receive({ "ANS002", timeRecordLine(0, 0, 'E', 0, true, T0), timeRecordLine(1, 0, 'T', 1, true, T0 + ms(30000)) });

    link->Lose();
    EXPECT_FALSE(console->Operational());
    EXPECT_EQ(race->Runs.StartTime, T0);
    // Away for forty tries: the note comes at the loss and every ten tries after it.
    const int opensBefore = link->opens;
    ASSERT_TRUE(testsupport::eventually([&] { return link->opens >= opensBefore + 40; }));
    EXPECT_GE(linkView->messages.size(), 4);
    EXPECT_EQ(linkView->messages.first(), texts[7] + QStringLiteral(" memory link"));
    EXPECT_EQ(boxes.texts().size(), 0);

    // Back: the console still runs the race and holds lane 2's turn, taken
    // while the line was down. The operator recalls the held times.
    scripted->answer("SST?", "SSTL");
    scripted->answer("REC",
        "AUS\r" + timeRecordLine(0, 0, 'E', 0, true, T0) + '\r' + timeRecordLine(1, 0, 'T', 1, true, T0 + ms(30000))
            + '\r' + timeRecordLine(2, 0, 'T', 1, true, T0 + ms(31500)));
    boxes.expect(platform::IDYES);
    link->Restore();
    ASSERT_TRUE(testsupport::eventually([this] { return console->Operational(); }));
    EXPECT_FALSE(console->ReopenConsolePort->isActive());
    testsupport::settle();
    receive({ timeRecordLine(1, 0, 'S', 2, true, T0 + ms(61230)), timeRecordLine(2, 0, 'S', 2, true, T0 + ms(62500)) });

    EXPECT_EQ(boxes.pendingAnswers(), 0);
    EXPECT_EQ(race->Runs.StartTime, T0);
    EXPECT_EQ(window.lanes[1].totalTime, ms(61230));
    EXPECT_EQ(window.lanes[2].totalTime, ms(62500));
    // The rows before the drop gave way to the console's own copies.
    EXPECT_EQ(sql(QStringLiteral("SELECT LaneID || '|' || RelayNr || '|' || DayTime FROM Times WHERE Status='V' "
                                 "ORDER BY ID")),
        QStringList({ QStringLiteral("%1|0|%2").arg(lane1).arg(T0),
            QStringLiteral("%1|1|%2").arg(lane1).arg(T0 + ms(30000)),
            QStringLiteral("%1|1|%2").arg(lane2).arg(T0 + ms(31500)),
            QStringLiteral("%1|2|%2").arg(lane1).arg(T0 + ms(61230)),
            QStringLiteral("%1|2|%2").arg(lane2).arg(T0 + ms(62500)) }));
}

// The console's times of a 50 m heat on two lanes, in the order it takes them.
const QList<QByteArray> kConsoleTimes { timeRecordLine(0, 0, 'E', 0, true, T0),
    timeRecordLine(1, 0, 'T', 1, true, T0 + ms(30000)), timeRecordLine(2, 0, 'T', 1, true, T0 + ms(31500)),
    timeRecordLine(1, 0, 'S', 2, true, T0 + ms(61230)), timeRecordLine(2, 0, 'S', 2, true, T0 + ms(62500)) };

struct AskedCase {
    const char* name;
    // The operator's answer to "restore times?".
    bool recall;
    // The console's times it sends again after "REC", by their place in kConsoleTimes.
    QList<int> replayed;
};

void PrintTo(const AskedCase& c, std::ostream* os)
{
    *os << c.name;
}

class LineDropsWhileTheOperatorIsAsked : public RaceOnMemoryLink, public ::testing::WithParamInterface<AskedCase> {
protected:
    // The valid rows as lane row, touch and time, sorted.
    QStringList validRows()
    {
        QStringList rows = sql(QStringLiteral("SELECT LaneID || '|' || RelayNr || '|' || DayTime FROM Times "
                                              "WHERE Status='V'"));
        rows.sort();
        return rows;
    }
    // The rows the console's times at these places make, sorted.
    QStringList rowsOf(const QList<int>& places) const
    {
        const int laneOf[] = { lane1, lane1, lane2, lane1, lane2 };
        const int touchOf[] = { 0, 1, 1, 2, 2 };
        const int timeOf[] = { T0, T0 + ms(30000), T0 + ms(31500), T0 + ms(61230), T0 + ms(62500) };
        QStringList rows;
        for (int place : places)
            rows << QStringLiteral("%1|%2|%3").arg(laneOf[place]).arg(touchOf[place]).arg(timeOf[place]);
        rows.sort();
        return rows;
    }
    // A box that stays open while the console sends a time: as a modal box
    // does, it lets the line's bytes be handled meanwhile.
    std::function<void()> whileOpenTheConsoleSends(int place)
    {
        return [this, place] {
            const int held = console->HeldTimeRecords();
            link->Feed(kConsoleTimes[place] + '\r');
            EXPECT_TRUE(testsupport::eventually([&] { return console->HeldTimeRecords() == held + 1; }));
            touchesWhileAsked << window.lanes[1].touches + window.lanes[2].touches;
        };
    }
    QList<int> touchesWhileAsked;
};

// The line drops after lane 1's turn; while it is down the console takes
// lane 2's turn. Back, the console runs its race and holds its times, and
// while the operator reads the questions the swimmers go on touching. Every
// time the console sent becomes one valid row, whatever the operator answers
// and however much the console sends again; the start stays valid; the heat
// ends after the last finish.
TEST_P(LineDropsWhileTheOperatorIsAsked, EveryTimeTheConsoleSentIsOneValidRow)
{
    const AskedCase& c = GetParam();
    ASSERT_TRUE(operational());
    settings.NumberOfLanes = 2;
    settings.EndHeatAutomatic = true;
    console->ReopenConsolePort->setInterval(5);
    receive({ "ANS002", kConsoleTimes[0], kConsoleTimes[1] });
    link->Lose();

    scripted->answer("SST?", "SSTL");
    QByteArray replay = "AUS";
    for (int place : c.replayed)
        replay += '\r' + kConsoleTimes[place];
    scripted->answer("REC", replay);
    // Lane 1 finishes while "restore times?" is open; refused, lane 2 finishes
    // while "delete the heat's valid times?" is open, else after the recall.
    boxes.expect(c.recall ? platform::IDYES : platform::IDNO, whileOpenTheConsoleSends(3));
    if (!c.recall)
        boxes.expect(platform::IDNO, whileOpenTheConsoleSends(4));
    link->Restore();
    ASSERT_TRUE(testsupport::eventually([this] { return boxes.pendingAnswers() == 0; }));
    // Nothing reached the run while a question was open.
    EXPECT_EQ(touchesWhileAsked, QList<int>(c.recall ? 1 : 2, 1));
    QList<int> sent { 0, 1, 3 };
    if (c.recall) {
        // Each time sent again is in once, and the heat waits for lane 2.
        sent << c.replayed;
        const QStringList recalled = rowsOf(QList<int>(QSet<int>(sent.begin(), sent.end()).values()));
        ASSERT_TRUE(testsupport::eventually([&] { return console->Operational() && validRows() == recalled; }))
            << validRows().join(' ').toStdString();
        EXPECT_EQ(race->Runs.StartTime, T0);
        EXPECT_FALSE(race->Runs.Finished);
        EXPECT_FALSE(race->EndHeatDelayTimer.isActive());
        receive({ kConsoleTimes[4] });
    }
    sent << 4;

    ASSERT_TRUE(testsupport::eventually([this] { return race->Runs.Finished && !race->EndingHeat; }));
    EXPECT_EQ(validRows(), rowsOf(QList<int>(QSet<int>(sent.begin(), sent.end()).values())));
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM Times WHERE Status='V' AND Channel='E'")), QStringList { "1" });
    EXPECT_EQ(window.lanes[1].totalTime, ms(61230));
    EXPECT_EQ(window.lanes[2].totalTime, ms(62500));
    EXPECT_EQ(heatFinished(), "1");
    EXPECT_TRUE(log.filter(QStringLiteral("Time not added")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Answers, LineDropsWhileTheOperatorIsAsked,
    ::testing::Values(AskedCase { "Refused", false, {} }, AskedCase { "RecalledNothingSentAgain", true, {} },
        AskedCase { "RecalledPartSentAgain", true, { 0, 1, 2 } },
        AskedCase { "RecalledAllSentAgain", true, { 0, 1, 2, 3 } }),
    [](const ::testing::TestParamInfo<AskedCase>& info) { return std::string(info.param.name); });

// "Manual start" while the console cannot take the command (its line lost)
// is the PC's start, as without a console.
TEST_F(RaceOnMemoryLink, ManualStartWhileTheLineIsLostTakesThePcTime)
{
    ASSERT_TRUE(operational());
    link->Lose();
    testsupport::ScopedClock clock(QDateTime(QDate(2026, 6, 1), QTime(9, 30, 0)));
    race->ManualStart();
    EXPECT_EQ(race->Runs.StartTime, 9 * kTimeHour + 30 * kTimeMinute);
    EXPECT_EQ(race->ControllerState, TControllerState::RunningHeat);
    EXPECT_EQ(sql(QStringLiteral("SELECT Channel || Status FROM Times")), QStringList { "EV" });
}

// 100 m freestyle in a 50 m pool on four lanes, touch pads at both ends.
class RestartMidHeat : public RaceOnMemoryLink {
protected:
    RestartMidHeat()
        : RaceOnMemoryLink(100, "LCM", 4)
    {
        settings.PoolLength = 50;
        settings.EndHeatAutomatic = true;
        scripted->answer("ZRCINIT", "ZRCINIT 041 041");
        window.onBusesApplied = [this] { countTouches(); };
    }
    // The touches per lane from the buses of the first lane panel, as the
    // window counts them.
    void countTouches()
    {
        TTouchInputs in;
        in.distance = 100;
        in.poolLength = 50;
        in.mainBus = window.lanes[0].mainBus;
        in.secondBus = window.lanes[0].secondBus;
        in.consoleOperational = console->Operational();
        race->Runs.Touches = ComputeTouches(in).touches;
        for (FakeRaceLane& panel : window.lanes)
            panel.maxTouches = race->Runs.Touches;
    }
    // The program starts again on the heat: without a console the heat load
    // guesses the buses from the session's stored touches and counts the
    // touches by them; the stored start and touches are the run's again.
    void restartOnTheHeat()
    {
        stopProgram();
        startProgram();
        scripted->answer("ZRCINIT", "ZRCINIT 041 041");
        window.onBusesApplied = [this] { countTouches(); };
        const TBusSides sides = TNavigationQueries(*database, texts).SessionBuses(session, false);
        for (FakeRaceLane& panel : window.lanes) {
            panel.secondBus = sides != TBusSides::MainOnly;
            panel.mainBus = sides != TBusSides::TurnOnly;
        }
        countTouches();
        race->Runs.StartTime = T0;
        for (int n = 1; n <= laneIds.size(); ++n) {
            const int touches = sql(QStringLiteral("SELECT IFNULL(MAX(RelayNr), 0) FROM Times WHERE Status='V' "
                                                   "AND Channel='T' AND LaneID=%1")
                                        .arg(laneIds[n - 1]))
                                    .value(0)
                                    .toInt();
            window.lanes[static_cast<size_t>(n)].touches = touches;
            race->Runs.Lanes[static_cast<size_t>(n)].TouchCount = touches;
        }
        window.endHeat = window.falseStart = true;
    }
    // The console runs its race and holds these times; they come again after "REC".
    void consoleHolds(const QList<QByteArray>& held)
    {
        scripted->answer("SST?", "SSTL");
        QByteArray reply = "AUS";
        for (const QByteArray& line : held)
            reply += '\r' + line;
        scripted->answer("REC", reply);
    }
    QList<QByteArray> startAndTurns() const
    {
        QList<QByteArray> lines { timeRecordLine(0, 0, 'E', 0, true, T0) };
        for (int lane = 1; lane <= 4; ++lane)
            lines << timeRecordLine(lane, 0, 'T', 1, true, turn(lane));
        return lines;
    }
    static int turn(int lane) { return T0 + ms(30000 + 500 * lane); }
    static int finish(int lane) { return T0 + ms(61000 + 700 * lane); }
    QStringList rows(const char* status)
    {
        return sql(QStringLiteral("SELECT LaneID || '|' || RelayNr || '|' || DayTime || '|' || Side FROM Times "
                                  "WHERE Status='%1' ORDER BY ID")
                       .arg(QLatin1String(status)));
    }
    QString timeRow(int lane, int touch, int time, char side) const
    {
        const int laneId = lane == 0 ? laneIds[0] : laneIds[lane - 1];
        return QStringLiteral("%1|%2|%3|%4").arg(laneId).arg(touch).arg(time).arg(QLatin1Char(side));
    }
};

// The program dies after the turn; while it is down lanes 1 and 2 finish.
// Started again and asked, the operator recalls the console's times: the
// buses of the last bus report count the touches, so every time keeps its
// touch, and the heat ends when lanes 3 and 4 finish, not before.
TEST_F(RestartMidHeat, RecalledTimesKeepTheirTouches)
{
    ASSERT_TRUE(operational());
    ASSERT_EQ(race->Runs.Touches, 2);
    receive(startAndTurns());
    ASSERT_EQ(rows("V").size(), 5);

    restartOnTheHeat();
    // The guess of the stored touches: turn pads only, one touch.
    ASSERT_EQ(race->Runs.Touches, 1);
    const QList<QByteArray> finishedMeanwhile { timeRecordLine(1, 0, 'S', 2, true, finish(1)),
        timeRecordLine(2, 0, 'S', 2, true, finish(2)) };
    consoleHolds(startAndTurns() + finishedMeanwhile);
    boxes.expect(platform::IDYES);
    ASSERT_TRUE(operational());
    testsupport::settle();

    EXPECT_EQ(race->Runs.Touches, 2);
    EXPECT_FALSE(race->Runs.Finished);
    EXPECT_FALSE(race->EndHeatDelayTimer.isActive());
    EXPECT_FALSE(link->WrittenLines().contains("SSTS")) << link->Written().constData();
    EXPECT_EQ(window.lanes[1].touches, 2);
    EXPECT_EQ(window.lanes[3].touches, 1);

    receive({ timeRecordLine(3, 0, 'S', 2, true, finish(3)), timeRecordLine(4, 0, 'S', 2, true, finish(4)) });
    ASSERT_TRUE(testsupport::eventually([this] { return race->Runs.Finished && !race->EndingHeat; }));
    EXPECT_EQ(link->WrittenLines().count("SSTS"), 1);
    EXPECT_EQ(heatFinished(), "1");

    // Only the rows the console sent again gave way to their copies.
    EXPECT_EQ(rows("I"), QStringList({ timeRow(0, 0, T0, 'R'), timeRow(1, 1, turn(1), 'T'), timeRow(2, 1, turn(2), 'T'),
                             timeRow(3, 1, turn(3), 'T'), timeRow(4, 1, turn(4), 'T') }));
    EXPECT_EQ(rows("V"), QStringList({ timeRow(0, 0, T0, 'R'), timeRow(1, 1, turn(1), 'T'), timeRow(2, 1, turn(2), 'T'),
                             timeRow(3, 1, turn(3), 'T'), timeRow(4, 1, turn(4), 'T'), timeRow(1, 2, finish(1), 'S'),
                             timeRow(2, 2, finish(2), 'S'), timeRow(3, 2, finish(3), 'S'),
                             timeRow(4, 2, finish(4), 'S') }));
}

// No bus report was ever kept: the recalled touches are not cut to the
// guessed count and the guess ends no heat; the operator ends it.
TEST_F(RestartMidHeat, WithoutAKeptBusReportNoTouchIsCapped)
{
    ASSERT_TRUE(operational());
    receive(startAndTurns());
    restartOnTheHeat();
    store.DeleteValue(kSettingsKey, QStringLiteral("Last bus report"));
    consoleHolds(startAndTurns()
        + QList<QByteArray> { timeRecordLine(1, 1, 'S', 2, true, finish(1) - ms(40)),
            timeRecordLine(1, 0, 'S', 2, true, finish(1)) });
    boxes.expect(platform::IDYES);
    ASSERT_TRUE(operational());
    testsupport::settle();
    receive({ timeRecordLine(2, 0, 'S', 2, true, finish(2)), timeRecordLine(3, 0, 'S', 2, true, finish(3)),
        timeRecordLine(4, 0, 'S', 2, true, finish(4)) });

    EXPECT_EQ(race->Runs.Touches, 1);
    EXPECT_FALSE(race->EndHeatDelayTimer.isActive());
    EXPECT_FALSE(race->Runs.Finished);
    EXPECT_EQ(sql(QStringLiteral("SELECT Channel || RelayNr FROM Times WHERE Status='V' AND RelayNr>1 ORDER BY ID")),
        QStringList({ "12", "T2", "T2", "T2", "T2" }));

    boxes.expect(platform::IDYES); // not all finished, by the guess: end anyway?
    race->EndHeat(nullptr);
    EXPECT_TRUE(race->Runs.Finished);
}

// The operator does not restore the console's times: the console stops its
// race, the question said so, and the heat as the program stored it can
// still be ended.
TEST_F(RestartMidHeat, RefusedRecallLeavesAHeatThatCanBeEnded)
{
    ASSERT_TRUE(operational());
    receive(startAndTurns());
    restartOnTheHeat();
    consoleHolds(startAndTurns());
    boxes.expect(platform::IDNO); // restore the console's times?
    boxes.expect(platform::IDNO); // delete the heat's valid times?
    ASSERT_TRUE(operational());
    EXPECT_EQ(boxes.texts().value(0), texts[24]);
    EXPECT_TRUE(texts[24].contains(QStringLiteral("No stops the race")));
    EXPECT_EQ(link->WrittenLines().mid(2, 1), QList<QByteArray> { "SSTS" });
    EXPECT_TRUE(window.endHeat);

    boxes.expect(platform::IDYES); // not all finished: end anyway?
    race->EndHeat(nullptr);
    EXPECT_TRUE(race->Runs.Finished);
    EXPECT_EQ(heatFinished(), "1");
    EXPECT_EQ(sql(QStringLiteral("SELECT LaneNr || '=' || IFNULL(Status, '-') FROM Lanes ORDER BY LaneNr")),
        QStringList({ "1=DNF", "2=DNF", "3=DNF", "4=DNF" }));
    EXPECT_EQ(rows("V").size(), 5);
}

// A manual button that arrives while the end of heat prints its lines on the
// console does not end the heat a second time: the printer lines, the heat's
// printout and the result file come once.
TEST_F(RaceOnMemoryLink, TimeDuringTheEndOfHeatEndsItOnce)
{
    ASSERT_TRUE(operational());
    settings.NumberOfLanes = 2;
    settings.EndHeatAutomatic = true;
    settings.HyTekAutoResult = true;
    settings.PrintProtocolAfterEndHeat = true;
    const QByteArray rule = ConsoleCommands::PrinterRule().chopped(1);
    scripted->answer(rule, rule + '\r' + timeRecordLine(2, 1, 'S', 2, true, T0 + ms(62700)));
    swimTheHeat();
    link->ClearWritten();

    EXPECT_TRUE(testsupport::eventually([this] { return race->Runs.Finished && !race->EndingHeat; }));
    // A second automatic end after the late button would start from its delay timer.
    EXPECT_TRUE(testsupport::eventually([this] { return !race->EndHeatDelayTimer.isActive() && !race->EndingHeat; }));
    EXPECT_EQ(link->WrittenLines().count(rule), 1);
    EXPECT_EQ(link->WrittenLines().count("SSTS"), 1);
    EXPECT_EQ(window.handOver.done, QStringList({ "WriteHyTekResultFile", "PrintHeatReport" }));
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM Times WHERE Channel='1' AND LaneID=%1").arg(lane2)),
        QStringList { "1" });
    EXPECT_FALSE(race->EndHeatDelayTimer.isActive());
}

// The place of every lane follows the race on the boards: a lane overtaken by
// another's touch, or moved by a corrected time, is sent with its new place.
TEST_F(RaceOnMemoryLink, LanesWhosePlaceMovedAreSentAgain)
{
    ASSERT_TRUE(operational());
    settings.NumberOfLanes = 2;
    for (int n : { 1, 2 })
        window.lanes[static_cast<size_t>(n)].beforeTouchesChange = [this, n](int touches) {
            bool allow = true;
            race->BeforeTouchesChanged(n, touches, allow);
        };
    const auto placesChanged = [this] {
        QStringList moved;
        for (const QString& call : window.board->calls)
            if (call.startsWith(QStringLiteral("PlacesChanged")))
                moved << call;
        window.board->calls.clear();
        return moved;
    };
    receive({ "ANS002", timeRecordLine(0, 0, 'E', 0, true, T0), timeRecordLine(1, 0, 'T', 1, true, T0 + ms(30000)),
        timeRecordLine(2, 0, 'T', 1, true, T0 + ms(31500)) });
    EXPECT_EQ(window.lanes[1].rank, 1);
    EXPECT_EQ(window.lanes[2].rank, 2);
    EXPECT_EQ(placesChanged(), QStringList {});

    // Lane 2 finishes first: lane 1, still on its first length, drops to second.
    receive({ timeRecordLine(2, 0, 'S', 2, true, T0 + ms(62500)) });
    EXPECT_EQ(placesChanged(),
        QStringList { "PlacesChanged lane=1 time=300000 place=2 touches=1 finished=0 status=0 enabled=1" });
    receive({ timeRecordLine(1, 0, 'S', 2, true, T0 + ms(63000)) });
    EXPECT_EQ(placesChanged(), QStringList {});

    // A corrected finish puts lane 1 ahead again: lane 1 by its own event, lane 2 as moved.
    receive({ timeRecordLine(1, 0, 'C', 2, true, T0 + ms(62000)) });
    EXPECT_EQ(window.lanes[1].rank, 1);
    const QStringList calls = window.board->calls;
    EXPECT_TRUE(calls.contains(
        QStringLiteral("CorrectedTime lane=1 time=620000 place=1 touches=2 finished=1 status=0 enabled=1 touch=2")))
        << calls.join('\n').toStdString();
    EXPECT_EQ(placesChanged(),
        QStringList { "PlacesChanged lane=2 time=625000 place=2 touches=2 finished=1 status=0 enabled=1" });
}

// With the video interface's port open, a lane's last touch whose finish the
// video has not sent is warned of in the video log and the messages window,
// never in a box (the next record may come any moment), and once per lane: a
// second hit on the pad says nothing new. The lane whose finish the video
// sent is not warned of.
TEST_F(RaceOnMemoryLink, MissingVideoFinishIsWarnedOfOncePerLane)
{
    ASSERT_TRUE(operational());
    settings.NumberOfLanes = 2;
    window.videoPortOpen = true;
    receive({ "ANS002", timeRecordLine(0, 0, 'E', 0, true, T0), timeRecordLine(1, 0, 'T', 1, true, T0 + ms(30000)),
        timeRecordLine(2, 0, 'T', 1, true, T0 + ms(31500)) });
    // The video's finish of lane 2 (touch 2, 62.5 s into the race) comes before the console's.
    TTimeValue videoReference = 0;
    CheckVideoLine("F02002  00:01:02.5000\r", race->Runs, videoReference);
    receive({ timeRecordLine(1, 0, 'S', 2, true, T0 + ms(61230)), timeRecordLine(2, 0, 'S', 2, true, T0 + ms(62500)),
        timeRecordLine(1, 0, 'S', 2, true, T0 + ms(61900)) });

    const QString warning = QStringLiteral("Warning: Did not receive a FinishTime from Video interface yet (lane 1)");
    EXPECT_EQ(window.videoLog.join('|').toStdString(), warning.toStdString());
    EXPECT_EQ(window.notes.join('|').toStdString(), warning.toStdString());
    EXPECT_EQ(boxes.texts(), QStringList {});
}

// A database that refuses every write in the middle of a heat: no box, one
// note naming the lane and the touch, every time kept in memory; once the
// database takes rows again, the kept ones are stored in the order they came.
TEST_F(RaceOnMemoryLink, RefusedTimesAreKeptAndStoredInOrderLater)
{
    ASSERT_TRUE(operational());
    settings.NumberOfLanes = 2;
    receive({ timeRecordLine(0, 0, 'E', 0, true, T0), timeRecordLine(1, 0, 'T', 1, true, T0 + ms(500)) });
    ASSERT_TRUE(testsupport::runOnFile(file.path(),
        { QStringLiteral("CREATE TRIGGER FullDisk BEFORE INSERT ON Times BEGIN "
                         "SELECT RAISE(ABORT, 'database or disk is full'); END"),
            QStringLiteral("CREATE TRIGGER FullDiskUpdate BEFORE UPDATE ON Times BEGIN "
                           "SELECT RAISE(ABORT, 'database or disk is full'); END") }));

    QStringList expected { row(lane1, 0, T0, "ERNV"), row(lane1, 1, T0 + ms(500), "TTNV") };
    QList<QByteArray> lines;
    for (int i = 0; i < 500; ++i) {
        const int lane = 1 + i % 2;
        const int touch = 1 + i / 2;
        const int time = T0 + ms(1000 + 10 * i);
        lines << timeRecordLine(lane, 0, lane == 1 ? 'T' : 'S', touch, true, time);
        expected << row(lane == 1 ? lane1 : lane2, touch, time, lane == 1 ? "TTNV" : "TSNV");
    }
    // A corrected time as well: the older rows of its touch give way to it when it is stored.
    lines << timeRecordLine(1, 0, 'C', 1, true, T0 + ms(600));
    expected << row(lane1, 1, T0 + ms(600), "CUNV");
    receive(lines);
    ASSERT_TRUE(testsupport::eventually([this] { return race->KeptTimes.Count() == 501; }));

    EXPECT_EQ(boxes.texts(), QStringList {});
    ASSERT_EQ(window.notes.size(), 1);
    EXPECT_TRUE(window.notes[0].contains(QStringLiteral("lane 1, touch 1"))) << window.notes[0].toStdString();
    EXPECT_TRUE(window.notes[0].contains(QStringLiteral("database or disk is full")));
    EXPECT_EQ(storedRows(), expected.mid(0, 2));
    EXPECT_EQ(window.lanes[2].touches, 250);
    EXPECT_EQ(log.filter(QStringLiteral("Time not stored, kept in memory: ")).size(), 501);

    EXPECT_EQ(log.filter(QStringLiteral("SendSQLCmd: Exception occured: database or disk is full")).size(), 0);

    ASSERT_TRUE(testsupport::runOnFile(file.path(),
        { QStringLiteral("DROP TRIGGER FullDisk"), QStringLiteral("DROP TRIGGER FullDiskUpdate") }));
    ASSERT_TRUE(testsupport::eventually([this] { return race->KeptTimes.Empty(); }));
    expected[1] = row(lane1, 1, T0 + ms(500), "TTNI");
    expected[2] = row(lane1, 1, T0 + ms(1000), "TTNI");
    EXPECT_EQ(storedRows(), expected);
    EXPECT_EQ(log.filter(QStringLiteral("Kept time stored: ")).size(), 501);
    EXPECT_FALSE(race->KeptTimesRetryTimer.isActive());
    EXPECT_EQ(window.notes.size(), 2);

    // The next time goes straight in.
    receive({ timeRecordLine(1, 1, 'S', 250, true, T0 + ms(9000)) });
    EXPECT_EQ(storedRows().size(), expected.size() + 1);
    EXPECT_TRUE(race->KeptTimes.Empty());
    EXPECT_EQ(window.notes.size(), 2);
}

// Times the console sent together are stored together, in one transaction:
// none is said to be stored before the last of them has been processed, and
// a row the file refuses keeps them all, to be stored in their order later.
TEST_F(RaceOnMemoryLink, TimesThatArriveTogetherAreStoredTogether)
{
    ASSERT_TRUE(operational());
    settings.NumberOfLanes = 2;
    receive({ timeRecordLine(0, 0, 'E', 0, true, T0) });
    QStringList expected = storedRows();
    ASSERT_TRUE(testsupport::runOnFile(file.path(),
        { QStringLiteral("CREATE TRIGGER RefuseOne BEFORE INSERT ON Times WHEN NEW.RelayNr = 12 AND NEW.LaneID = %1 "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(lane2) }));
    const auto burst = [&](int first, int count) {
        QByteArray bytes;
        for (int i = first; i < first + count; ++i) {
            const int lane = 1 + i % 2;
            const int touch = 1 + i / 2;
            const int time = T0 + ms(1000 + 100 * i);
            bytes += timeRecordLine(lane, 0, 'T', touch, true, time) + '\r';
            expected << row(lane == 1 ? lane1 : lane2, touch, time, "TTNV");
        }
        return bytes;
    };
    const auto timesStoredAfterTheLastProcessed = [this] {
        qsizetype lastProcessed = -1;
        qsizetype firstStored = -1;
        for (qsizetype i = 0; i < log.size(); ++i) {
            if (log[i].startsWith(QStringLiteral("New Touchpad Time")))
                lastProcessed = i;
            if (firstStored < 0 && log[i].startsWith(QStringLiteral("Add new Time")))
                firstStored = i;
        }
        return firstStored > lastProcessed;
    };

    log.clear();
    link->Feed(burst(0, 40));
    ASSERT_TRUE(testsupport::eventually([this] { return race->KeptTimes.Count() == 40; }));
    EXPECT_EQ(storedRows(), expected.mid(0, 1));
    EXPECT_EQ(log.filter(QStringLiteral("New Touchpad Time")).size(), 40);
    EXPECT_TRUE(log.filter(QStringLiteral("Add new Time")).isEmpty());

    ASSERT_TRUE(testsupport::runOnFile(file.path(), { QStringLiteral("DROP TRIGGER RefuseOne") }));
    ASSERT_TRUE(testsupport::eventually([this] { return race->KeptTimes.Empty(); }));
    EXPECT_EQ(storedRows(), expected);
    EXPECT_EQ(log.filter(QStringLiteral("Add new Time")).size(), 40);

    log.clear();
    link->Feed(burst(40, 20));
    ASSERT_TRUE(testsupport::eventually([this] { return log.filter(QStringLiteral("Add new Time")).size() == 20; }));
    EXPECT_TRUE(timesStoredAfterTheLastProcessed());
    EXPECT_EQ(storedRows(), expected);
}

// "Take manual time" for lane 1's finish, which the pad missed in a 50 m
// race started at the start end: the manual time goes to the console from
// the turn end, where the finish was, and when the console reports it back
// the lane boards get the heat result again.
TEST_F(RaceOnMemoryLink, ManualTimeTakenGoesBackAndTheBoardsShowTheResultAgain)
{
    ASSERT_TRUE(operational());
    settings.NumberOfLanes = 2;
    const int manual = T0 + ms(29900);
    receive({ "ANS001", timeRecordLine(0, 0, 'E', 0, true, T0), timeRecordLine(2, 0, 'T', 1, true, T0 + ms(31500)),
        timeRecordLine(1, 1, 'T', 1, true, manual) });
    ASSERT_EQ(window.lanes[1].touches, 0);
    const QByteArray sentBack = ConsoleCommands::InsertTime(1, 0, 'T', 1, manual);
    scripted->answer(sentBack.chopped(1), timeRecordLine(1, 0, 'T', 1, true, manual));
    link->ClearWritten();
    window.board->calls.clear();

    TTimeCorrections({ race->Runs, settings, *console, database.get(), race->ControllerState,
                         race->LumarResultPending, [this](const QString& line) { log << line; },
                         [this](const TTimeRecord& r) {
                             race->ProcessTimes(r.Lane, r.Channel, r.Source, r.Touchnumber, r.Valid, r.Time);
                         },
                         [](int) {}, [this] { race->UpdateLaneRanks(); }, [] {}, [](int) {}, [] {} })
        .ReplaceWithManual(1, window.lanes[1], window.lanes[1].secondBus);
    EXPECT_EQ(link->WrittenLines(), QList<QByteArray> { sentBack.chopped(1) });
    EXPECT_TRUE(race->LumarResultPending);
    EXPECT_TRUE(window.board->calls.filter(QStringLiteral("HeatRanked")).isEmpty());

    ASSERT_TRUE(testsupport::eventually([this] { return window.lanes[1].touches == 1; }));
    EXPECT_EQ(window.lanes[1].totalTime, ms(29900));
    EXPECT_EQ(sql(QStringLiteral("SELECT Channel || Side || Status FROM Times WHERE LaneID=%1 AND Channel='T'").arg(lane1)),
        QStringList { "TTV" });
    EXPECT_EQ(window.board->calls.filter(QStringLiteral("HeatRanked")),
        QStringList { QStringLiteral("HeatRanked heat=%1 end=0").arg(heat) });
    EXPECT_FALSE(race->LumarResultPending);
}

// Another program (a database browser, a backup) holds a write lock on the
// file for seconds while the console sends times: no time waits for it more
// than briefly, the event loop keeps turning, and once the lock is gone every
// time is stored, in the order it came.
TEST_F(RaceOnMemoryLink, AnotherProgramsLockCostsEachTimeAShortWaitOnly)
{
    constexpr int LockMs = 4000;
    // Far above the short busy wait, far below the lock: the point is "not seconds".
    constexpr qint64 Generous = 2000;
    ASSERT_TRUE(operational());
    receive({ timeRecordLine(0, 0, 'E', 0, true, T0) });
    QStringList expected = storedRows();

    const QString lockName = QStringLiteral("another-program");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), lockName);
        other.setDatabaseName(file.path());
        ASSERT_TRUE(other.open());
        ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("BEGIN IMMEDIATE")));
    }
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(LockMs, [&lockName] { QSqlQuery(QSqlDatabase::database(lockName)).exec(QStringLiteral("COMMIT")); });
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
    });
    ticker.start(10);

    // A time every 100 ms through the lock and a little after it, each
    // waited for until its lane panel shows it.
    qint64 longestRecord = 0;
    for (int i = 0; clock.elapsed() < LockMs + 500; ++i) {
        const int lane = 1 + i % 2;
        const int touch = 1 + i / 2;
        const int time = T0 + ms(1000 + 100 * i);
        const qint64 sent = clock.elapsed();
        link->Feed(timeRecordLine(lane, 0, 'T', touch, true, time) + '\r');
        ASSERT_TRUE(testsupport::eventually([&] { return window.lanes[static_cast<size_t>(lane)].touches == touch; }));
        longestRecord = std::max(longestRecord, clock.elapsed() - sent);
        expected << row(lane == 1 ? lane1 : lane2, touch, time, "TTNV");
        platform::waitPumping(std::max<qint64>(0, 100 - (clock.elapsed() - sent)));
    }
    ASSERT_TRUE(testsupport::eventually([this] { return race->KeptTimes.Empty(); }));
    ticker.stop();
    QSqlDatabase::removeDatabase(lockName);

    EXPECT_LT(longestRecord, Generous);
    EXPECT_LT(longestGap, Generous);
    EXPECT_EQ(storedRows(), expected);
    EXPECT_FALSE(log.filter(QStringLiteral("Time not stored, kept in memory: ")).isEmpty());
    EXPECT_EQ(boxes.texts(), QStringList {});
}

} // namespace

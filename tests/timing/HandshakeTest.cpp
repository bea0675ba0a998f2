// The console handshake and notices over a pseudo-terminal: the program on
// one side, the console simulator on the other.

#include "tests/timing/LinkWindowFixture.h"

#include "database/CompetitionDatabase.h"
#include "foundations/Constants.h"
#include "foundations/KeTools.h"
#include "foundations/MachineDevices.h"
#include "foundations/RegTools.h"
#include "platform/BeepService.h"
#include "platform/KeepAwake.h"
#include "platform/PumpingWait.h"
#include "platform/StatusBar.h"
#include "race/LaneUnit.h"
#include "shell/DebugUnit.h"
#include "shell/Unit1.h"
#include "tests/support/Patience.h"
#include "tests/support/TemporaryCompetitionDb.h"
#include "tests/support/TestMainWindow.h"
#include "timing/ComState.h"
#include "timing/ConsoleCommands.h"
#include "timing/CommDialogUnit.h"
#include "timing/KeCom.h"
#include "timing/ShowMessageNBUnit.h"
#include "timing/SyncUnit.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class KeepAwakeRecorder final : public platform::KeepAwakeService {
public:
    bool hold(QString&) override
    {
        ++holds;
        held_ = true;
        return true;
    }
    void release() override { held_ = false; }
    bool held() const override { return held_; }
    int holds = 0;

private:
    bool held_ = false;
};

// One meet, one session, event 1 (100 m) with heat 1 and two lanes.
struct MeetFile {
    testsupport::TemporaryCompetitionDb f;
    int session = 0;
    int event = 0;
    int heat = 0;
    int lane1 = 0;
    MeetFile()
    {
        const int meet = f.AddMeet("Meet", "NOR", "2026-06-01");
        session = f.AddSession(meet, 1, "Finals", "LCM");
        event = f.AddEvent(session, 1, 100, 1, "Race", "M", "FREE");
        heat = f.AddHeat(event, 1);
        lane1 = f.AddLane(heat, 1);
        f.AddLane(heat, 2);
    }
};

// The main window's first start-up stage on a settings store of its own,
// its database opened, and "Timing Com Port" 1 mapped to the simulator.
class Handshake : public linkwindow::LinkWindowFixture {
protected:
    void SetUp() override
    {
        platform::setKeepAwakeService(&keepAwake);
        LinkWindowFixture::SetUp();
        messagesWindow = std::make_unique<TShowMessageNBForm>();
        ShowMessageNBForm = messagesWindow.get();
        TRegTools reg;
        console.mapToPort(reg, 1);
        reg.WriteInteger(kSettingsKey, kTimingComPort, 1);
    }
    void TearDown() override
    {
        LinkWindowFixture::TearDown();
        ShowMessageNBForm = nullptr;
        SyncForm = nullptr;
        platform::setKeepAwakeService(nullptr);
    }

    // The first stage, the database (when given), then the port: the handshake begins.
    TForm1& start(MeetFile* file = nullptr)
    {
        form = std::make_unique<testsupport::TestMainWindow>();
        Form1 = form.get();
        form->FormCreate(form.get());
        if (file) {
            EXPECT_TRUE(form->Database->LoadDatabase(file->f.path()));
        }
        // Every state the link passes through, as each received line leaves it.
        auto handler = form->Link().COMOxel()->OnStringReceived;
        form->Link().COMOxel()->OnStringReceived = [this, handler](TKComThread* sender, const QByteArray& line) {
            handler(sender, line);
            noteState();
        };
        form->ComPortChanged();
        noteState();
        return *form;
    }
    void noteState()
    {
        const int state = static_cast<int>(form->CurrentComState());
        if (states.isEmpty() || states.last() != state)
            states << state;
    }
    bool operational(int timeoutMs = 5000)
    {
        return platform::waitPumping(timeoutMs, [this] { return form->CurrentComState() == TComState::Operational; });
    }
    // A console that answers the handshake's questions and echoes the rest.
    void scriptConsole(const QByteArray& version = "NSFF 08A1", const QByteArray& raceState = "SSTS",
                       const QByteArray& busReport = "ZRCINIT 101 101")
    {
        console.answer("NSF?", {version});
        console.answer("SST?", {raceState});
        console.answer("ZRCINIT", {busReport});
        console.setEcho(true);
    }

    bool logged(const QString& text) const { return log().contains(text); }
    bool waitForLog(const QString& text, int timeoutMs = 3000)
    {
        return platform::waitPumping(timeoutMs, [&] { return logged(text); });
    }

    KeepAwakeRecorder keepAwake;
    std::unique_ptr<TShowMessageNBForm> messagesWindow;
    QList<int> states;
};

TEST_F(Handshake, FromSilenceToOperational)
{
    MeetFile file;
    scriptConsole();
    TForm1& window = start(&file);
    ASSERT_TRUE(operational());
    ASSERT_TRUE(console.waitForLine("SSTR"));

    QList<QByteArray> expected{"NSF?", "SST?", "ZRCINIT",
                               // the settings chain with the settings' defaults
                               "DTM200", "DTN015", "DTH030", "DTI030", "DTS015", "DTR015", "DT0050", "TRM2", "TRH0",
                               "TRS3", "ZRIS1W1", "BMS10", "BMA10", "SBMS0W0", "TDA30", "TLS020", "TKH050",
                               "FLS1800", "SPM1", "SPH1", "SPS1", "WTS02", "SGM0240010570", "DTGK    9",
                               "SVM19200005", "SDM0240001"};
    QList<QByteArray> sent = console.lines();
    ASSERT_GE(sent.size(), expected.size() + 12);
    const QByteArray sync = sent[expected.size()];
    EXPECT_TRUE(sync.startsWith("SYNA") && sync.size() == 17) << sync.toStdString();
    // The day-time board gets the same time and today's date.
    expected << sync;
    const TTimeValue syncTime = KeTools::ParseDeviceTime(sync.mid(4));
    for (const QByteArray& line : ConsoleCommands::OstrabDateTime(syncTime, QDate::currentDate()))
        expected << line.chopped(1);
    expected << "BEW0001" << "LNR0001" << "ANS" + QByteArray::number(window.Runs.Touches).rightJustified(3, '0')
             << "DTVID1/1/Race/" << "SSTR";
    EXPECT_EQ(sent, expected);

    EXPECT_EQ(states, (QList<int>{1, 2, 3, 5, 6, 7, 8}));
    EXPECT_FALSE(Commdialog->isVisible());
    EXPECT_EQ(TRegTools().ReadInteger(kSettingsKey, kNumberOfLanes, 0), 10);
    EXPECT_EQ(window.Settings.NumberOfLanes, 10);
    EXPECT_TRUE(window.LanePanels[1]->GetMainBusEnabled());
    EXPECT_TRUE(window.LanePanels[1]->GetSecondBusEnabled());
    EXPECT_EQ(static_cast<int>(link().DeviceType()), 1);
    EXPECT_EQ(link().ConsoleVersion(), QByteArray("08A1"));
    EXPECT_TRUE(window.Flashupdate1->isEnabled());
    EXPECT_TRUE(keepAwake.held());
    EXPECT_TRUE(link().AvoidStandby->isActive());
    EXPECT_TRUE(link().LifeTickTimeout->isActive());

    // The life tick keeps the watchdog quiet and gives the console's clock.
    console.injectLine("TAW12:00:00.0000");
    platform::waitPumping(100);
    EXPECT_TRUE(link().LifeTickTimeout->isActive());

    // A lost console gives the keep-awake request back.
    console.closeSide();
    ASSERT_TRUE(testsupport::eventually([&] { return !window.ConsolePortOpen(); }));
    EXPECT_FALSE(keepAwake.held());
    EXPECT_FALSE(link().AvoidStandby->isActive());
}

// With the link operational, the heat goes to every device behind the
// console: race information, video header and names, printer header and the
// lane boards' event information and empty lanes.
TEST_F(Handshake, TheHeatGoesToEveryDeviceBehindTheConsole)
{
    MeetFile file;
    file.f.Exec("UPDATE Event SET EventNr=7, Distance=400 WHERE ID=?", { file.event });
    file.f.Exec("UPDATE Heat SET HeatNumber=3 WHERE ID=?", { file.heat });
    const int anna = file.f.Exec("INSERT INTO Competitors (FirstName, LastName, Nation, Club) VALUES (?, ?, ?, ?)",
                                 { "Anna", "Berg", "NOR", "SK Oslo" });
    file.f.Exec("UPDATE Lanes SET CompetitorID=? WHERE ID=?", { anna, file.lane1 });
    scriptConsole();
    TForm1& window = start(&file);
    ASSERT_TRUE(operational());
    ASSERT_TRUE(console.waitForLine("SSTR"));
    ASSERT_EQ(window.Runs.Touches, 8);

    console.clearReceived();
    window.SendHeatToDevices();
    ASSERT_TRUE(console.waitForLine("DTGJ" + QByteArray(22, ' ')));
    QList<QByteArray> expected { "BEW0007", "LNR0003", "ANS008", "DTVID7/3/Race/", "DTV1:Anna Berg/NOR/SK Oslo",
                                 "DTPID:       7/3", "DTPRace", "DTPT:08:Touch count", "DTP ",
                                 "DTG000      0 07  0,03 " };
    for (const char address : QByteArray("BCDEFGHIJ"))
        expected << "DTG" + QByteArray(1, address) + QByteArray(22, ' ');
    EXPECT_EQ(console.lines(), expected);
}

TEST_F(Handshake, WithoutADatabaseTheSyncEndsIt)
{
    scriptConsole();
    TForm1& window = start();
    ASSERT_TRUE(operational());
    EXPECT_EQ(states, (QList<int>{1, 2, 3, 5, 6, 8}));
    const QList<QByteArray> sent = console.lines();
    ASSERT_GE(sent.size(), 8);
    EXPECT_TRUE(sent[sent.size() - 8].startsWith("SYNA"));
    EXPECT_TRUE(sent.last().startsWith("DTG\x1bW006"));
    EXPECT_EQ(window.Settings.NumberOfLanes, 10);
}

// Old firmware asks for an update once per opening of the port, however
// often the console answers.
TEST_F(Handshake, OldFirmwareWarnsOnce)
{
    scriptConsole("NSFF 06A1");
    boxes.expect(platform::IDOK);
    TForm1& window = start();
    ASSERT_TRUE(operational());
    console.injectLine("NSFF 06A1");
    ASSERT_TRUE(waitForLog("<NSFF 06A1"));
    platform::waitPumping(50);
    EXPECT_EQ(boxes.texts(), QStringList{window.Messages[65]});
    // Old firmware: no inverse-trigger delays.
    EXPECT_FALSE(console.lines().contains("DTN015"));
    EXPECT_TRUE(console.lines().contains("DTS015"));
}

struct BusReportCase {
    const char* report;
    int text;
};

class FaultyBusReport : public Handshake, public ::testing::WithParamInterface<BusReportCase> {};

// Retry initialises again; Cancel goes on with the buses reported.
TEST_P(FaultyBusReport, RetryThenCancel)
{
    scriptConsole("NSFF 08A1", "SSTS", GetParam().report);
    boxes.expect(platform::IDRETRY);
    boxes.expect(platform::IDCANCEL);
    TForm1& window = start();
    ASSERT_TRUE(operational());
    EXPECT_EQ(boxes.texts(), (QStringList{window.Messages[GetParam().text], window.Messages[GetParam().text]}));
    EXPECT_EQ(console.lines().count("ZRCINIT"), 2);
    EXPECT_EQ(boxes.shown().front().flags, platform::MB_RETRYCANCEL | platform::MB_ICONQUESTION);
}

INSTANTIATE_TEST_SUITE_P(Rules, FaultyBusReport,
                         ::testing::Values(BusReportCase{"ZRCINIT 331 000", 33}, BusReportCase{"ZRCINIT 101 081", 29},
                                           BusReportCase{"ZRCINIT 000 000", 31}));

TEST_F(Handshake, BusReportOfTenLanesPasses)
{
    scriptConsole("NSFF 08A1", "SSTS", "ZRCINIT 101 000");
    TForm1& window = start();
    ASSERT_TRUE(operational());
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(window.Settings.NumberOfLanes, 10);
    EXPECT_TRUE(window.LanePanels[1]->GetMainBusEnabled());
    EXPECT_FALSE(window.LanePanels[1]->GetSecondBusEnabled());
}

// A console that runs a race holds times: recalling them goes straight to
// the operational link, and the computer is kept awake on that path too.
TEST_F(Handshake, RecallOfStoredTimes)
{
    MeetFile file;
    scriptConsole("NSFF 08A1", "SSTL");
    console.answer("REC", {"AUS"});
    boxes.expect(platform::IDYES);
    TForm1& window = start(&file);
    ASSERT_TRUE(operational());
    EXPECT_EQ(states, (QList<int>{1, 2, 4, 8}));
    EXPECT_EQ(console.lines(), (QList<QByteArray>{"NSF?", "SST?", "REC"}));
    EXPECT_EQ(boxes.texts(), QStringList{window.Messages[24]});
    EXPECT_TRUE(logged("restore times: YES"));
    EXPECT_TRUE(keepAwake.held());
    EXPECT_TRUE(window.FalseStartB->isEnabled());
    EXPECT_FALSE(Commdialog->isVisible());
}

TEST_F(Handshake, RecallRefusedStopsTheRaceAndInitialises)
{
    MeetFile file;
    file.f.AddTime(file.lane1, 0, 100000, "T");
    scriptConsole("NSFF 08A1", "SSTL");
    boxes.expect(platform::IDNO);  // restore?
    boxes.expect(platform::IDYES); // delete the heat's valid times?
    TForm1& window = start(&file);
    ASSERT_TRUE(operational());
    EXPECT_EQ(boxes.texts(), (QStringList{window.Messages[24], window.Messages[79]}));
    EXPECT_EQ(console.lines().mid(0, 4), (QList<QByteArray>{"NSF?", "SST?", "SSTS", "ZRCINIT"}));
    EXPECT_EQ(file.f.Text("SELECT Status FROM Times"), QStringLiteral("I"));
}

// The operator closes the communication window: the handshake ends.
TEST_F(Handshake, ClosingTheWindowCancels)
{
    console.answer("NSF?", {"NSFF 08A1"});
    TForm1& window = start();
    ASSERT_TRUE(console.waitForLine("SST?"));
    Commdialog->hide();
    EXPECT_EQ(window.CurrentComState(), TComState::ComUndefined);
    EXPECT_FALSE(link().SearchForHardwareTimeoutTimer->isActive());
    EXPECT_TRUE(logged("User canceled Hardware init"));
    EXPECT_TRUE(beeps.beeps.contains(platform::BeepKind::Warning));
}

// Without an answer the search timer asks again, and falls back to the version.
TEST_F(Handshake, SearchTimerRepeatsAndFallsBack)
{
    TForm1& window = start();
    ASSERT_TRUE(console.waitForLine("NSF?"));
    console.clearReceived();
    window.SearchForHardwareTimeoutTimerTimer(nullptr);
    ASSERT_TRUE(console.waitForLine("NSF?"));
    EXPECT_TRUE(logged("SearchForHardwareTimeoutTimer: ComState WaitingForVersion"));

    window.SetComState(TComState::WaitingForInit);
    window.SearchForHardwareTimeoutTimerTimer(nullptr);
    EXPECT_EQ(window.CurrentComState(), TComState::WaitingForVersion);
}

TEST_F(Handshake, ManualSyncWaitsForTheConsole)
{
    TRegTools().WriteInteger(kSettingsKey, QStringLiteral("Sync timing with PC"), 0);
    auto syncWindow = std::make_unique<TSyncForm>();
    SyncForm = syncWindow.get();
    scriptConsole();
    // The operator types a time and presses OK.
    QTimer accept;
    QObject::connect(&accept, &QTimer::timeout, [&] {
        if (SyncForm->isVisible()) {
            SyncForm->SyncTimeME->setText(QStringLiteral("10:15:00.0000"));
            SyncForm->accept();
        }
    });
    accept.start(20);
    TForm1& window = start();
    ASSERT_TRUE(console.waitForLine("SYNM10:15:00.0000"));
    ASSERT_TRUE(testsupport::eventually([&] { return window.CurrentComState() == TComState::WaitingForSync; }));
    EXPECT_TRUE(logged("Sync Dialog: MR ok"));
    // With the PC clock off, the console's life tick confirms the synchronisation.
    console.injectLine("TAW10:15:00.5000");
    ASSERT_TRUE(operational());
    EXPECT_EQ(link().OstrabSyncTime(), 10 * 36000000 + 15 * 600000 + 5000);
    EXPECT_EQ(states, (QList<int>{1, 2, 3, 5, 6, 8}));
    // A second later the day-time board gets the console's time, once.
    const QList<QByteArray> dayTimeBoard
        = ConsoleCommands::OstrabDateTime(link().OstrabSyncTime(), QDate::currentDate());
    ASSERT_TRUE(console.waitForLine(dayTimeBoard.last().chopped(1)));
    EXPECT_EQ(console.lines().mid(console.lines().size() - 7).join('\r') + '\r', dayTimeBoard.join(QByteArray()));
}

// The link stays silent after it became operational: a note every 10.1 s.
TEST_F(Handshake, SilenceAfterOperationalIsReported)
{
    scriptConsole();
    TForm1& window = start();
    ASSERT_TRUE(operational());
    EXPECT_EQ(link().LifeTickTimeout->interval(), 10100);
    link().LifeTickTimeout->start(20); // the same silence, shorter
    ASSERT_TRUE(waitForLog("Timeout: No Life tick received for 10 sec"));
    EXPECT_TRUE(messagesWindow->MessageMemo->toPlainText().contains(window.Messages[21]));
    EXPECT_TRUE(link().LifeTickTimeout->isActive());
}

class OperationalNotices : public Handshake {
protected:
    TForm1& operationalWith(MeetFile& file)
    {
        scriptConsole();
        TForm1& window = start(&file);
        EXPECT_TRUE(operational());
        EXPECT_TRUE(console.waitForLine("SSTR"));
        platform::waitPumping(50);
        return window;
    }
};

TEST_F(OperationalNotices, TimesReachTimeProcessing)
{
    MeetFile file;
    operationalWith(file);
    console.injectLine("TIM000E0001" + QByteArray("10:00:00.0000"));
    console.injectLine("TIM010T001110:00:55.1234");
    ASSERT_TRUE(testsupport::eventually([&] {
        return file.f.Int("SELECT COUNT(*) FROM Times WHERE LaneID = ? AND DayTime = ?", {file.lane1, 360551234}) == 1;
    }));
    EXPECT_FALSE(logged("Wrong or invalid TIM Command: TIM010T001110:00:55.1234"));
}

TEST_F(OperationalNotices, CountsStatesAlarmsAndPrinter)
{
    MeetFile file;
    TForm1& window = operationalWith(file);

    console.injectLine("ANS450");
    console.injectLine("LNR12345");
    console.injectLine("MDAB032T");
    console.injectLine("PHS0");
    console.injectLine("MSEB");
    console.injectLine("SSTL");
    console.injectLine("SPM9");
    ASSERT_TRUE(waitForLog("<SPM9"));
    EXPECT_TRUE(logged("WARNING: Touches corrected by Controller: 450"));
    EXPECT_EQ(window.Runs.Touches, 400);
    EXPECT_EQ(window.LanePanels[1]->GetMaxTouches(), 400);
    EXPECT_EQ(window.Runs.HeatNr, 1);
    EXPECT_TRUE(logged(window.Messages[58] + ": " + window.Messages[53] + " 03 " + window.Messages[54] + " "
                       + window.Messages[56] + " 2"));
    EXPECT_TRUE(window.ChangePaper1->isChecked());
    EXPECT_EQ(panel(2), window.Messages[45]);
    EXPECT_EQ(static_cast<int>(window.ControllerState), 3);
    EXPECT_EQ(panel(1), window.Messages[49]);
    EXPECT_FALSE(window.IntermissionControl1->isEnabled());
    EXPECT_EQ(window.Settings.PrecisionTouchpads, 2);
    EXPECT_TRUE(logged("Console setting out of range ignored: Precision Touchpads = 10 (SPM9)"));

    console.injectLine("PHS1");
    console.injectLine("SSTS");
    console.injectLine("FSB");
    ASSERT_TRUE(testsupport::eventually([&] {
        return beeps.beeps.count(platform::BeepKind::Simple) == 6 && !link().FSBTimer->isActive();
    }));
    EXPECT_FALSE(window.ChangePaper1->isChecked());
    EXPECT_EQ(panel(1), window.Messages[51]);
    EXPECT_TRUE(window.IntermissionControl1->isEnabled());
}

TEST_F(OperationalNotices, ConsoleResetCreatesTheFirstHeat)
{
    MeetFile file;
    // A file whose only event is event 2.
    file.f.Exec("UPDATE Event SET EventNr = 2");
    TForm1& window = operationalWith(file);
    console.injectLine("INI");
    ASSERT_TRUE(waitForLog("Console reset: heat 1 of event 1 created"));
    const int event1 = file.f.Int("SELECT ID FROM Event WHERE EventNr = 1 AND SessionID = ?", {file.session});
    ASSERT_GT(event1, 0);
    const int heat1 = file.f.Int("SELECT ID FROM Heat WHERE EventID = ? AND HeatNumber = 1", {event1});
    ASSERT_GT(heat1, 0);
    EXPECT_EQ(window.Runs.HeatID, heat1);
    EXPECT_EQ(file.f.Int("SELECT COUNT(*) FROM Lanes WHERE HeatID = ?", {heat1}), window.Settings.NumberOfLanes);
}

} // namespace

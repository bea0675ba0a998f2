// The main window and a console over a pseudo-terminal, the program on one
// side and the console simulator on the other: the whole handshake as the
// window shows it, the heat sent to every device behind the console, the
// communication and sync windows, the port the settings map and the port the
// search finds, and a console unplugged. The link's own behaviour runs on a
// link in memory without a window (HandshakeTest.cpp, ConsoleLinkTest.cpp).

#include "tests/timing/LinkWindowFixture.h"

#include "database/CompetitionDatabase.h"
#include "foundations/Constants.h"
#include "foundations/KeTools.h"
#include "foundations/MachineDevices.h"
#include "foundations/MachineRegistry.h"
#include "foundations/RegTools.h"
#include "platform/BeepService.h"
#include "platform/StatusBar.h"
#include "race/LaneUnit.h"
#include "shell/DebugUnit.h"
#include "shell/Unit1.h"
#include "tests/support/Patience.h"
#include "tests/support/ScopedServices.h"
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

static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The main window's first start-up stage on a settings store of its own,
// its database opened, and "Timing Com Port" 1 mapped to the simulator.
class Handshake : public linkwindow::LinkWindowFixture {
protected:
    void SetUp() override
    {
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
    }

    // The first stage, the database (when given), then the port: the handshake begins.
    TForm1& start(testsupport::OneHeatMeet* file = nullptr)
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
            ++linesHandled;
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
    bool operational()
    {
        return testsupport::eventually([this] { return form->CurrentComState() == TComState::Operational; });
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
    bool waitForLog(const QString& text)
    {
        return testsupport::eventually([&] { return logged(text); });
    }

    testsupport::ScopedKeepAwakeRecorder keepAwake;
    std::unique_ptr<TShowMessageNBForm> messagesWindow;
    QList<int> states;
    int linesHandled = 0;
};

TEST_F(Handshake, FromSilenceToOperational)
{
    testsupport::OneHeatMeet file;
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
    const int handled = linesHandled;
    console.injectLine("TAW12:00:00.0000");
    ASSERT_TRUE(testsupport::eventually([&] { return linesHandled > handled; }));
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
    testsupport::OneHeatMeet file;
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

// The main window's first start-up stage on a settings store of its own,
// with the console simulator as the only serial device the tests map.
class ConsoleLink : public linkwindow::LinkWindowFixture {
protected:
    void setPortSetting(int port) { TRegTools().WriteInteger(kSettingsKey, kTimingComPort, port); }

    // The first start-up stage, then the console step of the second.
    TForm1& start()
    {
        form = std::make_unique<testsupport::TestMainWindow>();
        Form1 = form.get();
        form->FormCreate(form.get());
        form->ComPortChanged();
        return *form;
    }

    // A start on "Timing Com Port" 1 mapped to the simulator.
    TForm1& startOnSimulator()
    {
        TRegTools reg;
        console.mapToPort(reg, 1);
        setPortSetting(1);
        TForm1& window = start();
        EXPECT_TRUE(console.waitForLine("NSF?"));
        return window;
    }

    int logCount(const QString& text) const { return static_cast<int>(log().count(text)); }
    bool waitForLog(const QString& prefix)
    {
        return testsupport::eventually([&] {
            for (const QString& line : log())
                if (line.startsWith(prefix))
                    return true;
            return false;
        });
    }
};

TEST_F(ConsoleLink, StartOnMappedPortAsksForTheVersion)
{
    TForm1& window = startOnSimulator();
    EXPECT_EQ(console.lines(), QList<QByteArray>{"NSF?"});
    EXPECT_EQ(console.bytes(), QByteArray("NSF?\r"));
    EXPECT_EQ(panel(2), QStringLiteral("Com port opened: COM 1"));
    EXPECT_EQ(logCount(QStringLiteral(">NSF?")), 1);
    EXPECT_EQ(logCount(QStringLiteral("Serial Port opend: COM1 (") + console.devicePath() + ')'), 1);
    EXPECT_EQ(link().CurrentComState(), TComState::WaitingForVersion);
    EXPECT_EQ(link().LastConsoleCommand(), QByteArray("NSF?\r"));
    EXPECT_TRUE(link().SearchForHardwareTimeoutTimer->isActive());
    EXPECT_TRUE(Commdialog->isVisible());
    EXPECT_EQ(Commdialog->CommStateL->text(), window.Messages[63]);

    // Received lines are logged with "<" and reach the parser.
    console.injectLine("NSFF 08A1");
    EXPECT_TRUE(waitForLog(QStringLiteral("<NSFF 08A1")));
    // A time during the handshake is kept for later; a life tick is not even logged.
    console.injectLine("TAW12:00:00.0000");
    console.injectLine("TIM030S001110:00:05.1234");
    EXPECT_TRUE(waitForLog(QStringLiteral("Init not finished: Time kept for later: TIM030S001110:00:05.1234")));
    EXPECT_EQ(logCount(QStringLiteral("<TAW12:00:00.0000")), 0);
}

TEST_F(ConsoleLink, AutomaticSearchFindsTheConsoleByItsUsbIds)
{
    setPortSetting(0);
    devices.ports << machine::SerialPortDevice{QStringLiteral("ttyACM9"), QStringLiteral("/dev/ttyACM9"),
                                               QStringLiteral("modem"), {}, true, 0x1234, 0x5678};
    devices.ports << machine::SerialPortDevice{QStringLiteral("pts"), console.devicePath(), QStringLiteral("Taktor"),
                                               machine::kTaktorSerial, true, machine::kTaktorVendorId,
                                               machine::kTaktorProductId};
    TForm1& window = start();
    ASSERT_TRUE(console.waitForLine("NSF?"));
    EXPECT_TRUE(window.ConsolePortOpen());
    EXPECT_FALSE(link().CheckTaktorConnected->isActive());
    EXPECT_EQ(logCount(QStringLiteral("Taktor found: bus driver version:2.08 port driver version:2.12")), 1);
}

TEST_F(ConsoleLink, UnpluggedConsoleIsReportedAndTheProgramGoesOn)
{
    TForm1& window = startOnSimulator();
    console.closeSide();
    ASSERT_TRUE(waitForLog(QStringLiteral("Error on Com Port occured: ")));
    EXPECT_FALSE(window.ConsolePortOpen());
    EXPECT_EQ(panel(2), QStringLiteral("No hardware connected! COM1 (") + console.devicePath() + ')');
    EXPECT_EQ(logCount(QStringLiteral("Serial Port lost: COM1 (") + console.devicePath() + ')'), 1);
    EXPECT_FALSE(window.Flashupdate1->isEnabled());
    EXPECT_TRUE(beeps.beeps.contains(platform::BeepKind::Warning));

    testsupport::settle();
    window.SendConsoleCommand(ConsoleCommands::VersionQuery());
    EXPECT_EQ(logCount(QStringLiteral("> Could not write data on serial port")), 1);
}

} // namespace

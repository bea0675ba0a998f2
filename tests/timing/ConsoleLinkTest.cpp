#include "tests/timing/LinkWindowFixture.h"

#include "foundations/Constants.h"
#include "foundations/KeTools.h"
#include "foundations/MachineDevices.h"
#include "foundations/MachineRegistry.h"
#include "foundations/RegTools.h"
#include "platform/BeepService.h"
#include "platform/PumpingWait.h"
#include "platform/StatusBar.h"
#include "shell/DebugUnit.h"
#include "shell/Unit1.h"
#include "tests/support/TestMainWindow.h"
#include "timing/CommDialogUnit.h"
#include "timing/ConsoleCommands.h"
#include "timing/KeCom.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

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
    bool waitForLog(const QString& prefix, int timeoutMs = 3000)
    {
        return platform::waitPumping(timeoutMs, [&] {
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

// Ten printer lines: without echoes each wait gives up after 150 ms with one
// log line; with echoes none does. Either way the program moves on.
TEST_F(ConsoleLink, PrinterLinesWaitForTheirEchoAtMostBriefly)
{
    TForm1& window = startOnSimulator();
    const QString timeout = QStringLiteral("Timeout: Did not receive DTP Answer");

    QElapsedTimer elapsed;
    elapsed.start();
    for (int i = 0; i < 10; ++i)
        window.SendConsoleCommand(ConsoleCommands::PrinterLine("Line " + QByteArray::number(i)));
    const qint64 silent = elapsed.elapsed();
    EXPECT_EQ(logCount(timeout), 10);
    EXPECT_EQ(link().PendingDTPAnswers(), 0);
    EXPECT_GE(silent, 10 * 150);
    EXPECT_LT(silent, 10 * 150 + 5000); // bounded, with room for a loaded machine

    console.answerPrefix("DTP", {"DTP"});
    for (int i = 0; i < 10; ++i)
        window.SendConsoleCommand(ConsoleCommands::PrinterLine("Line " + QByteArray::number(i)));
    EXPECT_EQ(logCount(timeout), 10);
    EXPECT_EQ(link().PendingDTPAnswers(), 0);
    EXPECT_EQ(console.lines().count("DTPLine 9"), 2);

    // An echo that comes after its wait gave up does not shorten the next wait.
    console.clearAnswers();
    console.injectLine("DTP");
    console.injectLine("DTP");
    platform::waitPumping(100);
    EXPECT_EQ(link().PendingDTPAnswers(), 0);
    window.SendConsoleCommand(ConsoleCommands::PrinterLine("Late"));
    EXPECT_EQ(logCount(timeout), 11);
}

TEST_F(ConsoleLink, GermanPrinterLinesGoOutInThePrintersCodePage)
{
    TForm1& window = startOnSimulator();
    console.clearReceived();
    window.LanguageFileName = QStringLiteral("/opt/tarvelon/Deutsch.lng");
    window.GermanPrinterText = true;

    const QByteArray greeting = QString::fromUtf8("DTPGrüße\r").toLatin1();
    window.SendConsoleCommand(greeting);
    // An escape sequence for the printer passes unconverted.
    const QByteArray escape = QByteArray("DTP\x1b") + "ü\r";
    window.SendConsoleCommand(QString::fromUtf8(escape).toLatin1());
    ASSERT_TRUE(console.waitForBytes(14));
    EXPECT_EQ(console.bytes(), QByteArray("DTPGr\x81\xe1" "e\r") + QByteArray("DTP\x1b\xfc\r"));
    EXPECT_EQ(link().LastConsoleCommand(), QString::fromUtf8(escape).toLatin1());
    EXPECT_EQ(logCount(QStringLiteral(">DTPGrüße")), 1);

    window.GermanPrinterText = false;
    console.clearReceived();
    window.SendConsoleCommand(greeting);
    ASSERT_TRUE(console.waitForBytes(9));
    EXPECT_EQ(console.bytes(), greeting);
}

TEST_F(ConsoleLink, AutomaticSearchWithNothingPresentBlinksAndLogs)
{
    setPortSetting(0);
    TForm1& window = start();
    EXPECT_TRUE(link().CheckTaktorConnected->isActive());
    EXPECT_EQ(panel(2), QStringLiteral("No Taktor connected!"));
    EXPECT_FALSE(window.ConsolePortOpen());

    window.CheckTaktorConnectedTimer();
    EXPECT_EQ(panel(2), QString());
    window.CheckTaktorConnectedTimer();
    EXPECT_EQ(panel(2), QStringLiteral("No Taktor connected!"));
    EXPECT_EQ(logCount(QStringLiteral("Taktor not connected")), 2);
    EXPECT_EQ(beeps.beeps.count(platform::BeepKind::Warning), 2);

    // Nothing is sent anywhere without a port.
    window.SendConsoleCommand(ConsoleCommands::VersionQuery());
    EXPECT_EQ(logCount(QStringLiteral("> Could not write data on serial port")), 1);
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

TEST_F(ConsoleLink, HandTimerStandsInWhenNoConsoleIsFound)
{
    setPortSetting(0);
    devices.handTimers = 1;
    TForm1& window = start();
    EXPECT_EQ(static_cast<int>(link().DeviceType()), 3);
    EXPECT_EQ(panel(2), window.Messages[192]);
    EXPECT_FALSE(window.ConsolePortOpen());
    EXPECT_FALSE(link().CheckTaktorConnected->isActive());
}

TEST_F(ConsoleLink, NegativePortOpensNothingAndUnknownPortFallsBackToSearch)
{
    setPortSetting(-1);
    TForm1& window = start();
    EXPECT_EQ(panel(2), QStringLiteral("Could not open serial port"));
    EXPECT_FALSE(window.ConsolePortOpen());
    EXPECT_FALSE(link().CheckTaktorConnected->isActive());

    // A number that leads to no device: one box, and automatic search from now on.
    window.Settings.TimingComPort = 7;
    boxes.expect(platform::IDOK);
    window.ComPortChanged();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Could not open serial port COM7")});
    EXPECT_EQ(window.Settings.TimingComPort, 0);
    EXPECT_EQ(logCount(QStringLiteral("Serial Port not found: COM7")), 1);
    EXPECT_FALSE(window.Flashupdate1->isEnabled());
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

    platform::waitPumping(50);
    window.SendConsoleCommand(ConsoleCommands::VersionQuery());
    EXPECT_EQ(logCount(QStringLiteral("> Could not write data on serial port")), 1);
}

TEST_F(ConsoleLink, BusConfigurationAndPaperChangeLines)
{
    TForm1& window = startOnSimulator();
    link().SearchForHardwareTimeoutTimer->stop(); // no repeated version question in between
    console.clearReceived();
    window.Settings.CountLanesFrom = 1;
    window.Settings.FinishBusOnFirstLane = true;
    window.Settings.TurnBusOnFirstLane = false;
    window.SendBusConfiguration();
    window.Settings.CountLanesFrom = 0;
    window.SendBusConfiguration();

    window.ChangePaper1->setChecked(true);
    window.ChangePaper1->trigger();
    // The click asks; it does not change the check mark itself.
    EXPECT_TRUE(window.ChangePaper1->isChecked());
    window.SendConsoleText(nullptr, "FREE TEXT");
    ASSERT_TRUE(console.waitForLine("FREE TEXT"));
    EXPECT_EQ(console.lines(), (QList<QByteArray>{"ZRIS0W1", "ZRIS2W3", "PHS1", "FREE TEXT"}));
}

TEST_F(ConsoleLink, ClockShowsThePcTimeUntilTheLinkIsOperational)
{
    TForm1& window = startOnSimulator();
    window.TimeTimerTimer();
    EXPECT_TRUE(panel(4).startsWith(QStringLiteral("PC: "))) << panel(4).toStdString();

    window.SetComState(TComState::Operational);
    window.Settings.SyncTimingWithPC = false;
    // The console's life tick tells its clock: ten hours ahead of the PC.
    window.ComOXELStringReceived(
        nullptr, "TAW" + ConsoleCommands::DeviceTime(KeTools::DayTimeAdd(KeTools::GetDayTime(), 10 * 3600 * 10000)) + '\r');
    window.TimeTimerTimer();
    EXPECT_TRUE(panel(4).startsWith(QStringLiteral("Ext: "))) << panel(4).toStdString();
    window.Settings.SyncTimingWithPC = true;
    window.TimeTimerTimer();
    EXPECT_TRUE(panel(4).startsWith(QStringLiteral("Auto: "))) << panel(4).toStdString();
}

} // namespace

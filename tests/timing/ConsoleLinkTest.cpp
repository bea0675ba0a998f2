// The console link of the program core on a link in memory, no window: the
// printer lines and their echoes, the printer's code page, the choice of the
// port (automatic search, the hand-held timer, a port that leads nowhere),
// the bus configuration and the paper change, and the clock in the status bar.

#include "foundations/Constants.h"
#include "foundations/KeTools.h"
#include "foundations/MachineRegistry.h"
#include "foundations/RegTools.h"
#include "platform/BeepService.h"
#include "platform/MessageBoxService.h"
#include "tests/support/CoreProgram.h"
#include "tests/support/LinkFakes.h"
#include "tests/support/Patience.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/timing/FakeDevices.h"
#include "timing/ConsoleCommands.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

using testsupport::CoreProgram;

// The program core with no serial device but what a test adds; the console
// on "Timing Com Port" 1 is a link in memory.
class ConsoleLinkOnTheCore : public ::testing::Test {
protected:
    ConsoleLinkOnTheCore() { machine::setMachineDevices(&devices); }
    ~ConsoleLinkOnTheCore() override { machine::setMachineDevices(nullptr); }

    TConsoleLinkController& link() { return *core.linkController; }
    // The port opened on a console that hears everything and answers nothing.
    void openSilently()
    {
        core.scripted.reset();
        core.link->OnWrite = nullptr;
        link().ComPortChanged();
        ASSERT_EQ(core.link->WrittenLines(), QList<QByteArray> { "NSF?" });
    }
    int logCount(const QString& text) const { return static_cast<int>(core.logLines().count(text)); }

    linkwindow::FakeDevices devices;
    testsupport::ScopedBeepRecorder beeps;
    testsupport::ScriptedMessageBox boxes;
    CoreProgram core;
};

// Ten printer lines: without echoes each wait gives up after 150 ms with one
// log line; with echoes none does. Either way the program moves on.
TEST_F(ConsoleLinkOnTheCore, PrinterLinesWaitForTheirEchoAtMostBriefly)
{
    openSilently();
    const QString timeout = QStringLiteral("Timeout: Did not receive DTP Answer");

    QElapsedTimer elapsed;
    elapsed.start();
    for (int i = 0; i < 10; ++i)
        link().SendConsoleCommand(ConsoleCommands::PrinterLine("Line " + QByteArray::number(i)));
    const qint64 silent = elapsed.elapsed();
    EXPECT_EQ(logCount(timeout), 10);
    EXPECT_EQ(link().PendingDTPAnswers(), 0);
    EXPECT_GE(silent, 10 * 150);
    EXPECT_LT(silent, 10 * 150 + 5000); // bounded, with room for a loaded machine

    // The console echoes every printer line.
    core.link->OnWrite = [this](const QByteArray& bytes) {
        if (bytes.startsWith("DTP"))
            core.link->Feed("DTP\r");
    };
    for (int i = 0; i < 10; ++i)
        link().SendConsoleCommand(ConsoleCommands::PrinterLine("Line " + QByteArray::number(i)));
    EXPECT_EQ(logCount(timeout), 10);
    EXPECT_EQ(link().PendingDTPAnswers(), 0);
    EXPECT_EQ(core.link->WrittenLines().count("DTPLine 9"), 2);

    // An echo that comes after its wait gave up does not shorten the next wait.
    core.link->OnWrite = nullptr;
    core.receive({ "DTP", "DTP" });
    EXPECT_EQ(link().PendingDTPAnswers(), 0);
    link().SendConsoleCommand(ConsoleCommands::PrinterLine("Late"));
    EXPECT_EQ(logCount(timeout), 11);
}

TEST_F(ConsoleLinkOnTheCore, GermanPrinterLinesGoOutInThePrintersCodePage)
{
    openSilently();
    core.link->ClearWritten();
    core.linkView->germanPrinter = true;

    const QByteArray greeting = QString::fromUtf8("DTPGrüße\r").toLatin1();
    link().SendConsoleCommand(greeting);
    // An escape sequence for the printer passes unconverted.
    const QByteArray escape = QByteArray("DTP\x1b") + "ü\r";
    link().SendConsoleCommand(QString::fromUtf8(escape).toLatin1());
    EXPECT_EQ(core.link->Written(), QByteArray("DTPGr\x81\xe1" "e\r") + QByteArray("DTP\x1b\xfc\r"));
    EXPECT_EQ(link().LastConsoleCommand(), QString::fromUtf8(escape).toLatin1());
    EXPECT_EQ(logCount(QStringLiteral(">DTPGrüße")), 1);

    core.linkView->germanPrinter = false;
    core.link->ClearWritten();
    link().SendConsoleCommand(greeting);
    EXPECT_EQ(core.link->Written(), greeting);
}

TEST_F(ConsoleLinkOnTheCore, AutomaticSearchWithNothingPresentBlinksAndLogs)
{
    core.settings.TimingComPort = 0;
    link().ComPortChanged();
    EXPECT_TRUE(link().CheckTaktorConnected->isActive());
    EXPECT_EQ(core.linkView->timingStatus, QStringLiteral("No Taktor connected!"));
    EXPECT_FALSE(link().ConsolePortOpen());

    link().CheckTaktorConnectedTimer();
    EXPECT_EQ(core.linkView->timingStatus, QString());
    link().CheckTaktorConnectedTimer();
    EXPECT_EQ(core.linkView->timingStatus, QStringLiteral("No Taktor connected!"));
    EXPECT_EQ(logCount(QStringLiteral("Taktor not connected")), 2);
    EXPECT_EQ(beeps.beeps.count(platform::BeepKind::Warning), 2);

    // Nothing is sent anywhere without a port.
    link().SendConsoleCommand(ConsoleCommands::VersionQuery());
    EXPECT_EQ(logCount(QStringLiteral("> Could not write data on serial port")), 1);
}

TEST_F(ConsoleLinkOnTheCore, HandTimerStandsInWhenNoConsoleIsFound)
{
    core.settings.TimingComPort = 0;
    devices.handTimers = 1;
    link().ComPortChanged();
    EXPECT_EQ(static_cast<int>(link().DeviceType()), 3);
    EXPECT_EQ(core.linkView->timingStatus, core.texts[192]);
    EXPECT_FALSE(link().ConsolePortOpen());
    EXPECT_FALSE(link().CheckTaktorConnected->isActive());
}

// A port number that leads to no device, on the serial port the program
// opens itself (no link in memory).
TEST_F(ConsoleLinkOnTheCore, NegativePortOpensNothingAndUnknownPortFallsBackToSearch)
{
    linkfakes::RecordingNoticeSink race;
    auto view = std::make_unique<linkfakes::RecordingLinkView>();
    linkfakes::RecordingLinkView& shown = *view;
    core.settings.TimingComPort = -1;
    TConsoleLinkController serial(std::move(view), race, core.settings, &core.store);
    serial.ComPortChanged();
    EXPECT_EQ(shown.timingStatus, QStringLiteral("Could not open serial port"));
    EXPECT_FALSE(serial.ConsolePortOpen());
    EXPECT_FALSE(serial.CheckTaktorConnected->isActive());

    // A number that leads to no device: one box, and automatic search from now on.
    core.settings.TimingComPort = 7;
    shown.flashUpdate = true;
    boxes.expect(platform::IDOK);
    serial.ComPortChanged();
    EXPECT_EQ(boxes.texts(), QStringList { QStringLiteral("Could not open serial port COM7") });
    EXPECT_EQ(core.settings.TimingComPort, 0);
    EXPECT_EQ(static_cast<int>(shown.log.count(QStringLiteral("Serial Port not found: COM7"))), 1);
    EXPECT_FALSE(shown.flashUpdate);
}

TEST_F(ConsoleLinkOnTheCore, BusConfigurationAndPaperChangeLines)
{
    openSilently();
    link().SearchForHardwareTimeoutTimer->stop(); // no repeated version question in between
    core.link->ClearWritten();
    core.settings.CountLanesFrom = 1;
    core.settings.FinishBusOnFirstLane = true;
    core.settings.TurnBusOnFirstLane = false;
    link().SendBusConfiguration();
    core.settings.CountLanesFrom = 0;
    link().SendBusConfiguration();

    core.linkView->paperChange = true;
    link().ChangePaper1Click();
    // The click asks; it does not change the check mark itself.
    EXPECT_TRUE(core.linkView->paperChange);
    link().SendConsoleText("FREE TEXT");
    EXPECT_EQ(core.link->WrittenLines(), (QList<QByteArray> { "ZRIS0W1", "ZRIS2W3", "PHS1", "FREE TEXT" }));
}

TEST_F(ConsoleLinkOnTheCore, ClockShowsThePcTimeUntilTheLinkIsOperational)
{
    openSilently();
    link().TimeTimerTimer();
    EXPECT_TRUE(core.linkView->clock.startsWith(QStringLiteral("PC: "))) << core.linkView->clock.toStdString();

    link().SetComState(TComState::Operational);
    core.settings.SyncTimingWithPC = false;
    // The console's life tick tells its clock: ten hours ahead of the PC.
    link().ComOXELStringReceived(
        "TAW" + ConsoleCommands::DeviceTime(KeTools::DayTimeAdd(KeTools::GetDayTime(), 10 * 3600 * 10000)) + '\r');
    link().TimeTimerTimer();
    EXPECT_TRUE(core.linkView->clock.startsWith(QStringLiteral("Ext: "))) << core.linkView->clock.toStdString();
    core.settings.SyncTimingWithPC = true;
    link().TimeTimerTimer();
    EXPECT_TRUE(core.linkView->clock.startsWith(QStringLiteral("Auto: "))) << core.linkView->clock.toStdString();
}

} // namespace

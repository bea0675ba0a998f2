/*
 * Checks which command lines the console receives when the settings dialog is accepted, and what
 * reaches the store. The main window's log callback collects the lines, and a simulator mapped to
 * a port records what arrives there. One test accepts the same two changes with that port open,
 * the other without opening one.
 */
#include "foundations/Constants.h"
#include "platform/PumpingWait.h"
#include "platform/UpDownEdit.h"
#include "tests/settings/SettingsDialogFixture.h"
#include "tests/support/ConsoleSimulator.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The settings dialog's OK with the console simulator on the console port.
class SettingsConsoleLines : public SettingsDialogFixture {
protected:
    void SetUp() override
    {
        SettingsDialogFixture::SetUp();
        form->Core().ShowLogLine = [this](const QString& line) { log << line; };
    }

    // Display time 8 s on the dialog, start-block delay 0.2 s on the advanced one.
    void changeDisplayTimeAndStartBlockDelay()
    {
        // Stored times count ten-thousandths of a second: 8 s becomes 80000, and position 20, in
        // hundredths, becomes 2000.
        runSettings([this](TSettingsForm& d) {
            d.LumarDisplayTime->setPosition(8);
            // Queued before the click, because the advanced dialog's own event loop has to run it.
            // The fixture's `whenShown` would not do: the settings dialog is already modal and
            // would satisfy it at once.
            whenAdvancedShown([this] {
                advanced->DelayTimeSB->setPosition(20);
                advanced->accept();
            });
            d.AdvancedSettingsBClick(d.AdvancedSettingsB);
            d.accept();
        });
    }
    // Runs `operate` once the advanced settings dialog is the modal one.
    void whenAdvancedShown(const std::function<void()>& operate)
    {
        QTimer::singleShot(0, qApp, [this, operate] {
            if (QApplication::activeModalWidget() != advanced.get())
                whenAdvancedShown(operate);
            else
                operate();
        });
    }
    // Sent lines are logged with a leading ">", which sets them apart from other log lines.
    QStringList sentLines() const { return log.filter(QRegularExpression(QStringLiteral("^>"))); }

    QStringList log;
};

TEST_F(SettingsConsoleLines, ChangedSettingsGoToTheOpenPortOnceEach)
{
    testsupport::ConsoleSimulator console;
    console.mapToPort(*form->Tools, 1);
    form->Tools->WriteInteger(kSettingsKey, kTimingComPort, 1);
    form->Settings.TimingComPort = 1;
    form->ComPortChanged();
    ASSERT_TRUE(console.waitForLine("NSF?"));
    // Drops what opening the port sent, so the list compared below holds only later traffic.
    console.clearReceived();

    changeDisplayTimeAndStartBlockDelay();
    ASSERT_TRUE(console.waitForLine("DTS020"));
    // The console is still asked for its version until it answers.
    QList<QByteArray> lines = console.lines();
    lines.removeAll("NSF?");
    EXPECT_EQ(lines, (QList<QByteArray>{"SGM0240010870", "DTS020"}));
    EXPECT_EQ(sentLines().filter(QStringLiteral("SGM")), QStringList{">SGM0240010870"});
    EXPECT_EQ(storedInteger(&TSettings::DisplayTime), 80000);
    EXPECT_EQ(storedInteger(&TSettings::DelayTimeStartBlocks), 2000);
}

TEST_F(SettingsConsoleLines, AClosedPortGetsNothingAndTheStoreTheValues)
{
    changeDisplayTimeAndStartBlockDelay();
    EXPECT_TRUE(sentLines().isEmpty()) << sentLines().join('\n').toStdString();
    EXPECT_EQ(form->Settings.DisplayTime, 80000);
    EXPECT_EQ(storedInteger(&TSettings::DelayTimeStartBlocks), 2000);
}

} // namespace

// The intermission control as the operator uses it: the dialog alone, and
// opened from the main window with the console simulator on the other side.

#include "boards/LumarControlUnit.h"
#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "language/LanguageChoice.h"
#include "platform/MessageBoxService.h"
#include "platform/PumpingWait.h"
#include "tests/support/NumberedLanguageFile.h"
#include "tests/support/Patience.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TemporaryCompetitionDb.h"
#include "tests/support/TestMainWindow.h"
#include "tests/timing/LinkWindowFixture.h"
#include "timing/ComState.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct Sent {
    TLumarCommand command;
    char address;
    int heatId;
    bool clearFirst;
    QByteArray text;
};

class FixedLanguage final : public language::TLanguageChoice {
public:
    QString ChosenLanguageFile() const override { return file; }
    QString file;
};

class IntermissionDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        TRegTools::SetStoreFileName(folder.filePath(QStringLiteral("Tarvelon.reg")));
        dialog.FormCreate(&dialog);
        dialog.OnSend = [this](TLumarCommand command, char address, int heatId, bool clearFirst,
                               const QByteArray& text) { sent.push_back({command, address, heatId, clearFirst, text}); };
    }
    void TearDown() override { TRegTools::SetStoreFileName(QString()); }

    QString stored(const QString& name)
    {
        TRegTools store;
        return store.ReadString(kSettingsKey, name, QStringLiteral("<none>"));
    }
    void typeInto(QWidget* widget, const QString& text)
    {
        widget->setFocus();
        QTest::keyClicks(widget, text);
    }

    QTemporaryDir folder;
    testsupport::ScriptedMessageBox boxes;
    TLumarControl dialog;
    std::vector<Sent> sent;
};

// Running the creation handler again replaces what it built.
TEST_F(IntermissionDialog, CreatingAgainReplacesItsListsAndKeepsTheStoredOptions)
{
    EXPECT_TRUE(dialog.OnlyFirst3CB->isChecked());
    EXPECT_EQ(TRegTools().ReadInteger(kSettingsKey, QStringLiteral("Show only first 3 at ranking"), -1), 1);
    dialog.OnlyFirst3CB->setChecked(false);
    dialog.FormCreate(&dialog);
    EXPECT_EQ(dialog.AddressCB->count(), 34);
    EXPECT_EQ(dialog.AddressCB->itemText(0), "no address");
    EXPECT_EQ(dialog.AddressCB->itemText(33), "all addresses");
    EXPECT_EQ(dialog.AddressCB->currentIndex(), 0);
    EXPECT_EQ(dialog.FixTextCB->count(), 3);
    EXPECT_EQ(dialog.FixTextCB->currentIndex(), -1);
    EXPECT_FALSE(dialog.OnlyFirst3CB->isChecked());
    EXPECT_TRUE(dialog.ClearLumarRB->isChecked());
    EXPECT_FALSE(dialog.AddressCB->isEnabled());
    EXPECT_EQ(dialog.TimeME->displayText(), "  :  .  ");
    // The handlers stay connected once: one click, one command.
    dialog.OnSend = [this](TLumarCommand command, char, int, bool, const QByteArray&) {
        sent.push_back({command, 0, 0, false, {}});
    };
    dialog.SendDataB->click();
    EXPECT_EQ(sent.size(), 1u);
}

// What the operator types goes out as the custom text line: a blank for every
// empty position of the mask edits.
TEST_F(IntermissionDialog, CustomTextFromTheMaskEdits)
{
    typeInto(dialog.NumberME, "7");
    EXPECT_TRUE(dialog.SendTextRB->isChecked());
    EXPECT_TRUE(dialog.AddressCB->isEnabled());
    dialog.SendDataB->click();

    dialog.NumberME->setText("12");
    dialog.TimeME->setCursorPosition(0);
    typeInto(dialog.TimeME, "012345");
    dialog.AddressCB->setCurrentIndex(1);
    dialog.SendDataB->click();
    dialog.AddressCB->setCurrentIndex(25);
    dialog.ShowDPCB->click();
    dialog.SendDataB->click();

    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].command, TLumarCommand::SendText);
    EXPECT_EQ(sent[0].address, '0');
    EXPECT_EQ(sent[0].text, QByteArray(8, ' ') + "7" + "  " + QByteArray(8, ' ') + "\r");
    EXPECT_EQ(sent[1].address, 'A');
    EXPECT_EQ(sent[1].text, "A" + QByteArray(8, ' ') + "12 01 23 45\r");
    EXPECT_EQ(sent[2].address, '[');
    EXPECT_EQ(sent[2].text, QByteArray(8, ' ') + "12 01:23.45\r");
}

TEST_F(IntermissionDialog, FixedTextsFillTheTimeAndAreStoredOnEnterAndDelete)
{
    typeInto(dialog.FixTextCB->lineEdit(), "1234567");
    EXPECT_EQ(dialog.TimeME->displayText(), "12:45.7 ");
    EXPECT_TRUE(dialog.SendTextRB->isChecked());

    QTest::keyClick(dialog.FixTextCB->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible() && dialog.result() == QDialog::Accepted);
    EXPECT_EQ(dialog.FixTextCB->count(), 4);
    EXPECT_EQ(dialog.FixTextCB->currentIndex(), 3);
    EXPECT_EQ(stored("Lumar Text for Intermission Control"), " V:OR.U \r\n R:ud.uv\r\n A:SC.S \r\n1234567\r\n");

    dialog.FixTextCB->setCurrentIndex(0);
    QTest::keyClick(dialog.FixTextCB->lineEdit(), Qt::Key_Delete);
    EXPECT_EQ(stored("Lumar Text for Intermission Control"), " R:ud.uv\r\n A:SC.S \r\n1234567\r\n");
    // Chosen from the list, the text is taken as it is.
    dialog.FixTextCB->textActivated(dialog.FixTextCB->itemText(0));
    EXPECT_EQ(dialog.TimeME->displayText(), " R:ud.uv");

    // The stored list is the one the next creation shows.
    dialog.FormCreate(&dialog);
    EXPECT_EQ(dialog.FixTextCB->count(), 3);
    EXPECT_EQ(dialog.FixTextCB->itemText(2), "1234567");
}

// A result is the chosen row's heat; with no heat row nothing is sent.
TEST_F(IntermissionDialog, ResultOfTheChosenHeat)
{
    dialog.ShowResultRB->setChecked(true);
    EXPECT_FALSE(dialog.AddressCB->isEnabled());
    dialog.SendDataB->click();
    EXPECT_TRUE(sent.empty());

    dialog.FillHeatList({{41, "Heat 1"}, {42, "Final"}});
    EXPECT_EQ(dialog.HeatCB->itemText(1), "2. Final");
    EXPECT_EQ(dialog.HeatCB->currentIndex(), 0);
    dialog.HeatCB->setCurrentIndex(1);
    dialog.SendDataB->click();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, TLumarCommand::ShowResult);
    EXPECT_EQ(sent[0].heatId, 42);
    EXPECT_TRUE(sent[0].clearFirst);
}

TEST_F(IntermissionDialog, TextsFromTheLanguageFile)
{
    FixedLanguage choice;
    const language::TLanguageChoice* before = language::InstallLanguageChoice(&choice);
    choice.file = testsupport::writeNumberedLanguageFile(folder.path(), 1753);
    dialog.FormCreate(&dialog);
    EXPECT_EQ(dialog.windowTitle(), "1726");
    EXPECT_EQ(dialog.StopB->text(), "1727");
    EXPECT_EQ(dialog.OnlyFirst3CB->toolTip(), "1752");
    EXPECT_EQ(dialog.Messages[2], "1724");
    EXPECT_EQ(dialog.AddressCB->itemText(0), "1722");
    EXPECT_EQ(dialog.AddressCB->itemText(33), "1723");

    // A file one line short changes nothing and says so.
    TLumarControl english;
    choice.file = testsupport::writeNumberedLanguageFile(folder.path(), 1752);
    boxes.expect(platform::IDOK);
    english.FormCreate(&english);
    EXPECT_EQ(boxes.texts(), QStringList{"Wrong Language File, not completely loaded"});
    EXPECT_EQ(english.windowTitle(), "Intermission control");
    EXPECT_EQ(english.AddressCB->itemText(0), "no address");
    language::InstallLanguageChoice(before);
}

// One meet with heat 1 of event 1.
// One meet: heat 1 of event 1, and event 2 with two heats.
struct IntermissionMeet {
    testsupport::TemporaryCompetitionDb f;
    int secondFinal = 0;
    IntermissionMeet()
    {
        const int session = f.AddSession(f.AddMeet("Meet", "NOR", "2026-06-01"), 1);
        const int heat = f.AddHeat(f.AddEvent(session, 1), 1);
        f.AddLane(heat, 1);
        f.AddLane(heat, 2);
        const int second = f.AddEvent(session, 2);
        f.AddHeat(second, 1);
        secondFinal = f.AddHeat(second, 2);
    }
};

class IntermissionWindow : public linkwindow::LinkWindowFixture {
protected:
    void SetUp() override
    {
        LinkWindowFixture::SetUp();
        TRegTools reg;
        console.mapToPort(reg, 1);
        reg.WriteInteger(kSettingsKey, kTimingComPort, 1);
        form = std::make_unique<testsupport::TestMainWindow>();
        Form1 = form.get();
        form->FormCreate(form.get());
        EXPECT_TRUE(form->Database->LoadDatabase(meet.f.path()));
        control = std::make_unique<TLumarControl>();
        LumarControl = control.get();
        control->FormCreate(control.get());
    }
    void TearDown() override
    {
        LumarControl = nullptr;
        control.reset();
        LinkWindowFixture::TearDown();
    }

    bool operational()
    {
        console.answer("NSF?", {"NSFF 08A1"});
        console.answer("SST?", {"SSTS"});
        console.answer("ZRCINIT", {"ZRCINIT 101 101"});
        console.setEcho(true);
        form->ComPortChanged();
        return testsupport::eventually([this] { return form->CurrentComState() == TComState::Operational; });
    }

    IntermissionMeet meet;
    std::unique_ptr<TLumarControl> control;
};

TEST_F(IntermissionWindow, WithoutAnOperationalConsoleNothingOpens)
{
    bool shown = false;
    QTimer::singleShot(0, [&] {
        shown = control->isVisible();
        control->reject();
    });
    form->IntermissionControl1->trigger();
    EXPECT_FALSE(shown);
    testsupport::settle();
    EXPECT_TRUE(console.lines().isEmpty());
}

// The intermission: the bus mode on, the day time on every board, and when
// it ends the day time off, every board blank, the bus mode off.
TEST_F(IntermissionWindow, AnIntermissionOnTheConsole)
{
    ASSERT_TRUE(operational());
    // The handshake's last line: the race made ready.
    ASSERT_TRUE(console.waitForLine("SSTR"));
    testsupport::settle();
    console.clearReceived();
    // The race stopped: the intermission control is offered.
    console.injectLine("SSTS");
    ASSERT_TRUE(testsupport::eventually([this] { return form->IntermissionControl1->isEnabled(); }));
    testsupport::settle();
    console.clearReceived();
    form->RunTimeTimer->start();
    ASSERT_TRUE(form->ConsolePortOpen());

    bool timerStopped = false;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(console.waitForLine("SBMS1W1"));
        timerStopped = !form->RunTimeTimer->isActive();
        EXPECT_EQ(control->EventCB->count(), form->EventComboBox->count());
        // Another event: its heats, and their ids for the result.
        control->EventCB->setCurrentIndex(1);
        control->EventCBChange(control->EventCB);
        EXPECT_EQ(control->HeatCB->count(), 2);
        EXPECT_EQ(control->HeatCB->itemText(1), "2. Heat 2");
        EXPECT_EQ(control->HeatIDs[1], meet.secondFinal);
        EXPECT_TRUE(control->ShowResultRB->isChecked());
        control->ShowDayTimeRB->click();
        control->AddressCB->setCurrentIndex(33);
        control->SendDataB->click();
        EXPECT_TRUE(console.waitForLine("DAYLON"));
        console.clearReceived();
        control->StopB->click();
    });
    form->IntermissionControl1->trigger();
    EXPECT_TRUE(timerStopped);
    EXPECT_TRUE(form->RunTimeTimer->isActive());
    EXPECT_FALSE(control->OnSend);
    ASSERT_TRUE(console.waitForLine("SBMS0W0"));
    QList<QByteArray> closing{"DAYOFF", "DTGL" + QByteArray(22, ' '), "DTG "};
    for (const char address : QByteArray("ABCDEFGHIJMN").left(form->Settings.NumberOfLanes))
        closing << QByteArray("DTG") + address + ' ';
    closing << "SBMS0W0";
    EXPECT_EQ(console.lines(), closing);

    // With the race stopped the timer shows the heat's result in full; the
    // operator's "Show only first 3" stays as it was, and stored.
    control->OnlyFirst3CB->setChecked(true);
    bool ticked = false;
    const QMetaObject::Connection tick
        = QObject::connect(form->AvoidLumarDayTimeOnRaceStoped, &QTimer::timeout, [&ticked] { ticked = true; });
    form->AvoidLumarDayTimeOnRaceStoped->setInterval(10);
    form->AvoidLumarDayTimeOnRaceStoped->start();
    ASSERT_TRUE(testsupport::eventually([&ticked] { return ticked; }));
    form->AvoidLumarDayTimeOnRaceStoped->stop();
    QObject::disconnect(tick);
    EXPECT_TRUE(control->OnlyFirst3CB->isChecked());
    EXPECT_EQ(TRegTools().ReadInteger(kSettingsKey, QStringLiteral("Show only first 3 at ranking"), -1), 1);
}

} // namespace

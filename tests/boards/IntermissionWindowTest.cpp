// The intermission control as the operator uses it: the dialog alone, and
// opened from the main window with the console simulator on the other side.

#include "boards/CalypsoBoard.h"
#include "boards/ColoradoBoard.h"
#include "boards/LumarControlUnit.h"
#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "language/LanguageChoice.h"
#include "platform/MessageBoxService.h"
#include "platform/PumpingWait.h"
#include "tests/shell/RecordingLibrary.h"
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
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// One OnSend call, kept so that a test can compare its arguments later. The recorder fills it by
// position, so the fields stay in the order of the callback's parameters.
struct Sent {
    TLumarCommand command;
    char address;
    int heatId;
    bool clearFirst;
    QByteArray text;
};

// The file name is returned from the field at each call, so a test can switch files between two
// creations while the same object stays installed.
class FixedLanguage final : public language::TLanguageChoice {
public:
    QString ChosenLanguageFile() const override { return file; }
    QString file;
};

// The dialog without a main window: a recorder takes the place of OnSend. The settings live in a
// temporary folder, which is declared first and so outlives the dialog.
class IntermissionDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before FormCreate, which uses the store: the first creation already writes its
        // default for the first-three box.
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
    // Goes through key events, so the input mask and the edit handlers run as they do for an
    // operator. The text lands at the cursor.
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
    // Row 0 is "no address", rows 1 to 32 are the board addresses and row 33 is "all addresses".
    // The list starts disabled, as the initial choice is to clear the boards, not to send a text.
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
    // A second connection made by the repeated creation would give two entries for this one click.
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
    // Typing starts at the cursor, so it goes to the front first. The mask then skips its
    // separators, and 012345 becomes 01:23.45.
    dialog.TimeME->setCursorPosition(0);
    typeInto(dialog.TimeME, "012345");
    dialog.AddressCB->setCurrentIndex(1);
    dialog.SendDataB->click();
    // Addresses run from A to J for rows 1 to 10 and go on with M at row 11, without K and L. Row
    // 25 is therefore M plus 14, the character '['.
    dialog.AddressCB->setCurrentIndex(25);
    dialog.ShowDPCB->click();
    dialog.SendDataB->click();

    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].command, TLumarCommand::SendText);
    EXPECT_EQ(sent[0].address, '0');
    // Twenty bytes: eight blanks, the number filled to two places, one blank, the eight places of
    // the time and the carriage return.
    EXPECT_EQ(sent[0].text, QByteArray(8, ' ') + "7" + "  " + QByteArray(8, ' ') + "\r");
    EXPECT_EQ(sent[1].address, 'A');
    // The time's separators go out as blanks until ShowDPCB is clicked, hence "01 23 45" here and
    // "01:23.45" in the third text.
    EXPECT_EQ(sent[1].text, "A" + QByteArray(8, ' ') + "12 01 23 45\r");
    EXPECT_EQ(sent[2].address, '[');
    EXPECT_EQ(sent[2].text, QByteArray(8, ' ') + "12 01:23.45\r");
}

TEST_F(IntermissionDialog, FixedTextsFillTheTimeAndAreStoredOnEnterAndDelete)
{
    typeInto(dialog.FixTextCB->lineEdit(), "1234567");
    // Characters are taken by position, not one after the other: the 3 falls on the colon and the
    // 6 on the point, so both are lost and 12:45.7 remains, with a blank at the end.
    EXPECT_EQ(dialog.TimeME->displayText(), "12:45.7 ");
    EXPECT_TRUE(dialog.SendTextRB->isChecked());

    QTest::keyClick(dialog.FixTextCB->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible() && dialog.result() == QDialog::Accepted);
    EXPECT_EQ(dialog.FixTextCB->count(), 4);
    EXPECT_EQ(dialog.FixTextCB->currentIndex(), 3);
    // One string holds the whole list, with a line end after each entry including the last. The
    // blanks at the edges belong to the texts and must survive storing.
    EXPECT_EQ(stored("Lumar Text for Intermission Control"), " V:OR.U \r\n R:ud.uv\r\n A:SC.S \r\n1234567\r\n");

    dialog.FixTextCB->setCurrentIndex(0);
    QTest::keyClick(dialog.FixTextCB->lineEdit(), Qt::Key_Delete);
    EXPECT_EQ(stored("Lumar Text for Intermission Control"), " R:ud.uv\r\n A:SC.S \r\n1234567\r\n");
    // Chosen from the list, the text is taken as it is.
    dialog.FixTextCB->textActivated(dialog.FixTextCB->itemText(0));
    // This text has its colon and point where the mask has them, so no character is lost.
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
    // The heat list is still empty, so there is no row to take an id from and the click must not
    // reach OnSend.
    dialog.SendDataB->click();
    EXPECT_TRUE(sent.empty());

    // Each pair is a heat's id and name. The list shows the name, numbered from 1, so the id has
    // to be found by row: row 1 reads "2. Final" and sends 42.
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
    // The installed choice is a pointer to a local object. The previous one is put back at the
    // end, or later code would read through a dangling pointer.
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
    // The answer is queued before the creation that opens the box. A separate dialog is used
    // because the first one already carries the texts of the complete file.
    boxes.expect(platform::IDOK);
    english.FormCreate(&english);
    EXPECT_EQ(boxes.texts(), QStringList{"Wrong Language File, not completely loaded"});
    EXPECT_EQ(english.windowTitle(), "Intermission control");
    EXPECT_EQ(english.AddressCB->itemText(0), "no address");
    language::InstallLanguageChoice(before);
}

// One meet: heat 1 of event 1, and event 2 with two heats.
struct IntermissionMeet {
    testsupport::TemporaryCompetitionDb f;
    int firstHeat = 0;
    int secondFinal = 0;
    IntermissionMeet()
    {
        const int session = f.AddSession(f.AddMeet("Meet", "NOR", "2026-06-01"), 1);
        firstHeat = f.AddHeat(f.AddEvent(session, 1), 1);
        f.AddLane(firstHeat, 1);
        f.AddLane(firstHeat, 2);
        const int second = f.AddEvent(session, 2);
        f.AddHeat(second, 1);
        secondFinal = f.AddHeat(second, 2);
    }
};

class IntermissionWindow : public linkwindow::LinkWindowFixture {
protected:
    // The order matters: ports and options are in the store before the window is created, and the
    // database is loaded before the dialog is built. Each global is set before the creation
    // handler of its object runs.
    void SetUp() override
    {
        LinkWindowFixture::SetUp();
        TRegTools reg;
        console.mapToPort(reg, 1);
        reg.WriteInteger(kSettingsKey, kTimingComPort, 1);
        prepare(reg);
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
        // The global goes first, so nothing can reach the dialog through it during its
        // destruction.
        LumarControl = nullptr;
        control.reset();
        LinkWindowFixture::TearDown();
    }

    // What a test adds to the store and the meet before the program starts.
    virtual void prepare(TRegTools&) {}

    // Brings the link up and reports whether it got there. The answers and the echo are set before
    // ComPortChanged starts the handshake, which would otherwise meet a silent console.
    bool operational()
    {
        console.answer("NSF?", {"NSFF 08A1"});
        console.answer("SST?", {"SSTS"});
        console.answer("ZRCINIT", {"ZRCINIT 101 101"});
        console.setEcho(true);
        form->ComPortChanged();
        return testsupport::eventually([this] { return form->CurrentComState() == TComState::Operational; });
    }

    // Built with the fixture object, before SetUp runs, so prepare can still add lanes and times
    // to it.
    IntermissionMeet meet;
    std::unique_ptr<TLumarControl> control;
};

TEST_F(IntermissionWindow, WithoutAnOperationalConsoleNothingOpens)
{
    bool shown = false;
    // An open dialog would block inside trigger. This timer would then fire in the dialog's event
    // loop, note that it was visible and close it, so a failing test does not hang.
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
    // Started by hand, to see that the open dialog pauses it and that closing starts it again.
    form->RunTimeTimer->start();
    ASSERT_TRUE(form->ConsolePortOpen());

    bool timerStopped = false;
    // trigger returns only once the dialog is closed. What the operator does in it is therefore
    // queued beforehand and runs in the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(console.waitForLine("SBMS1W1"));
        timerStopped = !form->RunTimeTimer->isActive();
        EXPECT_EQ(control->EventCB->count(), form->EventComboBox->count());
        // Another event: its heats, and their ids for the result.
        control->EventCB->setCurrentIndex(1);
        control->EventCBChange(control->EventCB);
        EXPECT_EQ(control->HeatCB->count(), 2);
        EXPECT_EQ(control->HeatCB->itemText(1), "2. Heat 2");
        // HeatIDs runs parallel to the rows of HeatCB, so both have to be refilled together.
        EXPECT_EQ(control->HeatIDs[1], meet.secondFinal);
        EXPECT_TRUE(control->ShowResultRB->isChecked());
        // Comes after the change of event, which chose the result option.
        control->ShowDayTimeRB->click();
        control->AddressCB->setCurrentIndex(33);
        control->SendDataB->click();
        // The day time line has to arrive before the list is cleared, or it would turn up among
        // the closing lines.
        EXPECT_TRUE(console.waitForLine("DAYLON"));
        console.clearReceived();
        control->StopB->click();
    });
    form->IntermissionControl1->trigger();
    EXPECT_TRUE(timerStopped);
    EXPECT_TRUE(form->RunTimeTimer->isActive());
    EXPECT_FALSE(control->OnSend);
    // The last expected line is awaited first, so that the list is complete when it is compared.
    ASSERT_TRUE(console.waitForLine("SBMS0W0"));
    QList<QByteArray> closing{"DAYOFF", "DTGL" + QByteArray(22, ' '), "DTG "};
    // Boards are addressed by position, without K and L; eight lanes give A to H. The string
    // covers up to twelve lanes.
    for (const char address : QByteArray("ABCDEFGHIJMN").left(form->Settings.NumberOfLanes))
        closing << QByteArray("DTG") + address + ' ';
    closing << "SBMS0W0";
    EXPECT_EQ(console.lines(), closing);

    // With the race stopped the timer shows the heat's result in full, and
    // leaves "Show only first 3" unchecked, stored so.
    control->OnlyFirst3CB->setChecked(true);
    // The short interval lets the timer fire within the wait.
    form->AvoidLumarDayTimeOnRaceStoped->setInterval(10);
    form->AvoidLumarDayTimeOnRaceStoped->start();
    EXPECT_TRUE(testsupport::eventually([this] { return !control->OnlyFirst3CB->isChecked(); }));
    form->AvoidLumarDayTimeOnRaceStoped->stop();
    EXPECT_EQ(TRegTools().ReadInteger(kSettingsKey, QStringLiteral("Show only first 3 at ranking"), -1), 0);
}

// The current heat started at 23:58:59.45 and finished across midnight;
// lane 4 was disqualified. The Calypso board is on port 3, the Colorado
// board on port 4, the display library records its calls.
class IntermissionResultWindow : public IntermissionWindow {
protected:
    void prepare(TRegTools& reg) override
    {
        ASSERT_TRUE(recording.isLoaded());
        // Both ports differ from the console's port 1. With display mode 0 each result goes to the
        // board of its own lane.
        calypso.mapToPort(reg, 3);
        colorado.mapToPort(reg, 4);
        reg.WriteInteger(kSettingsKey, kDisplayMode, 0);
        reg.WriteInteger(kSettingsKey, kSendStatusToDisplayBoard, 1);

        testsupport::TemporaryCompetitionDb& f = meet.f;
        const int heat = meet.firstHeat;
        const int lane1 = f.Int(QStringLiteral("SELECT ID FROM Lanes WHERE HeatID=? AND LaneNr=1"), {heat});
        const int lane2 = f.Int(QStringLiteral("SELECT ID FROM Lanes WHERE HeatID=? AND LaneNr=2"), {heat});
        const int lane3 = f.AddLane(heat, 3);
        const int eva = f.Exec(QStringLiteral("INSERT INTO Competitors (FirstName, LastName) VALUES ('Eva', 'Dahl')"));
        const int lane4 = f.AddLane(heat, 4, true, eva, {}, QStringLiteral("DSQ"));
        // Times count tenths of a millisecond since midnight: 86339.45 s gives 863394500. The
        // start is stored once, with lane 1, and serves the other lanes too.
        constexpr int start = 863394500; // 23:58:59.45
        f.AddTime(lane1, 0, start, "E");
        f.AddTime(lane1, 1, 863988300, "T"); // 23:59:58.83, 59.38 s
        // Smaller than the start, so a day has to be added: 10000 + 864000000 - 863394500 =
        // 615500, or 61.55 s. By the bare clock times lane 1 would come last instead of first.
        f.AddTime(lane2, 1, 10000, "T");     // 00:00:01.00, 1:01.55
        f.AddTime(lane3, 1, 2000, "T");      // 00:00:00.20, 1:00.75
        // This would be 1:00.65 and second place, so it shows that a disqualified lane takes no
        // place from the finishers.
        f.AddTime(lane4, 1, 1000, "T");
    }

    testsupport::ConsoleSimulator calypso;
    testsupport::ConsoleSimulator colorado;
    RecordingLibrary recording{QStringLiteral(RECORDING_SKORVID_PATH)};
};

// Takes int because values above 0x7F do not fit a signed char and would be refused as narrowing
// in a braced list.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (const int value : values)
        result += static_cast<char>(value);
    return result;
}

// The display library's calls for lanes 1 to 4 after the heat: the names,
// and of a time the lane, kind, time, rank and lap.
QStringList firstLanesAfterTheHeat(const QStringList& calls)
{
    QStringList shown;
    const qsizetype heat = calls.indexOf(QRegularExpression(QStringLiteral("SetHeat\\|1\\|.*")));
    // Without a SetHeat call the index is -1. Starting at the size then gives an empty list, not
    // the calls from before the heat.
    for (const QString& call : calls.mid(heat < 0 ? calls.size() : heat)) {
        const QString name = call.section(QLatin1Char('|'), 0, 0);
        // A field that is not a number gives 0 and passes here; the names below sort it out.
        if (call.section(QLatin1Char('|'), 1, 1).toInt() > 4)
            continue;
        if (name == QLatin1String("CompetitorTime"))
            shown << call.section(QLatin1Char('|'), 0, 5);
        else if (name == QLatin1String("SetCompetitor"))
            shown << call;
    }
    return shown;
}

// "Show result for this Heat" ranks by the time from the start, across
// midnight: every output shows the same places and times.
TEST_F(IntermissionResultWindow, AHeatAcrossMidnightRanksByItsRunTimes)
{
    ASSERT_TRUE(operational());
    ASSERT_TRUE(form->ARES->Set_ComPort(3));
    ASSERT_TRUE(form->Colorado->Set_ComPort(4));
    console.injectLine("SSTS");
    ASSERT_TRUE(testsupport::eventually([this] { return form->IntermissionControl1->isEnabled(); }));

    const QList<QByteArray> rows{"DTGA   C     1  0:59.38 ", "DTGC   C     2  1:00.75 ", "DTGB   C     3  1:01.55 "};
    const QByteArray statusLine = "DTGD   C        D SQ.  ";
    // The literals are split after \x08 because a hex escape swallows the hex digits that follow
    // it: joined to the 1 it would be another character.
    const QByteArray calypsoResults = QByteArray("\x01\x14S02\x02\x08" "1 \x02 1    59.38 \x04")
        + "\x01\x14S02\x02\x08\n\n" "3 \x02 2  1:00.75 \x04" + "\x01\x14S02\x02\x08\n" "2 \x02 3  1:01.55 \x04";
    const QByteArray tail = bytes({0x0F, 0x1F, 0x2F, 0x3F, 0x4D, 0x5D, 0x6F, 0x7F});
    const QByteArray coloradoResults = bytes({0xBC, 0x0E, 0x1E, 0x20, 0x30, 0x4A, 0x56, 0x6C, 0x77, 0xBD}) + tail
        + bytes({0xB8, 0x0C, 0x1D, 0x20, 0x3E, 0x4F, 0x5F, 0x68, 0x7A, 0xB9}) + tail
        + bytes({0xBA, 0x0D, 0x1C, 0x20, 0x3E, 0x4F, 0x5E, 0x6A, 0x7A, 0xBB}) + tail;

    // Filled while the dialog is open, because closing it blanks the boards and those lines would
    // mix with the results.
    QList<QByteArray> lines;
    QByteArray calypsoBytes;
    QByteArray coloradoBytes;
    QStringList display;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(console.waitForLine("SBMS1W1"));
        EXPECT_EQ(control->HeatIDs[control->HeatCB->currentIndex()], meet.firstHeat);
        calypso.clearReceived();
        colorado.clearReceived();
        recording.clear();
        console.clearReceived();
        control->OnlyFirst3CB->setChecked(false);
        control->ShowResultRB->click();
        control->SendDataB->click();
        EXPECT_TRUE(console.waitForLine(statusLine));
        // The boards have ports of their own and may finish after the console. A timeout is not
        // reported here; it shows in the comparisons below.
        testsupport::eventually([&] {
            return calypso.bytes().endsWith(calypsoResults) && colorado.bytes().endsWith(coloradoResults);
        });
        lines = console.lines();
        calypsoBytes = calypso.bytes();
        coloradoBytes = colorado.bytes();
        display = recording.calls();
        control->StopB->click();
    });
    form->IntermissionControl1->trigger();

    // What follows the header must be the three rows and the status line, with nothing behind
    // them. A missing header gives -1 and stops the test with the lines received.
    const qsizetype header = lines.indexOf("DTG" + QByteArray(11, ' ') + " 1     1");
    ASSERT_GE(header, 0) << QByteArray(lines.join('\n')).toStdString();
    EXPECT_EQ(lines.mid(header + 1), rows + QList<QByteArray>{statusLine});

    // The results come after the blank lines of the clear.
    EXPECT_TRUE(calypsoBytes.endsWith(calypsoResults)) << calypsoBytes.toHex(' ').toStdString();

    EXPECT_TRUE(coloradoBytes.endsWith(coloradoResults)) << coloradoBytes.toHex(' ').toStdString();

    // The finishers with their run times and places, the disqualified lane
    // after them, then its names and its status on their own.
    const QString eva = QStringLiteral("SetCompetitor|4|Eva|Dahl||0||||||||");
    // Lane 3, for example, has 2000 + 864000000 - 863394500 = 607500. Lane 4 has -2 in the place
    // of a time, first with place 4, then with -1 for place and lap.
    EXPECT_EQ(firstLanesAfterTheHeat(display),
              (QStringList{"CompetitorTime|1|6|593800|1|1", "CompetitorTime|3|6|607500|2|1",
                           "CompetitorTime|2|6|615500|3|1", eva, "CompetitorTime|4|6|-2|4|1", eva,
                           "CompetitorTime|4|6|-2|-1|-1"}))
        << display.join('\n').toStdString();
}

} // namespace

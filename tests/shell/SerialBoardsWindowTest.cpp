/*
 * Runs the main window against two simulated scoreboards on pseudo-terminals and checks the bytes
 * and console lines that come out. SetUp fills the settings store and a small database before it
 * starts the window, so a test begins with both boards mapped to their ports. The first test
 * follows the serial bytes through start-up, a lane result, a port set to 0 and closing; the
 * second swaps in a recording console link and reads its lines.
 */
#include "boards/BoardHub.h"
#include "boards/CalypsoBoard.h"
#include "boards/ColoradoBoard.h"
#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "shell/Application.h"
#include "shell/DebugUnit.h"
#include "shell/Unit1.h"
#include "tests/support/ConsoleSimulator.h"
#include "tests/support/Patience.h"
#include "tests/support/RecordingNeighbours.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TemporaryCompetitionDb.h"
#include "tests/support/TestMainWindow.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Serves both as the lane setting and in the byte counts: 8 lanes give 176 + 36 = 212 blanking
// bytes for Calypso and 144 for Colorado.
constexpr int kLanes = 8;
// A Calypso frame of line n has 22 + n bytes; a Colorado channel 18.
constexpr int kCalypsoBlanks = 8 * 22 + (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8);
constexpr int kColoradoBlanks = 8 * 18;

// The program started with a Calypso board on port 3 and a Colorado board on
// port 4, each a pseudo-terminal.
class SerialBoardsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        TRegTools::SetStoreFileName(folder.filePath("Tarvelon.reg"));
        // Made before the main window, so that lines logged during start-up are there for log() to
        // find.
        debugWindow = std::make_unique<TDebugForm>();
        DebugForm = debugWindow.get();
        const int meet = file.AddMeet("Open");
        file.AddLane(file.AddHeat(file.AddEvent(file.AddSession(meet, 1), 1), 1), 1);
        {
            TRegTools store;
            store.WriteString(kFilesKey, kUsedDatabase, file.path());
            calypso.mapToPort(store, 3);
            colorado.mapToPort(store, 4);
            store.WriteInteger(kSettingsKey, kCalypsoComPort, 3);
            store.WriteInteger(kSettingsKey, kColoradoComPort, 4);
            store.WriteInteger(kSettingsKey, kNumberOfLanes, kLanes);
            store.WriteInteger(kSettingsKey, kDisplayMode, 0);
            store.WriteInteger(kSettingsKey, kDisplayTime, 5000);
        }
        form = std::make_unique<testsupport::TestMainWindow>();
        form->FormCreate(form.get());
        form->show();
    }
    // The main window goes first, while DebugForm still points to a living window; the pointer is
    // cleared before that window is deleted. The application object outlives the single test, so
    // its terminated state is reset as well.
    void TearDown() override
    {
        if (form) {
            form->FormClose(form.get());
            form->FormDestroy(form.get());
            form.reset();
        }
        TApplication::resetTerminated();
        DebugForm = nullptr;
        debugWindow.reset();
        TRegTools::SetStoreFileName(QString());
    }

    QStringList log() const
    {
        QStringList lines;
        // Cuts each line up to its first tab, so tests compare the text alone; a line without a
        // tab becomes an empty entry.
        for (const QString& line : debugWindow->DebugMemo->toPlainText().split(QLatin1Char('\n')))
            lines << line.section(QLatin1Char('\t'), 1);
        return lines;
    }
    static bool waitForPeer(const testsupport::ConsoleSimulator& board, bool open)
    {
        return testsupport::eventually([&] { return board.peerOpen() == open; });
    }

    QTemporaryDir folder;
    testsupport::TemporaryCompetitionDb file;
    testsupport::ScriptedMessageBox boxes;
    testsupport::ScriptedFileDialogs dialogs;
    testsupport::ConsoleSimulator calypso;
    testsupport::ConsoleSimulator colorado;
    std::unique_ptr<TDebugForm> debugWindow;
    std::unique_ptr<TForm1> form;
};

TEST_F(SerialBoardsWindow, StartUpOpensAndBlanksBothBoardsAndClosingFreesThem)
{
    ASSERT_TRUE(waitForPeer(calypso, true));
    ASSERT_TRUE(waitForPeer(colorado, true));
    EXPECT_TRUE(log().contains(QStringLiteral("Try to open Calypso Com Port:3")));
    EXPECT_TRUE(log().contains(QStringLiteral("Try to open Colorado Com Port:4")));

    ASSERT_TRUE(calypso.waitForBytes(kCalypsoBlanks));
    ASSERT_TRUE(colorado.waitForBytes(kColoradoBlanks));
    // Lane 1 on line 1 and channel 1 first, lane 8 last.
    EXPECT_EQ(calypso.bytes().left(12), QByteArray("\x01\x14S02\x02\x08" "1 \x02  ", 12));
    EXPECT_EQ(colorado.bytes().left(2), QByteArray("\xBC\x00", 2));
    EXPECT_EQ(colorado.bytes().mid(7 * 18, 1), QByteArray("\xAE", 1));

    // "Display time" 5000: an intermediate result is blanked after 500 ms.
    calypso.clearReceived();
    form->Boards->LaneTime({{3, 654300, 2, 1, false}, true, 0});
    ASSERT_TRUE(calypso.waitForBytes(25));
    // The lane digit stands at index 6 + n of a frame of line n: 7 in the first frame above, 9
    // here.
    EXPECT_EQ(calypso.bytes().mid(9, 1), QByteArray("3"));
    EXPECT_TRUE(form->ARES->HoldRunning(3));
    ASSERT_TRUE(calypso.waitForBytes(50));
    EXPECT_EQ(calypso.bytes().mid(25 + 12, 12), QByteArray(12, ' '));

    // Port 0: no board, nothing sent, the port given back.
    colorado.clearReceived();
    form->Settings.ColoradoComPort = 0;
    form->Core().Devices.Find("Colorado")->Open();
    form->Core().Devices.Find("Colorado")->Clear();
    EXPECT_TRUE(log().contains(QStringLiteral("No Colorado Display")));
    EXPECT_TRUE(waitForPeer(colorado, false));
    // Leaves time for stray bytes to arrive; without it the buffer could be empty just because it
    // was read too early.
    testsupport::settle();
    EXPECT_TRUE(colorado.bytes().isEmpty());

    boxes.expect(platform::IDYES);
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(waitForPeer(calypso, false));
}

TEST_F(SerialBoardsWindow, DeactivatingTheBoardsAndTeamPointsGoThroughTheConsole)
{
    // An operational console that records what it is sent.
    auto recording = std::make_unique<testsupport::RecordingConsoleLink>();
    // Valid only while the form owns the recording link, that is until the original link is put
    // back at the end.
    testsupport::RecordingConsoleLink& console = *recording;
    console.operational = true;
    std::unique_ptr<TConsoleLink> own = std::exchange(form->ConsoleLink, std::move(recording));

    form->Deactivatedisplayboard1->trigger();
    // 11 lines for 8 lanes. An assertion, since the checks below index into the list.
    ASSERT_EQ(console.lines.size(), 1 + 2 + kLanes);
    EXPECT_EQ(console.lines[0], QByteArray("DIS0\r"));
    EXPECT_EQ(console.lines[1], QByteArray("DTGL") + QByteArray(22, ' ') + '\r');
    EXPECT_FALSE(form->IntermissionControl1->isEnabled());
    console.lines.clear();
    form->Deactivatedisplayboard1->trigger();
    EXPECT_EQ(console.lines, QList<QByteArray>{"DIS1\r"});
    EXPECT_TRUE(form->IntermissionControl1->isEnabled());

    // The team points after the change, only while they are shown.
    console.lines.clear();
    // Sends nothing yet, but the value is kept: the line expected below carries it as 007 beside
    // the guests' 102.
    form->TeamPointsHomeUD->setValue(7);
    EXPECT_TRUE(console.lines.isEmpty());
    form->Settings.ShowTeamPoints = true;
    form->TeamPointsGuestUD->setValue(102);
    EXPECT_EQ(console.lines, QList<QByteArray>{"DTGT 007 102\r"});

    form->ConsoleLink = std::move(own);
}

} // namespace

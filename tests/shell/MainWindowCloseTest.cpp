/*
 * Starts the main window on a temporary database and settings store, closes it in several ways and
 * checks the log, the stored position and the objects released. The fixture runs FormClose and
 * FormDestroy after a test even when the test has already closed the window, so both must bear
 * repeating. The store name, DebugForm and the terminated flag are global and are put back after
 * each test.
 */
#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "shell/AboutUnit.h"
#include "shell/Application.h"
#include "shell/DebugUnit.h"
#include "shell/Unit1.h"
#include "boards/DisplayLibraryDriver.h"
#include "tests/support/ConsoleSimulator.h"
#include "tests/support/Patience.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TemporaryCompetitionDb.h"
#include "tests/support/TestMainWindow.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace {

// A program started on a database of its own, then closed.
class MainWindowClose : public ::testing::Test {
protected:
    // The store name and the debug window come before the form, because its start reads settings
    // and writes log lines. The database path is stored beforehand so that show opens this file
    // without a dialog.
    void SetUp() override
    {
        TRegTools::SetStoreFileName(folder.filePath("Tarvelon.reg"));
        debugWindow = std::make_unique<TDebugForm>();
        DebugForm = debugWindow.get();
        const int meet = file.AddMeet("Open");
        file.AddLane(file.AddHeat(file.AddEvent(file.AddSession(meet, 1), 1), 1), 1);
        TRegTools().WriteString(kFilesKey, kUsedDatabase, file.path());
        BeforeStart();
        form = std::make_unique<testsupport::TestMainWindow>();
        form->FormCreate(form.get());
        form->show();
        ASSERT_TRUE(form->Database && form->Database->isOpen());
        // Drops the lines of the start-up, so that the tests count only what their own close logs.
        debugWindow->DebugMemo->clear();
    }
    // The form goes while the store name and the debug window still stand, since closing writes
    // settings and log lines.
    void TearDown() override
    {
        form->FormClose(form.get());
        form->FormDestroy(form.get());
        form.reset();
        TApplication::resetTerminated();
        DebugForm = nullptr;
        debugWindow.reset();
        TRegTools::SetStoreFileName(QString());
    }

    virtual void BeforeStart() {}

    QStringList log() const
    {
        QStringList lines;
        for (const QString& line : debugWindow->DebugMemo->toPlainText().split(QLatin1Char('\n')))
            lines << line.section(QLatin1Char('\t'), 1);
        return lines;
    }
    // The default -99 tells a value that was never stored from a stored 0.
    int stored(const QString& name) { return TRegTools().ReadInteger(kSettingsKey, name, -99); }

    QString integrity() { return testsupport::valueOnFile(file.path(), "PRAGMA integrity_check").toString(); }

    QTemporaryDir folder;
    testsupport::TemporaryCompetitionDb file;
    testsupport::ScriptedMessageBox boxes;
    testsupport::ScriptedFileDialogs dialogs;
    std::unique_ptr<TDebugForm> debugWindow;
    std::unique_ptr<TForm1> form;
};

TEST_F(MainWindowClose, AnsweringNoKeepsTheWindowAsItIs)
{
    // Read before the move, so that a refused close that stored the new place all the same would
    // show as a difference.
    const int top = stored(kControlWindowTop);
    form->move(form->x() + 40, form->y() + 30);
    boxes.expect(platform::IDNO);

    EXPECT_FALSE(form->close());

    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Do you really want to close the application?"));
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Close application?"));
    EXPECT_TRUE(form->isVisible());
    // The text ends in the answer: 0 for this refused close, -1 for the accepted one in the next
    // test.
    EXPECT_EQ(log().filter("FormCloseQuery"), QStringList{"FormCloseQuery: TForm1::FormCloseQuery0"});
    EXPECT_TRUE(log().filter("FormClose:").isEmpty());
    EXPECT_EQ(stored(kControlWindowTop), top);
    EXPECT_TRUE(form->Database->isOpen());
    EXPECT_NE(form->LanePanels[1], nullptr);
}

TEST_F(MainWindowClose, AnsweringYesStoresTheWindowClosesTheDatabaseAndReleasesEverything)
{
    form->move(form->x() + 40, form->y() + 30);
    boxes.expect(platform::IDYES);

    EXPECT_TRUE(form->close());

    EXPECT_EQ(log().filter("FormCloseQuery"), QStringList{"FormCloseQuery: TForm1::FormCloseQuery-1"});
    EXPECT_EQ(log().filter("FormClose:"), QStringList{"FormClose:"});
    EXPECT_EQ(stored(kControlWindowState), 0);
    EXPECT_EQ(stored(kControlWindowTop), form->y());
    EXPECT_EQ(stored(kControlWindowLeft), form->x());
    EXPECT_TRUE(form->Closing);
    for (TLane* lane : form->LanePanels)
        ASSERT_EQ(lane, nullptr);
    EXPECT_EQ(form->DisplayLibrary->Library(), nullptr);
    EXPECT_FALSE(form->DisplayLibrary->UseSkorvid());
    EXPECT_EQ(form->EuroconsultUDPClient, nullptr);
    EXPECT_EQ(form->EuroconsultUDPServer, nullptr);
    EXPECT_EQ(form->DisplayLibrary->LayoutDelayTimer(), nullptr);
    EXPECT_EQ(integrity(), QStringLiteral("ok"));
}

TEST_F(MainWindowClose, ExitAsksOnceAndReleasesOnce)
{
    boxes.expect(platform::IDYES);
    form->Exit1->trigger();
    EXPECT_TRUE(TApplication::Terminated());
    // The window's own close, when it follows, asks nothing more.
    form->close();
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(log().filter("FormCloseQuery").size(), 1);
    EXPECT_EQ(log().filter("FormClose:").size(), 1);
}

TEST_F(MainWindowClose, TheLanguageChangeRebuildsWhatTheCloseReleased)
{
    boxes.expect(platform::IDYES);
    bool canClose = false;
    // The handlers are called directly, in the order of a real close, which leaves the same window
    // object for FormCreate to fill again.
    form->FormCloseQuery(form.get(), canClose);
    ASSERT_TRUE(canClose);
    form->FormClose(form.get());
    form->FormDestroy(form.get());

    form->FormCreate(form->LoadLanguage1);

    EXPECT_TRUE(form->DisplayLibrary->UseSkorvid());
    ASSERT_NE(form->EuroconsultUDPServer, nullptr);
    EXPECT_EQ(form->EuroconsultUDPServer->state(), QAbstractSocket::BoundState);
    EXPECT_NE(form->LanePanels[1], nullptr);
}

TEST_F(MainWindowClose, ActivationHandsTheZipFolderToTheAboutBox)
{
    TAboutForm about;
    AboutForm = &about;
    form->Core().ZipDLLDirectory = QStringLiteral("/opt/zip/");
    form->FormActivate(form.get());
    EXPECT_EQ(about.ZipDLLDirectory, QStringLiteral("/opt/zip/"));
    // TearDown still closes the form after the local box is gone, so the global must not keep
    // pointing at it.
    AboutForm = nullptr;
}

// The same program with a console on its port.
class MainWindowCloseWithConsole : public MainWindowClose {
protected:
    // SetUp calls this before the window exists, so FormCreate finds the settings. The console is
    // mapped to port 1 and the timing port names the same 1; the two have to agree.
    void BeforeStart() override
    {
        TRegTools store;
        console.mapToPort(store, 1);
        store.WriteInteger(kSettingsKey, kTimingComPort, 1);
    }
    // Pumps the event loop until the console sees its port held open or free.
    bool waitForPeer(bool open)
    {
        return testsupport::eventually([this, open] { return console.peerOpen() == open; });
    }

    testsupport::ConsoleSimulator console;
};

TEST_F(MainWindowCloseWithConsole, ClosingGivesTheConsolePortBack)
{
    // The port must first be seen open; otherwise the wait for a free port at the end would also
    // pass if it had never been opened.
    ASSERT_TRUE(waitForPeer(true));
    boxes.expect(platform::IDYES);

    EXPECT_TRUE(form->close());

    EXPECT_EQ(form->LinkController, nullptr);
    EXPECT_TRUE(waitForPeer(false));
}

} // namespace

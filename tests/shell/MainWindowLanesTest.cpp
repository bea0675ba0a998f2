/*
 * Starts the program through the shell's own entry functions and inspects the lane panels of the
 * global Form1: which are shown, where they stand, what they carry and what is left when the start
 * breaks off. Settings have to be in the store before CreateProgramWindows runs, because the
 * panels are set up from them during that call. The store name, the instance check and the
 * terminated flag are global, so TearDown puts them back for the next test.
 */
#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "platform/StatusBar.h"
#include "race/LaneUnit.h"
#include "race/RaceController.h"
#include "platform/IniFile.h"
#include "shell/Application.h"
#include "shell/GlobalSettingsFile.h"
#include "shell/InstanceCheck.h"
#include "shell/ProgramEntry.h"
#include "shell/Unit1.h"
#include "tests/support/ScriptedFileDialogs.h"

#include <stdexcept>
#include "tests/support/ScriptedMessageBox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The program's windows started on a store of their own, with the lane
// settings a test writes first.
class MainWindowLanes : public ::testing::Test {
protected:
    void SetUp() override
    {
        TRegTools::SetStoreFileName(folder.filePath(QStringLiteral("store.reg")));
        TApplication::resetTerminated();
        // The desktop dialogs first, then the scripted box in their place.
        shell::InitialiseApplication();
        scripted = std::make_unique<testsupport::ScriptedMessageBox>();
    }

    // The windows are destroyed while the scripted box and the test's store are still in place, so
    // a message or a setting written on the way out does not reach the desktop or another store.
    void TearDown() override
    {
        shell::DestroyProgramWindows();
        scripted.reset();
        TApplication::resetTerminated();
        // A test may have left a check that answers yes or throws; this one reports no second
        // copy.
        shell::setInstanceCheck([] { return false; });
        TRegTools::SetStoreFileName(QString());
    }

    void writeSetting(const QString& name, int value) { TRegTools().WriteInteger(kSettingsKey, name, value); }

    // Belongs to the fixture and so outlives the windows, which TearDown destroys before the
    // members go.
    TProgramCore core;

    void start(int lanes, int countFrom)
    {
        writeSetting(QStringLiteral("Number of Lanes"), lanes);
        writeSetting(QStringLiteral("Count Lanes from"), countFrom);
        shell::CreateProgramWindows(core);
    }

    // Asks isHidden and not isVisible, because a child of a window not yet shown is never visible,
    // and some tests call this before show. Panels that were not created are skipped; the indexes
    // run from 0 to 32.
    QList<int> shownLanes() const
    {
        QList<int> shown;
        for (int i = 0; i < 33; ++i)
            if (Form1->LanePanels[i] && !Form1->LanePanels[i]->isHidden())
                shown << i;
        return shown;
    }

    // Gives the window a client area of the height asked for, status bar included.
    void setClientHeight(int height, int statusBarHeight)
    {
        // Without a database used last, the start offers to open one and then to make one: both cancelled.
        testsupport::ScriptedFileDialogs dialogs;
        dialogs.expect(QString());
        dialogs.expect(QString());
        // A fixed height keeps the status bar's share of the client area the same while the window
        // is resized.
        Form1->StatusBar1->setFixedHeight(statusBarHeight);
        Form1->show();
        // Each round lets the layout settle, measures the client area and corrects the window by
        // the difference: with 860 wanted and 840 measured, the window grows by 20. Later rounds
        // correct what the layout changed in answer to the earlier resize.
        for (int round = 0; round < 3; ++round) {
            QApplication::processEvents();
            const int client = Form1->centralWidget()->height() + Form1->StatusBar1->height();
            Form1->resize(Form1->width(), Form1->height() + height - client);
        }
        // Handles the last resize, so that the caller reads final positions.
        QApplication::processEvents();
    }

    QTemporaryDir folder;
    // Held by pointer because a plain member would be built before SetUp, and
    // InitialiseApplication would then put the desktop dialogs in its place.
    std::unique_ptr<testsupport::ScriptedMessageBox> scripted;
    testsupport::ScriptedMessageBox& boxes() { return *scripted; }
};

TEST_F(MainWindowLanes, EightLanesFromOneStackBelowTheTopArea)
{
    start(8, 1);
    ASSERT_NE(Form1, nullptr);
    EXPECT_EQ(shownLanes(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    setClientHeight(860, 19);
    // If the window did not reach the height asked for, the positions below would mean nothing, so
    // the test stops here.
    ASSERT_EQ(Form1->centralWidget()->height() + 19, 860);
    // The lanes share 860 - 60 - 19 = 781 pixels, which gives 781 / 8 = 97 for each, rounded down.
    // Lane 1 starts at 60, lane 8 at 60 + 7 * 97 = 739, and the hidden lane 0 one row higher at 60
    // - 97 = -37.
    EXPECT_EQ(Form1->LanePanels[1]->geometry().top(), 60);
    EXPECT_EQ(Form1->LanePanels[1]->height(), 97);
    EXPECT_EQ(Form1->LanePanels[8]->geometry().top(), 739);
    EXPECT_EQ(Form1->LanePanels[8]->height(), 97);
    EXPECT_EQ(Form1->LanePanels[8]->width(), Form1->centralWidget()->width());
    EXPECT_EQ(Form1->LanePanels[0]->geometry().top(), -37);
    EXPECT_FALSE(Form1->LanePanels[8]->GetMainSideLeft());
    const int clientWidth = Form1->centralWidget()->width();
    EXPECT_EQ(Form1->StatusBar1->panelWidth(0), clientWidth / 4 - 30);
    EXPECT_EQ(Form1->StatusBar1->panelWidth(4), 30);

    // A picture of the window for the eye, beside the test program in the build folder.
    Form1->LanePanels[3]->SetLaneEnabled(true);
    Form1->LanePanels[3]->SetCompetitorName(QStringLiteral("Example Swimmer"));
    Form1->LanePanels[3]->SetClubNation(QStringLiteral("Swim Club  GER"));
    Form1->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("main-window-8-lanes.png")));
    EXPECT_TRUE(boxes().shown().empty());
}

TEST_F(MainWindowLanes, CountingFromZeroShowsTenPanelsFromZero)
{
    writeSetting(QStringLiteral("Invers counting direction for lanes"), 1);
    start(10, 0);
    EXPECT_EQ(shownLanes(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    setClientHeight(660, 20); // (660 - 60 - 20) / 10 = 58 per lane, highest lane on top
    EXPECT_EQ(Form1->LanePanels[9]->geometry().top(), 60);
    // In reverse order lane 0 stands lowest, at 60 + 522 = 582, and its main side changes to the
    // left.
    EXPECT_EQ(Form1->LanePanels[0]->geometry().top(), 60 + 9 * 58);
    EXPECT_TRUE(Form1->LanePanels[0]->GetMainSideLeft());
}

TEST_F(MainWindowLanes, PanelsCarrySettingsTextsTimersAndEvents)
{
    writeSetting(QStringLiteral("Precision Touchpads"), 3);
    writeSetting(QStringLiteral("Take manual automatic time"), 700);
    start(8, 1);
    ASSERT_NE(Form1->LanePanels[5], nullptr);
    TLane* lane = Form1->LanePanels[5];
    EXPECT_EQ(lane->objectName(), QStringLiteral("Lane5"));
    EXPECT_EQ(lane->GetLaneNumber(), 5);
    EXPECT_FALSE(lane->GetLaneEnabled());
    EXPECT_EQ(lane->PrecisionTouchpads, 3);
    EXPECT_EQ(lane->TakeManualAutomaticTimer->interval(), 700);
    // Comes to 2000 + 400 = 2400 milliseconds, the lane number 5 being a factor of the second
    // part.
    EXPECT_EQ(lane->StartDiffTimeMainTimer->interval(), 20000 / 10 + 80 * 5);
    EXPECT_EQ(lane->StartDiffTimeTurnTimer->property("Tag").toInt(), 5);
    EXPECT_FALSE(lane->StartDiffTimeMainTimer->isActive());
    EXPECT_EQ(lane->NameL->toolTip(), Form1->Messages[134]);
    EXPECT_EQ(lane->StatusL->toolTip(), Form1->Messages[168]);
    EXPECT_EQ(lane->EditTimesPopup->actions()[TLane::ItemTouchMinus]->text(), Form1->Messages[162]);
    EXPECT_EQ(lane->StatusDNS->text(), Form1->Messages[152]);
    EXPECT_EQ(lane->StatusDNSEditLane->toolTip(), Form1->Messages[153]);
    // Goes through all 33 panels, the hidden ones included, so a handler left unset on a lane
    // outside the shown range is noticed too.
    for (TLane* panel : Form1->LanePanels) {
        ASSERT_TRUE(panel && panel->OnBeforeTouchesChanged && panel->OnLaneEnabledChanged && panel->OnTimeSimulated
                    && panel->OnEditCompetitor && panel->OnClearCompetitor && panel->OnEraseBlockTime
                    && panel->OnReplaceWithManualEvent && panel->OnTouchesWarningEvent
                    && panel->OnDiffTimeWarningEvent && panel->OnRestoreLastTimeEvent && panel->OnTimeIsOkEvent
                    && panel->OnEditTimes && panel->OnLaneStatusChanged && panel->OnLapOverTime
                    && panel->OnNewRecord);
    }

    // Run again as after a change of language: one set of panels, no more.
    Form1->FormClose(Form1);
    // FormClose has to release the old panels first. Were they left as children of the central
    // widget, the count below would be 66 and not 33.
    Form1->FormCreate(nullptr);
    EXPECT_EQ(Form1->centralWidget()->findChildren<TLane*>().size(), 33);
    EXPECT_EQ(shownLanes().size(), 8);
    // Race control outlives the start-up and works on the new panels.
    Form1->Race().TouchesReported(6);
    // The touches reported through race control must arrive both at the new panels and in the
    // window's label.
    EXPECT_EQ(Form1->LanePanels[1]->GetMaxTouches(), 6);
    EXPECT_EQ(Form1->TouchesL->text(), QStringLiteral("6"));
}

TEST_F(MainWindowLanes, PanelTextsComeFromTheLanguageFileNamedInTheGlobalSettings)
{
    // Every line of the language file holds its own number.
    const QString languageFile = folder.filePath(QStringLiteral("Numbers.lng"));
    QFile file(languageFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int line = 0; line < 1900; ++line)
        file.write(QByteArray::number(line) + "\r\n");
    // Closed here so that the whole text is on disk before the program reads it.
    file.close();
    const QString documents = TRegTools().GetCommonDocumentsDir();
    TIniFile(globalSettingsFileName(documents)).WriteString("Files", "LanguageFileName", languageFile);
    start(8, 1);
    // The entry lies in the global settings file and not in the test's store. It is erased before
    // the next assertion, because a failing ASSERT would leave the test and the entry would stay
    // for later starts.
    TIniFile(globalSettingsFileName(documents)).EraseSection("Files");
    ASSERT_NE(Form1->LanePanels[2], nullptr);
    EXPECT_EQ(Form1->LanguageFileName, languageFile);
    EXPECT_EQ(Form1->LanePanels[2]->NameL->toolTip(), QStringLiteral("134"));
    EXPECT_EQ(Form1->LanePanels[2]->Touchmm->text(), QStringLiteral("162"));
    EXPECT_TRUE(boxes().shown().empty());
}

TEST_F(MainWindowLanes, ASecondInstanceRefusesToRunAndCreatesNothing)
{
    shell::setInstanceCheck([] { return true; });
    boxes().expect(platform::IDOK);
    start(8, 1);
    ASSERT_EQ(boxes().shown().size(), 1u);
    EXPECT_EQ(boxes().shown()[0].text, QStringLiteral("An other instance of this Program is already running."));
    EXPECT_TRUE(TApplication::Terminated());
    // Form1 itself exists even though the start was refused; its panel pointers must be null and
    // not left undefined.
    for (TLane* lane : Form1->LanePanels)
        EXPECT_EQ(lane, nullptr);
    EXPECT_EQ(Form1->centralWidget()->findChildren<TLane*>().size(), 0);
    // The window's handlers cope with what was not created.
    Form1->resize(900, 700);
    Form1->FormResize(Form1);
    Form1->FormClose(Form1);
}

TEST_F(MainWindowLanes, AFailedStepSkipsTheRestWithoutLeavingTheWindowBroken)
{
    // A step that fails half-way: the check for a second copy, which runs
    // before the lane panels are made.
    shell::setInstanceCheck([]() -> bool { throw std::runtime_error("no lock to be had"); });
    // How many boxes follow the failure is left open; the checks below look at the first one only.
    boxes().allowAny();
    shell::CreateProgramWindows(core);
    // Put back at once, so that the calls on the window further down do not meet the throwing
    // check again.
    shell::setInstanceCheck([] { return false; });
    ASSERT_NE(Form1, nullptr);
    ASSERT_GE(boxes().shown().size(), 1u);
    // The name of the step and the text of the exception are joined without a space, and ErrorText
    // keeps the same string.
    EXPECT_EQ(boxes().shown()[0].text, QStringLiteral("Exception occured: TForm1::FormCreateno lock to be had"));
    EXPECT_EQ(Form1->ErrorText, boxes().shown()[0].text);
    EXPECT_EQ(Form1->LanePanels[1], nullptr);
    Form1->show();
    Form1->resize(800, 600);
    QApplication::processEvents();
    Form1->FormClose(Form1);
}

} // namespace

/*
 * Exercises the network settings dialog with its real controls. NetworkSettingsDialog builds a
 * form of its own, with recording boards and a scripted list of shares, and checks the grid, the
 * enabling rules and the way values go in through SetNetworkSettings and come back through
 * GetNetworkSettings. NetworkSettingsWindow adds the main window: the dialog is opened from its
 * menu and confirmed, and the effects are read from the window, the store and a library that
 * records its calls. Board switches, modes and brightness act while the dialog is open; the
 * display library and the Splash exchange follow after OK.
 */
#include "foundations/Constants.h"
#include "boards/VexlBoard.h"
#include "boards/VexlBoards.h"
#include "platform/RadioGroup.h"
#include "platform/UpDownEdit.h"
#include "settings/NetworkSettingsUnit.h"
#include "settings/VexlBoardControl.h"
#include "tests/settings/SettingsDialogFixture.h"
#include "tests/shell/RecordingLibrary.h"
#include "tests/support/ScriptedFileDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A live board that records what reaches it.
struct RecordingBoard : settings::VexlBoardControl {
    // Boards of this type stand behind the dialog's rows, so the list shows what was sent and in
    // which order.
    QStringList calls;
    void setEnabled(bool enabled) override { calls << QStringLiteral("enabled %1").arg(enabled); }
    void setRaceMode(int mode) override { calls << QStringLiteral("mode %1").arg(mode); }
    void setBrightness(int brightness) override { calls << QStringLiteral("brightness %1").arg(brightness); }
};

class NetworkSettingsDialog : public SettingsDialogFixture {
protected:
    void SetUp() override
    {
        SettingsDialogFixture::SetUp();
        network = std::make_unique<TNetworkSettingsForm>();
        // The tests call the form's event handlers themselves, here and with FormShow and the
        // click handlers further down.
        network->FormCreate(network.get());
        // The source reads `shares` at the time of the call, so a test can fill the list after
        // SetUp.
        network->setShareSource([this] { return shares; });
        std::array<settings::VexlBoardControl*, TNetworkSettingsForm::BoardCount> live{};
        // Boards and rows share the same index, so boards[VEXL26x8] records what the 26x8 row
        // does.
        for (std::size_t i = 0; i < live.size(); ++i)
            live[i] = &boards[i];
        network->setBoards(live);
        // These give a new camera row its lanes: from 1 to 8, as CameraRowsAddAndDelete expects.
        network->CountLanesFrom = 1;
        network->NumberOfLanes = 8;
    }
    void TearDown() override
    {
        // The form holds pointers to `boards` and a callback on this fixture, and it goes before
        // the base fixture is taken down.
        network.reset();
        SettingsDialogFixture::TearDown();
    }

    // Camera rows count from 1 here while the table counts from 0. A cell without an item reads as
    // empty text.
    QString cell(int row, int column) const
    {
        const QTableWidgetItem* item = network->FotrakStringGrid->item(row - 1, column);
        return item ? item->text() : QString();
    }
    QColor base(int board) const
    {
        // The base colour is the background of the edit, which is where a duplicate address shows.
        return network->VEXLRows[static_cast<std::size_t>(board)].address->palette().color(QPalette::Base);
    }

    std::unique_ptr<TNetworkSettingsForm> network;
    std::array<RecordingBoard, TNetworkSettingsForm::BoardCount> boards;
    QStringList shares;
};

TEST_F(NetworkSettingsDialog, CameraRowsAddAndDelete)
{
    // The table has a row even now, so the camera count can't be taken from rowCount.
    EXPECT_EQ(network->GET_FotrakCount(), 0);
    network->AddFotrakB->click();
    EXPECT_EQ(network->FotrakStringGrid->rowCount(), 1); // the placeholder row is filled
    EXPECT_EQ(network->GET_FotrakCount(), 1);
    EXPECT_EQ(QStringList({cell(1, 0), cell(1, 1), cell(1, 2), cell(1, 3), cell(1, 4)}),
              QStringList({"PC 1", "M", "1", "8", "127.0.0.1"}));

    network->SET_FotrakCount(5);
    // setItem hands the new item over to the table, which deletes it.
    for (int row = 1; row <= 5; ++row)
        network->FotrakStringGrid->setItem(row - 1, 4, new QTableWidgetItem(QStringLiteral("host%1").arg(row)));
    network->FotrakStringGrid->clearSelection();
    // Table rows 1 and 2 are cameras 2 and 3. The second selection uses the Select flag without
    // clearing, so it adds to the first and one click deletes both.
    network->FotrakStringGrid->selectRow(1);
    network->FotrakStringGrid->selectionModel()->select(network->FotrakStringGrid->model()->index(2, 0),
                                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    network->DelFotrakB->click();
    EXPECT_EQ(network->GET_FotrakCount(), 3);
    // The names are numbered anew without a gap, while the hosts keep their order: host1, host4,
    // host5.
    EXPECT_EQ(QStringList({cell(1, 0), cell(2, 0), cell(3, 0)}), QStringList({"PC 1", "PC 2", "PC 3"}));
    EXPECT_EQ(QStringList({cell(1, 4), cell(2, 4), cell(3, 4)}), QStringList({"host1", "host4", "host5"}));

    network->SET_FotrakCount(1);
    network->FotrakStringGrid->selectRow(0);
    network->DelFotrakB->click();
    // Deleting the last camera empties its row but leaves it in place as the placeholder.
    EXPECT_EQ(network->FotrakStringGrid->rowCount(), 1);
    EXPECT_EQ(network->GET_FotrakCount(), 0);
    EXPECT_TRUE(cell(1, 4).isEmpty());

    // 32 is the upper limit; a further Add changes nothing.
    network->SET_FotrakCount(32);
    network->AddFotrakB->click();
    EXPECT_EQ(network->GET_FotrakCount(), 32);
}

// A cell is corrected while it is typed, and Enter in the cell closes the
// dialog with OK keeping what was typed.
TEST_F(NetworkSettingsDialog, CellsAreCorrectedWhileTypedAndEnterIsOk)
{
    // Fills the row first, since the cell needs an item before it can be edited.
    network->AddFotrakB->click();
    whenShown([&] {
        QTableWidget* grid = network->FotrakStringGrid;
        grid->setCurrentCell(0, 1);
        grid->editItem(grid->item(0, 1));
        // Qt creates the cell's editor as a child of the viewport when editing starts, so it can
        // only be looked up after editItem.
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        // A typed small "t" must turn into "T" at once, before the editor is left.
        QTest::keyClicks(editor, QStringLiteral("t"));
        EXPECT_EQ(editor->text(), QStringLiteral("T"));
        QTest::keyClick(editor, Qt::Key_Return);
    });
    EXPECT_EQ(network->exec(), QDialog::Accepted);
    EXPECT_EQ(cell(1, 1), QStringLiteral("T"));
}

TEST_F(NetworkSettingsDialog, DuplicateBoardAddressesTurnRed)
{
    auto& rows = network->VEXLRows;
    // Both addresses are set while the boards are off, so the first one switched on has no partner
    // yet and stays white.
    rows[TNetworkSettingsForm::VEXL16x2].address->setText(QStringLiteral("10.0.0.9"));
    rows[TNetworkSettingsForm::VEXL26x8].address->setText(QStringLiteral("10.0.0.9"));
    click(rows[TNetworkSettingsForm::VEXL16x2].enable);
    EXPECT_EQ(base(TNetworkSettingsForm::VEXL16x2), QColor(Qt::white));
    click(rows[TNetworkSettingsForm::VEXL26x8].enable);
    EXPECT_EQ(base(TNetworkSettingsForm::VEXL16x2), QColor(Qt::red));
    EXPECT_EQ(base(TNetworkSettingsForm::VEXL26x8), QColor(Qt::red));
    // The live board is told at once by the click, even though its address clashes.
    EXPECT_EQ(boards[TNetworkSettingsForm::VEXL26x8].calls, QStringList{"enabled 1"});
    click(rows[TNetworkSettingsForm::VEXL26x8].enable);
    EXPECT_EQ(base(TNetworkSettingsForm::VEXL26x8), QColor(Qt::white));
    EXPECT_EQ(base(TNetworkSettingsForm::VEXL16x2), QColor(Qt::red)); // only its own check makes it white
    EXPECT_FALSE(rows[TNetworkSettingsForm::VEXL26x8].address->isEnabled());
}

TEST_F(NetworkSettingsDialog, BoardModeAndBrightnessActAtOnceAndStayAfterCancel)
{
    auto& row = network->VEXLRows[TNetworkSettingsForm::VEXL21x2];
    whenShown([&] {
        click(row.enable);
        // The second button sends mode 2, so the modes count from 1.
        row.mode->findChildren<QAbstractButton*>().at(1)->click();
        row.brightness->setValue(40);
        key(row.address, Qt::Key_Escape);
    });
    EXPECT_EQ(network->exec(), QDialog::Rejected);
    // Escape undoes nothing: the list ends with the brightness, and no call takes a value back.
    EXPECT_EQ(boards[TNetworkSettingsForm::VEXL21x2].calls,
              (QStringList{"enabled 1", "mode 2", "brightness 40"}));
    EXPECT_EQ(row.brightness->value(), 40);
}

// The program's own boards, made from a fresh store: five switched off at
// 127.0.0.1 in race mode; the dialog's switch starts one at once.
TEST_F(NetworkSettingsDialog, TheProgramsBoardsStartFromTheDialog)
{
    ASSERT_NE(form->VEXLBoards, nullptr);
    // Creates the program's boards through their device entry; the Release at the end of the test
    // is its counterpart.
    form->Core().Devices.Find("VEXL")->Create();
    for (int i = 0; i < TVexlBoards::BoardCount; ++i) {
        const TVEXL* board = form->VEXLBoards->Board(i);
        ASSERT_NE(board, nullptr);
        EXPECT_FALSE(board->Enabled);
        EXPECT_EQ(board->GetIP(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(board->GetRaceMode(), 2);
    }
    // Replaces the recording boards with the real ones. The program counts them in another order
    // than the dialog's rows, and its board 0 is the one behind the 26x8 row.
    network->setBoards(form->VEXLBoards->DialogOrder());
    auto& row = network->VEXLRows[TNetworkSettingsForm::VEXL26x8];
    whenShown([&] {
        click(row.enable);
        EXPECT_TRUE(form->VEXLBoards->Board(0)->Enabled);
        // The second click switches the board off again, because leaving with Escape wouldn't do
        // it.
        click(row.enable);
        key(row.address, Qt::Key_Escape);
    });
    network->exec();
    EXPECT_FALSE(form->VEXLBoards->Board(0)->Enabled);
    // Board 1 was never clicked, so a row tied to the wrong board would show here.
    EXPECT_FALSE(form->VEXLBoards->Board(1)->Enabled);
    form->Core().Devices.Find("VEXL")->Release();
}

TEST_F(NetworkSettingsDialog, SharesWithoutHiddenOnesAndTheStoredOneSelected)
{
    // Names ending in "$" are hidden shares under Windows. Two of the four end that way, which
    // leaves two entries.
    shares = {QStringLiteral("ADMIN$"), QStringLiteral("C$"), QStringLiteral("Exchange"), QStringLiteral("Public")};
    // Small letters on purpose: the stored name must find "Exchange" whatever its case.
    network->SplashShareName = QStringLiteral("exchange");
    network->FormShow(network.get());
    EXPECT_EQ(network->SplashShareCB->count(), 2);
    EXPECT_EQ(network->SplashShareCB->currentText(), QStringLiteral("Exchange"));
    network->SplashShareName = QStringLiteral("Gone");
    network->FormShow(network.get());
    // A stored share that no longer exists selects nothing, rather than the first entry.
    EXPECT_EQ(network->SplashShareCB->currentIndex(), -1);
}

TEST_F(NetworkSettingsDialog, EnablingRules)
{
    network->EnableSplashExchangeCB->setChecked(true);
    // setChecked doesn't emit clicked, so the handler is called by hand. The click helper further
    // down needs no such call.
    network->EnableSplashExchangeCBClick(network->EnableSplashExchangeCB);
    network->SplashAutoImportCB->setChecked(true);
    network->SplashAutoImportCBClick(network->SplashAutoImportCB);
    EXPECT_TRUE(network->SplashAskForAllNamesAutoCB->isEnabled());
    network->SplashAskForAllNamesAutoCB->setChecked(true);
    // The click takes the check away, and the box that depends on it is cleared as well as
    // disabled; otherwise a greyed box would keep a setting in force.
    click(network->SplashAutoImportCB);
    EXPECT_FALSE(network->SplashAskForAllNamesAutoCB->isChecked());
    EXPECT_FALSE(network->SplashAskForAllNamesAutoCB->isEnabled());
    click(network->EnableSplashExchangeCB);
    EXPECT_FALSE(network->SplashExchangeDirE->isEnabled());

    // Setting the text is enough to apply the rule: the automatic boxes depend on whether the
    // folder exists.
    network->HyTekExchangeDirE->setText(dir.path());
    EXPECT_TRUE(network->HyTekAutoResultCB->isEnabled());
    EXPECT_TRUE(network->HyTekAutoImportCB->isEnabled());
    network->HyTekAutoResultCB->setChecked(true);
    network->HyTekExchangeDirE->setText(dir.filePath(QStringLiteral("missing")));
    EXPECT_FALSE(network->HyTekAutoResultCB->isEnabled());
    EXPECT_FALSE(network->HyTekAutoResultCB->isChecked());

    // This group follows the state of the box itself, so setChecked works without a click.
    network->EnableSkorvidCB->setChecked(true);
    EXPECT_TRUE(network->SkorvidDisplaySettingsGB->isEnabled());
    network->EnableSkorvidCB->setChecked(false);
    EXPECT_FALSE(network->SkorvidDisplaySettingsGB->isEnabled());
    EXPECT_FALSE(network->PageControl1->isTabVisible(network->PageControl1->indexOf(network->EuroconsultTS)));
}

TEST_F(NetworkSettingsDialog, ChosenHyTekFolderNamesTheEmptyFiles)
{
    testsupport::ScriptedFileDialogs dialogs;
    // One file name is filled in beforehand and the other left empty; choosing a folder may only
    // complete the empty one.
    network->HyTekScoreBoardFileE->setText(QStringLiteral("/data/own.slx"));
    // The answer is queued before the click, because the button opens the file dialog straight
    // away.
    dialogs.expect(dir.path());
    network->HyTekExchangeDirB->click();
    EXPECT_EQ(network->HyTekExchangeDirE->text(), QDir::toNativeSeparators(dir.path()));
    // The folder is shown with native separators, but the default file name is joined with a
    // slash.
    EXPECT_EQ(network->HyTekScheduleFileE->text(), QDir::toNativeSeparators(dir.path()) + QStringLiteral("/generic.sch"));
    EXPECT_EQ(network->HyTekScoreBoardFileE->text(), QStringLiteral("/data/own.slx"));
    EXPECT_EQ(dialogs.shown().front().caption, network->Messages[0]);
    dialogs.expect(QString()); // cancelled: nothing changes
    network->HyTekExchangeDirB->click();
    EXPECT_EQ(network->HyTekExchangeDirE->text(), QDir::toNativeSeparators(dir.path()));
}

// What the dialog shows comes back unchanged from an OK.
TEST_F(NetworkSettingsDialog, ShownValuesComeBack)
{
    settings::NetworkSettingsChoice c;
    c.splashEnabled = true;
    c.splashFolder = dir.path();
    c.splashAutoImport = true;
    c.splashShareName = QStringLiteral("Meet");
    c.splashSendStatus = true;
    c.splashAskForAllNames = true;
    c.displayLibraryBroadcast = false;
    // The two delays differ, as do the two ports below, so that fields swapped on the way would be
    // noticed.
    c.laneTimeDelaySeconds = 4;
    c.reactionTimeDelaySeconds = 6;
    c.euroconsultEnabled = true;
    c.euroconsultReceivePort = 4470;
    c.euroconsultSendPort = 4471;
    c.euroconsultAutoImport = true;
    c.hyTekAutoImport = true;
    c.hyTekAutoResult = true;
    c.hyTekFolder = dir.path();
    c.hyTekScheduleFile = QStringLiteral("a.sch");
    c.hyTekScoreboardFile = QStringLiteral("b.slx");
    c.hyTekTimesFormat = 1;
    settings::CameraSettings first;
    first.host = QStringLiteral("10.0.0.1");
    first.port = 9000;
    first.fromLane = 1;
    first.toLane = 4;
    settings::CameraSettings second = first;
    // `second` starts as a copy of `first` and keeps port 9000, a value the grid has no column
    // for.
    second.host = QStringLiteral("10.0.0.2");
    second.mainSide = false;
    second.fromLane = 5;
    second.toLane = 8;
    c.cameras.cameras = {first, second};
    c.cameras.recordOnlyLastTouch = true;
    c.boards[TNetworkSettingsForm::VEXL26x5] = {true, QStringLiteral("10.0.0.9"), 2};
    c.boards[TNetworkSettingsForm::VEXL16x2] = {false, QStringLiteral("10.0.0.8"), 1};

    network->SetNetworkSettings(c, 1, 8);
    // The choice passed to GetNetworkSettings is the base for what the dialog doesn't show, such
    // as a camera's port; the shown values are laid over it.
    EXPECT_EQ(network->GetNetworkSettings(c), c);
    // Filling the dialog already reaches the live board, without any OK.
    EXPECT_TRUE(boards[TNetworkSettingsForm::VEXL26x5].calls.contains(QStringLiteral("enabled 1")));

    // Without the automatic import, asking for all names is cleared; without
    // the Hy-Tek folder, both of its automatic boxes.
    settings::NetworkSettingsChoice ruled = c;
    ruled.splashAutoImport = false;
    ruled.hyTekFolder = dir.filePath(QStringLiteral("missing"));
    network->SetNetworkSettings(ruled, 1, 8);
    // `ruled` still asks for both Hy-Tek boxes and for all names; the dialog's rules override it
    // while it is being filled.
    const settings::NetworkSettingsChoice back = network->GetNetworkSettings(ruled);
    EXPECT_FALSE(back.splashAskForAllNames);
    EXPECT_FALSE(network->SplashAskForAllNamesAutoCB->isEnabled());
    EXPECT_FALSE(back.hyTekAutoImport);
    EXPECT_FALSE(back.hyTekAutoResult);
}

// A lane cell that is no number keeps the camera's lane; an empty host cell
// is an empty host; a row added in the dialog is a new camera.
TEST_F(NetworkSettingsDialog, CameraCellsBecomeCameras)
{
    settings::NetworkSettingsChoice c;
    settings::CameraSettings camera;
    camera.port = 9000;
    camera.fromLane = 3;
    camera.toLane = 6;
    c.cameras.cameras = {camera};
    network->SetNetworkSettings(c, 1, 8);
    // Column 2 is the first lane and column 4 the host. Both are emptied, but only the lane falls
    // back to the camera's old value, 3.
    network->FotrakStringGrid->item(0, 2)->setText(QString());
    network->FotrakStringGrid->item(0, 4)->setText(QString());
    network->AddFotrakBClick(network->AddFotrakB);

    const settings::CameraList cameras = network->GetNetworkSettings(c).cameras;
    ASSERT_EQ(cameras.cameras.size(), 2);
    EXPECT_EQ(cameras.cameras[0].fromLane, 3);
    EXPECT_EQ(cameras.cameras[0].toLane, 6);
    // The port has no cell, so it comes from the camera at the same position in `c`.
    EXPECT_EQ(cameras.cameras[0].port, 9000);
    EXPECT_TRUE(cameras.cameras[0].host.isEmpty());
    // The added row has no camera in `c` to start from and takes the values of a default
    // CameraSettings.
    EXPECT_EQ(cameras.cameras[1].port, settings::CameraSettings{}.port);
    EXPECT_EQ(cameras.cameras[1].connectTimeout, settings::CameraSettings{}.connectTimeout);
}

// Options, Network settings on the window, with the recording display library.
class NetworkSettingsWindow : public NetworkSettingsDialog {
protected:
    void SetUp() override
    {
        NetworkSettingsDialog::SetUp();
        // The window reaches the dialog through this global pointer. TearDown clears it before the
        // base class destroys the form, so it doesn't dangle.
        NetworkSettingsForm = network.get();
    }
    void TearDown() override
    {
        NetworkSettingsForm = nullptr;
        NetworkSettingsDialog::TearDown();
    }
    // Opens the dialog, lets `operate` act and confirms with OK.
    void runNetworkSettings(const std::function<void()>& operate)
    {
        // Registered before the click handler runs, as the handler returns only after the dialog
        // has been closed.
        whenShown([this, operate] {
            operate();
            network->accept();
        });
        form->NetworkSettingsClick(form->NetworkSettings);
    }
};

TEST_F(NetworkSettingsWindow, TheDisplayLibraryFollowsTheDialog)
{
    RecordingLibrary recording{QStringLiteral(RECORDING_SKORVID_PATH)};
    ASSERT_TRUE(recording.isLoaded());
    form->SkorvidFileName = QStringLiteral(RECORDING_SKORVID_PATH);
    // 5 s in units of 1/10000 s; the other two numbers in `delays` come from the positions set
    // below, 2 s as 20000 and 3 s as 30000.
    form->Settings.DisplayTime = 50000;
    form->Core().Devices.Find("Skorvid")->Create();
    ASSERT_TRUE(form->SkorvidInUse());
    const QString delays = QStringLiteral("SetSettings|50000|50000|20000|50000|30000");

    // Drops the calls made when the device was created, so that the list holds those of the OK
    // alone.
    recording.clear();
    runNetworkSettings([this] {
        network->SkorvidDisplayTime->setPosition(3);
        network->SkorvidReactionTime->setPosition(2);
    });
    // With the switch unchanged the library isn't bound again, so neither a version query nor a
    // layout call comes first.
    EXPECT_EQ(recording.calls(), (QStringList{"SetIPBroadcastNetwork", "SetIPPort|26", delays}));

    // Switched off: released, and nothing reaches it any more.
    recording.clear();
    runNetworkSettings([this] { network->EnableSkorvidCB->setChecked(false); });
    EXPECT_FALSE(form->SkorvidInUse());
    EXPECT_EQ(TRegTools().ReadInteger(kSettingsKey, kUseSkorvid, -1), 0);
    // Both calls would normally go to the library; once it is released they must return without
    // reaching it.
    form->SkorvidCompetitorTime(1, 0, 300000, 1, 0, 0.0f);
    form->UpdateSkorvidLayout();
    EXPECT_TRUE(recording.calls().isEmpty()) << recording.calls().join(' ').toStdString();

    // On again: bound anew, layout 0 before destination, port and delays.
    runNetworkSettings([this] { network->EnableSkorvidCB->setChecked(true); });
    EXPECT_TRUE(form->SkorvidInUse());
    EXPECT_EQ(recording.calls(),
              (QStringList{"GetSkorvidVersion", "SetNewLayout|0", "SetIPBroadcastNetwork", "SetIPPort|26", delays}));
}

// Switching the library on when it cannot be loaded says why, as the start does.
TEST_F(NetworkSettingsWindow, ALibraryThatCannotLoadIsReported)
{
    // The switch has to be stored as off, since only a change of it makes the OK load the library.
    TRegTools().WriteInteger(kSettingsKey, kUseSkorvid, 0);
    form->SkorvidFileName = dir.filePath(QStringLiteral("missing.so"));
    // The answer to the message box is queued first, because the box appears while the OK is being
    // carried out.
    boxes.expect(platform::IDOK);
    runNetworkSettings([this] { network->EnableSkorvidCB->setChecked(true); });
    EXPECT_FALSE(form->SkorvidInUse());
    // Stops the test when no box was shown, as the next line reads the first one.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("Failed to load Skorvid:")));
    // The choice is stored as on although loading failed, so the stored switch doesn't tell
    // whether the library is in use.
    EXPECT_EQ(TRegTools().ReadInteger(kSettingsKey, kUseSkorvid, -1), 1);
}

TEST_F(NetworkSettingsWindow, ASplashFolderThatIsMissingStopsThePoll)
{
    form->Settings.SplashExchangeEnabled = true;
    form->Settings.SplashExchangeDirectory = dir.path();
    // The poll is started by hand, so that the check after the OK proves that it was stopped.
    form->SplashLiveTick->start();
    const QString missing = dir.filePath(QStringLiteral("missing"));
    runNetworkSettings([&] { network->SplashExchangeDirE->setText(missing); });
    EXPECT_FALSE(form->SplashLiveTick->isActive());
    EXPECT_FALSE(form->AskSplashForNames->isEnabled());
    EXPECT_FALSE(form->Settings.SplashExchangeEnabled);
    EXPECT_EQ(TRegTools().ReadInteger(kSettingsKey, kSplashExchangeEnabled, -1), 0);
    // The file name follows the new folder even though the exchange is now off.
    EXPECT_EQ(form->Core().SplashExchange.ToSplashFileName, missing + QStringLiteral("/splash_receive.txt"));

    // The exchange stays off until it is switched on again.
    runNetworkSettings([&] {
        // The refusal also changed the settings, so the dialog opens with the box cleared; a valid
        // folder alone wouldn't bring the exchange back.
        EXPECT_FALSE(network->EnableSplashExchangeCB->isChecked());
        network->SplashExchangeDirE->setText(dir.path());
        network->EnableSplashExchangeCB->setChecked(true);
    });
    EXPECT_TRUE(form->SplashLiveTick->isActive());
    EXPECT_TRUE(form->AskSplashForNames->isEnabled());
    // Stops the poll again, so that it doesn't tick on while the fixture is taken down.
    form->SplashLiveTick->stop();
}

} // namespace

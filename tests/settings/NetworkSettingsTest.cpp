#include "boards/VexlBoard.h"
#include "boards/VexlBoards.h"
#include "platform/RadioGroup.h"
#include "settings/NetworkSettingsUnit.h"
#include "settings/VexlBoardControl.h"
#include "tests/settings/SettingsDialogFixture.h"
#include "tests/support/ScriptedFileDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A live board that records what reaches it.
struct RecordingBoard : settings::VexlBoardControl {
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
        network->FormCreate(network.get());
        network->setShareSource([this] { return shares; });
        std::array<settings::VexlBoardControl*, TNetworkSettingsForm::BoardCount> live{};
        for (std::size_t i = 0; i < live.size(); ++i)
            live[i] = &boards[i];
        network->setBoards(live);
        network->CountLanesFrom = 1;
        network->NumberOfLanes = 8;
    }
    void TearDown() override
    {
        network.reset();
        SettingsDialogFixture::TearDown();
    }

    QString cell(int row, int column) const
    {
        const QTableWidgetItem* item = network->FotrakStringGrid->item(row - 1, column);
        return item ? item->text() : QString();
    }
    QColor base(int board) const
    {
        return network->VEXLRows[static_cast<std::size_t>(board)].address->palette().color(QPalette::Base);
    }

    std::unique_ptr<TNetworkSettingsForm> network;
    std::array<RecordingBoard, TNetworkSettingsForm::BoardCount> boards;
    QStringList shares;
};

TEST_F(NetworkSettingsDialog, CameraRowsAddAndDelete)
{
    EXPECT_EQ(network->GET_FotrakCount(), 0);
    network->AddFotrakB->click();
    EXPECT_EQ(network->FotrakStringGrid->rowCount(), 1); // the placeholder row is filled
    EXPECT_EQ(network->GET_FotrakCount(), 1);
    EXPECT_EQ(QStringList({cell(1, 0), cell(1, 1), cell(1, 2), cell(1, 3), cell(1, 4)}),
              QStringList({"PC 1", "M", "1", "8", "127.0.0.1"}));

    network->SET_FotrakCount(5);
    for (int row = 1; row <= 5; ++row)
        network->FotrakStringGrid->setItem(row - 1, 4, new QTableWidgetItem(QStringLiteral("host%1").arg(row)));
    network->FotrakStringGrid->clearSelection();
    network->FotrakStringGrid->selectRow(1);
    network->FotrakStringGrid->selectionModel()->select(network->FotrakStringGrid->model()->index(2, 0),
                                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    network->DelFotrakB->click();
    EXPECT_EQ(network->GET_FotrakCount(), 3);
    EXPECT_EQ(QStringList({cell(1, 0), cell(2, 0), cell(3, 0)}), QStringList({"PC 1", "PC 2", "PC 3"}));
    EXPECT_EQ(QStringList({cell(1, 4), cell(2, 4), cell(3, 4)}), QStringList({"host1", "host4", "host5"}));

    network->SET_FotrakCount(1);
    network->FotrakStringGrid->selectRow(0);
    network->DelFotrakB->click();
    EXPECT_EQ(network->FotrakStringGrid->rowCount(), 1);
    EXPECT_EQ(network->GET_FotrakCount(), 0);
    EXPECT_TRUE(cell(1, 4).isEmpty());

    network->SET_FotrakCount(32);
    network->AddFotrakB->click();
    EXPECT_EQ(network->GET_FotrakCount(), 32);
}

// A cell is corrected while it is typed, and Enter in the cell closes the
// dialog with OK keeping what was typed.
TEST_F(NetworkSettingsDialog, CellsAreCorrectedWhileTypedAndEnterIsOk)
{
    network->AddFotrakB->click();
    whenShown([&] {
        QTableWidget* grid = network->FotrakStringGrid;
        grid->setCurrentCell(0, 1);
        grid->editItem(grid->item(0, 1));
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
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
    rows[TNetworkSettingsForm::VEXL16x2].address->setText(QStringLiteral("10.0.0.9"));
    rows[TNetworkSettingsForm::VEXL26x8].address->setText(QStringLiteral("10.0.0.9"));
    click(rows[TNetworkSettingsForm::VEXL16x2].enable);
    EXPECT_EQ(base(TNetworkSettingsForm::VEXL16x2), QColor(Qt::white));
    click(rows[TNetworkSettingsForm::VEXL26x8].enable);
    EXPECT_EQ(base(TNetworkSettingsForm::VEXL16x2), QColor(Qt::red));
    EXPECT_EQ(base(TNetworkSettingsForm::VEXL26x8), QColor(Qt::red));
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
        row.mode->findChildren<QAbstractButton*>().at(1)->click();
        row.brightness->setValue(40);
        key(row.address, Qt::Key_Escape);
    });
    EXPECT_EQ(network->exec(), QDialog::Rejected);
    EXPECT_EQ(boards[TNetworkSettingsForm::VEXL21x2].calls,
              (QStringList{"enabled 1", "mode 2", "brightness 40"}));
    EXPECT_EQ(row.brightness->value(), 40);
}

// The program's own boards, made from a fresh store: five switched off at
// 127.0.0.1 in race mode; the dialog's switch starts one at once.
TEST_F(NetworkSettingsDialog, TheProgramsBoardsStartFromTheDialog)
{
    ASSERT_NE(form->VEXLBoards, nullptr);
    form->CreateVEXLBoards();
    for (int i = 0; i < TVexlBoards::BoardCount; ++i) {
        const TVEXL* board = form->VEXLBoards->Board(i);
        ASSERT_NE(board, nullptr);
        EXPECT_FALSE(board->Enabled);
        EXPECT_EQ(board->GetIP(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(board->GetRaceMode(), 2);
    }
    network->setBoards(form->VEXLBoards->DialogOrder());
    auto& row = network->VEXLRows[TNetworkSettingsForm::VEXL26x8];
    whenShown([&] {
        click(row.enable);
        EXPECT_TRUE(form->VEXLBoards->Board(0)->Enabled);
        click(row.enable);
        key(row.address, Qt::Key_Escape);
    });
    network->exec();
    EXPECT_FALSE(form->VEXLBoards->Board(0)->Enabled);
    EXPECT_FALSE(form->VEXLBoards->Board(1)->Enabled);
    form->ReleaseVEXLBoards();
}

TEST_F(NetworkSettingsDialog, SharesWithoutHiddenOnesAndTheStoredOneSelected)
{
    shares = {QStringLiteral("ADMIN$"), QStringLiteral("C$"), QStringLiteral("Exchange"), QStringLiteral("Public")};
    network->SplashShareName = QStringLiteral("exchange");
    network->FormShow(network.get());
    EXPECT_EQ(network->SplashShareCB->count(), 2);
    EXPECT_EQ(network->SplashShareCB->currentText(), QStringLiteral("Exchange"));
    network->SplashShareName = QStringLiteral("Gone");
    network->FormShow(network.get());
    EXPECT_EQ(network->SplashShareCB->currentIndex(), -1);
}

TEST_F(NetworkSettingsDialog, EnablingRules)
{
    network->EnableSplashExchangeCB->setChecked(true);
    network->EnableSplashExchangeCBClick(network->EnableSplashExchangeCB);
    network->SplashAutoImportCB->setChecked(true);
    network->SplashAutoImportCBClick(network->SplashAutoImportCB);
    EXPECT_TRUE(network->SplashAskForAllNamesAutoCB->isEnabled());
    network->SplashAskForAllNamesAutoCB->setChecked(true);
    click(network->SplashAutoImportCB);
    EXPECT_FALSE(network->SplashAskForAllNamesAutoCB->isChecked());
    EXPECT_FALSE(network->SplashAskForAllNamesAutoCB->isEnabled());
    click(network->EnableSplashExchangeCB);
    EXPECT_FALSE(network->SplashExchangeDirE->isEnabled());

    network->HyTekExchangeDirE->setText(dir.path());
    EXPECT_TRUE(network->HyTekAutoResultCB->isEnabled());
    EXPECT_TRUE(network->HyTekAutoImportCB->isEnabled());
    network->HyTekAutoResultCB->setChecked(true);
    network->HyTekExchangeDirE->setText(dir.filePath(QStringLiteral("missing")));
    EXPECT_FALSE(network->HyTekAutoResultCB->isEnabled());
    EXPECT_FALSE(network->HyTekAutoResultCB->isChecked());

    network->EnableSkorvidCB->setChecked(true);
    EXPECT_TRUE(network->SkorvidDisplaySettingsGB->isEnabled());
    network->EnableSkorvidCB->setChecked(false);
    EXPECT_FALSE(network->SkorvidDisplaySettingsGB->isEnabled());
    EXPECT_FALSE(network->PageControl1->isTabVisible(network->PageControl1->indexOf(network->EuroconsultTS)));
}

TEST_F(NetworkSettingsDialog, ChosenHyTekFolderNamesTheEmptyFiles)
{
    testsupport::ScriptedFileDialogs dialogs;
    network->HyTekScoreBoardFileE->setText(QStringLiteral("/data/own.slx"));
    dialogs.expect(dir.path());
    network->HyTekExchangeDirB->click();
    EXPECT_EQ(network->HyTekExchangeDirE->text(), QDir::toNativeSeparators(dir.path()));
    EXPECT_EQ(network->HyTekScheduleFileE->text(), QDir::toNativeSeparators(dir.path()) + QStringLiteral("/generic.sch"));
    EXPECT_EQ(network->HyTekScoreBoardFileE->text(), QStringLiteral("/data/own.slx"));
    EXPECT_EQ(dialogs.shown().front().caption, network->Messages[0]);
    dialogs.expect(QString()); // cancelled: nothing changes
    network->HyTekExchangeDirB->click();
    EXPECT_EQ(network->HyTekExchangeDirE->text(), QDir::toNativeSeparators(dir.path()));
}

} // namespace

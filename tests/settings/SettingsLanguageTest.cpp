/*
 * Generated language files whose lines hold their own numbers are fed to the settings, advanced
 * and network dialogs, so a text on screen tells which line it was read from. A test sets
 * form->LanguageFileName first and then runs the creation handlers again, because that is when the
 * texts are taken over. The dialogs need files of different length, and the tests use this to make
 * one fail while the ones before it load. Message boxes are scripted, so an expected box has to be
 * announced before the handler that shows it.
 */
#include "language/SettingsSections.h"
#include "platform/FileDialogs.h"
#include "platform/UpDownEdit.h"
#include "tests/settings/SettingsDialogFixture.h"
#include "tests/support/NumberedLanguageFile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

class SettingsLanguage : public SettingsDialogFixture {
protected:
    // A language file whose every line holds its own number.
    QString numberedFile(int lines) { return testsupport::writeNumberedLanguageFile(dir.path(), lines); }
    // The language file name must be set on the form before this call. The network form is passed
    // in because the test owns it, while the other two belong to the fixture.
    void reload(TNetworkSettingsForm& network)
    {
        dialog->FormCreate(form->Settings1);
        advanced->FormCreate(form->Settings1);
        network.FormCreate(form->Settings1);
    }
};

TEST_F(SettingsLanguage, EveryTextComesFromItsLine)
{
    TNetworkSettingsForm network;
    network.FormCreate(&network);
    // Numbering starts at 0, so 1704 lines end with number 1703, the highest one the network form
    // asks for.
    form->LanguageFileName = numberedFile(1704);
    reload(network);

    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("420"));
    EXPECT_EQ(dialog->Messages[0], QStringLiteral("413"));
    EXPECT_EQ(dialog->PoolLengthCB->itemText(2), QStringLiteral("522"));
    // The count guards the refill: entries appended to the old ones would give more than 6.
    EXPECT_EQ(dialog->PoolLengthCB->count(), 6);
    EXPECT_EQ(dialog->AddressTeamPointsCB->itemText(25), QStringLiteral("598"));
    EXPECT_EQ(dialog->SettingsPC->tabText(2), QStringLiteral("535"));
    EXPECT_EQ(dialog->ColoradoPortCB->toolTip(), QStringLiteral("613"));
    // Clearing a combo box drops its selection, so a refill has to leave entry 2 selected again.
    EXPECT_EQ(dialog->BeepControlCB->currentIndex(), 2);
    // The first-lane list's text names the turn bus's first button.
    EXPECT_EQ(dialog->TurnFirstLaneRB->text(), QStringLiteral("478"));
    EXPECT_EQ(dialog->LumarBrightnessCB->count(), 10);

    EXPECT_EQ(advanced->windowTitle(), QStringLiteral("659"));
    EXPECT_EQ(advanced->TriggerDirectionMBCB->itemText(9), QStringLiteral("756"));
    EXPECT_EQ(advanced->ShowNewRecordCB->toolTip(), QStringLiteral("805"));

    EXPECT_EQ(network.windowTitle(), QStringLiteral("1525"));
    EXPECT_EQ(network.FotrakStringGrid->horizontalHeaderItem(1)->text(), QStringLiteral("1515"));
    EXPECT_EQ(network.FotrakStringGrid->horizontalHeaderItem(4)->text(), QStringLiteral("1518"));
    EXPECT_EQ(network.Messages[9], QStringLiteral("1523"));
    EXPECT_EQ(network.HyTekScoreboardleFileOpenDialog->Title, QStringLiteral("1703"));
    // The tab is looked up through its page, so the expected text does not depend on the tab's
    // position.
    EXPECT_EQ(network.PageControl1->tabText(network.PageControl1->indexOf(network.EuroconsultTS)), QStringLiteral("1575"));

    // The masks follow the locale again after the texts.
    EXPECT_FALSE(dialog->BlockOffTime->edit()->inputMask().isEmpty());
}

// A file one line too short for a dialog leaves that dialog as it was and
// says so once.
TEST_F(SettingsLanguage, AFileOneLineShortChangesNothing)
{
    TNetworkSettingsForm network;
    network.FormCreate(&network);
    // Each length is one below the need: 613 lines hold 0 to 612, but the settings dialog also
    // reads 613. The same goes for 805 and 1703.
    const struct {
        int lines;
        QWidget* changed;
    } cases[] = {{613, dialog.get()}, {805, advanced.get()}, {1703, &network}};
    for (const auto& c : cases) {
        // The old texts are taken anew in each round, since a longer file changes the dialogs that
        // do load. The title lines (420, 659, 1525) exist even in the short files, so a handler
        // that set texts while still reading would be caught.
        const QString settingsTitle = dialog->windowTitle();
        const QString advancedTitle = advanced->windowTitle();
        const QString networkTitle = network.windowTitle();
        const QString header = network.FotrakStringGrid->horizontalHeaderItem(1)->text();
        form->LanguageFileName = numberedFile(c.lines);
        // The short dialog shows one box; the ones before it load.
        boxes.expect(platform::IDOK);
        for (QWidget* target : std::initializer_list<QWidget*>{dialog.get(), advanced.get(), &network}) {
            if (target == dialog.get())
                dialog->FormCreate(form->Settings1);
            else if (target == advanced.get())
                advanced->FormCreate(form->Settings1);
            else
                network.FormCreate(form->Settings1);
            // The dialogs after the short one need still more lines and would show boxes of their
            // own, so the round stops here.
            if (target == c.changed)
                break;
        }
        EXPECT_EQ(boxes.shown().back().text, QStringLiteral("Wrong Language File, not completely loaded"));
        if (c.changed == dialog.get()) {
            EXPECT_EQ(dialog->windowTitle(), settingsTitle);
        }
        if (c.changed == advanced.get()) {
            EXPECT_EQ(advanced->windowTitle(), advancedTitle);
        }
        if (c.changed == &network) {
            EXPECT_EQ(network.windowTitle(), networkTitle);
            EXPECT_EQ(network.FotrakStringGrid->horizontalHeaderItem(1)->text(), header);
        }
    }
    // The boxes add up over the rounds: three files, one box each.
    EXPECT_EQ(boxes.shown().size(), 3u);
}

// Running the creation handler again builds nothing twice.
TEST_F(SettingsLanguage, CreationRunsAgainWithoutDuplicates)
{
    dialog->FormCreate(form->Settings1);
    dialog->FormCreate(form->Settings1);
    // Two more runs must still leave ten entries; appending would show up as a larger count.
    EXPECT_EQ(dialog->LumarBrightnessCB->count(), 10);
    EXPECT_EQ(dialog->LumarBrightnessCB->itemText(9), QStringLiteral("100 %"));
    EXPECT_EQ(dialog->NumberOfLanes->upDown()->maximum(), 32);
    EXPECT_EQ(dialog->SettingsPC->count(), 3);
}

} // namespace

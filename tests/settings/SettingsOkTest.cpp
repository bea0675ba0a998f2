/*
 * Here the settings dialog is opened over a main window with lane panels and a loaded competition,
 * values are entered, and OK is clicked. The tests then compare the places a change has to reach:
 * the form's record, the stored settings, the lane panels and the session's row in the database.
 * SetUp brings all of these into one agreed starting state, so a later difference comes from the
 * OK. Refusals are covered by a running heat and by a store path that cannot be written.
 */
#include "database/CompetitionDatabase.h"
#include "platform/UpDownEdit.h"
#include "race/LaneUnit.h"
#include "settings/SettingsApply.h"
#include "tests/settings/SettingsDialogFixture.h"
#include "tests/support/MainWindowRig.h"
#include "tests/support/TemporaryCompetitionDb.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The main window with lane panels and a competition database of one meet:
// one session (long course), one event, one heat of four lanes.
class SettingsOk : public SettingsDialogFixture {
protected:
    void SetUp() override
    {
        SettingsDialogFixture::SetUp();
        // 50 m matches the LCM course of the session below, so record and database agree before a
        // test changes either.
        form->Settings.PoolLength = 50.0f;
        meet = file.AddMeet(QStringLiteral("Alpha"));
        session = file.AddSession(meet, 1, QStringLiteral("Morning"), QStringLiteral("LCM"));
        event = file.AddEvent(session, 1);
        heat = file.AddHeat(event, 1);
        for (int lane = 1; lane <= 4; ++lane)
            file.AddLane(heat, lane);
        // This connection is closed before the form's own database loads the same file.
        file.db().close();

        testsupport::assembleMainWindow(*form, 4);
        // The panel pointers can be copied only after the window has been assembled; the array
        // does not own them.
        lanes = form->LanePanels;
        ASSERT_TRUE(form->Database->LoadDatabase(file.path()));
        // Loading has to select the session and heat by itself; the tests rely on both being
        // current.
        ASSERT_EQ(form->CurrentSessionID, session);
        ASSERT_EQ(form->LoadedLanesHeatID, heat);
    }

    testsupport::TemporaryCompetitionDb file;
    std::array<TLane*, 33> lanes{};
    int meet = 0, session = 0, event = 0, heat = 0;
};

TEST_F(SettingsOk, PoolLengthChangesTheCourseAndReloadsTheHeat)
{
    runSettings([&](TSettingsForm& d) {
        choose(d.PoolLengthCB, 2); // 25 m
        click(d.OKB);
    });
    EXPECT_EQ(form->Database->SessionADOTable.field(QStringLiteral("Course")).asString(), QStringLiteral("SCM"));
    // The course change reloads the data, and the same session and heat must be current
    // afterwards.
    EXPECT_EQ(form->CurrentSessionID, session);
    EXPECT_EQ(form->LoadedLanesHeatID, heat);
    EXPECT_FLOAT_EQ(storedFloat(&TSettings::PoolLength), 25.0f);
    EXPECT_FLOAT_EQ(form->Settings.PoolLength, 25.0f);
}

// While a heat runs the pool length and the console port are refused with
// their messages; the other changes of the same OK are applied and stored.
TEST_F(SettingsOk, RefusalsWhileAHeatRuns)
{
    // The state is set before the dialog opens, so the OK meets a running heat.
    form->ControllerState = TControllerState::RunningHeat;
    boxes.expect(platform::IDOK);
    runSettings([&](TSettingsForm& d) {
        choose(d.PoolLengthCB, 2);
        type(d.BlockTimeStart->edit(), QStringLiteral("12"));
        click(d.OKB);
    });
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, form->Messages.at(108));
    EXPECT_EQ(boxes.shown()[0].caption, form->Messages.at(109));
    EXPECT_EQ(form->Database->SessionADOTable.field(QStringLiteral("Course")).asString(), QStringLiteral("LCM"));
    EXPECT_FLOAT_EQ(storedFloat(&TSettings::PoolLength), 50.0f);
    // The dialog's own record must fall back to 50 m too, otherwise it would disagree with the
    // store.
    EXPECT_FLOAT_EQ(dialog->GetSettings().PoolLength, 50.0f);
    // The entry is scaled by 10000: 12 typed becomes 120000. It is stored although the pool length
    // was refused.
    EXPECT_EQ(storedInteger(&TSettings::BlockTimeForStart), 120000);
}

TEST_F(SettingsOk, PanelsTakeTheNewValues)
{
    runSettings([&](TSettingsForm& d) {
        choose(d.PrecManualButtonsCB, 2);
        type(d.NumberOfLanes->edit(), QStringLiteral("6"));
        click(d.TakeManualAutomaticCB);
        click(d.OKB);
    });
    // List index 2 stands for 3, one more than the index. Panels 0 and 32 are the ends of the
    // array, so panels outside the six lanes in use take the value as well.
    EXPECT_EQ(lanes[0]->PrecisionManualButtons, 3);
    EXPECT_EQ(lanes[32]->PrecisionManualButtons, 3);
    // The touchpad precision was not edited and keeps its value.
    EXPECT_EQ(lanes[1]->PrecisionTouchpads, 2);
    EXPECT_TRUE(lanes[20]->GetTakeManualAutomatic());
    EXPECT_TRUE(lanes[6]->isVisibleTo(form.get()) || !form->isVisible());
    EXPECT_EQ(form->Settings.NumberOfLanes, 6);
    EXPECT_EQ(storedInteger(&TSettings::NumberOfLanes), 6);
    EXPECT_EQ(storedBool(&TSettings::TakeManualAutomatic), 1);
}

// A store that cannot be written is named once, by the store itself; the
// record still takes the new values and the store goes on in memory.
TEST_F(SettingsOk, AStoreThatCannotBeWrittenIsShownOnce)
{
    // A plain file named "blocked" makes the path "blocked/Tarvelon.reg" impossible, because a
    // file cannot serve as a folder.
    QFile blocker(dir.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QStringList faults;
    TRegTools::SetStoreFaultHandler([&](const QString& text) { faults << text; });
    runSettings([&](TSettingsForm& d) {
        type(d.BlockTimeFinish->edit(), QStringLiteral("20"));
        // The store is redirected only once the dialog is open, so just the writing on OK meets
        // the bad path.
        TRegTools::SetStoreFileName(dir.filePath(QStringLiteral("blocked/Tarvelon.reg")));
        click(d.OKB);
    });
    // The handler refers to the local list and must be removed before that list goes out of scope.
    TRegTools::SetStoreFaultHandler({});
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults[0].contains(QStringLiteral("blocked"))) << faults[0].toStdString();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(form->Settings.BlockTimeForFinish, 200000);
}

} // namespace

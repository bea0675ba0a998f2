#include "tests/support/TemporaryCompetitionDb.h"

#include "database/CompetitionDatabase.h"
#include "foundations/KeTools.h"
#include "race/LaneUnit.h"
#include "settings/Settings.h"
#include "shell/Unit1.h"
#include "tests/support/MainWindowRig.h"
#include "tests/support/RecordingNeighbours.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TestMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The main window with its 33 lane panels, the competition database and the
// navigation, as the start-up puts them together, and fakes for the parts
// beside them. A second NavigationWindowRig on the same file is the next
// program start.
struct NavigationWindowRig {
    testsupport::ScriptedMessageBox boxes;  // an unexpected message box fails the test
    std::unique_ptr<TForm1> form;
    CompetitionDatabase* database = nullptr;
    std::array<TLane*, 33> lanes {};
    testsupport::InstalledNeighbours fakes;

    explicit NavigationWindowRig(int numberOfLanes = 8)
    {
        form = std::make_unique<testsupport::TestMainWindow>();
        form->resize(1008, 200 + 72 * numberOfLanes);
        testsupport::assembleMainWindow(*form, numberOfLanes, [this] { fakes = testsupport::InstalledNeighbours::into(*form); });
        form->FormResize(form.get());
        database = form->Database.get();
        lanes = form->LanePanels;
    }
    ~NavigationWindowRig() { form.reset(); }

    std::vector<TNavLevel> EditedLevels() const
    {
        std::vector<TNavLevel> levels;
        for (const auto& edit : fakes.editors->edited)
            levels.push_back(edit.first);
        return levels;
    }
    QList<QByteArray>& Console() { return fakes.console->lines; }
    int Id(platform::DataSet& table) { return table.field("ID").asInteger(); }
    QString Shown(QComboBox* box) { return box->currentText(); }
    void Pick(QComboBox* box, int position)
    {
        box->setCurrentIndex(position);
        emit box->activated(position);
    }
};

using testsupport::TwoMeetsFile;

// The window's controls reach the navigation and show what it fills in; the
// last position goes through the settings store to the next start.
TEST(NavigationWindow, ButtonsCombosAndRestart)
{
    TwoMeetsFile file;
    {
        NavigationWindowRig rig;
        ASSERT_TRUE(rig.database->LoadDatabase(file.f.path()));
        TForm1& form = *rig.form;
        EXPECT_EQ(form.MeetComboBox->count(), 2);
        EXPECT_EQ(rig.Shown(form.MeetComboBox), "Alpha NOR");
        EXPECT_EQ(rig.Shown(form.HeatComboBox), "1. Heat 1");
        EXPECT_EQ(form.CntHeatL->text(), "2");
        EXPECT_FALSE(form.PriorMeeting->isEnabled());
        EXPECT_TRUE(form.NextMeeting->isEnabled());

        form.NHeatButton->click();
        form.NHeatButton->click();  // over into the next event
        EXPECT_EQ(rig.Id(rig.database->HeatADOTable), file.h21);
        EXPECT_EQ(rig.Shown(form.EventComboBox), "2. 200m Back female");
        form.PHeatButton->click();  // back to the last heat of the first event
        EXPECT_EQ(rig.Id(rig.database->HeatADOTable), file.h12);

        rig.Pick(form.MeetComboBox, 1);
        EXPECT_EQ(rig.Id(rig.database->HeatADOTable), file.hB);
        EXPECT_EQ(rig.Shown(form.SessionComboBox), "1. Only");
        form.PMeetButton->click();
        EXPECT_EQ(rig.Id(rig.database->MeetADOTable), file.meetA);
        rig.Pick(form.EventComboBox, 1);
        rig.Pick(form.HeatComboBox, 1);
        EXPECT_EQ(rig.Id(rig.database->HeatADOTable), file.h22);
        EXPECT_EQ(form.CurrentHeatID, file.h22);

        // A heat runs: meet and session stay, the heat asks to end it first
        form.ControllerState = TControllerState::RunningHeat;
        int endAsked = 0;
        rig.fakes.race->onEndHeat = [&] { ++endAsked; };  // the operator declines
        rig.Pick(form.MeetComboBox, 1);
        EXPECT_EQ(form.MeetComboBox->currentIndex(), 0);
        rig.Pick(form.HeatComboBox, 0);
        EXPECT_EQ(endAsked, 1);
        EXPECT_EQ(form.HeatComboBox->currentIndex(), 1);
        EXPECT_EQ(rig.Id(rig.database->HeatADOTable), file.h22);
        form.ControllerState = TControllerState::RaceStopped;
    }
    // The next start returns to the heat chosen last and loads it once
    QTemporaryDir logDir;
    NavigationWindowRig again;
    ASSERT_TRUE(again.form->DebugLogFile.Open(logDir.filePath("start.log")));
    again.form->AttachNavigationHandlers(false);
    ASSERT_TRUE(again.database->LoadDatabase(file.f.path()));
    again.form->AttachNavigationHandlers(true);
    again.form->GoToLastPosition();
    again.form->DebugLogFile.Open(QString());
    QFile log(logDir.filePath("start.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).count("LanesDataSourceDataChange: "), 1);
    EXPECT_EQ(again.Id(again.database->HeatADOTable), file.h22);
    EXPECT_EQ(again.Shown(again.form->EventComboBox), "2. 200m Back female");
    EXPECT_EQ(again.Shown(again.form->HeatComboBox), "2. Heat 2");
    EXPECT_EQ(again.form->Runs.HeatID, file.h22);

    // The popup's add item: a new heat, and its editor
    again.form->AddHeatPopup->trigger();
    EXPECT_EQ(again.Shown(again.form->HeatComboBox), "3. Heat 3");
    EXPECT_EQ(again.EditedLevels(), std::vector<TNavLevel>({ TNavLevel::Heat }));
}

// A right click opens a level's popup menu from its buttons and labels as from its combo box.
TEST(NavigationWindow, LevelPopupsOpenFromTheirButtonsAndLabels)
{
    NavigationWindowRig rig;
    TForm1& form = *rig.form;
    const std::pair<QWidget*, QMenu*> places[] = {
        { form.MeetComboBox, form.MeetPopup }, { form.PMeetButton, form.MeetPopup }, { form.NMeetButton, form.MeetPopup },
        { form.PSessionButton, form.SessionPopup }, { form.NSessionButton, form.SessionPopup },
        { form.PEventButton, form.EventPopupPopup }, { form.NEventButton, form.EventPopupPopup },
        { form.AmountDistanceL, form.EventPopupPopup }, { form.DistanceL, form.EventPopupPopup },
        { form.PHeatButton, form.HeatPopup }, { form.NHeatButton, form.HeatPopup }, { form.HeatL, form.HeatPopup },
    };
    for (const auto& [control, menu] : places) {
        SCOPED_TRACE(control->objectName().toStdString());
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(control, &click);
        EXPECT_TRUE(menu->isVisible());
        menu->hide();
    }
}

// A finished heat of a 4-lane pool: an individual event with two swimmers, and
// a relay event whose heat has a relay team. What the heat load finds (the
// core's tests check it) reaches the lane panels and the window's labels.
TEST(NavigationWindow, HeatWithCompetitorsRelayAndTimesOnThePanels)
{
    const testsupport::FinishedHeatFile file;
    NavigationWindowRig rig(4);
    TForm1& form = *rig.form;
    // The heat load's refresh of the lane panels is the window's own.
    rig.fakes.race->onUpdateAllLanes = [&form] { form.UpdateAllLanes(); };
    ASSERT_TRUE(rig.database->LoadDatabase(file.f.path()));

    EXPECT_EQ(rig.lanes[1]->GetCompetitorName(), "Ola Nordmann");
    EXPECT_EQ(rig.lanes[1]->GetClubNation(), "SK Bris, NOR");
    EXPECT_EQ(rig.lanes[2]->GetCompetitorName(), "Jan van Dijk");
    EXPECT_EQ(rig.lanes[3]->GetCompetitorName(), " ");
    EXPECT_FALSE(rig.lanes[4]->GetLaneEnabled());
    EXPECT_EQ(rig.lanes[4]->GetStatus(), LaneStatus::DNS);
    EXPECT_EQ(rig.lanes[1]->GetStatus(), LaneStatus::None);
    EXPECT_EQ(rig.lanes[2]->GetLaneID(), file.lane2);

    // Stored times restored: touches, the start reaction, the finished heat
    EXPECT_EQ(form.Runs.StartTime, file.start);
    EXPECT_EQ(form.TouchesL->text(), "4");  // 100 m in a 25 m pool with both buses
    EXPECT_EQ(rig.lanes[1]->GetTouches(), 4);
    EXPECT_EQ(rig.lanes[2]->GetTouches(), 2);
    EXPECT_EQ(rig.lanes[1]->GetStartDiffMain(), 6700);
    EXPECT_EQ(rig.lanes[2]->GetStartDiffMain(), -100);
    EXPECT_TRUE(rig.lanes[2]->GetStartDiffMainHighlight());
    EXPECT_FALSE(rig.lanes[1]->GetStartDiffMainHighlight());
    EXPECT_TRUE(form.FalseStartB->isEnabled());
    EXPECT_FALSE(form.EndHeatB->isEnabled());

    QDir().mkpath(QDir::tempPath());
    const QString shot = QDir::temp().filePath("navigation-heat.png");
    EXPECT_TRUE(form.grab().save(shot));
    // A folder for looking at the picture afterwards
    const QString keep = qEnvironmentVariable("NAVIGATION_SCREENSHOT_DIR");
    if (!keep.isEmpty())
        form.grab().save(keep + "/navigation-heat.png");

    // The relay event: team name and members' nations
    rig.Pick(form.EventComboBox, 1);
    EXPECT_EQ(rig.Shown(form.EventComboBox), "2. 4x100m Medley mixed");
    EXPECT_EQ(rig.lanes[3]->GetCompetitorName(), "Bris I");
    // one nation per member
    EXPECT_EQ(rig.lanes[3]->GetClubNation(), "NOR, NOR, NOR, NOR");
    EXPECT_EQ(form.DistanceL->text(), "4x100");
    EXPECT_EQ(form.TouchesL->text(), "16");
    if (!keep.isEmpty())
        form.grab().save(keep + "/navigation-relay.png");
}

TEST(NavigationWindow, NewStartKeepsTheInWaterStartTouch)
{
    TwoMeetsFile file;
    NavigationWindowRig rig;
    ASSERT_TRUE(rig.database->LoadDatabase(file.f.path()));
    TForm1& form = *rig.form;
    const auto resetWith = [&form] {
        form.Runs.Lanes[1].TouchpadTime[0] = 5;
        form.Runs.Lanes[1].BlockTime[0] = 6;
        form.FalseStartB->setEnabled(true);
        form.ResetRun();
        return form.Runs.Lanes[1].TouchpadTime[0];
    };
    EXPECT_EQ(resetWith(), -1);  // freestyle
    EXPECT_EQ(form.Runs.Lanes[1].BlockTime[0], 6);
    EXPECT_FALSE(form.FalseStartB->isEnabled());
    rig.Pick(form.EventComboBox, 1);  // backstroke
    EXPECT_EQ(resetWith(), 5);
    form.ClearFirstBlockTimes();
    EXPECT_EQ(form.Runs.Lanes[1].BlockTime[0], -1);
    form.ReleaseDatabase();  // no database: kept
    EXPECT_EQ(resetWith(), 5);
}

} // namespace

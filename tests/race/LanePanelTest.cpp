#include "platform/LocaleService.h"
#include "race/LaneUnit.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// One enabled lane 3 of an event with 4 touches, and a record of every event
// the panel raises.
class LanePanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        lane.resize(1008, 72);
        lane.SetLaneNumber(3);
        lane.SetMaxTouches(4);
        lane.SetLaneEnabled(true);
    }

    void record(const QString& what) { raised.push_back(what); }

    void assignAll()
    {
        lane.OnBeforeTouchesChanged = [this](QObject*, int nr, short value, bool& allow) {
            record(QStringLiteral("before %1 %2").arg(nr).arg(value));
            allow = allowTouches;
        };
        lane.OnLaneEnabledChanged = [this](QObject*, int, bool on) { record(QStringLiteral("enabled %1").arg(on)); };
        lane.OnTimeSimulated = [this](QObject*, int nr, int channel, char source, int touch, int valid, TTimeValue) {
            record(QStringLiteral("sim %1 %2 %3 %4 %5").arg(nr).arg(channel).arg(QLatin1Char(source)).arg(touch).arg(valid));
        };
        lane.OnEditCompetitor = [this](QObject*, int) { record(QStringLiteral("edit competitor")); };
        lane.OnClearCompetitor = [this](QObject*, int) { record(QStringLiteral("clear competitor")); };
        lane.OnEraseBlockTime = [this](QObject*, int) { record(QStringLiteral("erase block")); };
        lane.OnReplaceWithManualEvent = [this](QObject* sender, int) {
            record(QStringLiteral("replace ") + sender->objectName());
        };
        lane.OnTouchesWarningEvent = [this](QObject*, int) { record(QStringLiteral("touches warning")); };
        lane.OnDiffTimeWarningEvent = [this](QObject*, int) { record(QStringLiteral("diff warning")); };
        lane.OnRestoreLastTimeEvent = [this](QObject*, int) { record(QStringLiteral("restore")); };
        lane.OnTimeIsOkEvent = [this](QObject*, int) { record(QStringLiteral("time ok")); };
        lane.OnEditTimes = [this](QObject*, int) { record(QStringLiteral("edit times")); };
        lane.OnLaneStatusChanged = [this](QObject*, int, LaneStatus s) { record(QStringLiteral("status %1").arg(int(s))); };
        lane.OnLapOverTime = [this](QObject*, int) { record(QStringLiteral("lap over")); };
        lane.OnNewRecord = [this](QObject*, int, int index) { record(QStringLiteral("record %1").arg(index)); };
    }

    QStringList namesOf(QMenu* menu)
    {
        QStringList names;
        for (QAction* action : menu->actions())
            names << action->objectName();
        return names;
    }

    TLane lane;
    std::vector<QString> raised;
    bool allowTouches = true;
};

using Raised = std::vector<QString>;

TEST_F(LanePanel, TouchChangesAskFirstAndAVetoKeepsTheCount)
{
    assignAll();
    lane.SetTouches(2);
    EXPECT_EQ(lane.GetTouches(), 2);
    EXPECT_EQ(lane.TouchesL->text(), QStringLiteral("2"));
    EXPECT_EQ(raised, Raised{QStringLiteral("before 3 2")});

    raised.clear();
    allowTouches = false;
    lane.TouchesL->setText(QStringLiteral("x"));
    lane.SetTouches(3);
    lane.TouchesUD->clickUp();
    EXPECT_EQ(lane.GetTouches(), 2);
    EXPECT_EQ(lane.TouchesL->text(), QStringLiteral("2")); // shown again
    EXPECT_EQ(raised, (Raised{QStringLiteral("before 3 3"), QStringLiteral("before 3 3")}));

    // Out of range, equal or negative: the counter is not asked, the marks still follow.
    raised.clear();
    allowTouches = true;
    lane.SetMainBusEnabled(true);
    lane.SetSecondBusEnabled(true);
    for (const int n : {-1, 5, 2})
        lane.SetTouches(n);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(lane.GetTouches(), 2);
    lane.SetTouches(-1); // not 3 or 4: no mark
    EXPECT_TRUE(lane.OrskPictureL->isHidden() && lane.OrskPictureR->isHidden());

    // An arrow beyond the maximum asks with no direction and changes nothing.
    lane.SetTouches(4);
    raised.clear();
    lane.TouchesUD->clickUp();
    EXPECT_EQ(raised, Raised{QStringLiteral("before 3 5")});
    EXPECT_EQ(lane.GetTouches(), 4);
}

TEST_F(LanePanel, ReachingTheLastTouchSwitchesTheMenuAndChecksRecords)
{
    assignAll();
    lane.ShowNewRecord = true;
    TRecord fast;
    fast.RecordTime = 600000;
    lane.SetRecord(1, fast);
    lane.SetTotalTime(590000);
    lane.SetTouches(4);
    EXPECT_TRUE(lane.Restorelasttime1->isEnabled());
    EXPECT_FALSE(lane.touchpp->isEnabled());
    EXPECT_TRUE(lane.Touchmm->isEnabled());
    EXPECT_EQ(raised.back(), QStringLiteral("record 1"));
    EXPECT_EQ(TLane::backgroundOf(lane.TotalTimeL), TLane::newRecordColor());

    lane.SetTouches(0);
    EXPECT_FALSE(lane.Restorelasttime1->isEnabled());
    EXPECT_TRUE(lane.touchpp->isEnabled());
    EXPECT_FALSE(lane.Touchmm->isEnabled());
    EXPECT_FALSE(lane.Replacewithm1->isEnabled());
}

TEST_F(LanePanel, MaximumOutsideOneTo400Gives400)
{
    for (const int n : {0, -3, 401, 400}) {
        lane.SetMaxTouches(n);
        EXPECT_EQ(lane.GetMaxTouches(), 400) << n;
    }
    lane.SetMaxTouches(1);
    EXPECT_EQ(lane.GetMaxTouches(), 1);
}

TEST_F(LanePanel, PopupMenusAreAddressedByPosition)
{
    EXPECT_EQ(namesOf(lane.EditLanePopup),
              (QStringList{"EditCompetitor", "ClearCompetitor1", "LaneEnable", "N1", "EditTimes", "StatusMenuEditLane"}));
    EXPECT_EQ(namesOf(lane.EditTimesPopup), (QStringList{"Replacewithm1", "Restorelasttime1", "Timeisok1", "N2",
                                                         "EditTimes1", "N3", "touchpp", "Touchmm", "StatusMenu"}));

    assignAll();
    const QList<QAction*> times = lane.EditTimesPopup->actions();
    const QList<QAction*> laneItems = lane.EditLanePopup->actions();
    times[TLane::ItemTouchPlus]->trigger();
    times[TLane::ItemTouchPlus]->trigger();
    times[TLane::ItemTouchMinus]->trigger();
    EXPECT_EQ(lane.GetTouches(), 1);
    raised.clear();
    times[TLane::ItemReplaceWithManual]->trigger();
    times[TLane::ItemRestoreLastTime]->trigger(); // disabled before the last touch
    times[TLane::ItemEditTimes1]->trigger();
    laneItems[TLane::ItemEditCompetitor]->trigger();
    laneItems[TLane::ItemClearCompetitor]->trigger();
    laneItems[TLane::ItemEditTimes]->trigger();
    lane.SetTouches(4);
    times[TLane::ItemRestoreLastTime]->trigger();
    EXPECT_EQ(raised, (Raised{"replace Replacewithm1", "edit times", "edit competitor", "clear competitor",
                              "edit times", "before 3 4", "restore"}));

    // The lane item changes the panel only: nobody is told.
    raised.clear();
    laneItems[TLane::ItemLaneEnable]->trigger();
    EXPECT_FALSE(lane.GetLaneEnabled());
    EXPECT_FALSE(lane.LaneEnable->isChecked());
    EXPECT_FALSE(lane.EditCompetitor->isEnabled());
    EXPECT_TRUE(raised.empty());

    // A status from either menu checks the same status in both and is reported.
    times[TLane::ItemStatus]->menu()->actions()[1]->trigger();
    EXPECT_TRUE(lane.StatusDSQEditLane->isChecked());
    EXPECT_EQ(lane.StatusL->text(), QStringLiteral("DSQ"));
    laneItems[TLane::ItemStatusEditLane]->menu()->actions()[3]->trigger();
    EXPECT_TRUE(lane.StatusDNS->isChecked());
    EXPECT_EQ(lane.GetStatus(), LaneStatus::DNS);
    EXPECT_EQ(raised, (Raised{"status 1", "status 3"}));

    // Set from outside: both menus follow, nothing is reported; unknown gives OK.
    raised.clear();
    lane.SetStatus(LaneStatus::DNF);
    EXPECT_TRUE(lane.StatusDNFEditLane->isChecked());
    EXPECT_EQ(lane.StatusL->text(), QStringLiteral("DNF"));
    lane.SetStatus(static_cast<LaneStatus>(5));
    EXPECT_TRUE(lane.StatusOK->isChecked() && lane.StatusOKEditLane->isChecked());
    EXPECT_EQ(lane.StatusL->text(), QStringLiteral("DNF")); // the label keeps its text
    lane.StatusChanged(&lane);                                // the main window's call
    EXPECT_TRUE(raised.empty());
}

// Without handlers every item and click still does the panel's own part, and
// whatever needs a handler is left undone.
TEST_F(LanePanel, UnassignedEventsAreNotRaised)
{
    lane.SetSimulatorEnabled(true);
    lane.SetManualTime(10000);
    for (QAction* action : lane.EditTimesPopup->actions())
        if (!action->isSeparator() && !action->menu())
            action->trigger();
    EXPECT_EQ(lane.GetTouches(), 0);  // one up, one down
    EXPECT_EQ(lane.GetManualTime(), 10000);

    for (QAction* action : lane.EditLanePopup->actions())
        if (!action->isSeparator() && !action->menu())
            action->trigger();
    EXPECT_FALSE(lane.GetLaneEnabled());  // the lane item alone changes the panel

    lane.StatusDNF->trigger();
    EXPECT_EQ(lane.GetStatus(), LaneStatus::DNF);
    EXPECT_EQ(lane.StatusL->text(), QStringLiteral("DNF"));

    lane.SetLaneEnabled(true);
    lane.SetTouchesWarning(true);
    lane.SetDiffTimeWarning(true);
    EXPECT_TRUE(lane.GetTouchesWarning());
    EXPECT_TRUE(lane.GetDiffTimeWarning());

    // A bus mark erases a block time on the panel, though nobody hears of it.
    lane.SetBlockTimeMain(50000);
    lane.BusDisabledPictureLMouseDown(lane.BusDisabledPictureL);
    EXPECT_EQ(lane.GetBlockTimeMain(), 0);

    // Simulated touches need their handler: a click on a bus or a button changes nothing.
    lane.FormMouseDown(&lane, Qt::LeftButton, 100, 10);
    lane.MBLClick(lane.MBL2);
    EXPECT_TRUE(lane.GetLaneEnabled());
    EXPECT_EQ(lane.GetTouches(), 0);
    // Away from the buses a click switches the lane.
    lane.FormMouseDown(&lane, Qt::LeftButton, 500, 10);
    EXPECT_FALSE(lane.GetLaneEnabled());

    lane.OverLapTimeTimer->start();
    lane.OverLapTimeTimerTimer(lane.OverLapTimeTimer);
    EXPECT_FALSE(lane.OverLapTimeTimer->isActive());
    EXPECT_TRUE(lane.ErrorText.isEmpty()) << lane.ErrorText.toStdString();
}

TEST_F(LanePanel, TimeTextsForNoTimeUseTheLocaleSeparators)
{
    platform::setLocaleSeparators({QLatin1Char('.'), QLatin1Char(',')});
    lane.SetLapTime(-1);
    lane.PrecisionManualButtons = 0;
    lane.SetManualTime(-1);
    EXPECT_EQ(lane.LapTimeL->text(), QStringLiteral("??.??,??"));
    EXPECT_EQ(lane.ManualTimeL->text(), QStringLiteral("??.??"));
    lane.TimeInSecondsMode = true;
    lane.SetTotalTime(-1);
    EXPECT_EQ(lane.TotalTimeL->text(), QStringLiteral("??.??"));
    lane.TimeInSecondsMode = false;
    lane.SetTotalTime(1234567);
    EXPECT_EQ(lane.TotalTimeL->text(), QStringLiteral("02.03,45"));
    platform::resetLocaleSeparators();
}

TEST_F(LanePanel, LapOverTimeOnAShortLapAndWhenClearing)
{
    assignAll();
    lane.SetTouches(2);
    lane.SetLapTime(300000);
    EXPECT_TRUE(lane.OverLapTimeTimer->isActive());
    EXPECT_EQ(lane.OverLapTimeTimer->interval(), (300000 + 100000) / 10);
    raised.clear();
    lane.SetLapTime(200000); // exactly 10 s shorter
    EXPECT_TRUE(raised.empty());
    lane.SetLapTime(99999); // 10.0001 s shorter than the one before
    EXPECT_EQ(raised, Raised{"lap over"});
    EXPECT_FALSE(lane.OverLapTimeTimer->isActive());

    raised.clear();
    lane.SetLapTime(150000);
    lane.ClearLane(); // the lap drops to 0 while two touches are still counted
    EXPECT_EQ(std::count(raised.begin(), raised.end(), QStringLiteral("lap over")), 1);
    EXPECT_EQ(lane.GetPreviousLap(), 0);

    lane.SetMonitorLapTimes(false);
    lane.SetTouches(2);
    lane.SetLapTime(300000);
    EXPECT_FALSE(lane.OverLapTimeTimer->isActive());
    lane.SetMonitorLapTimes(true);
    lane.SetTouches(4);
    lane.SetLapTime(300000);
    EXPECT_FALSE(lane.OverLapTimeTimer->isActive()); // finished: nothing more to wait for
}

TEST_F(LanePanel, WarningsColourAndReportOnlyOnAnEnabledLane)
{
    assignAll();
    lane.SetLaneEnabled(false);
    lane.SetTouchesWarning(true);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(TLane::backgroundOf(lane.StatusPanel), TLane::statusPanelDisabledColor());
    lane.SetLaneEnabled(true);
    EXPECT_EQ(TLane::backgroundOf(lane.StatusPanel), TLane::warningColor());
    lane.SetTouchesWarning(true);
    EXPECT_EQ(raised, (Raised{"touches warning", "touches warning"}));

    lane.SetDiffTimeWarning(true);
    EXPECT_TRUE(TLane::isOpaque(lane.ManualTimeL));
    lane.SetTouchesWarning(false);
    EXPECT_TRUE(lane.Timeisok1->isEnabled());
    lane.SetDiffTimeWarning(false);
    EXPECT_FALSE(lane.Timeisok1->isEnabled());
    EXPECT_FALSE(TLane::isOpaque(lane.ManualTimeL));
    EXPECT_EQ(TLane::backgroundOf(lane.StatusPanel), TLane::statusPanelColor());
}

TEST_F(LanePanel, GaugeRunsDownInHalfSecondsAndEmptiesOnTheLastTick)
{
    lane.SetBlockTimeMain(4999);
    EXPECT_EQ(lane.GetBlockTimeMain(), 0);
    EXPECT_FALSE(lane.BlockTimeMainTimer->isActive());

    lane.StartdiffL->setText(QStringLiteral("+0.65"));
    lane.SetBlockTimeMain(100000);
    EXPECT_TRUE(lane.BlockTimeMainTimer->isActive());
    EXPECT_EQ(lane.BlockTimeL->maximum(), 100000);
    for (int tick = 1; tick < 20; ++tick)
        lane.BlockTimeMainTimerTimer(lane.BlockTimeMainTimer);
    EXPECT_EQ(lane.GetBlockTimeMain(), 5000);
    EXPECT_EQ(lane.StartdiffL->text(), QStringLiteral("+0.65"));
    lane.BlockTimeMainTimerTimer(lane.BlockTimeMainTimer);
    EXPECT_EQ(lane.GetBlockTimeMain(), 0);
    EXPECT_FALSE(lane.BlockTimeMainTimer->isActive());
    EXPECT_EQ(lane.StartdiffL->text(), QStringLiteral("-"));

    // The second end is the right one while the main end is left; a
    // highlighted label keeps its text.
    lane.SetStartDiffTurnHighlight(true);
    lane.StartdiffR->setText(QStringLiteral("+0.70"));
    lane.SetStartDiffTurn(1234);
    lane.SetBlockTimeTurn(5000);
    EXPECT_EQ(lane.BlockTimeR->value(), 5000);
    lane.BlockTimeTurnTimerTimer(lane.BlockTimeTurnTimer);
    EXPECT_EQ(lane.StartdiffR->text(), QStringLiteral("+0.70"));
    EXPECT_EQ(lane.GetStartDiffTurn(), 1234);

    lane.SetLaneEnabled(false);
    lane.SetBlockTimeMain(5000);
    EXPECT_EQ(lane.GetBlockTimeMain(), 0);
}

TEST_F(LanePanel, MouseZonesSimulateTouchesOrToggleTheLane)
{
    lane.SetSimulatorEnabled(true);
    lane.SetTouches(1);
    // Simulator on, no receiver: a click in a bus zone does nothing at all.
    lane.FormMouseDown(lane.LaneImageEnabled, Qt::LeftButton, 100, 30);
    EXPECT_TRUE(lane.GetLaneEnabled());

    assignAll();
    raised.clear();
    lane.FormMouseDown(lane.LaneImageEnabled, Qt::LeftButton, 100, 30);
    lane.FormMouseUp(lane.LaneImageEnabled, Qt::LeftButton, 100, 30);
    lane.FormMouseDown(lane.LaneImageEnabled, Qt::LeftButton, 620, 30);
    lane.StartBlockRLMouseDown(lane.StartBlockRL);
    lane.MBLClick(lane.MBL3);
    EXPECT_EQ(raised, (Raised{"sim 3 0 S 2 1", "sim 3 0 s 1 1", "sim 3 0 T 2 1", "sim 3 4 T 2 1", "sim 3 3 S 2 1"}));

    // Main end on the right: the letters swap ends.
    raised.clear();
    lane.SetMainSideLeft(false);
    lane.FormMouseDown(lane.LaneImageEnabled, Qt::LeftButton, 100, 30);
    lane.MBRClick(lane.MBR1);
    EXPECT_EQ(raised, (Raised{"sim 3 0 T 2 1", "sim 3 1 S 2 1"}));

    // No release without a touch; a press while a gauge runs erases the block times.
    lane.SetTouches(0);
    raised.clear();
    lane.BusDisabledPictureLMouseUp(lane.BusDisabledPictureL);
    lane.StartBlockLLMouseUp(lane.StartBlockLL);
    EXPECT_TRUE(raised.empty());
    lane.SetBlockTimeTurn(20000);
    lane.BusDisabledPictureRMouseDown(lane.BusDisabledPictureR);
    EXPECT_EQ(raised, Raised{"erase block"});
    EXPECT_EQ(lane.GetBlockTimeTurn(), 0);

    // Outside the zones, and on the name wherever it lands, a click toggles the lane.
    raised.clear();
    lane.FormMouseDown(lane.NameL, Qt::LeftButton, 100, 5);
    lane.FormMouseDown(lane.LaneImageDisabled, Qt::LeftButton, 400, 5);
    EXPECT_EQ(raised, (Raised{"enabled 0", "enabled 1"}));
}

TEST_F(LanePanel, RealMouseEventsReachTheHandlers)
{
    assignAll();
    lane.show();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(400, 10), lane.LaneImageEnabled->mapToGlobal(QPointF(400, 10)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lane.LaneImageEnabled, &press);
    EXPECT_EQ(raised, Raised{"enabled 0"});
    // A disabled label lets the click through to the panel.
    QMouseEvent onName(QEvent::MouseButtonPress, QPointF(300, 10), lane.mapToGlobal(QPointF(300, 10)), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&lane, &onName);
    EXPECT_EQ(raised, (Raised{"enabled 0", "enabled 1"}));
    EXPECT_EQ(lane.PopupMenuOf(lane.TotalTimeL), lane.EditTimesPopup);
    EXPECT_EQ(lane.PopupMenuOf(lane.NameL), lane.EditLanePopup);
}

TEST_F(LanePanel, AutomaticTakeOfTheManualTime)
{
    assignAll();
    lane.SetTakeManualAutomatic(true);
    struct Case {
        TTimeValue lap, total, manual;
        bool red;
        bool taken;
    };
    const Case cases[] = {
        {300000, 600000, 750001, false, true},
        {300000, 600000, 750000, false, false},
        {0, 600000, 900000, false, false},
        {0, 0, 1, false, true},
        {0, 0, 1, true, false},
    };
    for (const auto& c : cases) {
        raised.clear();
        lane.SetLapTime(c.lap);
        lane.SetTotalTime(c.total);
        lane.SetDiffTimeWarning(c.red);
        raised.clear();
        lane.SetManualTime(c.manual);
        EXPECT_TRUE(lane.TakeManualAutomaticTimer->isActive());
        lane.TakeManualAutomaticTimerTimer(lane.TakeManualAutomaticTimer);
        EXPECT_FALSE(lane.TakeManualAutomaticTimer->isActive());
        EXPECT_EQ(raised == Raised{"replace TakeManualAutomaticTimer"}, c.taken) << c.manual;
    }

    // A second manual time does not restart a running check.
    lane.SetTakeManualAutomaticTime(700);
    lane.SetManualTime(10000);
    const int running = lane.TakeManualAutomaticTimer->timerId();
    lane.SetManualTime(20000);
    EXPECT_EQ(lane.TakeManualAutomaticTimer->timerId(), running);
    EXPECT_EQ(lane.TakeManualAutomaticTimer->interval(), 700);
}

TEST_F(LanePanel, RecordsBeatenEachRaiseTheirOwnEvent)
{
    assignAll();
    lane.ShowNewRecord = true;
    const int times[3] = {700000, 0, 650000};
    for (int i = 0; i < 3; ++i) {
        TRecord r;
        r.RecordTime = times[i];
        lane.SetRecord(i, r);
    }
    lane.SetTotalTime(640000);
    lane.CheckNewRecord();
    EXPECT_EQ(raised, (Raised{"record 0", "record 2"})); // a record time of 0 is no record

    lane.ShowNewRecord = false;
    lane.CheckNewRecord();
    EXPECT_EQ(TLane::backgroundOf(lane.TotalTimeL), TLane::totalTimeColor());
    EXPECT_FALSE(TLane::isOpaque(lane.TotalTimeL));
}

TEST_F(LanePanel, PlaceAndLastTouchMarks)
{
    const std::pair<int, const char*> ranks[] = {{-1, "?"}, {0, ""}, {12, "12."}};
    for (const auto& [rank, text] : ranks) {
        lane.SetRank(rank);
        EXPECT_EQ(lane.RankL->text(), QString::fromLatin1(text));
    }

    // Both buses: the finish shows both marks, the touch before it the second end's.
    lane.SetMainBusEnabled(true);
    lane.SetSecondBusEnabled(true);
    lane.UpdateLastTouchPictures(3);
    EXPECT_TRUE(lane.OrskPictureL->isHidden());
    EXPECT_FALSE(lane.OrskPictureR->isHidden());
    lane.UpdateLastTouchPictures(4);
    EXPECT_FALSE(lane.OrskPictureL->isHidden() || lane.OrskPictureR->isHidden());
    // Only the main bus: the finish shows the main end's mark alone.
    lane.SetSecondBusEnabled(false);
    EXPECT_FALSE(lane.BusDisabledPictureR->isHidden());
    lane.UpdateLastTouchPictures(4);
    EXPECT_FALSE(lane.OrskPictureL->isHidden());
    EXPECT_TRUE(lane.OrskPictureR->isHidden());
    lane.UpdateLastTouchPictures(3);
    EXPECT_TRUE(lane.OrskPictureL->isHidden());
}

TEST_F(LanePanel, ResizeKeepsAWideAspect)
{
    lane.show();
    lane.resize(1008, 200);
    EXPECT_EQ(lane.height(), 144);
    lane.resize(1008, 100);
    EXPECT_EQ(lane.height(), 100);
    EXPECT_EQ(lane.ClubNatL->geometry(), QRect(204, 50, 338, 50));
    // The name gives way to a status text grown with the height
    EXPECT_EQ(lane.NameL->geometry().topLeft(), QPoint(204, 0));
    EXPECT_EQ(lane.NameL->height(), 50);
    EXPECT_EQ(lane.NameL->geometry().right() + 1, lane.StatusL->geometry().left());
}

// Three lanes of a finished heat, from the design height to the tallest a
// panel of the window's width gets, grabbed as the operator sees them (the
// pictures land in the test's build folder). The status font grows with the
// panel's height; the label must grow with it.
TEST(LanePanelStatus, EveryStatusTextIsShownWholeAtEveryPanelHeight)
{
    const LaneStatus statuses[] = {LaneStatus::DSQ, LaneStatus::DNF, LaneStatus::DNS};
    for (const int height : {72, 110, 144}) {
        SCOPED_TRACE(height);
        QWidget heat;
        heat.resize(1008, 3 * height);
        std::vector<TLane*> panels;
        for (int i = 0; i < 3; ++i) {
            auto* panel = new TLane(&heat);
            panel->SetLaneNumber(i + 1);
            panel->setGeometry(0, height * i, 1008, height);
            panel->SetLaneEnabled(true);
            panel->SetCompetitorName(QStringLiteral("Mia Wernersson-Lindqvist"));
            panel->SetClubNation(QStringLiteral("SK Bris NOR"));
            panel->SetStatus(statuses[i]);
            panels.push_back(panel);
        }
        heat.show();
        QApplication::processEvents();
        heat.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/lane-status-%1.png").arg(height));

        for (int i = 0; i < 3; ++i) {
            const QLabel* label = panels[i]->StatusL;
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_EQ(label->text(), LaneStatusText(statuses[i]));
            EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()));
            EXPECT_GE(label->contentsRect().height(), label->fontMetrics().height());
            EXPECT_TRUE(panels[i]->rect().contains(label->geometry()));
            // Nothing beside it covers it: the name ends before it, the gauge after it.
            EXPECT_LE(panels[i]->NameL->geometry().right(), label->geometry().left());
            EXPECT_LE(label->geometry().right(), panels[i]->BlockTimeR->geometry().left());
        }
    }
}

} // namespace

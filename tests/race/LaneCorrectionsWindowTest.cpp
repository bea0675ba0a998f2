// The lane panel's corrections on the main window: the touch counter, the
// status and the lane switch, operated on the panel, reach race control, the
// database and the boards. The end of a heat and the false start run without
// a window in EndOfHeatTest.cpp.
#include "RaceWindowFixture.h"

#include "race/LaneUnit.h"
#include "tests/support/RecordingNeighbours.h"
#include "timing/ConsoleCommands.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace racewindow;

// A heat of `lanes` lanes and 4 touches, started at T0, on the window of a
// Race, with a console link that records what it is sent.
struct StartedHeat {
    // Set while the window is made, so declared first.
    testsupport::RecordingConsoleLink* link = nullptr;
    HeatFile file;
    Race race;
    QList<QByteArray>& sent;

    explicit StartedHeat(int lanes, int touches = 4)
        : file(50, 1, "FREE", lanes)
        , race(file, lanes,
               [&](TForm1& form) {
                   form.HeatHandOver = std::make_unique<testsupport::RecordingHandOver>();
                   auto console = std::make_unique<testsupport::RecordingConsoleLink>();
                   link = console.get();
                   form.ConsoleLink = std::move(console);
               })
        , sent(link->lines)
    {
        TForm1& form = *race.form;
        form.Runs.Touches = touches;
        for (int lane = 1; lane <= lanes; ++lane)
            race.lane(lane).SetMaxTouches(touches);
        EXPECT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
    }
    TForm1& form() { return *race.form; }
    // Touch-pad touches 1..count of a lane, 30 s apart plus the lane's tenths.
    void swim(int lane, int count)
    {
        for (int touch = 1; touch <= count; ++touch)
            EXPECT_TRUE(race.feed(lane, 0, touch % 2 ? 'T' : 'S', touch, 1, padTime(lane, touch)));
    }
    static int padTime(int lane, int touch) { return T0 + touch * ms(30000) + lane * ms(100); }
    void console(bool operational) { link->operational = operational; }
    QStringList sql(const QString& query) { return testsupport::sqliteLines(file.f.path(), query); }
    QStringList laneStatuses() { return sql("SELECT LaneNr || '=' || IFNULL(Status, '-') FROM Lanes ORDER BY LaneNr"); }
};

TEST(TouchCountWindow, LoweringTheLastLaneOfAFinishedHeatReopensIt)
{
    StartedHeat heat(2, 2);
    TForm1& form = heat.form();
    heat.swim(1, 2);
    heat.swim(2, 2);
    form.EndHeatBClick(form.EndHeatB);
    ASSERT_TRUE(form.Runs.Finished);
    heat.console(true);
    heat.sent.clear();
    // Touch pads at the start end only: a touch is two lengths, but the first of a 50 m race.
    form.LanePanels[0]->SetMainBusEnabled(true);
    form.LanePanels[0]->SetSecondBusEnabled(false);

    heat.race.lane(2).Touchmm->trigger();

    EXPECT_EQ(heat.race.lane(2).GetTouches(), 1);
    EXPECT_FALSE(form.Runs.Finished);
    EXPECT_TRUE(form.EndHeatB->isEnabled());
    EXPECT_EQ(heat.sent, QList<QByteArray>({ "EBT02\r", "EBT02\r", "SBA02001\r" }));
    EXPECT_EQ(heat.sql(QStringLiteral("SELECT Status FROM Times WHERE LaneID=%1 AND RelayNr=2").arg(heat.file.lane2)),
              QStringList { "I" });
    EXPECT_EQ(heat.sql(QStringLiteral("SELECT Status FROM Times WHERE LaneID=%1 AND RelayNr=1").arg(heat.file.lane2)),
              QStringList { "V" });
    EXPECT_EQ(heat.race.lane(2).GetTotalTime(), StartedHeat::padTime(2, 1) - T0);
    EXPECT_EQ(heat.race.lane(2).GetRank(), 2);  // one touch behind lane 1
    EXPECT_EQ(heat.race.lane(2).DistanceL->text(), "50 m");
    EXPECT_TRUE(heat.race.logged("erase block time lane: 2"));

    // Back up without a time for touch 2: the time of touch 1, a lap of zero.
    heat.sent.clear();
    heat.race.lane(2).touchpp->trigger();
    EXPECT_EQ(heat.race.lane(2).GetTouches(), 2);
    EXPECT_EQ(heat.race.lane(2).GetLapTime(), 0);
    EXPECT_EQ(heat.race.lane(2).GetTotalTime(), StartedHeat::padTime(2, 1) - T0);
    EXPECT_EQ(heat.sent, QList<QByteArray> { "SBA02002\r" });
    EXPECT_EQ(heat.race.lane(2).DistanceL->text(), "200 m");
}

TEST(TouchCountWindow, BeforeTheStartOnlyZeroIsAllowed)
{
    HeatFile file(50, 1, "FREE");
    Race race(file);
    race.form->Runs.Touches = 2;
    race.lane(1).SetMaxTouches(2);
    race.lane(1).touchpp->trigger();
    EXPECT_EQ(race.lane(1).GetTouches(), 0);
    EXPECT_TRUE(race.logged("OnBeforeTouchesChanged Event: Lane:1 Touches:1 Allow Change:-1"));
}

TEST(LaneStatusWindow, DisqualificationReachesDatabasePanelAndPlacesAndOkRestoresThem)
{
    StartedHeat heat(2, 2);
    TForm1& form = heat.form();
    heat.swim(1, 2);
    heat.swim(2, 2);
    ASSERT_EQ(heat.race.lane(1).GetRank(), 1);
    ASSERT_EQ(heat.race.lane(2).GetRank(), 2);
    heat.console(true);
    form.Settings.SendStatusToDisplayBoard = true;

    heat.race.lane(1).StatusDSQ->trigger();
    EXPECT_EQ(heat.laneStatuses(), QStringList({ "1=DSQ", "2=-" }));
    EXPECT_FALSE(heat.race.lane(1).GetLaneEnabled());
    EXPECT_EQ(heat.race.lane(1).StatusL->text(), "DSQ");
    EXPECT_EQ(heat.race.lane(1).GetRank(), -1);
    EXPECT_EQ(heat.race.lane(2).GetRank(), 1);
    // Rank-ordered boards show the status from the last board up; with the
    // race stopped the heat's whole result follows, the status at its end.
    const QByteArray header = "DTG" + QByteArray(12, ' ') + "1     1\r";
    EXPECT_EQ(heat.sent, (QList<QByteArray> { "DTGB   C     1  D SQ.  \r", header, "DTGA   C     2  1:00.20 \r",
                                               "DTGB   C     1  D SQ.  \r" }));
    heat.sent.clear();
    // The lane's row keeps its switch: only the panel shows it off.
    EXPECT_EQ(heat.sql(QStringLiteral("SELECT Enabled FROM Lanes WHERE ID=%1").arg(heat.file.lane1)),
              QStringList { "1" });

    heat.race.lane(1).StatusOK->trigger();
    EXPECT_EQ(heat.laneStatuses(), QStringList({ "1=-", "2=-" }));
    EXPECT_TRUE(heat.race.lane(1).GetLaneEnabled());
    EXPECT_EQ(heat.race.lane(1).GetRank(), 1);
    EXPECT_EQ(heat.race.lane(2).GetRank(), 2);
    EXPECT_EQ(heat.sent, (QList<QByteArray> { "DTGA" + QByteArray(22, ' ') + "\r", header,
                                               "DTGA   C     1  1:00.10 \r", "DTGB   C     2  1:00.20 \r" }));
}

} // namespace

// What the operator's lane corrections tell the boards: each lane as its panel
// shows it after the change and, while the race is stopped with the console
// operational, the heat's result once more.
TEST(LaneCorrectionBoards, StatusTouchesAndSwitchReachTheBoards)
{
    StartedHeat heat(2, 2);
    TForm1& form = heat.form();
    heat.swim(1, 2);
    const int total = StartedHeat::padTime(1, 2) - T0;
    auto& boards = form.Boards->Add(std::make_unique<testsupport::RecordingBoardDriver>());

    // Running: the lane alone.
    heat.race.lane(1).StatusDSQ->trigger();
    heat.race.lane(2).touchpp->trigger();
    // Stopped with the console operational: the heat result follows.
    heat.console(true);
    form.ControllerState = TControllerState::RaceStopped;
    heat.race.lane(1).StatusOK->trigger();
    heat.race.lane(2).SetLaneEnabled(false);
    form.OnLaneEnabledChanged(&heat.race.lane(2), 2, false);

    const QString heatId = QString::number(form.Runs.HeatID);
    EXPECT_EQ(boards.calls.join('\n').toStdString(),
              (QStringList {
                  QStringLiteral("LaneStatusChanged lane=1 time=%1 place=-1 touches=2 finished=1 status=1 enabled=0 "
                                 "heatResult=0").arg(total),
                  "LaneTouchesChanged lane=2 time=-1 place=-1 touches=0 finished=0 status=0 enabled=1 newTouches=1",
                  QStringLiteral("LaneStatusChanged lane=1 time=%1 place=1 touches=2 finished=1 status=0 enabled=1 "
                                 "heatResult=1").arg(total),
                  "HeatRanked heat=" + heatId + " end=0",
                  "HeatRanked heat=" + heatId + " end=0",
                  "LaneSwitched lane=2 time=-1 place=-1 touches=1 finished=0 status=0 enabled=0 runTouches=1",
              }).join('\n').toStdString());
}

// The main window's own part of race control: its start button reaches race
// control, and the navigation's controls follow the lock of a running heat and
// the number of lanes. Race control itself runs without a window in
// RaceControlTest.cpp.
#include "RaceWindowFixture.h"

#include "platform/ClockService.h"
#include "platform/StatusBar.h"
#include "race/LaneUnit.h"
#include "shell/Unit1.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace racewindow;

TEST(RaceWindow, ManualStartWithoutDeviceStartsAtThePcTime)
{
    HeatFile file(100, 1, "FREE");
    Race race(file);
    platform::FixedClock clock(QDateTime(QDate(2026, 6, 1), QTime(9, 30, 0)));
    platform::setClockService(&clock);
    race.form->ManualStartB->click();
    EXPECT_EQ(race.form->Runs.StartTime, 9 * kTimeHour + 30 * kTimeMinute);
    // What race control shows reaches the window's controls.
    EXPECT_FALSE(race.form->PMeetButton->isEnabled());
    EXPECT_FALSE(race.form->Open1->isEnabled());
    EXPECT_TRUE(race.form->FalseStartB->isEnabled());
    EXPECT_EQ(race.form->StatusBar1->panelText(1), "Running heat");
    platform::setClockService(nullptr);
}

TEST(RaceWindow, NumberOfLanesAndNavigationLock)
{
    HeatFile file(100, 1, "FREE");
    Race race(file, 8);
    TForm1& form = *race.form;
    form.ApplyNumberOfLanes();
    EXPECT_EQ(form.AvoidLumarDayTimeOnRaceStoped->interval(), 1100);
    form.Settings.NumberOfLanes = 10;
    form.ApplyNumberOfLanes();
    EXPECT_EQ(form.AvoidLumarDayTimeOnRaceStoped->interval(), 1210);
    EXPECT_FALSE(race.lane(10).isHidden());
    EXPECT_TRUE(race.lane(11).isHidden());
    form.Settings.NumberOfLanes = 40;
    form.ApplyNumberOfLanes();
    EXPECT_TRUE(race.logged("Too much number of Lanes: 40"));
    EXPECT_FALSE(race.lane(10).isHidden());

    form.DisableNavigation();
    EXPECT_FALSE(form.AddMeetingPopup->isEnabled());
    EXPECT_FALSE(form.PMeetButton->isEnabled());
    EXPECT_TRUE(form.EndHeatB->isEnabled());
    EXPECT_TRUE(form.HeatComboBox->isEnabled());
    form.EnableNavigation();
    EXPECT_TRUE(form.AddMeetingPopup->isEnabled());
    EXPECT_FALSE(form.NextMeeting->isEnabled());  // the only meet
    EXPECT_TRUE(form.PMeetButton->isEnabled());
}

} // namespace

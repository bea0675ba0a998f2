/*
 * Checks that lane events on the board hub bring the classification window up to date. The driver
 * is handed to the hub, looks up its lanes through a function and writes to the window that the
 * global ClassForm points to. The test changes the fake lanes, raises hub events and reads the
 * window's labels.
 */
#include "results/ClassificationDriver.h"

#include "boards/BoardHub.h"
#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "foundations/Runs.h"
#include "results/ClassFormUnit.h"
#include "settings/Settings.h"
#include "tests/support/FakeRaceLane.h"

#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>

namespace {

using testsupport::FakeRaceLane;

// The classification window as a driver on the hub, over fake lane panels:
// lanes 1 and 2 are shown, lane 3 is not.
class ClassificationDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TRegTools::SetStoreFileName(folder.filePath("Tarvelon.reg"));
        window.FormCreate(&window);
        window.SetRowCount(8);
        settings.CountLanesFrom = 1;
        settings.NumberOfLanes = 2;
        runs.Touches = 2;
        for (int lane = 1; lane <= 3; ++lane) {
            lanes[lane].rank = lane;
            lanes[lane].totalTime = 600000 + lane * 10000;
            lanes[lane].touches = 2;
        }
        // The lookup gives null outside lanes 1 to 3. The array has 4 entries so that the lane
        // number can serve as the index.
        hub.Add(std::make_unique<TClassificationDriver>(settings, runs, [this](int lane) -> const TRaceLane* {
            return lane >= 1 && lane <= 3 ? &lanes[static_cast<size_t>(lane)] : nullptr;
        }));
    }
    void TearDown() override
    {
        // ClassForm may point to the window in this fixture, which is destroyed after the test, so
        // the pointer must not outlive it.
        ClassForm = nullptr;
        TRegTools::SetStoreFileName(QString());
    }
    QString text(int row, int column) const { return window.Label(row, column)->text(); }

    QTemporaryDir folder;
    TClassForm window;
    TSettings settings;
    TRuns runs;
    std::array<FakeRaceLane, 4> lanes;
    // Declared last and so destroyed first, while the lanes that its driver looks up still exist.
    TBoardHub hub;
};

TEST_F(ClassificationDriverTest, ALaneChangeShowsTheShownLanesAndANewStartEmptiesTheRows)
{
    // Without the window nothing is shown, and nothing fails.
    hub.LaneTime({});
    EXPECT_EQ(text(1, 1), "");

    ClassForm = &window;
    hub.LaneTime({});
    EXPECT_EQ(text(1, 1), "1");
    EXPECT_EQ(text(2, 1), "2");
    EXPECT_EQ(text(3, 1), "");  // lane 3 is not in use

    // The other lane events refresh the rows as well.
    lanes[1].rank = 2;
    lanes[2].rank = 1;
    // The rows are cleared before each event, so the new order can only come from the event just
    // raised. Lane 2 now has rank 1 and belongs in row 1.
    for (const auto& raise : std::initializer_list<std::function<void()>> {
             [&] { hub.LaneStatusChanged({}); }, [&] { hub.LaneTouchesChanged({}); },
             [&] { hub.LaneSwitched({}); }, [&] { hub.CorrectedTime({}); } }) {
        window.ClearRows();
        raise();
        EXPECT_EQ(text(1, 1), "2");
        EXPECT_EQ(text(2, 1), "1");
    }

    hub.RunReset({});
    EXPECT_EQ(text(1, 1), "");
    EXPECT_EQ(text(2, 1), "");
}

} // namespace

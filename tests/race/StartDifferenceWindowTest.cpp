/*
 * Checks what the console and the board output get when a lane's start-difference timer fires
 * after a block start. BlockStartHeat starts a race with a recording console link, stores a block
 * time for lane 4 and clears the recorded lines, so a test sees just what fire() causes. A
 * freestyle heat yields one line, while a backstroke heat also pauses the board output and arms
 * the timer that resumes it.
 */
#include "RaceWindowFixture.h"

#include "boards/LaneBoards.h"
#include "race/LaneUnit.h"
#include "foundations/Runs.h"
#include "tests/support/RecordingNeighbours.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace racewindow;

// A heat of eight lanes started at T0 with an operational console that
// records its lines; lane 4 left its block 0.65 s after the start.
struct BlockStartHeat {
    // Points into the link the form owns. It must stay declared before race, or its nullptr
    // initialiser would run after the setup callback had filled it.
    testsupport::RecordingConsoleLink* link = nullptr;
    HeatFile file;
    Race race;

    explicit BlockStartHeat(const char* stroke)
        : file(100, 1, stroke, 8)
        , race(file, 8,
               [&](TForm1& form) {
                   auto console = std::make_unique<testsupport::RecordingConsoleLink>();
                   console->operational = true;
                   link = console.get();
                   form.ConsoleLink = std::move(console);
               })
    {
        TForm1& form = *race.form;
        form.Runs.Touches = 2;
        EXPECT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
        // 6570 units are 0.657 s; the difference is cut to hundredths, not rounded, so the tests
        // expect 6500 and 0.65.
        TRunLane::SetChangeover(form.Runs.Lane(4)->BlockTime, 0, T0 + 6570);
        link->lines.clear();
    }
    // The start end's start-difference timer of lane 4 fires.
    void fire() { race.form->OnStartDiffTimeMainTimer(race.lane(4).StartDiffTimeMainTimer); }
};

TEST(StartDifferenceWindow, AFreestyleReactionGoesToThePanelAndTheVideoOnly)
{
    BlockStartHeat heat("FREE");
    heat.fire();
    EXPECT_EQ(heat.race.lane(4).GetStartDiffMain(), 6500);
    ASSERT_EQ(heat.link->lines.size(), 1);
    EXPECT_TRUE(heat.link->lines[0].startsWith("DTVM04000")) << heat.link->lines[0].toStdString();
    EXPECT_FALSE(heat.race.form->ReactivateDisplayTimer->isActive());
}

TEST(StartDifferenceWindow, ABackstrokeReactionPausesTheBoardOutputForItsLines)
{
    BlockStartHeat heat("BACK");
    heat.fire();
    const QByteArray line = "DTGD   C           0.65\r";
    QList<QByteArray> lines = heat.link->lines;
    // Stops the test here on a wrong count, since takeFirst() needs a list that is not empty.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines.takeFirst().startsWith("DTVM04000"));
    EXPECT_EQ(lines, (QList<QByteArray>{"DIS0\r", line, line, line, "DTP04 SBs          +0.65\r"}));
    // "Display time" 5 s less the timing window of 2 s.
    QTimer& reactivate = *heat.race.form->ReactivateDisplayTimer;
    ASSERT_TRUE(reactivate.isActive());
    EXPECT_EQ(reactivate.interval(), 3000);

    heat.link->lines.clear();
    heat.race.form->LaneBoards->ReactivateDisplayTimerTimer();
    EXPECT_FALSE(reactivate.isActive());
    ASSERT_EQ(heat.link->lines.size(), 2 + 8 + 1);
    EXPECT_EQ(heat.link->lines.first(), QByteArray("DTGL") + QByteArray(22, ' ') + '\r');
    EXPECT_EQ(heat.link->lines.last(), QByteArray("DIS1\r"));
}

} // namespace

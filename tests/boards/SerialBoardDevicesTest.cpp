// The Calypso and Colorado boards as devices of the program core: set up from
// the settings, their ports opened from their port settings, and changed by
// the settings dialog's OK, on links in memory.

#include "boards/CalypsoBoard.h"
#include "boards/ColoradoBoard.h"
#include "boards/SerialBoardDevices.h"
#include "foundations/Runs.h"
#include "settings/Settings.h"
#include "tests/support/MemoryLink.h"

#include <gtest/gtest.h>

namespace {

struct SerialBoardDevices : ::testing::Test {
    SerialBoardDevices()
    {
        const auto noLane = [](int) -> const TRaceLane* { return nullptr; };
        const auto stopped = [] { return TControllerState::RaceStopped; };
        auto link = std::make_unique<testsupport::MemoryLink>();
        calypsoLink = link.get();
        calypso = std::make_unique<TARES>(std::move(link), settings, runs, noLane, stopped);
        link = std::make_unique<testsupport::MemoryLink>();
        coloradoLink = link.get();
        colorado = std::make_unique<TCOLORADO>(std::move(link), settings, runs, noLane, stopped);
        const LogSink log = [this](const QString& line) { logged << line; };
        calypsoDevice = std::make_unique<TCalypsoDevice>(*calypso, settings, log);
        coloradoDevice = std::make_unique<TColoradoDevice>(*colorado, settings, log);
    }

    TSettings settings;
    TRuns runs;
    QStringList logged;
    testsupport::MemoryLink* calypsoLink = nullptr;
    testsupport::MemoryLink* coloradoLink = nullptr;
    std::unique_ptr<TARES> calypso;
    std::unique_ptr<TCOLORADO> colorado;
    std::unique_ptr<TCalypsoDevice> calypsoDevice;
    std::unique_ptr<TColoradoDevice> coloradoDevice;
};

// "Display mode" 1 and 3 order the boards by place, 0 and 2 by lane; the
// Calypso board numbers its lines from "Count Lanes from".
TEST_F(SerialBoardDevices, TheSettingsSetUpBothBoards)
{
    settings.DisplayTime = 30000;
    settings.CountLanesFrom = 0;
    for (const auto& [mode, rankOrdered] : {std::pair(0, false), std::pair(1, true), std::pair(2, false),
                                            std::pair(3, true)}) {
        settings.DisplayMode = mode;
        calypsoDevice->Create();
        coloradoDevice->Create();
        EXPECT_EQ(calypso->RankOriented(), rankOrdered) << mode;
        EXPECT_EQ(colorado->RankOriented(), rankOrdered) << mode;
    }
    EXPECT_EQ(calypso->HoldTime(), colorado->HoldTime());
    EXPECT_EQ(calypso->FirstLane(), 0);
    EXPECT_EQ(colorado->HoldTime(), 3000);
}

// Each board opens its own port setting; a board without a port says so, and
// a port that does not open is logged without stopping anything.
TEST_F(SerialBoardDevices, EachBoardOpensItsOwnPort)
{
    settings.CalypsoComPort = 3;
    settings.ColoradoComPort = 0;
    calypsoDevice->Open();
    coloradoDevice->Open();
    EXPECT_TRUE(calypsoLink->IsOpen());
    EXPECT_FALSE(coloradoLink->IsOpen());
    EXPECT_EQ(logged, QStringList({"Try to open Calypso Com Port:3", "No Colorado Display"}));

    logged.clear();
    settings.ColoradoComPort = 4;
    coloradoLink->refuseOpen = QStringLiteral("busy");
    coloradoDevice->Open();
    ASSERT_EQ(logged.size(), 3);
    EXPECT_TRUE(logged[1].startsWith("Could not open Colorado Com Port: 4 ")) << logged[1].toStdString();
    EXPECT_EQ(logged[2], "Error while opening Colorado Com Port");

    // The dialog's OK moves a port; the release closes it.
    logged.clear();
    coloradoLink->refuseOpen.clear();
    coloradoDevice->MovePort(5);
    EXPECT_TRUE(coloradoLink->IsOpen());
    EXPECT_TRUE(logged.isEmpty());
    calypsoDevice->Release();
    coloradoDevice->Release();
    EXPECT_FALSE(calypsoLink->IsOpen());
    EXPECT_FALSE(coloradoLink->IsOpen());
}

} // namespace

// The board hub of the main window and its drivers: the display library and
// the classification window. Race control and the navigation raise their
// events on TForm1::Boards; a new board is one more driver added here.
#include "shell/Unit1.h"

#include "boards/BoardHub.h"
#include "boards/CalypsoBoard.h"
#include "boards/ColoradoBoard.h"
#include "boards/DisplayLibraryDriver.h"
#include "boards/HeatPush.h"
#include "boards/VexlBoards.h"
#include "boards/LaneBoards.h"
#include "foundations/SerialPortMap.h"
#include "platform/SerialLink.h"
#include "race/LaneUnit.h"
#include "results/ClassificationDriver.h"
#include "shell/MainWindowHeatPush.h"
#include "shell/MainWindowVexl.h"
#include "timing/ConsoleLink.h"
#include "timing/CurrentMessages.h"

namespace {

// The main window as the display library's driver reads it.
class TMainWindowDisplayLibraryHost final : public TDisplayLibraryHost {
public:
    // Keeps a reference to the window, not copies of its members, so each call below sees the
    // database, console link and lanes as they are at that moment. The window must outlive this
    // host.
    explicit TMainWindowDisplayLibraryHost(TForm1& form)
        : form_(form)
    {
    }

    TRegTools* SettingsStore() override { return form_.Tools.get(); }
    CompetitionDatabase* Database() override { return form_.Database.get(); }
    bool ConsoleOperational() const override { return form_.ConsoleLink->Operational(); }
    bool RaceRunning() const override { return form_.ControllerState == TControllerState::RunningHeat; }
    // Valid lanes run from 0 to RunLaneCount - 1. Lane -1 or RunLaneCount yields null instead of
    // reading past the array, and the cast to size_t comes only after the sign check.
    const TRaceLane* Lane(int laneNumber) const override
    {
        return laneNumber >= 0 && laneNumber < RunLaneCount ? form_.LanePanels[static_cast<size_t>(laneNumber)]
                                                            : nullptr;
    }
    const TRecord* CurrentRecord(int slot) const override
    {
        return slot >= 0 && slot < static_cast<int>(form_.CurrentRecords.size())
            ? form_.CurrentRecords[static_cast<size_t>(slot)].get()
            : nullptr;
    }
    void Log(const QString& line) override { form_.DebugLog(line); }
    void Note(const QString& line) override
    {
        // Without a messages object the note is dropped; it is not kept for later.
        if (form_.CurrentMessages)
            form_.CurrentMessages->ShowCurrentMessage(line);
    }

private:
    TForm1& form_;
};

} // namespace

void TForm1::CreateBoards()
{
    // Looks the panel up at each call, so a driver holding this function needs no panel to exist
    // yet and has to accept null.
    const auto lanePanel = [this](int laneNumber) -> const TRaceLane* {
        return laneNumber >= 0 && laneNumber < RunLaneCount ? LanePanels[static_cast<size_t>(laneNumber)] : nullptr;
    };
    Boards = std::make_unique<TBoardHub>();
    // The hub takes ownership of each driver and Add hands back a reference to it. The pointers
    // kept in the window are borrowed and are valid only as long as this hub lives.
    DisplayLibrary = &Boards->Add(std::make_unique<TDisplayLibraryDriver>(
        std::make_unique<TMainWindowDisplayLibraryHost>(*this), Settings, Runs));
    Boards->Add(std::make_unique<TClassificationDriver>(Settings, Runs, lanePanel));
    VEXLBoards = &Boards->Add(MakeVexlBoards(*this));
    HeatPush = &Boards->Add(MakeHeatPush(*this));
    const auto raceState = [this] { return ControllerState; };
    // Each call makes a separate link, so ARES and Colorado do not share one. The port number is
    // turned into a device name only when the link asks, and the name is empty while there is no
    // settings store.
    const auto serialPort = [this] {
        return std::make_unique<TSerialLink>(
            [this](int number) { return Tools ? machine::comPortDevice(*Tools, number) : QString(); });
    };
    ARES = &Boards->Add(std::make_unique<TARES>(serialPort(), Settings, Runs, lanePanel, raceState));
    Colorado = &Boards->Add(std::make_unique<TCOLORADO>(serialPort(), Settings, Runs, lanePanel, raceState));
    // The console link is passed as a function and fetched on use, but ReactivateDisplayTimer is
    // dereferenced right here and so must exist before CreateBoards runs.
    LaneBoards = &Boards->Add(std::make_unique<TLaneBoards>([this]() -> TConsoleLink& { return *ConsoleLink; },
                                                            Settings, Runs, lanePanel, *ReactivateDisplayTimer));
    ConnectBoardControls();
    CreateLumarCommands();
}

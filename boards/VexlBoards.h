#pragma once

#include "boards/BoardDriver.h"
#include "boards/KeVEXL.h"
#include "boards/VexlContents.h"

#include <QString>

#include <array>
#include <memory>

class TRegTools;
class TRuns;
class TVEXL;
struct TSettings;
namespace settings {
class VexlBoardControl;
}

// What the network text boards read of the program around them. The main
// window answers from its lane panels and event table; tests answer with
// plain values.
class TVexlHost {
public:
    virtual ~TVexlHost() = default;
    // A lane as its panel shows it; a disabled lane without a name where there is no panel.
    virtual TVexlLane Lane(int laneNumber) const = 0;
    // The current event row (eventNr and heatNr are the run store's, filled by the driver).
    virtual TVexlEvent CurrentEvent() const = 0;
    // The race state is stopped.
    virtual bool RaceStopped() const = 0;
    virtual TVexlTexts Texts() const = 0;
    virtual void Log(const QString& line) = 0;
    // A failure while the lines were written, or a board whose host cannot be
    // found: logged and shown among the current messages.
    virtual void ReportError(const QString& text) = 0;
};

// The five network text boards as one driver on the board hub: every change
// of a lane, the heat or the run writes their lines anew, the running time
// writes the last characters of the lines while the heat runs, and each
// board's own refresh sends its grid. The boards exist from Create to
// Release; before and after, every event does nothing.
class TVexlBoards final : public TBoardDriver {
public:
    // The boards in the order they are held: 26x8, 16x2, 26x5, 21x2, 26x2.
    static constexpr int BoardCount = 5;

    TVexlBoards(std::unique_ptr<TVexlHost> host, const TSettings& settings, const TRuns& runs,
                KeVEXL::LinkMaker makeLink = KeVEXL::UdpLinks());
    ~TVexlBoards() override;
    TVexlBoards(const TVexlBoards&) = delete;
    TVexlBoards& operator=(const TVexlBoards&) = delete;

    // Makes the five boards and sets each up from the settings store, in the
    // order 26x8, 26x5, 16x2, 21x2, 26x2 (type, size, switch, host, mode and
    // for the 26x5 board its nations); a board that fails is logged and the
    // next one set up. Without a store the boards keep their defaults.
    void Create(TRegTools* store);
    // Every board's lines blank, in the order 26x8, 26x5, 16x2, 21x2, 26x2.
    void ClearLines();
    // The refresh of every board stops (the program closes).
    void Stop();
    void Release();

    // A board by the index of its holding order; null while the boards do not exist.
    TVEXL* Board(int index) const;
    // The boards as the network settings dialog orders them: 16x2, 21x2, 26x2, 26x5, 26x8.
    std::array<settings::VexlBoardControl*, BoardCount> DialogOrder() const;

    // Writes the lines of every enabled board from the lane panels and the
    // event; a failure ends the writing and is reported.
    void UpdateVEXL();

    void HeatSelected(const THeatSelected&) override { UpdateVEXL(); }
    void LanesLoaded(const TLanesLoaded&) override { UpdateVEXL(); }
    void LaneTime(const TLaneTime&) override { UpdateVEXL(); }
    void LaneStatusChanged(const TLaneStatusChanged&) override { UpdateVEXL(); }
    void LaneTouchesChanged(const TLaneTouchesChanged&) override { UpdateVEXL(); }
    void LaneSwitched(const TLaneSwitched&) override { UpdateVEXL(); }
    void CorrectedTime(const TCorrectedTime&) override { UpdateVEXL(); }
    void RunReset(const TRunReset&) override { UpdateVEXL(); }
    void RunningTime(const TRunningTime& event) override;
    void BoardsCleared(const TBoardsCleared& event) override;

private:
    // The lanes of the list boards' lines, from "Count Lanes from" on.
    QList<TVexlLane> shownLanes() const;
    // Only enabled boards are written; with none the lanes are not even read.
    bool anyEnabled() const;
    void report(const std::exception* error);
    // A board whose host (the setting named) cannot be found is reported once.
    void noteHostNotFound(TVEXL& board, const QString& setting);

    std::unique_ptr<TVexlHost> host_;
    const TSettings& settings_;
    const TRuns& runs_;
    KeVEXL::LinkMaker makeLink_;
    std::array<std::unique_ptr<TVEXL>, BoardCount> boards_;
};

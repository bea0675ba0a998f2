#pragma once

#include "boards/BoardDriver.h"

#include <functional>

class CompetitionDatabase;
class QTimer;
class TConsoleLink;
class TLumarCommands;
class TRaceLane;
class TRuns;
struct TSettings;

// The lane boards and the running-time board behind the console, as far as
// they follow single happenings of a race: blanking every board, the lanes'
// statuses, the start differences of a backstroke start (with the board
// output switched off and on around them, and a line for the printer), and
// the team points. Every board line goes through the console link, which
// sends only while its port is open; lines that need the operational link
// test it here.
class TLaneBoards final : public TBoardDriver {
public:
    // A lane panel by lane number; null where there is none.
    using Lanes = std::function<const TRaceLane*(int laneNumber)>;

    // reactivate: the timer (5000 ms) after which the board output is
    // switched on again; it is the owner's, this class starts and handles it.
    // console: the link the lines go through, looked up at each use.
    TLaneBoards(std::function<TConsoleLink&()> console, const TSettings& settings, const TRuns& runs, Lanes lanes,
                QTimer& reactivate);

    // --- the board output ----------------------------------------------------------
    // Every board blank: all boards, the running-time board, each position's
    // board (operational link only).
    void ClearLines();
    // "DIS1" or "DIS0".
    void SwitchOutput(bool on);
    // The reactivation timer ran out: the boards blank, the output on again.
    void ReactivateDisplayTimerTimer();

    // --- statuses -----------------------------------------------------------------------
    // One lane's status line; counter counts the rank-ordered status lines
    // of this pass (from 0) and is returned, counted on.
    int SendLaneStatusToLumar(int lane, LaneStatus status, int counter);
    // Every shown lane with a status, from the lane panels.
    void SendLaneStatusesToLumar();
    // Every lane of a heat that has a status, as the database holds them, in
    // lane order (the heat's result between heats).
    void SendLaneStatusesOfHeatToLumar(CompetitionDatabase& database, int heatId);

    // --- team points ----------------------------------------------------------------------
    // The team points to their board ("Show team points on display board"
    // and an operational link).
    void SendTeamPoints(int home, int guest);
    // The team-points board blank (operational link).
    void ClearTeamPoints();

    // --- board events -----------------------------------------------------------------------
    void BoardsCleared(const TBoardsCleared& event) override;
    void LaneStatusChanged(const TLaneStatusChanged& event) override;
    void StartDifference(const TStartDifference& event) override;
    // A heat's ranked result: through the commands of the intermission
    // control, which mirror it to the serial boards and the display software.
    void HeatRanked(const THeatRanked& event) override;
    void SetHeatResults(TLumarCommands* results) { results_ = results; }

    // Where the console printer's lines go: the console's while its link
    // runs, unless the owner routes them (through the hand-held timer when it
    // stands in for the console).
    using Printer = std::function<void(const QByteArray& line)>;
    void SetPrinter(Printer printer) { printer_ = std::move(printer); }

private:
    bool laneShown(int lane) const;
    bool rankOutput() const;

    TConsoleLink& console() const { return console_(); }

    std::function<TConsoleLink&()> console_;
    const TSettings& settings_;
    const TRuns& runs_;
    Lanes lanes_;
    QTimer& reactivate_;
    TLumarCommands* results_ = nullptr;
    Printer printer_;
};

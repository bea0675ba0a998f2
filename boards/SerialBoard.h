#pragma once

#include "boards/BoardDriver.h"
#include "foundations/ControllerState.h"
#include "platform/ByteLink.h"

#include <QByteArray>

#include <array>
#include <functional>
#include <memory>

class QTimer;
class TRaceLane;
class TRuns;
struct TSettings;

// What the Calypso and the Colorado board have in common: a serial port of
// their own that is only written to (9600 baud, 8N1), a day-time clock that
// sends the time of day once a second while it is switched on, and one hold
// timer per lane (0 to 32) that blanks a shown intermediate result again.
//
// Both follow the race through the board hub: each valid time shows the
// lane's result, the running time is shown while the heat's leader is not
// being held on the board, and a clear blanks every shown lane. Everything
// runs on the GUI thread; with the port closed nothing is sent and no hold
// timer runs.
class TSerialBoard : public TBoardDriver {
public:
    // A lane panel by lane number; null where there is none.
    using Lanes = std::function<const TRaceLane*(int laneNumber)>;
    using RaceState = std::function<TControllerState()>;

    static constexpr int kBaud = 9600;
    static constexpr int kHoldTimers = 33;

    ~TSerialBoard() override;
    TSerialBoard(const TSerialBoard&) = delete;
    TSerialBoard& operator=(const TSerialBoard&) = delete;

    // --- the port -----------------------------------------------------------------
    // Closes the port; for 0 < port < 256 opens that port number (a serial
    // link takes the number, any other link just opens). False when the port
    // could not be opened (ErrorText tells why); port 0 leaves it closed.
    bool Set_ComPort(int port);
    bool GetConnected() const;
    QString ErrorText() const;

    // --- what the owner sets --------------------------------------------------------
    // "Display time" in 1/10000 s: the hold time of an intermediate result in
    // ms (a negative time counts as 0).
    void SetDisplayTime(int time);
    int HoldTime() const { return holdTime_; }
    // Lines (or channels) by place instead of by lane.
    void SetRankOriented(bool rankOriented) { rankOriented_ = rankOriented; }
    bool RankOriented() const { return rankOriented_; }
    // The day-time clock: each second the time of day.
    void SetDayTimeEnabled(bool on);
    bool DayTimeEnabled() const;

    // A hold timer runs: a result is on its line and will be blanked.
    bool HoldRunning(int index) const;
    int HoldInterval(int index) const;

    // --- what each board shows --------------------------------------------------------
    virtual void ShowDayTime(TTimeValue time) = 0;
    virtual void ShowRunningTime(int index, TTimeValue time) = 0;
    virtual void ShowResult(int index, int lane, bool finished, int place, TTimeValue time) = 0;
    void ShowLaneResult(int lane, TTimeValue time, int place, bool finished)
    {
        ShowResult(lane, lane, finished, place, time);
    }
    virtual void ClearLane(int lane) = 0;
    virtual void ShowValue(int lane, TTimeValue value) = 0;

    // --- board events -------------------------------------------------------------------
    void LaneTime(const TLaneTime& event) override;
    void RunningTime(const TRunningTime& event) override;
    void BoardsCleared(const TBoardsCleared& event) override;
    void StartDifference(const TStartDifference& event) override;
    // A new heat: lanes 3 to "Number of Lanes" blank, the event and the heat on line 2.
    void HeatPushedToBoards(const THeatPushedToBoards& event) override;

    // The event and heat frame on a line (1 to 32; nothing otherwise).
    virtual void ShowEventHeat(int line, int event, int heat) = 0;

protected:
    TSerialBoard(std::unique_ptr<TByteLink> link, const TSettings& settings, const TRuns& runs,
                 Lanes lanes, RaceState raceState);

    // Writes one frame in one piece; nothing while the port is closed.
    void send(const QByteArray& frame);
    void restartHold(int index, int interval);
    void stopHold(int index);
    // A hold timer ran out: its line is blanked.
    virtual void holdExpired(int index) { ClearLane(index); }

    bool rankOrderedMode() const;
    bool laneShown(int lane) const;
    int firstShownLane() const;
    int lastShownLane() const;
    const TRaceLane* panel(int lane) const { return lanes_ ? lanes_(lane) : nullptr; }
    // The running time goes to the board: the lane that decides (the leader
    // on rank-ordered boards, the first lane otherwise) is not being held.
    bool runningTimeShown(TTimeValue runTime) const;

    const TSettings& settings_;
    const TRuns& runs_;
    Lanes lanes_;
    RaceState raceState_;

private:
    std::unique_ptr<TByteLink> link_;
    std::unique_ptr<QTimer> dayTimeTimer_;
    std::array<std::unique_ptr<QTimer>, kHoldTimers> holdTimers_;
    int holdTime_ = 3000;
    bool rankOriented_ = false;
};

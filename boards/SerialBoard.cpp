/*
 * Carries what serial boards share: the port, the day-time clock, the hold timers and the
 * translation of race events into the Show and Clear calls that a derived board implements. Events
 * pass through the display mode first, which decides whether a line stands for a place or for a
 * lane. Frames leave through send(), which drops them while the link is closed.
 */
#include "boards/SerialBoard.h"

#include "foundations/KeTools.h"
#include "platform/ByteLink.h"
#include "platform/SerialLink.h"
#include "foundations/RaceLane.h"
#include "foundations/Runs.h"
#include "settings/Settings.h"

#include <QTimer>

#include <algorithm>

// Takes over the link but keeps only references to the settings and runs, which must therefore
// outlive the board.
TSerialBoard::TSerialBoard(std::unique_ptr<TByteLink> link, const TSettings& settings,
                           const TRuns& runs, Lanes lanes, RaceState raceState)
    : settings_(settings)
    , runs_(runs)
    , lanes_(std::move(lanes))
    , raceState_(std::move(raceState))
    , link_(std::move(link))
    , dayTimeTimer_(std::make_unique<QTimer>())
{
    // Only a serial link has a baud rate; any other link is used as it is.
    if (auto* serial = dynamic_cast<TSerialLink*>(link_.get()))
        serial->SetBaud(kBaud);
    dayTimeTimer_->setObjectName(QStringLiteral("DayTimeTimer"));
    dayTimeTimer_->setInterval(1000);
    QObject::connect(dayTimeTimer_.get(), &QTimer::timeout, [this] { ShowDayTime(KeTools::GetDayTime()); });
    for (int index = 0; index < kHoldTimers; ++index) {
        auto timer = std::make_unique<QTimer>();
        timer->setObjectName(QStringLiteral("DT%1").arg(index));
        timer->setSingleShot(true);
        timer->setInterval(holdTime_);
        QObject::connect(timer.get(), &QTimer::timeout, [this, index] { holdExpired(index); });
        holdTimers_[static_cast<size_t>(index)] = std::move(timer);
    }
}

TSerialBoard::~TSerialBoard()
{
    if (link_)
        link_->Close();
}

bool TSerialBoard::Set_ComPort(int port)
{
    link_->Close();
    // A number out of range means "no port": the link stays closed, and that counts as success.
    if (port <= 0 || port >= 256)
        return true;
    if (auto* serial = dynamic_cast<TSerialLink*>(link_.get()))
        serial->SetPort(port);
    return link_->Open();
}

bool TSerialBoard::GetConnected() const
{
    return link_->IsOpen();
}

QString TSerialBoard::ErrorText() const
{
    return link_->ErrorText();
}

void TSerialBoard::SetDisplayTime(int time)
{
    // From 1/10000 s to ms: 30000 becomes 3000, and -50 becomes 0.
    holdTime_ = std::max(0, time) / 10;
    for (const auto& timer : holdTimers_)
        timer->setInterval(holdTime_);
}

void TSerialBoard::SetDayTimeEnabled(bool on)
{
    if (on)
        dayTimeTimer_->start();
    else
        dayTimeTimer_->stop();
}

bool TSerialBoard::DayTimeEnabled() const
{
    return dayTimeTimer_->isActive();
}

bool TSerialBoard::HoldRunning(int index) const
{
    return index >= 0 && index < kHoldTimers && holdTimers_[static_cast<size_t>(index)]->isActive();
}

int TSerialBoard::HoldInterval(int index) const
{
    return index >= 0 && index < kHoldTimers ? holdTimers_[static_cast<size_t>(index)]->interval() : 0;
}

void TSerialBoard::send(const QByteArray& frame)
{
    if (!link_->IsOpen())
        return;
    link_->Write(frame);
    link_->Flush();
}

void TSerialBoard::restartHold(int index, int interval)
{
    if (index < 0 || index >= kHoldTimers)
        return;
    QTimer& timer = *holdTimers_[static_cast<size_t>(index)];
    // Stopped first, because changing the interval of a running QTimer would already restart it.
    timer.stop();
    timer.setInterval(interval);
    timer.start();
}

void TSerialBoard::stopHold(int index)
{
    if (index >= 0 && index < kHoldTimers)
        holdTimers_[static_cast<size_t>(index)]->stop();
}

bool TSerialBoard::rankOrderedMode() const
{
    // Depends on the display mode setting alone, not on the flag of SetRankOriented.
    return settings_.DisplayMode != 0 && settings_.DisplayMode != 2;
}

int TSerialBoard::firstShownLane() const
{
    return settings_.CountLanesFrom;
}

int TSerialBoard::lastShownLane() const
{
    return settings_.CountLanesFrom + settings_.NumberOfLanes - 1;
}

bool TSerialBoard::laneShown(int lane) const
{
    return lane >= firstShownLane() && lane <= lastShownLane();
}

bool TSerialBoard::runningTimeShown(TTimeValue runTime) const
{
    // With a total time of 600000 and a display time of 30000, a lane is held up to and including
    // a run time of 630000. With all touches done it is held for good.
    const auto held = [&](const TRaceLane& lane) {
        return lane.GetTouches() == lane.GetMaxTouches() || lane.GetTotalTime() + settings_.DisplayTime >= runTime;
    };
    if (rankOrderedMode()) {
        // The leader's result stays for the display time, and for good once
        // the leader has every touch.
        for (int lane = firstShownLane(); lane <= lastShownLane(); ++lane)
            if (const TRaceLane* leader = panel(lane); leader && leader->GetRank() == 1)
                return !held(*leader);
        // Nobody has rank 1 yet, so there is no result to protect.
        return true;
    }
    const TRaceLane* first = panel(firstShownLane());
    if (!first)
        return true;
    const bool allTouches = first->GetTouches() == first->GetMaxTouches();
    // The test for 0 touches is needed early in the heat: at run time 10000, 0 + 30000 is not
    // below it, and the running time would stay hidden.
    return !allTouches && (first->GetTotalTime() + settings_.DisplayTime < runTime || first->GetTouches() == 0);
}

void TSerialBoard::LaneTime(const TLaneTime& event)
{
    const TBoardLane& lane = event.lane;
    if (rankOrderedMode()) {
        // On rank-ordered boards a time without a line (0 or less) is not shown.
        if (event.rankLine > 0)
            ShowResult(event.rankLine, lane.lane, lane.finished, lane.place, lane.totalTime);
    } else {
        ShowLaneResult(lane.lane, lane.totalTime, lane.place, lane.finished);
    }
}

void TSerialBoard::RunningTime(const TRunningTime& event)
{
    switch (event.phase) {
    case TRunningTime::Phase::Running:
        if (runningTimeShown(event.time))
            ShowRunningTime(1, event.time);
        break;
    case TRunningTime::Phase::Ready:
        ShowRunningTime(rankOrderedMode() ? settings_.NumberOfLanes : 1, 0);
        break;
    case TRunningTime::Phase::Stopped:
        // The board keeps what it last showed.
        break;
    }
}

void TSerialBoard::BoardsCleared(const TBoardsCleared& event)
{
    if (!event.consoleOperational)
        return;
    for (int lane = firstShownLane(); lane <= lastShownLane(); ++lane)
        ClearLane(lane);
}

void TSerialBoard::StartDifference(const TStartDifference& event)
{
    if (event.shownOnBoards)
        ShowValue(event.lane, event.difference);
}

void TSerialBoard::HeatPushedToBoards(const THeatPushedToBoards& event)
{
    for (int lane = 3; lane <= settings_.NumberOfLanes; ++lane)
        ClearLane(lane);
    ShowEventHeat(2, event.eventNr, event.heatNr);
}

#pragma once

#include "foundations/RaceLane.h"

#include <QString>

#include <array>
#include <optional>

// The main window as race control sees it: the lane panels, the race buttons
// and labels, the race-state panel of the status bar, the navigation that a
// running heat locks, and the window's steps that follow a change of the
// console's buses or of a lane's entry.
class TRaceView {
public:
    virtual ~TRaceView() = default;

    // The panel of a lane (0 to RunLaneCount - 1); null while there is none.
    virtual TRaceLane* Lane(int lane) = 0;

    virtual void EnableFalseStart(bool enabled) = 0;
    virtual void EnableEndHeat(bool enabled) = 0;
    // The race-state panel of the status bar.
    virtual void ShowRaceState(const QString& text) = 0;
    // The running-time label; empty while no heat is ready or running.
    virtual void ShowRunTime(const QString& text) = 0;
    // The label of the touches the console counts.
    virtual void ShowTouches(const QString& text) = 0;

    // Locks the navigation while a heat runs and unlocks it.
    virtual void LockNavigation(bool locked) = 0;
    // The event and heat lists show the navigation's positions again (a
    // change of heat that asked for an end of heat was refused).
    virtual void TakeBackHeatChange() = 0;
    // The next heat, as its button selects it.
    virtual void NextHeat() = 0;
    // The meet, session, event and heat of the ids, loaded onto the panels.
    virtual void GoToHeat(const std::array<int, 4>& ids) = 0;
    // The ids of the current meet and session.
    virtual std::array<int, 2> CurrentMeetAndSession() const = 0;
    // The stroke and relay count of the current event; false without one.
    virtual bool CurrentEventStroke(QString& stroke, int& relayCount) const = 0;

    // The console reported its buses: the touches are computed again and,
    // when the lane count changed, the panels in use are laid out anew.
    virtual void BusesApplied(bool laneCountChanged) = 0;
    // Chooses the entry of a lane in its editor (relay: a relay team); the
    // id chosen on OK, nothing otherwise.
    virtual std::optional<int> ChooseLaneEntry(bool relay, int currentId) = 0;
    // The lanes are loaded again at the next change; forgetLoadedHeat loads
    // them even for the heat shown now.
    virtual void ReloadLanes(bool forgetLoadedHeat) = 0;
    // A lane's manual time takes the place of its touch-pad time.
    virtual void ReplaceWithManual(int lane) = 0;
    // A note for the operator that must not stop the program: shown without
    // a modal box and without running the message loop.
    virtual void ShowNote(const QString& text) = 0;
    // A row of Times was stored (also a kept one, later): lane row and channel.
    virtual void TimeRowStored(int laneId, char channel) = 0;
};

/*
 * Lets race control work on the main window through two interfaces, one for what the operator sees
 * and chooses and one for the devices and links it drives. A single object implements both, and
 * calls pass straight through to the window's controls, methods and parts. It holds no state of
 * its own besides a reference to the window. The window must therefore outlive it, and race
 * control must be detached before it is destroyed.
 */
#pragma once

#include "race/RaceParts.h"
#include "race/RaceView.h"

// A forward declaration is enough because only a reference is kept here.
class TForm1;

// The main window as race control sees it: its lane panels, race buttons,
// labels and status panel, its navigation, and the parts it holds (console
// link, boards, devices, hand-over, hand-held timer), read from the window's
// slots at each call.
class TRaceWindowView final : public TRaceView, public TRaceParts {
public:
    explicit TRaceWindowView(TForm1& form);

    // --- TRaceView -----------------------------------------------------------------
    TRaceLane* Lane(int lane) override;
    void EnableFalseStart(bool enabled) override;
    void EnableEndHeat(bool enabled) override;
    void ShowRaceState(const QString& text) override;
    void ShowRunTime(const QString& text) override;
    void ShowTouches(const QString& text) override;
    void LockNavigation(bool locked) override;
    void TakeBackHeatChange() override;
    void NextHeat() override;
    void GoToHeat(const std::array<int, 4>& ids) override;
    std::array<int, 2> CurrentMeetAndSession() const override;
    // The two output arguments count only when the result is true.
    bool CurrentEventStroke(QString& stroke, int& relayCount) const override;
    void BusesApplied(bool laneCountChanged) override;
    std::optional<int> ChooseLaneEntry(bool relay, int currentId) override;
    // Marks the lanes for reloading; it does not load them.
    void ReloadLanes(bool forgetLoadedHeat) override;
    void ReplaceWithManual(int lane) override;
    void ShowNote(const QString& text) override;
    void TimeRowStored(int laneId, char channel) override;

    // --- TRaceParts ----------------------------------------------------------------
    TConsoleLink& Console() override;
    bool ConsolePortOpen() const override;
    TBoardDriver& Boards() override;
    TDisplayOutputs& Displays() override;
    THeatHandOver& HandOver() override;
    THandTimerLink& HandTimer() override;
    TCameraNeighbour& Cameras() override;
    void SendHeatToDevices() override;
    void ClearDisplayBoards() override;
    void SendCurrentStatusToSplash() override;
    bool SkorvidInUse() const override;
    void StartLaneOrientedLayout() override;
    void SwitchToStandardLayoutAfter(int milliseconds) override;
    void ShowLaneCompetitor(int lane) override;
    bool DayTimeRefreshActive() const override;
    bool VideoPortOpen() const override;
    void WriteVideoLog(const QString& line) override;

private:
    TForm1& form_;
};

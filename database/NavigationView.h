#pragma once

#include "database/NavLevel.h"
#include "race/ControllerState.h"
#include "timing/ComState.h"

#include <array>

class QString;
class QStringList;
class TMainTexts;
struct TRuns;

// What the navigation and the heat load see of the main window: the controls
// they drive, the texts and log, the run store and the state they share with
// race control and the console link.
class TNavigationView {
public:
    virtual ~TNavigationView() = default;

    // The combo box and the popup's next and prior items of a level
    virtual void FillList(TNavLevel level, const QStringList& items) = 0;
    virtual void SelectPosition(TNavLevel level, int position) = 0;  // -1: none
    virtual int SelectedPosition(TNavLevel level) const = 0;
    virtual int ItemCount(TNavLevel level) const = 0;
    virtual void SetMoveItems(TNavLevel level, bool nextEnabled, bool priorEnabled) = 0;

    // The race display: heats of the event, touches and distance, the two race buttons
    virtual void ShowHeatCount(int count) = 0;
    virtual void ShowTouches(const QString& touches, const QString& distance) = 0;
    virtual void SetRaceButtons(bool falseStartEnabled, bool endHeatEnabled) = 0;
    virtual void SetEndHeatEnabled(bool enabled) = 0;
    // Focus to "False start" or, when that is disabled, to "End heat"
    virtual void FocusRaceButton() = 0;

    virtual void Log(const QString& line) = 0;
    virtual const TMainTexts& Texts() const = 0;
    // Keeps the level's current id in the settings for the next start
    virtual void StoreLastId(TNavLevel level, int id) = 0;

    // The current ids (meet, session, event, heat) and the heat on the lane panels
    virtual std::array<int, NavLevelCount> CurrentIds() const = 0;
    virtual void SetCurrentIds(const std::array<int, NavLevelCount>& ids) = 0;
    virtual int LoadedLanesHeatId() const = 0;
    virtual void SetLoadedLanesHeatId(int heatId) = 0;
    // The same heat is to be loaded again
    virtual bool ReloadLanes() const = 0;
    virtual void SetReloadLanes(bool reload) = 0;

    virtual TRuns& Runs() = 0;
    virtual TControllerState ControllerState() const = 0;
    virtual void SetControllerState(TControllerState state) = 0;
    virtual TComState ComState() const = 0;
    // The display library is loaded and in use
    virtual bool DisplayLibraryInUse() const = 0;
    // The Splash exchange is polled
    virtual bool SplashPolling() const = 0;

    // The run store cleared for a new start, and its first block times
    virtual void ResetRun() = 0;
    virtual void ClearFirstBlockTimes() = 0;
};

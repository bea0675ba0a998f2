#pragma once

#include "database/NavLevel.h"
#include "foundations/ControllerState.h"
#include "timing/ComState.h"

#include <QString>

#include <array>

class QAction;
class QComboBox;
class QObject;
class QPushButton;
class TMainTexts;
class TRuns;

// What the navigation and the heat load see of the main window: the controls
// they fill, the run of the loaded heat, the race and link state, the
// navigation's ids the rest of the window reads, and the window's log.
class TNavigationView {
public:
    virtual ~TNavigationView() = default;

    // The window, as the sender of the calls the navigation starts.
    virtual QObject* Sender() = 0;
    virtual const TMainTexts& Texts() const = 0;
    virtual void Log(const QString& line) = 0;
    // The message line under the lanes; it does not wait for the operator.
    virtual void ShowMessageLine(const QString& text) = 0;
    // "Last Meet ID" ... "Last Heat ID"
    virtual void StoreLastId(TNavLevel level, int id) = 0;

    // A level's combo box, and the next or prior item of its popup menu.
    virtual QComboBox* LevelCombo(TNavLevel level) = 0;
    virtual QAction* MoveItem(TNavLevel level, bool next) = 0;
    virtual QPushButton* FalseStartButton() = 0;
    virtual QPushButton* EndHeatButton() = 0;
    virtual void ShowHeatCount(const QString& text) = 0;
    virtual void ShowTouches(const QString& text) = 0;
    virtual void ShowDistance(const QString& text) = 0;

    // The run of the loaded heat; the run and the first block times cleared.
    virtual TRuns& Runs() = 0;
    virtual void ResetRun() = 0;
    virtual void ClearFirstBlockTimes() = 0;

    virtual TControllerState ControllerState() const = 0;
    virtual void SetControllerState(TControllerState state) = 0;
    virtual TComState ComState() const = 0;
    // Splash is polled.
    virtual bool SplashPolled() const = 0;

    // The current ids (meet, session, event, heat) the rest of the window reads.
    virtual int CurrentId(TNavLevel level) const = 0;
    virtual void SetCurrentIds(const std::array<int, NavLevelCount>& ids) = 0;
    // The heat whose lanes the panels show; the lanes are loaded again at the next change.
    virtual int LoadedLanesHeatId() const = 0;
    virtual void SetLoadedLanesHeatId(int heatId) = 0;
    virtual bool ReloadLanes() const = 0;
    virtual void SetReloadLanes(bool reload) = 0;
};

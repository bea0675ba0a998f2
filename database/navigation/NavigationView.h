#pragma once

#include "database/NavLevel.h"
#include "foundations/ControllerState.h"
#include "timing/ComState.h"

#include <QString>
#include <QStringList>

#include <array>

class QObject;
class TMainTexts;
class TRuns;

// The two race buttons the heat load switches and the navigation focuses.
enum class TRaceButton { FalseStart, EndHeat };

// What the navigation and the heat load see of the main window, as plain
// values: the items, positions and enabled states of the controls they fill,
// the run of the loaded heat, the race and link state, the navigation's ids
// the rest of the window reads, and the window's log.
class TNavigationView {
public:
    virtual ~TNavigationView() = default;

    // The window, as the sender of the calls the navigation starts.
    virtual QObject* Sender() = 0;
    virtual const TMainTexts& Texts() const = 0;
    virtual void Log(const QString& line) = 0;
    // The message line under the lanes; it does not wait for the operator.
    virtual void ShowMessageLine(const QString& text) = 0;
    // The busy cursor, while a new level is written.
    virtual void ShowBusy(bool busy) = 0;
    // "Last Meet ID" ... "Last Heat ID"
    virtual void StoreLastId(TNavLevel level, int id) = 0;

    // A level's list: its items with none selected, the selected position (-1
    // none), and how many items it has. Neither change counts as the
    // operator's pick.
    virtual void ShowLevelItems(TNavLevel level, const QStringList& items) = 0;
    virtual void SelectLevelPosition(TNavLevel level, int position) = 0;
    virtual int LevelPosition(TNavLevel level) const = 0;
    virtual int LevelItemCount(TNavLevel level) const = 0;
    // The next and prior items of a level's popup menu.
    virtual void EnableMoveItems(TNavLevel level, bool nextEnabled, bool priorEnabled) = 0;
    virtual bool RaceButtonEnabled(TRaceButton button) const = 0;
    virtual void EnableRaceButton(TRaceButton button, bool enabled) = 0;
    virtual void FocusRaceButton(TRaceButton button) = 0;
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

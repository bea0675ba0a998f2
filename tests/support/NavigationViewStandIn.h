#pragma once

#include "database/navigation/NavigationView.h"
#include "foundations/MainTexts.h"
#include "foundations/Runs.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace testsupport {

// The main window as the navigation sees it: what it is shown and told, as values.
class NavigationViewStandIn final : public TNavigationView {
public:
    QObject* Sender() override { return &window; }
    const TMainTexts& Texts() const override { return texts; }
    void Log(const QString& line) override { log << line; }
    void ShowMessageLine(const QString& text) override { messageLines << text; }
    void ShowBusy(bool on) override { busy << on; }
    void StoreLastId(TNavLevel level, int id) override { lastIds[level] = id; }

    void ShowLevelItems(TNavLevel level, const QStringList& shown) override
    {
        // A new list drops the old selection. After showing "1" and "2" the position is -1 and
        // Shown() is empty; selecting position 1 makes it "2".
        items[at(level)] = shown;
        positions[at(level)] = -1;
    }
    void SelectLevelPosition(TNavLevel level, int position) override { positions[at(level)] = position; }
    int LevelPosition(TNavLevel level) const override { return positions[at(level)]; }
    int LevelItemCount(TNavLevel level) const override { return static_cast<int>(items[at(level)].size()); }
    void EnableMoveItems(TNavLevel level, bool next, bool prior) override { moveItems[at(level)] = { next, prior }; }
    // The comparison serves as the index: EndHeat gives slot 1, and the other button slot 0, which
    // FalseStartEnabled() reads.
    bool RaceButtonEnabled(TRaceButton button) const override { return raceButtons[button == TRaceButton::EndHeat]; }
    void EnableRaceButton(TRaceButton button, bool enabled) override { raceButtons[button == TRaceButton::EndHeat] = enabled; }
    void FocusRaceButton(TRaceButton button) override { focused = button; }
    void ShowHeatCount(const QString& text) override { heatCount = text; }
    void ShowTouches(const QString& text) override { touches = text; }
    void ShowDistance(const QString& text) override { distance = text; }

    TRuns& Runs() override { return *runsOf; }
    void ResetRun() override
    {
        // Counted before the callback runs, so the callback already sees the new number.
        ++runResets;
        if (onResetRun)
            onResetRun();
    }
    void ClearFirstBlockTimes() override
    {
        ++blockTimesCleared;
        if (onClearFirstBlockTimes)
            onClearFirstBlockTimes();
    }
    TControllerState ControllerState() const override { return *stateOf; }
    // Writes through the pointer: once stateOf leads elsewhere, the field state keeps its old
    // value and should not be compared.
    void SetControllerState(TControllerState next) override { *stateOf = next; }
    // The function wins over the field when it is set.
    TComState ComState() const override { return comStateOf ? comStateOf() : comState; }
    bool SplashPolled() const override { return false; }
    int CurrentId(TNavLevel level) const override { return currentIds[at(level)]; }
    void SetCurrentIds(const std::array<int, NavLevelCount>& ids) override { currentIds = ids; }
    int LoadedLanesHeatId() const override { return loadedLanesHeatId; }
    void SetLoadedLanesHeatId(int heatId) override { loadedLanesHeatId = heatId; }
    bool ReloadLanes() const override { return reloadLanes; }
    void SetReloadLanes(bool reload) override { reloadLanes = reload; }

    // The item a level shows selected, empty when none.
    QString Shown(TNavLevel level) const { return items[at(level)].value(positions[at(level)]); }
    bool FalseStartEnabled() const { return raceButtons[0]; }
    bool EndHeatEnabled() const { return raceButtons[1]; }
    // How often a heat was loaded onto the panels.
    int Loads() const { return static_cast<int>(log.filter(QStringLiteral("LanesDataSourceDataChange: ")).size()); }

    QObject window;
    TMainTexts texts;
    // Loads() counts matching lines in here, so clearing the log also sets that count back to 0.
    QStringList log;
    QStringList messageLines;
    QList<bool> busy;
    // A level that is absent here never had an id stored, which an array of ints could not tell
    // from id 0.
    std::map<TNavLevel, int> lastIds;
    std::array<QStringList, NavLevelCount> items;
    // Position 0 is the first item, so "none" has to be -1. A further level would need its own -1
    // here, because std::array fills values left out with 0.
    std::array<int, NavLevelCount> positions { -1, -1, -1, -1 };
    std::array<std::pair<bool, bool>, NavLevelCount> moveItems {};
    std::array<bool, 2> raceButtons {};
    std::optional<TRaceButton> focused;
    QString heatCount;
    QString touches;
    QString distance;
    TRuns runs;
    int runResets = 0;
    int blockTimesCleared = 0;
    TControllerState state = TControllerState::Undefined;
    TComState comState = TComState::ComUndefined;
    // Where the run and the race state are, and what resets them: the stand-in's
    // own unless race control's are given.
    TRuns* runsOf = &runs;
    TControllerState* stateOf = &state;
    std::function<void()> onResetRun;
    std::function<void()> onClearFirstBlockTimes;
    std::function<TComState()> comStateOf;
    std::array<int, NavLevelCount> currentIds { -1, -1, -1, -1 };
    int loadedLanesHeatId = -1;
    bool reloadLanes = false;

private:
    // Relies on the levels being numbered from 0 to below NavLevelCount, for the array access does
    // not check the index.
    static size_t at(TNavLevel level) { return static_cast<size_t>(level); }
};

} // namespace testsupport

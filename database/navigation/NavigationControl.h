#pragma once

#include "database/NavigationRefresh.h"
#include "database/Navigator.h"
#include "database/SqlRunner.h"
#include "database/navigation/NavigationView.h"
#include "database/navigation/Neighbours.h"
#include "race/HeatLoadRaceState.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CompetitionDatabase;
class TRaceLane;
struct TLaneRow;
struct TSettings;
class QObject;

// The navigation and the loaded heat, without a widget: it fills the four
// levels' lists and moves through them, answers the change notifications of
// the main window's tables, creates new levels, repairs the heat's lane rows,
// computes the touches and loads the heat onto the lane panels. It sees the
// window through its view and the panels as race lanes; TForm1's handlers of
// the same names forward here.
class TNavigationControl : private TNavigationHost, public TNavigationRefresh {
public:
    using LanePanels = std::function<TRaceLane*(int laneNumber)>;

    // The view is the window as the navigation sees it; the control keeps it.
    TNavigationControl(std::unique_ptr<TNavigationView> view, CompetitionDatabase& database, TSettings& settings,
        TNeighbours neighbours, LanePanels panels);
    ~TNavigationControl() override;

    TNavigator& Navigator() { return navigator_; }

    // The ids listed at each level, position i of the combo box standing for
    // element i, and the selected positions (-1 none), for the parts that
    // follow the navigation.
    const std::vector<int>& MeetIDs() const { return navigator_.List(TNavLevel::Meet).ids; }
    const std::vector<int>& SessionIDs() const { return navigator_.List(TNavLevel::Session).ids; }
    const std::vector<int>& EventIDs() const { return navigator_.List(TNavLevel::Event).ids; }
    const std::vector<int>& HeatIDs() const { return navigator_.List(TNavLevel::Heat).ids; }
    int MeetIndex() const { return navigator_.Index(TNavLevel::Meet); }
    int SessionIndex() const { return navigator_.Index(TNavLevel::Session); }
    int EventIndex() const { return navigator_.Index(TNavLevel::Event); }
    int HeatIndex() const { return navigator_.Index(TNavLevel::Heat); }

    // Attaches (or detaches) the change handlers of the meet, session, event,
    // heat, lanes and records data sources.
    void AttachHandlers(bool attach) override;

    void DataChange(TNavLevel level) override;
    void ComboChange(TNavLevel level);
    void Previous(TNavLevel level);
    void Next(TNavLevel level);
    // Returns to the rows of the ids (meet, session, event, heat), as far as they still exist.
    void ReturnTo(const std::array<int, NavLevelCount>& ids);

    void LanesDataSourceDataChange(const QString& senderClass);
    void ShowLaneCompetitor(int laneNr);
    void RestoreLaneTimes(int laneNr);
    void CheckLanesInDatabase();
    void CalculateTouches();

    void AddLevel(TNavLevel level, QObject* sender);
    void InsertNewMeet();
    void InsertNewSession();
    void InsertNewEvent();
    void InsertNewHeat();

    // The stroke and relay count of the current event; false without one.
    bool CurrentEventStroke(QString& stroke, int& relayCount) const;
    bool DatabaseOpen() const;

    // The first and the last lane number of the pool.
    int FirstLane() const;
    int LastLane() const;

private:
    // TNavigationHost
    void FillList(TNavLevel level, const QStringList& items) override;
    void SelectPosition(TNavLevel level, int position) override;
    int SelectedPosition(TNavLevel level) const override;
    int ItemCount(TNavLevel level) const override;
    void SetMoveItems(TNavLevel level, bool nextEnabled, bool priorEnabled) override;
    void Log(const QString& line) override;
    void StoreLastId(TNavLevel level, int id) override;
    bool HeatRunning() const override;
    void EndHeat() override;
    bool HeatEnded() const override;
    void FocusRaceButton() override;
    void SessionBecameCurrent(int sessionId) override;
    void EventBecameCurrentBeforeStore() override;
    void EventBecameCurrent() override;
    void EventListed() override;
    void HeatBecameCurrent() override;
    void HeatCountChanged(int count) override;

    void MirrorCurrentIds();
    void LoadHeat(const QString& senderClass, int lanesHeatId);
    // With the panel's lane row already read (the heat load), that row's status is used.
    void ShowLaneCompetitor(int laneNr, const TLaneRow* laneRow);
    void KeepConsoleInLine();
    // The race state inputs as the window holds them now.
    TRaceStateInputs RaceStateInputs() const;
    bool Simulated() const;
    void AskSplashForNamesOfHeat();
    TRaceLane* Panel(int laneNr) const;

    std::unique_ptr<TNavigationView> ownedView_;
    TNavigationView& view_;
    TNeighbours neighbours_;
    CompetitionDatabase& database_;
    TSettings& settings_;
    LanePanels panels_;
    // The database's shared query and command
    TSqlRunner& sql_;
    TNavigator navigator_;
};

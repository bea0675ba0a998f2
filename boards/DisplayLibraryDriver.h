#pragma once

#include "boards/BoardDriver.h"

#include <QString>

#include <array>
#include <memory>

class CompetitionDatabase;
class QTimer;
class TRaceLane;
class TRecord;
class TRegTools;
class TRuns;
class TSkorvidLibrary;
struct TSettings;

// What the display library's driver reads of the program around it. The main
// window answers; tests answer with plain values.
class TDisplayLibraryHost {
public:
    virtual ~TDisplayLibraryHost() = default;

    // The settings store and the competition database; null before the
    // start-up made them.
    virtual TRegTools* SettingsStore() = 0;
    virtual CompetitionDatabase* Database() = 0;
    // The console port is open and its link operational.
    virtual bool ConsoleOperational() const = 0;
    // The race state is running.
    virtual bool RaceRunning() const = 0;
    // A lane panel by lane number; null where there is none.
    virtual const TRaceLane* Lane(int laneNumber) const = 0;
    // The event's record of record list 0 to 2; null where there is none.
    virtual const TRecord* CurrentRecord(int slot) const = 0;
    virtual void Log(const QString& line) = 0;
    // A note for the operator that waits for no answer (the current messages).
    virtual void Note(const QString& line) = 0;
};

// The display software, fed through the display library (boards/SkorvidLibrary.h):
// the binding of the library from its file, the destination and delays from
// the settings, the screen layout that follows the race, and every race
// event the display shows. The main window's display-library methods forward
// here. Nothing is sent while the library is not in use.
class TDisplayLibraryDriver final : public TBoardDriver {
public:
    TDisplayLibraryDriver(std::unique_ptr<TDisplayLibraryHost> host, TSettings& settings, const TRuns& runs);
    ~TDisplayLibraryDriver() override;
    TDisplayLibraryDriver(const TDisplayLibraryDriver&) = delete;
    TDisplayLibraryDriver& operator=(const TDisplayLibraryDriver&) = delete;

    // --- the binding ---------------------------------------------------------------
    // Not in use, and no layout sent yet.
    void Reset();
    // Loads and binds the library file (a relative name lies in the program
    // folder); false with the reason in LoadError().
    bool LoadSkorvid(const QString& fileName);
    // The start-up's binding: loads the library unless "Use Skorvid" is 0,
    // points it at its destination and sets layout 0; a failure is logged and shown.
    void StartSkorvid(const QString& fileName);
    // Destination, port and delays from the settings, to the library in use.
    // "Skorvid IP" that is neither an IP address nor a host name that
    // resolves is refused by the library (nothing is sent, nothing
    // broadcast): logged and noted, and kept in DestinationNote().
    void SendSkorvidDestination();
    // Why the display data goes nowhere; empty while the destination is sound.
    const QString& DestinationNote() const { return destinationNote_; }
    // The network settings' switch: releases the library or binds it again
    // (a failure is logged and shown, as at start-up), then sends
    // destination, port and delays anew.
    void SwitchSkorvid(bool on, const QString& fileName);
    void ReleaseSkorvid();
    // The library is bound and in use.
    bool SkorvidInUse() const;

    // The flag "in use" alone: the start-up clears it when "Use Skorvid" is 0.
    bool UseSkorvid() const { return useSkorvid_; }
    void SetUseSkorvid(bool use) { useSkorvid_ = use; }
    // Why the last binding failed; empty when none failed.
    const QString& LoadError() const { return loadError_; }
    void SetLoadError(const QString& reason) { loadError_ = reason; }
    // The library, bound; null when none is.
    const TSkorvidLibrary* Library() const { return library_.get(); }
    // The layout last sent; -1 before the first.
    int Layout() const { return layout_; }

    // --- what goes to the display ------------------------------------------------------
    // The one way to send a competitor time; the points of a time at a lap
    // carry the distance covered.
    void SkorvidCompetitorTime(int lane, int kind, int time, int rank, int lap, float points);
    // The layout the race state asks for, sent when it changed.
    void UpdateSkorvidLayout();
    // At the start: the lane-oriented layout at once, or after the delay of
    // "Time to wait for lane oriented layout after start".
    void StartLaneOrientedLayout();
    void SwitchToLaneOrientedLayout();
    void SwitchToStandardLayout();
    // The whole current heat: meet, session, event, records, heat and every shown lane.
    void SendAllToSkorvid();
    // The heat's meet, session, event (and records) and heat, and one lane's competitor.
    void SendHeatToSkorvid(const TDisplayHeat& heat, bool withRecords);
    void SendCompetitorToSkorvid(int lane, const TDisplayCompetitor& competitor);
    void SendRecordsToSkorvid();

    // The delay of the lane-oriented layout: made by the start-up with the
    // setting's interval, stopped and released when the window closes.
    void CreateLayoutDelayTimer();
    void StopLayoutDelayTimer();
    void ReleaseLayoutDelayTimer();
    QTimer* LayoutDelayTimer() const { return layoutDelayTimer_.get(); }

    // --- the navigation -----------------------------------------------------------------
    // Another heat: its layout, then meet, session, event, records and heat.
    void HeatLoaded(const THeatLoaded& event) override;
    void LaneEntryShown(const TLaneEntryShown& event) override;
    void MeetChanged(const TMeetChanged& event) override;

    // --- race events -------------------------------------------------------------------
    void LaneTime(const TLaneTime& event) override;
    void LaneStatusChanged(const TLaneStatusChanged& event) override;
    void LaneTouchesChanged(const TLaneTouchesChanged& event) override;
    void LaneSwitched(const TLaneSwitched& event) override;
    void CorrectedTime(const TCorrectedTime& event) override;
    void PlacesChanged(const TPlacesChanged& event) override;
    void RunningTime(const TRunningTime& event) override;
    void RaceRunning(const TRaceRunning& event) override;
    void NewRecord(const TNewRecord& event) override;
    void LaneTimeRestored(const TLaneTimeRestored& event) override;
    void StartDifference(const TStartDifference& event) override;
    void BoardsCleared(const TBoardsCleared& event) override;

private:
    // A lane's result with this lap, or no time (noResultTime) with noResultLap.
    void sendLane(const TBoardLane& lane, int lap, int noResultTime, int noResultLap);
    // Every shown lane whose panel has a status: its names and its status.
    void sendLaneStatuses();
    void setLayout(int layout);
    // The loader's reason, logged and shown.
    void reportLoadFailure(const QString& fileName);

    std::unique_ptr<TDisplayLibraryHost> host_;
    TSettings& settings_;
    const TRuns& runs_;
    std::unique_ptr<TSkorvidLibrary> library_;
    std::unique_ptr<QTimer> layoutDelayTimer_;
    bool useSkorvid_ = false;
    int layout_ = -1;
    QString destinationNote_;
    QString loadError_;
    std::array<int, 5> delays_{};
    bool sendingAll_ = false;
};

/*
 * Lets a test run the code under test and then compare what it asked of its surroundings, since
 * the fakes append to public lists instead of doing the work. Where a test needs a side effect,
 * some fakes offer an optional callback that runs after the call is recorded. The fakes get to
 * their users in different ways: RecordingNeighbours owns a set and hands it out,
 * InstalledNeighbours gives ownership to a window and keeps raw pointers, and RecordingEditorHost
 * registers itself through InstallEditorHost. The lists are separate for each fake, so the order
 * of calls across two fakes is not kept.
 */
#pragma once

#include "boards/BoardHub.h"
#include "boards/DisplayOutputs.h"
#include "database/EditorHost.h"
#include "database/LevelEditors.h"
#include "database/navigation/Neighbours.h"
#include "exchange/SplashRequests.h"
#include "foundations/KeTools.h"
#include "race/HeatHandOver.h"
#include "race/RaceControl.h"
#include "results/RecordsAndClassification.h"
#include "timing/CameraNeighbour.h"
#include "timing/ConsoleLink.h"
#include "timing/CurrentMessages.h"
#include "timing/HandTimerLink.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

// Recording fakes of the parts beside the navigation and the heat load. Each
// keeps what it was asked, in order; `calls` names every call with its
// arguments ("BeforeTouchesChanged 3 4"), so a test can compare a whole
// sequence at once.
namespace testsupport {

// Answers from fields the test sets beforehand and keeps the command lines byte for byte. Left
// alone, it plays a console that is not operational and has no device type.
class RecordingConsoleLink final : public TConsoleLink {
public:
    bool Operational() const override { return operational; }
    bool HandTimerRunsProgram() const override { return handTimerProgram; }
    void SendConsoleCommand(const QByteArray& line) override
    {
        // Stored before the callback, which therefore finds the line as the last one. A callback
        // that causes another command re-enters this method, so it needs a condition of its own to
        // stop.
        lines << line;
        if (onLine)
            onLine();
    }
    TDeviceType DeviceType() const override { return deviceType; }
    qint32 ConsoleTimeOffset() const override { return timeOffset; }
    // Asks GetDayTime anew at each call, so a test cannot expect one exact value. The shift is the
    // same field that ConsoleTimeOffset() answers, which keeps the two in agreement.
    TTimeValue ConsoleDayTimeNow() override { return KeTools::DayTimeAdd(KeTools::GetDayTime(), timeOffset); }
    QByteArray ConsoleVersion() const override { return version; }

    bool operational = false;
    bool handTimerProgram = false;
    TDeviceType deviceType = TDeviceType::None;
    qint32 timeOffset = 0;
    QByteArray version;
    QList<QByteArray> lines;
    // Runs as each line goes out, as the wait for a printer echo lets events in.
    std::function<void()> onLine;
};

// Records the calls as text without the sender given to EndHeat. Ending a heat and updating the
// lanes can be given an effect through a callback; the other calls are recorded and nothing more.
class RecordingRaceControl final : public TRaceControl {
public:
    void EndHeat(QObject*) override { record(QStringLiteral("EndHeat"), onEndHeat); }
    void EnableNavigation() override { record(QStringLiteral("EnableNavigation")); }
    void DisableNavigation() override { record(QStringLiteral("DisableNavigation")); }
    void UpdateLaneRanks() override { record(QStringLiteral("UpdateLaneRanks")); }
    void UpdateAllLanes() override { record(QStringLiteral("UpdateAllLanes"), onUpdateAllLanes); }
    void BeforeTouchesChanged(int laneNumber, int touches) override
    {
        record(QStringLiteral("BeforeTouchesChanged %1 %2").arg(laneNumber).arg(touches));
    }

    QStringList calls;
    // What the real part would do on these calls, when a test needs it.
    std::function<void()> onEndHeat;
    std::function<void()> onUpdateAllLanes;

private:
    // The call is noted first, so what the callback sets off comes after it: if onEndHeat calls
    // EnableNavigation, the list reads "EndHeat", "EnableNavigation". An unset callback is
    // skipped.
    void record(const QString& call, const std::function<void()>& then = {})
    {
        calls << call;
        if (then)
            then();
    }
};

// These requests carry no data, so their names in order are all there is to compare.
class RecordingDisplayOutputs final : public TDisplayOutputs {
public:
    void UpdateCalypso() override { calls << QStringLiteral("UpdateCalypso"); }
    void UpdateColorado() override { calls << QStringLiteral("UpdateColorado"); }
    void SendHeatToDevices() override { calls << QStringLiteral("SendHeatToDevices"); }

    QStringList calls;
};

// A board that records every event: one line in `calls` each ("LaneTime
// lane=2 time=312000 ..."), the heats, meets and lane entries also as values.
// The running time, which comes every tick of its clock, goes to its own list.
class RecordingBoardDriver final : public TBoardDriver {
public:
    void HeatSelected(const THeatSelected&) override { calls << QStringLiteral("HeatSelected"); }
    void HeatLoaded(const THeatLoaded& event) override
    {
        calls << QStringLiteral("HeatLoaded heat=%1 other=%2").arg(event.heat.heatNumber).arg(event.otherHeat);
        // The line shows just the heat number and otherHeat; the full heat is here. Both lists
        // grow together, so the second entry belongs to the second "HeatLoaded" line.
        heats << event.heat;
    }
    void LaneEntryShown(const TLaneEntryShown& event) override
    {
        // The lane is a plain number in this event, whereas LaneTime and others carry a whole
        // TBoardLane, which goes through lane().
        calls << QStringLiteral("LaneEntryShown %1").arg(event.lane);
        competitors << qMakePair(event.lane, event.competitor);
    }
    void LanesLoaded(const TLanesLoaded&) override { calls << QStringLiteral("LanesLoaded"); }
    void MeetChanged(const TMeetChanged& event) override
    {
        calls << QStringLiteral("MeetChanged");
        meets << event.meet;
    }

    void LaneTime(const TLaneTime& event) override
    {
        // Each arg() replaces the lowest marker still in the text. Putting the lane text in first
        // works because lane() yields no percent sign that a later arg() could take for a marker.
        calls << QStringLiteral("LaneTime %1 changed=%2 rankLine=%3")
                     .arg(lane(event.lane))
                     .arg(event.changed)
                     .arg(event.rankLine);
    }
    void LaneStatusChanged(const TLaneStatusChanged& event) override
    {
        calls << QStringLiteral("LaneStatusChanged %1 heatResult=%2").arg(lane(event.lane)).arg(event.heatResultShown);
    }
    void LaneTouchesChanged(const TLaneTouchesChanged& event) override
    {
        calls << QStringLiteral("LaneTouchesChanged %1 newTouches=%2").arg(lane(event.lane)).arg(event.newTouches);
    }
    void LaneSwitched(const TLaneSwitched& event) override
    {
        calls << QStringLiteral("LaneSwitched %1 runTouches=%2").arg(lane(event.lane)).arg(event.runTouches);
    }
    void CorrectedTime(const TCorrectedTime& event) override
    {
        calls << QStringLiteral("CorrectedTime %1 touch=%2").arg(lane(event.lane)).arg(event.touch);
    }
    // Kept out of calls, so that a comparison of the sequence does not depend on how many ticks
    // fell within the test.
    void RunningTime(const TRunningTime& event) override { runningTimes << event; }
    void RaceRunning(const TRaceRunning&) override { calls << QStringLiteral("RaceRunning"); }
    void RaceStarted(const TRaceStarted& event) override
    {
        calls << QStringLiteral("RaceStarted time=%1").arg(event.startTime);
    }
    void RaceStopped(const TRaceStopped&) override { calls << QStringLiteral("RaceStopped"); }
    void HeatRanked(const THeatRanked& event) override
    {
        calls << QStringLiteral("HeatRanked heat=%1 end=%2").arg(event.heatId).arg(event.endOfHeat);
    }
    void RunReset(const TRunReset&) override { calls << QStringLiteral("RunReset"); }
    void LaneEntryCleared(const TLaneEntryCleared& event) override
    {
        calls << QStringLiteral("LaneEntryCleared %1").arg(event.lane);
    }
    void LaneNamesRenewed(const TLaneNamesRenewed& event) override
    {
        calls << QStringLiteral("LaneNamesRenewed %1").arg(event.lane);
    }
    void NewRecord(const TNewRecord& event) override
    {
        calls << QStringLiteral("NewRecord lane=%1 record=%2").arg(event.lane).arg(event.recordIndex);
    }
    void BoardsCleared(const TBoardsCleared& event) override
    {
        calls << QStringLiteral("BoardsCleared operational=%1").arg(event.consoleOperational);
    }
    // Unlike the running time, the time of day does go into calls, so a test in which it is sent
    // must reckon with these lines.
    void DayTime(const TDayTime& event) override { calls << QStringLiteral("DayTime time=%1").arg(event.time); }
    void LaneTimeRestored(const TLaneTimeRestored& event) override
    {
        calls << QStringLiteral("LaneTimeRestored %1").arg(lane(event.lane));
    }
    void HeatPushedToBoards(const THeatPushedToBoards& event) override
    {
        calls << QStringLiteral("HeatPushedToBoards event=%1 heat=%2").arg(event.eventNr).arg(event.heatNr);
    }
    void StartDifference(const TStartDifference& event) override
    {
        calls << QStringLiteral("StartDifference lane=%1 touch=%2 difference=%3")
                     .arg(event.lane)
                     .arg(event.touch)
                     .arg(event.difference);
    }
    void PlacesChanged(const TPlacesChanged& event) override
    {
        // One event gives one line, with the lanes in the order the event lists them and "; "
        // between them. An event without lanes leaves "PlacesChanged " with its trailing space.
        QStringList lanes;
        for (const TBoardLane& one : event.lanes)
            lanes << lane(one);
        calls << QStringLiteral("PlacesChanged ") + lanes.join(QStringLiteral("; "));
    }

    // One lane as the lines show it.
    static QString lane(const TBoardLane& lane)
    {
        // Several events share this text, so a change of the format changes the expected lines of
        // them all. The status appears as its enum number. Lane 2 with time 312000, place 1 and 4
        // touches starts "lane=2 time=312000 place=1 touches=4".
        return QStringLiteral("lane=%1 time=%2 place=%3 touches=%4 finished=%5 status=%6 enabled=%7")
            .arg(lane.lane)
            .arg(lane.totalTime)
            .arg(lane.place)
            .arg(lane.touches)
            .arg(lane.finished)
            .arg(static_cast<int>(lane.status))
            .arg(lane.enabled);
    }

    QStringList calls;
    QList<TDisplayHeat> heats;
    QList<TDisplayMeet> meets;
    // The lane number comes first in the pair; a lane shown twice has two entries, the later one
    // being the newer.
    QList<QPair<int, TDisplayCompetitor>> competitors;
    QList<TRunningTime> runningTimes;
};

// Notes the request without loading anything, so a test that needs records must supply them by
// other means.
class RecordingRecordsAndClassification final : public TRecordsAndClassification {
public:
    void LoadCurrentRecords() override { calls << QStringLiteral("LoadCurrentRecords"); }

    QStringList calls;
};

class RecordingSplashRequests final : public TSplashRequests {
public:
    void AskSplashForNames(int lenEventId, int lenHeatId) override { asked << qMakePair(lenEventId, lenHeatId); }

    // The event id comes first and the heat id second, in the order of the parameters. Repeated
    // requests stay as separate entries.
    QList<QPair<int, int>> asked;
};

class RecordingLevelEditors final : public TLevelEditors {
public:
    void EditLevel(TNavLevel level, QObject* sender) override { edited << qMakePair(level, sender); }

    // The sender is kept as a bare pointer, meant for comparing; it says nothing about whether the
    // object still exists.
    QList<QPair<TNavLevel, QObject*>> edited;
};

class RecordingCurrentMessages final : public TCurrentMessages {
public:
    void ShowCurrentMessage(const QString& text) override { texts << text; }

    // Holds each text as it came, repeats and empty texts included, so the last entry is the
    // message now current.
    QStringList texts;
};

// The data editors' host, installed for its lifetime. Its answers are the
// fields below; every action is recorded in `calls` ("HeatsAdded",
// "SaveTimeInDatabase 7 1 ..."). In front of a real host (`passTo`, such as
// the main window's) it answers with that host's answers and passes every
// action on after recording it.
class RecordingEditorHost final : public TEditorHost {
public:
    explicit RecordingEditorHost(TEditorHost* passTo = nullptr)
        : passTo_(passTo)
    {
        // From here on the installed host is this object, so it must be created before the code
        // under test asks for a host.
        InstallEditorHost(this);
    }
    // Leaves no host installed, not even passTo_; code that needs one afterwards has to install it
    // again.
    ~RecordingEditorHost() override { InstallEditorHost(nullptr); }
    // The installed pointer is the address of this one object, and a copy going out of scope would
    // uninstall the host while the first is still in use.
    RecordingEditorHost(const RecordingEditorHost&) = delete;
    RecordingEditorHost& operator=(const RecordingEditorHost&) = delete;

    // With a real host behind it the fields serve no purpose: setting connectionName then changes
    // nothing.
    QString ConnectionName() const override { return passTo_ ? passTo_->ConnectionName() : connectionName; }
    QString LanguageFileName() const override { return passTo_ ? passTo_->LanguageFileName() : languageFileName; }
    TControllerState ControllerState() const override
    {
        return passTo_ ? passTo_->ControllerState() : controllerState;
    }
    void Log(const QString& line) override
    {
        // Log lines have a list of their own and do not appear among the calls.
        log << line;
        if (passTo_)
            passTo_->Log(line);
    }
    // Null unless the test sets a runner or passes on to a host that has one.
    TSqlRunner* Sql() override { return passTo_ ? passTo_->Sql() : sql; }
    // An index that was not filled gives an empty string.
    QString Text(int index) const override { return passTo_ ? passTo_->Text(index) : texts.value(index); }
    void InsertNewMeet() override { act(QStringLiteral("InsertNewMeet"), &TEditorHost::InsertNewMeet); }
    void InsertNewSession() override { act(QStringLiteral("InsertNewSession"), &TEditorHost::InsertNewSession); }
    void InsertNewHeat() override { act(QStringLiteral("InsertNewHeat"), &TEditorHost::InsertNewHeat); }
    void CancelMainHeat() override { act(QStringLiteral("CancelMainHeat"), &TEditorHost::CancelMainHeat); }
    void HeatsAdded() override { act(QStringLiteral("HeatsAdded"), &TEditorHost::HeatsAdded); }
    void WarningBeep() override { act(QStringLiteral("WarningBeep"), &TEditorHost::WarningBeep); }
    bool SaveTimeInDatabase(int laneId, int relayNr, int dayTime, char channel, char side, char invers,
                            char status) override
    {
        // Lane id 7, relay 1, time 312000 and the characters A, T, N, V give "SaveTimeInDatabase 7
        // 1 312000 A T N V".
        calls << QStringLiteral("SaveTimeInDatabase %1 %2 %3 %4 %5 %6 %7")
                     .arg(laneId)
                     .arg(relayNr)
                     .arg(dayTime)
                     .arg(QLatin1Char(channel))
                     .arg(QLatin1Char(side))
                     .arg(QLatin1Char(invers))
                     .arg(QLatin1Char(status));
        // Runs between the recording and the real host. It returns nothing, so it cannot change
        // the answer: that comes from the real host, or is true when there is none.
        if (onSaveTime)
            onSaveTime(laneId, relayNr, dayTime, channel, side, invers, status);
        return passTo_ ? passTo_->SaveTimeInDatabase(laneId, relayNr, dayTime, channel, side, invers, status) : true;
    }

    QString connectionName;
    QString languageFileName;
    TControllerState controllerState = TControllerState::Undefined;
    TSqlRunner* sql = nullptr;
    QMap<int, QString> texts;
    QStringList log;
    QStringList calls;
    // What a real store would do with a new time, when a test needs it.
    std::function<void(int laneId, int relayNr, int dayTime, char channel, char side, char invers, char status)>
        onSaveTime;

private:
    // Calling through the member pointer is still a virtual call, so the real host's own override
    // runs. Nothing ties the text to the method: a new action must name the same one in both
    // arguments.
    void act(const QString& call, void (TEditorHost::*then)())
    {
        calls << call;
        if (passTo_)
            (passTo_->*then)();
    }

    // Not owned; it must live at least as long as calls can reach this recorder.
    TEditorHost* passTo_;
};

// One fake of each, owned here; neighbours() hands them to a plain class.
struct RecordingNeighbours {
    RecordingConsoleLink console;
    RecordingRaceControl race;
    RecordingDisplayOutputs displays;
    RecordingBoardDriver boards;
    RecordingRecordsAndClassification results;
    RecordingSplashRequests splash;
    RecordingLevelEditors editors;
    RecordingCurrentMessages messages;

    // The order in the braces is the order in which TNeighbours takes its parts. This struct stays
    // the owner of the fakes, so it must outlive whatever works with them.
    TNeighbours neighbours() { return { console, race, displays, boards, results, splash, editors, messages }; }
};

// One fake of each put into the main window's slots (which own them), and a
// recording driver added to its board hub, before the navigation is
// connected; the pointers stay valid as long as the window.
// KeepLevelEditors leaves the window its own level editors (editors stays null).
struct InstalledNeighbours {
    // KeepLevelEditors is for tests in which the window's real editors should open.
    enum Keep { KeepNothing, KeepLevelEditors };

    RecordingConsoleLink* console = nullptr;
    RecordingRaceControl* race = nullptr;
    RecordingDisplayOutputs* displays = nullptr;
    RecordingBoardDriver* boards = nullptr;
    RecordingRecordsAndClassification* results = nullptr;
    RecordingSplashRequests* splash = nullptr;
    RecordingLevelEditors* editors = nullptr;
    RecordingCurrentMessages* messages = nullptr;

    // A template, so it fits any window class that has slots of these names and a board hub.
    template <class Window>
    static InstalledNeighbours into(Window& window, Keep keep = KeepNothing)
    {
        InstalledNeighbours fakes;
        // Filling a slot gives up the part it held before. Anything that had already taken hold of
        // the old part would be left with a dead one, which is why this has to come before the
        // navigation is connected.
        window.ConsoleLink = own(fakes.console);
        window.RaceControl = own(fakes.race);
        window.DisplayOutputs = own(fakes.displays);
        // Added to the hub rather than put in place of it, so boards already there go on receiving
        // events. The hub takes ownership, and the address of the driver it answers is kept.
        fakes.boards = &window.Boards->Add(std::make_unique<RecordingBoardDriver>());
        window.RecordsAndClassification = own(fakes.results);
        window.SplashRequests = own(fakes.splash);
        // When the window keeps its own, editors remains null and a test must not reach through
        // it.
        if (keep != KeepLevelEditors)
            window.LevelEditors = own(fakes.editors);
        window.CurrentMessages = own(fakes.messages);
        return fakes;
    }

private:
    template <class Fake>
    static std::unique_ptr<Fake> own(Fake*& raw)
    {
        // The type of the pointer field decides which fake is made. The raw address is taken
        // before the ownership moves on to the slot; moving a unique_ptr does not move the object,
        // so the address stays right.
        auto fake = std::make_unique<Fake>();
        raw = fake.get();
        return fake;
    }
};

// The finish cameras as race control and the console link tell them.
class RecordingCameras final : public TCameraNeighbour {
public:
    // Life ticks share the list with the other calls, so a test in which they keep coming should
    // look for its line rather than compare the whole list.
    void LifeTick(TTimeValue consoleTime) override { calls << QStringLiteral("LifeTick %1").arg(consoleTime); }
    void ClockSynchronised(TTimeValue time) override { calls << QStringLiteral("ClockSynchronised %1").arg(time); }
    void ConnectAll() override { calls << QStringLiteral("ConnectAll"); }
    void RaceStarted(TTimeValue startTime) override { calls << QStringLiteral("RaceStarted %1").arg(startTime); }
    void TouchMarked(const TCameraTouch& t) override
    {
        // The number after "of" is the touches of the event, not a count of lanes. Event 5, heat
        // 2, time 312000, touch 1, source A, lane 3 and 4 event touches end in "touch 1 A lane 3
        // of 4".
        calls << QStringLiteral("TouchMarked event %1 heat %2 time %3 touch %4 %5 lane %6 of %7")
                     .arg(t.EventNr)
                     .arg(t.HeatNr)
                     .arg(t.Time)
                     .arg(t.Touchnumber)
                     .arg(QLatin1Char(t.Source))
                     .arg(t.Lane)
                     .arg(t.EventTouches);
    }
    void NewCompetition(const QString& name) override { calls << QStringLiteral("NewCompetition ") + name; }
    void RecordOnceAll() override { calls << QStringLiteral("RecordOnceAll"); }

    QStringList calls;
};

// What the end of a heat hands on, in order.
struct RecordingHandOver final : THeatHandOver {
    // The four steps write short tags into one list, so a test can check which of them ran and in
    // what order; event 12 and heat 34 give "Splash 12 34".
    void AnnounceToSplash(int lenEventId, int lenHeatId) override
    {
        calls << QStringLiteral("Splash %1 %2").arg(lenEventId).arg(lenHeatId);
    }
    void WriteHyTekResultFile() override { calls << QStringLiteral("HyTek"); }
    // The sender is dropped, so a test cannot tell from here who asked for the print.
    void PrintHeatOnConsolePrinter(QObject*) override { calls << QStringLiteral("K7"); }
    void PrintHeatReport() override { calls << QStringLiteral("Report"); }
    QStringList calls;
};

// The hand-held timer as the printer lines reach it.
struct RecordingHandTimer final : THandTimerLink {
    // Lines are kept as raw bytes, like those of RecordingConsoleLink, so the two lists can be
    // compared directly.
    void SendString(const QByteArray& line) override { lines << line; }
    QList<QByteArray> lines;
};

} // namespace testsupport

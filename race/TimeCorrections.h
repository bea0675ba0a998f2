#pragma once

#include "database/SqlRunner.h"
#include "foundations/TimeValue.h"
#include "foundations/ControllerState.h"
#include "foundations/LaneStatus.h"
#include "foundations/Runs.h"
#include "timing/TimeRecord.h"

#include <QByteArray>
#include <QString>

#include <functional>

class TConsoleLink;
class TRaceLane;
struct TSettings;

// The operator's corrections of a lane's times: the manual time in place of a
// touch-pad time, the undoing of it, a time changed in the times editor, and
// the impulses of the lane simulator. While the console link is operational a
// corrected time goes to the console, which reports it back as a time record;
// otherwise it is stored at once. The rows a correction replaces become
// invalid, so that each touch keeps one valid touch-pad time, and a valid
// time is never made invalid while nothing takes its place.

// The touch whose time the manual time replaces, and that manual time. A
// touch without a time to hand on keeps its times; touch 0: none to replace.
struct TManualReplacement {
    int touch = 0;
    TTimeValue time = NoRunTime;

    bool operator==(const TManualReplacement&) const = default;
};
TManualReplacement ChooseManualReplacement(const TRunLane& lane);

// One time changed in the times editor, as the editor hands it on. The row is
// invalid already; for a valid time it still holds its old values.
struct TTimeEdit {
    TTimeValue DayTime = 0;
    int TimeID = 0;
    bool Valid = false;
    char Channel = 'U';  // the row's channel code
    int LaneNr = 0;
    int LaneID = 0;
    int TouchCount = 0;  // the touch number the row gets
};

enum class TTimeEditRoute {
    Ignore,       // a channel code that is no time of a lane: nothing at all
    Console,      // the "IDT" line goes to the console, which reports the time back
    Database,     // the row becomes valid with the new values
    KeepInvalid,  // an invalid time: the editor has stored it already
};

struct TTimeEditDecision {
    TTimeEditRoute route = TTimeEditRoute::Ignore;
    QByteArray line;  // the console line of the Console route
};

// Where a changed time goes. sideLetter is 'T' for a row of the turn end,
// else 'S'; eventTouches the touches of the event.
TTimeEditDecision DecideTimeEdit(const TTimeEdit& edit, char sideLetter, bool consoleOperational,
                                 TControllerState raceState, int eventTouches);

// Whether a simulated impulse of a lane is taken: only in a started heat
// that is not finished, and only for a touch the event has.
bool SimulatedTimeTaken(const TRuns& runs, const TTimeRecord& record);

// What the corrections use around them. sql is null without an open database.
struct TCorrectionNeighbours {
    TRuns& runs;
    const TSettings& settings;
    TConsoleLink& console;
    TSqlRunner* sql;
    TControllerState raceState;
    // The lane boards are to get the heat result with the next stored time.
    bool& boardResultPending;
    std::function<void(const QString&)> log;
    // One time record through the time processing.
    std::function<void(const TTimeRecord&)> processTimes;
    // The lane's status back to none, on its panel and wherever it is shown.
    std::function<void(int lane)> clearLaneStatus;
    std::function<void()> updateLaneRanks;
    // The heat's lanes and run store loaded again from the stored times.
    std::function<void()> reloadHeat;
    // The boards: a lane's restored time, and the whole heat result.
    std::function<void(int lane)> showRestoredTime;
    std::function<void()> showHeatResult;
};

class TTimeCorrections {
public:
    explicit TTimeCorrections(TCorrectionNeighbours neighbours);

    // The manual time in place of the lane's missing or wrong touch-pad time,
    // sent from the end of the pool where the touch was made (TouchAtTurnEnd).
    void ReplaceWithManual(int lane, TRaceLane& panel, bool turnEndBus);
    // The touch-pad time that a replacement of the last touch made invalid comes back.
    void RestoreLastTime(int lane, TRaceLane& panel);
    // The operator has seen the lane's warnings.
    void TimeIsOk(int lane, TRaceLane& panel);
    void TouchesWarning();
    void DiffTimeWarning();
    // A time changed in the times editor.
    void TimeEdited(const TTimeEdit& edit);
    // An impulse of the lane simulator.
    void SimulatedTime(const TTimeRecord& record);

private:
    void replacementDone();
    // Every valid normal-trigger touch-pad and corrected row of a touch of the
    // lane becomes invalid, except the row keptId.
    void invalidateTouchRows(int lane, int touch, int keptId = 0);

    TCorrectionNeighbours n_;
};

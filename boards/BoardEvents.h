#pragma once

#include "foundations/TimeValue.h"
#include "foundations/LaneStatus.h"

#include <QList>
#include <QString>
#include <QStringList>

class TRaceLane;

// What happens in a meet that a board, the display library or the
// classification window may show: one plain value per happening, carrying
// what a board needs of it. Race control and the navigation raise them on the
// board hub (boards/BoardHub.h), which hands each to every driver.

// --- what the display software is told of the meet and the heat ------------------

// The heat with its meet, session and event.
struct TDisplayHeat {
    QString meetName;
    QString meetCity;
    QString meetNation;
    int meetDate = 0;  // year x 65536 + month x 256 + day
    int sessionNumber = 0;
    QString sessionName;
    QString eventNr;
    QString swimStyleName;
    int eventStart = 0;  // time of day
    int heatNumber = 0;
    QString heatName;
    QString heatFinal;
    int heatStart = 0;  // time of day
    int distance = 0;
    int touches = 0;
};

struct TDisplayMeet {
    QString name;
    QString city;
    QString nation;
    int date = 0;  // year x 65536 + month x 256 + day
};

// One lane's competitor or team: the eleven texts of the display library in
// their order (first name, last name, code, gender, nation, team name, class,
// club name, relay name, horse name, sponsor) and the packed birthday. An
// empty one has every text empty and date 0.
struct TDisplayCompetitor {
    QStringList texts;
    int date = 0;
};

// --- one lane as its panel shows it ------------------------------------------------

struct TBoardLane {
    int lane = 0;
    TTimeValue totalTime = kNoTime;
    int place = 0;  // the live place: 0 none, -1 the placeholder
    int touches = 0;
    bool finished = false;  // the lane has the touches of the event
    LaneStatus status = LaneStatus::None;
    bool enabled = true;

    // The lane has a result to show: a total time, no status, switched on.
    bool HasResult() const { return totalTime > 0 && status == LaneStatus::None && enabled; }
};

// What a lane's panel shows now; finished against the touches of the event.
TBoardLane BoardLaneOf(int lane, const TRaceLane& panel, int eventTouches);

// --- the navigation and the meet ---------------------------------------------------------

// Another heat became the current one; its lanes are loaded next.
struct THeatSelected {};

// The current heat, as its lanes are about to be loaded onto the panels.
struct THeatLoaded {
    TDisplayHeat heat;
    bool otherHeat = false;  // the event or the heat differs from the one loaded before
};

// The competitor or team a lane panel shows (an empty one for a lane without).
struct TLaneEntryShown {
    int lane = 0;
    TDisplayCompetitor competitor;
};

// Every lane panel of the current heat shows its entry.
struct TLanesLoaded {};

// The operator changed the current meet.
struct TMeetChanged {
    TDisplayMeet meet;
};

// --- the race -------------------------------------------------------------------------------

// A valid time reached a lane and its panel shows it.
struct TLaneTime {
    TBoardLane lane;
    // The panel's touch count changed with this time, or is 0.
    bool changed = false;
    // On rank-ordered boards ("Display mode" other than 0 and 2): the line of
    // this result, its place plus the shown lanes with the same place and
    // touches, less one; 0 when nothing goes there. On lane-ordered boards 0:
    // the lane shows on its own line.
    int rankLine = 0;
};

// The operator gave a lane a status (or took it back).
struct TLaneStatusChanged {
    TBoardLane lane;
    // The lane boards got the whole heat result instead (a heat ranked
    // follows), so the lane alone is not sent to the display software.
    bool heatResultShown = false;
};

// The operator changed a lane's touch count; its panel still shows the old one.
struct TLaneTouchesChanged {
    TBoardLane lane;
    int newTouches = 0;
};

// A lane was switched on or off.
struct TLaneSwitched {
    TBoardLane lane;
    int runTouches = 0;  // the touches the run store holds for the lane
};

// A corrected time changed a lane of the running heat.
struct TCorrectedTime {
    TBoardLane lane;
    int touch = 0;
};

// The running time, each tick of the running-time clock.
struct TRunningTime {
    enum class Phase { Running, Ready, Stopped };
    Phase phase = Phase::Stopped;
    TTimeValue time = kNoTime;  // the run time while running
    int leaderTouches = 0;       // the most touches of any lane while running
    QString text;                // the running time as the main window shows it
};

// The race state became running.
struct TRaceRunning {};

// A valid start began the heat: the run was reset and its clock runs from startTime.
struct TRaceStarted {
    TTimeValue startTime = kNoTime;
};

// The program stopped the race itself (no console to report it).
struct TRaceStopped {};

// A heat's ranked result is to be shown: after its end, or again after a
// change to a finished heat's times, touches or statuses.
struct THeatRanked {
    int heatId = 0;
    bool endOfHeat = false;
};

// The run was cleared for a new start.
struct TRunReset {};

// A lane lost its competitor or team while the console link runs.
struct TLaneEntryCleared {
    int lane = 0;
};

// Splash sent the names of a lane's entry anew while the console link runs.
struct TLaneNamesRenewed {
    int lane = 0;
};

// A lane's time beat a record of one of the three record lists.
struct TNewRecord {
    int lane = 0;
    int recordIndex = 0;
};

// --- the outputs themselves --------------------------------------------------------------

// Every board and display is to go blank.
struct TBoardsCleared {
    bool consoleOperational = false;
    // The lane boards' reactivation runs: the display library keeps what it shows.
    bool displayLibraryHeld = false;
};

// The time of day for the day-time board.
struct TDayTime {
    TTimeValue time = kNoTime;
};

// The operator restored a lane's last touch-pad time after the race: its
// panel shows the restored total and lap.
struct TLaneTimeRestored {
    TBoardLane lane;
};

// In the lane-ordered display modes the heat push reached the lane boards:
// the serial boards clear lanes 3 to "Number of Lanes" and show the event
// (its absolute number) and the heat on their line 2.
struct THeatPushedToBoards {
    int eventNr = 0;
    int heatNr = 0;
};
// A lane's start reaction (at the start) or take-over time (at a relay
// exchange after touch n) came from its start block.
struct TStartDifference {
    int lane = 0;
    int touch = 0;  // 0 the start, n the exchange after touch n
    TTimeValue difference = 0;
    bool turnEnd = false;        // the turn end's block
    bool shownOnBoards = false;  // "Display reaction time" lets the boards show it
    bool backstroke = false;     // started in the water: the lane boards show it themselves
    int displayMs = 0;           // how long the boards keep it
    bool raceRunning = false;
};

// A time moved the live places: these shown lanes now have another place
// than before it. The lane whose own time moved them is told by its own
// event (a lane time or a corrected time) and is not among them.
struct TPlacesChanged {
    QList<TBoardLane> lanes;
};


#pragma once

#include "database/NavLevel.h"

// What the main window does after one of its level editors (meet, session,
// event, heat) closed: a plain function of how the editor ended; the editor
// session applies the result to the window's tables and the navigation.

// How an editor ended, read when it closed.
struct TEditEnd {
    bool accepted = false;     // OK, not Cancel
    bool heatRunning = false;  // a heat runs now
    int startId = 0;           // the window's row of the level when the editor opened
    int endId = 0;             // the editor's row when it closed; 0 none
    // The meet: the window's meet table holds another number of rows (a meet added in the editor).
    bool rowsChanged = false;
    // The session: the edited session's course differs from the one it had.
    bool courseChanged = false;
    // The event: the window shows the edited event and its distance or relay count differs from the editor's.
    bool measureChanged = false;
};

// How the window's table of the edited level is brought in line.
enum class TLevelUpdate {
    None,         // left as it is
    Refresh,      // read again, the window staying on its rows
    Requery,      // read again from the first row, the window returned to its rows
    MoveTo,       // read again and moved to the editor's row
    FindOrMoveTo  // moved to the editor's row; read again first only when it is not there
};

// How the lanes table is read again when the loaded heat is loaded anew.
enum class TLanesRead { None, Refresh, Requery };

// The window's steps after the editor, in this order: the level's table, the
// loaded heat, the refusal, the boards.
struct TAfterEdit {
    TLevelUpdate level = TLevelUpdate::None;
    // The level's row is then taken up as a new selection: everything below it is loaded again.
    bool forgetRow = false;
    // The loaded heat is forgotten and the lanes table read again (None: the heat stays loaded).
    TLanesRead lanes = TLanesRead::None;
    // The text shown with OK only, its caption the text after it; -1 none.
    int refusal = -1;
    // The meet the window then shows goes to the boards.
    bool meetToBoards = false;

    bool operator==(const TAfterEdit&) const = default;
};

// The window's texts of the refusals while a heat runs (caption: the next index).
enum TEditRefusal : int {
    CourseRunningRefusal = 108,
    EventRunningRefusal = 110,
    MeetRunningRefusal = 118,
    SessionRunningRefusal = 120,
};

// While a heat runs the window does not follow an editor to another meet,
// session or heat, nor takes up an event's data, and says so for the meet, the
// session, a changed course and the event. A Cancel only refreshes the level.
TAfterEdit DecideAfterEdit(TNavLevel level, const TEditEnd& end);

#pragma once

#include "database/NavLevel.h"
#include "foundations/ControllerState.h"

#include <QString>

#include <vector>

class TMainTexts;
struct TDisplayMeet;

namespace platform {
class DataSet;
}

// The data editors the main window opens on its current rows.
enum class TEditorKind { Meet, Session, Event, AgeGroup, Heat };

// An editor's tables in the order a session opens them: the lists it looks
// values up in, its meet, session and event (those it has), then the edited
// table. They are closed in the reverse order.
struct TEditorTables {
    std::vector<platform::DataSet*> lookups {};
    platform::DataSet* meet = nullptr;
    platform::DataSet* session = nullptr;
    platform::DataSet* event = nullptr;
    // The edited table; null while the editor is not made.
    platform::DataSet* edited = nullptr;
};

// What an editor may do while it is shown; the age-group editor takes none of it.
struct TEditorSetup {
    // The navigator's insert and delete buttons; hidden while a heat runs.
    bool insertAndDelete = true;
    // The session or event of the running heat, whose course, distance and
    // relay count stay as they are; 0 none.
    int runningId = 0;
    // The event editor asks at once how many heats the event gets.
    bool addHeatsOnShow = false;
};

// What an editor session sees of the editors and the main window, as plain
// values: the editors' tables, the modal showing and how it ended, the
// refusals, the race state, the log, and the navigation's reload calls.
class TEditorSessionView {
public:
    virtual ~TEditorSessionView() = default;

    virtual TEditorTables EditorTables(TEditorKind kind) = 0;
    // Sets the editor up and shows it modally; true when it ended with OK.
    virtual bool ShowEditor(TEditorKind kind, const TEditorSetup& setup) = 0;
    // A message box with OK only.
    virtual void ShowRefusal(const QString& text, const QString& caption) = 0;

    virtual const TMainTexts& Texts() const = 0;
    virtual void Log(const QString& line) = 0;
    virtual TControllerState ControllerState() const = 0;

    // The navigation takes up the row of a level, or the lanes, as after a
    // change of its table.
    virtual void LevelChanged(TNavLevel level) = 0;
    virtual void LanesChanged() = 0;
    // The level's row is treated as a new selection at its next change.
    virtual void ForgetCurrentId(TNavLevel level) = 0;
    // The heat is loaded again at the lanes' next change.
    virtual void ForgetLoadedHeat() = 0;
    // The meet the window shows, for the boards and the display library.
    virtual void ShowMeetOnBoards(const TDisplayMeet& meet) = 0;
};

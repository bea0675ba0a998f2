#pragma once

#include "database/NavLevel.h"
#include "database/navigation/EditorSessionRules.h"
#include "database/navigation/EditorSessionView.h"

#include <memory>

class CompetitionDatabase;

namespace platform {
class DataSet;
}

// The data editors as the main window opens them on its current rows, without
// a widget: a session opens the editor's tables and formats their fields,
// positions them on the window's rows, sets up what the editor may do while a
// heat runs, shows it modally, and afterwards brings the window's tables and
// the navigation in line with what was changed (DecideAfterEdit), or refuses
// to, and closes the tables again. Every session is logged with the window's
// row before and after it ("Start Edit Meet: 4" ... "End Edit Meet: 5"); a
// failed locate is logged and the session goes on. It sees the editors and the
// window through its view; TForm1's edit handlers forward here.
class TEditorSessions {
public:
    // The view is the window with its editors as the sessions see them; the object keeps it.
    TEditorSessions(std::unique_ptr<TEditorSessionView> view, CompetitionDatabase& database);
    ~TEditorSessions();

    // One session of the editor on the window's current row; nothing while the
    // editor is not made. With addHeatsOnShow the event editor asks at once how
    // many heats the event gets.
    void Edit(TEditorKind kind, bool addHeatsOnShow = false);

    // The window's heat table read again after heats were added behind it; the
    // window stays on its rows.
    void HeatsAdded();

private:
    platform::DataSet& WindowTable(TEditorKind kind) const;
    platform::DataSet& WindowTable(TNavLevel level) const;
    bool HeatRunning() const;
    void OpenOnWindowRows(TEditorKind kind, const TEditorTables& tables, int startId);
    void LocateOrLog(platform::DataSet& table, int id, const QString& name);
    void Apply(TNavLevel level, const TAfterEdit& after, int editorRow);
    void FollowLevels(TNavLevel from);
    void ReloadKeepingRows(TNavLevel level, bool requery, bool forget);
    void RequeryAndLocate(TNavLevel level, int id);
    void LogLocateFailure(TNavLevel level, int id);
    void ShowMeetOnBoards();

    std::unique_ptr<TEditorSessionView> view_;
    CompetitionDatabase& database_;
};

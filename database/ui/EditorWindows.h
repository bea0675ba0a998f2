#pragma once

#include "database/navigation/EditorSessionView.h"

#include <array>
#include <memory>

class TRecord;

// The data editors the main window opens (EditMeet, EditSession, EditEvent,
// EditAgeGroup, EditHeat), as their sessions see them.

// The editor's tables; none while the editor is not made.
TEditorTables EditorWindowTables(TEditorKind kind);

// Sets the editor up and shows it modally; true when it ended with OK. The
// event editor shows the current records of lists 0 to 2 (those there are).
bool ShowEditorWindow(TEditorKind kind, const TEditorSetup& setup,
    const std::array<std::unique_ptr<TRecord>, 3>& currentRecords);

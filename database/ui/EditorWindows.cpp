/*
 * Maps an editor kind to its global editor form, hands out pointers to that form's tables, and
 * runs the form as a modal dialog. The form pointers are read afresh on each call, so a form made
 * later is found without registering it. The tables belong to the form, so the returned pointers
 * last no longer than it does.
 */
#include "database/ui/EditorWindows.h"

#include "database/ui/EditAgeGroupUnit.h"
#include "database/ui/EditEventUnit.h"
#include "database/ui/EditHeatUnit.h"
#include "database/ui/EditMeetUnit.h"
#include "database/ui/EditSessionUnit.h"
#include "foundations/Record.h"

namespace {

// Gives null both for a kind whose form is not made and for a value outside the enumeration, so
// callers need one test for both.
TDataEditor* editorOf(TEditorKind kind)
{
    switch (kind) {
    case TEditorKind::Meet:
        return EditMeet;
    case TEditorKind::Session:
        return EditSession;
    case TEditorKind::Event:
        return EditEvent;
    case TEditorKind::AgeGroup:
        return EditAgeGroup;
    case TEditorKind::Heat:
        return EditHeat;
    }
    return nullptr;
}

} // namespace

TEditorTables EditorWindowTables(TEditorKind kind)
{
    TEditorTables tables;
    switch (kind) {
    case TEditorKind::Meet:
        if (EditMeet)
            tables.lookups = { &EditMeet->CountryADOTable, &EditMeet->NationADOTable };
        break;
    case TEditorKind::Session:
        if (EditSession)
            tables.meet = &EditSession->MeetADOTable;
        break;
    case TEditorKind::Event:
        if (EditEvent) {
            tables.lookups = { &EditEvent->CurrencyADOTable, &EditEvent->AgeGroupADOTable };
            tables.meet = &EditEvent->MeetADOTable;
            tables.session = &EditEvent->SessionADOTable;
        }
        break;
    case TEditorKind::AgeGroup:
        if (EditAgeGroup)
            tables.event = &EditAgeGroup->EventADOTable;
        break;
    case TEditorKind::Heat:
        if (EditHeat)
            tables.event = &EditHeat->EventADOTable;
        break;
    }
    // The edited table sits in the shared base class, so one line serves all the kinds.
    if (TDataEditor* editor = editorOf(kind))
        tables.edited = &editor->ADOTable1;
    return tables;
}

bool ShowEditorWindow(TEditorKind kind, const TEditorSetup& setup,
    const std::array<std::unique_ptr<TRecord>, 3>& currentRecords)
{
    TDataEditor* editor = editorOf(kind);
    if (!editor)
        return false;
    // Needs no null test: editorOf returned this same pointer, found non-null above.
    if (kind == TEditorKind::Session)
        EditSession->RunningSessionID = setup.runningId;
    if (kind == TEditorKind::Event) {
        EditEvent->RunningEventID = setup.runningId;
        // Cleared by the editor itself when it is shown.
        if (setup.addHeatsOnShow)
            EditEvent->AddHeatsOnShow = true;
        // A null entry skips its list, which then keeps what it showed.
        for (int n = 0; n < 3; ++n) {
            if (const auto& record = currentRecords[static_cast<std::size_t>(n)])
                EditEvent->ShowRecords(n, *record);
        }
    }
    // Both buttons are set on each showing, on or off, because the form is reused and would keep
    // the state of the previous one.
    if (kind != TEditorKind::AgeGroup) {
        editor->DBNavigator->setButtonVisible(platform::TDBNavigator::Insert, setup.insertAndDelete);
        editor->DBNavigator->setButtonVisible(platform::TDBNavigator::Delete, setup.insertAndDelete);
    }
    return editor->exec() == QDialog::Accepted;
}

// The main window's side of the time corrections: what they work on, and the
// times editor, whose changes come back as OnTimeEditChanged.
#include "shell/MainWindowTimeCorrections.h"

#include "boards/BoardHub.h"
#include "database/CompetitionDatabase.h"
#include "database/ui/EditTimesUnit.h"
#include "race/LaneUnit.h"
#include "race/RaceController.h"
#include "shell/Unit1.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

// The entry "Start" of the editor's source filter.
constexpr int StartSourceEntry = 3;

// The editor opened with the window's precision and its changes wired to the
// window (also after a change of language has created it anew).
TEditTimes* preparedTimesEditor(TForm1& form, int laneNr, int laneId)
{
    // Null tells the callers that there is no editor to open; both test for it.
    if (!EditTimes)
        return nullptr;
    // One editor window serves all lanes, so lane number and id must be set before each opening,
    // or it would still hold those of the last lane.
    EditTimes->SetPrecision(4);
    EditTimes->SetLaneNr(laneNr);
    EditTimes->SetLaneID(laneId);
    form.ConnectTimesEditor();
    return EditTimes;
}

} // namespace

// Accepts 0 to RunLaneCount - 1 and gives null for anything else, such as -1. A lane in range can
// also have no panel, so callers must test the result.
TLane* LanePanelOf(const TForm1& form, int laneNr)
{
    return laneNr >= 0 && laneNr < RunLaneCount ? form.LanePanels[static_cast<size_t>(laneNr)] : nullptr;
}

// Built anew for each correction, so it gets the database and race state of that moment. Its
// callbacks hold the form by reference. ConsoleLink is dereferenced here and must already exist.
TTimeCorrections TimeCorrectionsOf(TForm1& form)
{
    // A closed database counts as none: the corrections then get a null runner.
    TSqlRunner* sql = form.Database && form.Database->isOpen() ? form.Database.get() : nullptr;
    return TTimeCorrections({
        form.Runs,
        form.Settings,
        *form.ConsoleLink,
        sql,
        form.ControllerState,
        form.Race().LumarResultPending,
        [&form](const QString& line) { form.DebugLog(line); },
        [&form](const TTimeRecord& r) { form.ProcessTimes(r.Lane, r.Channel, r.Source, r.Touchnumber, r.Valid, r.Time); },
        [&form](int lane) {
            // The status change is announced even for a lane without a panel; the handler then
            // receives null and has the lane number to go by.
            TLane* panel = LanePanelOf(form, lane);
            if (panel)
                panel->SetStatus(LaneStatus::None);
            form.OnLaneStatusChanged(panel, lane, LaneStatus::None);
        },
        [&form] { form.UpdateLaneRanks(); },
        [&form] {
            // Set before the call, so that the handler already finds the request to reload.
            form.ReloadLanes = true;
            form.LanesDataSourceDataChange(&form, QString());
        },
        [&form](int lane) {
            // BoardLaneOf needs a real panel, so a lane without one is not announced to the
            // boards.
            if (const TLane* panel = LanePanelOf(form, lane))
                form.Boards->LaneTimeRestored({ BoardLaneOf(lane, *panel, form.Runs.Touches) });
        },
        [&form] { form.Boards->HeatRanked({ form.Runs.HeatID, false }); },
    });
}

void TForm1::OnTimeEditChanged(QObject*, TTimeValue DayTime, int TimeID, bool Valid, bool, char Channel, int LaneNr,
                               int LaneID, int TouchCount)
{
    // The sender and the former validity are dropped; the correction works from the new values
    // alone.
    TimeCorrectionsOf(*this).TimeEdited({ DayTime, TimeID, Valid, Channel, LaneNr, LaneID, TouchCount });
}

void TForm1::ConnectTimesEditor()
{
    // Assigning replaces the earlier handler, so connecting before every opening never makes one
    // edit count twice.
    if (EditTimes)
        EditTimes->OnTimeChanged = [this](QObject* sender, TTimeValue dayTime, int timeId, bool valid, bool wasValid,
                                          char channel, int laneNr, int laneId, int touchCount) {
            OnTimeEditChanged(sender, dayTime, timeId, valid, wasValid, channel, laneNr, laneId, touchCount);
        };
}

void ShowLaneTimesEditor(TForm1& form, int laneNr)
{
    form.DebugLog(QStringLiteral("Edit Times Event on Lane: ") + QString::number(laneNr));
    // A lane without a panel still opens the editor, with lane id 0.
    const TLane* panel = LanePanelOf(form, laneNr);
    if (TEditTimes* editor = preparedTimesEditor(form, laneNr, panel ? panel->GetLaneID() : 0))
        editor->exec();
}

void ShowStartTimeEditor(TForm1& form)
{
    form.DebugLog(QStringLiteral("Edit Starttime"));
    if (!form.Database || !form.Database->isOpen())
        return;
    platform::DataSet& lanes = form.Database->LanesADOTable;
    // The fields are read only if the Lanes table is open and has a row; otherwise the editor gets
    // 0 for both number and id.
    const bool onLane = lanes.isActive() && !lanes.isEmpty();
    TEditTimes* editor = preparedTimesEditor(form, onLane ? lanes.field(QStringLiteral("LaneNr")).asInteger() : 0,
                                             onLane ? lanes.field(QStringLiteral("ID")).asInteger() : 0);
    // The relay filter is switched off and the source filter set to the start entry before exec,
    // which blocks until the editor closes. StartSourceEntry is a position, so it must follow the
    // order of SourceCB's entries.
    if (editor) {
        editor->FilterLastRelayCB->setChecked(false);
        editor->FilterSourceCB->setChecked(true);
        editor->SourceCB->setCurrentIndex(StartSourceEntry);
        editor->exec();
    }
    // Runs after the editor has closed, so the Times table shows what was changed there. A table
    // that is not open is left closed.
    if (form.Database->TimesADOTable.isActive())
        form.Database->TimesADOTable.requery();
}

// The main window's current records (results/CurrentRecords.h) on its lane
// panels and record label, and the announcement of a new record.
#include "shell/Unit1.h"

#include "boards/BoardHub.h"
#include "platform/BeepService.h"
#include "race/LaneUnit.h"
#include "results/ClassFormUnit.h"
#include "results/CurrentRecords.h"
#include "shell/MainWindowRecordsAndClassification.h"

#include "database/ui/EditRecordListsUnit.h"
#include "foundations/Constants.h"

#include <QComboBox>
#include <QLabel>

namespace {

// The lane panels and the record label of the window.
class TWindowRecordsView final : public TRecordsView {
public:
    explicit TWindowRecordsView(TForm1& form)
        : form_(form)
    {
    }
    void ShowLaneRecord(int slot, const TRecord& record) override
    {
        // Every existing panel gets the same record for the slot; empty panel slots are passed
        // over.
        for (TLane* lane : form_.LanePanels)
            if (lane)
                lane->SetRecord(slot, record);
    }
    void ShowRecordLabel(const TRecordLabelTexts& texts) override
    {
        if (!form_.RecordL)
            return;
        form_.RecordL->setText(texts.caption);
        form_.RecordL->setToolTip(texts.hint);
    }

private:
    TForm1& form_;
};

// The record-list editor as the choice of the lists uses it.
class TRecordListsEditor final : public TRecordListsDialog {
public:
    explicit TRecordListsEditor(TEditRecordListsForm& dialog)
        : dialog_(dialog)
    {
    }
    // The lists go in as the preset choice and are overwritten only when the dialog is accepted,
    // so a cancel leaves the caller's values alone.
    bool ChooseLists(const QStringList& names, std::array<QString, 3>& lists, platform::DataSet& records) override
    {
        for (QComboBox* list : {dialog_.RecordType0CB, dialog_.RecordType1CB, dialog_.RecordType2CB}) {
            // The dialog outlives each call, so names from the last time are cleared first. The
            // presets are set after filling, because clearing a box also drops its selection.
            list->clear();
            list->addItems(names);
        }
        for (int n = 0; n < 3; ++n)
            dialog_.SetRecordType(n, lists[static_cast<size_t>(n)]);
        dialog_.SetRecordsDataSet(&records);
        const bool accepted = dialog_.exec() == QDialog::Accepted;
        if (accepted)
            for (int n = 0; n < 3; ++n)
                lists[static_cast<size_t>(n)] = dialog_.GetRecordType(n);
        // Taken back after either outcome, since the dialog lives on and must not keep pointing at
        // the caller's data set.
        dialog_.SetRecordsDataSet(nullptr);
        return accepted;
    }

private:
    TEditRecordListsForm& dialog_;
};

// The record-list editor, while it exists.
std::unique_ptr<TRecordListsDialog> recordListsDialog()
{
    // The result is null while there is no editor, and the caller hands that null on.
    return EditRecordListsForm ? std::make_unique<TRecordListsEditor>(*EditRecordListsForm) : nullptr;
}

// The current records on the window's database, settings, slots and panels.
TCurrentRecords currentRecordsOf(TForm1& form)
{
    // Built anew for each command, and it owns the view made here.
    return TCurrentRecords({
        form.Database.get(),
        form.Settings,
        form.Messages,
        form.CurrentRecords,
        std::make_unique<TWindowRecordsView>(form),
        form.Core().SettingWriter(),
        form.Core().Logger(),
    });
}

} // namespace

void TMainWindowRecordsAndClassification::LoadCurrentRecords()
{
    form_.LoadCurrentRecords();
}

void TForm1::LoadCurrentRecords() { currentRecordsOf(*this).Load(); }

void TForm1::OnNewRecordEvent(QObject*, int LaneNr, int RecordIndex)
{
    // An index outside the record slots is dropped before anything is shown or sounded.
    if (RecordIndex < 0 || RecordIndex >= static_cast<int>(CurrentRecords.size()))
        return;
    Boards->NewRecord({ LaneNr, RecordIndex });
    platform::beep(platform::BeepKind::Warning);
    // A slot may be empty; the message is then made from a default record.
    const TRecord* record = CurrentRecords[static_cast<size_t>(RecordIndex)].get();
    ShowMessageNB(NewRecordMessage(Messages[199], LaneNr, Messages[200], record ? *record : TRecord()));
}

// The temporary editor object lives to the end of this statement, so the raw pointer stays valid
// while the lists are chosen.
void TForm1::RecordLists1Click(QObject*) { currentRecordsOf(*this).ChooseLists(recordListsDialog().get()); }

void TForm1::ShowClassification1Click(QObject*)
{
    if (!ClassForm)
        return;
    // Set before showing, so the rows match the current number of lanes.
    ClassForm->SetRowCount(Settings.NumberOfLanes);
    ClassForm->show();
    // Brings the window to the front when it was already open behind others.
    ClassForm->raise();
}

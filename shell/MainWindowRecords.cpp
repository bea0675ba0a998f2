// The main window's current records: their look-up for the current event,
// the record label, and the announcement of a new record.
#include "shell/Unit1.h"

#include "boards/BoardHub.h"
#include "foundations/KeTools.h"
#include "platform/BeepService.h"
#include "platform/LocaleService.h"
#include "race/LaneUnit.h"
#include "results/ClassFormUnit.h"
#include "results/CurrentRecords.h"
#include "shell/MainWindowRecordsAndClassification.h"

#include "database/ui/EditRecordListsUnit.h"
#include "foundations/Constants.h"

#include <QComboBox>
#include <QLabel>
#include <QSqlDatabase>

void TMainWindowRecordsAndClassification::LoadCurrentRecords()
{
    form_.LoadCurrentRecords();
}

void TForm1::LoadCurrentRecords()
{
    try {
        if (!Database || !Database->isOpen() || !Database->connection().tables().contains(QStringLiteral("Records")))
            return;
        const CompetitionDatabase& db = *Database;
        TRecordEventKey key;
        key.course = db.SessionADOTable.fieldOrEmpty(QStringLiteral("Course")).asString();
        key.distance = static_cast<int>(db.EventADOTable.fieldOrEmpty(QStringLiteral("Distance")).asFloat());
        key.relayCount = db.EventADOTable.fieldOrEmpty(QStringLiteral("RelayCount")).asInteger();
        key.stroke = db.EventADOTable.fieldOrEmpty(QStringLiteral("Stroke")).asString();
        key.gender = db.EventADOTable.fieldOrEmpty(QStringLiteral("Gender")).asString();
        const std::array<TRecord, 3> records = LookUpCurrentRecords(
            [this](const QString& sql, const QVariantList& values) { return SendSQLQry(sql, values); },
            Settings.RecordList, key);

        for (size_t n = 0; n < records.size(); ++n) {
            if (!CurrentRecords[n])
                CurrentRecords[n] = std::make_unique<TRecord>();
            *CurrentRecords[n] = records[n];
            for (TLane* lane : LanePanels)
                if (lane)
                    lane->SetRecord(static_cast<int>(n), records[n]);
        }

        const platform::LocaleSeparators separators = platform::localeSeparators();
        const auto timeText = [&](int time) {
            return QString::fromLatin1(KeTools::FormatTimeMode(time, Settings.PrecisionRuntime, 0,
                                                               separators.timeSeparator.toLatin1(),
                                                               separators.decimalSeparator.toLatin1(), false,
                                                               Settings.TimeInSecondsMode));
        };
        const TRecordLabelTexts texts = RecordLabelTexts(records, timeText, Messages[201], Messages[202]);
        if (RecordL) {
            RecordL->setText(texts.caption);
            RecordL->setToolTip(texts.hint);
        }
    } catch (const std::exception&) {
        DebugLog(QStringLiteral("Maybe Records table missing"));
    }
}

void TForm1::OnNewRecordEvent(QObject*, int LaneNr, int RecordIndex)
{
    if (RecordIndex < 0 || RecordIndex >= static_cast<int>(CurrentRecords.size()))
        return;
    Boards->NewRecord({ LaneNr, RecordIndex });
    platform::beep(platform::BeepKind::Warning);
    const TRecord* record = CurrentRecords[static_cast<size_t>(RecordIndex)].get();
    ShowMessageNB(NewRecordMessage(Messages[199], LaneNr, Messages[200], record ? *record : TRecord()));
}

void TForm1::RecordLists1Click(QObject*)
{
    if (!EditRecordListsForm || !Database || !Database->isOpen())
        return;
    TEditRecordListsForm& dialog = *EditRecordListsForm;
    const QStringList names =
        RecordListNames([this](const QString& sql, const QVariantList& values) { return SendSQLQry(sql, values); });
    for (QComboBox* list : {dialog.RecordType0CB, dialog.RecordType1CB, dialog.RecordType2CB}) {
        list->clear();
        list->addItems(names);
    }
    for (int n = 0; n < 3; ++n)
        dialog.SetRecordType(n, Settings.RecordList[static_cast<size_t>(n)]);

    platform::DataSet& records = Database->RecordsADOTable;
    records.open();
    dialog.SetRecordsDataSet(&records);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted) {
        const QString keys[] = {kRecordList0, kRecordList1, kRecordList2};
        for (int n = 0; n < 3; ++n) {
            Settings.RecordList[static_cast<size_t>(n)] = dialog.GetRecordType(n);
            if (Tools)
                core_.Values().writeText(keys[n], Settings.RecordList[static_cast<size_t>(n)]);
        }
    }
    dialog.SetRecordsDataSet(nullptr);
    records.close();
    if (accepted)
        LoadCurrentRecords();
}

void TForm1::ShowClassification1Click(QObject*)
{
    if (!ClassForm)
        return;
    ClassForm->SetRowCount(Settings.NumberOfLanes);
    ClassForm->show();
    ClassForm->raise();
}

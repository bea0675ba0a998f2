/*
 * Finds the records that apply to the current event, one for each of the three chosen record
 * lists, and shows them. Load builds a key from the current session and event,
 * LookUpCurrentRecords queries each list with it, and the result is kept, handed to the view slot
 * by slot and summed up in one label for the fastest. ChooseLists lets the user change the lists
 * and then loads again. The slot number ties a list, its record and its setting together
 * throughout.
 */
#include "results/CurrentRecords.h"

#include "database/CompetitionDatabase.h"
#include "foundations/Constants.h"
#include "foundations/KeTools.h"
#include "foundations/MainTexts.h"
#include "platform/LocaleService.h"
#include "settings/Settings.h"

#include <QSqlDatabase>

namespace {

// A value may hold only a date; it then becomes midnight of that day. Null and unreadable values
// both end as zeroDate, so callers get a single form of no date.
QDateTime dateTimeOf(const platform::FieldValue& value)
{
    if (value.isNull())
        return TRecord::zeroDate();
    QDateTime dateTime = value.asDateTime();
    if (!dateTime.isValid() && value.asDate().isValid())
        dateTime = QDateTime(value.asDate(), QTime(0, 0));
    return dateTime.isValid() ? dateTime : TRecord::zeroDate();
}

} // namespace

TRecord RecordFromRow(const platform::RowSet& rows, int row)
{
    // A column the table lacks yields a default FieldValue, so the lookup does not depend on every
    // column being there.
    const auto field = [&](const char* name) {
        const int column = rows.fieldIndex(QString::fromLatin1(name));
        return column < 0 ? platform::FieldValue() : rows.value(row, column);
    };
    TRecord r;
    r.AgeMin = field("AgeMin").asInteger();
    r.AgeMax = field("AgeMax").asInteger();
    r.Course = field("Course").asString();
    r.Gender = field("Gender").asString();
    r.RecordListName = field("RecordListName").asString();
    r.RecordListNation = field("RecordListNation").asString();
    r.RecordListType = field("RecordListType").asString();
    r.RecordTime = field("Tarvelon").asInteger();
    r.Distance = field("Distance").asInteger();
    r.RelayCount = field("RelayCount").asInteger();
    r.Stroke = field("Stroke").asString();
    r.MeetCity = field("MeetCity").asString();
    r.MeetDate = dateTimeOf(field("MeetDate"));
    r.MeetName = field("MeetName").asString();
    r.MeetNation = field("MeetNation").asString();
    r.AthleteBirthdate = dateTimeOf(field("AthleteBirthdate"));
    r.AthleteFirstName = field("AthleteFirstName").asString();
    r.AthleteLastName = field("AthleteLastName").asString();
    r.AthleteGender = field("AthleteGender").asString();
    r.AthleteNation = field("AthleteNation").asString();
    r.ClubCode = field("ClubCode").asString();
    r.ClubNation = field("ClubNation").asString();
    r.ClubName = field("ClubName").asString();
    return r;
}

std::array<TRecord, 3> LookUpCurrentRecords(const TRecordQuery& query, const std::array<QString, 3>& lists,
                                            const TRecordEventKey& key)
{
    std::array<TRecord, 3> records;
    for (size_t n = 0; n < records.size(); ++n) {
        // An unused slot keeps its default record, so that the later slots keep their numbers.
        if (lists[n].isEmpty())
            continue;
        // Only the course is put in upper case; the other values go into the query as given.
        // Several rows may match, and ORDER BY ID makes the one with the lowest ID win.
        const platform::RowSet rows =
            query(QStringLiteral("SELECT * FROM Records WHERE RecordListName=? AND Course=? AND Distance=? AND "
                                 "RelayCount=? AND Stroke=? AND Gender=? ORDER BY ID"),
                  {lists[n], key.course.toUpper(), key.distance, key.relayCount, key.stroke, key.gender});
        if (!rows.isEmpty())
            records[n] = RecordFromRow(rows, 0);
    }
    return records;
}

// Returns -1 when no slot has both a time above 0 and a list name. With lists named, times 0,
// 250000 and 240000 give slot 2; with equal times the lower slot stays, since only a smaller time
// replaces it.
int FastestRecordSlot(const std::array<TRecord, 3>& records)
{
    int best = -1;
    for (size_t n = 0; n < records.size(); ++n) {
        const TRecord& r = records[n];
        if (r.RecordTime > 0 && !r.RecordListName.isEmpty() &&
            (best < 0 || r.RecordTime < records[static_cast<size_t>(best)].RecordTime))
            best = static_cast<int>(n);
    }
    return best;
}

TRecordLabelTexts RecordLabelTexts(const std::array<TRecord, 3>& records,
                                   const std::function<QString(int time)>& timeText, const QString& noRecord,
                                   const QString& noRecordHint)
{
    const int best = FastestRecordSlot(records);
    if (best < 0)
        return {noRecord, noRecordHint};
    const TRecord& r = records[static_cast<size_t>(best)];
    TRecordLabelTexts texts;
    texts.caption = (r.RecordListType.isEmpty() ? r.RecordListName : r.RecordListType) + QStringLiteral(": ") +
                    timeText(r.RecordTime);
    QStringList lines;
    // The hint has one line per slot, also for a slot without a record, so the line order matches
    // the slots.
    for (const TRecord& slot : records)
        lines << slot.RecordListName + QStringLiteral(": ") + timeText(slot.RecordTime);
    texts.hint = lines.join(QLatin1Char('\n'));
    return texts;
}

QString NewRecordMessage(const QString& onLane, int lane, const QString& forList, const TRecord& record)
{
    return onLane + QString::number(lane) + forList + record.RecordListName;
}

// GROUP BY leaves each list name once, however many records the list has.
QStringList RecordListNames(const TRecordQuery& query)
{
    const platform::RowSet rows =
        query(QStringLiteral("SELECT Records.RecordListName FROM Records GROUP BY Records.RecordListName"), {});
    QStringList names;
    for (int row = 0; row < rows.rowCount(); ++row)
        names << rows.value(row, 0).asString();
    return names;
}

TCurrentRecords::TCurrentRecords(Parts parts)
    : parts_(std::move(parts))
{
}

void TCurrentRecords::Load()
{
    try {
        CompetitionDatabase* db = parts_.database;
        // Without an open database or a Records table nothing changes: the kept records and the
        // view stay as they were.
        if (!db || !db->isOpen() || !db->connection().tables().contains(QStringLiteral("Records")))
            return;
        TRecordEventKey key;
        key.course = db->SessionADOTable.fieldOrEmpty(QStringLiteral("Course")).asString();
        // The conversion cuts off a fraction, as the key holds whole distances: 50.0 becomes 50.
        key.distance = static_cast<int>(db->EventADOTable.fieldOrEmpty(QStringLiteral("Distance")).asFloat());
        key.relayCount = db->EventADOTable.fieldOrEmpty(QStringLiteral("RelayCount")).asInteger();
        key.stroke = db->EventADOTable.fieldOrEmpty(QStringLiteral("Stroke")).asString();
        key.gender = db->EventADOTable.fieldOrEmpty(QStringLiteral("Gender")).asString();
        const std::array<TRecord, 3> records = LookUpCurrentRecords(
            [db](const QString& sql, const QVariantList& values) { return db->SendSQLQry(sql, values); },
            parts_.settings.RecordList, key);

        for (size_t n = 0; n < records.size(); ++n) {
            std::unique_ptr<TRecord>& slot = parts_.kept[n];
            // The object is made once and then overwritten, so a pointer to it stays valid across
            // loads.
            if (!slot)
                slot = std::make_unique<TRecord>();
            *slot = records[n];
            parts_.view->ShowLaneRecord(static_cast<int>(n), records[n]);
        }

        const platform::LocaleSeparators separators = platform::localeSeparators();
        const TSettings& settings = parts_.settings;
        const auto timeText = [&](int time) {
            return QString::fromLatin1(KeTools::FormatTimeMode(time, settings.PrecisionRuntime, 0,
                                                               separators.timeSeparator.toLatin1(),
                                                               separators.decimalSeparator.toLatin1(), false,
                                                               settings.TimeInSecondsMode));
        };
        parts_.view->ShowRecordLabel(RecordLabelTexts(records, timeText, parts_.texts[201], parts_.texts[202]));
    } catch (const std::exception&) {
        // A std::exception from the query or from a view call ends here as a log line; slots
        // stored before it keep their new records.
        parts_.log(QStringLiteral("Maybe Records table missing"));
    }
}

bool TCurrentRecords::ChooseLists(TRecordListsDialog* dialog)
{
    CompetitionDatabase* database = parts_.database;
    if (!dialog || !database || !database->isOpen())
        return false;
    const QStringList names = RecordListNames(
        [database](const QString& sql, const QVariantList& values) { return database->SendSQLQry(sql, values); });
    // The dialog works on a copy, so a dialog that is not accepted leaves the settings as they
    // are.
    std::array<QString, 3> lists = parts_.settings.RecordList;

    platform::DataSet& records = database->RecordsADOTable;
    // The data set is opened for the dialog's use and closed again before Load queries the table.
    records.open();
    const bool accepted = dialog->ChooseLists(names, lists, records);
    if (accepted) {
        const QString keys[] = {kRecordList0, kRecordList1, kRecordList2};
        for (size_t n = 0; n < lists.size(); ++n) {
            parts_.settings.RecordList[n] = lists[n];
            // The settings in memory change in either case; storing them is optional, as
            // storeSetting may be empty.
            if (parts_.storeSetting)
                parts_.storeSetting(keys[n], lists[n]);
        }
    }
    records.close();
    if (accepted)
        Load();
    return accepted;
}

#include "results/CurrentRecords.h"

namespace {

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
        if (lists[n].isEmpty())
            continue;
        const platform::RowSet rows =
            query(QStringLiteral("SELECT * FROM Records WHERE RecordListName=? AND Course=? AND Distance=? AND "
                                 "RelayCount=? AND Stroke=? AND Gender=? ORDER BY ID"),
                  {lists[n], key.course.toUpper(), key.distance, key.relayCount, key.stroke, key.gender});
        if (!rows.isEmpty())
            records[n] = RecordFromRow(rows, 0);
    }
    return records;
}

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
    for (const TRecord& slot : records)
        lines << slot.RecordListName + QStringLiteral(": ") + timeText(slot.RecordTime);
    texts.hint = lines.join(QLatin1Char('\n'));
    return texts;
}

QString NewRecordMessage(const QString& onLane, int lane, const QString& forList, const TRecord& record)
{
    return onLane + QString::number(lane) + forList + record.RecordListName;
}

QStringList RecordListNames(const TRecordQuery& query)
{
    const platform::RowSet rows =
        query(QStringLiteral("SELECT Records.RecordListName FROM Records GROUP BY Records.RecordListName"), {});
    QStringList names;
    for (int row = 0; row < rows.rowCount(); ++row)
        names << rows.value(row, 0).asString();
    return names;
}

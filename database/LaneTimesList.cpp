/*
 * Lists the stored times of one lane and turns a corrected value back into a time of day. Build
 * assembles a single SELECT from the filter and stores the heat's start in HeatStartTime;
 * TimeText, RunTimeText and Update then count from that value, so Build has to run before them for
 * the lane in LaneID. Update applies the reverse of TimeText: what was shown relative to the start
 * or to a touch is added to that same base again. Comparisons of times of day are wrapped at
 * midnight, in SQL for the time window and in SignedDayDifference for start blocks.
 */
#include "database/LaneTimesList.h"

#include "foundations/KeTools.h"

#include <QStringList>

namespace {

bool isStart(QChar channel)
{
    return channel == QLatin1Char('I') || channel == QLatin1Char('E');
}

// An empty text gives a null QChar, which equals none of the channel letters, so such a row falls
// through to the run-time branch in TimeText and Update.
QChar firstOf(const QString& text)
{
    return text.isEmpty() ? QChar() : text.at(0);
}

// The channels each entry of the source filter admits.
QString sourceCondition(int entry)
{
    switch (entry) {
    case SourceTouchpad:
        return QStringLiteral("T.Channel IN ('T','C')");
    case SourceManual:
        return QStringLiteral("T.Channel IN ('M','1','2','3')");
    case SourceBlock:
        return QStringLiteral("T.Channel = 'B'");
    case SourceStart:
        return QStringLiteral("T.Channel IN ('I','E')");
    case SourceAllButStart:
        return QStringLiteral("T.Channel IN ('T','C','M','1','2','3')");
    default:
        // An entry outside the list, such as -1, has no condition; Build tests for the empty text
        // and then adds nothing to the lane's conditions.
        return QString();
    }
}

// The time from the heat's start to a row, across midnight, in SQL.
const QString RunTimeSql = QStringLiteral("(((T.DayTime - ?) % 864000000) + 864000000) % 864000000");

} // namespace

TLaneTimesList::TLaneTimesList(TSqlRunner& sql, TSqlRunner& lookup)
    : sql_(sql)
    , lookup_(lookup)
{
}

int TLaneTimesList::HeatOfLane()
{
    return RowInt(sql_.Query(QStringLiteral("SELECT HeatID FROM Lanes WHERE ID = ?"), {LaneID}), 0, 0);
}

std::optional<TTimeValue> TLaneTimesList::TouchpadTime(int relayNr)
{
    const TSqlRows rows = lookup_.Query(QStringLiteral("SELECT DayTime FROM Times WHERE LaneID = ? AND RelayNr = ? "
                                                       "AND Channel IN ('T','C') AND Status = 'V' AND Invers = 'N' "
                                                       "ORDER BY ID LIMIT 1"),
                                        {LaneID, relayNr});
    // A row without a time of day counts as no touch, so that callers fall back to the plain value
    // instead of measuring from a meaningless base.
    if (rows.isEmpty() || RowIsNull(rows, 0, 0))
        return std::nullopt;
    return RowInt(rows, 0, 0);
}

// The result lies in [-half a day, half a day): a distance of exactly half a day comes out
// negative. For 1 h minus 23 h the remainder is -22 h, below -12 h, so a day is added and the
// answer is +2 h.
TTimeValue TLaneTimesList::SignedDayDifference(TTimeValue a, TTimeValue b)
{
    // The subtraction is done in 64 bits so that it cannot overflow. The remainder keeps the sign
    // of the difference and is less than a day in size, which is why a single shift below is
    // enough.
    qint64 d = (static_cast<qint64>(a) - b) % kTimeDay;
    if (d >= kTimeDay / 2)
        d -= kTimeDay;
    else if (d < -kTimeDay / 2)
        d += kTimeDay;
    return static_cast<TTimeValue>(d);
}

QString TLaneTimesList::RunTimeText(TTimeValue dayTime) const
{
    return QString::fromLatin1(
        KeTools::FormatTimeLocal(KeTools::DayTimeDiff(dayTime, HeatStartTime), Precision, Precision + 9));
}

// Starts read as time of day, start blocks as a signed difference and everything else as run time.
// Update has to choose its base by the same cases, or a value typed as shown would be stored as a
// different time.
QString TLaneTimesList::TimeText(const QString& channel, int relayNr, TTimeValue dayTime)
{
    const QChar c = firstOf(channel);
    const int width = Precision + 9;
    if (isStart(c))
        return QString::fromLatin1(KeTools::FormatTimeLocal(dayTime, Precision, width));
    // Differences are signed because a swimmer can leave the block before the start or before the
    // touch; an unsigned one would then read as almost a whole day.
    if (c == QLatin1Char('B')) {
        if (relayNr < 1)
            return QString::fromLatin1(
                KeTools::FormatTimeDiff(SignedDayDifference(dayTime, HeatStartTime), Precision, width));
        const std::optional<TTimeValue> touch = TouchpadTime(relayNr);
        // A take-off is measured from the valid touch-pad time with the same touch number. If
        // there is none, the time of day itself is shown.
        const TTimeValue shown = touch ? SignedDayDifference(dayTime, *touch) : dayTime;
        return QString::fromLatin1(KeTools::FormatTimeDiff(shown, Precision, width));
    }
    return RunTimeText(dayTime);
}

QList<TLaneTimeRow> TLaneTimesList::Build(const TTimesFilter& filter)
{
    // Inverse and invalid rows count towards the highest touch number too, as the query has no
    // condition on them. It is used only for the filter on the last two touches.
    const int highest =
        RowInt(sql_.Query(QStringLiteral("SELECT MAX(RelayNr) FROM Times WHERE LaneID = ?"), {LaneID}), 0, 0);
    const int heat = HeatOfLane();
    // The start may be stored on any lane of the heat, hence the join. Of several valid, normal
    // starts on side 'R' the one with the lowest id counts. It must be known before the time
    // window is bound and before the row texts are made.
    HeatStartTime = RowInt(sql_.Query(QStringLiteral("SELECT T.DayTime FROM Times T JOIN Lanes L ON T.LaneID = L.ID "
                                                     "WHERE L.HeatID = ? AND T.Channel IN ('I','E') AND T.Side = 'R' "
                                                     "AND T.Invers = 'N' AND T.Status = 'V' ORDER BY T.ID LIMIT 1"),
                                      {heat}),
                           0, 0);

    // Kept apart from the lane's own conditions because it is applied a second time to the starts
    // of the other lanes.
    QString validity;
    if (filter.ValidityFilter && (filter.ValidityEntry == 0 || filter.ValidityEntry == 1))
        validity = filter.ValidityEntry == 0 ? QStringLiteral("T.Status = 'V'") : QStringLiteral("T.Status = 'I'");

    // Conditions and values grow side by side: the placeholders are bound by position, so a
    // condition containing a question mark needs its values appended in the same order.
    QStringList own { QStringLiteral("T.LaneID = ?") };
    QVariantList ownValues { LaneID };
    if (!filter.ShowInverse)
        own << QStringLiteral("T.Invers = 'N'");
    if (filter.TimeWindow) {
        // RunTimeSql holds a placeholder of its own, so the start is bound once before each bound.
        // With a start at 863990000 and a row at 5000 the remainder is -863985000; adding a day
        // gives 15000, and the last modulo brings results of a day or more back into range.
        own << RunTimeSql + QStringLiteral(" > ?") << RunTimeSql + QStringLiteral(" < ?");
        ownValues << HeatStartTime << filter.From << HeatStartTime << filter.To;
    }
    if (filter.LastTwoTouches) {
        own << QStringLiteral("T.RelayNr >= ?");
        // With touch 8 as the highest, touches 7 and 8 remain.
        ownValues << highest - 1;
    }
    if (filter.SourceFilter && !sourceCondition(filter.SourceEntry).isEmpty())
        own << sourceCondition(filter.SourceEntry);
    if (!validity.isEmpty())
        own << validity;

    QString heatRows = QLatin1Char('(') + own.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    QVariantList values { heat };
    values << ownValues;
    // Starts on the other lanes of the heat join through OR, so the lane's window, touch and
    // inverse conditions do not apply to them; only the validity does. Excluding this lane keeps
    // its own starts subject to the full set of conditions.
    if (!filter.SourceFilter || filter.SourceEntry == SourceStart) {
        QStringList others { QStringLiteral("T.LaneID <> ?"), QStringLiteral("T.Channel IN ('I','E')") };
        if (!validity.isEmpty())
            others << validity;
        heatRows += QStringLiteral(" OR (") + others.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        values << LaneID;
    }
    QString statement = QStringLiteral("SELECT T.DayTime, T.RelayNr, T.Channel, T.Status, T.ID FROM Times T "
                                       "JOIN Lanes L ON T.LaneID = L.ID WHERE (L.HeatID = ? AND (")
                        + heatRows + QStringLiteral("))");
    // This OR stands outside the bracket with the heat, so it admits starts of every heat whatever
    // the other filters say.
    if (filter.OtherStarts)
        statement += QStringLiteral(" OR T.Channel IN ('I','E')");
    const QString order = filter.Ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    // The id settles equal times, in the same direction as the time, so that descending is the
    // exact reverse of ascending.
    statement += QStringLiteral(" ORDER BY T.DayTime") + order + QStringLiteral(", T.ID") + order;

    const TSqlRows rows = sql_.Query(statement, values);
    QList<TLaneTimeRow> list;
    for (int r = 0; r < rows.rowCount(); ++r) {
        TLaneTimeRow row;
        row.DayTime = RowInt(rows, r, 0);
        row.RelayNr = RowInt(rows, r, 1);
        row.Channel = RowText(rows, r, 2);
        row.Valid = RowText(rows, r, 3) == QLatin1String("V");
        row.ID = RowInt(rows, r, 4);
        row.Text = TimeText(row.Channel, row.RelayNr, row.DayTime);
        list << row;
    }
    return list;
}

std::optional<TTimeChange> TLaneTimesList::Update(const TSelectedTime& selected, TTimeValue typed, bool valid,
                                                  int touches)
{
    const QChar channel = firstOf(selected.Channel);
    TTimeValue dayTime = 0;
    // A start was shown as time of day and is taken as typed. A change-over block is added to its
    // touch, or taken as typed if the lane has no such touch; the rest, including the block at the
    // start, is added to HeatStartTime.
    if (isStart(channel)) {
        dayTime = typed;
    } else if (channel == QLatin1Char('B') && selected.RelayNr >= 1) {
        const std::optional<TTimeValue> touch = TouchpadTime(selected.RelayNr);
        dayTime = touch ? KeTools::DayTimeAdd(*touch, typed) : typed;
    } else {
        dayTime = KeTools::DayTimeAdd(HeatStartTime, typed);
    }

    if (valid) {
        // Race control makes the corrected time valid again; until then no
        // other start of the heat may count.
        if (isStart(channel)
            && !sql_.Command(QStringLiteral("UPDATE Times SET Status = 'I' WHERE Channel IN ('I','E') AND Invers = 'N' "
                                            "AND Status = 'V' AND RelayNr = 0 AND LaneID IN "
                                            "(SELECT ID FROM Lanes WHERE HeatID = ?)"),
                             {HeatOfLane()}))
            return std::nullopt;
        // The new value is not written here: the stored row only becomes invalid, and the
        // corrected time travels in the returned TTimeChange.
        if (!sql_.Command(QStringLiteral("UPDATE Times SET Status = 'I' WHERE ID = ?"), {selected.ID}))
            return std::nullopt;
    } else if (!sql_.Command(QStringLiteral("UPDATE Times SET DayTime = ?, RelayNr = ?, Status = 'I', LaneID = ? "
                                            "WHERE ID = ?"),
                             {dayTime, touches, LaneID, selected.ID})) {
        return std::nullopt;
    }
    return TTimeChange { dayTime, selected.ID, valid, selected.WasValid, channel.toLatin1(), touches };
}

bool TLaneTimesList::MayList(int laneId, int rowLaneId, char channel)
{
    return rowLaneId == laneId || channel == 'I' || channel == 'E';
}

bool TLaneTimesList::IsTypedTimeOfDay(const QString& text, QChar timeSeparator)
{
    // The colon is tried only when the given separator does not occur in the text.
    QStringList fields = text.split(timeSeparator);
    if (timeSeparator != QLatin1Char(':') && fields.size() == 1)
        fields = text.split(QLatin1Char(':'));
    if (fields.size() > 3)
        return false;
    const auto number = [](QString field, int limit) {
        field = field.trimmed();
        int digits = 0;
        while (digits < field.size() && field.at(digits).isDigit())
            ++digits;
        if (digits == 0)
            return field.isEmpty() || !field.at(0).isDigit();
        // Only the leading digits are compared, so decimals do not matter: "59.99" is checked as
        // 59.
        return field.left(digits).toInt() <= limit;
    };
    // Splitting gives at least one field, so the last one exists. Fields are counted from the end
    // because the hours, and then the minutes, may be missing: "75" is refused as seconds,
    // "24:00:00" for its hours.
    const int n = static_cast<int>(fields.size());
    if (!number(fields[n - 1], 59))
        return false;
    if (n >= 2 && !number(fields[n - 2], 59))
        return false;
    return n < 3 || number(fields[0], 23);
}

#include "race/TimeStore.h"

const QString TimeRowInsertStatement = QStringLiteral(
    "INSERT INTO Times (LaneID, RelayNr, DayTime, Channel, Side, Invers, Status) VALUES (?, ?, ?, ?, ?, ?, ?)");

bool InsertTimeRow(TSqlRunner& sql, const TTimeRow& row)
{
    const auto code = [](char c) { return QString(QChar::fromLatin1(c)); };
    return sql.Command(TimeRowInsertStatement,
        { row.LaneID, row.RelayNr, row.DayTime, code(row.Channel), code(row.Side), code(row.Invers),
            code(row.Status) });
}

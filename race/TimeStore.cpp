#include "race/TimeStore.h"

const QString TimeRowInsertStatement = QStringLiteral(
    "INSERT INTO Times (LaneID, RelayNr, DayTime, Channel, Side, Invers, Status) VALUES (?, ?, ?, ?, ?, ?, ?)");

QVariantList TimeRowValues(const TTimeRow& row)
{
    const auto code = [](char c) { return QString(QChar::fromLatin1(c)); };
    return { row.LaneID, row.RelayNr, row.DayTime, code(row.Channel), code(row.Side), code(row.Invers),
        code(row.Status) };
}

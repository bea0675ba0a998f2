/*
 * Builds the statements that write a time into table Times, together with their bound values, but
 * runs none of them; the caller has to execute them in the order of the list.
 */
#include "race/TimeStore.h"

const QString TimeRowInsertStatement = QStringLiteral(
    "INSERT INTO Times (LaneID, RelayNr, DayTime, Channel, Side, Invers, Status) VALUES (?, ?, ?, ?, ?, ?, ?)");

QVariantList TimeRowValues(const TTimeRow& row)
{
    // Binds each code as a one-character text; a plain char would become a number in the QVariant.
    const auto code = [](char c) { return QString(QChar::fromLatin1(c)); };
    return { row.LaneID, row.RelayNr, row.DayTime, code(row.Channel), code(row.Side), code(row.Invers),
        code(row.Status) };
}

QList<QPair<QString, QVariantList>> TimeWriteStatements(const TTimeWrite& write)
{
    const TTimeRow& row = write.row;
    const auto code = [](char c) { return QString(QChar::fromLatin1(c)); };
    QList<QPair<QString, QVariantList>> statements;
    if (write.replacesTouch)
        statements.append({ QStringLiteral("UPDATE Times SET Status='I' WHERE LaneID=? AND Status='V' AND RelayNr=? "
                                           "AND (Channel='T' OR Channel='C') AND Invers='N'"),
            { row.LaneID, row.RelayNr } });
    if (write.replacesCopy)
        statements.append({ QStringLiteral("UPDATE Times SET Status='I' WHERE LaneID=? AND Status='V' AND RelayNr=? "
                                           "AND Channel=? AND Invers=?"),
            { row.LaneID, row.RelayNr, code(row.Channel), code(row.Invers) } });
    // Stays last: the new row can match the conditions of the updates above and would be made
    // invalid by them.
    statements.append({ TimeRowInsertStatement, TimeRowValues(row) });
    return statements;
}

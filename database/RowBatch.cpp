#include "database/RowBatch.h"

#include "platform/DatabaseError.h"
#include "platform/RowSet.h"
#include "platform/SqlText.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// Small enough that preparing a block stays cheap (the driver names its
// placeholders, and the engine looks names up one by one), large enough that
// running one block carries many rows.
constexpr qsizetype kValuesPerBlock = 240;

// The block's rows with named placeholders, one name per value of the
// block: the driver binds a value by its name faster than by its position,
// which it turns into a name for every value bound.
QString blockStatement(const QString& head, const QString& tail, const QStringList& names, int columns, qsizetype rows)
{
    QString statement = head + QStringLiteral("VALUES ");
    for (qsizetype row = 0; row < rows; ++row) {
        statement += row == 0 ? QStringLiteral("(") : QStringLiteral(", (");
        for (int column = 0; column < columns; ++column)
            statement += (column == 0 ? QString() : QStringLiteral(", ")) + names.at(row * columns + column);
        statement += QLatin1Char(')');
    }
    return statement + tail;
}

} // namespace

void WriteRowBatches(const QSqlDatabase& connection, const QString& head, const QString& tail, int columns,
                     const QVariantList& values)
{
    if (columns < 1 || values.size() < columns)
        return;
    const qsizetype rowsPerBlock = std::max<qsizetype>(1, kValuesPerBlock / columns);
    const qsizetype rowCount = values.size() / columns;

    QStringList names;
    for (qsizetype i = 0; i < rowsPerBlock * columns; ++i)
        names.append(QStringLiteral(":v") + QString::number(i));
    QSqlQuery block(connection);
    qsizetype preparedRows = 0;
    for (qsizetype first = 0; first < rowCount; first += rowsPerBlock) {
        const qsizetype rows = std::min(rowsPerBlock, rowCount - first);
        if (rows != preparedRows) {
            if (!block.prepare(blockStatement(head, tail, names, columns, rows)))
                throw EDatabaseError(platform::sqlErrorText(block.lastError()));
            preparedRows = rows;
        }
        const qsizetype offset = first * columns;
        for (qsizetype i = 0; i < rows * columns; ++i)
            block.bindValue(names.at(i), platform::toSqlValue(values.at(offset + i)));
        if (!block.exec())
            throw EDatabaseError(platform::sqlErrorText(block.lastError()));
    }
}

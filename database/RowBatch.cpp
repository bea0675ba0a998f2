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

QString blockStatement(const QString& head, const QString& tail, int columns, qsizetype rows)
{
    QString row = QStringLiteral("(?");
    for (int column = 1; column < columns; ++column)
        row += QStringLiteral(", ?");
    row += QLatin1Char(')');
    QString statement = head + QStringLiteral("VALUES ") + row;
    for (qsizetype i = 1; i < rows; ++i)
        statement += QStringLiteral(", ") + row;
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

    QSqlQuery block(connection);
    qsizetype preparedRows = 0;
    for (qsizetype first = 0; first < rowCount; first += rowsPerBlock) {
        const qsizetype rows = std::min(rowsPerBlock, rowCount - first);
        if (rows != preparedRows) {
            if (!block.prepare(blockStatement(head, tail, columns, rows)))
                throw EDatabaseError(platform::sqlErrorText(block.lastError()));
            preparedRows = rows;
        }
        const qsizetype offset = first * columns;
        for (qsizetype i = 0; i < rows * columns; ++i)
            block.bindValue(static_cast<int>(i), platform::toSqlValue(values.at(offset + i)));
        if (!block.exec())
            throw EDatabaseError(platform::sqlErrorText(block.lastError()));
    }
}

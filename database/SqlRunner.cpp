/*
 * Reads single fields of a fully read result by row and column index, testing the bounds first, so
 * that callers can ask for row 0 of an empty result without checking the row count.
 */
#include "database/SqlRunner.h"

static bool inside(const TSqlRows& rows, int row, int field)
{
    return row >= 0 && row < rows.rowCount() && field >= 0 && field < rows.fieldCount();
}

int RowInt(const TSqlRows& rows, int row, int field)
{
    return inside(rows, row, field) ? rows.value(row, field).asInteger() : 0;
}

QString RowText(const TSqlRows& rows, int row, int field)
{
    return inside(rows, row, field) ? rows.value(row, field).asString() : QString();
}

bool RowIsNull(const TSqlRows& rows, int row, int field)
{
    return !inside(rows, row, field) || rows.value(row, field).isNull();
}

#pragma once

#include "platform/RowSet.h"

#include <QString>
#include <QVariant>

// Rows of a query, fully read.
using TSqlRows = platform::RowSet;

// How the navigation and heat-loading logic reaches the competition database:
// every value travels as a bound parameter, every failure is reported by the
// runner itself (the main window logs it and shows it) and then reads as no
// rows or as a failed command, so callers go on with empty results.
class TSqlRunner {
public:
    virtual ~TSqlRunner() = default;

    // A SELECT; all rows are read before the call returns.
    virtual TSqlRows Query(const QString& statement, const QVariantList& values = {}) = 0;

    // A statement without rows. insertedId receives the new row's id of an INSERT.
    virtual bool Command(const QString& statement, const QVariantList& values = {}, qint64* insertedId = nullptr) = 0;

    // Whether the connection is open at all.
    virtual bool IsOpen() const = 0;
};

// Field readers for result rows: a missing row or field, and NULL, read as 0
// or an empty text.
int RowInt(const TSqlRows& rows, int row, int field);
QString RowText(const TSqlRows& rows, int row, int field);
bool RowIsNull(const TSqlRows& rows, int row, int field);

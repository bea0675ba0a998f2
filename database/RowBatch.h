#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// Writes many rows with few statements: the rows' values (columns to a row,
// in order) go in as placeholders "VALUES (:v0, :v1), (:v2, :v3) ..."
// between head and tail, e.g. head "INSERT INTO T (A, B) " and an empty
// tail, or a common table expression that an UPDATE ... FROM reads. The rows
// are written in blocks of a fixed size through one prepared statement (and
// one more for the last, shorter block), so a long list costs neither a
// statement per row nor a statement text per block.
//
// A refused statement raises EDatabaseError with the engine's message; the
// blocks before it stay written.
void WriteRowBatches(const QSqlDatabase& connection, const QString& head, const QString& tail, int columns,
                     const QVariantList& values);

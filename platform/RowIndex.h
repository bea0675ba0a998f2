#pragma once

#include "platform/RowSet.h"

#include <QHash>
#include <QList>
#include <QVarLengthArray>
#include <QVariantList>

#include <optional>

// A hash index over some columns of a data set's rows, so that a lookup by
// key finds the rows it may match without reading every row.
//
// It answers with candidates: the positions of the rows whose key hashes
// alike, in row order. Two values that a data set's locate takes as equal
// always hash alike (NULL only with NULL, numbers of integer and float
// columns by value, everything else as text, with or without case), so the
// rows that match are always among the candidates; the caller checks each
// candidate with its own comparison.
//
// The index follows appended and replaced rows; whoever removes a row or
// reads the rows anew builds a new index.
namespace platform {

class RowIndex {
public:
    RowIndex(const RowSet& rows, QList<int> columns, bool caseInsensitive);

    const QList<int>& columns() const { return columns_; }
    bool caseInsensitive() const { return caseInsensitive_; }

    // Whether the index can answer for these values: not when a number
    // column holds, or is asked for, a value that is no number (the data set
    // then compares such values as text, which a hash of numbers cannot find).
    bool answers(const QVariantList& values) const;
    // The candidates for the values, in row order.
    QVarLengthArray<int, 4> candidates(const QVariantList& values) const;

    void rowAppended(const RowSet& rows, int row);
    // The row at position row was before and is now what rows holds there.
    void rowReplaced(const RowSet::Row& before, const RowSet& rows, int row);

private:
    using Positions = QVarLengthArray<int, 1>;

    // The hash of a key; nullopt for a value of a number column that is no number.
    std::optional<size_t> hashOf(const QList<QVariant>& values, const QList<FieldKind>& kinds) const;
    std::optional<size_t> hashOfRow(const RowSet::Row& row) const;
    void add(size_t hash, int row);

    QList<int> columns_;
    QList<FieldKind> kinds_;
    bool caseInsensitive_ = false;
    bool textInNumberColumn_ = false;
    QHash<size_t, Positions> positions_;
};

} // namespace platform

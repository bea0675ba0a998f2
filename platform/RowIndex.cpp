/*
 * Maps the hash of a row's key columns to the positions of the rows that share it. Building the
 * index runs every row through rowAppended, the path that later appends and the second half of a
 * replacement also take. A lookup turns the wanted values into their stored form, hashes them as
 * the rows were hashed and returns the list found. answers has to be asked first, because
 * candidates gives an empty list both for no match and for a value it cannot hash.
 */
#include "platform/RowIndex.h"

#include <algorithm>

namespace platform {

namespace {

constexpr size_t kNullHash = 0x6a09e667f3bcc909ULL;

bool isNumberKind(FieldKind kind)
{
    return kind == FieldKind::Integer || kind == FieldKind::Boolean || kind == FieldKind::Float;
}

// The text as a comparison without case sees it: every UTF-16 unit folded
// as QString::compare folds it (a low surrogate as part of its pair).
QString foldedText(const QString& text)
{
    QString folded(text.size(), Qt::Uninitialized);
    char16_t last = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        char32_t code = unit;
        if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(last))
            code = QChar::surrogateToUcs4(last, unit);
        last = unit;
        const char32_t fold = QChar::toCaseFolded(code);
        folded[i] = QChar::requiresSurrogates(fold) ? QChar(QChar::lowSurrogate(fold)) : QChar(static_cast<char16_t>(fold));
    }
    return folded;
}

// The hash of one value as the data set compares it: numbers of number
// columns by value, everything else by its text; nullopt for a value of a
// number column that is no number.
std::optional<size_t> valueHash(const QVariant& value, FieldKind kind, bool caseInsensitive)
{
    if (value.isNull())
        return kNullHash;
    bool ok = false;
    switch (kind) {
    case FieldKind::Integer:
    case FieldKind::Boolean: {
        const qint64 number = value.toLongLong(&ok);
        return ok ? std::optional(qHash(number)) : std::nullopt;
    }
    case FieldKind::Float: {
        const double number = value.toDouble(&ok);
        // 0.0 and -0.0 are equal numbers.
        return ok ? std::optional(qHash(number == 0 ? 0.0 : number)) : std::nullopt;
    }
    default:
        return qHash(caseInsensitive ? foldedText(value.toString()) : value.toString());
    }
}

} // namespace

RowIndex::RowIndex(const RowSet& rows, QList<int> columns, bool caseInsensitive)
    : columns_(std::move(columns))
    , caseInsensitive_(caseInsensitive)
{
    // The kinds are copied once, so a later setFieldKind on the row set does not reach the index.
    for (int column : columns_)
        kinds_.append(rows.fields().at(column).kind);
    positions_.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row)
        rowAppended(rows, row);
}

std::optional<size_t> RowIndex::hashOf(const QList<QVariant>& values, const QList<FieldKind>& kinds) const
{
    size_t seed = 0;
    // A missing value reads as NULL, and with no columns at all every row hashes to 0 and is a
    // candidate.
    for (int i = 0; i < kinds.size(); ++i) {
        const std::optional<size_t> hash = valueHash(values.value(i), kinds.at(i), caseInsensitive_);
        if (!hash)
            return std::nullopt;
        // The mixing depends on the order, so the keys (1, 2) and (2, 1) normally get different
        // hashes.
        seed ^= *hash + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    }
    return seed;
}

std::optional<size_t> RowIndex::hashOfRow(const RowSet::Row& row) const
{
    QList<QVariant> values;
    values.reserve(columns_.size());
    for (int column : columns_)
        values.append(row.at(column));
    return hashOf(values, kinds_);
}

bool RowIndex::answers(const QVariantList& values) const
{
    // Nothing resets this flag: one 'abc' stored in an integer column makes the index decline
    // until a new one is built, even after that row is replaced.
    if (textInNumberColumn_)
        return false;
    for (int i = 0; i < columns_.size(); ++i)
        if (isNumberKind(kinds_.at(i)) && !valueHash(toSqlValue(values.value(i)), kinds_.at(i), false))
            return false;
    return true;
}

QVarLengthArray<int, 4> RowIndex::candidates(const QVariantList& values) const
{
    QList<QVariant> wanted;
    wanted.reserve(columns_.size());
    // A QDate of 5 March 2024 becomes '2024-03-05' here, the same text a stored date is hashed by.
    for (int i = 0; i < columns_.size(); ++i)
        wanted.append(toSqlValue(values.value(i)));
    QVarLengthArray<int, 4> rows;
    if (const std::optional<size_t> hash = hashOf(wanted, kinds_)) {
        const auto found = positions_.constFind(*hash);
        if (found != positions_.constEnd())
            rows.append(found->constData(), found->size());
    }
    return rows;
}

void RowIndex::add(size_t hash, int row)
{
    Positions& rows = positions_[hash];
    // The sorted insert keeps row order when a replaced row joins an older list: 5 into [2, 9]
    // gives [2, 5, 9].
    rows.insert(std::lower_bound(rows.begin(), rows.end(), row), row);
}

void RowIndex::rowAppended(const RowSet& rows, int row)
{
    if (const std::optional<size_t> hash = hashOfRow(rows.row(row)))
        add(*hash, row);
    else
        textInNumberColumn_ = true;
}

void RowIndex::rowReplaced(const RowSet::Row& before, const RowSet& rows, int row)
{
    // The old entry goes first. If the key did not change, both hashes name the same list, and
    // removing after adding would drop the new entry as well.
    if (const std::optional<size_t> old = hashOfRow(before)) {
        const auto found = positions_.find(*old);
        if (found != positions_.end()) {
            Positions& list = *found;
            list.erase(std::remove(list.begin(), list.end(), row), list.end());
            if (list.isEmpty())
                positions_.erase(found);
        }
    }
    rowAppended(rows, row);
}

} // namespace platform

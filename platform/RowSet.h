#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

class QSqlQuery;

// Rows read from the database, fully in memory, with typed access to their
// values. A NULL stays distinct from an empty text: isNull() tells them apart,
// and the typed readers give 0, an empty text, false or an invalid date for NULL.
//
// Values are stored the way the competition database stores them: dates as
// 'YYYY-MM-DD', times of day as 'HH:MM:SS', date and time as
// 'YYYY-MM-DD HH:MM:SS', yes/no as 1 or 0.
namespace platform {

enum class FieldKind { Integer, Float, Boolean, Text, Date, Time, DateTime, Blob };

// The kind of a column from its declared SQL type ("INTEGER", "DATE", "VARCHAR(3)" ...).
FieldKind fieldKindOfDeclaredType(const QString& declaredType);

// A value as it is bound into a statement or stored in a row: dates and times
// become their texts, booleans 1 or 0; a null value of any type becomes NULL.
QVariant toSqlValue(const QVariant& value);

struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::Text;
};

class FieldValue {
public:
    FieldValue() = default;
    FieldValue(QVariant value, FieldKind kind) : value_(std::move(value)), kind_(kind) {}

    bool isNull() const;
    int asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    QString asString() const;
    bool asBoolean() const;
    QDate asDate() const;
    QTime asTime() const;
    // A time of day without a date lies on the zero date 1899-12-30.
    QDateTime asDateTime() const;

    const QVariant& variant() const { return value_; }
    FieldKind kind() const { return kind_; }

private:
    QVariant value_;
    FieldKind kind_ = FieldKind::Text;
};

class RowSet {
public:
    using Row = QList<QVariant>;

    RowSet() = default;
    explicit RowSet(QList<FieldDef> fields) : fields_(std::move(fields)) {}

    // Reads every remaining row of an executed query.
    static RowSet read(QSqlQuery& query);

    const QList<FieldDef>& fields() const { return fields_; }
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }

    // The position of a column, names compared without case; -1 when absent.
    int fieldIndex(const QString& name) const;
    // Like fieldIndex, but an unknown name raises EDatabaseError.
    int checkedFieldIndex(const QString& name) const;

    FieldValue value(int row, int column) const;
    FieldValue value(int row, const QString& name) const;

    const Row& row(int index) const { return rows_.at(index); }
    void appendRow(Row row) { rows_.append(std::move(row)); }
    void replaceRow(int index, Row row) { rows_[index] = std::move(row); }
    void removeRow(int index) { rows_.removeAt(index); }
    void setFieldKind(int column, FieldKind kind) { fields_[column].kind = kind; }

private:
    QList<FieldDef> fields_;
    QList<Row> rows_;
};

} // namespace platform

/*
 * Holds a query's result in memory and converts values only when they are read. RowSet::read takes
 * the column kinds from the driver's types and keeps the values as the driver gives them. value()
 * then pairs one of them with its column's kind in a FieldValue, whose readers convert by the type
 * the value really has, not by that kind. toSqlValue goes the other way, from a program value to
 * the stored form, and RowIndex applies it to wanted keys.
 */
#include "platform/RowSet.h"

#include "platform/DatabaseError.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>

namespace platform {

namespace {

const QDate zeroDate(1899, 12, 30);

FieldKind kindOfMetaType(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return FieldKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldKind::Float;
    case QMetaType::Bool:
        return FieldKind::Boolean;
    case QMetaType::QByteArray:
        return FieldKind::Blob;
    case QMetaType::QDate:
        return FieldKind::Date;
    case QMetaType::QTime:
        return FieldKind::Time;
    case QMetaType::QDateTime:
        return FieldKind::DateTime;
    default:
        return FieldKind::Text;
    }
}

// The time part of a stored text: "HH:MM:SS" alone or after the date.
QString timePart(const QString& text)
{
    // '2024-03-05T14:30:00' splits at position 10 and gives '14:30:00'.
    const qsizetype separator = text.indexOf(QRegularExpression(QStringLiteral("[ T]")));
    return separator >= 0 ? text.mid(separator + 1) : text;
}

} // namespace

FieldKind fieldKindOfDeclaredType(const QString& declaredType)
{
    // The tests look for fragments and the first hit wins, so their order matters: 'DATETIME' also
    // contains 'DATE' and 'TIME', and 'TIMESTAMP' contains 'TIME', so the longer names have to
    // come before the shorter ones.
    const QString type = declaredType.trimmed().toUpper();
    if (type.contains(QLatin1String("INT")))
        return FieldKind::Integer;
    if (type.contains(QLatin1String("BOOL")))
        return FieldKind::Boolean;
    if (type.contains(QLatin1String("DATETIME")) || type.contains(QLatin1String("TIMESTAMP")))
        return FieldKind::DateTime;
    if (type.contains(QLatin1String("DATE")))
        return FieldKind::Date;
    if (type.contains(QLatin1String("TIME")))
        return FieldKind::Time;
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA"))
        || type.contains(QLatin1String("DOUB")) || type.contains(QLatin1String("NUM"))
        || type.contains(QLatin1String("DEC")))
        return FieldKind::Float;
    if (type.contains(QLatin1String("BLOB")))
        return FieldKind::Blob;
    return FieldKind::Text;
}

QVariant toSqlValue(const QVariant& value)
{
    if (value.isNull())
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        // Milliseconds are dropped, so two moments within the same second become the same text.
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

bool FieldValue::isNull() const
{
    return value_.isNull();
}

int FieldValue::asInteger() const
{
    // Right only within the range of int; asLargeInt carries larger numbers.
    return static_cast<int>(asLargeInt());
}

qint64 FieldValue::asLargeInt() const
{
    if (isNull())
        return 0;
    bool ok = false;
    // Text such as '12.7' is no whole number, so it goes through double and is cut toward zero to
    // 12; text that is no number at all gives 0.
    const qint64 whole = value_.toLongLong(&ok);
    if (ok)
        return whole;
    const double number = value_.toDouble(&ok);
    return ok ? static_cast<qint64>(number) : 0;
}

double FieldValue::asFloat() const
{
    return isNull() ? 0.0 : value_.toDouble();
}

QString FieldValue::asString() const
{
    return isNull() ? QString() : value_.toString();
}

bool FieldValue::asBoolean() const
{
    if (isNull())
        return false;
    // QVariant::toBool would take any text but an empty one, '0' and 'false' as true. Here '00'
    // and ' 0 ' are false as numbers, and 'yes' is false because only a nonzero number or 'true'
    // counts.
    if (value_.typeId() == QMetaType::QString) {
        const QString text = value_.toString().trimmed();
        bool ok = false;
        const qint64 number = text.toLongLong(&ok);
        if (ok)
            return number != 0;
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    return value_.toBool();
}

QDate FieldValue::asDate() const
{
    if (isNull())
        return {};
    switch (value_.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return value_.toDate();
    default:
        return QDate::fromString(value_.toString().left(10), Qt::ISODate);
    }
}

QTime FieldValue::asTime() const
{
    if (isNull())
        return {};
    switch (value_.typeId()) {
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return value_.toTime();
    default:
        return QTime::fromString(timePart(value_.toString()), Qt::ISODate);
    }
}

QDateTime FieldValue::asDateTime() const
{
    if (isNull())
        return {};
    if (value_.typeId() == QMetaType::QDateTime)
        return value_.toDateTime();
    // '2024-03-05 14:30:00' keeps both parts, '2024-03-05' alone gets midnight, as does a date
    // whose time cannot be read, and '14:30:00' fails as a date and is tried as a time.
    const QString text = value_.toString().trimmed();
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (date.isValid()) {
        const QTime time = text.size() > 10 ? QTime::fromString(timePart(text), Qt::ISODate) : QTime(0, 0);
        return QDateTime(date, time.isValid() ? time : QTime(0, 0));
    }
    const QTime time = QTime::fromString(text, Qt::ISODate);
    return time.isValid() ? QDateTime(zeroDate, time) : QDateTime();
}

RowSet RowSet::read(QSqlQuery& query)
{
    // The record is read before the first row, so a result without rows still has its columns.
    const QSqlRecord record = query.record();
    QList<FieldDef> fields;
    fields.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        fields.append({record.fieldName(i), kindOfMetaType(record.field(i).metaType().id())});
    RowSet rows(std::move(fields));
    while (query.next()) {
        Row row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row.append(query.value(i));
        rows.appendRow(std::move(row));
    }
    return rows;
}

int RowSet::fieldIndex(const QString& name) const
{
    // With duplicate names, as a join can give, the first column wins.
    for (int i = 0; i < fieldCount(); ++i)
        if (fields_.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int RowSet::checkedFieldIndex(const QString& name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return index;
}

FieldValue RowSet::value(int row, int column) const
{
    if (column < 0 || column >= fieldCount())
        throw EDatabaseError(QStringLiteral("Field index out of range: %1").arg(column));
    // A bad column raises an error, but a row outside the set reads as NULL of the column's kind.
    // A row inside it must hold a value for every field.
    const FieldKind kind = fields_.at(column).kind;
    if (row < 0 || row >= rowCount())
        return FieldValue(QVariant(), kind);
    return FieldValue(rows_.at(row).at(column), kind);
}

FieldValue RowSet::value(int row, const QString& name) const
{
    return value(row, checkedFieldIndex(name));
}

} // namespace platform

#include "database/SqlRunner.h"

#include <QSqlError>
#include <QSqlQuery>

TConnectionSqlRunner::TConnectionSqlRunner(QSqlDatabase database, ReportSink report)
    : database_(std::move(database))
    , report_(std::move(report))
{
}

bool TConnectionSqlRunner::IsOpen() const
{
    return database_.isValid() && database_.isOpen();
}

QList<QSqlRecord> TConnectionSqlRunner::Query(const QString& statement, const QVariantList& values)
{
    QList<QSqlRecord> rows;
    QSqlQuery query(database_);
    query.setForwardOnly(true);
    bool ok = query.prepare(statement);
    if (ok) {
        for (const QVariant& value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (!ok) {
        if (report_)
            report_("SendSQLQry: Exception occured: " + query.lastError().text());
        return rows;
    }
    while (query.next())
        rows.append(query.record());
    return rows;
}

bool TConnectionSqlRunner::Command(const QString& statement, const QVariantList& values, qint64* insertedId)
{
    QSqlQuery query(database_);
    bool ok = query.prepare(statement);
    if (ok) {
        for (const QVariant& value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (!ok) {
        if (report_)
            report_("SendSQLCmd: Exception occured: " + query.lastError().text() + " Command:" + statement);
        return false;
    }
    if (insertedId) {
        const QVariant id = query.lastInsertId();
        *insertedId = id.isValid() ? id.toLongLong() : 0;
    }
    return true;
}

static const QSqlRecord* recordAt(const QList<QSqlRecord>& rows, int row, int field)
{
    if (row < 0 || row >= rows.size() || field < 0 || field >= rows[row].count())
        return nullptr;
    return &rows[row];
}

int RowInt(const QList<QSqlRecord>& rows, int row, int field)
{
    const QSqlRecord* record = recordAt(rows, row, field);
    return record ? record->value(field).toInt() : 0;
}

QString RowText(const QList<QSqlRecord>& rows, int row, int field)
{
    const QSqlRecord* record = recordAt(rows, row, field);
    return record && !record->isNull(field) ? record->value(field).toString() : QString();
}

bool RowIsNull(const QList<QSqlRecord>& rows, int row, int field)
{
    const QSqlRecord* record = recordAt(rows, row, field);
    return !record || record->isNull(field);
}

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

TSqlRows TConnectionSqlRunner::Query(const QString& statement, const QVariantList& values)
{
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
        return TSqlRows();
    }
    return TSqlRows::read(query);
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

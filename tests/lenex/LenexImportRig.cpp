#include "LenexImportRig.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <gtest/gtest.h>

void RecordingView::ShowLabel(TLenexLabel label, const QString& text)
{
    labels[label] << text;
    if (onLabel)
        onLabel(label, text);
}

LenexImportRig::LenexImportRig()
{
    path = dir_.filePath("Competition.tdb");
    const QString templ = QCoreApplication::applicationDirPath() + "/Empty.tdb";
    EXPECT_TRUE(QFile::copy(templ, path)) << templ.toStdString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    connection_ = QUuid::createUuid().toString();
    db = QSqlDatabase::addDatabase("QSQLITE", connection_);
    db.setDatabaseName(path);
    EXPECT_TRUE(db.open());
    tables.Attach(db);
    tables.Open();
}

LenexImportRig::~LenexImportRig()
{
    tables.Close();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
}

QString LenexImportRig::File(const QString& name, const QByteArray& bytes)
{
    const QString file = dir_.filePath(name);
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return file;
}

QByteArray LenexImportRig::Fixture(const QString& name)
{
    QFile in(QStringLiteral(LENEX_FIXTURES) + "/" + name);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << name.toStdString();
    return in.readAll();
}

void LenexImportRig::Exec(const QString& statement)
{
    QSqlQuery query(db);
    EXPECT_TRUE(query.exec(statement)) << query.lastError().text().toStdString();
}

QString LenexImportRig::Text(const QString& statement)
{
    QSqlQuery query(db);
    EXPECT_TRUE(query.exec(statement)) << statement.toStdString() << ": " << query.lastError().text().toStdString();
    if (!query.next())
        return "<no row>";
    return query.value(0).isNull() ? "<null>" : query.value(0).toString();
}

QString LenexImportRig::Dump()
{
    QString dump;
    for (const char* table : {"Meet", "Sessions", "Event", "AgeGroup", "Heat", "Lanes", "Competitors", "RelayTeam",
                              "RelaySet", "Records"}) {
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(QString("SELECT * FROM %1 ORDER BY ID").arg(table)));
        dump += QString("[%1]\n").arg(table);
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values << (query.value(i).isNull() ? "<null>" : query.value(i).toString());
            dump += values.join('|') + '\n';
        }
    }
    return dump;
}

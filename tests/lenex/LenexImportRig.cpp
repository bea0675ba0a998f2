/*
 * Gives each Lenex import test its own database with open tables, a folder for its files, and a
 * text dump by which two imports can be compared.
 */
#include "LenexImportRig.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

void RecordingView::ShowLabel(TLenexLabel label, const QString& text)
{
    // Recorded first, so a callback that looks at labels already finds this text.
    labels[label] << text;
    if (onLabel)
        onLabel(label, text);
}

LenexImportRig::LenexImportRig()
{
    tables.Attach(file.db());
    tables.Open();
}

LenexImportRig::~LenexImportRig()
{
    // The body runs before members are destroyed, so the tables close while file still holds the
    // connection.
    tables.Close();
}

QString LenexImportRig::File(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(file.folder()).filePath(name);
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return path;
}

QByteArray LenexImportRig::Fixture(const QString& name)
{
    QFile in(QStringLiteral(LENEX_FIXTURES) + "/" + name);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << name.toStdString();
    return in.readAll();
}

QString LenexImportRig::Dump()
{
    return file.Dump({"Meet", "Sessions", "Event", "AgeGroup", "Heat", "Lanes", "Competitors", "RelayTeam", "RelaySet",
                      "Records"});
}

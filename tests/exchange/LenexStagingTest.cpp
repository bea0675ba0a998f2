/*
 * Makes real zip archives in a temporary folder, stages them in one call and checks that the
 * refused archive is named both in the result and through the callback, while the other one's
 * entries come out.
 */
#include "exchange/LenexStaging.h"
#include "foundations/KeZip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A Lenex archive holds a meet's file or a few; one of a hundred and one
// entries is refused, the files beside it still staged.
TEST(LenexStaging, AnArchiveOfManyEntriesIsRefused)
{
    QTemporaryDir work;
    const auto archive = [&](const QString& name, int entries) {
        // A parts folder per archive: the *.lef pattern below would otherwise sweep the 101 parts
        // of the first archive into the second.
        const QString folder = work.filePath(name + QStringLiteral(".parts"));
        QDir().mkpath(folder);
        for (int i = 0; i < entries; ++i) {
            QFile part(QDir(folder).filePath(QStringLiteral("part%1.lef").arg(i, 3, 10, QLatin1Char('0'))));
            EXPECT_TRUE(part.open(QIODevice::WriteOnly));
            part.write("<LENEX version=\"3.0\"/>");
        }
        KeZip zipper;
        const QString path = work.filePath(name);
        EXPECT_EQ(zipper.ZipTo(QDir(folder).filePath(QStringLiteral("*.lef")), path), 0);
        return path;
    };
    const QString many = archive(QStringLiteral("Many.lxf"), 101);
    const QString few = archive(QStringLiteral("Few.lxf"), 2);
    QDir().mkpath(work.filePath(QStringLiteral("stage")));

    QStringList refused;
    const TLenexStaging staging = StageLenexFiles({many, few}, work.filePath(QStringLiteral("stage")), {},
                                                  [&](const QString& path) { refused << path; });
    EXPECT_EQ(staging.Damaged, QStringList{many});
    EXPECT_EQ(refused, QStringList{many});
    // The two files are the two entries of Few.lxf; Many.lxf adds none.
    EXPECT_EQ(staging.Files.size(), 2);
}

} // namespace

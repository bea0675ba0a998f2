#include "platform/WholeFileSave.h"
#include "tests/support/FailingDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wholefilesave {

using platform::SaveStep;

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray oldBytes = QByteArray("old settings\r\n").repeated(20);

// A folder with one file of old bytes, or none.
struct Folder {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("store.reg"));
    explicit Folder(bool withOldFile)
    {
        if (!withOldFile)
            return;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(oldBytes) == oldBytes.size());
    }
};

TEST(WholeFileSave, ReplacesTheFileAfterEveryCheck)
{
    Folder folder(true);
    QByteArray seenBeforeReplace;
    QString error;
    ASSERT_TRUE(platform::saveWholeFile(folder.path, "new", error,
                                        [&] { seenBeforeReplace = bytesOf(folder.path); }));
    EXPECT_EQ(seenBeforeReplace, oldBytes);
    EXPECT_EQ(bytesOf(folder.path), "new");
    EXPECT_EQ(testsupport::folderEntries(folder.dir.path()), QStringList{"store.reg"});
}

// Whichever step fails, the old file keeps every byte (an absent one stays
// absent), nothing else is left in the folder and the caller gets the reason.
TEST(WholeFileSave, AFailureAfterTheWriteKeepsTheOldFile)
{
    for (const SaveStep step : {SaveStep::Write, SaveStep::Flush, SaveStep::Sync}) {
        for (const bool withOldFile : {true, false}) {
            SCOPED_TRACE(testing::Message() << "step " << int(step) << (withOldFile ? " over a file" : " new file"));
            Folder folder(withOldFile);
            testsupport::ScopedSaveFault disk(QStringLiteral("No space left on device"), step);
            bool replaced = false;
            QString error;
            EXPECT_FALSE(platform::saveWholeFile(folder.path, QByteArray(5000, 'x'), error, [&] { replaced = true; }));
            EXPECT_EQ(error, "No space left on device");
            EXPECT_FALSE(replaced);
            EXPECT_EQ(disk.saves, 1);
            EXPECT_EQ(testsupport::folderEntries(folder.dir.path()),
                      withOldFile ? QStringList{"store.reg"} : QStringList());
            EXPECT_EQ(bytesOf(folder.path), withOldFile ? oldBytes : QByteArray());
        }
    }
}

// A real file system that runs full: no file may grow beyond 100 bytes. A
// small file fails when it is flushed (Qt keeps it in its buffer until then),
// a large one while it is written.
TEST(WholeFileSave, AFileSystemThatRunsFullKeepsTheOldFile)
{
    for (const int size : {300, 200000}) {
        SCOPED_TRACE(size);
        Folder folder(true);
        const QString reason = testsupport::runWithFileSizeLimit(100, [&] {
            QString error;
            return platform::saveWholeFile(folder.path, QByteArray(size, 'x'), error) ? QStringLiteral("saved")
                                                                                      : error;
        });
        EXPECT_TRUE(reason.contains(QStringLiteral("too large"), Qt::CaseInsensitive)) << reason.toStdString();
        EXPECT_EQ(bytesOf(folder.path), oldBytes);
        EXPECT_EQ(testsupport::folderEntries(folder.dir.path()), QStringList{"store.reg"});
    }
}

} // namespace wholefilesave

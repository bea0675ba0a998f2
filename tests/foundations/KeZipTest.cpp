/*
 * Checks how KeZip unpacks archives into a private folder and adds files to archives. The archives
 * are built with libzip directly, so that they can hold names, links and sizes a normal packer
 * would not produce. Each KeZip object creates its own folder, unpacks into it and removes it when
 * destroyed, so tests look at the folder while the object lives. Refused archives must leave that
 * folder empty, which shows that all entries are judged before the first one is written. Results
 * are codes, with 0 for success, and LastError() gives the reason.
 */
#include "foundations/KeTools.h"
#include "foundations/KeZip.h"
#include "platform/AppException.h"
#include "tests/support/FailingDisk.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <zip.h>

#include <sys/stat.h>

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// For a link, data holds the target path instead of file content.
struct Entry {
    QByteArray name;
    QByteArray data;
    bool link = false;
};

// Creates the archive anew, replacing one of the same name. The buffers are not copied by libzip
// and are read only in zip_close, so the entries must stay alive until then.
void writeZip(const QString& fileName, const QList<Entry>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(fileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const Entry& entry : entries) {
        zip_source_t* source = zip_source_buffer(archive, entry.data.constData(), entry.data.size(), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.constData(), source, 0);
        ASSERT_GE(index, 0) << entry.name.constData();
        // The Unix file mode belongs in the upper 16 bits of the external attributes; the link
        // type in it makes the entry a symbolic link.
        if (entry.link)
            zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// Returns an empty list if the archive cannot be opened. The handle is discarded rather than
// closed, since nothing is to be written back.
QStringList entryNames(const QString& fileName)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &error);
    if (archive == nullptr)
        return {};
    QStringList names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names.append(QString::fromUtf8(zip_get_name(archive, i, 0)));
    zip_discard(archive);
    return names;
}

// Lists files and folders with paths relative to the given folder, hidden ones included. Links are
// listed but not followed, so the listing cannot leave the folder or run in circles.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    const QDir root(folder);
    for (const QFileInfo& info : root.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        files.append(info.fileName());
        if (info.isDir() && !info.isSymLink())
            for (const QString& inner : filesBelow(info.filePath()))
                files.append(info.fileName() + QLatin1Char('/') + inner);
    }
    return files;
}

void writeFile(const QString& fileName, const QByteArray& data)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

TEST(KeZip, EachObjectHasItsOwnFolderThatEndsWithIt)
{
    QTemporaryDir work;
    const QString archive = work.filePath(QStringLiteral("meet.lxf"));
    writeZip(archive, {{"meet.lef", "<LENEX/>"}, {"sub/", ""}, {"sub/entries.txt", "1"}});

    // Declared outside the block so that the folder's path is still known after both objects are
    // destroyed.
    QString first;
    {
        KeZip a;
        KeZip b;
        first = a.TempDir;
        EXPECT_NE(a.TempDir, b.TempDir);
        for (const QString& folder : {a.TempDir, b.TempDir}) {
            EXPECT_TRUE(QFileInfo(folder).isDir());
            EXPECT_EQ(QFileInfo(folder).absolutePath(), KeTools::GetTempDir());
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{8}$")).match(QFileInfo(folder).fileName()).hasMatch());
        }
        // Neither the group nor other users may read the folder.
        EXPECT_EQ(QFileInfo(a.TempDir).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

        ASSERT_EQ(a.UnzipToTempFolder(archive), 0) << a.LastError().toStdString();
        EXPECT_EQ(filesBelow(a.TempDir), (QStringList{QStringLiteral("meet.lef"), QStringLiteral("sub"),
                                                      QStringLiteral("sub/entries.txt")}));
        QFile extracted(a.TempDir + QStringLiteral("/meet.lef"));
        ASSERT_TRUE(extracted.open(QIODevice::ReadOnly));
        EXPECT_EQ(extracted.readAll(), QByteArray("<LENEX/>"));
    }
    EXPECT_FALSE(QFileInfo::exists(first)) << "the folder and what was extracted into it are gone";
}

TEST(KeZip, ArchivesThatCouldWriteOutsideTheFolderAreRefusedWhole)
{
    QTemporaryDir work;
    struct Case {
        const char* name;
        QList<Entry> entries;
    };
    // Two cases begin with a harmless ok.txt. It must not be written either, since one bad entry
    // condemns the archive.
    const Case cases[] = {
        {"parent", {{"ok.txt", "1"}, {"../x", "escaped"}}},
        {"parent inside", {{"a/../../x", "escaped"}}},
        {"backslash parent", {{"a\\..\\..\\x", "escaped"}}},
        {"absolute", {{"/tmp/x", "escaped"}}},
        {"drive", {{"C:/x", "escaped"}}},
        {"colon in front", {{":x", "escaped"}}},
        {"link", {{"ok.txt", "1"}, {"x", "/etc/passwd", true}}},
    };
    for (const Case& c : cases) {
        const QString archive = work.filePath(QStringLiteral("bad.zip"));
        writeZip(archive, c.entries);
        KeZip zip;
        EXPECT_EQ(zip.UnzipToTempFolder(archive), KeZip::kUnsafeEntry) << c.name;
        EXPECT_TRUE(filesBelow(zip.TempDir).isEmpty()) << c.name;
        // An entry named ../x would land beside the temporary folder, so that place is checked
        // too.
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(zip.TempDir).absolutePath() + QStringLiteral("/x"))) << c.name;
    }

    KeZip zip;
    // The text begins like a zip entry but has no directory of entries, so opening it as an
    // archive fails.
    writeFile(work.filePath(QStringLiteral("broken.zip")), "PK\x03\x04 not really a zip");
    EXPECT_NE(zip.UnzipToTempFolder(work.filePath(QStringLiteral("broken.zip"))), 0);
    EXPECT_NE(zip.UnzipToTempFolder(work.filePath(QStringLiteral("missing.zip"))), 0);
    EXPECT_FALSE(zip.LastError().isEmpty());
}

TEST(KeZip, UnpackingStopsAtTheSizeAndRatioLimits)
{
    QTemporaryDir work;
    const QString bomb = work.filePath(QStringLiteral("bomb.zip"));
    // A run of 4 MiB of zeros shrinks to a few KiB, far past the allowed ratio of 200.
    writeZip(bomb, {{"small.txt", "1"}, {"zeros.bin", QByteArray(4 << 20, '\0')}});
    const QString plain = work.filePath(QStringLiteral("plain.zip"));
    writeZip(plain, {{"a.txt", "0123456789"}, {"b.txt", "0123456789"}});

    struct Case {
        const char* name;
        QString archive;
        qint64 maxSize;
        int maxRatio;
        int result;
        const char* reason;
    };
    // The plain archive unpacks to 10 + 10 = 20 bytes. Each file alone is under the limit of 15,
    // so only the running total can refuse it, and a limit of exactly 20 still passes.
    const Case cases[] = {
        {"a 4 MiB run of zeros packs past 200:1", bomb, KeZip::kDefaultMaxUnpackedSize, KeZip::kDefaultMaxCompressionRatio,
         KeZip::kTooLarge, "more than 200 times"},
        {"the caller may allow more", bomb, KeZip::kDefaultMaxUnpackedSize, 100000, 0, ""},
        {"the total counts every entry", plain, 15, KeZip::kDefaultMaxCompressionRatio, KeZip::kTooLarge,
         "limit of 15 bytes"},
        {"a total within the limit", plain, 20, KeZip::kDefaultMaxCompressionRatio, 0, ""},
    };
    for (const Case& c : cases) {
        KeZip zip;
        zip.MaxUnpackedSize = c.maxSize;
        zip.MaxCompressionRatio = c.maxRatio;
        EXPECT_EQ(zip.UnzipToTempFolder(c.archive), c.result) << c.name;
        // An empty reason is contained in any text, so this line checks only the refused cases.
        EXPECT_TRUE(zip.LastError().contains(QLatin1String(c.reason))) << c.name << ": " << zip.LastError().toStdString();
        if (c.result != 0) {
            EXPECT_TRUE(filesBelow(zip.TempDir).isEmpty()) << c.name << ": the declared sizes decide before any write";
        }
    }
}

// Many entries, each too small to be judged alone, that together unpack to
// hundreds of times their packed size; and more entries than allowed.
TEST(KeZip, ManySmallEntriesAndTooManyEntriesAreRefusedWhole)
{
    QTemporaryDir work;
    QList<Entry> parts;
    // 40 parts of 512 KiB make 20 MiB unpacked.
    for (int i = 0; i < 40; ++i)
        parts.append({QByteArray("part") + QByteArray::number(i) + ".lef", QByteArray(512 << 10, '\0')});
    const QString many = work.filePath(QStringLiteral("many.lxf"));
    writeZip(many, parts);
    KeZip zip;
    EXPECT_EQ(zip.UnzipToTempFolder(many), KeZip::kTooLarge);
    EXPECT_TRUE(zip.LastError().contains(QLatin1String("the archive unpacks to more than 200 times")))
        << zip.LastError().toStdString();
    EXPECT_TRUE(filesBelow(zip.TempDir).isEmpty());

    const QString four = work.filePath(QStringLiteral("four.lxf"));
    writeZip(four, {{"a.lef", "1"}, {"b.lef", "2"}, {"c.lef", "3"}, {"d.lef", "4"}});
    KeZip capped;
    // One entry over the cap is refused; a cap equal to the number of entries, tried below, is
    // accepted.
    capped.MaxEntries = 3;
    EXPECT_EQ(capped.UnzipToTempFolder(four), KeZip::kTooManyEntries);
    EXPECT_TRUE(capped.LastError().contains(QLatin1String("holds 4 entries, more than the 3"))) << capped.LastError().toStdString();
    EXPECT_TRUE(filesBelow(capped.TempDir).isEmpty());
    KeZip enough;
    enough.MaxEntries = 4;
    EXPECT_EQ(enough.UnzipToTempFolder(four), 0);
    EXPECT_EQ(filesBelow(enough.TempDir).size(), 4);
}

// A disk that runs full while an entry is unpacked fails the unpacking;
// a cut-off file is never reported as extracted.
TEST(KeZip, AFullDiskFailsTheUnpacking)
{
    QTemporaryDir work;
    const QString archive = work.filePath(QStringLiteral("meet.lxf"));
    writeZip(archive, {{"meet.lef", QByteArray(300, 'x')}});
    // The entry has 300 bytes and the limit is 100, so the write fails part of the way through.
    // Code and message are joined into one string because that is what the helper hands back.
    const QString outcome = testsupport::runWithFileSizeLimit(100, [&archive] {
        KeZip zip;
        const int result = zip.UnzipToTempFolder(archive);
        return QString::number(result) + QLatin1Char(' ') + zip.LastError();
    });
    // The blank belongs to the comparison: it matches the result 0 alone.
    EXPECT_FALSE(outcome.startsWith(QStringLiteral("0 "))) << outcome.toStdString();
    EXPECT_TRUE(outcome.contains(QStringLiteral("meet.lef"))) << outcome.toStdString();
}

TEST(KeZip, ZipToAddsEveryFileOnce)
{
    QTemporaryDir work;
    writeFile(work.filePath(QStringLiteral("a.log")), "first");
    writeFile(work.filePath(QStringLiteral("b.log")), "second");
    writeFile(work.filePath(QStringLiteral("c.txt")), "third");
    const QString archive = work.filePath(QStringLiteral("DebugInfoTarvelon.zip"));

    KeZip zip;
    EXPECT_EQ(zip.ZipTo(work.filePath(QStringLiteral("a.log")), archive), 0) << zip.LastError().toStdString();
    // The second call must add to the existing archive rather than create it again.
    EXPECT_EQ(zip.ZipTo(work.filePath(QStringLiteral("b.log")), archive), 0) << zip.LastError().toStdString();
    EXPECT_EQ(entryNames(archive), (QStringList{QStringLiteral("a.log"), QStringLiteral("b.log")}));

    // A pattern that matches files already in the archive replaces them.
    writeFile(work.filePath(QStringLiteral("a.log")), "changed");
    EXPECT_EQ(zip.ZipTo(work.filePath(QStringLiteral("*.log")), archive), 0);
    EXPECT_EQ(entryNames(archive), (QStringList{QStringLiteral("a.log"), QStringLiteral("b.log")}));

    // Unpacking shows the content: the list of names alone would look the same if the old a.log
    // had been kept.
    KeZip reader;
    ASSERT_EQ(reader.UnzipToTempFolder(archive), 0);
    QFile a(reader.TempDir + QStringLiteral("/a.log"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), QByteArray("changed"));

    KeZip empty;
    // A pattern without a match gives its own code and does not leave an empty archive behind.
    EXPECT_EQ(empty.ZipTo(work.filePath(QStringLiteral("*.none")), work.filePath(QStringLiteral("x.zip"))), KeZip::kNothingToAdd);
    EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("x.zip"))));
}

TEST(KeZipFailures, ExceptionsAreShownInTheStandardTextOrWithTheMethod)
{
    const AppException own(QStringLiteral("Disk full"), "EInOutError");
    const std::runtime_error foreign("disk full");
    struct Case {
        // A reference keeps the real type of the exception, by which ExceptionText tells an
        // AppException from others. A copy would be cut down to std::exception.
        const std::exception& error;
        const char* method;
        QString expected;
    };
    // Foreign exceptions get the fixed opening, the method's name and their own text, joined
    // without blanks. An AppException is shown in its standard text, and the method is left out.
    const Case cases[] = {
        {foreign, "UnzipToTempFolder", QStringLiteral("Exception occured: UnzipToTempFolderdisk full")},
        {foreign, "ZipTo", QStringLiteral("Exception occured: ZipTodisk full")},
        {own, "ZipTo", own.standardText()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeZip::ExceptionText(c.error, QString::fromLatin1(c.method)), c.expected) << c.method;
}

} // namespace

// Unpacking any archive: nothing may appear outside the object's own folder,
// and nothing inside it may lead out (no links, nothing beyond the limits).

#include "foundations/KeTools.h"
#include "foundations/KeZip.h"
#include "tests/fuzz/FuzzTarget.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// 4 << 20 is 4,194,304 bytes, set as the unpacking limit and checked again against the files found
// on disk.
constexpr qint64 kLimit = 4 << 20;

// Hidden and System widen the listing to dot files and, on Unix, to broken links and special
// files, which a plain listing would leave out.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::prepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString archive = QDir::temp().filePath(QStringLiteral("fuzz.zip"));
    {
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fuzz::finding("the fuzz folder takes no file");
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const QString base = KeTools::GetTempDir();
    // Both listings are taken after the archive is written and before the unpacker exists, so the
    // archive itself does not show up as a new entry.
    const QStringList before = entriesOf(base);
    const QStringList besideArchive = entriesOf(QDir::tempPath());
    {
        KeZip zip;
        zip.MaxUnpackedSize = kLimit;
        const int result = zip.UnzipToTempFolder(archive);
        if (result != 0 && zip.LastError().isEmpty())
            fuzz::finding("a failure without a reason");

        // The new folder's name is appended last, while a listing puts it in its sorted place, so
        // both lists are sorted before they are compared. The checks from here on also run after a
        // failed unpacking.
        QStringList expected = before;
        expected << QFileInfo(zip.TempDir).fileName();
        expected.sort();
        QStringList now = entriesOf(base);
        now.sort();
        if (now != expected)
            fuzz::finding("something appeared beside the object's folder");
        if (entriesOf(QDir::tempPath()) != besideArchive)
            fuzz::finding("something appeared beside the archive");

        // The closing slash keeps a sibling from passing as inside: without it, "/t/a1/f" would
        // start with "/t/a". Canonical paths on both sides keep the comparison valid when the temp
        // folder is itself reached through a link.
        const QString root = QFileInfo(zip.TempDir).canonicalFilePath() + QLatin1Char('/');
        qint64 total = 0;
        QDirIterator it(zip.TempDir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            // Links are tested first, because canonicalFilePath follows them and is empty for a
            // broken one.
            if (info.isSymLink())
                fuzz::finding("a link was unpacked");
            if (!info.canonicalFilePath().startsWith(root))
                fuzz::finding("an unpacked file lies outside the folder");
            if (info.isFile())
                total += info.size();
        }
        if (total > kLimit)
            fuzz::finding("more was unpacked than the limit");
    }
    // The unpacker was destroyed at the end of the block above, and its folder must have gone with
    // it.
    if (entriesOf(base) != before)
        fuzz::finding("the object's folder outlived it");
    return 0;
}

/*
 * Unpacks zip archives into a private temporary folder and adds files to archives, with libzip
 * handling the format and Qt the file system. Unpacking makes three passes over the same entry
 * indexes: names are checked, then declared sizes, and then data is written while the real byte
 * counts are held to the same limits. ZipTo and AddFile both end in addFiles, which queues the
 * files and lets zip_close write the archive. Failures pass through fail, which keeps the text for
 * LastError; exceptions caught while zipping or unzipping are shown in a message box and become
 * kException.
 */
#include "foundations/KeZip.h"

#include "foundations/KeFunctions.h"
#include "foundations/KeTools.h"
#include "platform/AppException.h"
#include "platform/MessageBoxService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sys/stat.h>

namespace {

constexpr int kRandomLetters = 8;

QString libzipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text belongs to the error object, so it is copied before zip_error_fini releases it.
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// Why an entry may not be extracted; empty when it may.
QString refusalOf(zip_t* archive, zip_uint64_t index, const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("an entry without a name");
    // The test of the second character catches "C:\x" and also "C:x", which has no separator after
    // the drive.
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) || name.startsWith(QLatin1Char(':'))
        || (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return QStringLiteral("an absolute path: ") + name;
    // Backslashes count as separators, so "a\..\b" is refused. Only a whole part equal to ".."
    // matches: "a..b.txt" passes, while "a/../b" is refused although it would end inside the
    // folder.
    const QStringList parts = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    if (parts.contains(QStringLiteral("..")))
        return QStringLiteral("a path that leaves the folder: ") + name;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // For entries made on Unix the upper 16 bits hold the file mode: 0xA1FF0000 shifts down to
    // 0xA1FF, octal 120777, a symbolic link.
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX
        && S_ISLNK(attributes >> 16))
        return QStringLiteral("a link: ") + name;
    return {};
}

// The path an entry is extracted to; empty when, joined to the folder, it
// would not lie below it.
QString pathBelow(const QDir& folder, const QString& name)
{
    const QString base = QDir::cleanPath(folder.absolutePath());
    // With the base /tmp/ABCDEFGH, "a/./b.txt" becomes /tmp/ABCDEFGH/a/b.txt, while "./" becomes
    // the base itself and gives an empty result. The slash in the comparison keeps a neighbour
    // such as /tmp/ABCDEFGHI from passing as inside.
    const QString path = QDir::cleanPath(base + QLatin1Char('/') + name);
    return path.startsWith(base + QLatin1Char('/')) ? path : QString();
}

// zip_discard closes without writing changes, so an early return while adding files leaves an
// existing archive as it was.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

} // namespace

QString KeZip::ExceptionText(const std::exception& error, const QString& method)
{
    if (const auto* own = dynamic_cast<const AppException*>(&error))
        return own->standardText();
    return unknownErrorText(method) + QString::fromLocal8Bit(error.what());
}

KeZip::KeZip()
{
    MakeTempDir();
}

// TempDir is a public field: the folder it names at this moment is the one handed to
// DeleteDirTree, and an empty value skips the deletion.
KeZip::~KeZip()
{
    if (!TempDir.isEmpty())
        DeleteDirTree(TempDir);
}

QString KeZip::MakeTempDir()
{
    QString base = KeTools::GetTempDir();
    // mkdir makes only the last folder of a path, so the base must already exist.
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QDir::tempPath();
    while (true) {
        QString name = base + QLatin1Char('/');
        for (int i = 0; i < kRandomLetters; ++i)
            name += QLatin1Char(static_cast<char>('A' + QRandomGenerator::global()->bounded(26)));
        // Making the folder is the test whether the name is free: no other
        // object or program can take it between the test and the use.
        if (QDir().mkdir(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
            TempDir = name;
            return TempDir;
        }
        // A name that exists is a mere clash, and the loop draws again. Otherwise the cause lies
        // elsewhere, such as missing rights on the base folder, and further draws would not help.
        // TempDir keeps its former value when this throws.
        if (!QFileInfo::exists(name))
            throw AppException(QStringLiteral("Cannot create ") + name + QStringLiteral("directory."), "Exception");
    }
}

// Records the reason and passes the code through, so that a caller can do both in one return
// statement. UnzipToTempFolder, ZipTo and AddFile clear the text first, which leaves LastError
// empty after a result of 0.
int KeZip::fail(int code, const QString& text)
{
    LastErrorText = text;
    return code;
}

// Files written before a failure stay in TempDir, so after a result other than 0 its contents may
// be incomplete.
int KeZip::UnzipToTempFolder(const QString& zipFile)
{
    LastErrorText.clear();
    try {
        int openError = 0;
        Archive archive(zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY, &openError));
        // An open that fails without setting a code is reported as ZIP_ER_OPEN, because 0 would
        // mean success.
        if (!archive)
            return fail(openError != 0 ? openError : ZIP_ER_OPEN, zipFile + QStringLiteral(": ") + libzipErrorText(openError));

        const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
        // Tested before the loops to keep the lists of names and sizes bounded. With the default
        // limit 65535 entries pass and 65536 are refused.
        if (count > MaxEntries)
            return fail(kTooManyEntries, zipFile + QStringLiteral(" holds %1 entries, more than the %2 it may hold")
                                                      .arg(count)
                                                      .arg(MaxEntries));
        // Holds one name per entry in index order; the later loops rely on names.at(i) belonging
        // to entry i.
        QStringList names;
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* raw = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
            const QString name = raw ? QString::fromUtf8(raw) : QString();
            const QString refusal = refusalOf(archive.get(), static_cast<zip_uint64_t>(i), name);
            if (!refusal.isEmpty())
                return fail(kUnsafeEntry, zipFile + QStringLiteral(" holds ") + refusal);
            names.append(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')));
        }

        // The sizes the archive declares decide before anything is written;
        // the bytes actually unpacked are counted as well, as a declared size may lie.
        const auto tooLarge = [&](const QString& name, const QString& what) {
            return fail(kTooLarge, zipFile + QStringLiteral(": ") + name + QStringLiteral(" ") + what);
        };
        // Both limits must be exceeded. At a ratio of 200, an entry packed to 10,000 bytes may
        // unpack to 2,000,000 bytes but not to one more. A packed size of 0 counts as 1, and the
        // product is taken in double so that it cannot overflow an integer.
        const auto overRatio = [&](qint64 unpacked, qint64 packed) {
            return unpacked > kRatioFloor
                && static_cast<double>(unpacked) > static_cast<double>(std::max<qint64>(packed, 1)) * MaxCompressionRatio;
        };
        const QString sizeLimit = QStringLiteral("unpacks past the limit of %1 bytes").arg(MaxUnpackedSize);
        const QString ratioLimit = QStringLiteral("unpacks to more than %1 times its packed size").arg(MaxCompressionRatio);
        QList<qint64> packedSizes;
        qint64 declaredTotal = 0;
        qint64 packedTotal = 0;
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t stat;
            zip_stat_init(&stat);
            if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0)
                return fail(zip_error_code_zip(zip_get_error(archive.get())), names.at(i) + QStringLiteral(": ")
                                + QString::fromLocal8Bit(zip_strerror(archive.get())));
            // An undeclared size counts as 0 here and is caught by the byte counts during
            // unpacking. The cap keeps a huge declared size from turning negative in qint64.
            const qint64 size = (stat.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(std::min<zip_uint64_t>(stat.size, INT64_MAX / 2)) : 0;
            const qint64 packed = (stat.valid & ZIP_STAT_COMP_SIZE) ? static_cast<qint64>(std::min<zip_uint64_t>(stat.comp_size, INT64_MAX / 2)) : 0;
            packedSizes.append(packed);
            declaredTotal += size;
            packedTotal += packed;
            if (declaredTotal > MaxUnpackedSize)
                return tooLarge(names.at(i), sizeLimit);
            if (overRatio(size, packed))
                return tooLarge(names.at(i), ratioLimit);
        }
        // Catches many entries that each stay below kRatioFloor. For 500 entries of 1,000,000
        // bytes packed to 1,000 each, the total of 500,000,000 exceeds 200 times 500,000, which is
        // 100,000,000.
        if (overRatio(declaredTotal, packedTotal))
            return tooLarge(QStringLiteral("the archive"), ratioLimit);

        const QDir target(TempDir);
        qint64 unpackedTotal = 0;
        for (zip_int64_t i = 0; i < count; ++i) {
            const QString& name = names.at(i);
            const bool isFolder = name.endsWith(QLatin1Char('/'));
            const QString path = pathBelow(target, name);
            if (path.isEmpty() && isFolder)
                continue; // "./" names the folder itself
            if (path.isEmpty())
                return fail(kUnsafeEntry, zipFile + QStringLiteral(" holds a path that leaves the folder: ") + name);
            if (isFolder) {
                if (!QDir().mkpath(path))
                    return fail(kFileError, QStringLiteral("Cannot create ") + path);
                continue;
            }
            // An archive need not list a folder before the files in it, or at all.
            if (!QDir().mkpath(QFileInfo(path).absolutePath()))
                return fail(kFileError, QStringLiteral("Cannot create the folder of ") + path);
            std::unique_ptr<zip_file_t, FileCloser> entry(zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0));
            if (!entry)
                return fail(zip_error_code_zip(zip_get_error(archive.get())), name + QStringLiteral(": ")
                                + QString::fromLocal8Bit(zip_strerror(archive.get())));
            QFile out(path);
            // When two entries lead to the same path, the later one replaces the contents of the
            // earlier, but both count towards unpackedTotal.
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return fail(kFileError, path + QStringLiteral(": ") + out.errorString());
            char buffer[65536];
            qint64 unpacked = 0;
            while (true) {
                const zip_int64_t read = zip_fread(entry.get(), buffer, sizeof buffer);
                if (read < 0)
                    return fail(zip_error_code_zip(zip_file_get_error(entry.get())),
                                name + QStringLiteral(": ") + QString::fromLocal8Bit(zip_file_strerror(entry.get())));
                if (read == 0)
                    break;
                // Counting comes before writing, so the block that crosses a limit is not written.
                unpacked += read;
                unpackedTotal += read;
                if (unpackedTotal > MaxUnpackedSize)
                    return tooLarge(name, sizeLimit);
                if (overRatio(unpacked, packedSizes.at(i)))
                    return tooLarge(name, ratioLimit);
                if (overRatio(unpackedTotal, packedTotal))
                    return tooLarge(QStringLiteral("the archive"), ratioLimit);
                if (out.write(buffer, read) != read)
                    return fail(kFileError, path + QStringLiteral(": ") + out.errorString());
            }
            // What is still buffered reaches the disk here; a full disk fails here.
            if (!out.flush())
                return fail(kFileError, path + QStringLiteral(": ") + out.errorString());
        }
        return 0;
    } catch (const std::exception& error) {
        platform::showProgramMessage(ExceptionText(error, QStringLiteral("UnzipToTempFolder")));
    } catch (...) {
        platform::showProgramMessage(unknownErrorText(QStringLiteral("UnzipToTempFolder")));
    }
    return fail(kException, QStringLiteral("Exception in UnzipToTempFolder"));
}

int KeZip::AddFile(const QString& path, const QString& zipFile)
{
    LastErrorText.clear();
    const QFileInfo file(path);
    if (!file.isFile())
        return fail(kNothingToAdd, QStringLiteral("No file ") + path);
    try {
        // The path skips the pattern matching of ZipTo, so * and ? in the name stand for
        // themselves, and FileSpecs stays unchanged.
        return addFiles({file.absoluteFilePath()}, zipFile);
    } catch (const std::exception& error) {
        platform::showProgramMessage(standardErrorText(error, QStringLiteral("AddFile")));
    } catch (...) {
        platform::showProgramMessage(unknownErrorText(QStringLiteral("AddFile")));
    }
    return fail(kException, QStringLiteral("Exception in AddFile"));
}

int KeZip::addFiles(const QStringList& files, const QString& zipFile)
{
    int openError = 0;
    Archive archive(zip_open(QFile::encodeName(zipFile).constData(), ZIP_CREATE, &openError));
    if (!archive)
        return fail(openError != 0 ? openError : ZIP_ER_OPEN, zipFile + QStringLiteral(": ") + libzipErrorText(openError));
    for (const QString& path : std::as_const(files)) {
        // The source only refers to the file from offset 0 to its end (-1). The contents are read
        // in zip_close, so the file must still exist then.
        zip_source_t* source = zip_source_file(archive.get(), QFile::encodeName(path).constData(), 0, -1);
        if (source == nullptr)
            return fail(zip_error_code_zip(zip_get_error(archive.get())), path + QStringLiteral(": ")
                            + QString::fromLocal8Bit(zip_strerror(archive.get())));
        // Entries are named by the file name alone; the same name replaces the entry.
        const QByteArray name = QFileInfo(path).fileName().toUtf8();
        const zip_int64_t index = zip_file_add(archive.get(), name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        // A successful zip_file_add takes over the source; after a failure it still belongs to
        // this method and must be freed.
        if (index < 0) {
            zip_source_free(source);
            return fail(zip_error_code_zip(zip_get_error(archive.get())), path + QStringLiteral(": ")
                            + QString::fromLocal8Bit(zip_strerror(archive.get())));
        }
        zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(archive.get()) != 0)
        return fail(zip_error_code_zip(zip_get_error(archive.get())), zipFile + QStringLiteral(": ")
                        + QString::fromLocal8Bit(zip_strerror(archive.get())));
    // A successful zip_close has already freed the archive, and discarding it again would be a
    // double free. After a failed close it is still open, and the Archive pointer discards it.
    archive.release(); // closed
    return 0;
}

int KeZip::ZipTo(const QString& fileSpec, const QString& zipFile)
{
    LastErrorText.clear();
    try {
        FileSpecs.append(fileSpec);
        QStringList files;
        for (const QString& spec : std::as_const(FileSpecs)) {
            const QFileInfo info(spec);
            const QDir folder = info.dir();
            const QStringList matches = folder.entryList({info.fileName()}, QDir::Files | QDir::Hidden, QDir::Name);
            for (const QString& match : matches) {
                const QString path = folder.absoluteFilePath(match);
                // A file matched by two specifications is queued once.
                if (!files.contains(path))
                    files.append(path);
            }
        }
        if (files.isEmpty())
            return fail(kNothingToAdd, QStringLiteral("No file matches ") + FileSpecs.join(QStringLiteral(", ")));

        return addFiles(files, zipFile);
    } catch (const std::exception& error) {
        platform::showProgramMessage(ExceptionText(error, QStringLiteral("ZipTo")));
    } catch (...) {
        platform::showProgramMessage(unknownErrorText(QStringLiteral("ZipTo")));
    }
    return fail(kException, QStringLiteral("Exception in ZipTo"));
}

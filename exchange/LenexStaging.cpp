/*
 * Collects .lef files from a mixed choice of plain files and archives into numbered subfolders of
 * one working folder. StageLenexFiles handles the choice in order: plain files are copied, while
 * archives are unpacked into a temp folder first and their .lef files moved over. One archive that
 * fails to unpack is noted and reported, and the loop goes on with the next file.
 */
#include "exchange/LenexStaging.h"

#include "foundations/KeFunctions.h"
#include "foundations/KeZip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// A Lenex archive holds a meet's Lenex file or a few of them; thousands of
// entries are no Lenex archive.
constexpr int kLenexArchiveMaxEntries = 100;

bool isLef(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("lef"), Qt::CaseInsensitive) == 0;
}

QStringList lefFilesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (isLef(path))
            files << path;
    }
    // The directory iterator promises no order, so sorting makes the import order repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TLenexStaging StageLenexFiles(const QStringList& chosen, const QString& folder,
                              const std::function<void(const QString&)>& onStart,
                              const std::function<void(const QString&)>& onDamaged)
{
    TLenexStaging staging;
    int index = 0;
    for (const QString& path : chosen) {
        if (onStart)
            onStart(path);
        const QString suffix = QFileInfo(path).suffix().toUpper();
        if (suffix != QLatin1String("LXF") && suffix != QLatin1String("LEF"))
            continue;
        // The number rises only for accepted extensions: of a.lef, b.txt and c.lxf, the first gets
        // folder 1 and the last folder 2.
        const QString own = QDir(folder).filePath(QString::number(++index));
        QDir().mkpath(own);
        if (suffix == QLatin1String("LEF")) {
            const QString target = QDir(own).filePath(QFileInfo(path).fileName());
            if (CopyFileTo(path, target))
                staging.Files << target;
            continue;
        }
        // Extracted into a folder of its own first: the archive's .lef files
        // then move below the file's folder.
        KeZip zip;
        zip.MaxEntries = kLenexArchiveMaxEntries;
        if (zip.UnzipToTempFolder(path) != 0) {
            staging.Damaged << path;
            if (onDamaged)
                onDamaged(path);
            continue;
        }
        const QDir extracted(zip.TempDir);
        for (const QString& file : lefFilesBelow(zip.TempDir)) {
            // Keeping the path inside the archive stops files of the same name in different
            // subfolders from colliding.
            const QString target = QDir(own).filePath(extracted.relativeFilePath(file));
            QDir().mkpath(QFileInfo(target).absolutePath());
            // Copying is the fallback when the move fails; only a file that has arrived is listed.
            if (QFile::rename(file, target) || CopyFileTo(file, target))
                staging.Files << target;
        }
    }
    return staging;
}

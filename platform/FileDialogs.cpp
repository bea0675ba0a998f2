/*
 * Lets a form's dialog components run through the installed file dialog service. Execute converts
 * the pipe filter, works out the starting place and asks the service; only a non-empty answer
 * changes FileName and Files, so a cancelled dialog leaves the previous choice in place.
 */
#include "platform/FileDialogs.h"

#include "platform/FileDialogService.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace platform {

QString qtFilterFromPipeFilter(const QString& pipeFilter)
{
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Labels and patterns come in pairs, so a label left over at the end is dropped:
    // "Text|*.txt|All" gives only "Text (*.txt)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString trimmed = pattern.trimmed();
            if (!trimmed.isEmpty())
                patterns << trimmed;
        }
        filters << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns.join(QLatin1Char(' ')));
    }
    // A text without any "|" forms no pair and is passed on as it is.
    if (filters.isEmpty() && !pipeFilter.trimmed().isEmpty())
        filters << pipeFilter.trimmed();
    return filters.join(QStringLiteral(";;"));
}

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QString TFileDialogBase::startFolder() const
{
    if (!InitialDir.isEmpty())
        return InitialDir;
    if (FileName.isEmpty())
        return documentsFolder();
    if (QFileInfo(FileName).isAbsolute())
        return FileName;
    // A bare name such as "meet.tdb" becomes a full path in the documents folder, so it does not
    // depend on the current directory.
    return QDir(documentsFolder()).filePath(FileName);
}

QString TFileDialogBase::withDefaultExt(const QString& chosen) const
{
    // Any suffix counts, not just the default one: "meet.v2" stays as chosen.
    if (DefaultExt.isEmpty() || !QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    QString ext = DefaultExt;
    // DefaultExt may be given as "tdb" or ".tdb"; both turn "meet" into "meet.tdb".
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    return chosen + QLatin1Char('.') + ext;
}

bool TOpenDialog::Execute()
{
    if (AllowMultiSelect) {
        const QStringList chosen =
            fileDialogService().getOpenFileNames(Title, startFolder(), qtFilterFromPipeFilter(Filter));
        if (chosen.isEmpty())
            return false;
        Files = chosen;
        FileName = chosen.first();
        return true;
    }
    const QString chosen =
        fileDialogService().getOpenFileName(Title, startFolder(), qtFilterFromPipeFilter(Filter));
    if (chosen.isEmpty())
        return false;
    FileName = chosen;
    Files = QStringList{chosen};
    return true;
}

bool TSaveDialog::Execute()
{
    const QString chosen =
        fileDialogService().getSaveFileName(Title, startFolder(), qtFilterFromPipeFilter(Filter));
    if (chosen.isEmpty())
        return false;
    FileName = withDefaultExt(chosen);
    return true;
}

} // namespace platform

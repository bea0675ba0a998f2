/*
 * Saves one heat as a new result file: the folder is checked, a free counter picked, the lines
 * encoded and the bytes handed to saveWholeFile in one piece. No state is kept between calls, so
 * the files already on disk decide the next counter. Each way out of Export passes one text to the
 * log, which the notice may repeat.
 */
#include "exchange/HyTekResultExport.h"

#include "platform/CodePages.h"
#include "platform/WholeFileSave.h"

#include <QDir>
#include <QFileInfo>

namespace HyTekResultExport {

int FreeCounter(const QString& folder, const TRuns& runs, const HyTekResultFile::THeat& heat)
{
    const QDir dir(folder);
    int counter = HyTekResultFile::FirstCounter;
    // The bound is tested before the disk, so 9999 comes back without a look at whether its file
    // exists. With 0001 and 0002 present and 0003 missing the result is 3.
    while (counter < HyTekResultFile::LastCounter
           && QFileInfo::exists(dir.filePath(HyTekResultFile::FileName(runs, heat, counter))))
        ++counter;
    return counter;
}

TOutcome Export(const QString& folder, const TRuns& runs, const HyTekResultFile::THeat& heat, const LogSink& log,
                const LogSink& notice, const TRequest& request)
{
    // A file that could not be written is always news for the operator.
    const auto tell = [&](const QString& text, bool writeFailed) {
        log(text);
        if (writeFailed || request.byOperator)
            notice(text);
    };
    TOutcome outcome;
    // What mkpath returns is not looked at: the isDir test below catches a folder that could not
    // be made.
    if (!request.defaultFolder.isEmpty() && QDir::cleanPath(folder) == QDir::cleanPath(request.defaultFolder))
        QDir().mkpath(folder);
    // An empty setting would mean the current folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        // The kind is still its default, NoFolder.
        outcome.path = folder;
        tell(QStringLiteral("Hy-Tek result file not written: the exchange folder \"%1\" does not exist").arg(folder),
             false);
        return outcome;
    }

    const int counter = FreeCounter(folder, runs, heat);
    outcome.path = QDir(folder).filePath(HyTekResultFile::FileName(runs, heat, counter));
    QByteArray bytes;
    for (const QString& line : HyTekResultFile::Lines(runs, heat, counter))
        bytes += platform::toWindows1252(line) + "\r\n";

    if (platform::saveWholeFile(outcome.path, bytes, outcome.reason)) {
        outcome.kind = TOutcome::Kind::Written;
        tell(QStringLiteral("Hy-Tek result file written: ") + outcome.path, false);
        return outcome;
    }
    outcome.kind = TOutcome::Kind::Failed;
    tell(QStringLiteral("Hy-Tek result file could not be written: %1: %2").arg(outcome.path, outcome.reason), true);
    return outcome;
}

} // namespace HyTekResultExport

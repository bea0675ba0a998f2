#include "exchange/HyTekResultExport.h"

#include "platform/CodePages.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace HyTekResultExport {

int FreeCounter(const QString& folder, const TRuns& runs, const HyTekResultFile::THeat& heat)
{
    const QDir dir(folder);
    int counter = HyTekResultFile::FirstCounter;
    while (counter < HyTekResultFile::LastCounter
           && QFileInfo::exists(dir.filePath(HyTekResultFile::FileName(runs, heat, counter))))
        ++counter;
    return counter;
}

TOutcome Export(const QString& folder, const TRuns& runs, const HyTekResultFile::THeat& heat, const LogSink& log,
                const LogSink& notice)
{
    TOutcome outcome;
    // An empty setting would mean the current folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        outcome.path = folder;
        log(QStringLiteral("Hy-Tek result file not written: the exchange folder \"%1\" does not exist").arg(folder));
        return outcome;
    }

    const int counter = FreeCounter(folder, runs, heat);
    outcome.path = QDir(folder).filePath(HyTekResultFile::FileName(runs, heat, counter));
    QByteArray bytes;
    for (const QString& line : HyTekResultFile::Lines(runs, heat, counter))
        bytes += platform::toWindows1252(line) + "\r\n";

    QSaveFile file(outcome.path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
        outcome.kind = TOutcome::Kind::Written;
        log(QStringLiteral("Hy-Tek result file written: ") + outcome.path);
        return outcome;
    }
    outcome.kind = TOutcome::Kind::Failed;
    outcome.reason = file.errorString();
    const QString text =
        QStringLiteral("Hy-Tek result file could not be written: %1: %2").arg(outcome.path, outcome.reason);
    log(text);
    notice(text);
    return outcome;
}

} // namespace HyTekResultExport

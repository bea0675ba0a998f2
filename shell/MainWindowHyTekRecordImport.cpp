// The main window's import of a Hy-Tek record file into table Records.
#include "shell/Unit1.h"

#include "exchange/HyTekRecordFile.h"
#include "platform/FileDialogs.h"
#include "foundations/KeFunctions.h"
#include "platform/MessageBoxService.h"
#include "platform/WaitCursor.h"

#include <QFile>

namespace {

void tell(const QString& text)
{
    ShowMessageBox(text, QString(), platform::MB_OK | platform::MB_ICONERROR);
}

} // namespace

void TForm1::HyTekRecordImportClick(QObject*)
{
    if (!OpenHytekRecFile->Execute())
        return;
    const QString fileName = OpenHytekRecFile->FileName;
    if (!Database || !Database->isOpen()) {
        tell(QStringLiteral("No competition database is open: the records were not imported."));
        return;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        tell(QStringLiteral("The record file cannot be opened: ") + fileName);
        return;
    }
    HyTekRecordFile::TRecFile records;
    QString readProblem;
    bool read = false;
    int written = 0;
    QString writeError;
    bool stored = false;
    {
        const platform::WaitCursor waiting;
        read = HyTekRecordFile::Read(file.readAll(), records, readProblem);
        file.close();
        stored = read && HyTekRecordFile::Write(Database->connection(), records,
                                                [this](const QString& line) { DebugLog(line); }, written, writeError);
    }

    if (!read) {
        DebugLog(QStringLiteral("Hy-Tek record file not imported: ") + fileName + QStringLiteral(": ") + readProblem);
        tell(QStringLiteral("The record file was not imported.\n") + readProblem);
        return;
    }
    if (!stored) {
        DebugLog(QStringLiteral("Hy-Tek record file not imported: ") + fileName + QStringLiteral(": ") + writeError);
        tell(QStringLiteral("The records were not imported; nothing was changed.\n") + writeError);
        return;
    }
    DebugLog(QStringLiteral("Hy-Tek record file imported: %1 (%2 records)").arg(fileName).arg(written));
    if (!readProblem.isEmpty())
        tell(readProblem + QStringLiteral("\nThe records before the end were imported."));
}

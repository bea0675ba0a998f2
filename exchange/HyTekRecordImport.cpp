/*
 * Takes a record file from the user's choice to the database and reports the outcome through the
 * view and the log. Reading and storing happen in one busy section, and the messages follow it.
 * The view must be supplied, while the database and the log may be absent.
 */
#include "exchange/HyTekRecordImport.h"

#include "database/CompetitionDatabase.h"
#include "exchange/HyTekRecordFile.h"

#include <QFile>
#include <QScopeGuard>

THyTekRecordImport::THyTekRecordImport(Parts parts)
    : parts_(std::move(parts))
{
}

void THyTekRecordImport::ImportChosenFile()
{
    THyTekRecordImportView& view = *parts_.view;
    const QString fileName = view.ChooseFile();
    // An empty name means nothing was chosen, so the import ends without a message.
    if (fileName.isEmpty())
        return;
    if (!parts_.database || !parts_.database->isOpen()) {
        view.ShowError(QStringLiteral("No competition database is open: the records were not imported."));
        return;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        view.ShowError(QStringLiteral("The record file cannot be opened: ") + fileName);
        return;
    }
    HyTekRecordFile::TRecFile records;
    QString readProblem;
    bool read = false;
    int written = 0;
    QString writeError;
    bool stored = false;
    {
        view.SetBusy(true);
        // Ends the busy state when the block is left, by exception too, so the messages below
        // appear after it.
        const auto idle = qScopeGuard([&view] { view.SetBusy(false); });
        read = HyTekRecordFile::Read(file.readAll(), records, readProblem);
        file.close();
        // A failed read skips the write and leaves stored false as well, so read must be tested
        // first below.
        stored = read
                 && HyTekRecordFile::Write(parts_.database->connection(), records, parts_.log, written, writeError);
    }

    if (!read) {
        log(QStringLiteral("Hy-Tek record file not imported: ") + fileName + QStringLiteral(": ") + readProblem);
        view.ShowError(QStringLiteral("The record file was not imported.\n") + readProblem);
        return;
    }
    if (!stored) {
        log(QStringLiteral("Hy-Tek record file not imported: ") + fileName + QStringLiteral(": ") + writeError);
        view.ShowError(QStringLiteral("The records were not imported; nothing was changed.\n") + writeError);
        return;
    }
    log(QStringLiteral("Hy-Tek record file imported: %1 (%2 records)").arg(fileName).arg(written));
    // A text after a successful read means the file ended early: the whole blocks are stored, and
    // the user is told of the shortage.
    if (!readProblem.isEmpty())
        view.ShowError(readProblem + QStringLiteral("\nThe records before the end were imported."));
}

void THyTekRecordImport::log(const QString& line) const
{
    if (parts_.log)
        parts_.log(line);
}

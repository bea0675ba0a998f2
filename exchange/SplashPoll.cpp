#include "exchange/SplashPoll.h"

#include "exchange/SplashExchange.h"
#include "exchange/SplashFormat.h"
#include "exchange/SplashResultsWriter.h"
#include "foundations/KeString.h"
#include "platform/AppException.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <optional>

namespace {

QString failureText(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const AppException*>(&error))
        return own->message();
    return QString::fromLocal8Bit(error.what());
}

} // namespace

TSplashPoll::TSplashPoll(TSplashExchange& exchange, TSplashImports& imports, TSplashResults& results,
                         std::function<void(const QString& text)> showStatus,
                         std::function<void(const QString& text)> notice)
    : exchange_(exchange)
    , imports_(imports)
    , results_(results)
    , showStatus_(std::move(showStatus))
    , notice_(std::move(notice))
{
}

void TSplashPoll::Tick(const TSplashPollInputs& inputs, QTimer& timer)
{
    timer.stop();
    try {
        if (!FolderPresent(inputs)) {
            // Nothing to read or write until the folder is back.
        } else if (exchange_.FromSplashFileWriteTime() == exchange_.FromSplashFileTime && !exchange_.ProcessAgain()) {
            // "Waiting for Splash" from the eighth unchanged tick on, 6 s after the last change.
            if (++exchange_.IdleTicks > 7) {
                showStatus_(inputs.waitingText);
                exchange_.IdleTicks = 8;
            }
        } else {
            exchange_.IdleTicks = 0;
            QString error;
            if (!exchange_.ReadFromSplash(error))
                throw EFileError(exchange_.FromSplashFileName + QLatin1Char(' ') + error);
            // The file stays as it is while the import window is up; its
            // time is not recorded, so the first tick after the import takes it.
            if (imports_.ImportWindowVisible())
                AnswerBusy();
            else
                ProcessSplashFile(inputs);
        }
    } catch (const std::exception& error) {
        exchange_.Log(QStringLiteral("Could not process ToSplashFile: ") + exchange_.ToSplashFileName
                      + QLatin1Char(' ') + failureText(error));
    }
    if (inputs.exchangeEnabled)
        timer.start();
}

// The folder may lie on a share or a stick that goes away; the poll waits for
// it, shows that it does, and says so in the log once when it goes and once
// when it is back.
bool TSplashPoll::FolderPresent(const TSplashPollInputs& inputs)
{
    const QString& folder = exchange_.Folder();
    const bool present = folder.isEmpty() || QFileInfo(folder).isDir();
    if (present == exchange_.FolderMissing) {
        exchange_.FolderMissing = !present;
        exchange_.Log((present ? QStringLiteral("Splash exchange folder is back: ")
                               : QStringLiteral("Splash exchange folder not found, the exchange waits for it: "))
                      + folder);
        if (present)
            showStatus_(inputs.waitingText);
    }
    if (!present)
        showStatus_(QStringLiteral("Splash folder not found: ") + QDir::toNativeSeparators(folder));
    return present;
}

// A download that waits while the import window is up is answered busy, as
// long as the outgoing file tells of a download already.
void TSplashPoll::AnswerBusy()
{
    const QString incoming = exchange_.FromSplashFile.join(QLatin1Char('\n'));
    if (!incoming.contains(SplashFormat::DownloadStart) || !incoming.contains(SplashFormat::DownloadEnd))
        return;
    QByteArray outgoing;
    QString error;
    if (!SplashFormat::ReadFile(exchange_.ToSplashFileName, outgoing, error)) {
        exchange_.Log(QStringLiteral("DOWNLOAD EVENT Could not process ToSplashFile: ") + exchange_.ToSplashFileName
                      + QLatin1Char(' ') + error);
        return;
    }
    exchange_.ToSplashFile = SplashFormat::LinesOf(outgoing);
    if (!exchange_.ToSplashFile.join(QLatin1Char('\n')).contains(QStringLiteral("DOWNLOAD EVENT")))
        return;
    if (!exchange_.AppendToSplash({SplashFormat::DownloadBusy}, error))
        exchange_.Log(QStringLiteral("Could not save ToSplashFile") + exchange_.ToSplashFileName + QLatin1Char(' ')
                      + error);
}

bool TSplashPoll::ProcessSplashFile(const TSplashPollInputs& inputs)
{
    bool downloaded = false;
    try {
        // An outgoing file that cannot be read leaves the incoming one as it
        // is: the next tick tries again, and no answer is lost meanwhile.
        QByteArray outgoing;
        QString error;
        if (!SplashFormat::ReadFile(exchange_.ToSplashFileName, outgoing, error))
            throw EFileError(exchange_.ToSplashFileName + QLatin1Char(' ') + error);
        exchange_.ToSplashFile = SplashFormat::LinesOf(outgoing);

        QStringList lines = exchange_.FromSplashFile;
        // Of several downloads in one reading only the last one counts.
        std::optional<QString> download;
        while (auto block = SplashFormat::TakeBlock(lines, SplashFormat::DownloadStart, SplashFormat::DownloadEnd))
            download = std::move(block);
        if (download) {
            AppendToSplash(TakeMeetDownload(*download, inputs), true);
            downloaded = true;
        }
        while (auto block = SplashFormat::TakeBlock(lines, SplashFormat::NamesStart, SplashFormat::NamesEnd))
            ImportNames(*block, inputs);
        showStatus_(inputs.waitingText);

        // A block Splash is still writing waits for its end in the file.
        const int open = SplashFormat::OpenBlockStart(lines);
        const QStringList keep = open < 0 ? QStringList() : lines.mid(open);
        if (open >= 0)
            lines.resize(open);
        QStringList unanswered;
        for (const QString& line : lines) {
            if (SplashFormat::IsResultsRequest(line)) {
                AnswerResults(line, unanswered);
            } else if (const auto version = SplashFormat::VersionText(line)) {
                showStatus_(inputs.connectedText + QLatin1Char(' ') + *version);
            }
        }
        unanswered_ = unanswered;

        IncomingEmptied(exchange_.EmptyFromSplash(unanswered + keep, !unanswered.isEmpty(), error), error);
        AppendToSplash(exchange_.SplashVersionLine, false);
    } catch (const std::exception& error) {
        exchange_.Log(QStringLiteral("Could not process ImportFileFromSplash: ") + failureText(error));
        return false;
    }
    return downloaded;
}

// The answer to a download: OK once its meet is imported; ABORT when the
// import is off, a heat runs or the import failed.
QString TSplashPoll::TakeMeetDownload(const QString& content, const TSplashPollInputs& inputs)
{
    if (!inputs.automaticImport || inputs.heatRunning)
        return SplashFormat::DownloadAbort;
    bool imported = false;
    try {
        imported = imports_.ImportMeeting(SplashFormat::LenexDocument(content));
        if (!imported)
            exchange_.ReportError(inputs.meetFailedText, true);
    } catch (const std::exception& error) {
        const QString prefix = QStringLiteral("Exception occured: ImportLenexMeeting(ImportData)");
        exchange_.ReportError(prefixedErrorText(error, prefix), true);
    }
    return imported ? SplashFormat::DownloadOk : SplashFormat::DownloadAbort;
}

void TSplashPoll::ImportNames(const QString& block, const TSplashPollInputs& inputs)
{
    exchange_.Log(QStringLiteral("Processing Send names from Splash: "));
    try {
        if (imports_.ImportNames(block))
            exchange_.Log(QStringLiteral("Send names successfully imported"));
        else
            exchange_.ReportError(inputs.namesFailedText, true);
    } catch (const std::exception& error) {
        exchange_.ReportError(prefixedErrorText(error, QStringLiteral("Exception occured: ImportSendNames")), true);
    }
}

// A request whose answer the outgoing file cannot take stays unanswered, to
// be answered again at the next poll; it is logged once.
void TSplashPoll::AnswerResults(const QString& line, QStringList& unanswered)
{
    if (!unanswered_.contains(line))
        exchange_.Log(QStringLiteral("Splash ask for Results: ") + line.mid(12));
    const auto request = SplashFormat::ParseResultsRequest(line);
    if (!request)
        return;
    QString error;
    if (results_.SendResultsToSplash(request->lenEventId, request->lenHeatId, error))
        return;
    unanswered << line;
    OutgoingWritten(false, QStringLiteral("Could not save ToSplashFile") + exchange_.ToSplashFileName, error);
}

// An answer the file cannot take waits in memory and goes out with the next
// write; the version line is written anew by every processing.
void TSplashPoll::AppendToSplash(const QString& line, bool answer)
{
    QString error;
    const bool written = answer ? exchange_.AppendAnswer({line}, error) : exchange_.AppendToSplash({line}, error);
    OutgoingWritten(written, QStringLiteral("End import: Could not save ToSplashFile: ") + exchange_.ToSplashFileName,
                    error);
}

void TSplashPoll::OutgoingWritten(bool written, const QString& failure, const QString& error)
{
    if (written == !outgoingFailing_)
        return;
    outgoingFailing_ = !written;
    if (written) {
        exchange_.Log(QStringLiteral("ToSplashFile written again: ") + exchange_.ToSplashFileName);
        return;
    }
    exchange_.Log(failure + QLatin1Char(' ') + error);
    if (notice_)
        notice_(QStringLiteral("The Splash file %1 cannot be written (%2). Splash's requests are answered as soon "
                               "as it can.")
                    .arg(QDir::toNativeSeparators(exchange_.ToSplashFileName), error));
}

void TSplashPoll::IncomingEmptied(bool emptied, const QString& error)
{
    if (emptied == !incomingFailing_)
        return;
    incomingFailing_ = !emptied;
    if (emptied) {
        exchange_.Log(QStringLiteral("FromSplashFile emptied again: ") + exchange_.FromSplashFileName);
        return;
    }
    exchange_.Log(QStringLiteral("Could not save FromSplashFile after reading") + exchange_.FromSplashFileName
                  + QLatin1Char(' ') + error);
    if (notice_)
        notice_(QStringLiteral("The Splash file %1 cannot be emptied (%2). What Splash wrote there is handled "
                               "once; from now on only what Splash writes later is handled.")
                    .arg(QDir::toNativeSeparators(exchange_.FromSplashFileName), error));
}

/*
 * Keeps track of two text files shared with Splash, one appended to, the other read and then cut
 * down to what is still open. A processing round calls ReadFromSplash, works on FromSplashFile and
 * then calls EmptyFromSplash, which needs the bytes remembered by the read to tell what was added
 * meanwhile. Between rounds known_ and kept_ carry what the file holds and which lines are not
 * done. Outgoing answers that cannot be written queue in unwritten_.
 */
#include "exchange/SplashExchange.h"

#include "exchange/SplashFormat.h"
#include "foundations/Constants.h"
#include "foundations/KeFunctions.h"
#include "platform/MessageBoxService.h"

#include <QDateTime>
#include <QFileInfo>

TSplashExchange::TSplashExchange(LogSink log, std::function<void(const QString&)> lastError)
    : log_(std::move(log))
    , lastError_(std::move(lastError))
{
    Reset();
}

namespace {

// The lines of the file beyond what it was known to hold: those Splash added,
// or all of them when Splash wrote the file anew.
QStringList linesBeyond(const QByteArray& known, const QByteArray& now)
{
    // If "A" and "B" were known and the file now holds "A", "B", "C", only "C" is returned. Empty
    // known bytes are a prefix of anything, so a first read returns every line.
    return SplashFormat::LinesOf(now.startsWith(known) ? now.mid(known.size()) : now);
}

} // namespace

void TSplashExchange::Reset()
{
    ToSplashFile.clear();
    FromSplashFile.clear();
    SplashVersionLine = SplashFormat::VersionLine();
    FromSplashFileTime = 0;
    IdleTicks = 0;
    FolderMissing = false;
    read_.clear();
    known_.clear();
    kept_.clear();
    processAgain_ = false;
    unwritten_.clear();
}

void TSplashExchange::SetFolder(const QString& folder)
{
    // Another folder's files have nothing of the old ones to go on with.
    if (folder != folder_)
        Reset();
    folder_ = folder;
    if (folder.isEmpty()) {
        ToSplashFile.clear();
        ToSplashFileName.clear();
        FromSplashFileName.clear();
        return;
    }
    ToSplashFileName = folder + QLatin1Char('/') + kToSplashFile;
    FromSplashFileName = folder + QLatin1Char('/') + kFromSplashFile;
}

bool TSplashExchange::AppendToSplash(const QStringList& lines, QString& error)
{
    if (!SplashFormat::AppendLines(ToSplashFileName, unwritten_ + lines, error, &ToSplashFile))
        return false;
    // Cleared only after the append succeeded; on failure the waiting answers stay for the next
    // attempt.
    unwritten_.clear();
    return true;
}

bool TSplashExchange::AppendAnswer(const QStringList& lines, QString& error)
{
    if (AppendToSplash(lines, error))
        return true;
    // Added behind those already waiting, so answers go out in the order they were given.
    unwritten_ += lines;
    return false;
}

qint64 TSplashExchange::FromSplashFileWriteTime() const
{
    if (FromSplashFileName.isEmpty())
        return 0;
    const QFileInfo file(FromSplashFileName);
    return file.exists() ? file.lastModified().toMSecsSinceEpoch() : 0;
}

bool TSplashExchange::ReadFromSplash(QString& error)
{
    QByteArray bytes;
    if (!SplashFormat::ReadFile(FromSplashFileName, bytes, error))
        return false;
    FromSplashFile = kept_ + linesBeyond(known_, bytes);
    read_ = bytes;
    return true;
}

bool TSplashExchange::EmptyFromSplash(const QStringList& keep, bool again, QString& error)
{
    QByteArray now;
    const bool readable = SplashFormat::ReadFile(FromSplashFileName, now, error);
    // Falling back to the bytes last read makes the added lines come out empty, and no write is
    // attempted.
    if (!readable)
        now = read_;
    const QStringList added = linesBeyond(read_, now);
    kept_ = keep + added;
    const QByteArray bytes = SplashFormat::BytesOf(kept_);
    // A file that already holds exactly the kept lines is not rewritten and counts as written.
    const bool written = readable && (now == bytes || SplashFormat::WriteLines(FromSplashFileName, kept_, error));
    // After a failed write the file still holds the old bytes. Recording them as known keeps the
    // next read from returning handled lines again, while kept_ supplies the open ones.
    known_ = written ? bytes : now;
    read_.clear();
    FromSplashFile = kept_;
    processAgain_ = again || !added.isEmpty();
    // Taken after the write, so that this program's own rewrite does not look like news from
    // Splash.
    FromSplashFileTime = FromSplashFileWriteTime();
    return written;
}

void TSplashExchange::ReportError(const QString& text, bool showBox) const
{
    if (lastError_)
        lastError_(text);
    Log(text);
    if (showBox)
        ShowMessageBox(text, QString(), platform::MB_OK);
}

void TSplashExchange::Log(const QString& line) const
{
    if (log_)
        log_(line);
}

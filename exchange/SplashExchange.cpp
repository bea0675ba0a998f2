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

void TSplashExchange::Reset()
{
    ToSplashFile.clear();
    FromSplashFile.clear();
    SplashVersionLine = SplashFormat::VersionLine();
    FromSplashFileTime = 0;
    IdleTicks = 0;
    readBytes_.clear();
}

void TSplashExchange::SetFolder(const QString& folder)
{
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
    return SplashFormat::AppendLines(ToSplashFileName, lines, error, &ToSplashFile);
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
    readBytes_ = bytes;
    FromSplashFile = SplashFormat::LinesOf(bytes);
    return true;
}

bool TSplashExchange::EmptyFromSplash(const QStringList& keep, QString& error)
{
    // What Splash wrote since the read: the bytes behind what was read, or
    // the whole file when Splash wrote it anew.
    QByteArray now;
    if (!SplashFormat::ReadFile(FromSplashFileName, now, error))
        return false;
    const QStringList added =
        SplashFormat::LinesOf(now.startsWith(readBytes_) ? now.mid(readBytes_.size()) : now);
    if (!SplashFormat::WriteLines(FromSplashFileName, keep + added, error))
        return false;
    FromSplashFile = keep + added;
    readBytes_.clear();
    if (added.isEmpty())
        FromSplashFileTime = FromSplashFileWriteTime();
    return true;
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

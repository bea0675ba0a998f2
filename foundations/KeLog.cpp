/*
 * Keeps one append-only text file and passes every line through WriteLine, which adds the time,
 * encodes and flushes. Write opens the default file when none is open, and Open uses WriteLine
 * itself for the closing and header lines, so the file must already be open at those points.
 */
#include "foundations/KeLog.h"

#include "foundations/KeOS.h"
#include "foundations/KeTools.h"
#include "platform/ClockService.h"
#include "platform/CodePages.h"
#include "platform/LocaleService.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>

KeLog::~KeLog()
{
    // An empty name makes Open write the closing line, close the file and return before it opens
    // another.
    Open(QString());
}

QString KeLog::DefaultFileName()
{
    QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (program.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        program.chop(4);
    return KeTools::GetTempDir() + QStringLiteral("/DebugFile") + program + QStringLiteral(".log");
}

bool KeLog::Open(const QString& fileName)
{
    if (File.isOpen()) {
        // WriteLine adds a line feed of its own, so this one leaves an empty line between two
        // sessions in the same file.
        WriteLine(QStringLiteral("Logfile closed\n"));
        File.close();
    }
    FileName.clear();
    if (fileName.isEmpty())
        return false;

    // An oversized log becomes the backup; it is removed only once it is there.
    const QFileInfo existing(fileName);
    // The size is looked at only here, so a log that stays open can grow beyond MaxSize until the
    // next opening.
    if (existing.exists() && existing.size() > MaxSize) {
        const QString backup = fileName + QStringLiteral(".bak");
        QFile::remove(backup);
        std::rename(QFile::encodeName(fileName).constData(), QFile::encodeName(backup).constData());
    }

    File.setFileName(fileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    // Set only after a successful opening, so GetFileName is empty whenever opening failed.
    FileName = fileName;
    WriteLine(QStringLiteral("Logfile opend: ")
              + QLocale::system().toString(platform::clockService().now().date(), QLocale::ShortFormat));
    WriteLine(KeTools::AppendVersion(QStringLiteral("Program:") + QCoreApplication::applicationFilePath()));
    WriteLine(QStringLiteral("Operating System: ") + KeOS().GetOSName());
    return true;
}

QString KeLog::Write(const QString& text)
{
    // This also applies after an explicit close: the next Write goes to the default file, not to
    // the one used before.
    if (!File.isOpen())
        Open(DefaultFileName());
    if (File.isOpen())
        WriteLine(text);
    return text;
}

void KeLog::Write(const QByteArray& text)
{
    Write(platform::fromWindows1252(text));
}

void KeLog::WriteLine(const QString& text)
{
    QByteArray line;
    if (TimeStamps) {
        const platform::LocaleSeparators separators = platform::localeSeparators();
        // toLatin1 gives 0 for a character outside Latin-1, and the plain colon or point then
        // takes its place.
        const char timeSeparator = separators.timeSeparator.toLatin1() ? separators.timeSeparator.toLatin1() : ':';
        const char decimalSeparator = separators.decimalSeparator.toLatin1() ? separators.decimalSeparator.toLatin1() : '.';
        line = KeTools::FormatTime(KeTools::GetDayTime(), 3, 12, timeSeparator, decimalSeparator, true);
        line += '\t';
    }
    line += text.toUtf8();
    line += '\n';
    File.write(line);
    File.flush();
}

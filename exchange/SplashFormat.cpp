/*
 * Turns the bytes of the exchange files into lines and back, and builds and recognises the lines
 * they carry. Incoming bytes pass through ReadFile and LinesOf; TakeBlock then cuts finished
 * blocks out of the list, and OpenBlockStart looks for an unfinished one in what is left. Outgoing
 * lines pass through BytesOf on their way to a save of the whole file. Nothing is remembered
 * between calls: state lives in the caller's list and in the files.
 */
#include "exchange/SplashFormat.h"

#include "foundations/KeTools.h"
#include "platform/WholeFileSave.h"

#include <QFile>

namespace SplashFormat {

namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

bool isBlockStart(const QString& line)
{
    return IsMarker(line, DownloadStart) || IsMarker(line, NamesStart);
}

bool isBlockEnd(const QString& line)
{
    return IsMarker(line, DownloadEnd) || IsMarker(line, NamesEnd);
}

// The integer of a request's id text; anything that is no integer reads 0.
int requestId(const QString& text)
{
    // Text beyond the int range fails the conversion as well, so ParseResultsRequest turns it down
    // as it does a missing id.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

} // namespace

QStringList LinesOf(QByteArray bytes)
{
    if (bytes.startsWith(kByteOrderMark))
        bytes.remove(0, kByteOrderMark.size());
    const QString text = QString::fromUtf8(bytes);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        // CR LF counts as one break; without this skip each such pair would add an empty line.
        // "a\r\n\nb" gives "a", "" and "b".
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Keeps a last line that has no break yet.
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

QByteArray BytesOf(const QStringList& lines)
{
    QByteArray bytes = kByteOrderMark;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

bool ReadFile(const QString& fileName, QByteArray& bytes, QString& error)
{
    // Cleared before the existence check, so an absent file can't leave the caller's earlier bytes
    // in place.
    bytes.clear();
    QFile file(fileName);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    bytes = file.readAll();
    // readAll returns just the bytes, so a read that broke off shows only in the file's error
    // state.
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    return true;
}

bool WriteLines(const QString& fileName, const QStringList& lines, QString& error)
{
    return platform::saveWholeFile(fileName, BytesOf(lines), error);
}

bool AppendLines(const QString& fileName, const QStringList& lines, QString& error, QStringList* whole)
{
    QByteArray bytes;
    if (!ReadFile(fileName, bytes, error))
        return false;
    // Joining lists instead of bytes keeps an unterminated last line apart from the first new one:
    // "A" and a new "B" become "A\r\nB\r\n".
    const QStringList written = LinesOf(bytes) + lines;
    if (!WriteLines(fileName, written, error))
        return false;
    if (whole)
        *whole = written;
    return true;
}

QString StatusLine(int lenEventId, int lenHeatId, bool finished, int controllerState)
{
    QString state;
    // A finished heat is official whatever the controller state says, so this test comes first.
    if (finished)
        state = QStringLiteral(";OFFICIAL");
    else if (controllerState == 3)
        state = QStringLiteral(";START");
    else if (controllerState == 2)
        state = QStringLiteral(";READY");
    else
        return {};
    return QStringLiteral("STATUS;EVENTID=%1;HEATID=%2").arg(lenEventId).arg(lenHeatId) + state;
}

QString AskNamesLine(int lenEventId, int lenHeatId)
{
    return QStringLiteral("ASK NAMES;EVENTID=%1;HEATID=%2").arg(lenEventId).arg(lenHeatId);
}

QString VersionLine()
{
    // The program's version text, four numbers, with dots between them.
    const QString version = KeTools::GetExeVersion().replace(QLatin1Char(','), QLatin1Char('.'));
    const QString line = QStringLiteral("VERSION;ORSK Tarvelon");
    return version.isEmpty() ? line : line + QStringLiteral(" V") + version;
}

bool IsMarker(const QString& line, const QString& marker)
{
    return line.compare(marker, Qt::CaseInsensitive) == 0;
}

std::optional<QString> TakeBlock(QStringList& lines, const QString& start, const QString& end)
{
    int open = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (IsMarker(lines[i], start)) {
            // A later start replaces the earlier one: from start, a, start, b, end the content is
            // "b", and start, a stay in the list.
            open = i;
        } else if (open >= 0 && IsMarker(lines[i], end)) {
            QString content;
            for (int k = open + 1; k < i; ++k)
                content += lines[k];
            // Removal shifts the indexes behind the block, so the loop ends here; callers ask
            // again for the next block.
            lines.remove(open, i - open + 1);
            return content;
        }
    }
    return std::nullopt;
}

int OpenBlockStart(const QStringList& lines)
{
    // Searched from the end, because the last marker alone decides whether a block is open.
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
        if (isBlockEnd(lines[i]))
            return -1;
        if (isBlockStart(lines[i]))
            return i;
    }
    return -1;
}

QString LenexDocument(const QString& content)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LENEX version=\"3.0\">\n") + content
        + QStringLiteral("\n</LENEX>\n");
}

bool IsResultsRequest(const QString& line)
{
    return line.contains(QStringLiteral("ASK RESULTS;"));
}

std::optional<ResultsRequest> ParseResultsRequest(const QString& line)
{
    static const QString eventKey = QStringLiteral("EVENTID=");
    static const QString heatKey = QStringLiteral("HEATID=");
    if (!IsResultsRequest(line))
        return std::nullopt;
    const qsizetype event = line.indexOf(eventKey);
    if (event < 0)
        return std::nullopt;
    const qsizetype eventFrom = event + eventKey.size();
    // Searched behind the event key, so a "HEATID=" standing before it is not found.
    const qsizetype heat = line.indexOf(heatKey, eventFrom);
    if (heat < 0)
        return std::nullopt;
    const qsizetype heatFrom = heat + heatKey.size();
    // Without a closing ";" indexOf gives -1, the length turns negative and mid takes the rest. In
    // "ASK RESULTS;EVENTID=12;HEATID=34" the event id starts at 20 and ends before the ";" at 22;
    // the heat id runs from 30 to the end.
    const ResultsRequest request{requestId(line.mid(eventFrom, line.indexOf(QLatin1Char(';'), eventFrom) - eventFrom)),
                                 requestId(line.mid(heatFrom, line.indexOf(QLatin1Char(';'), heatFrom) - heatFrom))};
    if (request.lenEventId == 0 || request.lenHeatId == 0)
        return std::nullopt;
    return request;
}

std::optional<QString> VersionText(const QString& line)
{
    if (IsResultsRequest(line) || !line.contains(QStringLiteral("VERSION;")))
        return std::nullopt;
    // Eight is the length of "VERSION;": "VERSION;11" gives "11".
    return line.mid(8);
}

} // namespace SplashFormat

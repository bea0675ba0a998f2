#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The Splash exchange's two files and their lines. Splash writes
// "splash_send.txt" and the program reads it; the program appends to
// "splash_receive.txt" and Splash reads it. Both are UTF-8 text; the program
// writes a byte-order mark and ends every line with CR LF, and reads a file
// with or without the mark and with CR LF, CR or LF line ends.
//
// Command lines go both ways; meets and start lists come as Lenex blocks
// between a start line and an end line, results go back the same way.
namespace SplashFormat {

// --- files ---------------------------------------------------------------------------

// The lines of a file's bytes: the byte-order mark skipped when present, the
// line breaks not part of the lines, no empty line for a final break.
QStringList LinesOf(QByteArray bytes);
// The bytes a file of these lines holds: the mark, then every line and CR LF.
QByteArray BytesOf(const QStringList& lines);

// The file's bytes; an absent file reads as empty. False with the reason
// when it exists but cannot be read.
bool ReadFile(const QString& fileName, QByteArray& bytes, QString& error);
// Replaces the file with these lines in one step: a reader sees the old file
// or the new one, never a part. False with the reason.
bool WriteLines(const QString& fileName, const QStringList& lines, QString& error);
// Loads the file (absent: empty), appends the lines and writes the whole file
// back, with nothing in between that could let another writer in. whole, when
// given, receives the file's lines as written. False with the reason; the
// file is then as it was.
bool AppendLines(const QString& fileName, const QStringList& lines, QString& error, QStringList* whole = nullptr);

// --- lines to Splash -----------------------------------------------------------------

inline const QString DownloadOk = QStringLiteral("DOWNLOAD EVENT;OK");
inline const QString DownloadAbort = QStringLiteral("DOWNLOAD EVENT;ABORT");
inline const QString DownloadBusy = QStringLiteral("DOWNLOAD EVENT;BUSY");
inline const QString ResultsStart = QStringLiteral("SEND RESULTS;START");
inline const QString ResultsEnd = QStringLiteral("SEND RESULTS;END");
inline const QString ResultsNotFound = QStringLiteral("SEND RESULTS;NOT FOUND");

// "STATUS;EVENTID=<event>;HEATID=<heat>" and the state word: ";OFFICIAL" for
// a finished heat, ";START" while it runs (race state 3), ";READY" when ready
// for start (2). Empty when there is no state to tell.
QString StatusLine(int lenEventId, int lenHeatId, bool finished, int controllerState);
// "ASK NAMES;EVENTID=<event>;HEATID=<heat>": Splash answers with the heat's names.
QString AskNamesLine(int lenEventId, int lenHeatId);
// "VERSION;ORSK Tarvelon", with " V" and the program's version when it has
// one, its four numbers separated by dots.
QString VersionLine();

// --- lines from Splash ---------------------------------------------------------------

inline const QString DownloadStart = QStringLiteral("DOWNLOAD EVENT;START");
inline const QString DownloadEnd = QStringLiteral("DOWNLOAD EVENT;END");
inline const QString NamesStart = QStringLiteral("SEND NAMES;START");
inline const QString NamesEnd = QStringLiteral("SEND NAMES;END");

// A block marker is a whole line, in any letter case; a blank before or
// after it makes it none.
bool IsMarker(const QString& line, const QString& marker);

// Takes the first complete block of its kind out of the lines: the first end
// line that has a start line before it, and the nearest start line before
// that end (an earlier start without its own end is left behind, and so is an
// end with no start before it). The lines strictly between are joined without
// any separator; the block's lines, markers included, are removed. Nothing
// when there is no complete block.
std::optional<QString> TakeBlock(QStringList& lines, const QString& start, const QString& end);

// Where a block that Splash is still writing begins: the last start line of
// either kind with no end line of either kind after it. -1 when the lines end
// with no open block.
int OpenBlockStart(const QStringList& lines);

// The complete Lenex document around the content of a download block.
QString LenexDocument(const QString& content);

// A results request: "ASK RESULTS;" anywhere in the line (exact case).
bool IsResultsRequest(const QString& line);
struct ResultsRequest {
    int lenEventId = 0;
    int lenHeatId = 0;
};
// The ids of a results request: the event id after "EVENTID=" up to the next
// ";", the heat id after the first "HEATID=" behind it up to the next ";" or
// the end. Nothing when a part is missing or an id reads 0 (no integer reads 0).
std::optional<ResultsRequest> ParseResultsRequest(const QString& line);
// Splash's version text: the line from its ninth character on, when it holds
// "VERSION;" (exact case). Results requests are no version lines.
std::optional<QString> VersionText(const QString& line);

} // namespace SplashFormat

#pragma once

#include <QByteArray>
#include <QString>

// The 8-bit code pages of the peers: Windows-1252 for serial lines, boards,
// printers and peer files, CP850 for console printer lines under a German
// language file. Characters a code page cannot hold become "?".
namespace platform {

QByteArray toWindows1252(const QString& text);
QString fromWindows1252(const QByteArray& bytes);
QByteArray toCp850(const QString& text);
QString fromCp850(const QByteArray& bytes);
QByteArray windows1252ToCp850(const QByteArray& bytes);

// The text of a file: UTF-8 or UTF-16 (either order) by its byte-order mark,
// which is dropped; without one, UTF-8 when the bytes are valid UTF-8, else
// Windows-1252, the code page older files were written in.
QString decodeTextFile(const QByteArray& bytes);

} // namespace platform

#pragma once

#include <QByteArray>
#include <QString>

// Tells what a file that should hold text really holds: its encoding from the
// byte-order mark or, without one, from the pattern of its bytes, and whether
// it is text at all. Readers of settings and language files use it to refuse a
// binary file instead of reading rubbish out of it.
namespace platform {

enum class TextKind {
    Empty,       // no bytes at all
    Utf8,
    Utf16LE,
    Utf16BE,
    Utf32LE,
    Utf32BE,
    Windows1252, // 8-bit text that is not valid UTF-8
    Binary,      // zero bytes or control characters that no text file holds
};

struct TextSniff {
    TextKind kind = TextKind::Empty;
    bool byteOrderMark = false; // the kind comes from a byte-order mark
};

TextSniff sniffText(const QByteArray& bytes);

// The bytes decoded as the sniff says, without the byte-order mark; empty for
// a binary file.
QString decodeSniffed(const QByteArray& bytes, const TextSniff& sniff);

// "UTF-16 without a byte-order mark", "binary data", ...: why a file of this
// kind is not read as 8-bit or BOM-marked text. Empty for UTF-8, Windows-1252
// and any kind marked by a byte-order mark.
QString unmarkedKindProblem(const TextSniff& sniff);

// True when more than one character in ten of a decoded text is a
// replacement character or a stray control character.
bool mostlyUndecodable(const QString& text);

} // namespace platform

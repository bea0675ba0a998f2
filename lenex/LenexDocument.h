#pragma once

#include "lenex/LenexTree.h"
#include "platform/AppException.h"

#include <QByteArray>
#include <QString>

// A Lenex text that cannot be read: not well-formed, in an encoding the
// program does not know, carrying a document type declaration (Lenex has
// none; refusing it keeps external entities and entity bombs out), nested
// deeper, larger or with a start tag longer or with more attributes than any
// Lenex file has.
class ELenexDocumentError : public AppException {
public:
    explicit ELenexDocumentError(QString message, std::source_location where = std::source_location::current())
        : AppException(std::move(message), "ELenexDocumentError", where)
    {
    }
};

namespace lenex {

// The largest Lenex document read: a whole national championship with
// results is a few megabytes.
constexpr qint64 kMaxDocumentBytes = qint64(50) * 1024 * 1024;
// The deepest nesting of elements read. Lenex nests about a dozen levels
// (LENEX, MEETS, MEET, CLUBS, CLUB, RELAYS, RELAY, RESULTS, RESULT,
// RELAYPOSITIONS, RELAYPOSITION, MEETINFO); far deeper is no Lenex file.
constexpr int kMaxDocumentDepth = 32;
// The most attributes of one element read. The richest Lenex elements (MEET,
// ATHLETE, RESULT) have a few dozen; the XML reader takes time that grows
// with the square of an element's attributes, so a start tag with many
// thousands would hold the import (and a Splash start list during a heat).
constexpr int kMaxElementAttributes = 256;
// The longest start tag read, in characters.
constexpr int kMaxStartTagChars = 64 * 1024;

// Throws ELenexDocumentError naming the size when a document of that many
// bytes is too large to be read.
void CheckDocumentSize(qint64 bytes);

struct TDecodedText {
    QString text;
    // How the text was read when that differs from what it declares, for the
    // operator after the file's name ("the file declares no encoding, ...");
    // empty otherwise.
    QString note;
};

// The text of a Lenex file: UTF-8 or UTF-16 by its byte-order mark; without
// one, UTF-16 when the first character is a zero-padded "<", else the
// encoding of the XML declaration (UTF-8, ISO-8859-1 or windows-1252; none
// means UTF-8). Bytes meant as UTF-8 that are not valid UTF-8 are read as
// Windows-1252, the code page older programs write without saying so, and the
// note says so. Throws ELenexDocumentError for any other encoding.
TDecodedText DecodeLenexText(const QByteArray& bytes);

// Reads a decoded Lenex text into the tree, replacing what it held, in one
// pass. Throws ELenexDocumentError with the parser's message and position, or
// naming the limit a text too large, too deeply nested or with a start tag
// too long or with too many attributes passed (those two before the parser
// sees the text).
void LoadLenexDocument(TLenexTree& document, const QString& text);

} // namespace lenex

#pragma once

#include "platform/AppException.h"

#include <QByteArray>
#include <QString>

class QDomDocument;

// A Lenex text that cannot be read: not well-formed, in an encoding the
// program does not know, or carrying a document type declaration (Lenex has
// none; refusing it keeps external entities and entity bombs out).
class ELenexDocumentError : public AppException {
public:
    explicit ELenexDocumentError(QString message, std::source_location where = std::source_location::current())
        : AppException(std::move(message), "ELenexDocumentError", where)
    {
    }
};

namespace lenex {

// The text of a Lenex file: UTF-8 or UTF-16 by its byte-order mark; without
// one, UTF-16 when the first character is a zero-padded "<", else the
// encoding of the XML declaration (UTF-8, ISO-8859-1 or windows-1252; none
// means UTF-8). Throws ELenexDocumentError for any other encoding.
QString DecodeLenexText(const QByteArray& bytes);

// Parses a decoded Lenex text into the document, replacing what it held.
// Throws ELenexDocumentError with the parser's message and position.
void LoadLenexDocument(QDomDocument& document, const QString& text);

} // namespace lenex

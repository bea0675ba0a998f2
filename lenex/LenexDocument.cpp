#include "lenex/LenexDocument.h"

#include "platform/CodePages.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace lenex {
namespace {

QString decodeUtf16(const QByteArray& bytes, bool bigEndian)
{
    QStringDecoder decoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
    return decoder.decode(bytes);
}

// The encoding named by the XML declaration at the start of an 8-bit text.
QString declaredEncoding(const QByteArray& bytes)
{
    const QByteArray head = bytes.left(200);
    if (!head.startsWith("<?xml"))
        return {};
    const int end = head.indexOf("?>");
    static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
    const QRegularExpressionMatch match = encoding.match(QString::fromLatin1(end < 0 ? head : head.left(end)));
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

} // namespace

QString DecodeLenexText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return decodeUtf16(bytes.mid(2), false);
    if (bytes.startsWith("\xFE\xFF"))
        return decodeUtf16(bytes.mid(2), true);
    if (bytes.size() >= 2 && bytes[0] == '<' && bytes[1] == '\0')
        return decodeUtf16(bytes, false);
    if (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] == '<')
        return decodeUtf16(bytes, true);

    const QString encoding = declaredEncoding(bytes);
    if (encoding.isEmpty() || encoding == QLatin1String("utf-8") || encoding == QLatin1String("utf8"))
        return QString::fromUtf8(bytes);
    // Files declared Latin-1 are nearly always written in the Windows code
    // page, which agrees with Latin-1 on every printable character.
    if (encoding == QLatin1String("windows-1252") || encoding == QLatin1String("cp1252")
        || encoding == QLatin1String("iso-8859-1") || encoding == QLatin1String("iso8859-1")
        || encoding == QLatin1String("latin1") || encoding == QLatin1String("us-ascii"))
        return platform::fromWindows1252(bytes);
    throw ELenexDocumentError(QStringLiteral("Unsupported encoding of the Lenex file: ") + encoding);
}

void LoadLenexDocument(QDomDocument& document, const QString& text)
{
    // A document type declaration can only stand before the root element.
    QXmlStreamReader prolog(text);
    while (!prolog.atEnd()) {
        const QXmlStreamReader::TokenType token = prolog.readNext();
        if (token == QXmlStreamReader::DTD)
            throw ELenexDocumentError(QStringLiteral("Document type declarations are not allowed in a Lenex file"));
        if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::Invalid)
            break;
    }

    document.clear();
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(text, &message, &line, &column)) {
        document.clear();
        throw ELenexDocumentError(QStringLiteral("%1 (line %2, column %3)").arg(message).arg(line).arg(column));
    }
}

} // namespace lenex

#include "lenex/LenexDocument.h"

#include "platform/CodePages.h"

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

// UTF-8 when the bytes are valid UTF-8; otherwise Windows-1252, with a note
// that says why (how the file presented itself).
TDecodedText decodeUtf8(const QByteArray& bytes, const char* presented)
{
    QStringDecoder decoder(QStringConverter::Utf8);
    QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        return {std::move(text), {}};
    return {platform::fromWindows1252(bytes),
            QStringLiteral("the file %1, but its bytes are not valid UTF-8; it was read as Windows-1252.")
                .arg(QLatin1String(presented))};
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

int lineOf(const QString& text, qsizetype position)
{
    return static_cast<int>(QStringView(text).left(position).count(QLatin1Char('\n'))) + 1;
}

// Where the markup at position ends: just past the terminator, or the end of
// the text when it has none (the parser then reports the document as cut off).
qsizetype pastTerminator(const QString& text, qsizetype position, QLatin1StringView terminator)
{
    const qsizetype found = text.indexOf(terminator, position);
    return found < 0 ? text.size() : found + terminator.size();
}

// Every start tag of the text, with its attributes counted (by their "=",
// outside the quoted values) and its length measured, in one linear pass
// ahead of the parser. Comments, CDATA sections, processing instructions and
// end tags are passed over; a document type declaration ends the pass, since
// the parser refuses it before any tag after it.
void checkStartTags(const QString& text)
{
    const qsizetype size = text.size();
    qsizetype at = text.indexOf(QLatin1Char('<'));
    while (at >= 0 && at + 1 < size) {
        const QChar kind = text.at(at + 1);
        qsizetype next = at + 1;
        if (kind == QLatin1Char('!')) {
            const QStringView rest = QStringView(text).mid(at);
            if (rest.startsWith(u"<!--"))
                next = pastTerminator(text, at + 4, QLatin1StringView("-->"));
            else if (rest.startsWith(u"<![CDATA["))
                next = pastTerminator(text, at + 9, QLatin1StringView("]]>"));
            else
                return;
        } else if (kind == QLatin1Char('?')) {
            next = pastTerminator(text, at + 2, QLatin1StringView("?>"));
        } else if (kind == QLatin1Char('/')) {
            next = pastTerminator(text, at + 2, QLatin1StringView(">"));
        } else {
            int attributes = 0;
            QChar quote;
            for (next = at + 1; next < size; ++next) {
                const QChar c = text.at(next);
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                    quote = c;
                } else if (c == QLatin1Char('=')) {
                    if (++attributes > kMaxElementAttributes)
                        throw ELenexDocumentError(QStringLiteral("An element of the Lenex document has more than %1 "
                                                                 "attributes (line %2), which no Lenex element has: it "
                                                                 "was not imported.")
                                                      .arg(kMaxElementAttributes)
                                                      .arg(lineOf(text, at)));
                } else if (c == QLatin1Char('>') || c == QLatin1Char('<')) {
                    break;
                }
                if (next - at >= kMaxStartTagChars)
                    throw ELenexDocumentError(QStringLiteral("A start tag of the Lenex document is longer than %1 "
                                                             "characters (line %2), which no Lenex file has: it was "
                                                             "not imported.")
                                                  .arg(kMaxStartTagChars)
                                                  .arg(lineOf(text, at)));
            }
        }
        at = next < size ? text.indexOf(QLatin1Char('<'), next) : -1;
    }
}

QString megabytes(qint64 bytes)
{
    return QString::number(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1);
}

} // namespace

void CheckDocumentSize(qint64 bytes)
{
    if (bytes > kMaxDocumentBytes)
        throw ELenexDocumentError(QStringLiteral("The Lenex document is %1 MB, larger than the %2 MB a Lenex document "
                                                 "may have: it was not imported.")
                                      .arg(megabytes(bytes))
                                      .arg(kMaxDocumentBytes / (1024 * 1024)));
}

TDecodedText DecodeLenexText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeUtf8(bytes.mid(3), "begins with the UTF-8 byte-order mark");
    if (bytes.startsWith("\xFF\xFE"))
        return {decodeUtf16(bytes.mid(2), false), {}};
    if (bytes.startsWith("\xFE\xFF"))
        return {decodeUtf16(bytes.mid(2), true), {}};
    if (bytes.size() >= 2 && bytes[0] == '<' && bytes[1] == '\0')
        return {decodeUtf16(bytes, false), {}};
    if (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] == '<')
        return {decodeUtf16(bytes, true), {}};

    const QString encoding = declaredEncoding(bytes);
    if (encoding.isEmpty())
        return decodeUtf8(bytes, "declares no encoding");
    if (encoding == QLatin1String("utf-8") || encoding == QLatin1String("utf8"))
        return decodeUtf8(bytes, "declares UTF-8");
    // Files declared Latin-1 are nearly always written in the Windows code
    // page, which agrees with Latin-1 on every printable character.
    if (encoding == QLatin1String("windows-1252") || encoding == QLatin1String("cp1252")
        || encoding == QLatin1String("iso-8859-1") || encoding == QLatin1String("iso8859-1")
        || encoding == QLatin1String("latin1") || encoding == QLatin1String("us-ascii"))
        return {platform::fromWindows1252(bytes), {}};
    throw ELenexDocumentError(QStringLiteral("Unsupported encoding of the Lenex file: ") + encoding);
}

void LoadLenexDocument(TLenexTree& document, const QString& text)
{
    CheckDocumentSize(text.size());
    checkStartTags(text);

    // Elements are read with their qualified names, prefixes and all, and a
    // prefix needs no declaration. No document type declaration, no nesting
    // deeper than a Lenex file's; errors of form are reported with the
    // reader's message and position.
    document.clear();
    TLenexTree::Builder tree;
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD)
            throw ELenexDocumentError(QStringLiteral("Document type declarations are not allowed in a Lenex file"));
        if (token == QXmlStreamReader::StartElement) {
            if (++depth > kMaxDocumentDepth)
                throw ELenexDocumentError(QStringLiteral("The elements of the Lenex document are nested deeper than %1 "
                                                         "levels (line %2), which no Lenex file is: it was not imported.")
                                              .arg(kMaxDocumentDepth)
                                              .arg(reader.lineNumber()));
            tree.startElement(reader);
        }
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            tree.endElement();
        }
    }
    if (reader.hasError())
        throw ELenexDocumentError(
            QStringLiteral("%1 (line %2, column %3)").arg(reader.errorString()).arg(reader.lineNumber()).arg(reader.columnNumber()));
    document = tree.finish();
}

} // namespace lenex

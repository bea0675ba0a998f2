/*
 * Converts between the bytes of a language file and its list of lines. Reading sniffs the
 * encoding, refuses what does not look like text, decodes and then splits; writing joins the lines
 * again in one fixed encoding. Line positions carry the meaning, so empty lines are kept.
 */
#include "language/LanguageFile.h"

#include "platform/TextSniff.h"
#include "platform/WholeFileSave.h"

namespace language {

QStringList SplitLanguageLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar ch = text.at(i);
        if (ch != QLatin1Char('\r') && ch != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        // CR LF counts as one break; taken as two, it would add an empty line and shift every
        // later text.
        if (ch == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Only an unfinished last line is left here: "a\r\n\r\nb" gives "a", "" and "b", while "a\n"
    // gives just "a".
    if (start < size)
        lines << text.mid(start);
    return lines;
}

QStringList DecodeLanguageFile(const QByteArray& bytes, const QString& fileName)
{
    const platform::TextSniff sniff = platform::sniffText(bytes);
    QString problem = platform::unmarkedKindProblem(sniff);
    QString text;
    if (problem.isEmpty()) {
        // Undecodable text shows only after decoding, so this check follows the one on the raw
        // bytes.
        text = platform::decodeSniffed(bytes, sniff);
        if (platform::mostlyUndecodable(text))
            problem = QStringLiteral("most of its text does not decode");
    }
    if (!problem.isEmpty())
        throw ELanguageFileRefused(QStringLiteral("\"%1\" is no language file: %2.").arg(fileName, problem));
    return SplitLanguageLines(text);
}

QStringList ReadLanguageFile(const QString& fileName)
{
    return DecodeLanguageFile(KeString::LoadBytesFromFile(fileName), fileName);
}

void WriteLanguageFile(const QString& fileName, const QStringList& lines)
{
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    QString error;
    if (!platform::saveWholeFile(fileName, bytes, error))
        throw EFileError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, error));
}

} // namespace language

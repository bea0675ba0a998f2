/*
 * Loads a whole file into memory, either as raw bytes or as decoded text with uniform line ends;
 * the text loader builds on the byte loader and passes its exceptions on.
 */
#include "foundations/KeString.h"

#include "platform/CodePages.h"

#include <QFile>

QByteArray KeString::LoadBytesFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    QByteArray bytes = file.readAll();
    // readAll has no way to report an error, so the file's state is asked; otherwise a partly read
    // file would pass as complete.
    if (file.error() != QFileDevice::NoError)
        throw EFileError(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()));
    return bytes;
}

QString KeString::LoadFromFile(const QString& fileName)
{
    const QByteArray bytes = LoadBytesFromFile(fileName);

    // Lines end in CR LF, LF or CR; every line of the result ends in CR LF,
    // the last one included.
    const QString text = platform::decodeTextFile(bytes);
    QString result;
    result.reserve(text.size() + text.size() / 16);
    qsizetype start = 0;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            result += QStringView(text).mid(start, i - start);
            result += QLatin1String("\r\n");
            // CR directly followed by LF is one line end: "a\r\nb" gives two lines, "a\n\rb"
            // three.
            if (ch == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
        ++i;
    }
    // Only a last line without a line end is left here; an empty file stays empty.
    if (start < size) {
        result += QStringView(text).mid(start);
        result += QLatin1String("\r\n");
    }
    return result;
}

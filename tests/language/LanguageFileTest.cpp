/*
 * Checks how language files become lines of text: the splitting alone, then whole files read from
 * a temporary folder in several encodings, then input that must be refused, and last a write
 * followed by a read. Line positions matter as much as the texts, so the cases watch for lines
 * lost, added or trimmed. The expected lines are spelled out in the tests, except in the last one,
 * where the reader is compared with what the writer was given.
 */
#include "foundations/KeString.h"
#include "language/LanguageFile.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A line end closes a line and does not open another, so "a\r\n" is one line, while "a\n\n" has a
// second, empty one. In "a\r\r\nb" the first return ends "a" and the following pair ends an empty
// line. Spaces and ampersands pass through unchanged.
TEST(LanguageFile, SplitsAtEveryKindOfLineEnd)
{
    struct Case {
        const char* text;
        QStringList lines;
    };
    const Case cases[] = {
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\n\n", {"a", ""}},
        {"\r\n", {""}},
        {"", {}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"  lead and trail  \n&Menu", {"  lead and trail  ", "&Menu"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(language::SplitLanguageLines(QString::fromLatin1(c.text)), c.lines) << c.text;
}

TEST(LanguageFile, EveryEncodingGivesTheSameLines)
{
    QTemporaryDir folder;
    const QString text = QStringLiteral("Stra\u00DFe \u00B5C\r\nZ\u00FCrich\n\u20AC 5\n");
    const QStringList expected{QStringLiteral("Stra\u00DFe \u00B5C"), QStringLiteral("Z\u00FCrich"),
                               QStringLiteral("\u20AC 5")};
    const auto encode = [&text](QStringConverter::Encoding encoding, bool bom) {
        QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(encoder.encode(text));
    };
    // The last two files carry no byte-order mark, so the reader must tell UTF-8 from Windows-1252
    // by the bytes. The 1252 literal is cut after \xDF and \xB5 because the "e" and "C" that
    // follow would be read as further hex digits.
    const std::pair<const char*, QByteArray> files[] = {
        {"utf8bom", encode(QStringConverter::Utf8, true)},
        {"utf16le", encode(QStringConverter::Utf16LE, true)},
        {"utf16be", encode(QStringConverter::Utf16BE, true)},
        {"utf32le", encode(QStringConverter::Utf32LE, true)},
        {"utf8", encode(QStringConverter::Utf8, false)},
        {"cp1252", QByteArray("Stra\xDF" "e \xB5" "C\r\nZ\xFCrich\n\x80 5\n")},
    };
    for (const auto& [name, bytes] : files) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closed before reading, so that buffered bytes are on disk.
        file.close();
        EXPECT_EQ(language::ReadLanguageFile(path), expected) << name;
    }
}

TEST(LanguageFile, FilesWithoutLanguageTextsAreRefused)
{
    QTemporaryDir folder;
    const QString text = QStringLiteral("Timing\r\nZ\u00FCrich\r\n");
    const auto encode = [&text](QStringConverter::Encoding encoding) {
        QStringEncoder encoder(encoding);
        return QByteArray(encoder.encode(text));
    };
    // A fixed sequence, the same in every run: it starts 13, 151 and goes through all values from
    // 0 to 250, zero bytes included, before it repeats.
    QByteArray random;
    for (int i = 0; i < 4096; ++i)
        random.append(static_cast<char>((i * 7919 + 13) % 251));
    // The text with two zero bytes needs its length, 9 + 2 + 6 = 17, or the array would end at the
    // first zero.
    const std::pair<const char*, QByteArray> files[] = {
        {"UTF-16 without a byte-order mark", encode(QStringConverter::Utf16LE)},
        {"UTF-16 without a byte-order mark", encode(QStringConverter::Utf16BE)},
        {"UTF-32 without a byte-order mark", encode(QStringConverter::Utf32LE)},
        {"binary data", random},
        {"binary data", QByteArray("Caption\r\n\0\0Hint\r\n", 17)},
        {"does not decode", QByteArray("\xEF\xBB\xBF") + QByteArray(200, '\xFF') + "Caption\r\n"},
    };
    for (const auto& [reason, bytes] : files) {
        // One name serves all cases, and Truncate keeps the tail of a longer earlier file out of a
        // shorter one.
        const QString path = folder.filePath(QStringLiteral("refused.lng"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        try {
            language::ReadLanguageFile(path);
            ADD_FAILURE() << reason << " was read";
        } catch (const language::ELanguageFileRefused& error) {
            // The message has to name both the cause and the file. ADD_FAILURE above does not end
            // the test, so the remaining cases still run.
            EXPECT_TRUE(error.message().contains(QLatin1String(reason))) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(path));
        }
    }
}

TEST(LanguageFile, WrittenFileReadsBackAndAMissingFileThrows)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("English.lng"));
    const QStringList lines{QStringLiteral(" B-up: "), QString(), QStringLiteral("Error extracting \u00B5C Software")};
    language::WriteLanguageFile(path, lines);
    EXPECT_EQ(language::ReadLanguageFile(path), lines);
    EXPECT_THROW(language::ReadLanguageFile(folder.filePath(QStringLiteral("missing.lng"))), EFileError);
}

} // namespace

/*
 * Runs TIniFile on real files in a temporary folder, covering lookup, rewriting and decoding.
 * writeFile puts exact bytes on disk and returns the path on which a TIniFile is then built.
 * Results are compared through the read methods and, after writes, also with the raw bytes of the
 * file.
 */
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Calls with the same folder replace the same settings.ini. The QFile closes on return, which
// flushes the bytes before the caller opens the path.
QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString name = dir.filePath(QStringLiteral("settings.ini"));
    QFile file(name);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return name;
}

} // namespace

TEST(IniFile, ReadsWithWindowsRules)
{
    QTemporaryDir dir;
    const TIniFile ini(writeFile(dir, "; global settings\r\n"
                                      "Orphan=1\r\n"
                                      "[files]\r\n"
                                      "  LanguageFileName =  C:\\Lang\\Deutsch.lng  \r\n"
                                      "Quoted=\"  padded  \"\r\n"
                                      "languagefilename=second\r\n"
                                      "NoEquals\r\n"
                                      "Empty=\r\n"
                                      "[Other]\r\n"
                                      "Number=42\r\n"));
    // Section and key match in any case, outer spaces are trimmed, and the first of two equal keys
    // wins over "second".
    EXPECT_EQ(ini.ReadString("FILES", "languageFILEname", "x"), QStringLiteral("C:\\Lang\\Deutsch.lng"));
    // The quotes are taken off, but the spaces they enclose stay.
    EXPECT_EQ(ini.ReadString("Files", "Quoted", "x"), QStringLiteral("  padded  "));
    // A key with nothing after its equals sign counts as present, so the default is not used.
    EXPECT_EQ(ini.ReadString("Files", "Empty", "x"), QString());
    EXPECT_EQ(ini.ReadString("Files", "Missing", "x"), QStringLiteral("x"));
    EXPECT_EQ(ini.ReadString("Files", "Number", "x"), QStringLiteral("x")); // other section
    EXPECT_EQ(ini.ReadString("Nowhere", "Orphan", "x"), QStringLiteral("x"));
    EXPECT_EQ(ini.ReadInteger("other", "number", 0), 42);
    // NoEquals is left out for want of an equals sign, and the repeated key is listed once, in its
    // first spelling.
    EXPECT_EQ(ini.ReadSection("Files"), (QStringList{"LanguageFileName", "Quoted", "Empty"}));
    EXPECT_EQ(ini.ReadSectionValues("files"),
              (QStringList{"LanguageFileName=C:\\Lang\\Deutsch.lng", "Quoted=  padded  ", "Empty="}));
    EXPECT_EQ(ini.ReadSections(), (QStringList{"files", "Other"}));
    EXPECT_TRUE(ini.ValueExists("files", "EMPTY"));
    EXPECT_FALSE(TIniFile(dir.filePath("none.ini")).SectionExists("Files"));
}

TEST(IniFile, WritesInPlaceAndKeepsTheRest)
{
    QTemporaryDir dir;
    TIniFile ini(writeFile(dir, "; keep me\n[Files]\nA=1\n\n[Other]\nB=2\n"));
    ASSERT_TRUE(ini.WriteString("files", "a", "one"));
    ASSERT_TRUE(ini.WriteString("Files", "C", "three"));
    ASSERT_TRUE(ini.WriteString("New", "D", "\\\\server\\share"));
    EXPECT_EQ(ini.ReadString("Files", "A", ""), QStringLiteral("one"));
    EXPECT_EQ(ini.ReadString("New", "D", ""), QStringLiteral("\\\\server\\share"));
    QFile file(ini.FileName());
    file.open(QIODevice::ReadOnly);
    // The bare \n endings of the input come out as \r\n. A=1 takes the spelling of the call and
    // becomes a=one, C goes in before the blank line that ends its section, and the new section
    // follows a blank line at the end.
    EXPECT_EQ(file.readAll(),
              QByteArray("; keep me\r\n[Files]\r\na=one\r\nC=three\r\n\r\n[Other]\r\nB=2\r\n\r\n[New]\r\nD=\\\\server\\share\r\n"));
    ASSERT_TRUE(ini.DeleteKey("Files", "c"));
    ASSERT_TRUE(ini.EraseSection("other"));
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Files", "New"}));
    EXPECT_FALSE(ini.ValueExists("Files", "C"));

    // Neither folder exists yet, so the write has to make both before the file.
    TIniFile fresh(dir.filePath("sub/folder/new.ini"));
    ASSERT_TRUE(fresh.WriteInteger("Files", "N", 7));
    EXPECT_EQ(fresh.ReadInteger("files", "n", 0), 7);
}

TEST(IniFile, ReadsWindows1252WhenNotUtf8)
{
    QTemporaryDir dir;
    // A lone FC byte is not valid UTF-8, but is ü in Windows-1252.
    const TIniFile latin(writeFile(dir, "[Files]\nName=M\xFCller\n"));
    EXPECT_EQ(latin.ReadString("Files", "Name", ""), QStringLiteral("Müller"));
    // The byte order mark must not stick to the first header, or the section would not be found.
    const TIniFile utf8(writeFile(dir, "\xEF\xBB\xBF[Files]\nName=M\xC3\xBCller\n"));
    EXPECT_EQ(utf8.ReadString("Files", "Name", ""), QStringLiteral("Müller"));
}

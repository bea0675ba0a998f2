/*
 * Checks the general helpers: number and text formatting, the lane board line, the calendar, text
 * file decoding, network and program information, message boxes and file operations. Most tests
 * loop over a local table and go on after a failed check, so one run shows every wrong row. Some
 * change state that outlives them, such as the locale separators and the current folder, and put
 * it back before they end. The file tests get a new temporary folder each, and the message box
 * test queues its answers before the calls that use them.
 */
#include "foundations/Constants.h"
#include "foundations/KeString.h"
#include "foundations/KeTools.h"

#include "platform/LocaleService.h"
#include "platform/MessageBoxService.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <type_traits>

namespace {

// A width of 0 or less means neither padding nor cutting. Otherwise the text has exactly that
// width and keeps its right end, so 12345 in width 3 gives "345".
TEST(NumberTexts, IntToStrWidth)
{
    struct Case {
        int value;
        int width;
        bool zeros;
        QByteArray expected;
    };
    // With zeros the sign overwrites the first position even if a digit is lost: -123 in width 3
    // leaves "123" and then "-23". Without zeros a 0 becomes all blanks, yet width 0 still shows
    // "0".
    const Case cases[] = {
        {7, 3, true, "007"},      {7, 3, false, "  7"},     {0, 3, true, "000"},    {0, 3, false, "   "},
        {-5, 3, true, "-05"},     {-5, 3, false, " -5"},    {-123, 3, true, "-23"}, {12345, 3, false, "345"},
        {12345, 3, true, "345"},  {0, 0, false, "0"},       {-42, 0, true, "-42"},  {123, -1, false, "123"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeTools::IntToStrWidth(c.value, c.width, c.zeros), c.expected)
            << c.value << " width " << c.width << " zeros " << c.zeros;
    // Any fill character; the sign still takes the first position.
    EXPECT_EQ(KeTools::IntToStrFill(-7, 4, '*'), QByteArray("-**7"));
}

// The arguments run width, decimals, value, which is easily confused with the value-first order of
// the integer helper.
TEST(NumberTexts, FloatToStrWidth)
{
    struct Case {
        int width;
        int decimals;
        double value;
        bool zeros;
        QByteArray expected;
    };
    // 0.29 times 100 is 28.999999999999996 in binary, so a bare cut would give "0.28". Yet 12.349
    // must not be rounded up to "12.35", so the helper may forgive only errors of that tiny size.
    const Case cases[] = {
        {7, 4, 1.2345, true, "01.2345"},
        {7, 4, -0.5, true, "-0.5000"},
        {0, 2, 12.349, false, "12.34"},    // cut, not rounded
        {0, 2, -12.349, false, "-12.34"},  // cut toward zero
        {0, 2, 0.29, false, "0.29"},       // an exact decimal stays
        {0, 2, -0.004, false, "0.00"},     // no sign on a zero
        {8, 2, -1.5, true, "-0001.50"},    // the sign moves in front of the zeros
        {8, 2, -1.5, false, "   -1.50"},
        {4, 2, 123.45, false, "3.45"},     // too long keeps the right end
        {0, 0, 59.99, false, "59"},
        {7, 4, 83.45, true, "83.4500"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeTools::FloatToStrWidth(c.width, c.decimals, c.value, c.zeros), c.expected)
            << c.value << " decimals " << c.decimals << " width " << c.width;

    // The helper has no separator argument and takes the decimal sign from the locale.
    platform::setLocaleSeparators({QLatin1Char(':'), QLatin1Char(',')});
    EXPECT_EQ(KeTools::FloatToStrWidth(7, 4, 1.2345, true), QByteArray("01,2345"));
    // The check above does not leave the test when it fails, so this reset is reached and later
    // tests see the usual separators.
    platform::resetLocaleSeparators();
}

TEST(Texts, GetFieldAndAlignText)
{
    // Fields count from 1, and 0 gives the first one too. A number past the end gives an empty
    // text, just like the empty field in "a;;c", so callers cannot tell the two apart. The
    // separator may be longer than one character.
    EXPECT_EQ(KeTools::GetField("a;b;c", 2, ";"), "b");
    EXPECT_EQ(KeTools::GetField("a;b;c", 4, ";"), "");
    EXPECT_EQ(KeTools::GetField("a;b;c", 0, ";"), "a");
    EXPECT_EQ(KeTools::GetField("a;b;c", 3, ";"), "c");
    EXPECT_EQ(KeTools::GetField("abc", 1, ";"), "abc");
    EXPECT_EQ(KeTools::GetField("a::b", 2, "::"), "b");
    EXPECT_EQ(KeTools::GetField("a;;c", 2, ";"), "");

    // Mode 0 puts the text left, 1 right and 2 in the middle. An odd spare blank goes to the left:
    // "ab" in 5 has three to share, two before and one after.
    EXPECT_EQ(KeTools::AlignText("ab", 5, 0), "ab   ");
    EXPECT_EQ(KeTools::AlignText("ab", 5, 1), "   ab");
    EXPECT_EQ(KeTools::AlignText("ab", 5, 2), "  ab ");
    EXPECT_EQ(KeTools::AlignText("ab", 6, 2), "  ab  ");
    // Too long a text keeps its left end in all modes, the opposite of the number helpers.
    for (int mode : {0, 1, 2})
        EXPECT_EQ(KeTools::AlignText("abcdef", 3, mode), "abc") << mode;
    EXPECT_EQ(KeTools::PadRight("x", 3), "x  ");
}

// A full line has the address, three places for the number, the channel, four blanks, twelve
// places for the time, two for the rank and a carriage return: 1+3+1+4+12+2+1 = 24 bytes.
TEST(LaneBoardLine, FormatLumarLine)
{
    struct Case {
        char address;
        int startNumber;
        char channel;
        TTimeValue time;
        int rank;
        QByteArray expected;
    };
    // A, J and L are written as addresses, while "@" and "M", the neighbours of A and L, are left
    // out, which makes those lines one byte shorter. A start number or rank of 0 or -1 gives
    // blanks, and time -1 leaves only the separators. 36000000 + 834500 is 1:01:23.450, directly
    // followed by the two-digit rank.
    const Case cases[] = {
        {'J', 12, 'C', 834500, 3, "J 12C        1:23.450 3\r"},
        {'M', -1, '.', -1, 0, "   .      :  :  .     \r"},
        // The running time: one decimal in width 10 and two blanks.
        {'A', 0, '.', 834500, 0, "A   .        1:23.4    \r"},
        {'L', 123, 'F', 36000000 + 834500, 12, "L123F     1:01:23.45012\r"},
        {'@', 7, 'C', 0, -1, "  7C           0.000  \r"},
    };
    for (const Case& c : cases) {
        const QByteArray line = KeTools::FormatLumarLine(c.address, c.startNumber, c.channel, c.time, c.rank);
        EXPECT_EQ(line, c.expected) << c.address << " " << c.startNumber;
    }
    // The size includes the closing carriage return.
    EXPECT_EQ(KeTools::FormatLumarLine('J', 12, 'C', 834500, 3).size(), 24);
}

TEST(Calendar, DayOfWeekOfAndLeapYears)
{
    struct Case {
        unsigned day, month, year;
        int expected;
    };
    // Monday is 1 and Saturday 6; -1 reports a day, month or year out of range. Only days above 31
    // are refused whatever the month, so 31 February 2024 counts on to 2 March, a Saturday. 1
    // March 1900 shows that 1900 had no 29 February.
    const Case cases[] = {
        {1, 1, 2000, 6},  {29, 2, 2000, 2},  {15, 3, 2024, 5}, {17, 12, 2026, 4}, {1, 3, 1900, 4},
        {31, 12, 1999, 5}, {0, 5, 2024, -1}, {1, 13, 2024, -1}, {1, 1, 0, -1},     {32, 1, 2024, -1},
        {31, 2, 2024, 6}, // a day beyond the month's length is accepted: it counts on
    };
    for (const Case& c : cases)
        EXPECT_EQ(DayOfWeekOf(c.day, c.month, c.year), c.expected) << c.day << "." << c.month << "." << c.year;

    // Century years are leap years only when 400 divides them, which separates 1900 from 2000.
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(2023));
}

TEST(TextFiles, LoadFromFileDecodesAndEndsEveryLineInCrLf)
{
    struct Case {
        const char* label;
        QByteArray bytes;
        QString expected;
    };
    const QString ab = QStringLiteral("a\r\nb\r\n");
    const QString umlaut = QStringLiteral("M\u00FCller\r\n\u20AC\r\n");
    // The UTF-16 rows give their length because they contain zero bytes, at which a plain literal
    // would end. The mark stands in a literal of its own, since a following "a" would be read as
    // part of the hex escape. Without a mark, UTF-8 is accepted only if valid: a lone FC byte is
    // not, so that file is read as Windows-1252, where 80 is the euro sign.
    const Case cases[] = {
        {"UTF-8 with mark, no final break", "\xEF\xBB\xBF" "a\nb", ab},
        {"UTF-8 with mark, final break", "\xEF\xBB\xBF" "a\r\nb\r\n", ab},
        {"UTF-16 LE with mark", QByteArray("\xFF\xFE" "a\0\n\0b\0\n\0", 10), ab},
        {"UTF-16 BE with mark", QByteArray("\xFE\xFF" "\0a\0\r\0\n\0b", 10), ab},
        {"UTF-16 LE umlaut", QByteArray("\xFF\xFE" "M\0\xFC\0l\0l\0e\0r\0\n\0\xAC\x20", 18), umlaut},
        {"no mark, valid UTF-8", "M\xC3\xBCller\n\xE2\x82\xAC\n", umlaut},
        {"no mark, Windows-1252", "M\xFCller\r\n\x80", umlaut},
        {"CR only", "a\rb\r", ab},
        {"empty", "", QString()},
        {"empty lines kept", "\n\nb", QStringLiteral("\r\n\r\nb\r\n")},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int index = 0;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("file%1.lng").arg(index++));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        // Flushes the bytes to disk; the loader opens the file by its path and could otherwise
        // find it empty.
        file.close();
        EXPECT_EQ(KeString::LoadFromFile(path), c.expected) << c.label;
    }
    EXPECT_THROW(KeString::LoadFromFile(dir.filePath(QStringLiteral("missing.lng"))), EFileError);
}

TEST(Network, BroadcastAddressRule)
{
    struct Case {
        const char* local;
        QByteArray expected;
    };
    const Case cases[] = {
        {"192.168.1.20", "192.168.001.255"}, {"10.1.2.3", "010.255.255.255"}, {"172.16.5.4", "172.016.255.255"},
        {"127.0.0.1", "127.000.000.001"},    {"127.0.0.2", "127.255.255.255"}, {"223.1.2.3", "223.001.002.255"},
        {"0.1.2.3", "000.001.002.255"},      {"x.1.2.3", "010.255.255.255"},   {"191.x.2.3", "191.000.255.255"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeTools::BroadcastAddressOf(QString::fromLatin1(c.local)), c.expected) << c.local;

    // Whatever this machine has, the result is one dotted address.
    const QByteArray address = KeTools::GetBroadcastAddress();
    // The address depends on the machine, so only its form can be checked.
    EXPECT_EQ(address.count('.'), 3) << address.constData();
}

TEST(ShellErrors, KnownAndUnknownCodes)
{
    EXPECT_EQ(KeTools::ShellExecuteErrorText(2), "The specified file was not found.");
    EXPECT_EQ(KeTools::ShellExecuteErrorText(31),
              "There is no application associated with the given filename extension.");
    // A code without a text of its own is shown with its number, sign included.
    EXPECT_EQ(KeTools::ShellExecuteErrorText(42), "Unknown Error:42");
    EXPECT_EQ(KeTools::ShellExecuteErrorText(-1), "Unknown Error:-1");
}

TEST(Program, FoldersAndVersion)
{
    const QString exeDir = KeTools::GetExeDir();
    EXPECT_EQ(exeDir, QCoreApplication::applicationDirPath());
    // Callers add "/" and a file name themselves, so a slash at the end would be doubled.
    EXPECT_FALSE(exeDir.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(KeTools::GetWindowsDir().isEmpty());

    // The temp folder belongs to this user (here below the test's own root).
    const QString temp = KeTools::GetTempDir();
    EXPECT_TRUE(QFileInfo(temp).isDir()) << temp.toStdString();
    EXPECT_TRUE(temp.startsWith(testsupport::testRoot())) << temp.toStdString();

    // The version constant may contain blanks, which the helpers leave out.
    const QString version = QString::fromLatin1(TARVELON_VERSION_TEXT).remove(QLatin1Char(' '));
    EXPECT_EQ(KeTools::GetExeVersion(), version);
    EXPECT_EQ(KeTools::AppendVersion(QStringLiteral("X")), QStringLiteral("X V") + version);
    EXPECT_EQ(KeTools::GetFileVersion(QCoreApplication::applicationFilePath()), version);

    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("other.bin"));
    // The temporary object closes the file at the end of the statement, leaving an empty file
    // without a version.
    QFile(other).open(QIODevice::WriteOnly);
    EXPECT_TRUE(KeTools::GetFileVersion(other).isEmpty());

    // The current folder belongs to the whole process, so it is noted here and restored at the
    // end.
    const QString before = KeTools::GetCurrentDir();
    // A folder that does not exist must leave the current one unchanged.
    KeTools::SetCurrentDir(dir.path() + QStringLiteral("/missing"));
    EXPECT_EQ(KeTools::GetCurrentDir(), before);
    KeTools::SetCurrentDir(dir.path());
    // The system reports the folder with links resolved, and the temporary path may contain one,
    // so the canonical form is compared.
    EXPECT_EQ(KeTools::GetCurrentDir(), QFileInfo(dir.path()).canonicalFilePath());
    // Must come before dir is destroyed, or the process would stand in a deleted folder.
    KeTools::SetCurrentDir(before);
}

TEST(Constants, CameraNamesAndComposedDefaults)
{
    EXPECT_EQ(cameraValueName(kFotrakPCPortPrefix, 12), QStringLiteral("Fotrak PC Port 12"));
    EXPECT_EQ(cameraValueName(kFotrakPCHostPrefix, 1), QStringLiteral("Fotrak PC Host 1"));
    // Checked by the compiler: a change of the constant to double would stop the build.
    static_assert(std::is_same_v<decltype(kDefaultPoolLength), const float>);
    EXPECT_EQ(kDefaultPoolLength, 50.0f);
    EXPECT_EQ(defaultSkorvidFile(QStringLiteral("/opt/other")), QStringLiteral("/opt/other/libSkorvid.so"));
    EXPECT_EQ(defaultHelpFile(QStringLiteral("/opt/other")), QStringLiteral("/opt/other/Tarvelon-BE.chm"));
    // Without an argument the program's own folder is used.
    EXPECT_EQ(defaultSkorvidFile(), KeTools::GetExeDir() + QStringLiteral("/libSkorvid.so"));
    // Three parts also mean no line break at the end, which would add an empty fourth part.
    EXPECT_EQ(kDefaultLumarFixedTexts.split(QLatin1Char('\n')).size(), 3);
    for (const QString& line : kDefaultLumarFixedTexts.split(QLatin1Char('\n')))
        EXPECT_TRUE(line.startsWith(QLatin1Char(' ')));
}

TEST(FreeFunctions, FormatAnsiStringKeepsArgumentsLiterally)
{
    // Percent signs in an argument are plain text: the result must not be used as a format again.
    // Only "%%" in the format itself shrinks to "%".
    EXPECT_EQ(FormatAnsiString("%s", "50%"), QByteArray("50%"));
    EXPECT_EQ(FormatAnsiString("%s%%d", "50%s"), QByteArray("50%s%d"));
    EXPECT_EQ(FormatAnsiString("XY%c%03d", 'A', 7), QByteArray("XYA007"));
    // 70000 characters and the two brackets must all arrive, so the result cannot be limited by a
    // fixed 64 KB buffer.
    const QByteArray large(70000, 'x');
    EXPECT_EQ(FormatAnsiString("<%s>", large.constData()).size(), 70002);
}

TEST(FreeFunctions, MessageBoxAnswers)
{
    testsupport::ScriptedMessageBox box;
    // Answers are used in the order given: the first call gets IDYES, which is 6, the second IDNO,
    // which is 7.
    box.expect(platform::IDYES);
    box.expect(platform::IDNO);
    EXPECT_EQ(ShowMessageBox(QStringLiteral("Close?"), QStringLiteral("Close application?"), platform::MB_YESNO), 6);
    EXPECT_EQ(ShowMessageBoxAnsi("M\xFCller", "Caption", platform::MB_YESNO), 7);
    // Ends the test when a box is missing, because the next line reads the second entry.
    ASSERT_EQ(box.shown().size(), 2u);
    EXPECT_EQ(box.shown()[1].text, QStringLiteral("M\u00FCller"));
}

class FileHelpers : public ::testing::Test {
protected:
    // Creates missing parent folders, so a test can name a nested file directly. The file is
    // closed on return, before the caller uses the path.
    QString write(const QString& relative, const QByteArray& bytes)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // The ASSERT form is not possible here, since it returns without a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(FileHelpers, DeleteDirTree)
{
    // Nothing to delete counts as success.
    EXPECT_TRUE(DeleteDirTree(dir.filePath(QStringLiteral("missing"))));

    const QString tree = dir.filePath(QStringLiteral("tree"));
    // The tree has nested empty folders, a hidden file and a subfolder with a file; an ordinary
    // listing skips the hidden one, and the folder could then not be removed.
    QDir().mkpath(tree + QStringLiteral("/empty/inner"));
    write(QStringLiteral("tree/.hidden"), "h");
    write(QStringLiteral("tree/sub/file.txt"), "f");
    EXPECT_TRUE(DeleteDirTree(tree + QLatin1Char('/')));
    EXPECT_FALSE(QFileInfo::exists(tree));

    // A link inside the tree goes, its target stays.
    const QString kept = write(QStringLiteral("kept/precious.txt"), "p");
    QDir().mkpath(dir.filePath(QStringLiteral("linked")));
    QFile::link(QFileInfo(kept).path(), dir.filePath(QStringLiteral("linked/to-kept")));
    EXPECT_TRUE(DeleteDirTree(dir.filePath(QStringLiteral("linked"))));
    EXPECT_TRUE(QFileInfo::exists(kept));

    // A link given as the folder itself goes; the folder it points to keeps everything.
    QFile::link(QFileInfo(kept).path(), dir.filePath(QStringLiteral("to-kept")));
    EXPECT_TRUE(DeleteDirTree(dir.filePath(QStringLiteral("to-kept"))));
    // Asks about the link itself, so a link left behind would be noticed even if its target were
    // gone.
    EXPECT_FALSE(QFileInfo(dir.filePath(QStringLiteral("to-kept"))).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(kept));

    // A read-only file stops the deletion and the folder stays.
    const QString guarded = write(QStringLiteral("guarded/readonly.txt"), "r");
    // On Linux the rights of the folder, not of the file, decide about deletion, so the refusal
    // has to come from the helper's own check.
    QFile::setPermissions(guarded, QFile::ReadOwner | QFile::ReadUser);
    EXPECT_FALSE(DeleteDirTree(dir.filePath(QStringLiteral("guarded"))));
    EXPECT_TRUE(QFileInfo::exists(guarded));
    QFile::setPermissions(guarded, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(FileHelpers, CopyAndSizes)
{
    const QString source = write(QStringLiteral("source.txt"), "12345");
    // Longer than the source, so the size of 5 afterwards shows that no old bytes remain behind
    // the copy.
    const QString target = write(QStringLiteral("target.txt"), "old content that is longer");
    EXPECT_TRUE(CopyFileTo(source, target));
    EXPECT_EQ(FileSizeByName(target), 5);
    EXPECT_FALSE(CopyFileTo(dir.filePath(QStringLiteral("missing.txt")), target));
    // Copying a file onto itself must not lose it.
    EXPECT_FALSE(CopyFileTo(source, source));
    EXPECT_EQ(FileSizeByName(source), 5);
    // A missing file gives 0, the same as an empty one.
    EXPECT_EQ(FileSizeByName(dir.filePath(QStringLiteral("missing.txt"))), 0);

    FILE* stream = fopen(QFile::encodeName(source).constData(), "rb");
    ASSERT_NE(stream, nullptr);
    // Moves away from the start so that the last check can show that measuring put the position
    // back to 2.
    fseek(stream, 2, SEEK_SET);
    EXPECT_EQ(FileSizeOf(stream), 5);
    EXPECT_EQ(ftell(stream), 2);
    fclose(stream);
}

} // namespace

/*
 * Checks a registry-like store that TRegTools keeps in a .reg text file. The fixture points the
 * class at a file in a temporary folder, and that file name is static, so it holds for every
 * instance and must be set before the first read or write. Tests go in through the read and write
 * methods and then look at the file text, or plant a text in the file and read it back through the
 * methods. Reads are not passive: a missing or mistyped value can be written back as its default,
 * which is why several tests check the file after a read.
 */
#include "foundations/RegFile.h"
#include "foundations/RegTools.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kSettings = QStringLiteral("Software\\Orsk-Timing\\Tarvelon\\Settings");

class RegToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The config folder does not exist yet, so the first write also has to create it.
        storeFile = dir.filePath(QStringLiteral("config/Tarvelon.reg"));
        TRegTools::SetStoreFileName(storeFile);
    }
    // The name is static and would otherwise outlive the temporary folder it points into.
    void TearDown() override { TRegTools::SetStoreFileName(QString()); }

    QString storeText() const
    {
        QFile file(storeFile);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    void writeStoreText(const QByteArray& text) const
    {
        // The folder may be missing when a test plants its text before the store has written
        // anything.
        QDir().mkpath(QFileInfo(storeFile).absolutePath());
        QFile file(storeFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    QTemporaryDir dir;
    QString storeFile;
    TRegTools reg;
};

TEST_F(RegToolsTest, MissingValuesAreWrittenBackWithTheirDefaultExceptAnEmptyText)
{
    EXPECT_EQ(reg.ReadString(kSettings, QStringLiteral("Record List 0"), QString()), QString());
    EXPECT_FALSE(reg.ValueExists(HKEY_CURRENT_USER, kSettings, QStringLiteral("Record List 0")));
    EXPECT_FALSE(QFile::exists(storeFile)) << "an empty default writes nothing";

    EXPECT_EQ(reg.ReadString(kSettings + QStringLiteral("\\Fotrak"), QStringLiteral("Fotrak PC Host 1"),
                             QStringLiteral("127.0.0.1")),
              QStringLiteral("127.0.0.1"));
    // Unlike an empty text, an integer default of 0 is written back, as the dword check below
    // shows.
    EXPECT_EQ(reg.ReadInteger(kSettings, QStringLiteral("Timing Com Port"), 0), 0);
    EXPECT_FLOAT_EQ(reg.ReadFloat(kSettings, QStringLiteral("Pool Length"), 50.0f), 50.0f);

    // The key path was made level by level, and the values carry their types.
    EXPECT_TRUE(reg.KeyExists(HKEY_CURRENT_USER, QStringLiteral("Software\\Orsk-Timing")));
    const QString text = storeText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Windows Registry Editor Version 5.00\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[HKEY_CURRENT_USER\\Software\\Orsk-Timing\\Tarvelon\\Settings\\Fotrak]\r\n"
                                             "\"Fotrak PC Host 1\"=\"127.0.0.1\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"Timing Com Port\"=dword:00000000")));
    // A float is stored as an eight-byte double with the low byte first: 50.0 is
    // 0x4049000000000000, so the bytes end in 49,40.
    EXPECT_TRUE(text.contains(QStringLiteral("\"Pool Length\"=hex:00,00,00,00,00,00,49,40")));

    // Once written, the stored value wins over another default.
    EXPECT_EQ(reg.ReadInteger(kSettings, QStringLiteral("Timing Com Port"), 7), 0);
}

TEST_F(RegToolsTest, AValueOfTheWrongTypeIsReplacedByTheDefault)
{
    reg.WriteString(kSettings, QStringLiteral("Number of Lanes"), QStringLiteral("8"));
    reg.WriteInteger(kSettings, QStringLiteral("Pool Length"), 25);
    reg.WriteString(kSettings, QStringLiteral("Precision Touchpads"), QStringLiteral("2"));

    EXPECT_EQ(reg.ReadInteger(kSettings, QStringLiteral("Number of Lanes"), 6), 6);
    // The other default tells the two sources apart: 6 can only come from the store, so the first
    // read has replaced the text "8".
    EXPECT_EQ(reg.ReadInteger(kSettings, QStringLiteral("Number of Lanes"), 9), 6) << "the default was stored as an integer";
    // The stored integer 25 is not converted to 25.0; it counts as the wrong type and gives way to
    // 50.
    EXPECT_FLOAT_EQ(reg.ReadFloat(kSettings, QStringLiteral("Pool Length"), 50.0f), 50.0f);
    EXPECT_FLOAT_EQ(reg.ReadFloat(kSettings, QStringLiteral("Pool Length"), 1.0f), 50.0f);

    // A text read of a value that is not text is an error for the caller.
    EXPECT_THROW(reg.ReadString(kSettings, QStringLiteral("Number of Lanes"), QStringLiteral("x")), ERegistryException);
    // A binary value of another size is no float.
    writeStoreText("Windows Registry Editor Version 5.00\r\n\r\n"
                   "[HKEY_CURRENT_USER\\Software\\Orsk-Timing\\Tarvelon\\Settings]\r\n"
                   "\"Pool Length\"=hex:00,00,48,42\r\n");
    // The four bytes are 50.0 as a single-precision float, but a stored float has eight, so the
    // default 33 is returned.
    EXPECT_FLOAT_EQ(reg.ReadFloat(kSettings, QStringLiteral("Pool Length"), 33.0f), 33.0f);
}

TEST_F(RegToolsTest, ValuesRoundTripThroughTheFile)
{
    // Holds what the file format finds hard: a leading blank, quotes, line breaks, a backslash
    // right before a line break, and letters outside ASCII.
    const QString awkward = QStringLiteral(" Line \"one\"\n C:\\Meets\\\n Ünïcødé €");
    reg.WriteFloat(kSettings, QStringLiteral("Pool Length"), 12.5f);
    reg.WriteInteger(kSettings, QStringLiteral("Control Window Left"), -1);
    reg.WriteString(kSettings, QStringLiteral("Lumar Text for Intermission Control"), awkward);
    // The final backslash would escape the closing quote if it were not doubled in the file.
    reg.WriteString(kSettings, QStringLiteral("Used Database"), QStringLiteral("C:\\Meets\\"));
    // A value without a name is the default value of its key and is written as @.
    reg.WriteString(kSettings, QString(), QStringLiteral("default value"));

    // A second instance, so the values have to come from the store and not from anything reg might
    // remember.
    TRegTools other;
    EXPECT_FLOAT_EQ(other.ReadFloat(kSettings, QStringLiteral("Pool Length"), 0.0f), 12.5f);
    EXPECT_EQ(other.ReadInteger(kSettings, QStringLiteral("Control Window Left"), 0), -1);
    EXPECT_EQ(other.ReadString(kSettings, QStringLiteral("Lumar Text for Intermission Control"), QString()), awkward);
    EXPECT_EQ(other.ReadString(kSettings, QStringLiteral("Used Database"), QString()), QStringLiteral("C:\\Meets\\"));
    EXPECT_EQ(other.ReadString(kSettings, QString(), QString()), QStringLiteral("default value"));
    // Names and keys compare without case, as in the registry.
    EXPECT_EQ(other.ReadInteger(kSettings.toUpper(), QStringLiteral("control window LEFT"), 0), -1);

    const QString text = storeText();
    // -1 is stored as its 32-bit pattern, so reading it must restore the sign.
    EXPECT_TRUE(text.contains(QStringLiteral("\"Control Window Left\"=dword:ffffffff")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"Used Database\"=\"C:\\\\Meets\\\\\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("@=\"default value\"")));
}

TEST_F(RegToolsTest, EveryReadSeesTheFileAsItIsNow)
{
    EXPECT_EQ(reg.ReadInteger(kSettings, QStringLiteral("Timing Com Port"), 1), 1);
    // An edit from outside, in UTF-16 as an export of the registry editor writes it,
    // with a hex value continued over two lines.
    const QString edited = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                          "; changed by hand\r\n"
                                          "[HKEY_CURRENT_USER\\Software\\Orsk-Timing\\Tarvelon\\Settings]\r\n"
                                          "\"Timing Com Port\"=dword:00000004\r\n"
                                          "\"Pool Length\"=hex:00,00,00,00,\\\r\n  00,00,39,40\r\n"
                                          "\"Skorvid IP\"=hex(1):31,00,2e,00,32,00,00,00\r\n");
    // The byte order mark for little-endian UTF-16; the loop below therefore appends the low byte
    // of each unit first.
    QByteArray utf16("\xff\xfe", 2);
    for (const QChar c : edited)
        utf16.append(static_cast<char>(c.unicode() & 0xff)).append(static_cast<char>(c.unicode() >> 8));
    writeStoreText(utf16);

    EXPECT_EQ(reg.ReadInteger(kSettings, QStringLiteral("Timing Com Port"), 1), 4);
    // The two lines join to eight bytes ending in 39,40, which is 0x4039000000000000 or 25.0.
    EXPECT_FLOAT_EQ(reg.ReadFloat(kSettings, QStringLiteral("Pool Length"), 50.0f), 25.0f);
    // hex(1) is a text given as UTF-16 bytes: 31,00 2e,00 32,00 is "1.2", and the closing 00,00
    // must not become part of it.
    EXPECT_EQ(reg.ReadString(kSettings, QStringLiteral("Skorvid IP"), QString()), QStringLiteral("1.2"));
}

TEST_F(RegToolsTest, ExistenceTestsListsAndDeletion)
{
    const QString missing = kSettings + QStringLiteral("\\Missing");
    EXPECT_FALSE(reg.ValueExists(HKEY_CURRENT_USER, missing, QStringLiteral("x")));
    EXPECT_FALSE(reg.KeyExists(HKEY_CURRENT_USER, missing)) << "a test never creates the key";

    // The old entry shows that the list is replaced even when the key does not exist.
    QStringList names{QStringLiteral("stale")};
    reg.GetKeyNames(HKEY_CURRENT_USER, missing, names);
    EXPECT_TRUE(names.isEmpty());
    names = QStringList{QStringLiteral("stale")};
    reg.GetValueNames(HKEY_CURRENT_USER, missing, names);
    EXPECT_TRUE(names.isEmpty());

    // Deleting from a missing key makes the key and reports that nothing was deleted.
    EXPECT_FALSE(reg.DeleteValue(missing, QStringLiteral("x")));
    EXPECT_TRUE(reg.KeyExists(HKEY_CURRENT_USER, missing));

    reg.WriteString(kSettings, QStringLiteral("b"), QStringLiteral("1"));
    reg.WriteInteger(kSettings, QStringLiteral("a"), 2);
    reg.WriteString(kSettings + QStringLiteral("\\Ports"), QStringLiteral("COM3"), QStringLiteral("/dev/ttyUSB0"));
    reg.GetValueNames(HKEY_CURRENT_USER, kSettings, names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("b"), QStringLiteral("a")})) << "values keep the order they were made in";
    reg.GetKeyNames(HKEY_CURRENT_USER, kSettings, names);
    // Missing is listed because the DeleteValue call above created it.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Missing"), QStringLiteral("Ports")}));

    // The value was written as b; deletion ignores case as well.
    EXPECT_TRUE(reg.DeleteValue(kSettings, QStringLiteral("B")));
    EXPECT_FALSE(reg.ValueExists(HKEY_CURRENT_USER, kSettings, QStringLiteral("b")));
    EXPECT_FALSE(reg.DeleteValue(kSettings, QStringLiteral("b")));

    // The machine root is a separate tree of the same store.
    reg.WriteRootString(HKEY_LOCAL_MACHINE, kSettings, QStringLiteral("a"), QStringLiteral("machine"));
    // Both roots now hold a value with the same path and name; the user's integer 2 must not be
    // touched by the machine's text.
    EXPECT_EQ(reg.ReadInteger(kSettings, QStringLiteral("a"), 0), 2);
    EXPECT_EQ(reg.ReadRootString(HKEY_LOCAL_MACHINE, kSettings, QStringLiteral("a"), QString()), QStringLiteral("machine"));
}

TEST_F(RegToolsTest, AWriteThatFailsReachesTheCallerAndKeepsTheStore)
{
    // A store whose file cannot be read is never overwritten.
    ASSERT_TRUE(QDir().mkpath(storeFile));
    EXPECT_THROW(reg.WriteString(kSettings, QStringLiteral("a"), QStringLiteral("1")), ERegistryException);
    // A read fails here too, because the missing value makes it write its default. With an empty
    // default, as two lines below, there is nothing to write and so no exception.
    EXPECT_THROW(reg.ReadInteger(kSettings, QStringLiteral("a"), 1), ERegistryException);
    EXPECT_THROW(reg.ReadString(kSettings, QStringLiteral("a"), QStringLiteral("x")), ERegistryException);
    EXPECT_EQ(reg.ReadString(kSettings, QStringLiteral("a"), QString()), QString());
    EXPECT_FALSE(reg.DeleteValue(kSettings, QStringLiteral("a")));
    EXPECT_TRUE(QFileInfo(storeFile).isDir());

    // A folder that cannot be made.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The parent of the new store file is a plain file, so the folder cannot be created and the
    // write has to throw.
    TRegTools::SetStoreFileName(dir.filePath(QStringLiteral("blocker/Tarvelon.reg")));
    EXPECT_THROW(reg.WriteFloat(kSettings, QStringLiteral("a"), 1.0f), ERegistryException);
}

TEST_F(RegToolsTest, TheProgramsKeyExportsAsRegText)
{
    reg.WriteString(kSettings, QStringLiteral("Used Database"), QStringLiteral("C:\\x.tdb"));
    reg.WriteInteger(kSettings + QStringLiteral("\\Fotrak"), QStringLiteral("Fotrak PC Port 1"), 6001);
    // This value and the machine one below lie outside the exported key and must not appear in the
    // export.
    reg.WriteString(QStringLiteral("Software\\Other"), QStringLiteral("secret"), QStringLiteral("no"));
    reg.WriteRootString(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Orsk-Timing\\Tarvelon"), QStringLiteral("m"),
                        QStringLiteral("no"));

    const QString exportFile = dir.filePath(QStringLiteral("settings.reg"));
    // The path differs in case and ends in a backslash. It still finds the key, and the export
    // uses the spelling stored in the file, Orsk-Timing.
    ASSERT_TRUE(reg.ExportKey(HKEY_CURRENT_USER, QStringLiteral("Software\\ORSK-TIMING\\Tarvelon\\"), exportFile));
    QFile file(exportFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Orsk-Timing"
                                 "\\Tarvelon]\r\n"));
    EXPECT_FALSE(bytes.contains("secret"));
    EXPECT_FALSE(bytes.contains("HKEY_LOCAL_MACHINE"));

    // Parsing the export again proves that it is a readable document, with the subkey under its
    // full path including the root name.
    const regfile::Document exported = regfile::Document::parse(bytes);
    const regfile::Key* fotrak = exported.findKey(QStringLiteral("HKEY_CURRENT_USER\\") + kSettings + QStringLiteral("\\Fotrak"));
    ASSERT_NE(fotrak, nullptr);
    ASSERT_NE(fotrak->find(QStringLiteral("Fotrak PC Port 1")), nullptr);
    EXPECT_EQ(fotrak->find(QStringLiteral("Fotrak PC Port 1"))->dword(), 6001);

    EXPECT_FALSE(reg.ExportKey(HKEY_CURRENT_USER, QStringLiteral("Software\\Nobody"), exportFile + QStringLiteral("2")));
}

} // namespace

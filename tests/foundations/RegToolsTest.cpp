/*
 * Exercises TRegTools on a store file in a temporary folder: the text that reads and writes
 * produce, the encodings and outside edits it accepts, and its conduct when the file cannot be
 * used. The tests act through the fixture's reg and then look at the file's bytes, at a second
 * TRegTools, or at the store after SetStoreFileName, which drops what memory holds and forces a
 * fresh read. File name and fault handler are shared by all TRegTools objects, so TearDown resets
 * both. Many reads pass a default that differs from the expected result, since a missing value
 * would otherwise go unnoticed.
 */
#include "foundations/RegFile.h"
#include "foundations/RegStoreFile.h"
#include "foundations/RegTools.h"
#include "settings/SettingsLoader.h"
#include "settings/SettingsTable.h"
#include "tests/support/FailingDisk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kSettings = QStringLiteral("Software\\Orsk-Timing\\Tarvelon\\Settings");

class RegToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The config folder is not created here, so the first write of a test has to make it.
        storeFile = dir.filePath(QStringLiteral("config/Tarvelon.reg"));
        TRegTools::SetStoreFileName(storeFile);
    }
    void TearDown() override
    {
        // The handlers set by the tests capture lists that are local to a test, so none may stay
        // installed for the next one.
        TRegTools::SetStoreFaultHandler({});
        TRegTools::SetStoreFileName(QString());
    }

    // A file that cannot be opened gives the same empty result as an empty file, so a comparison
    // of two results proves something only when the expected bytes are not empty.
    static QByteArray readStore(const QString& fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString storeText() const
    {
        QFile file(storeFile);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Replaces the file behind the store's back, as an outside editor would. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void writeStoreText(const QByteArray& text) const
    {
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
    // Unlike an empty text, an integer default of 0 is written, as the dword:00000000 below shows.
    EXPECT_EQ(reg.ReadInteger(kSettings, QStringLiteral("Timing Com Port"), 0), 0);
    EXPECT_FLOAT_EQ(reg.ReadFloat(kSettings, QStringLiteral("Pool Length"), 50.0f), 50.0f);

    // The key path was made level by level, and the values carry their types.
    EXPECT_TRUE(reg.KeyExists(HKEY_CURRENT_USER, QStringLiteral("Software\\Orsk-Timing")));
    const QString text = storeText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Windows Registry Editor Version 5.00\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[HKEY_CURRENT_USER\\Software\\Orsk-Timing\\Tarvelon\\Settings\\Fotrak]\r\n"
                                             "\"Fotrak PC Host 1\"=\"127.0.0.1\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"Timing Com Port\"=dword:00000000")));
    // Floats are stored as 64-bit doubles with the low byte first: 50.0 is 0x4049000000000000,
    // hence the 49,40 at the end.
    EXPECT_TRUE(text.contains(QStringLiteral("\"Pool Length\"=hex:00,00,00,00,00,00,49,40")));

    // Once written, the stored value wins over another default.
    EXPECT_EQ(reg.ReadInteger(kSettings, QStringLiteral("Timing Com Port"), 7), 0);
}

TEST_F(RegToolsTest, AValueOfTheWrongTypeIsReplacedByTheDefault)
{
    reg.WriteString(kSettings, QStringLiteral("Number of Lanes"), QStringLiteral("8"));
    reg.WriteInteger(kSettings, QStringLiteral("Pool Length"), 25);
    reg.WriteString(kSettings, QStringLiteral("Precision Touchpads"), QStringLiteral("2"));

    // The text "8" is not converted to a number. The default 6 takes its place in the store, so
    // the next read gives 6 although it offers 9.
    EXPECT_EQ(reg.ReadInteger(kSettings, QStringLiteral("Number of Lanes"), 6), 6);
    EXPECT_EQ(reg.ReadInteger(kSettings, QStringLiteral("Number of Lanes"), 9), 6) << "the default was stored as an integer";
    EXPECT_FLOAT_EQ(reg.ReadFloat(kSettings, QStringLiteral("Pool Length"), 50.0f), 50.0f);
    EXPECT_FLOAT_EQ(reg.ReadFloat(kSettings, QStringLiteral("Pool Length"), 1.0f), 50.0f);

    // A text read of a value that is not text is an error for the caller.
    EXPECT_THROW(reg.ReadString(kSettings, QStringLiteral("Number of Lanes"), QStringLiteral("x")), ERegistryException);
    // A binary value of another size is no float.
    writeStoreText("Windows Registry Editor Version 5.00\r\n\r\n"
                   "[HKEY_CURRENT_USER\\Software\\Orsk-Timing\\Tarvelon\\Settings]\r\n"
                   "\"Pool Length\"=hex:00,00,48,42\r\n");
    // The four bytes are 50.0 as a 32-bit float, but a stored float has eight bytes, so the
    // default 33 is used.
    EXPECT_FLOAT_EQ(reg.ReadFloat(kSettings, QStringLiteral("Pool Length"), 33.0f), 33.0f);
}

TEST_F(RegToolsTest, ValuesRoundTripThroughTheFile)
{
    // Brings together what can break the quoting: a leading space, quotes, line breaks, a
    // backslash right before a line break, and letters outside ASCII.
    const QString awkward = QStringLiteral(" Line \"one\"\n C:\\Meets\\\n Ünïcødé €");
    reg.WriteFloat(kSettings, QStringLiteral("Pool Length"), 12.5f);
    reg.WriteInteger(kSettings, QStringLiteral("Control Window Left"), -1);
    reg.WriteString(kSettings, QStringLiteral("Lumar Text for Intermission Control"), awkward);
    // A path that ends in a backslash would swallow the closing quote if the backslash were not
    // doubled in the file.
    reg.WriteString(kSettings, QStringLiteral("Used Database"), QStringLiteral("C:\\Meets\\"));
    // An empty name stands for the key's default value, which the file writes as @.
    reg.WriteString(kSettings, QString(), QStringLiteral("default value"));

    // Reading through a second object makes sure that no result comes from state held in reg
    // itself.
    TRegTools other;
    EXPECT_FLOAT_EQ(other.ReadFloat(kSettings, QStringLiteral("Pool Length"), 0.0f), 12.5f);
    EXPECT_EQ(other.ReadInteger(kSettings, QStringLiteral("Control Window Left"), 0), -1);
    EXPECT_EQ(other.ReadString(kSettings, QStringLiteral("Lumar Text for Intermission Control"), QString()), awkward);
    EXPECT_EQ(other.ReadString(kSettings, QStringLiteral("Used Database"), QString()), QStringLiteral("C:\\Meets\\"));
    EXPECT_EQ(other.ReadString(kSettings, QString(), QString()), QStringLiteral("default value"));
    // Names and keys compare without case, as in the registry.
    EXPECT_EQ(other.ReadInteger(kSettings.toUpper(), QStringLiteral("control window LEFT"), 0), -1);

    const QString text = storeText();
    // Integers are written as their 32 bits without a sign, so -1 becomes ffffffff and must come
    // back as -1.
    EXPECT_TRUE(text.contains(QStringLiteral("\"Control Window Left\"=dword:ffffffff")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"Used Database\"=\"C:\\\\Meets\\\\\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("@=\"default value\"")));
}

TEST_F(RegToolsTest, EveryReadSeesTheFileAsItIsNow)
{
    // This read stores 1, so the 4 expected after the edit can only come from the changed file.
    EXPECT_EQ(reg.ReadInteger(kSettings, QStringLiteral("Timing Com Port"), 1), 1);
    // An edit from outside, in UTF-16 as an export of the registry editor writes it,
    // with a hex value continued over two lines.
    const QString edited = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                          "; changed by hand\r\n"
                                          "[HKEY_CURRENT_USER\\Software\\Orsk-Timing\\Tarvelon\\Settings]\r\n"
                                          "\"Timing Com Port\"=dword:00000004\r\n"
                                          "\"Pool Length\"=hex:00,00,00,00,\\\r\n  00,00,39,40\r\n"
                                          "\"Skorvid IP\"=hex(1):31,00,2e,00,32,00,00,00\r\n");
    // The mark FF FE announces the low byte first, and the loop writes each unit that way: "W"
    // becomes 57 00.
    QByteArray utf16("\xff\xfe", 2);
    for (const QChar c : edited)
        utf16.append(static_cast<char>(c.unicode() & 0xff)).append(static_cast<char>(c.unicode() >> 8));
    writeStoreText(utf16);

    EXPECT_EQ(reg.ReadInteger(kSettings, QStringLiteral("Timing Com Port"), 1), 4);
    EXPECT_FLOAT_EQ(reg.ReadFloat(kSettings, QStringLiteral("Pool Length"), 50.0f), 25.0f);
    EXPECT_EQ(reg.ReadString(kSettings, QStringLiteral("Skorvid IP"), QString()), QStringLiteral("1.2"));
}

TEST_F(RegToolsTest, ChangesMadeTogetherAreSavedOnceWhenTheOutermostEnds)
{
    {
        // Saving waits for as long as one of these objects exists. The end of the block matters,
        // because the destructor of the outermost one does the saving.
        const regstore::SaveTogether outer;
        {
            const regstore::SaveTogether inner;
            // Both values are missing, so these reads create them with their defaults. The changes
            // that wait here come from reads as well as from writes.
            EXPECT_EQ(reg.ReadInteger(kSettings, QStringLiteral("Timing Com Port"), 3), 3);
            EXPECT_FLOAT_EQ(reg.ReadFloat(kSettings, QStringLiteral("Pool Length"), 25.0f), 25.0f);
        }
        EXPECT_FALSE(QFile::exists(storeFile)) << "an inner end saves nothing";
        reg.WriteString(kSettings, QStringLiteral("Used Database"), QStringLiteral("/meets/a.tdb"));
        // The value was made and deleted before any save, so it must not turn up in the file
        // later.
        EXPECT_TRUE(reg.DeleteValue(kSettings, QStringLiteral("Pool Length")));
        EXPECT_EQ(reg.ReadInteger(kSettings, QStringLiteral("Timing Com Port"), 7), 3) << "reads see what waits";
        EXPECT_FALSE(QFile::exists(storeFile));
    }
    TRegTools::SetStoreFileName(storeFile); // forgets what memory holds
    // The default 7 differs from the 3 set above, so a 3 proves that the value reached the file.
    EXPECT_EQ(reg.ReadInteger(kSettings, QStringLiteral("Timing Com Port"), 7), 3);
    EXPECT_EQ(reg.ReadString(kSettings, QStringLiteral("Used Database"), QString()), QStringLiteral("/meets/a.tdb"));
    EXPECT_FALSE(reg.ValueExists(HKEY_CURRENT_USER, kSettings, QStringLiteral("Pool Length")));

    // Reads alone save nothing; a file that cannot be written is told once, at the end.
    const QByteArray before = readStore(storeFile);
    {
        const regstore::SaveTogether reads;
        reg.ReadInteger(kSettings, QStringLiteral("Timing Com Port"), 7);
    }
    EXPECT_EQ(readStore(storeFile), before);
    // Nobody can create a file in this folder of the proc file system, not even root, so the write
    // fails whatever rights the test runs with.
    TRegTools::SetStoreFileName(QStringLiteral("/proc/self/Tarvelon.reg"));
    QStringList faults;
    TRegTools::SetStoreFaultHandler([&faults](const QString& text) { faults << text; });
    {
        const regstore::SaveTogether unwritable;
        // Twenty missing values would each cause a write of their own. Gathered together they make
        // one attempt, and so one fault when the block ends.
        for (int i = 0; i < 20; ++i)
            reg.ReadInteger(kSettings, QStringLiteral("Value %1").arg(i), i);
        EXPECT_TRUE(faults.isEmpty());
    }
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults[0].contains(QLatin1String("cannot be written"))) << faults[0].toStdString();
    EXPECT_EQ(reg.ReadInteger(kSettings, QStringLiteral("Value 19"), 0), 19) << "memory keeps the session's values";
}

TEST_F(RegToolsTest, ExistenceTestsListsAndDeletion)
{
    const QString missing = kSettings + QStringLiteral("\\Missing");
    EXPECT_FALSE(reg.ValueExists(HKEY_CURRENT_USER, missing, QStringLiteral("x")));
    EXPECT_FALSE(reg.KeyExists(HKEY_CURRENT_USER, missing)) << "a test never creates the key";

    // The list starts with an old entry to show that it is emptied even when the key does not
    // exist.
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
    // Only direct subkeys are listed. "Missing" is among them because the failed deletion above
    // created it.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Missing"), QStringLiteral("Ports")}));

    // The value was made as "b", so deletion also ignores case. A second deletion finds nothing
    // and returns false.
    EXPECT_TRUE(reg.DeleteValue(kSettings, QStringLiteral("B")));
    EXPECT_FALSE(reg.ValueExists(HKEY_CURRENT_USER, kSettings, QStringLiteral("b")));
    EXPECT_FALSE(reg.DeleteValue(kSettings, QStringLiteral("b")));

    // The machine root is a separate tree of the same store.
    reg.WriteRootString(HKEY_LOCAL_MACHINE, kSettings, QStringLiteral("a"), QStringLiteral("machine"));
    // The same key and value name now exist under both roots, and the integer of the user's tree
    // is untouched by the text in the machine's tree.
    EXPECT_EQ(reg.ReadInteger(kSettings, QStringLiteral("a"), 0), 2);
    EXPECT_EQ(reg.ReadRootString(HKEY_LOCAL_MACHINE, kSettings, QStringLiteral("a"), QString()), QStringLiteral("machine"));
}

// A file that cannot be read, decoded or written is never overwritten: the
// store reports it once and goes on in memory.
TEST_F(RegToolsTest, AStoreThatCannotBeUsedIsLeftAloneAndReportedOnce)
{
    // As 37 is odd, i * 37 % 256 runs through all 256 byte values before it repeats: 0, 37, 74 and
    // so on, eight rounds in 2048 bytes.
    QByteArray binary(2048, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i * 37 % 256);
    struct Case {
        const char* name;
        QString file;
        QByteArray bytes; // written to `file` when not empty
        const char* reason;
        // True for the files that can be read but not understood. With the others there is no
        // content to rescue.
        bool copiedAside;
    };
    // An ordinary file that a case below uses as if it were a folder, so no store can be opened or
    // made beneath it.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Creates a folder that bears the store file's own name.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("folder/Tarvelon.reg"))));
    const Case cases[] = {
        {"a folder in its place", dir.filePath(QStringLiteral("folder/Tarvelon.reg")), {}, "a folder stands in its place", false},
        {"a file in place of its folder", dir.filePath(QStringLiteral("blocker/Tarvelon.reg")), {}, "cannot be read", false},
        {"a folder that takes no files", QStringLiteral("/proc/self/Tarvelon.reg"), {}, "cannot be written", false},
        {"no registry text", dir.filePath(QStringLiteral("text/Tarvelon.reg")), "Used Database=/meets/a.tdb\n",
         "does not begin with the line", true},
        {"binary data", dir.filePath(QStringLiteral("binary/Tarvelon.reg")), binary, "binary data", true},
    };
    for (const Case& c : cases) {
        if (!c.bytes.isEmpty()) {
            QDir().mkpath(QFileInfo(c.file).absolutePath());
            QFile file(c.file);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        // Naming the file starts a fresh store for each case, so the single report is counted per
        // file and nothing carries over from the case before.
        TRegTools::SetStoreFileName(c.file);
        QStringList faults;
        TRegTools::SetStoreFaultHandler([&faults](const QString& text) { faults << text; });

        EXPECT_EQ(reg.ReadInteger(kSettings, QStringLiteral("Timing Com Port"), 3), 3) << c.name;
        reg.WriteString(kSettings, QStringLiteral("Used Database"), QStringLiteral("/meets/b.tdb"));
        EXPECT_EQ(reg.ReadString(kSettings, QStringLiteral("Used Database"), QString()), QStringLiteral("/meets/b.tdb"))
            << c.name << ": the session goes on in memory";
        // The first read kept its default 3 in memory, so the 7 offered now must lose even though
        // nothing reached the file.
        EXPECT_EQ(reg.ReadInteger(kSettings, QStringLiteral("Timing Com Port"), 7), 3) << c.name;
        EXPECT_TRUE(reg.DeleteValue(kSettings, QStringLiteral("Used Database"))) << c.name;

        // Five calls have gone to the store by now, two of them plain changes, and together they
        // may cause only one report.
        ASSERT_EQ(faults.size(), 1) << c.name;
        EXPECT_TRUE(faults[0].contains(c.file)) << faults[0].toStdString();
        EXPECT_TRUE(faults[0].contains(QLatin1String(c.reason))) << faults[0].toStdString();
        if (!c.bytes.isEmpty()) {
            QFile file(c.file);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), c.bytes) << c.name << ": the file is left as it was";
        }
        // The copy stands beside the original, with ".bad-" and a varying ending added to its
        // name, so it is searched for by pattern.
        const QStringList copies =
            QFileInfo(c.file).dir().entryList({QFileInfo(c.file).fileName() + QStringLiteral(".bad-*")}, QDir::Files);
        ASSERT_EQ(copies.size(), c.copiedAside ? 1 : 0) << c.name;
        if (c.copiedAside) {
            QFile copy(QFileInfo(c.file).dir().filePath(copies[0]));
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            EXPECT_EQ(copy.readAll(), c.bytes) << c.name;
            // The report has to name the copy, or the operator would not know where the old
            // content is kept.
            EXPECT_TRUE(faults[0].contains(copies[0])) << faults[0].toStdString();
        }
    }
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("folder/Tarvelon.reg"))).isDir());
    TRegTools::SetStoreFaultHandler({});

    // A fault found before anybody listens is told to the first listener.
    TRegTools::SetStoreFileName(dir.filePath(QStringLiteral("binary/Tarvelon.reg")));
    // The handler was cleared before this read, so the fault it meets has nobody to go to and must
    // be kept.
    EXPECT_EQ(reg.ReadString(kSettings, QStringLiteral("Used Database"), QString()), QString());
    QStringList late;
    // Installing the handler delivers the kept fault at once: no call to the store lies between
    // this line and the check.
    TRegTools::SetStoreFaultHandler([&late](const QString& text) { late << text; });
    EXPECT_EQ(late.size(), 1);
    TRegTools::SetStoreFaultHandler({});
}

// The store on a file system that runs full (no file may grow beyond 100
// bytes): the file keeps every byte, the operator is told once that the
// settings are kept in memory, and the next start finds them all.
TEST_F(RegToolsTest, AFullDiskKeepsTheStoreFileAndTellsOnce)
{
    reg.WriteString(kSettings, QStringLiteral("Used Database"), QStringLiteral("/meets/championship.tdb"));
    reg.WriteInteger(kSettings, QStringLiteral("Timing Com Port"), 3);
    reg.WriteInteger(kSettings, QStringLiteral("Number of lanes"), 8);
    const QByteArray before = readStore(storeFile);
    // The file must already be larger than the limit of 100 bytes, or rewriting it could succeed
    // and the test would show nothing.
    ASSERT_GT(before.size(), 100);

    // The outcome comes back as one text, so the faults are joined by a separator. If the
    // separator is absent, there was at most one entry, and the checks on the wording then need
    // that entry to exist.
    const QString told = testsupport::runWithFileSizeLimit(100, [this] {
        QStringList faults;
        TRegTools::SetStoreFaultHandler([&faults](const QString& text) { faults << text; });
        reg.WriteInteger(kSettings, QStringLiteral("Timing Com Port"), 5);
        reg.WriteInteger(kSettings, QStringLiteral("Number of lanes"), 10);
        // A lost change is added as another entry, so it trips the same check as a second report.
        if (reg.ReadInteger(kSettings, QStringLiteral("Timing Com Port"), 0) != 5)
            faults << QStringLiteral("(the change was not kept in memory)");
        return faults.join(QStringLiteral("\n--\n"));
    });
    EXPECT_FALSE(told.contains(QLatin1String("\n--\n"))) << "told more than once: " << told.toStdString();
    // "File too large" is the system's text for a write beyond the size limit, so the operator
    // sees the cause and not just the failure.
    EXPECT_TRUE(told.contains(QLatin1String("cannot be written (File too large)"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String("in memory"))) << told.toStdString();
    EXPECT_EQ(readStore(storeFile), before);
    // The failed save must not leave a partial or temporary file beside the store.
    EXPECT_EQ(testsupport::folderEntries(QFileInfo(storeFile).absolutePath()), QStringList{"Tarvelon.reg"});

    TRegTools::SetStoreFileName(storeFile);  // the next start
    EXPECT_EQ(reg.ReadString(kSettings, QStringLiteral("Used Database"), QString()), "/meets/championship.tdb");
    // The 10 was never saved, so the fresh read finds the earlier 8 and not the default 6.
    EXPECT_EQ(reg.ReadInteger(kSettings, QStringLiteral("Number of lanes"), 6), 8);
}

TEST_F(RegToolsTest, EveryEncodingOfTheFileIsRead)
{
    // The one letter outside ASCII tells the encodings apart: ü is C3 BC in UTF-8 and the single
    // byte FC in Windows-1252, which is not valid UTF-8.
    const QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                        "[HKEY_CURRENT_USER\\Software\\Orsk-Timing\\Tarvelon\\Settings]\r\n"
                                        "\"Used Database\"=\"/meets/Z\u00FCrich.tdb\"\r\n");
    const auto encode = [&text](QStringConverter::Encoding encoding, bool bom) {
        QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        // The encoder returns a lazy result that refers back to it, so the conversion to bytes has
        // to happen while the encoder still exists.
        return QByteArray(encoder.encode(text));
    };
    // Without a mark the byte order has to be found from the content: the opening "W" is 57 00 in
    // UTF-16LE and 00 57 in UTF-16BE. Latin-1 can stand for Windows-1252 here because both give ü
    // the same byte.
    const std::pair<const char*, QByteArray> files[] = {
        {"UTF-8", encode(QStringConverter::Utf8, false)},
        {"UTF-8 with mark", encode(QStringConverter::Utf8, true)},
        {"UTF-16LE with mark", encode(QStringConverter::Utf16LE, true)},
        {"UTF-16LE without mark", encode(QStringConverter::Utf16LE, false)},
        {"UTF-16BE without mark", encode(QStringConverter::Utf16BE, false)},
        {"Windows-1252", QString(text).toLatin1()},
    };
    for (const auto& [name, bytes] : files) {
        // The store file name is not set again between the rounds, so each read also depends on
        // the store noticing the replaced file.
        writeStoreText(bytes);
        EXPECT_EQ(reg.ReadString(kSettings, QStringLiteral("Used Database"), QString()),
                  QStringLiteral("/meets/Z\u00FCrich.tdb"))
            << name;
    }
}

TEST_F(RegToolsTest, ALoneSurrogateKeepsItsCodeUnits)
{
    // D800 needs a low surrogate after it and DC00 a high one before it. Neither has its partner,
    // so the text has no valid UTF-8 form.
    const QString broken = QStringLiteral("Heat ") + QChar(0xd800) + QStringLiteral(" end") + QChar(0xdc00);
    reg.WriteString(kSettings, QStringLiteral("Lumar Text for Intermission Control"), broken);
    // Such a text is written as UTF-16 code units in hex instead of between quotes: 48,00 is the
    // "H" of "Heat".
    EXPECT_TRUE(storeText().contains(QStringLiteral("\"Lumar Text for Intermission Control\"=hex(1):48,00")));
    TRegTools::SetStoreFileName(storeFile); // forgets what memory holds
    EXPECT_EQ(reg.ReadString(kSettings, QStringLiteral("Lumar Text for Intermission Control"), QString()), broken);
}

TEST_F(RegToolsTest, ManyAndDeepKeysAreWrittenOnce)
{
    QByteArray many = "Windows Registry Editor Version 5.00\r\n\r\n"
                      "[HKEY_CURRENT_USER\\Software\\Orsk-Timing\\Tarvelon\\Settings\\Many]\r\n";
    // The longest of these lines, "v9999"=dword:0000270f with its line end, has 24 characters, the
    // figure used in the size bound below.
    for (int i = 0; i < 10000; ++i)
        many += QStringLiteral("\"v%1\"=dword:%2\r\n").arg(i).arg(i, 8, 16, QLatin1Char('0')).toLatin1();
    writeStoreText(many);
    QString deep = kSettings;
    for (int level = 0; level < 4000; ++level)
        deep += QStringLiteral("\\k");
    reg.WriteInteger(deep, QStringLiteral("depth"), 4000);

    // Each key with values stands once; the levels between are implied.
    const QString text = storeText();
    // A bracket opens each key line, and only two keys hold values: Many and the deepest one.
    EXPECT_EQ(text.count(QLatin1Char('[')), 2);
    // The 400 characters of slack cover the header, the other key line and the depth value. A line
    // for each of the 4000 levels would add some 16 million characters and break the bound.
    EXPECT_LT(text.size(), deep.size() + 10000 * 24 + 400);
    TRegTools::SetStoreFileName(storeFile);
    EXPECT_EQ(reg.ReadInteger(deep, QStringLiteral("depth"), 0), 4000);
    // A level in between has no line of its own in the file, yet it exists as a key after reading.
    EXPECT_TRUE(reg.KeyExists(HKEY_CURRENT_USER, kSettings + QStringLiteral("\\k\\k")));
    EXPECT_EQ(reg.ReadInteger(kSettings + QStringLiteral("\\MANY"), QStringLiteral("V9999"), 0), 9999);
    QStringList names;
    reg.GetKeyNames(HKEY_CURRENT_USER, kSettings, names);
    // Many stands first in the file but comes second here, so subkeys are listed by name without
    // regard to case, unlike values, which keep their order of creation.
    EXPECT_EQ(names, (QStringList{QStringLiteral("k"), QStringLiteral("Many")}));
}

// The benchmark bench_settings_store measures this; the test only catches a
// start-up that grows faster than the file, with a bound no loaded machine
// reaches otherwise.
TEST_F(RegToolsTest, ADeepKeyAndALargeValueAddLittleToTheStartUp)
{
    // Times one start on the given file. Setting the name drops what memory holds, so reading and
    // parsing the file are part of the measured time.
    const auto startUp = [this](const QString& file) {
        QElapsedTimer timer;
        timer.start();
        TRegTools::SetStoreFileName(file);
        TRegTools tools;
        settings::SettingsEnvironment environment;
        // Fixed answers for the folder and the broadcast address keep the loaded settings
        // independent of the machine that runs the test.
        environment.documentsDir = dir.path();
        environment.broadcastAddress = [] { return QStringLiteral("10.0.0.255"); };
        const TSettings loaded = settings::loadSettings(tools, environment);
        EXPECT_GT(loaded.NumberOfLanes, 0);
        return timer.elapsed();
    };
    startUp(storeFile); // the first start writes every default
    const QString burdened = dir.filePath(QStringLiteral("burdened.reg"));
    // The copy holds every setting the plain store has, so the two timed starts differ only by
    // what is appended below.
    ASSERT_TRUE(QFile::copy(storeFile, burdened));
    QFile file(burdened);
    ASSERT_TRUE(file.open(QIODevice::Append));
    QByteArray deep = "[HKEY_CURRENT_USER\\Software\\Orsk-Timing\\Tarvelon\\Settings";
    for (int level = 0; level < 1000; ++level)
        deep += "\\Level";
    // The dword 000003e8 is 1000, the number of levels appended to the path.
    file.write(deep + "]\r\n\"Depth\"=dword:000003e8\r\n\r\n");
    file.write("[HKEY_CURRENT_USER\\Software\\Orsk-Timing\\Tarvelon\\Settings\\Large]\r\n\"Text\"=\"");
    // 20 << 20 is 20971520, a text of 20 MiB on a single line.
    file.write(QByteArray(20 << 20, 'x'));
    file.write("\"\r\n");
    // Closing flushes the buffered bytes. Without it the next line could read an incomplete file.
    file.close();
    const QByteArray before = readStore(burdened);

    // Both timed starts find every value and only read. Subtracting the plain one leaves the cost
    // of the deep key and the large value.
    const qint64 plain = startUp(storeFile);
    const qint64 extra = startUp(burdened) - plain;
    EXPECT_LT(extra, 20000) << "milliseconds more than an ordinary store";
    EXPECT_EQ(readStore(burdened), before) << "a start-up that finds every value writes nothing";
    // The last start left the shared file name on the burdened store, so reg reads the large text
    // from there.
    EXPECT_EQ(reg.ReadString(kSettings + QStringLiteral("\\Large"), QStringLiteral("Text"), QString()).size(), 20 << 20);
}

TEST_F(RegToolsTest, TheProgramsKeyExportsAsRegText)
{
    reg.WriteString(kSettings, QStringLiteral("Used Database"), QStringLiteral("C:\\x.tdb"));
    reg.WriteInteger(kSettings + QStringLiteral("\\Fotrak"), QStringLiteral("Fotrak PC Port 1"), 6001);
    reg.WriteString(QStringLiteral("Software\\Other"), QStringLiteral("secret"), QStringLiteral("no"));
    reg.WriteRootString(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Orsk-Timing\\Tarvelon"), QStringLiteral("m"),
                        QStringLiteral("no"));

    const QString exportFile = dir.filePath(QStringLiteral("settings.reg"));
    // The path is given in another case and with a trailing backslash. The export still finds the
    // key and, as checked below, writes its name as it was first stored.
    ASSERT_TRUE(reg.ExportKey(HKEY_CURRENT_USER, QStringLiteral("Software\\ORSK-TIMING\\Tarvelon\\"), exportFile));
    QFile file(exportFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Orsk-Timing"
                                 "\\Tarvelon]\r\n"));
    // The export holds the key and what lies below it, so neither the neighbour under Software nor
    // the same path under the machine root may appear.
    EXPECT_FALSE(bytes.contains("secret"));
    EXPECT_FALSE(bytes.contains("HKEY_LOCAL_MACHINE"));

    const regfile::Document exported = regfile::Document::parse(bytes);
    // In the parsed file a key is found by its full path, with the root's name in front.
    const regfile::Key* fotrak = exported.findKey(QStringLiteral("HKEY_CURRENT_USER\\") + kSettings + QStringLiteral("\\Fotrak"));
    ASSERT_NE(fotrak, nullptr);
    ASSERT_NE(fotrak->find(QStringLiteral("Fotrak PC Port 1")), nullptr);
    EXPECT_EQ(fotrak->find(QStringLiteral("Fotrak PC Port 1"))->dword(), 6001);

    // A key that does not exist is reported as a failure, not as an empty export.
    EXPECT_FALSE(reg.ExportKey(HKEY_CURRENT_USER, QStringLiteral("Software\\Nobody"), exportFile + QStringLiteral("2")));
}

} // namespace

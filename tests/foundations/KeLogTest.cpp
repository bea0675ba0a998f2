/*
 * Checks the text that KeLog writes, down to the time stamps, and when it rotates, falls back or
 * closes its file. A fixed clock is installed for each test, so stamps can be compared literally,
 * and the tests read the file from disk while the log is still open to prove that lines are not
 * held back. Opening writes a header and closing writes a last line, whether the close comes from
 * Open or from the destructor.
 */
#include "foundations/KeLog.h"
#include "platform/ClockService.h"
#include "platform/LocaleService.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class KeLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::setClockService(&clock);
        logFile = dir.filePath(QStringLiteral("DebugFileTarvelon.log"));
    }
    void TearDown() override
    {
        // The service is global and points at a member of this fixture, so it has to be cleared
        // before the fixture is destroyed. The separators are global as well.
        platform::setClockService(nullptr);
        platform::resetLocaleSeparators();
    }

    static QByteArray contents(const QString& fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Resizing gives a file of exactly the wanted size without writing its content, which matters
    // at the limit of 5000000.
    static void fill(const QString& fileName, qint64 size)
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(file.resize(size));
    }

    // The 127 ms are chosen to show that stamps are cut to hundredths: they appear as .120.
    platform::FixedClock clock{QDateTime(QDate(2026, 3, 14), QTime(14, 5, 9, 127))};
    QTemporaryDir dir;
    QString logFile;
};

TEST_F(KeLogTest, EveryOpeningStartsWithTheHeaderAndEveryLineReachesTheFileAtOnce)
{
    KeLog log;
    ASSERT_TRUE(log.Open(logFile));
    EXPECT_EQ(log.GetFileName(), logFile);
    // The percent signs must arrive unchanged; the text is never used as a format.
    log.Write(QStringLiteral("50% of %d and %s"));
    // Bytes are taken as a single-byte code page: FC is the u umlaut and reaches the file as the
    // UTF-8 pair C3 BC.
    log.Write(QByteArray("M\xFCller"));

    // Read while the log is still open: nothing waits in a buffer.
    const QList<QByteArray> lines = contents(logFile).split('\n');
    ASSERT_GE(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith("14:05:09.120\tLogfile opend: ")) << lines[0].constData();
    const QByteArray program = QCoreApplication::applicationFilePath().toUtf8();
    EXPECT_TRUE(lines[1].startsWith("14:05:09.120\tProgram:" + program)) << lines[1].constData();
    EXPECT_TRUE(lines[2].startsWith("14:05:09.120\tOperating System: ")) << lines[2].constData();
    EXPECT_EQ(lines[3], QByteArray("14:05:09.120\t50% of %d and %s"));
    EXPECT_EQ(lines[4], QByteArray("14:05:09.120\tM\xC3\xBCller"));

    // Re-opening the same file closes it with its last line and starts a fresh header.
    platform::setLocaleSeparators({QLatin1Char('.'), QLatin1Char(',')});
    // With the new separators this time is written as 09.00.00,050, in the closing line as well as
    // in the new header.
    clock.set(QDateTime(QDate(2026, 3, 14), QTime(9, 0, 0, 50)));
    ASSERT_TRUE(log.Open(logFile));
    const QByteArray text = contents(logFile);
    EXPECT_TRUE(text.contains("\tM\xC3\xBCller\n09.00.00,050\tLogfile closed\n\n09.00.00,050\tLogfile opend: ")) << text.constData();

    // An empty name closes the log.
    EXPECT_FALSE(log.Open(QString()));
    EXPECT_EQ(log.GetFileName(), QString());
    EXPECT_TRUE(contents(logFile).endsWith("\tLogfile closed\n\n"));
}

TEST_F(KeLogTest, AnOversizedLogBecomesTheBackupAtTheNextOpening)
{
    const QString backup = logFile + QStringLiteral(".bak");
    struct Case {
        qint64 size;
        bool rotated;
    };
    // The limit itself is still allowed; one byte more triggers the move to the backup.
    for (const Case c : {Case{5000000, false}, Case{5000001, true}}) {
        fill(logFile, c.size);
        // An old backup of 10 bytes tells the outcomes apart: it keeps its size without rotation
        // and is replaced with one.
        fill(backup, 10);
        {
            // The inner block closes the log before the sizes are compared.
            KeLog log;
            ASSERT_TRUE(log.Open(logFile));
        }
        EXPECT_EQ(QFileInfo(backup).size(), c.rotated ? c.size : 10) << c.size;
        if (c.rotated)
            EXPECT_TRUE(contents(logFile).startsWith("14:05:09.120\tLogfile opend: ")) << "a fresh log with its header";
        else
            EXPECT_GT(QFileInfo(logFile).size(), c.size) << "appended to";
    }

    // When the backup cannot be made, the log is kept and appended to, never lost.
    QFile::remove(backup);
    // A folder with something in it sits at the backup's path, so it can be neither deleted as a
    // file nor replaced by a rename.
    ASSERT_TRUE(QDir().mkpath(backup + QStringLiteral("/blocked")));
    fill(logFile, 5000001);
    KeLog log;
    ASSERT_TRUE(log.Open(logFile));
    EXPECT_GT(QFileInfo(logFile).size(), 5000001);
}

TEST_F(KeLogTest, ALogThatIsOnlyWrittenOpensTheDefaultFile)
{
    const QString defaultFile = KeLog::DefaultFileName();
    EXPECT_TRUE(defaultFile.endsWith(QStringLiteral("/DebugFile") + QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                                     + QStringLiteral(".log")));
    // A file left by an earlier run would be appended to, and the check for the header at the
    // start would fail.
    QFile::remove(defaultFile);
    {
        KeLog log;
        EXPECT_EQ(log.Write(QStringLiteral("first")), QStringLiteral("first"));
        EXPECT_EQ(log.GetFileName(), defaultFile);
    }
    const QByteArray text = contents(defaultFile);
    EXPECT_TRUE(text.startsWith("14:05:09.120\tLogfile opend: "));
    EXPECT_TRUE(text.contains("\tfirst\n"));
    EXPECT_TRUE(text.endsWith("\tLogfile closed\n\n")) << "the destructor closes the file";

    // A log whose file cannot be opened loses its lines quietly and keeps trying.
    KeLog log;
    // The failed opening leaves no file, so the next Write opens the default one.
    EXPECT_FALSE(log.Open(dir.filePath(QStringLiteral("missing/folder/x.log"))));
    // Without stamps the line stands alone between two line breaks.
    log.TimeStamps = false;
    EXPECT_EQ(log.Write(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(log.GetFileName(), defaultFile);
    EXPECT_TRUE(contents(defaultFile).endsWith("\nplain\n"));
}

} // namespace

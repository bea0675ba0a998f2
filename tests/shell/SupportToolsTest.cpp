/*
 * Checks the tools that help with support: the archive for bug reports, the about texts with their
 * mail link, and the update check. The archive tests keep store, documents and logs inside one
 * temporary folder, build the archive there and unzip it again to look at its entries. The update
 * check runs a small shell script in place of the updater; its exit status comes back through a
 * callback while the event loop keeps turning.
 */
#include "foundations/Constants.h"
#include "foundations/KeZip.h"
#include "foundations/RegTools.h"
#include "shell/AboutTexts.h"
#include "shell/SupportArchive.h"
#include "shell/UpdateCheck.h"
#include "tests/support/Patience.h"
#include "tests/support/TemporaryCompetitionDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <optional>

// The printers stand outside the unnamed namespace because googletest finds PrintTo by
// argument-dependent lookup, which searches the namespace of the argument's type, here the global
// one.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
static void PrintTo(const QStringList& lines, std::ostream* os)
{
    *os << '[' << lines.join(QStringLiteral("; ")).toStdString() << ']';
}

namespace {

// The folder must exist, and old content is replaced. A failed assertion leaves only this helper:
// the test is marked as failed, but its caller goes on.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A competition database in write-ahead-log mode whose connection stays open,
// with one row committed last that has not reached the main file yet.
class LiveDatabase {
public:
    explicit LiveDatabase(const QString& path)
        : name_(QStringLiteral("live-") + QString::number(++count_))
    {
        // The counter gives each object a connection name of its own, since addDatabase replaces
        // an existing connection of the same name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
        // Without this SQLite could move the last row into the main file by itself once the log
        // has grown.
        EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0")));
        EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE Times (ID INTEGER PRIMARY KEY, DayTime INTEGER)")));
        EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO Times (DayTime) VALUES (1)")));
        // Brings the table and its first row into the main file and empties the log. The row 4711
        // that follows is then in the log alone, so a plain copy of the main file would miss it.
        EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
        EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO Times (DayTime) VALUES (4711)")));
    }
    // Only the name is kept as a member: removeDatabase wants no database handle or query left on
    // the connection, and those of the constructor were local to it.
    ~LiveDatabase() { QSqlDatabase::removeDatabase(name_); }

private:
    static inline int count_ = 0;
    QString name_;
};

// The support archive on a store, documents folder and log of its own.
class SupportArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TRegTools::SetStoreFileName(root.filePath("store/Tarvelon.reg"));
        QDir(root.path()).mkpath("store");
        QDir(root.path()).mkpath("documents");
        QDir(root.path()).mkpath("logs");
        store.SetCommonDocumentsDir(root.filePath("documents"));
        store.WriteInteger(kSettingsKey, kTimingComPort, 3);
        logFile = root.filePath("logs/DebugFileTarvelon.log");
        writeFile(logFile, "log\n");
        writeFile(logFile + ".bak", "older log\n");
    }
    void TearDown() override { TRegTools::SetStoreFileName(QString()); }

    void makeTarvelonFolder()
    {
        QDir(root.path()).mkpath("documents/Tarvelon");
        writeFile(root.filePath("documents/Tarvelon/GlobalSettingsTarvelon.ini"), "[Files]\n");
    }
    void useDatabase(const QString& path) { store.WriteString(kFilesKey, kUsedDatabase, path); }

    TSupportArchive::Result build()
    {
        // The log is not cleared here, so a test that builds more than once must empty it between
        // the runs.
        TSupportArchive archive(store, [this](const QString& line) { log << line; }, logFile);
        return archive.Build();
    }

    // The archive's entries (extracted into the temporary folder of `unzip`).
    QStringList entries(const QString& archive)
    {
        // Replaces the KeZip of an earlier call. It stays in the fixture because tests go on to
        // read the extracted files from its TempDir. The listing is sorted by name, so expected
        // lists must be in that order too.
        unzip.emplace();
        EXPECT_EQ(unzip->UnzipToTempFolder(archive), 0) << unzip->LastError().toStdString();
        return QDir(unzip->TempDir).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir root;
    TRegTools store;
    QString logFile;
    QStringList log;
    std::optional<KeZip> unzip;
};

TEST_F(SupportArchiveTest, PacksLogsSettingsAndASoundSnapshotOfTheLiveDatabaseByExactName)
{
    makeTarvelonFolder();
    // A name with a wildcard beside a file it would match as a pattern.
    const QString database = root.filePath("documents/meet*.tdb");
    writeFile(root.filePath("documents/meet-old.tdb"), "old meet");
    LiveDatabase live(database);
    useDatabase(database);
    // This content is no zip file, so the entries below can only be read if the build has replaced
    // it.
    writeFile(root.filePath("documents/Tarvelon/DebugInfoTarvelon.zip"), "an archive of yesterday");

    const TSupportArchive::Result result = build();

    ASSERT_TRUE(result.settingsExported);
    EXPECT_EQ(result.archivePath, root.filePath("documents/Tarvelon/DebugInfoTarvelon.zip"));
    EXPECT_EQ(entries(result.archivePath),
              (QStringList{"DebugFileTarvelon.log", "DebugFileTarvelon.log.bak", "GlobalSettingsTarvelon.ini",
                           "meet*.tdb", "settings.reg"}));
    // The export is written beside the log and must be gone again once it is packed.
    EXPECT_FALSE(QFile::exists(root.filePath("logs/settings.reg")));

    QFile exported(QDir(unzip->TempDir).filePath("settings.reg"));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_TRUE(exported.readAll().contains("\"Timing Com Port\"=dword:00000003"));

    // A count of 1 for 4711 shows that the copy includes the row still in the write-ahead log; the
    // integrity check shows that the copy is a consistent database.
    const QString copy = QDir(unzip->TempDir).filePath("meet*.tdb");
    EXPECT_EQ(testsupport::valueOnFile(copy, "PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    EXPECT_EQ(testsupport::valueOnFile(copy, "SELECT COUNT(*) FROM Times WHERE DayTime = 4711").toInt(), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Start Bugreport: ") + result.archivePath));
}

TEST_F(SupportArchiveTest, MissingPiecesCostOnlyTheirEntry)
{
    struct Case {
        const char* name;
        bool tarvelonFolder;
        const char* database; // below the documents folder; empty: none configured
        QByteArray content;
        const char* archiveFolder;
        QStringList expected;
    };
    const QStringList logs{"DebugFileTarvelon.log", "DebugFileTarvelon.log.bak"};
    // The two log files and settings.reg are expected in every case. Without the Tarvelon folder
    // the archive itself moves up into the documents folder, and the ini file is missing because
    // it is written only together with that folder.
    const std::vector<Case> cases{
        {"no Tarvelon folder", false, "meet.tdb", {}, "documents", logs + QStringList{"meet.tdb", "settings.reg"}},
        {"no database configured", true, "", {}, "documents/Tarvelon",
         logs + QStringList{"GlobalSettingsTarvelon.ini", "settings.reg"}},
        {"a text file named .tdb", true, "notes.tdb", "just some notes\n", "documents/Tarvelon",
         logs + QStringList{"GlobalSettingsTarvelon.ini", "settings.reg"}},
        {"a configured file that is gone", true, "gone.tdb", {}, "documents/Tarvelon",
         logs + QStringList{"GlobalSettingsTarvelon.ini", "settings.reg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root.filePath("documents")).removeRecursively();
        QDir(root.path()).mkpath("documents");
        if (c.tarvelonFolder)
            makeTarvelonFolder();
        // Declared inside the loop, so the connection is open during the build but closed before
        // the next round deletes the documents folder.
        std::optional<LiveDatabase> live;
        // An empty name must stay an empty path; joined to the prefix it would name the documents
        // folder itself.
        const QString database = QString::fromLatin1(c.database).isEmpty() ? QString() : root.filePath(QStringLiteral("documents/") + c.database);
        if (QString::fromLatin1(c.database) == "meet.tdb")
            live.emplace(database);
        else if (!c.content.isEmpty())
            writeFile(database, c.content);
        useDatabase(database);
        log.clear();

        const TSupportArchive::Result result = build();

        ASSERT_TRUE(result.settingsExported);
        EXPECT_EQ(result.archivePath, root.filePath(QString::fromLatin1(c.archiveFolder) + "/DebugInfoTarvelon.zip"));
        EXPECT_EQ(entries(result.archivePath), c.expected);
        // Content is set only for the text file, so this is the case that must log one refusal.
        if (!c.content.isEmpty()) {
            EXPECT_EQ(log.filter(QStringLiteral("Could not add Database file: ")).size(), 1)
                << log.join('\n').toStdString();
        }
    }
}

TEST_F(SupportArchiveTest, AnExportThatCannotBeWrittenStopsBeforeTheDatabase)
{
    makeTarvelonFolder();
    // A folder where the export file should go cannot be replaced by a file.
    QDir(root.path()).mkpath("logs/settings.reg");
    const QString database = root.filePath("documents/meet.tdb");
    LiveDatabase live(database);
    useDatabase(database);

    const TSupportArchive::Result result = build();

    EXPECT_FALSE(result.settingsExported);
    EXPECT_TRUE(log.contains(QStringLiteral("Settingsfile does not exist ") + root.filePath("logs/settings.reg")))
        << log.join('\n').toStdString();
    // entries() also expects the unzip to succeed, so a readable archive must be left behind
    // although the export failed.
    EXPECT_FALSE(entries(result.archivePath).contains("meet.tdb"));
}

TEST(AboutTexts, HandTimerProgramNames)
{
    // Names exist for 1 to 5 and for 16; 7 and 0 show that a number without a name gets the
    // fallback text.
    const std::vector<std::pair<int, QString>> cases{
        {1, "Quib Zelmo"}, {2, "Quib Korvo"}, {3, "Quib Desko"},  {4, "Quib Rundo"},
        {5, "Quib Ovalo"}, {16, "Quib Pelago"}, {7, "Quib Unkown"}, {0, "Quib Unkown"},
    };
    for (const auto& [program, name] : cases)
        EXPECT_EQ(about::handTimerProgramName(program), name) << program;
}

TEST(AboutTexts, MailLinkKeepsEveryTextInsideItsField)
{
    const QString link = about::mailLink("support@orsk-timing.example", "Bugreport Tarvelon V1.0 & more",
                                         {"Device used:Quib Pelago", "path: /home/a b/x?y=1&cc=evil@x.example"});
    const QUrl url(link, QUrl::StrictMode);
    ASSERT_TRUE(url.isValid()) << link.toStdString();
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.path(), "support@orsk-timing.example");
    const QUrlQuery query(url);
    // The count is the real test: an unescaped "&cc=" in the second body line would turn up as a
    // third field, and the "&" in the subject would split that one.
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 2) << link.toStdString();
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Bugreport Tarvelon V1.0 & more");
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded),
              "Device used:Quib Pelago\r\npath: /home/a b/x?y=1&cc=evil@x.example");
}

TEST(UpdateCheck, ExitCodesAndArguments)
{
    struct Case {
        int status;
        bool crashed;
        int exitCode;
        bool failed;
    };
    // The exit status is a byte that is read as signed: 157 - 256 = -99 and 255 - 256 = -1. A
    // crash gives -1 whatever the status, here 0. Of these codes only -99 and -100 count as
    // failed; -98 and the -1 of a crash do not.
    for (const Case& c : std::vector<Case>{{157, false, -99, true},
                                           {156, false, -100, true},
                                           {158, false, -98, false},
                                           {0, false, 0, false},
                                           {255, false, -1, false},
                                           {0, true, -1, false}}) {
        EXPECT_EQ(TUpdateCheck::ExitCode(c.status, c.crashed), c.exitCode) << c.status;
        EXPECT_EQ(TUpdateCheck::Failed(TUpdateCheck::ExitCode(c.status, c.crashed)), c.failed) << c.status;
    }
    EXPECT_EQ(TUpdateCheck::Arguments("1.0.0.0", "https://x.example/p", true),
              (QStringList{"/ProductId:Tarvelon", "/Version:1.0.0.0", "/ProductsStorageUrl:https://x.example/p",
                           "/AutomaticallyCheckOnly"}));
    EXPECT_EQ(TUpdateCheck::Arguments("1.0.0.0", "https://x.example/p", false).size(), 3);
}

// A fake updater: records its folder and arguments, waits a while, exits with a code.
QString writeUpdater(const QString& folder, int exitStatus, double seconds)
{
    const QString path = QDir(folder).filePath(QLatin1String(TUpdateCheck::kUpdaterFileName));
    // called.txt is a relative name, so the test finds it beside the updater only if the script
    // was started in that folder. Its first line is the working folder, followed by one line for
    // each argument.
    writeFile(path, QStringLiteral("#!/bin/sh\npwd > called.txt\nfor a in \"$@\"; do echo \"$a\" >> called.txt; done\n"
                                   "sleep %1\nexit %2\n")
                        .arg(seconds)
                        .arg(exitStatus)
                        .toUtf8());
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

TEST(UpdateCheck, RunsBesideTheEventLoopAndStartsNoSecondCheck)
{
    QTemporaryDir folder;
    TUpdateCheck check;
    check.UpdaterPath = writeUpdater(folder.path(), 157, 0.4);
    std::optional<int> result;
    check.OnFinished = [&](int code) { result = code; };

    int ticks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] { ++ticks; });
    clock.start(20);

    ASSERT_TRUE(check.Start("1.0.0.0", true));
    // The script is still asleep for 0.4 s, so the first check is running and a second must be
    // refused.
    EXPECT_FALSE(check.Start("1.0.0.0", true));
    // The result is not looked at here because the next line asserts the same condition.
    testsupport::eventually([&] { return result.has_value(); });

    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, -99);
    // About 20 ticks of 20 ms fit into the 0.4 s; 5 leaves room for a slow machine, while a Start
    // that blocked until the script ended would leave next to none.
    EXPECT_GE(ticks, 5);
    QFile called(folder.filePath("called.txt"));
    ASSERT_TRUE(called.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(called.readAll()).split('\n', Qt::SkipEmptyParts),
              (QStringList{folder.path(), "/ProductId:Tarvelon", "/Version:1.0.0.0",
                           QStringLiteral("/ProductsStorageUrl:") + TUpdateCheck::kProductsStorageUrl,
                           "/AutomaticallyCheckOnly"}));
}

TEST(UpdateCheck, WithoutAnUpdaterNothingStarts)
{
    QTemporaryDir folder;
    TUpdateCheck check;
    check.UpdaterPath = folder.filePath(QLatin1String(TUpdateCheck::kUpdaterFileName));
    EXPECT_FALSE(check.UpdaterPresent());
    EXPECT_FALSE(check.Start("1.0.0.0", true));
    // A refused start must not leave the check marked as running.
    EXPECT_FALSE(check.Running());
}

} // namespace

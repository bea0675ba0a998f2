/*
 * Takes the competition database through creating, opening, updating, querying and overwriting
 * real SQLite files in a temporary folder, with file dialogs and message boxes answered from a
 * script. An answer has to be queued before the call that shows the dialog or box, because the
 * call needs it before it can return. Outcomes are read from several places that must agree: the
 * return value, the callbacks for caption, error text and termination, the log lines, and the
 * remembered "Used Database" setting. Where a file must stay untouched, its hash is taken before
 * the call and compared afterwards.
 */
#include "database/CompetitionDatabase.h"

#include "foundations/RegTools.h"
#include "foundations/MainTexts.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TemporaryCompetitionDb.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSqlDriver>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>

namespace {

const QString filesKey = "Software\\Orsk-Timing\\Tarvelon\\Files";

// Hashes the main file only, so pages waiting in a "-wal" file beside it do not count. A file that
// cannot be opened gives an empty array, which differs from every real hash.
QByteArray fingerprint(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Gives each test its own folder, settings store, scripted answers and database object, so nothing
// carries over from one test to the next. The callbacks write into plain members, which the tests
// read after the call.
class CompetitionDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before the first settings access of a test, so that reads and writes go to a
        // file in the temporary folder.
        TRegTools::SetStoreFileName(dir_.filePath("Tarvelon.reg"));
        database_.ProgramCaption = "Orsk Tarvelon V1";
        database_.CommonDocumentsDir = dir_.path();
        database_.onCaption = [this](const QString& caption) { caption_ = caption; };
        database_.onErrorText = [this](const QString& text) { errorText_ = text; };
        database_.onTerminate = [this] { terminated_ = true; };
    }
    void TearDown() override
    {
        // Closes the file while the temporary folder still exists; the folder is removed later,
        // when dir_ is destroyed.
        database_.CloseDatabase();
        TRegTools::SetStoreFileName(QString());
    }

    QString path(const QString& name) const { return dir_.filePath(name); }
    // Queues the answers in the order the dialogs will appear. An empty string stands for a
    // cancelled dialog.
    void answerDialogs(const QStringList& answers)
    {
        for (const QString& answer : answers)
            dialogs_.expect(answer);
    }
    // The dialogs shown so far: "open <folder>" / "save <folder>".
    QStringList dialogsStarted() const
    {
        QStringList started;
        for (const auto& shown : dialogs_.shown())
            started << (shown.kind == testsupport::ScriptedFileDialogs::Kind::Save ? "save " : "open ") + shown.start;
        return started;
    }
    // Empty both when nothing was stored yet and when the program cleared the entry.
    QString usedDatabase() { return settings_.ReadString(filesKey, "Used Database", ""); }

    // A competition database made by hand from the template.
    QString competitionFile(const QString& name)
    {
        const QString file = path(name);
        testsupport::copyCompetitionTemplate(file);
        return file;
    }

    // The member order matters. dir_ is built first and destroyed last, and database_ comes after
    // the settings, texts and log that its constructor arguments refer to.
    QTemporaryDir dir_;
    TRegTools settings_;
    TMainTexts texts_;
    QStringList log_;
    testsupport::ScriptedMessageBox boxes_;
    testsupport::ScriptedFileDialogs dialogs_;
    // The database file in use is remembered in the test's store, as the
    // program core keeps it in the settings.
    CompetitionDatabase database_{TUsedDatabaseSetting {
                                      [this] { return usedDatabase(); },
                                      [this](const QString& file) { settings_.WriteString(filesKey, "Used Database", file); },
                                  },
        texts_, [this](const QString& line) { log_ << line; }};
    // Stays empty until a caption is reported, so an empty value shows that no open got that far.
    QString caption_;
    QString errorText_;
    bool terminated_ = false;
};

TEST_F(CompetitionDatabaseTest, NewDatabaseIsMadeFromTheTemplateAndOpened)
{
    // The name is given without an extension; the file made from it is Spring.tdb.
    answerDialogs({path("Spring")});
    database_.NewFileClick(CompetitionDatabase::Caller::Menu);

    const QString file = path("Spring.tdb");
    ASSERT_TRUE(database_.isOpen());
    EXPECT_EQ(database_.fileName(), file);
    EXPECT_EQ(caption_, "Orsk Tarvelon V1 - Spring.tdb");
    EXPECT_EQ(usedDatabase(), file);
    EXPECT_TRUE(log_.contains("New File created: " + file));
    EXPECT_TRUE(log_.contains("Database loaded: " + file));
    EXPECT_TRUE(database_.MeetADOTable.isActive());
    EXPECT_TRUE(database_.TimesADOTable.isActive());

    // The synchronous setting belongs to a connection and is not kept in the file, so it has to be
    // asked through the program's own connection.
    const auto mode = database_.SendSQLQry("PRAGMA journal_mode");
    EXPECT_EQ(mode.value(0, 0).asString(), "wal");
    const auto sync = database_.SendSQLQry("PRAGMA synchronous");
    EXPECT_EQ(sync.value(0, 0).asInteger(), 2); // FULL

    // Closing the last connection moves the write-ahead log into the main file, so the sqlite3
    // tool below reads a complete database.
    database_.CloseDatabase();
    const QString sqlite3 = QStandardPaths::findExecutable("sqlite3");
    if (sqlite3.isEmpty())
        GTEST_SKIP() << "sqlite3 is not installed";
    // Expects the content that comes with the template: 210 nations, an empty Records table and
    // the currency names.
    EXPECT_EQ(testsupport::sqliteLines(file, "SELECT COUNT(*) FROM Nation; SELECT COUNT(*) FROM Records; "
                                             "SELECT Name FROM CurrencyCodes WHERE Abb='CHF';"),
              (QStringList{"210", "0", "Swiss Franc"}));
}

TEST_F(CompetitionDatabaseTest, FilesThatAreNoCompetitionDatabaseAreRefusedAndLeftUntouched)
{
    // make writes the file at the path it is given, and message is a part of the text that the box
    // must show.
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        const char* message;
    };
    // Each file fails at a different point: no SQLite file at all, no expected tables, no content,
    // right tables with wrong columns, and a foreign database format.
    const Case cases[] = {
        {"text.tdb",
         [](const QString& file) {
             QFile text(file);
             ASSERT_TRUE(text.open(QIODevice::WriteOnly));
             text.write("Lane 1: Mia 1:02.34\n");
         },
         "Exception occured: TForm1::LoadDatabasefile is not a database"},
        {"other.tdb", [this](const QString& file) { testsupport::runOnFile(file, {"CREATE TABLE Notes (ID INTEGER, Text TEXT)"}); },
         "MAYBE YOU TRIED TO OPEN A NON-Tarvelon DATABASE"},
        {"empty.tdb",
         [](const QString& file) {
             // SQLite takes a file of zero bytes for a valid empty database, so the refusal comes
             // from the missing Meet table and not from the file format.
             QFile empty(file);
             ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
         },
         "no such table: Meet"},
        {"lookalike.tdb",
         [this](const QString& file) {
             // All nine table names are present, so a check of names alone would accept this file.
             // Only the missing columns, such as Name and EntryDate, give it away.
             QStringList statements;
             for (const char* table : {"Meet", "Sessions", "AgeGroup", "Event", "Heat", "Lanes", "Competitors",
                                       "RelayTeam", "Times"})
                 statements << QString("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, Title TEXT, Notes TEXT)").arg(table);
             testsupport::runOnFile(file, statements);
         },
         "lookalike.tdb: the table has no column Name, EntryDate MAYBE YOU TRIED TO OPEN A NON-Tarvelon"},
        {"spring.MDB",
         [](const QString& file) {
             QFile access(file);
             ASSERT_TRUE(access.open(QIODevice::WriteOnly));
             // The format name follows four zero bytes at the start of the file, and the extension
             // is in capitals.
             access.write(QByteArray(4, '\0') + "Standard Jet DB");
         },
         "Microsoft Access databases cannot be opened on this platform"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.name);
        c.make(file);
        const QByteArray before = fingerprint(file);
        // Written anew in each round so that the clearing of the setting can be seen; it would
        // otherwise still be empty from the round before.
        settings_.WriteString(filesKey, "Used Database", path("previous.tdb"));
        // The list of shown boxes grows over the whole test, so each round counts from here.
        const auto boxesBefore = boxes_.shown().size();
        boxes_.expect(platform::IDOK);

        EXPECT_FALSE(database_.LoadDatabase(file));

        EXPECT_FALSE(database_.isOpen());
        ASSERT_EQ(boxes_.shown().size(), boxesBefore + 1);
        EXPECT_TRUE(boxes_.shown().back().text.contains(c.message)) << boxes_.shown().back().text.toStdString();
        EXPECT_TRUE(boxes_.shown().back().text.contains(file)) << boxes_.shown().back().text.toStdString();
        EXPECT_EQ(errorText_, boxes_.shown().back().text);
        EXPECT_EQ(usedDatabase(), "");
        // Together with the missing "-wal" file this shows that the refusal came before the switch
        // to write-ahead mode, which would have changed the file header.
        EXPECT_EQ(fingerprint(file), before);
        EXPECT_FALSE(QFile::exists(file + "-wal"));
        EXPECT_TRUE(caption_.isEmpty());
    }
    // A file that does not exist is simply not opened.
    EXPECT_FALSE(database_.LoadDatabase(path("missing.tdb")));
}

TEST_F(CompetitionDatabaseTest, ARefusedFileLeavesTheOpenDatabaseOpenAndNamed)
{
    const QString meet = competitionFile("meet.tdb");
    ASSERT_TRUE(database_.LoadDatabase(meet));
    const QString text = path("notes.tdb");
    {
        QFile notes(text);
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("Lane 1: Mia 1:02.34\n");
    }
    const QString newer = competitionFile("newer.tdb");
    // A full competition database in every other respect; only the version, one above the 2 that
    // the program reads, makes it unacceptable.
    testsupport::runOnFile(newer, {"PRAGMA user_version = 3"});
    int resets = 0;
    // Set after the first load, so it counts only what the refused files cause. Zero calls mean
    // that a file is judged before anything of the open database is reset.
    database_.onResetNavigation = [&resets] { ++resets; };

    for (const QString& refused : {text, newer}) {
        SCOPED_TRACE(refused.toStdString());
        const QByteArray before = fingerprint(refused);
        boxes_.expect(platform::IDOK);
        EXPECT_FALSE(database_.LoadDatabase(refused));
        EXPECT_EQ(fingerprint(refused), before);
    }
    EXPECT_EQ(resets, 0);
    EXPECT_TRUE(database_.isOpen());
    EXPECT_EQ(database_.fileName(), meet);
    // With a database open, a refusal keeps the remembered file. With none open, as in the test
    // before, the setting is cleared.
    EXPECT_EQ(usedDatabase(), meet);
    EXPECT_EQ(caption_, "Orsk Tarvelon V1 - meet.tdb");
    EXPECT_TRUE(database_.MeetADOTable.isActive());
    // The connection itself must still answer, not just report that it is open; 210 is the number
    // of nations in the template.
    EXPECT_EQ(database_.SendSQLQry("SELECT COUNT(*) FROM Nation").value(0, 0).asInteger(), 210);
}

TEST_F(CompetitionDatabaseTest, ADatabaseLockedByAnotherProgramStaysUsedDatabaseAndOpensOnRetry)
{
    const QString sqlite3 = QStandardPaths::findExecutable("sqlite3");
    if (sqlite3.isEmpty())
        GTEST_SKIP() << "sqlite3 is not installed";
    // A fresh copy keeps the template's rollback journal, where the lock
    // stops every reader; once opened the file is write-ahead, where it stops
    // only writers.
    for (const bool opened : {false, true}) {
        SCOPED_TRACE(opened ? "write-ahead" : "rollback journal");
        const QString file = competitionFile(opened ? "opened.tdb" : "fresh.tdb");
        // One open and close turns the file to write-ahead mode, which is stored in the file and
        // so still holds when the other program opens it.
        if (opened) {
            ASSERT_TRUE(database_.LoadDatabase(file));
            database_.CloseDatabase();
        }
        // In the first round no load has stored the path yet, so it is set by hand to show that a
        // lock does not clear it.
        settings_.WriteString(filesKey, "Used Database", file);

        QProcess holder;
        holder.start(sqlite3, {file});
        ASSERT_TRUE(holder.waitForStarted(10000));
        // The shell runs its input in order, so the word "held" can only arrive once the exclusive
        // lock has been taken.
        holder.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
        QByteArray answer;
        // The answer may come in pieces. The loop ends with the marker or after ten seconds
        // without output, and the assertion below tells the two apart.
        while (!answer.contains("held") && holder.waitForReadyRead(10000))
            answer += holder.readAllStandardOutput();
        ASSERT_TRUE(answer.contains("held")) << holder.readAllStandardError().toStdString();
        // Taken while the lock is held, so the comparison covers just the failed attempt to open.
        const QByteArray before = fingerprint(file);

        const std::size_t boxesBefore = boxes_.shown().size();
        // Cancel gives up at once: the load returns false after a single box.
        boxes_.expect(platform::IDCANCEL);
        EXPECT_FALSE(database_.LoadDatabase(file));
        ASSERT_EQ(boxes_.shown().size(), boxesBefore + 1);
        const auto& locked = boxes_.shown().back();
        EXPECT_TRUE(locked.text.contains("is in use by another program")) << locked.text.toStdString();
        EXPECT_TRUE(locked.text.contains(file));
        // Only the button bits are compared, so the icon may change without breaking the test.
        EXPECT_EQ(locked.flags & platform::MB_TYPEMASK, unsigned(platform::MB_RETRYCANCEL));
        EXPECT_FALSE(database_.isOpen());
        // A lock is temporary, so the file stays remembered, unlike a file that is refused for its
        // content.
        EXPECT_EQ(usedDatabase(), file);
        EXPECT_EQ(fingerprint(file), before);

        // Retry once the other program has let go, while the box is up.
        boxes_.expect(platform::IDRETRY, [&holder] {
            holder.write("COMMIT;\n.quit\n");
            holder.closeWriteChannel();
            holder.waitForFinished(10000);
        });
        // The load first meets the lock and shows the box; the callback then ends the other
        // program, and Retry succeeds within the same call. That makes one more box, two in this
        // round.
        EXPECT_TRUE(database_.LoadDatabase(file));
        EXPECT_EQ(boxes_.shown().size(), boxesBefore + 2);
        EXPECT_TRUE(database_.isOpen());
        EXPECT_TRUE(database_.MeetADOTable.isActive());
        EXPECT_EQ(usedDatabase(), file);
        // Leaves nothing open for the next round, which expects isOpen() to be false after its
        // cancelled load.
        database_.CloseDatabase();
    }
}

TEST_F(CompetitionDatabaseTest, OlderDatabasesAreUpdatedOnceStepByStep)
{
    struct Case {
        const char* label;
        int version;
    };
    // Both versions must end at 2. The log names only the first and last version, for example
    // "from version 0 to 2", even if several steps lie between.
    for (const Case& c : {Case{"before the count", 0}, Case{"first version", 1}}) {
        SCOPED_TRACE(c.label);
        const QString file = competitionFile(QStringLiteral("old%1.tdb").arg(c.version));
        // Takes the template back to an older state without Records, and adds one lane for each
        // kind of status: empty text, a real code and NULL.
        testsupport::runOnFile(file, {"DROP TABLE Records", "CREATE TABLE RecordsBackup (ID INTEGER)",
                     "INSERT INTO Lanes (HeatID, LaneNr, Status) VALUES (1, 1, ''), (1, 2, 'DSQ'), (1, 3, NULL)",
                     QStringLiteral("PRAGMA user_version = %1").arg(c.version)});
        log_.clear();
        ASSERT_TRUE(database_.LoadDatabase(file));

        const auto statuses = database_.SendSQLQry("SELECT Status FROM Lanes ORDER BY LaneNr");
        ASSERT_EQ(statuses.rowCount(), 3);
        // The update turns the empty status into NULL and leaves "DSQ" as it was.
        EXPECT_TRUE(statuses.value(0, 0).isNull());
        EXPECT_EQ(statuses.value(1, 0).asString(), "DSQ");
        // The query would fail if the table were still missing, so a count of 0 shows that Records
        // was created again, without rows.
        EXPECT_EQ(database_.SendSQLQry("SELECT COUNT(*) FROM Records").value(0, 0).asInteger(), 0);
        EXPECT_EQ(database_.SendSQLQry("PRAGMA user_version").value(0, 0).asInteger(), 2);
        EXPECT_TRUE(log_.contains(QStringLiteral("Database updated from version %1 to 2: ").arg(c.version) + file))
            << log_.join("\n").toStdString();
        EXPECT_TRUE(boxes_.shown().empty());
        database_.CloseDatabase();

        // The second open runs no step: a status written empty since stays as it is.
        testsupport::runOnFile(file, {"INSERT INTO Lanes (HeatID, LaneNr, Status) VALUES (1, 4, '')"});
        log_.clear();
        ASSERT_TRUE(database_.LoadDatabase(file));
        // Exactly one row: lane 4, added after the update. Lane 1 was turned to NULL by the first
        // open, and a second run of the step would bring the count to 0.
        EXPECT_EQ(database_.SendSQLQry("SELECT COUNT(*) FROM Lanes WHERE Status = ''").value(0, 0).asInteger(), 1);
        EXPECT_FALSE(log_.join("\n").contains("Database updated")) << log_.join("\n").toStdString();
        database_.CloseDatabase();
    }
}

TEST_F(CompetitionDatabaseTest, ADatabaseNewerThanTheProgramIsRefusedUntouched)
{
    const QString file = competitionFile("newer.tdb");
    // With the file in rollback mode, a switch to write-ahead mode would alter its header and show
    // up in the hash.
    testsupport::runOnFile(file, {"PRAGMA journal_mode=DELETE", "PRAGMA user_version = 3"});
    const QByteArray before = fingerprint(file);
    settings_.WriteString(filesKey, "Used Database", file);
    boxes_.expect(platform::IDOK);

    EXPECT_FALSE(database_.LoadDatabase(file));

    EXPECT_FALSE(database_.isOpen());
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_TRUE(boxes_.shown()[0].text.startsWith("This database was written by a newer version of Tarvelon "
                                                  "(database version 3; this program reads up to version 2)"))
        << boxes_.shown()[0].text.toStdString();
    EXPECT_EQ(fingerprint(file), before);
    EXPECT_FALSE(QFile::exists(file + "-wal"));
    // The setting held this very file, and the refusal cleared it because no other database was
    // open.
    EXPECT_EQ(usedDatabase(), "");
    EXPECT_TRUE(caption_.isEmpty());
}

TEST_F(CompetitionDatabaseTest, AFailedUpdateStepLeavesTheFileAtItsVersion)
{
    // A Records view stands where the step would create the table: the step fails.
    const QString file = competitionFile("stuck.tdb");
    // The empty status is a second witness: the step from version 1 to 2 also turns such values
    // into NULL.
    testsupport::runOnFile(file, {"DROP TABLE Records", "CREATE VIEW Records AS SELECT 1 AS ID",
                 "INSERT INTO Lanes (HeatID, LaneNr, Status) VALUES (1, 1, '')", "PRAGMA user_version = 1"});
    boxes_.expect(platform::IDOK);

    EXPECT_FALSE(database_.LoadDatabase(file));

    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_TRUE(boxes_.shown()[0].text.contains("Database update from version 1 to 2 failed"))
        << boxes_.shown()[0].text.toStdString();
    EXPECT_FALSE(database_.isOpen());
    // Read from the file itself, since no database is open. The old version and the empty status
    // must both still be there, so no half of the step remains and the update can run again later.
    EXPECT_EQ(testsupport::valueOnFile(file, "PRAGMA user_version").toInt(), 1);
    EXPECT_EQ(testsupport::valueOnFile(file, "SELECT COUNT(*) FROM Lanes WHERE Status = ''").toInt(), 1);
}

TEST_F(CompetitionDatabaseTest, ATableThatFailsAfterTheFileWasAcceptedIsReportedAndStopsTheOpen)
{
    // The file passes the check; its Heat table is broken before the tables open.
    const QString file = competitionFile("broken.tdb");
    // The callback runs after the file was accepted and before its tables are opened, which makes
    // it the place to break the Heat table between the two.
    database_.onResetNavigation = [&] { testsupport::runOnFile(file, {"DROP TABLE Heat", "CREATE TABLE Heat (HeatNumber INTEGER)"}); };
    settings_.WriteString(filesKey, "Used Database", path("previous.tdb"));
    boxes_.expect(platform::IDOK);

    // True here means that the file was accepted. The failure of a table is reported by the box,
    // the log and the cleared setting instead.
    EXPECT_TRUE(database_.LoadDatabase(file));

    ASSERT_EQ(boxes_.shown().size(), 1u);
    const QString text = boxes_.shown()[0].text;
    EXPECT_TRUE(text.startsWith("EDatabaseError: CompetitionDatabaseCould not open Heat Table CompetitionDatabase.cpp Line: "))
        << text.toStdString();
    // The box names the table and the place in the program; the reason given by the engine goes to
    // the log.
    EXPECT_TRUE(log_.contains("Could not open Heat Table: no such column: ID")) << log_.join("\n").toStdString();
    EXPECT_EQ(usedDatabase(), "");
    EXPECT_TRUE(caption_.isEmpty());
    // Event was opened before the failure and stays active. Lanes would follow Heat and is not
    // opened any more.
    EXPECT_TRUE(database_.EventADOTable.isActive());
    EXPECT_FALSE(database_.HeatADOTable.isActive());
    EXPECT_FALSE(database_.LanesADOTable.isActive());
}

TEST_F(CompetitionDatabaseTest, SharedQueryAndCommandBindValuesAndReportFailuresOnce)
{
    ASSERT_TRUE(database_.LoadDatabase(competitionFile("meet.tdb")));
    qint64 id = 0;
    // The apostrophe in the name would end a quoted SQL text, so it only arrives whole because the
    // values are bound. id receives the key of the new row, 1 because Meet starts empty.
    ASSERT_TRUE(database_.SendSQLCmd("INSERT INTO Meet (Name, EntryDate) VALUES (?, ?)",
                                     {"Coupe d'Hiver", QDate(2024, 5, 3)}, &id));
    EXPECT_EQ(id, 1);

    const auto rows = database_.SendSQLQry("SELECT Name, EntryDate, Nation FROM Meet WHERE ID = ?", {id});
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.value(0, "Name").asString(), "Coupe d'Hiver");
    EXPECT_EQ(rows.value(0, "EntryDate").asDate(), QDate(2024, 5, 3));
    // Nation was not given in the insert and must come back as NULL, not as an empty text.
    EXPECT_TRUE(rows.value(0, "Nation").isNull());
    EXPECT_EQ(database_.SQLADOQuery1.recordCount(), 1); // also left in the shared query
    EXPECT_EQ(database_.SQLADOQuery1.field(0).asString(), "Coupe d'Hiver");

    // A query without rows is no error: the shared query stays active, and its fields read as NULL
    // or 0.
    const auto none = database_.SendSQLQry("SELECT Name FROM Meet WHERE ID = ?", {99});
    EXPECT_EQ(none.rowCount(), 0);
    EXPECT_TRUE(database_.SQLADOQuery1.isActive());
    EXPECT_TRUE(database_.SQLADOQuery1.field(0).isNull());
    EXPECT_EQ(database_.SQLADOQuery1.field(0).asInteger(), 0);

    boxes_.expect(platform::IDOK);
    // A failed query returns an empty result, shows one box and closes the shared query, so
    // reading a field from it throws instead of giving the row of an earlier query.
    const auto failed = database_.SendSQLQry("SELECT Nme FROM Meet");
    EXPECT_TRUE(failed.isEmpty());
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_TRUE(boxes_.shown()[0].text.startsWith("SendSQLQry: Exception occured: no such column: Nme"))
        << boxes_.shown()[0].text.toStdString();
    EXPECT_FALSE(database_.SQLADOQuery1.isActive());
    EXPECT_THROW(database_.SQLADOQuery1.field(0), EDatabaseError);
    // The failure must not harm the connection; the next statement works as usual.
    EXPECT_EQ(database_.SendSQLQry("SELECT COUNT(*) FROM Meet").value(0, 0).asInteger(), 1);

    boxes_.expect(platform::IDOK);
    const QString bad = "UPDATE Met SET Name = ?";
    EXPECT_FALSE(database_.SendSQLCmd(bad, {"x"}));
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_TRUE(boxes_.shown()[1].text.startsWith("SendSQLCmd: Exception occured: no such table: Met"));
    // The statement is added at the end of the message, with its placeholder and not the bound
    // value. The same text goes to the error callback and the log.
    EXPECT_TRUE(boxes_.shown()[1].text.endsWith(" Command:" + bad));
    EXPECT_EQ(errorText_, boxes_.shown()[1].text);
    EXPECT_TRUE(log_.contains(boxes_.shown()[1].text));
}

// A disk with no room while the write-ahead log holds pages: a value goes
// through room(value) only while the log file is empty, and is refused with
// SQLITE_FULL otherwise.
void refuseWhileTheLogHoldsPages(sqlite3_context* context, int, sqlite3_value** values)
{
    // Points to the path that the test handed over when it registered the function, so that string
    // has to live as long as room() can be called.
    const auto* log = static_cast<const QString*>(sqlite3_user_data(context));
    // Looks at the file anew on every call, so the answer changes as soon as the log is emptied. A
    // log file that does not exist has size 0 and counts as empty.
    if (QFileInfo(*log).size() > 0)
        sqlite3_result_error_code(context, SQLITE_FULL);
    else
        sqlite3_result_value(context, values[0]);
}

// On a full disk the write-ahead log gives its space back once, and the row
// is stored. Inside a caller's transaction, which the engine may have rolled
// back, the row is not stored on its own.
TEST_F(CompetitionDatabaseTest, AFullDiskTakesTheSpaceOfTheWriteAheadLogForARowOfItsOwn)
{
    const QString file = competitionFile("meet.tdb");
    ASSERT_TRUE(database_.LoadDatabase(file));
    const QString log = file + "-wal";
    QSqlDatabase db = database_.connection();
    // The driver returns a QVariant that holds the sqlite3 pointer, and data() gives the address
    // of that pointer, hence the extra dereference.
    auto* handle = *static_cast<sqlite3* const*>(db.driver()->handle().data());
    // SQL functions belong to a single connection, so room() is registered on the one the program
    // uses. No clean-up function is passed, so closing the database in TearDown does not touch the
    // path, which is gone by then.
    ASSERT_EQ(sqlite3_create_function_v2(handle, "room", 1, SQLITE_UTF8, const_cast<QString*>(&log),
                                         refuseWhileTheLogHoldsPages, nullptr, nullptr, nullptr),
              SQLITE_OK);
    // TryCommand returns an empty text on success and otherwise the error.
    ASSERT_EQ(database_.TryCommand("INSERT INTO Meet (Name) VALUES ('Before')"), "");  // pages in the log
    ASSERT_GT(QFileInfo(log).size(), 0);

    // The engine rolls the whole transaction back on SQLITE_FULL here.
    ASSERT_TRUE(db.transaction());
    ASSERT_EQ(database_.TryCommand("INSERT INTO Meet (Name) VALUES ('First of two')"), "");
    // The log holds pages, so room() refuses the value. Storing this row alone afterwards would
    // leave half of what the caller meant as one unit, so the error is passed on.
    EXPECT_NE(database_.TryCommand("INSERT INTO Meet (Name) VALUES (room('Second of two'))"), "");
    // The result is not checked, because the engine may already have ended the transaction.
    db.rollback();
    // Neither "First of two" nor "Second of two" may remain.
    EXPECT_EQ(database_.SendSQLQry("SELECT COUNT(*) FROM Meet WHERE Name LIKE '% of two'").value(0, 0).asInteger(), 0);
    // Inside the transaction the log was not emptied, so the next command meets the same lack of
    // room.
    EXPECT_GT(QFileInfo(log).size(), 0);

    // room() lets a value through only with an empty log, so success shows that the log was
    // emptied and the command run again.
    EXPECT_EQ(database_.TryCommand("INSERT INTO Meet (Name) VALUES (room('Alone'))"), "");
    EXPECT_EQ(database_.SendSQLQry("SELECT COUNT(*) FROM Meet WHERE Name = 'Alone'").value(0, 0).asInteger(), 1);
    EXPECT_EQ(log_.filter("write-ahead log").size(), 1);
}

TEST_F(CompetitionDatabaseTest, OverwritingAskedAndDeclinedLeavesTheFile)
{
    const QString file = competitionFile("busy.tdb");
    testsupport::runOnFile(file, {"INSERT INTO Meet (Name) VALUES ('Kept')"});
    const QByteArray before = fingerprint(file);

    // Declining to overwrite brings the dialog back, and the empty second answer cancels it.
    answerDialogs({file, ""});
    boxes_.expect(platform::IDNO);
    database_.NewFileClick(CompetitionDatabase::Caller::Menu);

    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "Overwrite file?");
    EXPECT_EQ(boxes_.shown()[0].caption, "File exists");
    EXPECT_EQ(boxes_.shown()[0].flags, platform::MB_YESNO | platform::MB_ICONQUESTION);
    EXPECT_EQ(fingerprint(file), before);
    EXPECT_FALSE(database_.isOpen());
    // Cancelling ends the program only at start-up, not when the dialog was called from the menu.
    EXPECT_FALSE(terminated_);
}

TEST_F(CompetitionDatabaseTest, OverwritingReplacesTheOldDatabaseWhole)
{
    const QString file = competitionFile("busy.tdb");
    testsupport::runOnFile(file, {"INSERT INTO Meet (Name) VALUES ('Old')"});
    // Stands for the log that the replaced database left behind. It belongs to the old content and
    // must have no effect on the new file of the same name.
    QFile stale(file + "-wal");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("stale journal of the replaced database");
    stale.close();

    answerDialogs({file});
    boxes_.expect(platform::IDYES);
    database_.NewFileClick(CompetitionDatabase::Caller::Menu);

    ASSERT_TRUE(database_.isOpen());
    // Without the row "Old" the file is a fresh copy of the template, not the old database opened
    // again.
    EXPECT_EQ(database_.SendSQLQry("SELECT COUNT(*) FROM Meet").value(0, 0).asInteger(), 0);
}

TEST_F(CompetitionDatabaseTest, FailedTemplateCopyIsReportedAndTheOldFileNotOpened)
{
    const QString file = competitionFile("busy.tdb");
    // The template is looked for from this folder. As it does not exist, the copy fails after the
    // overwriting was confirmed.
    database_.ProgramDir = path("no-program-folder");

    answerDialogs({file, ""});
    // The boxes come in this order: first the question about overwriting, then the report of the
    // failed copy.
    boxes_.expect(platform::IDYES);
    boxes_.expect(platform::IDOK);
    database_.NewFileClick(CompetitionDatabase::Caller::Menu);

    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_TRUE(boxes_.shown()[1].text.startsWith("The template database could not be read: "));
    EXPECT_FALSE(database_.isOpen());
    EXPECT_FALSE(log_.contains("New File created: " + file));
    EXPECT_EQ(dialogsStarted().size(), 2); // the dialog came back
}

TEST_F(CompetitionDatabaseTest, StartUpWithoutDatabaseLeadsThroughNewThenOpenThenEnds)
{
    // The first answer cancels the dialog for a new file, the second the open dialog that follows
    // it. With both declined at start-up there is no database to work with, and the program ends.
    answerDialogs({"", ""});
    database_.NewFileClick(CompetitionDatabase::Caller::StartUp);
    // No database is remembered yet, so both dialogs start in the common documents folder.
    EXPECT_EQ(dialogsStarted(), (QStringList{"save " + dir_.path(), "open " + dir_.path()}));
    EXPECT_TRUE(terminated_);

    // From the menu, cancelling does nothing.
    terminated_ = false;
    answerDialogs({""});
    database_.Open1Click(CompetitionDatabase::Caller::Menu);
    EXPECT_FALSE(terminated_);
}

TEST_F(CompetitionDatabaseTest, OpenDialogStartsAtTheDatabaseUsedLastAndComesBackAfterAFailure)
{
    const QString good = competitionFile("good.tdb");
    // The remembered file decides where the first dialog starts.
    settings_.WriteString(filesKey, "Used Database", good);
    QFile text(path("notes.tdb"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no database");
    text.close();

    answerDialogs({path("notes.tdb"), good});
    boxes_.expect(platform::IDOK);
    database_.Open1Click(CompetitionDatabase::Caller::Menu);

    // The failed load of notes.tdb cleared the remembered file, so the second dialog starts in the
    // common documents folder and no longer at good.tdb.
    EXPECT_EQ(dialogsStarted(), (QStringList{"open " + good, "open " + dir_.path()}));
    EXPECT_EQ(database_.fileName(), good);
    // The successful second choice is remembered again, although the failure before it had emptied
    // the setting.
    EXPECT_EQ(usedDatabase(), good);
}

} // namespace

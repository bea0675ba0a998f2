/*
 * Checks how KeDB lists and finds tables, using a real SQLite file in a temporary folder. The
 * fixture opens a named connection and creates two tables; each test then hands a connection to
 * the helper itself, so the state before that can be tested too. Table names are read from the
 * database at each call, and a failing read must surface as EDatabaseError.
 */
#include "foundations/KeDB.h"

#include "platform/DatabaseError.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class KeDBTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto db = QSqlDatabase::addDatabase("QSQLITE", "kedb");
        db.setDatabaseName(dir_.filePath("print.tdb"));
        ASSERT_TRUE(db.open());
        run("CREATE TABLE PrintResultsOrderedByLane (ID INTEGER PRIMARY KEY AUTOINCREMENT, Place INTEGER)");
        run("CREATE TABLE Heat (ID INTEGER PRIMARY KEY AUTOINCREMENT)");
        run("INSERT INTO Heat DEFAULT VALUES"); // makes the engine's sqlite_sequence table
    }
    void TearDown() override
    {
        // The helper's copy has to go first: removeDatabase warns and leaves queries unusable
        // while a QSqlDatabase still refers to the connection.
        helper_.Connection = QSqlDatabase();
        QSqlDatabase::database("kedb").close();
        QSqlDatabase::removeDatabase("kedb");
    }
    void run(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database("kedb"));
        ASSERT_TRUE(query.exec(sql)) << sql.toStdString();
    }

    QTemporaryDir dir_;
    KeDB helper_;
};

TEST_F(KeDBTest, WholeNamesAreFoundWithoutRegardToCase)
{
    EXPECT_FALSE(helper_.TableExists("Heat")); // no connection yet
    EXPECT_TRUE(helper_.GetTableNames().isEmpty());

    helper_.Connection = QSqlDatabase::database("kedb");
    // The names come back in their stored spelling and without the engine's own sqlite_sequence.
    EXPECT_EQ(helper_.GetTableNames(), (QStringList{"Heat", "PrintResultsOrderedByLane"}));
    const std::pair<const char*, bool> cases[] = {
        {"Heat", true},          {"heat", true},           {"PRINTRESULTSORDEREDBYLANE", true},
        {"PrintResults", false}, {"ORDERED", false},       {"PrintProtocol", false},
        {"", false},             {"sqlite_sequence", false},
    };
    for (const auto& [name, exists] : cases)
        EXPECT_EQ(helper_.TableExists(name), exists) << name;
}

TEST_F(KeDBTest, NamesAreFetchedAfreshAtEveryCall)
{
    helper_.Connection = QSqlDatabase::database("kedb");
    EXPECT_FALSE(helper_.TableExists("PrintResults"));
    run("CREATE TABLE PrintResults (ID INTEGER)");
    EXPECT_TRUE(helper_.TableExists("PrintResults"));
    run("DROP TABLE PrintResults");
    EXPECT_FALSE(helper_.TableExists("PrintResults"));
}

TEST_F(KeDBTest, AFailingFetchReachesTheCaller)
{
    const QString file = dir_.filePath("notes.tdb");
    {
        QFile text(file);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a database at all, just some text that is long enough");
    }
    auto db = QSqlDatabase::addDatabase("QSQLITE", "kedb-text");
    db.setDatabaseName(file);
    // Opening succeeds because SQLite does not look at the content until the first statement, so
    // the error appears in TableExists.
    ASSERT_TRUE(db.open());
    helper_.Connection = db;
    EXPECT_THROW(helper_.TableExists("Heat"), EDatabaseError);
    // Both copies, the helper's and the local one, are released before the connection is removed.
    helper_.Connection = QSqlDatabase();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("kedb-text");
}

} // namespace

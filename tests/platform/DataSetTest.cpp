#include "platform/DataSet.h"
#include "platform/DataSetModel.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::DataSet;
using platform::DataSetState;
using platform::DataSource;

namespace {

class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto db = QSqlDatabase::addDatabase("QSQLITE", "datasets");
        db.setDatabaseName(dir_.filePath("sets.tdb"));
        ASSERT_TRUE(db.open());
        run("CREATE TABLE Parent (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, Day DATE, Flag BOOLEAN "
            "NOT NULL DEFAULT 1, Size DOUBLE)");
        run("CREATE TABLE Child (ID INTEGER PRIMARY KEY AUTOINCREMENT, ParentID INTEGER, Name TEXT NOT NULL)");
        run("INSERT INTO Parent (Name, Day, Flag, Size) VALUES ('Alpha', '2024-05-03', 0, 2.5)");
        run("INSERT INTO Parent (Name) VALUES ('')");
        run("INSERT INTO Parent (Name) VALUES (NULL)");
        run("INSERT INTO Parent (Name) VALUES ('beta')");
        run("INSERT INTO Child (ParentID, Name) VALUES (1, 'a1'), (1, 'a2'), (4, 'b1')");
        parents_.setConnection(db);
        parents_.setTableName("Parent");
        children_.setConnection(db);
        children_.setTableName("Child");
    }
    void TearDown() override
    {
        parents_.close();
        children_.close();
        QSqlDatabase::database("datasets").close();
        QSqlDatabase::removeDatabase("datasets");
    }
    void run(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database("datasets"));
        ASSERT_TRUE(query.exec(sql)) << sql.toStdString();
    }
    QStringList names(DataSet& set)
    {
        QStringList result;
        for (set.first(); !set.eof(); set.next())
            result << set.field("Name").asString();
        return result;
    }

    QTemporaryDir dir_;
    DataSet parents_;
    DataSet children_;
};

TEST_F(DataSetTest, FieldsAreTypedAndNullStaysDistinctFromEmpty)
{
    parents_.open();
    ASSERT_EQ(parents_.recordCount(), 4);
    EXPECT_EQ(parents_.field("name").asString(), "Alpha");
    EXPECT_EQ(parents_.field("Day").asDate(), QDate(2024, 5, 3));
    EXPECT_FALSE(parents_.field("Flag").asBoolean());
    EXPECT_DOUBLE_EQ(parents_.field("Size").asFloat(), 2.5);
    EXPECT_EQ(parents_.field(0).asInteger(), 1);

    parents_.next();
    EXPECT_FALSE(parents_.field("Name").isNull());
    EXPECT_EQ(parents_.field("Name").asString(), "");
    EXPECT_TRUE(parents_.field("Flag").asBoolean()); // the column default
    parents_.next();
    EXPECT_TRUE(parents_.field("Name").isNull());
    EXPECT_TRUE(parents_.field("Size").isNull());
    EXPECT_EQ(parents_.field("Size").asInteger(), 0);
    EXPECT_FALSE(parents_.field("Day").asDate().isValid());

    EXPECT_THROW(parents_.field("NoSuchColumn"), EDatabaseError);
    parents_.close();
    EXPECT_THROW(parents_.field("Name"), EDatabaseError);
}

TEST_F(DataSetTest, MovesAndLocates)
{
    parents_.open();
    EXPECT_TRUE(parents_.bof());
    EXPECT_EQ(parents_.recNo(), 1);
    parents_.prior();
    EXPECT_EQ(parents_.recNo(), 1);
    parents_.last();
    EXPECT_TRUE(parents_.eof());
    EXPECT_EQ(parents_.recNo(), 4);
    parents_.next();
    EXPECT_EQ(parents_.recNo(), 4);

    struct Case {
        QStringList columns;
        QVariantList values;
        unsigned options;
        int recNo; // 0: not found, the position stays
    };
    const Case cases[] = {
        {{"ID"}, {4}, platform::LocateExact, 4},
        {{"ID"}, {QString("1")}, platform::LocateExact, 1},
        {{"Name"}, {"BETA"}, platform::LocateExact, 0},
        {{"Name"}, {"BETA"}, platform::LocateCaseInsensitive, 4},
        {{"Name"}, {"Al"}, platform::LocatePartialKey, 1},
        {{"Name"}, {QVariant()}, platform::LocateExact, 3},
        {{"Name"}, {""}, platform::LocateExact, 2},
        {{"Name", "Flag"}, {"Alpha", true}, platform::LocateExact, 0},
        {{"Name", "Day"}, {"Alpha", QDate(2024, 5, 3)}, platform::LocateExact, 1},
    };
    for (const auto& c : cases) {
        parents_.locate("ID", 3);
        const bool found = parents_.locate(c.columns, c.values, c.options);
        EXPECT_EQ(found, c.recNo != 0) << c.columns.join(",").toStdString();
        EXPECT_EQ(parents_.recNo(), c.recNo ? c.recNo : 3) << c.columns.join(",").toStdString();
    }
}

// Forty people: enough rows that lookups go through the index rather than a
// scan. Person n has Number n % 10, Size n / 2, a club of three (one of them
// NULL, one empty) and a name with and without case.
class KeyedLookupTest : public DataSetTest {
protected:
    void SetUp() override
    {
        DataSetTest::SetUp();
        run("CREATE TABLE Person (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, Club TEXT, Number INTEGER, "
            "Size DOUBLE)");
        for (int n = 1; n <= 40; ++n) {
            const QString club = n % 4 == 0 ? "NULL" : n % 4 == 1 ? "'Ärger'" : n % 4 == 2 ? "''" : "'Σωκράτης'";
            run(QString("INSERT INTO Person (Name, Club, Number, Size) VALUES ('Name %1', %2, %3, %4)")
                    .arg(n)
                    .arg(club)
                    .arg(n % 10)
                    .arg(n / 2.0));
        }
        people_.setConnection(QSqlDatabase::database("datasets"));
        people_.setTableName("Person");
        people_.open();
    }
    void TearDown() override
    {
        people_.close();
        DataSetTest::TearDown();
    }
    // The position locate moves to, 0 when it finds nothing (and stays).
    int found(const QStringList& columns, const QVariantList& values, unsigned options = platform::LocateExact)
    {
        people_.first();
        return people_.locate(columns, values, options) ? people_.recNo() : 0;
    }

    DataSet people_;
};

TEST_F(KeyedLookupTest, FindsTheFirstRowAsAScanWould)
{
    struct Case {
        QStringList columns;
        QVariantList values;
        unsigned options;
        int recNo;
    };
    const Case cases[] = {
        {{"Number"}, {7}, platform::LocateExact, 7},
        {{"Number"}, {QString("7")}, platform::LocateExact, 7},
        {{"Number"}, {7.0}, platform::LocateExact, 7},
        {{"Number"}, {"seven"}, platform::LocateExact, 0},
        {{"Size"}, {QString("2.5")}, platform::LocateExact, 5},
        {{"Club"}, {QVariant()}, platform::LocateExact, 4},
        {{"Club"}, {""}, platform::LocateExact, 2},
        {{"Club"}, {"ärger"}, platform::LocateExact, 0},
        {{"Club"}, {"ÄRGER"}, platform::LocateCaseInsensitive, 1},
        {{"Club"}, {"ΣΩΚΡΆΤΗΣ"}, platform::LocateCaseInsensitive, 3},
        {{"Name", "Number"}, {"Name 17", 7}, platform::LocateExact, 17},
        {{"Name", "Number"}, {"Name 17", 8}, platform::LocateExact, 0},
        {{"Name", "Club"}, {"name 21", "ärger"}, platform::LocateCaseInsensitive, 21},
        {{"Name"}, {"Name 3"}, platform::LocatePartialKey, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(found(c.columns, c.values, c.options), c.recNo)
            << c.columns.join(",").toStdString() << " " << c.values.value(0).toString().toStdString();
}

// Every change of the rows reaches the index: an appended row is found, an
// edited key is found under its new value only, and after a delete the rows
// behind it are found at their new positions.
TEST_F(KeyedLookupTest, FollowsAppendEditAndDelete)
{
    EXPECT_EQ(found({"Number"}, {77}), 0); // builds the index
    people_.append();
    people_.setField("Name", "Late");
    people_.setField("Number", 77);
    people_.post();
    EXPECT_EQ(found({"Number"}, {77}), 41);

    people_.edit();
    people_.setField("Number", 78);
    people_.post();
    EXPECT_EQ(found({"Number"}, {77}), 0);
    EXPECT_EQ(found({"Number"}, {78}), 41);
    EXPECT_EQ(found({"Name"}, {"late"}, platform::LocateCaseInsensitive), 41);

    ASSERT_EQ(found({"Number"}, {3}), 3);
    people_.deleteRecord();
    EXPECT_EQ(found({"Number"}, {3}), 12); // Name 13, one up
    EXPECT_EQ(found({"Name"}, {"Late"}), 40);
}

// Every row with the key, in row order, as locate compares them; an appended
// row joins, nothing moves.
TEST_F(KeyedLookupTest, RowsWithAKeyAreEveryMatchingRow)
{
    people_.setRecNo(5);
    EXPECT_EQ(people_.rowsWith("Number", 7), (QList<int>{6, 16, 26, 36}));
    EXPECT_EQ(people_.rowsWith("Number", QString("7")), (QList<int>{6, 16, 26, 36}));
    EXPECT_EQ(people_.rowsWith("Number", 77), QList<int>{});
    EXPECT_EQ(people_.rowsWith("Club", QVariant()), (QList<int>{3, 7, 11, 15, 19, 23, 27, 31, 35, 39}));
    EXPECT_EQ(people_.recNo(), 5);
    people_.append();
    people_.setField("Number", 7);
    people_.post();
    EXPECT_EQ(people_.rowsWith("Number", 7), (QList<int>{6, 16, 26, 36, 40}));
}

// A detail reads again when its master's key changes, also by an edit of the
// master's key column, when the master moves to the row it is on, and
// whenever the master is read again; a post of the master that keeps the key
// leaves the detail as it is, on its row.
TEST_F(DataSetTest, DetailReadsAgainWhenItsMasterKeyChangesOrTheMasterIsReadAgain)
{
    run("CREATE TABLE Lap (ID INTEGER PRIMARY KEY AUTOINCREMENT, ParentName TEXT, Name TEXT)");
    run("INSERT INTO Lap (ParentName, Name) VALUES ('Alpha', 'l1'), ('Alpha', 'l2'), ('beta', 'l3')");
    DataSet laps;
    laps.setConnection(QSqlDatabase::database("datasets"));
    laps.setTableName("Lap");
    laps.setMaster(&parents_, "Name", "ParentName");
    parents_.open();
    laps.open();
    EXPECT_EQ(names(laps), (QStringList{"l1", "l2"}));

    laps.last();
    run("INSERT INTO Lap (ParentName, Name) VALUES ('Alpha', 'outside')");
    parents_.edit();
    parents_.setField("Flag", true);
    parents_.post();
    EXPECT_EQ(laps.recNo(), 2); // the same key: not read again
    EXPECT_EQ(laps.recordCount(), 2);
    parents_.locate("ID", 1); // the row it is on: read again
    EXPECT_EQ(names(laps), (QStringList{"l1", "l2", "outside"}));

    parents_.edit();
    parents_.setField("Name", "beta");
    parents_.post();
    EXPECT_EQ(names(laps), (QStringList{"l3"}));

    run("INSERT INTO Lap (ParentName, Name) VALUES ('Alpha', 'later')");
    parents_.edit();
    parents_.setField("Name", "Alpha");
    parents_.post();
    EXPECT_EQ(names(laps), (QStringList{"l1", "l2", "outside", "later"}));

    run("INSERT INTO Lap (ParentName, Name) VALUES ('Alpha', 'last')");
    parents_.refresh();
    EXPECT_EQ(names(laps), (QStringList{"l1", "l2", "outside", "later", "last"}));
    laps.close();
}

// A detail whose master moved reads at its first use, for the key of the row
// the master moved to: moves in between cost no read, and a master that has
// since begun a new row does not change what the detail holds.
TEST_F(DataSetTest, DetailReadsAtItsFirstUseForTheKeyOfTheMove)
{
    children_.setMaster(&parents_, "ID", "ParentID");
    parents_.open();
    children_.open();
    EXPECT_TRUE(children_.rowsRead());
    parents_.last();
    parents_.first();
    parents_.last();
    EXPECT_FALSE(children_.rowsRead());

    run("INSERT INTO Child (ParentID, Name) VALUES (4, 'b2')");
    parents_.append();
    EXPECT_EQ(names(children_), (QStringList{"b1", "b2"}));
    parents_.cancel();
}

TEST_F(DataSetTest, ReadOnDemandOpensWithoutReadingAndReadsAtTheFirstUse)
{
    int changes = 0;
    DataSource source(&parents_);
    source.onDataChange = [&](const QString&) { ++changes; };
    parents_.setReadOnDemand(true);
    parents_.open();
    EXPECT_TRUE(parents_.isActive());
    EXPECT_FALSE(parents_.rowsRead());
    EXPECT_EQ(changes, 1);

    run("INSERT INTO Parent (Name) VALUES ('outside')");
    EXPECT_EQ(parents_.recordCount(), 5);
    EXPECT_TRUE(parents_.rowsRead());
    EXPECT_EQ(parents_.recNo(), 1);
    EXPECT_EQ(parents_.field("Name").asString(), "Alpha");
    EXPECT_TRUE(parents_.locate("Name", "outside"));

    // Each opening waits again; an append is the first use as well.
    parents_.close();
    parents_.open();
    EXPECT_FALSE(parents_.rowsRead());
    parents_.append();
    parents_.setField("Name", "Gamma");
    parents_.post();
    EXPECT_EQ(parents_.recordCount(), 6);
    EXPECT_EQ(parents_.recNo(), 6);
}

TEST_F(DataSetTest, AppendEditPostCancelAndDeleteReachTheTable)
{
    parents_.open();
    parents_.append();
    EXPECT_EQ(parents_.state(), DataSetState::Insert);
    parents_.setField("Name", "Gamma");
    parents_.setField("Day", QDate(2025, 1, 2));
    parents_.post();
    EXPECT_EQ(parents_.state(), DataSetState::Browse);
    EXPECT_EQ(parents_.field("ID").asInteger(), 5);
    EXPECT_TRUE(parents_.field("Flag").asBoolean()); // defaults come back with the stored row
    EXPECT_EQ(parents_.recNo(), 5);

    parents_.locate("ID", 1);
    parents_.edit();
    parents_.setField("Name", QVariant());
    parents_.setField("Flag", true);
    parents_.post();
    parents_.append();
    parents_.setField("Name", "dropped");
    parents_.cancel();
    EXPECT_EQ(parents_.recNo(), 1);
    parents_.locate("ID", 4);
    parents_.deleteRecord();

    DataSet check;
    check.setConnection(QSqlDatabase::database("datasets"));
    check.setSql("SELECT ID, Name, Day, Flag FROM Parent ORDER BY ID");
    check.open();
    ASSERT_EQ(check.recordCount(), 4);
    EXPECT_TRUE(check.field("Name").isNull());
    EXPECT_EQ(check.field("Flag").asInteger(), 1);
    check.last();
    EXPECT_EQ(check.field("Name").asString(), "Gamma");
    EXPECT_EQ(check.field("Day").asString(), "2025-01-02");
    EXPECT_EQ(parents_.recordCount(), 4);
}

TEST_F(DataSetTest, DetailFollowsTheMasterAndIsToldFirst)
{
    children_.setMaster(&parents_, "ID", "ParentID");
    QStringList order;
    DataSource parentSource(&parents_);
    DataSource childSource(&children_);
    parentSource.onDataChange = [&](const QString& field) { if (field.isEmpty()) order << "parent"; };
    childSource.onDataChange = [&](const QString& field) { if (field.isEmpty()) order << "child"; };

    children_.open();
    EXPECT_EQ(children_.recordCount(), 0); // the master is closed
    parents_.open();
    EXPECT_EQ(names(children_), (QStringList{"a1", "a2"}));

    order.clear();
    parents_.last();
    EXPECT_EQ(order, (QStringList{"child", "parent"}));
    EXPECT_EQ(names(children_), (QStringList{"b1"}));

    children_.append();
    EXPECT_EQ(children_.field("ParentID").asInteger(), 4);
    children_.setField("Name", "b2");
    children_.post();
    parents_.locate("ID", 2);
    EXPECT_TRUE(children_.isEmpty());
    parents_.locate("ID", 4);
    EXPECT_EQ(names(children_), (QStringList{"b1", "b2"}));
}

// A detail that keeps its reads shows, back on a key, the rows it held there
// with its own posts and deletes, without reading (a row written behind its
// back stays unseen); a post that moves a row to another key, a reread of
// the master and a requery of the detail read from the file again.
TEST_F(DataSetTest, DetailThatKeepsItsReadsComesBackToItsOwnRows)
{
    children_.setMaster(&parents_, "ID", "ParentID");
    children_.setKeepsDetailReads(true);
    parents_.open();
    children_.open();
    children_.append();
    children_.setField("Name", "a3");
    children_.post();
    children_.first();
    children_.deleteRecord();
    EXPECT_EQ(names(children_), (QStringList{"a2", "a3"}));
    EXPECT_TRUE(children_.locate("Name", "a3"));

    parents_.last();
    EXPECT_EQ(names(children_), (QStringList{"b1"}));
    run("INSERT INTO Child (ParentID, Name) VALUES (1, 'outside')");
    parents_.first();
    EXPECT_EQ(names(children_), (QStringList{"a2", "a3"}));
    EXPECT_TRUE(children_.locate("Name", "a3"));
    EXPECT_FALSE(children_.locate("Name", "outside"));

    children_.edit();
    children_.setField("ParentID", 4);
    children_.post();
    parents_.last();
    EXPECT_EQ(names(children_), (QStringList{"b1", "a3"}));
    parents_.first();
    EXPECT_EQ(names(children_), (QStringList{"a2", "outside"}));

    run("INSERT INTO Child (ParentID, Name) VALUES (4, 'b2')");
    parents_.last();
    EXPECT_EQ(names(children_), (QStringList{"b1", "a3"}));
    parents_.requery();
    parents_.last();
    EXPECT_EQ(names(children_), (QStringList{"b1", "a3", "b2"}));

    run("INSERT INTO Child (ParentID, Name) VALUES (4, 'b3')");
    children_.requery();
    EXPECT_EQ(names(children_), (QStringList{"b1", "a3", "b2", "b3"}));
}

// A detail reads again on every move of its master; those reads still come
// from the file the connection has open when it was closed and opened again
// on another one in the meantime, and a table changed in between reads its
// new rows and columns.
TEST_F(DataSetTest, DetailReadsTheFileTheConnectionHasNow)
{
    children_.setMaster(&parents_, "ID", "ParentID");
    parents_.open();
    children_.open();
    EXPECT_EQ(names(children_), (QStringList{"a1", "a2"}));

    QSqlDatabase db = QSqlDatabase::database("datasets");
    db.close();
    db.setDatabaseName(dir_.filePath("other.tdb"));
    ASSERT_TRUE(db.open());
    run("CREATE TABLE Child (ID INTEGER PRIMARY KEY AUTOINCREMENT, ParentID INTEGER, Name TEXT NOT NULL, Day DATE)");
    run("INSERT INTO Child (ParentID, Name, Day) VALUES (4, 'other', '2024-06-01')");
    parents_.locate("ID", 4);
    EXPECT_EQ(names(children_), (QStringList{"other"}));
    parents_.locate("ID", 1);
    EXPECT_TRUE(children_.isEmpty());

    children_.close();
    children_.open();
    parents_.locate("ID", 4);
    EXPECT_EQ(children_.field("Day").asDate(), QDate(2024, 6, 1));
}

TEST_F(DataSetTest, HandlersCanBeDetachedAndStateChangesAreReported)
{
    int changes = 0;
    QList<DataSetState> states;
    auto source = std::make_unique<DataSource>(&parents_);
    source->onDataChange = [&](const QString&) { ++changes; };
    source->onStateChange = [&] { states << parents_.state(); };
    parents_.open();
    parents_.next();
    EXPECT_EQ(changes, 2);

    // An editor that turns the insert into something else cancels it from
    // inside the state change.
    source->onStateChange = [&] {
        states << parents_.state();
        if (parents_.state() == DataSetState::Insert)
            parents_.cancel();
    };
    parents_.append();
    EXPECT_EQ(parents_.state(), DataSetState::Browse);
    EXPECT_EQ(states,
              (QList<DataSetState>{DataSetState::Browse, DataSetState::Insert, DataSetState::Browse}));

    const auto saved = std::exchange(source->onDataChange, nullptr);
    changes = 0;
    parents_.next();
    EXPECT_EQ(changes, 0);
    source->onDataChange = saved;
    parents_.next();
    EXPECT_EQ(changes, 1);
    source.reset();
    parents_.first(); // a destroyed source is no longer called
}

TEST_F(DataSetTest, RequeryGoesToTheFirstRowRefreshStaysOnTheCurrentOne)
{
    parents_.open();
    parents_.locate("ID", 3);
    run("INSERT INTO Parent (Name) VALUES ('outside')");
    parents_.refresh();
    EXPECT_EQ(parents_.recordCount(), 5);
    EXPECT_EQ(parents_.field("ID").asInteger(), 3);

    run("DELETE FROM Parent WHERE ID = 3");
    parents_.refresh();
    EXPECT_EQ(parents_.recNo(), 3); // the row is gone: the same position
    EXPECT_EQ(parents_.field("ID").asInteger(), 4);

    parents_.requery();
    EXPECT_EQ(parents_.recNo(), 1);
}

TEST_F(DataSetTest, FailedEditPostAndDeleteAreReportedAndStillFail)
{
    QStringList reported;
    auto report = [&](DataSet& set, const EDatabaseError& error) {
        reported << set.className() + " " + error.message();
    };
    children_.onEditError = report;
    children_.onPostError = report;
    children_.onDeleteError = report;
    children_.setSql("SELECT * FROM Child WHERE ID > ?", {100});
    children_.open();
    EXPECT_TRUE(children_.isEmpty());
    EXPECT_THROW(children_.edit(), EDatabaseError);
    EXPECT_THROW(children_.deleteRecord(), EDatabaseError);
    children_.close();

    children_.setTableName("Child");
    children_.open();
    children_.append(); // Name is required
    EXPECT_THROW(children_.post(), EDatabaseError);
    EXPECT_EQ(children_.state(), DataSetState::Insert);
    children_.cancel();
    EXPECT_EQ(children_.recordCount(), 3);

    ASSERT_EQ(reported.size(), 3);
    EXPECT_TRUE(reported[0].startsWith("TADOQuery ")) << reported[0].toStdString();
    EXPECT_TRUE(reported[2].contains("NOT NULL")) << reported[2].toStdString();
}

TEST_F(DataSetTest, GridModelFollowsTheSetAndEditsItsRows)
{
    parents_.setDisplayFormat("Day", "dd.MM.yyyy");
    parents_.open();
    platform::DataSetModel model(&parents_);
    int resets = 0;
    QList<int> currentRows;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &platform::DataSetModel::currentRowChanged, [&](int row) { currentRows << row; });

    ASSERT_EQ(model.rowCount(), 4);
    ASSERT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "03.05.2024");
    EXPECT_EQ(model.data(model.index(0, 2), Qt::EditRole).toString(), "2024-05-03");
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "");
    EXPECT_TRUE(model.data(model.index(1, 1)).isValid()); // empty, not NULL
    EXPECT_FALSE(model.data(model.index(2, 1)).isValid()); // NULL

    model.setCurrentRow(3);
    parents_.prior();
    EXPECT_EQ(currentRows, (QList<int>{3, 2}));
    EXPECT_EQ(resets, 0); // a move is no new rows

    EXPECT_FALSE(model.setData(model.index(0, 1), "read only"));
    model.setReadOnly(false);
    ASSERT_TRUE(model.setData(model.index(0, 1), "Alpha 2"));
    EXPECT_EQ(parents_.state(), DataSetState::Edit);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "Alpha 2");
    parents_.post();
    EXPECT_EQ(resets, 1);

    parents_.append();
    EXPECT_EQ(model.rowCount(), 5);
    parents_.cancel();
    EXPECT_EQ(model.rowCount(), 4);
    parents_.close();
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace

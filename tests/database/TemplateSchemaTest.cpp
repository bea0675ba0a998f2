/*
 * Compares the tables, version and code lists of a fresh temporary competition database with what
 * the program expects. The map of table names and columns drives the first two tests; the others
 * read the version, the Records statement and the lookup tables. The tests go through the
 * fixture's query helper, which runs one statement on that test's own copy of the database.
 */
#include "database/SchemaVersions.h"

#include "tests/support/TemporaryCompetitionDb.h"

#include <QSqlQuery>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace {

// Every table of the competition database with its columns, spelled as the
// program and the exchange files spell them.
const std::map<QString, QStringList>& expectedTables()
{
    // The order of the columns counts as well as their names, since the lists are compared element
    // by element. Spellings such as OfficalMeeting and TimimgType have to match the database
    // letter for letter, so correcting one here alone breaks the test.
    static const std::map<QString, QStringList> tables = {
        {"Meet", {"ID", "Name", "EntryDate", "City", "State", "Nation", "Organizer", "Promoter", "TimingName",
                  "Number", "Altitude", "Deadline", "MaxEntries", "AgeDateType", "AgeDateValue", "PointTableName",
                  "PointTableVersion", "ContactName", "ContactStreet", "ContactStreet2", "ContactZip",
                  "ContactCity", "ContactState", "ContactCountry", "ContactPhone", "ContactMobile", "ContactFax",
                  "ContactEmail", "ContactInternet"}},
        {"Sessions", {"ID", "MeetID", "SessionNumber", "SessionName", "Date", "DayTime", "Course", "PoolName",
                      "Pooltype", "LanesMin", "LanesMax", "WaterTemp", "MaxDepth", "MinDepth", "OfficalMeeting",
                      "TeamleaderMeeting", "WarmUpFrom", "WarmUpUntil"}},
        {"Event", {"ID", "SessionID", "EventNr", "Order", "DayTime", "Distance", "RelayCount", "Stroke",
                   "Technique", "Gender", "Round", "TimimgType", "SwimStyleName", "Run", "MaxEntries",
                   "CurrencyCode", "CurrencyType", "CurrencyValue", "Len_EventID", "LEN_SwimstyleID"}},
        {"Heat", {"ID", "EventID", "HeatNumber", "Order", "DayTime", "Name", "Final", "Finished", "LEN_HeatID"}},
        {"Lanes", {"ID", "HeatID", "LaneNr", "Enabled", "CompetitorID", "RelayTeamID", "Status", "EntryTime"}},
        {"Times", {"ID", "LaneID", "RelayNr", "DayTime", "Channel", "Side", "Invers", "Status"}},
        {"Competitors", {"ID", "FirstName", "NamePrefix", "MiddleName", "LastName", "Birthday", "Gender", "Nation",
                         "Club", "License", "PassportNr", "Trainer", "HandicapID", "LENEX_ID", "Lenex_swrid"}},
        {"RelayTeam", {"ID", "TeamName", "TeamNumber", "Gender", "AgeMin", "AgeMax", "AgeTotalMin", "AgeTotalMax"}},
        {"RelaySet", {"ID", "RelayID", "CompID", "RelayPosition"}},
        {"AgeGroup", {"ID", "EventID", "AgeGroupName", "AgeMin", "AgeMax", "Gender", "Calculate", "Type",
                      "Lenex_ID"}},
        {"Records", {"ID", "AgeMin", "AgeMax", "Course", "Gender", "RecordListName", "RecordListNation",
                     "RecordListType", "Tarvelon", "Distance", "RelayCount", "Stroke", "MeetCity", "MeetDate",
                     "MeetName", "MeetNation", "AthleteBirthdate", "AthleteFirstName", "AthleteLastname",
                     "AthleteGender", "AthleteNation", "ClubCode", "ClubNation", "ClubName"}},
        {"Nation", {"ID", "Nation", "FullName"}},
        {"Country", {"ID", "Abb", "Name"}},
        {"CurrencyCodes", {"ID", "Abb", "Name"}},
    };
    return tables;
}

class TemplateSchemaTest : public ::testing::Test {
protected:
    // A failing statement marks the test as failed but does not stop it. The query comes back
    // before its first row, so callers have to call next() first, and after a failure next() gives
    // false.
    QSqlQuery query(const QString& sql)
    {
        QSqlQuery q(copy_.db());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q;
    }
    QStringList columnsOf(const QString& table)
    {
        QStringList names;
        // Column 1 of table_info is the column's name. A table that does not exist gives no rows
        // and no error, so it shows up as an empty list in the comparison.
        auto q = query(QString("PRAGMA table_info(\"%1\")").arg(table));
        while (q.next())
            names << q.value(1).toString();
        return names;
    }
    // The framework builds a new fixture for every test, so rows inserted by one test do not reach
    // the next.
    testsupport::TemporaryCompetitionDb copy_;
};

TEST_F(TemplateSchemaTest, HasEveryTableWithItsColumnsExactlySpelled)
{
    for (const auto& [table, columns] : expectedTables())
        EXPECT_EQ(columnsOf(table), columns) << table.toStdString();
}

TEST_F(TemplateSchemaTest, IdsAreCountersAndRecordTimesAreRequired)
{
    for (const auto& [table, columns] : expectedTables()) {
        // Reads the stored CREATE statement, because table_info does not show AUTOINCREMENT. The
        // check is on plain text, so spacing and case in that statement matter.
        auto q = query(QString("SELECT sql FROM sqlite_master WHERE type='table' AND name='%1'").arg(table));
        ASSERT_TRUE(q.next()) << table.toStdString();
        EXPECT_TRUE(q.value(0).toString().contains("ID INTEGER PRIMARY KEY AUTOINCREMENT")) << table.toStdString();
    }
    // Ids run on past the 16-bit range.
    query("INSERT INTO Meet (ID, Name) VALUES (36863, 'a')");
    // Without an ID of its own the row gets the highest one used so far plus one, here 36863 + 1 =
    // 36864, which is above 32767, the largest signed 16-bit number.
    query("INSERT INTO Meet (Name) VALUES ('b')");
    auto id = query("SELECT MAX(ID) FROM Meet");
    ASSERT_TRUE(id.next());
    EXPECT_EQ(id.value(0).toInt(), 36864);

    // Uses a query of its own because the insert is meant to be refused, and the helper would
    // count that as a failure.
    QSqlQuery noTime(copy_.db());
    EXPECT_FALSE(noTime.exec("INSERT INTO Records (Distance, RelayCount) VALUES (100, 1)"));
}

TEST_F(TemplateSchemaTest, CarriesTheProgramsSchemaVersionAndItsRecordsStatement)
{
    auto version = query("PRAGMA user_version");
    ASSERT_TRUE(version.next());
    // The number sits in the database file itself, so raising schema::CurrentVersion needs a
    // database that carries the new number too.
    EXPECT_EQ(version.value(0).toInt(), schema::CurrentVersion);
    auto records = query("SELECT sql FROM sqlite_master WHERE type='table' AND name='Records'");
    ASSERT_TRUE(records.next());
    // SQLite keeps the statement as text, so even a changed space or line break in
    // RecordsTableStatement makes the two differ.
    EXPECT_EQ(records.value(0).toString(), schema::RecordsTableStatement());
}

TEST_F(TemplateSchemaTest, LookupTablesHoldTheCodeLists)
{
    struct Case {
        const char* sql;
        QString expected;
    };
    // Counts are written as text because every result is read with toString. The name with an
    // accent goes through fromUtf8 so that its bytes are decoded as UTF-8.
    const Case cases[] = {
        {"SELECT COUNT(*) FROM Nation", "210"},
        {"SELECT COUNT(*) FROM Country", "249"},
        {"SELECT COUNT(*) FROM CurrencyCodes", "181"},
        {"SELECT FullName FROM Nation WHERE Nation='GER'", "Germany"},
        {"SELECT Name FROM Country WHERE Abb='CI'", QString::fromUtf8("Côte d'Ivoire")},
        {"SELECT Name FROM CurrencyCodes WHERE Abb='EUR'", "Euro"},
    };
    for (const auto& c : cases) {
        auto q = query(c.sql);
        // A missing row ends the test at once, as there is no value to read; a wrong value lets
        // the remaining cases run.
        ASSERT_TRUE(q.next()) << c.sql;
        EXPECT_EQ(q.value(0).toString(), c.expected) << c.sql;
    }
}

} // namespace

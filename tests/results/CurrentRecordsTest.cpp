// The current records of the selected event on a competition file, with no
// window: looked up for the record lists of the settings, kept in the
// program's slots and shown; and the operator's choice of the lists.

#include "database/CompetitionDatabase.h"
#include "foundations/Constants.h"
#include "foundations/MainTexts.h"
#include "platform/DataSet.h"
#include "results/CurrentRecords.h"
#include "settings/Settings.h"
#include "tests/support/TemporaryCompetitionDb.h"

#include <gtest/gtest.h>

namespace {

struct Shown {
    QStringList laneRecords;  // "slot:list:time"
    QList<TRecordLabelTexts> labels;
};

class RecordingRecordsView final : public TRecordsView {
public:
    explicit RecordingRecordsView(Shown& shown)
        : shown_(shown)
    {
    }
    void ShowLaneRecord(int slot, const TRecord& record) override
    {
        shown_.laneRecords << QStringLiteral("%1:%2:%3").arg(slot).arg(record.RecordListName).arg(record.RecordTime);
    }
    void ShowRecordLabel(const TRecordLabelTexts& texts) override { shown_.labels << texts; }

private:
    Shown& shown_;
};

// The dialog as the operator answers it: what it was offered, and its answer.
class ScriptedRecordListsDialog final : public TRecordListsDialog {
public:
    bool ChooseLists(const QStringList& names, std::array<QString, 3>& lists, platform::DataSet& records) override
    {
        offeredNames = names;
        offeredLists = lists;
        recordRows = records.isActive() ? records.recordCount() : -1;
        if (ok)
            lists = answer;
        return ok;
    }

    bool ok = true;
    std::array<QString, 3> answer;
    QStringList offeredNames;
    std::array<QString, 3> offeredLists;
    int recordRows = -1;
};

// A 100 m freestyle event for men in a long-course session, with records of
// three lists, opened as the program opens its file.
class CurrentRecordsOnFile : public ::testing::Test {
protected:
    CurrentRecordsOnFile()
    {
        const int meet = file.AddMeet("Meet");
        const int session = file.AddSession(meet, 1, "Finals", "LCM");
        file.AddHeat(file.AddEvent(session, 1, 100, 1, "Free", "M", "FREE"), 1);
        for (const auto& [list, type, time] : { std::tuple("Club", "", 251000),
                 std::tuple("National", "National record", 248000), std::tuple("World", "WR", 300000) })
            file.Exec("INSERT INTO Records (RecordListName, RecordListType, Tarvelon, Course, Distance, RelayCount, "
                      "Stroke, Gender) VALUES (?, ?, ?, 'LCM', 100, 1, 'FREE', 'M')",
                { list, type, time });
        file.db().close();
        database = std::make_unique<CompetitionDatabase>(TUsedDatabaseSetting {}, texts,
            [this](const QString& line) { log << line; });
        EXPECT_TRUE(database->LoadDatabase(file.path()));
    }

    TCurrentRecords records(CompetitionDatabase* on)
    {
        return TCurrentRecords({ on, settings, texts, kept, std::make_unique<RecordingRecordsView>(shown),
            [this](const QString& name, const QString& value) { stored << name + QLatin1Char('=') + value; },
            [this](const QString& line) { log << line; } });
    }

    testsupport::TemporaryCompetitionDb file;
    TSettings settings;
    TMainTexts texts;
    QStringList log;
    std::unique_ptr<CompetitionDatabase> database;
    std::array<std::unique_ptr<TRecord>, 3> kept;
    Shown shown;
    QStringList stored;
};

TEST_F(CurrentRecordsOnFile, TheEventsRecordsAreKeptAndShown)
{
    settings.RecordList = { "Club", "National", "" };
    records(database.get()).Load();
    ASSERT_TRUE(kept[1]);
    EXPECT_EQ(kept[0]->RecordTime, 251000);
    EXPECT_EQ(kept[1]->RecordTime, 248000);
    EXPECT_EQ(kept[2]->RecordTime, 0);
    EXPECT_EQ(shown.laneRecords, QStringList({ "0:Club:251000", "1:National:248000", "2::0" }));
    ASSERT_EQ(shown.labels.size(), 1);
    EXPECT_EQ(shown.labels[0].caption, "National record: 24.80");
    EXPECT_EQ(shown.labels[0].hint, "Club: 25.10\nNational: 24.80\n: 0.00");

    // Without a database nothing changes.
    settings.RecordList = { "", "", "" };
    records(nullptr).Load();
    EXPECT_EQ(kept[1]->RecordTime, 248000);
    EXPECT_EQ(shown.labels.size(), 1);
}

// The dialog offers every list of the file with the lists chosen now and
// shows the records; OK stores the choice and shows the records of the new
// lists, Cancel changes nothing.
TEST_F(CurrentRecordsOnFile, TheOperatorChoosesTheListsOfTheThreeSlots)
{
    settings.RecordList = { "Club", "Gone", "" };
    ScriptedRecordListsDialog dialog;
    dialog.answer = { "National", "Club", "" };
    EXPECT_TRUE(records(database.get()).ChooseLists(&dialog));

    EXPECT_EQ(dialog.offeredNames, QStringList({ "Club", "National", "World" }));
    EXPECT_EQ(dialog.offeredLists, (std::array<QString, 3> { "Club", "Gone", "" }));
    EXPECT_EQ(dialog.recordRows, 3);
    EXPECT_FALSE(database->RecordsADOTable.isActive());
    EXPECT_EQ(settings.RecordList, (std::array<QString, 3> { "National", "Club", "" }));
    EXPECT_EQ(stored, QStringList({ kRecordList0 + "=National", kRecordList1 + "=Club", kRecordList2 + "=" }));
    ASSERT_EQ(shown.labels.size(), 1);
    EXPECT_EQ(shown.labels[0].caption, "National record: 24.80");

    dialog.ok = false;
    dialog.answer = { "World", "World", "World" };
    EXPECT_FALSE(records(database.get()).ChooseLists(&dialog));
    EXPECT_EQ(settings.RecordList, (std::array<QString, 3> { "National", "Club", "" }));
    EXPECT_EQ(stored.size(), 3);
    EXPECT_EQ(shown.labels.size(), 1);

    // Without the dialog or a database nothing is asked.
    dialog.offeredNames.clear();
    EXPECT_FALSE(records(database.get()).ChooseLists(nullptr));
    EXPECT_FALSE(records(nullptr).ChooseLists(&dialog));
    EXPECT_TRUE(dialog.offeredNames.isEmpty());
}

} // namespace

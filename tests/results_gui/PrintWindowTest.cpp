#include "database/CompetitionDatabase.h"
#include "foundations/KeDB.h"
#include "results/PrintRun.h"
#include "shell/Unit1.h"
#include "tests/navigation/NavigationFixture.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

namespace {

constexpr int kStart = 10 * 36000000;

// The main window on a copy of a fixture database with one heat of two
// swimmers, the heat held in the run store.
struct PrintWindow {
    testsupport::ScriptedMessageBox boxes;
    NavigationFixtureDb fixture;
    std::unique_ptr<TForm1> form;
    int heat = 0;
    QList<QObject*> reports;

    PrintWindow()
    {
        const int session = fixture.AddSession(fixture.AddMeet("Open", "NOR"), 1, "Day 1");
        const int event = fixture.AddEvent(session, 1, 100, 1, "100m Free");
        heat = fixture.AddHeat(event, 1);
        fixture.AddTime(fixture.AddLane(heat, 0, false), 0, kStart, "I", "R");
        for (int lane = 1; lane <= 2; ++lane) {
            const int competitor = fixture.Exec("INSERT INTO Competitors (LastName) VALUES (?)", {"L" + QString::number(lane)});
            const int laneId = fixture.AddLane(heat, lane, true, competitor);
            fixture.AddTime(laneId, 1, kStart + 300000 + lane * 1000, "T", "T");
            fixture.AddTime(laneId, 2, kStart + 600000 + lane * 1000, "T", "S");
        }
        fixture.db().close();

        form = std::make_unique<TForm1>();
        form->Tools = std::make_unique<TRegTools>();
        form->CreateDatabase();
        form->Runs.HeatID = heat;
        form->PrintReportHook = [this](QObject* sender, TPrintRun&) { reports << sender; };
    }

    bool Open() { return form->LoadDatabase(fixture.path()); }
    QStringList Results()
    {
        QStringList rows;
        const platform::RowSet set = form->SendSQLQry("SELECT LastName, Rank FROM PrintResults ORDER BY ID");
        for (int r = 0; r < set.rowCount(); ++r)
            rows << set.value(r, 0).asString() + "|" + set.value(r, 1).asString();
        return rows;
    }
};

TEST(PrintWindowTest, WithoutDatabaseSaysSoOnceAndChangesNothing)
{
    PrintWindow window;
    window.form->ReleaseDatabase();
    window.boxes.expect(platform::IDOK);
    window.form->PrintCurrentEvent1->trigger();
    ASSERT_EQ(window.boxes.shown().size(), 1u);
    EXPECT_EQ(window.form->ErrorText, window.boxes.shown().front().text);
    EXPECT_TRUE(window.reports.isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(PrintWindowTest, MenuItemsRunTheTablesAndThenTheReport)
{
    PrintWindow window;
    ASSERT_TRUE(window.Open());
    window.form->ResultofCurrentHeat1->trigger();
    EXPECT_EQ(window.Results(), QStringList({"L1|1", "L2|2"}));
    window.form->PrintCurrentEvent1->trigger();
    EXPECT_EQ(window.reports, QList<QObject*>({window.form->ResultofCurrentHeat1, window.form->PrintCurrentEvent1}));

    // A designer item builds the tables without a report.
    window.form->PrintCurrentEvent1Click(window.form->PrintHeat1);
    EXPECT_EQ(window.reports.size(), 2);
    EXPECT_TRUE(window.boxes.shown().empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace

/*
 * Checks the menu items of the print window against the message boxes, the PrintResults table and
 * the list of started reports. One test releases the database first and expects a single message,
 * the other runs a two-lane heat and then reads the table back.
 */
#include "PrintWindowRig.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Gives one "LastName|Rank" string per row in ID order, so the order of the rows is compared too.
QStringList results(TForm1& form)
{
    QStringList rows;
    const platform::RowSet set = form.SendSQLQry("SELECT LastName, Rank FROM PrintResults ORDER BY ID");
    for (int r = 0; r < set.rowCount(); ++r)
        rows << set.value(r, 0).asString() + "|" + set.value(r, 1).asString();
    return rows;
}

TEST(PrintWindowTest, WithoutDatabaseSaysSoOnceAndChangesNothing)
{
    PrintWindow window({}, false);
    window.form->ReleaseDatabase();
    // The answer is queued before the trigger, because the box appears during it.
    window.boxes.expect(platform::IDOK);
    window.form->PrintCurrentEvent1->trigger();
    ASSERT_EQ(window.boxes.shown().size(), 1u);
    EXPECT_EQ(window.form->ErrorText, window.boxes.shown().front().text);
    EXPECT_TRUE(window.reports.isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(PrintWindowTest, MenuItemsRunTheTablesAndThenTheReport)
{
    PrintWindow window({{"L1", 62.0}, {"L2", 63.0}}, false);
    ASSERT_TRUE(window.Open());
    window.form->ResultofCurrentHeat1->trigger();
    EXPECT_EQ(results(*window.form), QStringList({"L1|1", "L2|2"}));
    window.form->PrintCurrentEvent1->trigger();
    EXPECT_EQ(window.reports, QList<QObject*>({window.form->ResultofCurrentHeat1, window.form->PrintCurrentEvent1}));

    // A designer item builds the tables without a report.
    window.form->PrintCurrentEvent1Click(window.form->PrintHeat1);
    EXPECT_EQ(window.reports.size(), 2);
    EXPECT_TRUE(window.boxes.shown().empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace

/*
 * Checks that WriteRowBatches cuts a flat list of values into several statements without losing,
 * repeating or reordering rows. Each test creates its own Scratch table, passes the text before
 * and after the rows, the number of columns and the values, and then counts the outcome in SQL.
 */
#include "database/RowBatch.h"

#include "platform/DatabaseError.h"
#include "tests/support/TemporaryCompetitionDb.h"

#include <gtest/gtest.h>

namespace {

QVariantList numberedRows(int count)
{
    QVariantList values;
    // Three values a row, for N, Label and Amount: row 6 gives 6, "row 6", 60 and row 7 gives 7,
    // "row 7", NULL.
    for (int i = 1; i <= count; ++i)
        values << i << QString("row %1").arg(i) << (i % 7 == 0 ? QVariant() : QVariant(i * 10));
    return values;
}

// Enough rows for several full blocks and a shorter last one: every row is
// written once, in order, NULLs as NULL.
TEST(RowBatchTest, InsertsAndUpdatesEveryRowAcrossBlocks)
{
    testsupport::TemporaryCompetitionDb f;
    f.Exec("CREATE TABLE Scratch (ID INTEGER PRIMARY KEY AUTOINCREMENT, N INTEGER, Label TEXT, Amount INTEGER)");
    constexpr int kRows = 250;
    WriteRowBatches(f.db(), "INSERT INTO Scratch (N, Label, Amount) ", QString(), 3, numberedRows(kRows));
    // Ids count up from 1 in a new table, so ID = N holds only when the rows went in in order.
    EXPECT_EQ(f.Int("SELECT COUNT(*) FROM Scratch WHERE ID = N AND Label = 'row ' || N"), kRows);
    EXPECT_EQ(f.Int("SELECT COUNT(*) FROM Scratch WHERE Amount IS NULL"), kRows / 7);
    // The numbers 1 to 250 add up to 31375; the 35 multiples of 7, whose Amount is NULL, take away
    // 4410, which leaves 269650 after the factor 10.
    EXPECT_EQ(f.Int("SELECT SUM(Amount) FROM Scratch"), 10 * (kRows * (kRows + 1) / 2 - 7 * (35 * 36 / 2)));

    QVariantList changes;
    for (int id = 2; id <= kRows; id += 2)
        changes << id << QString("even %1").arg(id);
    WriteRowBatches(f.db(), "WITH Changed (ID, Label) AS (",
                    ") UPDATE Scratch SET Label = Changed.Label FROM Changed WHERE Scratch.ID = Changed.ID", 2, changes);
    EXPECT_EQ(f.Int("SELECT COUNT(*) FROM Scratch WHERE Label = 'even ' || ID"), kRows / 2);
    EXPECT_EQ(f.Text("SELECT Label FROM Scratch WHERE ID = 249"), "row 249");

    // An empty list must neither fail nor add a row.
    WriteRowBatches(f.db(), "INSERT INTO Scratch (N) ", QString(), 1, {});
    EXPECT_EQ(f.Int("SELECT COUNT(*) FROM Scratch"), kRows);
}

// A refused block raises with the engine's message; the blocks before it stay.
TEST(RowBatchTest, ARefusedBlockRaisesAndKeepsTheBlocksBefore)
{
    testsupport::TemporaryCompetitionDb f;
    f.Exec("CREATE TABLE Scratch (ID INTEGER PRIMARY KEY AUTOINCREMENT, N INTEGER NOT NULL, Label TEXT, Amount INTEGER)");
    QVariantList values = numberedRows(200);
    values[3 * 190] = QVariant();  // row 191 has no N
    try {
        WriteRowBatches(f.db(), "INSERT INTO Scratch (N, Label, Amount) ", QString(), 3, values);
        FAIL() << "no failure raised";
    } catch (const EDatabaseError& error) {
        EXPECT_TRUE(error.message().contains("NOT NULL")) << error.message().toStdString();
    }
    const int written = f.Int("SELECT COUNT(*) FROM Scratch");
    // The bounds leave the block size open. The highest N equal to the count shows that the kept
    // rows run from 1 without a gap.
    EXPECT_GT(written, 0);
    EXPECT_LT(written, 191);
    EXPECT_EQ(f.Int("SELECT MAX(N) FROM Scratch"), written);
}

} // namespace

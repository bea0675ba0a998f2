/*
 * Checks the classification window: a heading row and 32 rank rows with labels for rank, lane,
 * time and manual time. The tests create the form, pass rank, lane, time, manual time and a
 * finished flag to UpdateRow and read the labels back. Lane count and display time come from the
 * settings store, so the store file has to be named and filled before FormCreate. The language
 * test builds its own windows against language files of different lengths.
 */
#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "results/ClassFormUnit.h"
#include "shell/Unit1.h"
#include "tests/support/Patience.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TestMainWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Times are counted in units of 0.1 ms.
constexpr int kSecond = 10000;
constexpr int kHour = 36000000;

// The window made as the program makes it, on 8 rows of a client height of 337.
class ClassFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TRegTools::SetStoreFileName(folder.filePath("Tarvelon.reg"));
        TRegTools tools;
        tools.WriteInteger(kSettingsKey, "Number of Lanes", 8);
        tools.WriteInteger(kSettingsKey, "Display time", 1000); // 0.1 s
        form.FormCreate(&form);
        form.resize(653, 337);
    }
    void TearDown() override { TRegTools::SetStoreFileName(QString()); }

    QString text(int row, int column) const { return form.Label(row, column)->text(); }
    bool hidden(int row, int column) const { return form.Label(row, column)->isHidden(); }

    QTemporaryDir folder;
    TClassForm form;
};

TEST_F(ClassFormTest, RowsGrowWithTheWindow)
{
    ASSERT_EQ(form.RowCount(), 8);
    ASSERT_EQ(form.contentsRect().height(), 337);
    // The height is shared by 9 rows, heading included: 337 / 9 gives 37 pixels a row, and 4
    // pixels are left over at the bottom.
    for (int row : {0, 1, 8}) {
        EXPECT_EQ(form.Label(row, 2)->height(), 37) << row;
        EXPECT_EQ(form.Label(row, 2)->y(), row * 37) << row;
        EXPECT_EQ(form.Label(row, 2)->font().pointSize(), 33) << row;
        EXPECT_FALSE(hidden(row, 1)) << row;
    }
    // The labels of all 32 rows exist whatever the row count is; those beyond it are hidden.
    for (int row = 9; row <= 32; ++row)
        EXPECT_TRUE(hidden(row, 0)) << row;
    EXPECT_EQ(text(0, 0), "Rank");
    EXPECT_EQ(text(5, 0), "5");
    EXPECT_EQ(form.Label(5, 3)->toolTip(), "Manual 5");
    // The columns follow each other.
    EXPECT_GT(form.Label(1, 2)->x(), form.Label(1, 1)->x() + form.Label(1, 1)->width() - 10);

    // The store may hold more lanes than rows exist.
    EXPECT_EQ(form.SetRowCount(40), 32);
    // SetRowCount keeps its argument within 1 to 32 and returns the count it used, so 40 becomes
    // 32 and 0 becomes 1.
    EXPECT_EQ(form.SetRowCount(0), 1);
    EXPECT_FALSE(hidden(1, 0));
    EXPECT_TRUE(hidden(2, 0));

    form.SetRowCount(8);
    form.UpdateRow(1, 4, 59 * kSecond + 8700, 0, true);
    form.UpdateRow(2, 2, kHour + kSecond, 0, true);
    form.show();
    // Saves a picture next to the test program for looking at; nothing is compared with it.
    form.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("classification-8-lanes.png"));
}

TEST_F(ClassFormTest, TimesTakeTheWidthOfTheirHours)
{
    form.UpdateRow(1, 1, 59 * kSecond + 8700, 0, true);
    // A time takes 8 characters below an hour, 10 with a one-digit hour and 11 with two digits.
    // The manual time follows the width of the time beside it, so 30 s takes 10 characters in row
    // 2. A time of 0 leaves its cell empty, as in row 4.
    form.UpdateRow(2, 2, kHour + 5 * kSecond, 30 * kSecond, true);
    form.UpdateRow(3, 3, 10 * kHour, 2 * kHour, true);
    form.UpdateRow(4, 4, 0, 2 * kHour, true);
    EXPECT_EQ(text(1, 2), "00:59.87");
    EXPECT_EQ(text(2, 2).size(), 10);
    EXPECT_EQ(text(2, 3).size(), 10); // the manual time in the width of the time
    EXPECT_EQ(text(3, 2).size(), 11);
    EXPECT_EQ(text(3, 3).size(), 11);
    EXPECT_EQ(text(4, 2), "");
    EXPECT_EQ(text(4, 3).size(), 8);
    EXPECT_EQ(text(4, 1), "4");
}

TEST_F(ClassFormTest, TiesNoPlaceAndRowsOutOfRange)
{
    form.UpdateRow(3, 5, 60 * kSecond, 0, true);
    // The same rank a second time: row 3 already holds lane 5, so lane 6 moves on to row 4. The
    // rank captions do not change with it.
    form.UpdateRow(3, 6, 60 * kSecond, 0, true);
    EXPECT_EQ(text(3, 1), "5");
    EXPECT_EQ(text(4, 1), "6");
    EXPECT_EQ(text(4, 0), "4");
    EXPECT_EQ(text(3, 0), "3");

    // A row whose lane text is no number is passed over.
    form.Label(1, 1)->setText("x");
    // Rank 0 stands for no place. The row is then found by the lane number in column 1, and its
    // cells are emptied and hidden while the rank caption stays. The heading in row 0 must not be
    // taken as the target.
    form.UpdateRow(0, 5, 0, 0, false);
    EXPECT_TRUE(hidden(3, 1));
    EXPECT_TRUE(hidden(3, 2));
    EXPECT_EQ(text(3, 1), "");
    EXPECT_FALSE(hidden(0, 1));
    EXPECT_FALSE(hidden(3, 0));
    EXPECT_EQ(text(4, 1), "6");

    form.UpdateRow(9, 7, 61 * kSecond, 0, true); // beyond the 8 rows
    for (int row = 1; row <= 32; ++row)
        EXPECT_NE(text(row, 1), "7") << row;

    // The rank captions outlast the clearing, because they belong to the row and not to a lane.
    form.ClearRows();
    EXPECT_EQ(text(4, 1), "");
    EXPECT_EQ(text(4, 0), "4");
}

TEST_F(ClassFormTest, AnUnfinishedLaneVanishesAfterTheDisplayTime)
{
    form.UpdateRow(1, 2, 30 * kSecond, 0, false);
    form.UpdateRow(2, 3, 31 * kSecond, 0, true);
    // A lane passed as unfinished starts the timer of its row, and the stored 1000 units of 0.1 ms
    // become 100 ms. Row 2 was passed as finished and stays visible below.
    EXPECT_EQ(form.ClearRankTimer(1)->interval(), 100);
    EXPECT_TRUE(form.ClearRankTimer(1)->isActive());
    // A QTimer fires from the event loop, so the hiding is awaited and not checked at once.
    EXPECT_TRUE(testsupport::eventually([&] { return hidden(1, 1); }));
    EXPECT_TRUE(hidden(1, 2));
    EXPECT_FALSE(hidden(1, 0));
    EXPECT_EQ(text(1, 1), "2"); // the caption stays
    EXPECT_FALSE(hidden(2, 1));
    // The same data again does not bring the row back.
    form.UpdateRow(1, 2, 30 * kSecond, 0, false);
    EXPECT_TRUE(hidden(1, 1));
}

TEST(ClassFormLanguage, ItsSectionComesFromTheLanguageFile)
{
    QTemporaryDir folder;
    TRegTools::SetStoreFileName(folder.filePath("Tarvelon.reg"));
    testsupport::ScriptedMessageBox boxes;
    testsupport::TestMainWindow window;
    const auto write = [&](int lines) {
        QStringList text;
        // Each line holds its own index as text, so a label shows which line it was read from.
        for (int i = 0; i < lines; ++i)
            text << QString::number(i);
        text[1774] = "Platz";
        text[1776] = QString(); // an empty heading of the time column reads "Time"
        window.LanguageFileName = folder.filePath(QString::number(lines) + ".lng");
        QFile file(window.LanguageFileName);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.join('\n').toUtf8() + '\n');
    };

    // With 1781 lines the last index is 1780, one short of the line used for the window title. The
    // file is reported as incomplete and the built-in texts stay. The answer to the message has to
    // be set up before FormCreate brings it up.
    write(1781);
    boxes.expect(platform::IDOK);
    TClassForm shortFile;
    shortFile.FormCreate(&shortFile);
    EXPECT_EQ(boxes.texts(), QStringList{"Wrong Language File, not completely loaded"});
    EXPECT_EQ(shortFile.Label(0, 0)->text(), "Rank");

    write(1782);
    TClassForm loaded;
    loaded.FormCreate(&loaded);
    EXPECT_EQ(loaded.Label(0, 0)->text(), "Platz");
    EXPECT_EQ(loaded.Label(3, 0)->toolTip(), "Platz 3");
    EXPECT_EQ(loaded.Label(0, 2)->text(), "Time");
    EXPECT_EQ(loaded.windowTitle(), "1781");
    // A change of language builds the window again on the same labels' names.
    loaded.FormDestroy(&loaded);
    window.LanguageFileName.clear();
    loaded.FormCreate(&loaded);
    EXPECT_EQ(loaded.Label(0, 0)->text(), "Rank");
    // 33 rows of 4 labels and one more. A higher count would mean that labels of the first build
    // were left behind.
    EXPECT_EQ(loaded.findChildren<QLabel*>().size(), 33 * 4 + 1);
    // The one message is still that of the short file; neither the full file nor an empty file
    // name adds another.
    EXPECT_EQ(boxes.texts().size(), 1);
    TRegTools::SetStoreFileName(QString());
}

} // namespace

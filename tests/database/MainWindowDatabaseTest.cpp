/*
 * Drives the main window through its menu actions, with file dialogs and message boxes answered
 * from scripted queues instead of by an operator. One window runs the whole sequence, so each step
 * builds on the last: a database is created, a duplicate row is refused, a bad file is turned
 * down, and the first database must still work. The checks read the window, its error text, its
 * log file, its stored settings and the bytes on disk.
 */
#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "shell/Unit1.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TestMainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QToolButton>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that can't be opened gives an empty array, so a lost notes.tdb would fail the comparison
// with its known text.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(MainWindowDatabase, MenuItemsCreateAndOpenThroughTheWindowsDialogs)
{
    QTemporaryDir dir;
    // Set before the window exists, so that whatever it stores goes into the temporary directory.
    TRegTools::SetStoreFileName(dir.filePath("Tarvelon.reg"));
    testsupport::ScriptedMessageBox boxes;
    testsupport::ScriptedFileDialogs dialogs;
    {
        testsupport::TestMainWindow form;
        form.FormCreate(&form);
        form.Core().CommonDocumentsDir = dir.path();
        ASSERT_TRUE(form.Database);

        // The answer has no extension, yet the title and the file on disk are expected to be
        // Spring.tdb.
        dialogs.expect(dir.filePath("Spring"));
        form.NewFile->trigger();
        EXPECT_TRUE(form.windowTitle().endsWith(" - Spring.tdb")) << form.windowTitle().toStdString();
        EXPECT_EQ(form.SendSQLQry("SELECT COUNT(*) FROM Nation").value(0, 0).asInteger(), 210);

        // A table's failed post is logged as the window's database error and still fails.
        platform::DataSet& meets = form.Database->MeetADOTable;
        // An ID already in the table makes the insert below a duplicate, which is what the post
        // fails on.
        const int meetId = form.SendSQLQry("SELECT MIN(ID) FROM Meet").value(0, 0).asInteger();
        ASSERT_GT(meetId, 0);
        meets.append();
        meets.setField("ID", meetId);
        EXPECT_THROW(meets.post(), EDatabaseError);
        meets.cancel();
        QFile log(form.DebugLogFile.GetFileName());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(log.readAll()).count("Form 1 Database Error: "), 1);

        // File > Open of a file that is refused keeps the meet that is open:
        // open, navigable and named, and neither file changes.
        QFile text(dir.filePath("notes.tdb"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("no database");
        text.close();
        const QString spring = dir.filePath("Spring.tdb");
        const QByteArray springBefore = contents(spring);
        const QString caption = form.windowTitle();
        dialogs.expect(dir.filePath("notes.tdb"));
        // One trigger uses both answers: after notes.tdb is refused the dialog comes up again, and
        // the empty name cancels it.
        dialogs.expect(QString());
        boxes.expect(platform::IDOK);
        form.Open1->trigger();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(form.ErrorText, boxes.shown()[0].text);
        EXPECT_TRUE(form.ErrorText.startsWith("Exception occured: TForm1::LoadDatabase")) << form.ErrorText.toStdString();
        EXPECT_TRUE(form.ErrorText.contains(dir.filePath("notes.tdb")));
        EXPECT_TRUE(form.Database->isOpen());
        EXPECT_EQ(form.Database->fileName(), spring);
        EXPECT_EQ(form.windowTitle(), caption);
        EXPECT_EQ(form.Tools->ReadString(kFilesKey, kUsedDatabase, QString()), spring);
        EXPECT_EQ(contents(spring), springBefore);
        EXPECT_EQ(contents(dir.filePath("notes.tdb")), QByteArray("no database"));
        EXPECT_EQ(form.HeatComboBox->currentText(), "1. Heat 1");
        // Comes after the byte comparison of Spring.tdb, since adding a heat writes to that file.
        form.InsertNewHeat();
        EXPECT_EQ(form.HeatComboBox->count(), 2);
        EXPECT_EQ(form.HeatComboBox->currentText(), "2. Heat 2");
        form.PHeatButton->click();
        EXPECT_EQ(form.HeatComboBox->currentText(), "1. Heat 1");
        QStringList calls;
        for (const auto& shown : dialogs.shown())
            calls << shown.caption + " | " + shown.filter;
        EXPECT_EQ(calls,
                  (QStringList{"save new Tarvelon database | Tarvelon database (*.tdb)",
                               "open existing Tarvelon database | Tarvelon database (*.tdb)",
                               "open existing Tarvelon database | Tarvelon database (*.tdb)"}));

        // A failed statement reaches the window's error text.
        boxes.expect(platform::IDOK);
        EXPECT_FALSE(form.SendSQLCmd("DELETE FROM NoSuchTable"));
        EXPECT_TRUE(form.ErrorText.endsWith(" Command:DELETE FROM NoSuchTable"));

        form.FormClose(&form);
        EXPECT_FALSE(form.Database);
        form.FormDestroy(&form);
    }
    // Reset only after the inner block has destroyed the window.
    TRegTools::SetStoreFileName(QString());
}

} // namespace

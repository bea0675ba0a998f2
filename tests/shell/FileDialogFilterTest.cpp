/*
 * Checks how the platform file dialogs translate filters, complete file names and choose their
 * starting folder. No real dialog opens: a ScriptedFileDialogs object holds the answer queued with
 * expect(), Execute() takes it, and shown() keeps what the dialog was asked to display. The answer
 * must be queued before Execute() is called.
 */
#include "platform/FileDialogs.h"
#include "tests/support/ScriptedFileDialogs.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(FileDialogFilter, PipeFiltersBecomeQtFilters)
{
    // Name and pattern alternate between the pipes. Patterns split at semicolons, with or without
    // a blank, are joined by one blank, and pairs are joined by two semicolons. Text without a
    // pipe passes through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"Tarvelon database|*.tdb", "Tarvelon database (*.tdb)"},
        {"Firmware|*.exe; *.bin", "Firmware (*.exe *.bin)"},
        {"Lenex files|*.lef;*.lxf|All files|*.*", "Lenex files (*.lef *.lxf);;All files (*.*)"},
        {"*.txt", "*.txt"},
        {"", ""},
    };
    for (const auto& [pipe, qt] : cases)
        EXPECT_EQ(platform::qtFilterFromPipeFilter(QString::fromLatin1(pipe)), QString::fromLatin1(qt)) << pipe;
}

TEST(FileDialogFilter, SaveAddsTheDefaultExtensionOnlyWhereNoneIsGiven)
{
    // One dialog serves all three blocks, so the last block can check that cancelling keeps the
    // FileName left by the second.
    platform::TSaveDialog dialog;
    dialog.DefaultExt = QStringLiteral("tdb");
    {
        testsupport::ScriptedFileDialogs answer;
        answer.expect(QStringLiteral("/tmp/meet"));
        ASSERT_TRUE(dialog.Execute());
        EXPECT_EQ(dialog.FileName, QStringLiteral("/tmp/meet.tdb"));
    }
    {
        testsupport::ScriptedFileDialogs answer;
        answer.expect(QStringLiteral("/tmp/meet.old"));
        ASSERT_TRUE(dialog.Execute());
        EXPECT_EQ(dialog.FileName, QStringLiteral("/tmp/meet.old"));
    }
    {
        testsupport::ScriptedFileDialogs cancelled;
        cancelled.expect(QString());
        EXPECT_FALSE(dialog.Execute());
        EXPECT_EQ(dialog.FileName, QStringLiteral("/tmp/meet.old"));
    }
}

// A dialog whose caller names no folder starts in the documents folder, not
// in the folder the program runs in.
TEST(FileDialogFilter, DialogsStartInTheDocumentsFolderUnlessTheCallerSaysOtherwise)
{
    const QString documents = platform::documentsFolder();
    ASSERT_FALSE(documents.isEmpty());
    // If both folders were the same, the cases below could not tell which one the dialog had used.
    ASSERT_NE(QDir(documents), QDir::current());
    // A relative name is appended to the documents folder and an absolute one stands alone, but a
    // given InitialDir is used without the name.
    const struct {
        const char* initialDir;
        const char* fileName;
        QString start;
    } cases[] = {
        {"", "", documents},
        {"", "results.lef", documents + "/results.lef"},
        {"", "old/results.lef", documents + "/old/results.lef"},
        {"", "/srv/meet/results.lef", "/srv/meet/results.lef"},
        {"/srv/exchange", "results.lef", "/srv/exchange"},
    };
    for (const auto& c : cases) {
        platform::TOpenDialog dialog;
        dialog.InitialDir = QString::fromLatin1(c.initialDir);
        dialog.FileName = QString::fromLatin1(c.fileName);
        testsupport::ScriptedFileDialogs answer;
        answer.expect(QString());
        EXPECT_FALSE(dialog.Execute());
        ASSERT_EQ(answer.shown().size(), 1u);
        EXPECT_EQ(answer.shown()[0].start, c.start) << c.fileName;
    }
}

} // namespace

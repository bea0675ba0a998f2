#include "platform/FileDialogs.h"
#include "tests/support/ScriptedFileDialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(FileDialogFilter, PipeFiltersBecomeQtFilters)
{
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

} // namespace

#include "platform/FileDialogService.h"
#include "platform/FileDialogs.h"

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

class Answer final : public platform::FileDialogService {
public:
    explicit Answer(QString answer) : answer_(std::move(answer)) { platform::setFileDialogService(this); }
    ~Answer() override { platform::setFileDialogService(nullptr); }
    QString getOpenFileName(const QString&, const QString&, const QString&) override { return answer_; }
    QString getSaveFileName(const QString&, const QString&, const QString&) override { return answer_; }
    QString getExistingDirectory(const QString&, const QString&) override { return {}; }

private:
    QString answer_;
};

TEST(FileDialogFilter, SaveAddsTheDefaultExtensionOnlyWhereNoneIsGiven)
{
    platform::TSaveDialog dialog;
    dialog.DefaultExt = QStringLiteral("tdb");
    {
        Answer answer(QStringLiteral("/tmp/meet"));
        ASSERT_TRUE(dialog.Execute());
        EXPECT_EQ(dialog.FileName, QStringLiteral("/tmp/meet.tdb"));
    }
    {
        Answer answer(QStringLiteral("/tmp/meet.old"));
        ASSERT_TRUE(dialog.Execute());
        EXPECT_EQ(dialog.FileName, QStringLiteral("/tmp/meet.old"));
    }
    {
        Answer cancelled{QString()};
        EXPECT_FALSE(dialog.Execute());
        EXPECT_EQ(dialog.FileName, QStringLiteral("/tmp/meet.old"));
    }
}

} // namespace

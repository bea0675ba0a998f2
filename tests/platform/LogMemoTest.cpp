/*
 * Checks how TLogMemo holds back appended lines until the box is shown, its text is read or, once
 * it is visible, the event loop runs. The tests compare the count of waiting lines with the text
 * already in the underlying widget.
 */
#include "platform/LogMemo.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// What the box itself holds, without the lines still waiting.
QString shownText(platform::TLogMemo& memo)
{
    // toPlainText is not virtual in QPlainTextEdit, so the cast reads the widget without taking in
    // the waiting lines.
    return static_cast<QPlainTextEdit&>(memo).toPlainText();
}

TEST(LogMemo, HiddenItKeepsTheLastLinesWaitingAndReadingTakesThemIn)
{
    platform::TLogMemo memo(nullptr, 3);
    for (const char* line : {"l1", "l2", "l3", "l4", "l5"})
        memo.appendLine(QString::fromLatin1(line));
    EXPECT_EQ(memo.waitingLines(), 3);
    EXPECT_EQ(shownText(memo), QString());
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("l3\nl4\nl5"));
    EXPECT_EQ(memo.waitingLines(), 0);

    memo.appendLine(QStringLiteral("l6"));
    memo.appendLine(QStringLiteral("l7"));
    // The limit of 3 covers old and new lines together: l3 to l5 plus l6 and l7 leaves l5 to l7.
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("l5\nl6\nl7"));

    memo.appendLine(QStringLiteral("dropped"));
    memo.clear();
    EXPECT_EQ(memo.toPlainText(), QString());
}

TEST(LogMemo, ShownItTakesTheLinesOfOneTurnOfTheEventLoopTogether)
{
    platform::TLogMemo memo;
    memo.appendLine(QStringLiteral("before"));
    memo.show();
    EXPECT_EQ(shownText(memo), QStringLiteral("before")); // shown: the waiting lines go in

    memo.appendLine(QStringLiteral("a"));
    memo.appendLine(QStringLiteral("b"));
    EXPECT_EQ(shownText(memo), QStringLiteral("before"));
    QCoreApplication::processEvents();
    EXPECT_EQ(shownText(memo), QStringLiteral("before\na\nb"));
    EXPECT_EQ(memo.waitingLines(), 0);
}

} // namespace

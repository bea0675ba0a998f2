/*
 * Checks the debug window and the program's entry handlers through the real forms. The fixture
 * starts the application before it creates the windows around a core, and takes the windows down
 * while that core still exists. Tests fire widget signals or actions, then read the global forms,
 * Form1->ErrorText or files on disk. Answers to dialogs and message boxes are queued before the
 * step that asks for them.
 */
#include "foundations/KeLog.h"
#include "platform/FileDialogs.h"
#include "shell/DebugUnit.h"
#include "shell/ProgramEntry.h"
#include "shell/Unit1.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QAction>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty text, so a missing log shows up as a failed
// comparison.
QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class DebugWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell::InitialiseApplication();
        shell::CreateProgramWindows(core);
    }
    void TearDown() override { shell::DestroyProgramWindows(); }

    void pressEnter(QLineEdit* edit) { emit edit->returnPressed(); }

    testsupport::ScriptedMessageBox boxes;
    TProgramCore core;
    QTemporaryDir folder;
};

TEST_F(DebugWindow, CommandLineGoesToTheSenderOnlyOnceItIsSet)
{
    pressEnter(DebugForm->ChatE); // nothing set yet: nothing happens

    QList<QByteArray> sent;
    DebugForm->OnSendCommand = [&sent](QObject*, const QByteArray& text) { sent << text; };
    // U+00E9 must leave as the single byte E9; UTF-8 would give the two bytes C3 A9.
    DebugForm->ChatE->setText(QStringLiteral("PHS1 \u00E9"));
    pressEnter(DebugForm->ChatE);
    pressEnter(DebugForm->ChatE);
    DebugForm->ChatE->clear();
    // An emptied line is still sent, as an empty array; the two presses before it show that
    // sending leaves the text in the edit.
    pressEnter(DebugForm->ChatE);
    EXPECT_EQ(sent, (QList<QByteArray>{QByteArray("PHS1 \xE9"), QByteArray("PHS1 \xE9"), QByteArray()}));
}

TEST_F(DebugWindow, StartSetUpHidesTheSqlLinesAndTheWindow)
{
    // Without a database used last, the start offers to open one and then to make one: both cancelled.
    testsupport::ScriptedFileDialogs dialogs;
    dialogs.expect(QString());
    dialogs.expect(QString());
    DebugForm->show();
    Form1->FormShow(Form1);
    EXPECT_FALSE(DebugForm->isVisible());
    EXPECT_EQ(DebugForm->size(), QSize(640, 480));
    // isHidden tells an explicit hide; isVisible would be false for children of a hidden window
    // anyway.
    EXPECT_TRUE(DebugForm->SQLQryEdit->isHidden());
    EXPECT_TRUE(DebugForm->SQLCmdEdit->isHidden());
    EXPECT_TRUE(DebugForm->SQLDBGrid1->isHidden());
    // QRect's bottom is top + height - 1, so in a window 480 high the memo must end on row 479.
    EXPECT_EQ(DebugForm->DebugMemo->geometry().bottom(), DebugForm->height() - 1);
    EXPECT_EQ(DebugForm->ChatE->text(), QStringLiteral("NSF?"));
}

TEST_F(DebugWindow, SavedLogHoldsOneLinePerMemoLine)
{
    Form1->DebugLog(QStringLiteral("first"));
    Form1->DebugLog(QStringLiteral("Z\u00FCrich \u65E5\u672C"));
    const QString path = folder.filePath(QStringLiteral("log.txt"));
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old content that is longer than the log\n");
    stale.close();

    testsupport::ScriptedFileDialogs dialog;
    // The name is given without an extension, yet the text is expected in log.txt, so the save has
    // to add it. It must also replace the stale file, or leftover text could follow the log.
    dialog.expect(folder.filePath(QStringLiteral("log")));
    DebugForm->SaveLogfile1->trigger();
    const QStringList lines = readFile(path).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3); // two lines and the end of the last
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\tfirst")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\tZ\u00FCrich \u65E5\u672C")));
    EXPECT_EQ(lines[2], QString());
}

TEST_F(DebugWindow, AFailedSaveReachesTheApplicationHandler)
{
    testsupport::ScriptedFileDialogs dialog;
    dialog.expect(folder.filePath(QStringLiteral("no/such/folder/log.txt")));
    // Triggering from an event loop lets the exception rise through event dispatch to the
    // application's handler; a direct trigger would carry it into the test body.
    QEventLoop loop;
    // Queued calls run in order: the loop ends once the failed save was handled.
    QMetaObject::invokeMethod(DebugForm->SaveLogfile1, &QAction::trigger, Qt::QueuedConnection);
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    loop.exec();
    EXPECT_TRUE(Form1->ErrorText.startsWith(QStringLiteral("EFCreateError: DebugUnitCannot create file")))
        << Form1->ErrorText.toStdString();
    EXPECT_TRUE(readFile(KeLog::DefaultFileName()).contains(Form1->ErrorText));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DebugWindow, SqlCommandLineRunsThroughTheSharedCommand)
{
    // No database is open: the shared command reports its failure, which
    // shows that the line reached it.
    boxes.allowAny();
    DebugForm->SQLCmdEdit->setText(QStringLiteral("DELETE FROM Times"));
    pressEnter(DebugForm->SQLCmdEdit);
    EXPECT_TRUE(Form1->ErrorText.startsWith(QStringLiteral("SendSQLCmd: Exception occured: ")))
        << Form1->ErrorText.toStdString();
    EXPECT_TRUE(Form1->ErrorText.endsWith(QStringLiteral(" Command:DELETE FROM Times")));
}

TEST(ProgramEntry, HandlersLogLiterallyAndAlwaysShowTheBox)
{
    testsupport::ScriptedMessageBox boxes;
    QFile::remove(shell::ProgramLogFileName());
    boxes.expect(platform::IDOK);
    // The percent signs would be mangled if the text were used as a format string.
    shell::ReportEntryException(QStringLiteral("100% %s broken"));
    EXPECT_TRUE(readFile(shell::ProgramLogFileName()).contains(QStringLiteral("Exception occured: WinMain1100% %s broken\n")));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("100% %s broken"));

    boxes.expect(platform::IDOK);
    shell::ReportUnknownEntryException();
    ASSERT_EQ(boxes.shown().size(), 2u);
    // Compared by its start, because the line number that follows moves with edits of the source.
    EXPECT_TRUE(boxes.shown()[1].text.startsWith(QStringLiteral("Exception occured: WinMain2Exception:  ProgramEntry.cpp Line: ")))
        << boxes.shown()[1].text.toStdString();
}

} // namespace

#include "foundations/KeLog.h"
#include "platform/AppException.h"
#include "shell/Application.h"
#include "shell/DebugUnit.h"
#include "shell/ProgramEntry.h"
#include "shell/Unit1.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QAction>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell::InitialiseApplication();
        shell::CreateProgramWindows();
    }
    void TearDown() override { shell::DestroyProgramWindows(); }

    testsupport::ScriptedMessageBox boxes;
};

TEST_F(ProgramStart, CreatesEveryWindowWithTitleAndCaption)
{
    ASSERT_EQ(shell::ProgramWindowsCreated(), shell::kProgramWindowCount);
    ASSERT_NE(Form1, nullptr);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Orsk Tarvelon - Time to Oxel!"));
    EXPECT_TRUE(Form1->windowTitle().startsWith(QStringLiteral("Tarvelon V"))) << Form1->windowTitle().toStdString();
    EXPECT_EQ(Form1->ProgramCaption, Form1->windowTitle());
    EXPECT_EQ(Form1->CurrentHeatID, -1);
    EXPECT_EQ(Form1->Messages.at(197), QStringLiteral("An other instance of this Program is already running."));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ProgramStart, DestroyClearsEveryPointer)
{
    shell::DestroyProgramWindows();
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(DebugForm, nullptr);
    EXPECT_EQ(shell::ProgramWindowsCreated(), 0);
}

TEST_F(ProgramStart, MainMenuHoldsEveryItemAtItsPosition)
{
    // The language file addresses menu items by their position, separators included.
    const QList<QAction*> top = Form1->MainMenu1->actions();
    ASSERT_EQ(top.size(), 6);
    const QList<QAction*> options = top[4]->menu()->actions();
    ASSERT_EQ(options.size(), 9);
    EXPECT_TRUE(options[2]->isSeparator());
    EXPECT_EQ(options[3]->objectName(), QStringLiteral("ChangePaper1"));
    EXPECT_TRUE(options[7]->isSeparator());
    EXPECT_EQ(options[8]->objectName(), QStringLiteral("LoadLanguage1"));
    EXPECT_EQ(top[0]->menu()->actions()[2]->menu()->actions()[3]->objectName(),
              QStringLiteral("ProtocolOfCurrentHeat1"));
}

TEST_F(ProgramStart, ExceptionFromATimerSlotIsCaughtAndTheLoopGoesOn)
{
    QTimer failing;
    failing.setSingleShot(true);
    int line = 0;
    QObject::connect(&failing, &QTimer::timeout, [&line] {
        line = __LINE__ + 1;
        throw AppException(QStringLiteral("slot failed"), "EConvertError");
    });
    QEventLoop loop;
    bool laterRan = false;
    failing.start(0);
    QTimer::singleShot(20, &loop, [&] {
        laterRan = true;
        loop.quit();
    });
    loop.exec();
    EXPECT_TRUE(laterRan);
    EXPECT_EQ(Form1->ErrorText, QStringLiteral("EConvertError: ProgramStartTestslot failed ProgramStartTest.cpp Line: ")
                                    + QString::number(line));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ProgramStart, ForeignExceptionNamesTheSender)
{
    QTimer failing;
    failing.setSingleShot(true);
    QObject::connect(&failing, &QTimer::timeout, [] { throw std::runtime_error("bad thing"); });
    QEventLoop loop;
    failing.start(0);
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(Form1->ErrorText, QStringLiteral("Exception occured: CatchAppException Qt QTimer bad thing"));
}

TEST_F(ProgramStart, DebugItemFollowsTheDebugWindow)
{
    Form1->FormShow(Form1);
    EXPECT_FALSE(DebugForm->isVisible());
    Form1->Debug1->setChecked(true);
    Form1->Debug1Click(Form1->Debug1);
    EXPECT_TRUE(DebugForm->isVisible());
    DebugForm->close();
    Form1->Help1Click(Form1->Help1);
    EXPECT_FALSE(Form1->Debug1->isChecked());
}

} // namespace

namespace {

QString readLog()
{
    QFile file(KeLog::DefaultFileName());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

TEST(ProgramLog, StartWritesTheHeaderAndEndWritesTheClosingLine)
{
    QFile::remove(KeLog::DefaultFileName());
    testsupport::ScriptedMessageBox boxes;
    shell::InitialiseApplication();
    shell::CreateProgramWindows();
    Form1->DebugLog(QStringLiteral("NSF?\r"));
    Form1->DebugLog(QStringLiteral("a\rb"));
    // A name outside Windows-1252 stays intact in memo and file.
    Form1->DebugLog(QStringLiteral("Σωκράτης Łukasz 50% %d"));
    Form1->DatabaseError(QStringLiteral("TADOTable"), QStringLiteral("post failed"));
    const QString memo = DebugForm->DebugMemo->toPlainText();
    shell::DestroyProgramWindows();

    const QString log = readLog();
    EXPECT_TRUE(log.contains(QStringLiteral("\tLogfile opend: "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\tProgram:/"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\tOperating System: "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\tNSF?\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("\ta\rb\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("\tΣωκράτης Łukasz 50% %d\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("\tForm 1 Database Error: TADOTable post failed\n")));
    EXPECT_TRUE(log.trimmed().endsWith(QStringLiteral("\tLogfile closed"))) << log.toStdString();

    EXPECT_TRUE(memo.contains(QStringLiteral("\tNSF?\n")));
    EXPECT_TRUE(memo.contains(QStringLiteral("\tΣωκράτης Łukasz 50% %d")));
}

TEST(ProgramLog, EscapedExceptionIsWrittenToTheFileOnlyAndOnce)
{
    QFile::remove(KeLog::DefaultFileName());
    testsupport::ScriptedMessageBox boxes;
    shell::InitialiseApplication();
    shell::CreateProgramWindows();
    QTimer failing;
    failing.setSingleShot(true);
    QObject::connect(&failing, &QTimer::timeout, [] { throw std::runtime_error("disk gone"); });
    QEventLoop loop;
    failing.start(0);
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
    const QString memo = DebugForm->DebugMemo->toPlainText();
    shell::DestroyProgramWindows();

    const QString line = QStringLiteral("Exception occured: CatchAppException Qt QTimer disk gone");
    EXPECT_EQ(readLog().count(line), 1);
    EXPECT_FALSE(memo.contains(line));
    EXPECT_TRUE(boxes.shown().empty());
}

} // namespace

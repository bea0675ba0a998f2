/*
 * Checks process lookup, program starts and version queries of KeOS against real processes. The
 * fixture copies the system's sleep program under a name containing this process's id, so lookups
 * cannot hit anything else on the machine. Message boxes and the desktop's open service are
 * replaced by recorders, which lets failures and hand-overs be checked without a user. Starts that
 * are not waited for are polled with eventually().
 */
#include "foundations/KeOS.h"
#include "platform/ShellOpen.h"
#include "tests/support/Patience.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class KeOSTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A copy of sleep under a name no other process has.
        helperName = QStringLiteral("kehelper%1").arg(QCoreApplication::applicationPid());
        helperPath = dir.filePath(helperName);
        ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), helperPath));
        // The copy needs the execute right for its owner, or the helper could not be started.
        QFile(helperPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir dir;
    QString helperName;
    QString helperPath;
    KeOS os;
};

TEST_F(KeOSTest, FindsAnotherProcessByItsProgramFileName)
{
    EXPECT_FALSE(os.IsProcessRunning(helperName));

    QProcess helper;
    helper.start(helperPath, {QStringLiteral("30")});
    ASSERT_TRUE(helper.waitForStarted());

    // Only the part behind the last slash or backslash counts, so a wrong folder does no harm.
    EXPECT_TRUE(os.IsProcessRunning(QStringLiteral("/somewhere/else/") + helperName));
    EXPECT_TRUE(os.IsProcessRunning(QStringLiteral("C:\\B\\") + helperName));
    EXPECT_FALSE(os.IsProcessRunning(helperName.toUpper())) << "the comparison keeps case";
    // One character less must not match: the whole name is compared, not its beginning.
    EXPECT_FALSE(os.IsProcessRunning(helperName.left(helperName.size() - 1)));
    // The process that asks is never counted.
    EXPECT_FALSE(keos::isProcessRunning(helperName, helper.processId()));

    helper.kill();
    // Waiting also collects the ended child; until then it could still be listed as a process.
    helper.waitForFinished();
    EXPECT_FALSE(os.IsProcessRunning(helperName));
}

TEST(KeOS, ProgramPathsWithExeAreQuoted)
{
    struct Case {
        const char* commandLine;
        const char* quoted;
    };
    // Quotes go around everything up to and including .exe, in either case of letters. A path
    // already quoted stays as it is, and so do programs with another extension or none.
    const Case cases[] = {
        {R"(C:\Program Files\App\tool.exe /a)", R"("C:\Program Files\App\tool.exe" /a)"},
        {R"(C:\Apps\TOOL.EXE)", R"("C:\Apps\TOOL.EXE")"},
        {R"("C:\Program Files\App\tool.exe" /a)", R"("C:\Program Files\App\tool.exe" /a)"},
        {R"(C:\Apps\run.bat /a)", R"(C:\Apps\run.bat /a)"},
        {R"(/usr/bin/updater --check)", R"(/usr/bin/updater --check)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keos::quoteProgramPath(QString::fromLatin1(c.commandLine)), QString::fromLatin1(c.quoted)) << c.commandLine;
}

TEST_F(KeOSTest, RunProcessReturnsTheExitCodeAndRunsInTheUnquotedFolder)
{
    EXPECT_EQ(os.RunProcess(QStringLiteral("sh -c \"exit 3\""), QString(), true), 3);
    // The folder is passed in quotes and must be used without them; the file that the command
    // writes there proves where it ran.
    EXPECT_EQ(os.RunProcess(QStringLiteral("sh -c \"pwd > where.txt\""), QLatin1Char('"') + dir.path() + QLatin1Char('"'), true), 0);
    QFile where(dir.filePath(QStringLiteral("where.txt")));
    ASSERT_TRUE(where.open(QIODevice::ReadOnly));
    // pwd may print the path with links resolved, so the expected folder is resolved as well.
    EXPECT_EQ(QString::fromLocal8Bit(where.readAll()).trimmed(), QDir(dir.path()).canonicalPath());

    // Without waiting there is no exit code yet, so a marker is returned and the end is polled
    // for.
    EXPECT_EQ(os.RunProcess(helperPath + QStringLiteral(" 0"), QString(), false), keos::kStillActive);
    EXPECT_TRUE(testsupport::eventually([&] { return !os.IsProcessRunning(helperName); }));

    testsupport::ScriptedMessageBox box;
    box.allowAny();
    EXPECT_EQ(os.RunProcess(QStringLiteral("/nonexistent/tool.exe /a"), QString(), true), -1);
    EXPECT_EQ(os.RunProcess(QStringLiteral("/nonexistent/tool.exe /a"), QString(), false), -1);
    // Each failed start shows one box, whether the caller waits or not.
    ASSERT_EQ(box.shown().size(), 2u);
    for (const auto& shown : box.shown())
        EXPECT_TRUE(shown.text.startsWith(QStringLiteral("CreateProcess failed "))) << shown.text.toStdString();
}

TEST_F(KeOSTest, ExecuteWithTheSingleInstanceFlagRefusesASecondCopyAndWaitsForTheFirst)
{
    testsupport::ScriptedMessageBox box;
    box.allowAny();

    // Started and waited for: when the call returns, the program has ended.
    EXPECT_TRUE(os.Execute(helperPath, QStringLiteral("0.3"), 0, true));
    EXPECT_FALSE(os.IsProcessRunning(helperName));
    EXPECT_TRUE(box.shown().empty());

    QProcess running;
    running.start(helperPath, {QStringLiteral("30")});
    ASSERT_TRUE(running.waitForStarted());
    // The refusal still returns true; only the message tells the caller's user that nothing was
    // started.
    EXPECT_TRUE(os.Execute(helperPath, QStringLiteral("30"), 0, true));
    ASSERT_EQ(box.texts(), QStringList{QStringLiteral("A process with this name is already running, aborting")});
    running.kill();
    running.waitForFinished();
}

TEST_F(KeOSTest, ExecuteHandsDocumentsToTheDesktop)
{
    // Stands in for the desktop: it records each target and returns the answer set by the test,
    // which Execute must pass on.
    struct Recorder final : platform::ShellOpenService {
        bool open(const QString& target) override
        {
            opened.append(target);
            return answer;
        }
        QStringList opened;
        bool answer = true;
    } recorder;
    platform::setShellOpenService(&recorder);

    const QString document = dir.filePath(QStringLiteral("settings.reg"));
    // The quotes around the document are removed before it is handed over.
    EXPECT_TRUE(os.Execute(QLatin1Char('"') + document + QLatin1Char('"'), QString(), 1, false));
    recorder.answer = false;
    EXPECT_FALSE(os.Execute(QStringLiteral("mailto:support@example.org"), QString(), 1, false));
    EXPECT_EQ(recorder.opened, (QStringList{document, QStringLiteral("mailto:support@example.org")}));

    // The recorder is a local variable, so the global pointer must not outlive this test.
    platform::setShellOpenService(nullptr);
}

TEST_F(KeOSTest, ExecuteHiddenRunsAnArgumentListWithoutAShell)
{
    // A program that cannot be found and an empty command both return 2, while a successful start
    // returns more than 32.
    EXPECT_EQ(os.ExecuteHidden(QStringLiteral("no-such-program-here"), {}), 2);
    EXPECT_EQ(os.ExecuteHidden(QString()), 2);

    // A shell would split this name at the semicolon and run touch b as a second command. Passed
    // as one argument, it gives a single file with that odd name.
    const QString oddName = dir.filePath(QStringLiteral("a; touch b"));
    EXPECT_GT(os.ExecuteHidden(QStringLiteral("touch"), {oddName}), 32);
    EXPECT_TRUE(testsupport::eventually([&] { return QFile::exists(oddName); }));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("b"))));

    const QString quoted = dir.filePath(QStringLiteral("c d"));
    // The form with one command line splits at blanks but keeps a quoted part together.
    EXPECT_GT(os.ExecuteHidden(QStringLiteral("touch \"%1\"").arg(quoted)), 32);
    EXPECT_TRUE(testsupport::eventually([&] { return QFile::exists(quoted); }));
}

TEST(KeOS, SystemNameAndVersions)
{
    KeOS os;
    EXPECT_TRUE(os.GetOSName().endsWith(QLatin1String(" Bit")) || os.GetOSName() == QLatin1String("Unknown OS"));
    EXPECT_GT(os.GetOSVersion(), 2.0);
    // A file that cannot be read gives 0.0 instead of an error.
    EXPECT_EQ(os.GetFileVersionNumber(QStringLiteral("/nonexistent/file")), 0.0);
    EXPECT_GT(os.GetFileVersionNumber(QCoreApplication::applicationFilePath()), 0.0);
}

} // namespace

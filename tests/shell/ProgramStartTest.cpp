/*
 * Starts the program's windows inside the test process and checks what the start leaves behind:
 * titles, menus, stored settings, error texts, the log file, the one-copy lock and the language
 * texts. The fixture tests build the windows on a core of their own and take them down before that
 * core goes; tests that need their own settings store, or read the log afterwards, do these steps
 * by hand. The windows are reached through globals such as Form1. Message boxes and file dialogs
 * are scripted, so an answer has to be queued before the step that asks for it.
 */
#include "database/ui/EditHeatUnit.h"
#include "foundations/RegTools.h"
#include "results/ClassFormUnit.h"
#include "lenex/ImportLenexUnit.h"
#include "settings/SettingsUnit.h"
#include "timing/CommDialogUnit.h"
#include "foundations/KeLog.h"
#include "foundations/KeTools.h"
#include "platform/ShellOpen.h"
#include "language/LanguageFile.h"
#include "platform/IniFile.h"
#include "shell/GlobalSettingsFile.h"
#include "platform/StatusBar.h"
#include "platform/AppException.h"
#include "platform/ApplicationTitle.h"
#include "shell/Application.h"
#include "shell/DebugUnit.h"
#include "shell/ProgramEntry.h"
#include "shell/InstanceCheck.h"
#include "shell/Unit1.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "foundations/Constants.h"
#include "settings/SettingValues.h"

#include <gtest/gtest.h>

namespace {

// Gives each test fresh windows on a fresh core. The core is a member, so it is still alive when
// TearDown destroys the windows that were created on it.
class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell::InitialiseApplication();
        shell::CreateProgramWindows(core);
    }
    // Also runs after a test that has destroyed the windows itself, so destroying them a second
    // time has to be harmless.
    void TearDown() override { shell::DestroyProgramWindows(); }

    // Declared before the core and therefore destroyed after it, so the scripted boxes are in
    // place for the core's whole life.
    testsupport::ScriptedMessageBox boxes;
    TProgramCore core;
};

// The windows are created here but not shown. Opening a meet belongs to showing the main window,
// which is why the current heat is still -1.
TEST_F(ProgramStart, CreatesEveryWindowWithTitleAndCaption)
{
    ASSERT_EQ(shell::ProgramWindowsCreated(), shell::kProgramWindowCount);
    // An assertion rather than an expectation, because everything below dereferences Form1.
    ASSERT_NE(Form1, nullptr);
    // The title captions the message boxes; no display name is set, so the
    // window system adds nothing to the windows' own titles.
    EXPECT_EQ(platform::applicationTitle(), QStringLiteral("Orsk Tarvelon - Time to Oxel!"));
    // Qt returns the application name when no display name was set, so equality of the two is the
    // sign that none was.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    EXPECT_TRUE(Form1->windowTitle().startsWith(QStringLiteral("Tarvelon V"))) << Form1->windowTitle().toStdString();
    EXPECT_EQ(Form1->ProgramCaption, Form1->windowTitle());
    EXPECT_EQ(Form1->CurrentHeatID, -1);
    EXPECT_EQ(Form1->Messages.at(197), QStringLiteral("An other instance of this Program is already running."));
    EXPECT_TRUE(boxes.shown().empty());

    // The start-up leaves every value in the store, also those it does not use yet.
    settings::SettingValues values(*Form1->Tools, {}, Form1->Settings);
    // Asks whether the names exist, not what they hold: a default filled in while reading would
    // hide a value that was never stored.
    for (const QString& name : {kLastHeatID, kControlWindowWidth, kEnableAdvancedEdit})
        EXPECT_TRUE(values.exists(name)) << name.toStdString();
}

TEST_F(ProgramStart, DestroyClearsEveryPointer)
{
    shell::DestroyProgramWindows();
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(DebugForm, nullptr);
    EXPECT_EQ(shell::ProgramWindowsCreated(), 0);
}

// Pins positions, not just presence. An item or separator added in the middle shifts all that
// follow, and a language file would then put its texts on the wrong items.
TEST_F(ProgramStart, MainMenuHoldsEveryItemAtItsPosition)
{
    // The language file addresses menu items by their position, separators included.
    const QList<QAction*> top = Form1->MainMenu1->actions();
    // The sizes are asserted before indexing, so a shorter menu ends the test instead of reading
    // past the list's end.
    ASSERT_EQ(top.size(), 6);
    const QList<QAction*> options = top[4]->menu()->actions();
    // Nine entries counting the separators at 2 and 7, which puts ChangePaper1 at 3 and
    // LoadLanguage1 at 8.
    ASSERT_EQ(options.size(), 9);
    EXPECT_TRUE(options[2]->isSeparator());
    EXPECT_EQ(options[3]->objectName(), QStringLiteral("ChangePaper1"));
    EXPECT_TRUE(options[7]->isSeparator());
    EXPECT_EQ(options[8]->objectName(), QStringLiteral("LoadLanguage1"));
    EXPECT_EQ(top[0]->menu()->actions()[2]->menu()->actions()[3]->objectName(),
              QStringLiteral("ProtocolOfCurrentHeat1"));
}

TEST_F(ProgramStart, PrintItemsCarryTheirCaptionsAndKeysAndItemsWithoutActionAreOff)
{
    // An empty key sequence is compared like the others, so those items must have no shortcut at
    // all.
    const struct {
        QAction* item;
        const char* caption;
        QKeySequence keys;
        const char* hint;  // nullptr: not checked
    } cases[] = {
        {Form1->PrintCurrentEvent1, "Current &Event", QKeySequence("Alt+P"), nullptr},
        {Form1->ResultofCurrentHeat1, "&Result of current heat", QKeySequence("Ctrl+Alt+P"), nullptr},
        {Form1->Exit1, "E&xit", QKeySequence("Alt+X"), nullptr},
        {Form1->PrintEvent1, "Print &Event", QKeySequence(), "Change the event printout"},
        {Form1->PrintTeamEvent1, "Print &Team event", QKeySequence(), "Change the Team printout"},
        {Form1->PrintHeat1, "Print  &Current heat", QKeySequence(), "Change the printout of the current heat report"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.item->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(c.item->shortcut(), c.keys) << c.caption;
        if (c.hint) {
            EXPECT_EQ(c.item->statusTip(), QString::fromLatin1(c.hint));
        }
    }
    // These three have to be disabled, while Lenex1 below must stay enabled, which shows that the
    // import and export items are not switched off wholesale.
    for (QAction* item : {Form1->Lenex2, Form1->HyTekImportNetwork, Form1->HyTekExportNetwork})
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    EXPECT_TRUE(Form1->Lenex1->isEnabled());
}

// The desktop's open action that opens only what ends in one of its suffixes.
struct PickyShell final : platform::ShellOpenService {
    QStringList opens;
    QStringList tried;
    // Installs itself as the shell service for as long as it lives and takes itself out at the
    // end, so two of them must not overlap.
    PickyShell() { platform::setShellOpenService(this); }
    ~PickyShell() override { platform::setShellOpenService(nullptr); }
    bool open(const QString& target) override
    {
        // Noted before the outcome is known, so refused targets are listed too, in the order they
        // were asked for.
        tried << target;
        for (const QString& suffix : opens)
            if (target.endsWith(suffix))
                return true;
        return false;
    }
};

TEST_F(ProgramStart, HelpOpensTheUserGuideWhereTheHelpFileCannotOpen)
{
    QTemporaryDir folder;
    const QString chm = folder.filePath("Tarvelon-BE.chm");
    const QString guide = KeTools::GetExeDir() + "/docs/guide.md";
    // The help file is tried first if it exists, then the guide, and a message comes only when
    // neither opens. In the first row the shell would open a .chm, yet only the guide is tried
    // because the help file is missing. In the last row both are tried, both are refused, and the
    // message follows.
    const struct {
        bool chmExists;
        QStringList opens;
        QStringList tried;
        bool message;
    } cases[] = {
        {false, {".chm", ".md"}, {guide}, false},
        {true, {".md"}, {chm, guide}, false},
        {true, {".chm"}, {chm}, false},
        {true, {}, {chm, guide}, true},
    };
    for (const auto& c : cases) {
        if (c.chmExists) {
            // Opening for writing is enough to create the file. It stays empty, as only its
            // existence counts here.
            QFile file(chm);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        } else {
            QFile::remove(chm);
        }
        TApplication::HelpFile = chm;
        // Made anew for each case, so the list of tried targets starts empty.
        PickyShell shell;
        shell.opens = c.opens;
        if (c.message)
            boxes.expect(platform::IDOK);
        Form1->Help->trigger();
        EXPECT_EQ(shell.tried, c.tried);
    }
    // The boxes add up over all four cases, so a count of one also proves that the first three
    // showed none.
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The message ends with the guide's path, so the operator can still find it by hand.
    EXPECT_TRUE(boxes.shown().front().text.endsWith(guide)) << boxes.shown().front().text.toStdString();
}

TEST_F(ProgramStart, ExceptionFromATimerSlotIsCaughtAndTheLoopGoesOn)
{
    // A slot that throws must not end the event loop: the error goes into ErrorText, no box
    // appears, and events posted earlier are still delivered.
    QTimer failing;
    failing.setSingleShot(true);
    QEventLoop loop;
    bool laterRan = false;
    // Queued before the failing slot runs, so it comes after the failure.
    QObject::connect(&failing, &QTimer::timeout, &loop, [&] {
        laterRan = true;
        loop.quit();
    }, Qt::QueuedConnection);
    int line = 0;
    QObject::connect(&failing, &QTimer::timeout, [&line] {
        // The throw has to stay on the very next line, because this number is compared with the
        // line reported in ErrorText.
        line = __LINE__ + 1;
        throw AppException(QStringLiteral("slot failed"), "EConvertError");
    });
    failing.start(0);
    loop.exec();
    EXPECT_TRUE(laterRan);
    // The parts are the exception's class name, the unit's name run together with the message,
    // then the source file and line.
    EXPECT_EQ(Form1->ErrorText, QStringLiteral("EConvertError: ProgramStartTestslot failed ProgramStartTest.cpp Line: ")
                                    + QString::number(line));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ProgramStart, ForeignExceptionNamesTheSender)
{
    QTimer failing;
    failing.setSingleShot(true);
    QEventLoop loop;
    // Connected first and queued for a reason. Slots run in the order of connection and a throw
    // ends the emission, so a quit connected after the throwing slot would never be posted and
    // loop.exec() would not return.
    QObject::connect(&failing, &QTimer::timeout, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QObject::connect(&failing, &QTimer::timeout, [] { throw std::runtime_error("bad thing"); });
    failing.start(0);
    loop.exec();
    // A standard exception carries no source position, so the text names the sender instead: "Qt"
    // as the unit of a Qt class, then the class, then what().
    EXPECT_EQ(Form1->ErrorText, QStringLiteral("Exception occured: CatchAppException Qt QTimer bad thing"));
}

TEST_F(ProgramStart, ForeignExceptionNamesTheUnitOfTheSendersClass)
{
    // The handler is called directly, so no event loop is needed. Without a sender, unit and class
    // are both empty but the space between them stays, which leaves three spaces in a row before
    // the "x".
    const std::pair<QObject*, const char*> cases[] = {
        {Form1, "Unit1 TForm1"},
        {DebugForm, "DebugUnit TDebugForm"},
        {SettingsForm, "SettingsUnit TSettingsForm"},
        {Commdialog, "CommDialogUnit TCommdialog"},
        {ImportLenForm, "ImportLenexUnit TImportLenForm"},
        {EditHeat, "EditHeatUnit TEditHeat"},
        {nullptr, " "},
    };
    for (const auto& [sender, names] : cases) {
        Form1->CatchAppException(sender, std::runtime_error("x"));
        EXPECT_EQ(Form1->ErrorText, QStringLiteral("Exception occured: CatchAppException ") + QString::fromLatin1(names)
                                        + QStringLiteral(" x"));
    }
}

TEST_F(ProgramStart, DebugItemFollowsTheDebugWindow)
{
    // Without a database used last, the start offers to open one and then to make one: both cancelled.
    testsupport::ScriptedFileDialogs dialogs;
    // An empty file name is the answer of a cancelled dialog. Both answers are queued before
    // FormShow, which asks for them.
    dialogs.expect(QString());
    dialogs.expect(QString());
    Form1->FormShow(Form1);
    EXPECT_FALSE(DebugForm->isVisible());
    Form1->Debug1->setChecked(true);
    // setChecked changes the mark without triggering the action, so the click handler is called by
    // hand.
    Form1->Debug1Click(Form1->Debug1);
    EXPECT_TRUE(DebugForm->isVisible());
    DebugForm->close();
    // The window was closed by itself, not through the menu item, so the mark is compared once the
    // Help menu's own handler has run.
    Form1->Help1Click(Form1->Help1);
    EXPECT_FALSE(Form1->Debug1->isChecked());
}

// A first start on an empty store writes the classification window's designed
// size, and the window opens at that size.
TEST(FirstStart, TheClassificationWindowOpensAtItsDesignedSize)
{
    // The store must be pointed at the empty folder before the core and the windows exist, since
    // creating them writes the defaults.
    QTemporaryDir folder;
    TRegTools::SetStoreFileName(folder.filePath("Tarvelon.reg"));
    testsupport::ScriptedMessageBox boxes;
    shell::InitialiseApplication();
    TProgramCore core;
    shell::CreateProgramWindows(core);

    TRegTools store;
    // Read back through a second store object, with -1 as the default, so a width that was never
    // written shows up as a mismatch.
    EXPECT_EQ(store.ReadInteger(kSettingsKey, kClassFormWindowWidth, -1), TClassForm::DesignedWidth);
    EXPECT_EQ(store.ReadInteger(kSettingsKey, kClassFormWindowHeight, -1), TClassForm::DesignedHeight);
    ClassForm->show();
    // The numbers are written out on purpose: a change of the designed constants alone would still
    // pass the two checks above, but not this one.
    EXPECT_EQ(ClassForm->size(), QSize(653, 337));

    shell::DestroyProgramWindows();
    TRegTools::SetStoreFileName(QString());
}

} // namespace

namespace {

// Gives an empty text when the log cannot be opened, so the checks for expected lines fail instead
// of passing unnoticed. Decoding as UTF-8 is what lets the Greek and Polish names compare equal.
QString readLog()
{
    QFile file(KeLog::DefaultFileName());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

TEST(InstanceLock, OneCopyPerUserAndNoneOfAnotherUsersCopies)
{
    // The lock belongs to a folder, so two folders play two users.
    QTemporaryDir alice;
    QTemporaryDir bob;
    // Held by pointer so that the test can end this copy midway and see the lock come free.
    auto first = std::make_unique<shell::InstanceLock>(alice.path());
    ASSERT_TRUE(first->acquire());
    EXPECT_TRUE(first->acquire()) << "asking again after a change of language finds itself";

    shell::InstanceLock second(alice.path());
    EXPECT_FALSE(second.acquire()) << "a second copy of the same user";
    shell::InstanceLock other(bob.path());
    EXPECT_TRUE(other.acquire()) << "another user's copy";

    // Another process of the same user sees the lock too.
    const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
    if (!flock.isEmpty()) {
        // With -n the tool does not wait: it exits with 1 if the lock is taken, otherwise with the
        // result of the command it runs, here 0 from "true".
        EXPECT_EQ(QProcess::execute(flock, {QStringLiteral("-n"), first->fileName(), QStringLiteral("true")}), 1);
        // The counter-check on a lock file nobody holds: it shows that the 1 above came from the
        // lock and not from a failing tool.
        QTemporaryDir carol;
        EXPECT_EQ(QProcess::execute(flock, {QStringLiteral("-n"), carol.filePath(QStringLiteral("Tarvelon.lock")),
                                            QStringLiteral("true")}),
                  0);
    }

    // However the first copy ends, its lock goes with it.
    first.reset();
    // The same object that was refused before succeeds now, so a refusal does not spoil it for a
    // later try.
    EXPECT_TRUE(second.acquire());
}

TEST(ProgramLog, StartWritesTheHeaderAndEndWritesTheClosingLine)
{
    // Lines of earlier starts would satisfy the checks below, so the log has to begin empty.
    QFile::remove(KeLog::DefaultFileName());
    testsupport::ScriptedMessageBox boxes;
    shell::InitialiseApplication();
    QString memo;
    {
        // The program ends when its windows and then its core are gone.
        TProgramCore core;
        shell::CreateProgramWindows(core);
        // A carriage return at the end is dropped and one inside the text is kept: "NSF?\r" is
        // logged as "NSF?", but "a\rb" stays as it is. The "50% %d" further down shows that the
        // text is not taken as a format string.
        Form1->DebugLog(QStringLiteral("NSF?\r"));
        Form1->DebugLog(QStringLiteral("a\rb"));
        // A name outside Windows-1252 stays intact in memo and file.
        Form1->DebugLog(QStringLiteral("Σωκράτης Łukasz 50% %d"));
        Form1->DatabaseError(QStringLiteral("TADOTable"), QStringLiteral("post failed"));
        // Copied now, because the memo goes with the debug window.
        memo = DebugForm->DebugMemo->toPlainText();
        shell::DestroyProgramWindows();
    }

    const QString log = readLog();
    EXPECT_TRUE(log.contains(QStringLiteral("\tLogfile opend: "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\tProgram:/"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\tOperating System: "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\tNSF?\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("\ta\rb\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("\tΣωκράτης Łukasz 50% %d\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("\tForm 1 Database Error: TADOTable post failed\n")));
    // Trimmed first, as the closing line ends with a line break of its own.
    EXPECT_TRUE(log.trimmed().endsWith(QStringLiteral("\tLogfile closed"))) << log.toStdString();

    EXPECT_TRUE(memo.contains(QStringLiteral("\tNSF?\n")));
    EXPECT_TRUE(memo.contains(QStringLiteral("\tΣωκράτης Łukasz 50% %d")));
}

// The counterpart of the lines logged through DebugLog, which reach both memo and file. The log is
// read while the core still exists, so the line must be in the file before the log is closed.
TEST(ProgramLog, EscapedExceptionIsWrittenToTheFileOnlyAndOnce)
{
    QFile::remove(KeLog::DefaultFileName());
    testsupport::ScriptedMessageBox boxes;
    shell::InitialiseApplication();
    TProgramCore core;
    shell::CreateProgramWindows(core);
    QTimer failing;
    failing.setSingleShot(true);
    QEventLoop loop;
    QObject::connect(&failing, &QTimer::timeout, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QObject::connect(&failing, &QTimer::timeout, [] { throw std::runtime_error("disk gone"); });
    failing.start(0);
    loop.exec();
    const QString memo = DebugForm->DebugMemo->toPlainText();
    shell::DestroyProgramWindows();

    const QString line = QStringLiteral("Exception occured: CatchAppException Qt QTimer disk gone");
    // Counted rather than searched for, so that a second report of the same exception fails the
    // test.
    EXPECT_EQ(readLog().count(line), 1);
    EXPECT_FALSE(memo.contains(line));
    EXPECT_TRUE(boxes.shown().empty());
}

} // namespace

namespace {

// The start-up's handling of the language file, run again on the living
// window as a change of language does.
class StartWithLanguage : public ProgramStart {
protected:
    // The global settings file names the language for every later start in
    // this process: each test begins and ends without one.
    void TearDown() override
    {
        // Must come before the base class's TearDown, which clears Form1, as the path is taken
        // from its core.
        if (Form1)
            QFile::remove(globalSettingsFileName(Form1->Core().CommonDocumentsDir));
        ProgramStart::TearDown();
    }

    // Each line holds its own index, counted from 0, so a text seen in a window tells which entry
    // it came from: 413 lines are "0" to "412".
    QString write(const QString& name, int lineCount)
    {
        QStringList lines;
        for (int i = 0; i < lineCount; ++i)
            lines << QString::number(i);
        const QString path = folder.filePath(name);
        language::WriteLanguageFile(path, lines);
        return path;
    }
    // Names the file in the global settings file and runs the start-up again.
    void restart(const QString& languageFile)
    {
        TIniFile ini(globalSettingsFileName(Form1->Core().CommonDocumentsDir));
        ini.WriteString(QStringLiteral("Files"), QStringLiteral("LanguageFileName"), languageFile);
        // The sender is the menu item, not the form, as when the operator picks another language
        // on a running program.
        Form1->FormCreate(Form1->LoadLanguage1);
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_EQ(Form1->LanguageFileName, languageFile);
    }

    QTemporaryDir folder;
};

TEST_F(StartWithLanguage, AFullFileTranslatesMenuStatusBarAndTexts)
{
    // 413 entries are just enough: the next test shows that 412 are refused.
    restart(write(QStringLiteral("numbers.lng"), 413));
    EXPECT_EQ(Form1->LoadLanguage1->text(), QStringLiteral("353"));
    EXPECT_EQ(Form1->StatusBar1->panelText(1), QStringLiteral("251"));
    EXPECT_EQ(Form1->Messages.at(86), QStringLiteral("86"));
    EXPECT_TRUE(Form1->windowTitle().startsWith(QStringLiteral("211 V")));
    // FormCreate has now run twice on the same window, so a version appended to the old title
    // instead of a fresh one would appear twice.
    EXPECT_EQ(Form1->windowTitle().count(QStringLiteral(" V")), 1);
    EXPECT_TRUE(boxes.shown().empty());

    // Back to no language file: the texts are English again.
    restart(QString());
    EXPECT_EQ(Form1->Messages.at(86), QStringLiteral("Wrong language file, it was not completely loaded"));
}

TEST_F(StartWithLanguage, AShortFileReportsEntry86AndChangesNothing)
{
    boxes.expect(platform::IDOK);
    // The file name is kept even though the texts are refused; restart() asserts that.
    restart(write(QStringLiteral("short.lng"), 412));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Wrong language file, it was not completely loaded"));
    EXPECT_EQ(Form1->LoadLanguage1->text(), QStringLiteral("Load &Language"));
    // Entry 0 of the file would be "0". The English text shows that nothing was taken over, not
    // even the entries that are there.
    EXPECT_EQ(Form1->Messages.at(0), QStringLiteral("automatic"));
    EXPECT_EQ(Form1->windowTitle().count(QStringLiteral(" V")), 1);
}

TEST_F(StartWithLanguage, AFileThatHoldsNoTextsIsRefusedOnceAndTheTextsStay)
{
    const QString path = folder.filePath(QStringLiteral("unmarked.lng"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QString text = QStringLiteral("0\r\n1\r\n");
        // Six characters make twelve bytes, written without a leading mark to tell the reader the
        // encoding.
        file.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2); // UTF-16 without its mark
    }
    // Done by hand instead of through restart(), which asserts that the file name is kept, while
    // here it has to end up empty.
    TIniFile ini(globalSettingsFileName(Form1->Core().CommonDocumentsDir));
    ini.WriteString(QStringLiteral("Files"), QStringLiteral("LanguageFileName"), path);
    boxes.expect(platform::IDOK);
    Form1->FormCreate(Form1->LoadLanguage1);

    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("Error loading language file ")));
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("UTF-16 without a byte-order mark")));
    EXPECT_EQ(Form1->LoadLanguage1->text(), QStringLiteral("Load &Language"));
    EXPECT_EQ(Form1->Messages.at(0), QStringLiteral("automatic"));
    EXPECT_TRUE(Form1->LanguageFileName.isEmpty()) << "the other windows keep their texts without a word";
}

TEST_F(StartWithLanguage, AMissingFileReportsEntries84And85)
{
    boxes.expect(platform::IDOK);
    // A missing file, unlike an unreadable one, leaves its name in LanguageFileName, as restart()
    // checks.
    restart(folder.filePath(QStringLiteral("missing.lng")));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Could not load language file"));
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Error loading language file"));
}

} // namespace

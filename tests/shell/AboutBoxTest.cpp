/*
 * The about box is tested first by itself and then through the main window's menu, along with the
 * check for updates. Clicks on its addresses lead to the shell service, the archive callback or a
 * message box, and all three are recorded instead of reaching the desktop. In the main window
 * tests a small shell script plays the updater, so its exit status and running time can be chosen.
 * A modal box blocks its caller, so the action that closes it is queued before it opens.
 */
#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "platform/ShellOpen.h"
#include "shell/AboutUnit.h"
#include "shell/HandTimerInfo.h"
#include "shell/Unit1.h"
#include "shell/UpdateCheck.h"
#include "tests/support/NumberedLanguageFile.h"
#include "tests/support/Patience.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TestMainWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The object installs itself as the process-wide shell service while it lives and removes itself
// at the end, so only one may exist at a time.
class RecordingShellOpen final : public platform::ShellOpenService {
public:
    RecordingShellOpen() { platform::setShellOpenService(this); }
    ~RecordingShellOpen() override { platform::setShellOpenService(nullptr); }
    bool open(const QString& target) override
    {
        // The target is recorded before the answer is given, so failed attempts are counted too.
        opened << target;
        return answer;
    }
    QStringList opened;
    // Set to false, it plays a desktop that cannot open the target.
    bool answer = true;
};

class FakeHandTimer final : public THandTimerInfo {
public:
    explicit FakeHandTimer(int program)
        : program_(program)
    {
    }
    int ProgramNumber() const override { return program_; }
    QString ProgramVersion() const override { return QStringLiteral("2.07"); }

private:
    int program_;
};

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // A failed ASSERT leaves only this helper; the calling test goes on. The file is closed, and
    // so flushed, when the function returns.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The about box on a settings store, documents folder and log of their own,
// with the desktop's open action and the file manager recorded.
class AboutBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store must point to the temporary folder before anything below writes to it.
        TRegTools::SetStoreFileName(root.filePath("Tarvelon.reg"));
        QDir(root.path()).mkpath("documents/Tarvelon");
        TRegTools store;
        store.SetCommonDocumentsDir(root.filePath("documents"));
        store.WriteInteger(kSettingsKey, kTimingComPort, 0);
        writeFile(root.filePath("DebugFileTarvelon.log"), "log\n");
        // The creation handler runs before the log name and the callbacks are set, so the test's
        // values are the last ones assigned.
        about.FormCreate(&about, QString());
        about.LogFileName = root.filePath("DebugFileTarvelon.log");
        about.Log = [this](const QString& line) { log << line; };
        about.ShowArchive = [this](const QString& path) { shown << path; };
    }
    void TearDown() override { TRegTools::SetStoreFileName(QString()); }

    // A language file whose every line holds its own number.
    QString numberedFile(int lines) { return testsupport::writeNumberedLanguageFile(root.path(), lines); }

    // Members are destroyed in reverse order: the box goes before the shell service and the
    // scripted boxes, and the folder goes last.
    QTemporaryDir root;
    testsupport::ScriptedMessageBox boxes;
    RecordingShellOpen shell;
    TAboutForm about;
    QStringList log;
    QStringList shown;
};

TEST_F(AboutBox, AClickOnTheAddressPacksTheArchiveShowsItAndOpensOneEscapedMail)
{
    about.SWVL->setText("Orsk Tarvelon V1.0.0.0");
    about.HWTL->setText("Quib Pelago");
    // The "&" would end the mail body early if it were put into the address unescaped.
    about.HWVL->setText("Version 2.07 & up");

    QTest::mouseClick(about.BugreportsL, Qt::LeftButton);

    const QString archive = root.filePath("documents/Tarvelon/DebugInfoTarvelon.zip");
    EXPECT_TRUE(QFile::exists(archive));
    EXPECT_EQ(shown, QStringList{archive});
    ASSERT_EQ(shell.opened.size(), 1);
    // Strict parsing rejects an address with characters that should have been escaped.
    const QUrl mail(shell.opened[0], QUrl::StrictMode);
    ASSERT_TRUE(mail.isValid()) << shell.opened[0].toStdString();
    EXPECT_EQ(mail.path(), QStringLiteral("support@orsk-timing.example"));
    const QUrlQuery query(mail);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Bugreport Orsk Tarvelon V1.0.0.0");
    // The body is split after decoding, so the line breaks must have survived as CR LF pairs.
    const QStringList body = query.queryItemValue("body", QUrl::FullyDecoded).split("\r\n");
    ASSERT_EQ(body.size(), 5);
    EXPECT_TRUE(body[0].startsWith("I use operating System:"));
    EXPECT_EQ(body[2], "Device used:Quib Pelago");
    EXPECT_EQ(body[3], "Device program version:Version 2.07 & up");
    EXPECT_EQ(body[4], "Please attach this support file: " + archive);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(AboutBox, AnExportThatCannotBeWrittenShowsMessage9AndOpensNoMail)
{
    // A folder with the name of the export file keeps that file from being opened for writing.
    QDir(root.path()).mkpath("settings.reg");
    boxes.expect(platform::IDOK);

    about.BugreportsLClick(about.BugreportsL);

    EXPECT_EQ(boxes.texts(), QStringList{about.Messages[9]});
    // The handler must stop at the failed export, before the archive is shown or a mail is opened.
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(AboutBox, LinksThatCannotOpenNameTheirAddress)
{
    shell.answer = false;
    boxes.expect(platform::IDOK);
    QTest::mouseClick(about.OrskPicture, Qt::LeftButton);
    boxes.expect(platform::IDOK);
    QTest::mouseClick(about.Bugreports, Qt::RightButton);
    QTest::mouseClick(about.Bugreports, Qt::LeftButton); // only the right button opens the support page

    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(boxes.shown()[0].text.contains("https://www.orsk-timing.example/"));
    EXPECT_EQ(boxes.shown()[0].caption, "Error");
    EXPECT_TRUE(boxes.shown()[0].flags & platform::MB_ICONERROR);
    EXPECT_TRUE(boxes.shown()[1].text.contains("https://www.orsk-timing.example/support/"));
    // Two attempts are recorded although both failed, and the left click on the support label
    // added none.
    EXPECT_EQ(shell.opened.size(), 2);
}

TEST_F(AboutBox, EnterIsOkAndEscapeOrCtrlBreakIsCancel)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int result;
    };
    for (const Case& c : std::vector<Case>{{Qt::Key_Return, Qt::NoModifier, QDialog::Accepted},
                                           {Qt::Key_Escape, Qt::NoModifier, QDialog::Rejected},
                                           {Qt::Key_Pause, Qt::ControlModifier, QDialog::Rejected}}) {
        // exec() blocks, so the key press is queued first and arrives once the box runs its own
        // event loop. It goes to a label, which passes the key on to the dialog.
        QTimer::singleShot(0, &about, [&] { QTest::keyClick(about.SWVL, Qt::Key(c.key), c.modifiers); });
        EXPECT_EQ(about.exec(), c.result) << c.key;
    }
}

TEST_F(AboutBox, TextsComeFromTheirLinesAndAShortFileIsReported)
{
    // 649 lines hold the numbers 0 to 648, and 648 is the last one checked here.
    about.FormCreate(&about, numberedFile(649));
    EXPECT_EQ(about.Messages[0], "614");
    EXPECT_EQ(about.Messages[9], "623");
    EXPECT_EQ(about.windowTitle(), "627");
    EXPECT_EQ(about.OrskPicture->toolTip(), "628");
    EXPECT_EQ(about.SWVersionL->text(), "633");
    EXPECT_EQ(about.OKB->text(), "647");
    EXPECT_EQ(about.OKB->toolTip(), "648");

    boxes.expect(platform::IDOK);
    about.FormCreate(&about, numberedFile(640));
    EXPECT_EQ(boxes.texts(), QStringList{"Wrong language File, not completely loaded"});
    EXPECT_EQ(about.Messages[0], "I use operating System:");
}

TEST_F(AboutBox, ScreenshotOfTheBox)
{
    about.SWVL->setText("Orsk Tarvelon V1.0.0.0");
    about.HWTL->setText("Quib Pelago");
    about.HWVL->setText("Version 2.07");
    about.show();
    // Pending events are handled so that the layout is done before any width is measured.
    QCoreApplication::processEvents();
    for (QLabel* label : {about.SWVersionL, about.SWVL, about.HWTL, about.HWVL, about.BugreportsL, about.StartTeamViewerL})
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
    about.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("about-box.png"));
}

// The main window's About item and its update checks.
class MainWindowAbout : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store is redirected before the main window is created, so the window cannot touch
        // another one.
        TRegTools::SetStoreFileName(root.filePath("Tarvelon.reg"));
        form = std::make_unique<testsupport::TestMainWindow>();
        form->DebugLogFile.Open(root.filePath("log.txt"));
        form->Settings.TimingComPort = 0;
        // The main window reaches the box through this global pointer; the fixture keeps the
        // ownership.
        AboutForm = &about;
    }
    void TearDown() override
    {
        // The pointer is cleared and the window destroyed while the box and the temporary folder
        // still exist.
        AboutForm = nullptr;
        form.reset();
        TRegTools::SetStoreFileName(QString());
    }

    // Runs About1Click and closes the box once it shows.
    void showAbout(const THandTimerInfo* timer)
    {
        // The closing is queued first, because the trigger below returns only after the box has
        // been closed.
        QTimer::singleShot(0, &about, [this] { about.reject(); });
        // Only the pointer is handed over, so the timer must live until the box is closed.
        form->HandTimerInfo = timer;
        form->About1->trigger();
    }

    QString writeUpdater(int exitStatus, double seconds)
    {
        const QString path = root.filePath(QLatin1String(TUpdateCheck::kUpdaterFileName));
        // For status 0 and 0.5 seconds the script sleeps 0.5 and exits with 0.
        writeFile(path, QStringLiteral("#!/bin/sh\nsleep %1\nexit %2\n").arg(seconds).arg(exitStatus).toUtf8());
        // Without the execute permission the script could not be started as a program.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    }
    // Waits, with the event loop running, until the check has ended.
    void waitForCheck()
    {
        testsupport::eventually([this] { return !form->UpdateChecker().Running(); });
        // Events still queued when the check ends are delivered before the test looks at boxes and
        // log.
        QCoreApplication::processEvents();
    }
    QString logText()
    {
        QFile file(root.filePath("log.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir root;
    testsupport::ScriptedMessageBox boxes;
    TAboutForm about;
    std::unique_ptr<TForm1> form;
};

TEST_F(MainWindowAbout, TheHandTimerNamesItsProgramWhileNoConsolePortIsOpen)
{
    struct Case {
        int program; // 0: no timer program
        int timingPort;
        QString type;
        QString version;
    };
    // The texts start with a marker that no case expects, so each label has to be overwritten.
    about.HWTL->setText("from the handshake");
    about.HWVL->setText("from the handshake");
    // 16 is a program with a name and 7 one without. In the last case a timer is present, but port
    // 3 takes precedence and the timer is ignored.
    for (const Case& c : std::vector<Case>{{16, 0, "Quib Pelago", "Version 2.07"},
                                           {7, 0, "Quib Unkown", "Version 2.07"},
                                           {0, 0, "No hardware detected", "No hardware connected!"},
                                           {16, 3, "No hardware detected", "No hardware connected!"}}) {
        // The optional keeps the timer alive for the whole round; without a program there is none
        // and a null pointer is passed.
        const std::optional<FakeHandTimer> timer =
            c.program ? std::optional<FakeHandTimer>(FakeHandTimer(c.program)) : std::nullopt;
        form->Settings.TimingComPort = c.timingPort;
        showAbout(timer ? &*timer : nullptr);
        EXPECT_EQ(about.HWTL->text(), c.type) << c.program << " " << c.timingPort;
        EXPECT_EQ(about.HWVL->text(), c.version) << c.program << " " << c.timingPort;
    }
    EXPECT_EQ(about.SWVL->text(), form->ProgramCaption);
}

// The box opens centred on the main window, wherever that stands.
TEST_F(MainWindowAbout, TheBoxOpensCentredOnTheMainWindow)
{
    for (const QRect& place : {QRect(40, 30, 1000, 700), QRect(300, 200, 640, 480)}) {
        form->setGeometry(place);
        form->show();
        QPoint centre;
        QTimer::singleShot(0, &about, [&] {
            // The position has to be taken while the box is open, since it is closed by the time
            // the trigger returns.
            centre = about.frameGeometry().center();
            about.reject();
        });
        form->About1->trigger();
        const QPoint off = centre - form->frameGeometry().center();
        // A few pixels are allowed for rounding and window frames.
        EXPECT_LE(off.manhattanLength(), 4) << place.x() << " " << off.x() << "," << off.y();
    }
}

TEST_F(MainWindowAbout, TheUpdaterExitCodeDecidesTheFailureBox)
{
    // An exit status has eight bits, so -99 arrives as 256 - 99 = 157. Only that status brings the
    // box; 158, which is -98, does not.
    for (const auto& [status, box] : std::vector<std::pair<int, bool>>{{157, true}, {158, false}, {0, false}}) {
        form->UpdateChecker().UpdaterPath = writeUpdater(status, 0);
        if (box)
            boxes.expect(platform::IDOK);
        form->CheckForUpdatesM->trigger();
        waitForCheck();
        // The boxes add up over the rounds, so the count stays at the one from the first status.
        EXPECT_EQ(boxes.texts().size(), 1) << status;
    }
    EXPECT_EQ(boxes.texts(), QStringList{"Softwarecheck failed: Check Internet connection"});
    EXPECT_TRUE(logText().contains("CheckForUpdatesMClick: Result of Softwarecheck: -99"));
}

TEST_F(MainWindowAbout, TheClockTicksWhileASlowUpdaterRunsAndASecondCheckStartsNothing)
{
    // Half a second leaves room for about 25 ticks of 20 ms; the test asks for only 5, so a slow
    // machine still passes.
    form->UpdateChecker().UpdaterPath = writeUpdater(0, 0.5);
    int ticks = 0;
    QObject::connect(form->TimeTimer, &QTimer::timeout, [&] { ++ticks; });
    form->TimeTimer->start(20);

    form->StartupCheckForUpdates();
    // The second request means something only if the first check is still running at this point.
    ASSERT_TRUE(form->UpdateChecker().Running());
    form->CheckForUpdatesM->trigger();
    waitForCheck();

    EXPECT_GE(ticks, 5);
    EXPECT_TRUE(logText().contains("CheckForUpdatesMClick: a check is still running"));
    // One result in the log shows that the second request started no updater.
    EXPECT_EQ(logText().count("Result of Softwarecheck: 0"), 1);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MainWindowAbout, WithoutAnUpdaterStartUpLogsAndTheMenuPointsToThePackageManager)
{
    form->UpdateChecker().UpdaterPath = root.filePath("missing-updater");
    form->StartupCheckForUpdates();
    // At start-up the missing updater goes only to the log, so the user is not interrupted.
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(logText().count("StartupCheckForUpdates: "), 1);

    boxes.expect(platform::IDOK);
    // The same situation asked for from the menu must give the user an answer.
    form->CheckForUpdatesM->trigger();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains("package manager"));
}

} // namespace

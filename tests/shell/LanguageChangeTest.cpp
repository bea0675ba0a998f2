/*
 * Runs the whole program on a small competition database and changes its language through the main
 * window's menu entry. The fixture prepares the settings store and the database before the windows
 * are created, and queued scripts answer the file dialog and the message boxes. The answers have
 * to be queued first, because the change runs to its end inside trigger(). In the numbered
 * language files each entry's text is its own index, so a caption of 353 shows which entry a
 * control took. One test runs the list of restart steps directly to make a step fail, and a
 * derived fixture adds a simulated console on the serial port.
 */
#include "boards/LumarControlUnit.h"
#include "database/ui/EditEventUnit.h"
#include "database/ui/EditRecordListsUnit.h"
#include "database/ui/EditTimesUnit.h"
#include "exchange/ExportLenexUnit.h"
#include "exchange/GenericEventScheduleImportUnit.h"
#include "exchange/GenericScoreboardStartlistImportUnit.h"
#include "exchange/WinGrodanImportUnit.h"
#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "lenex/ImportLenexUnit.h"
#include "language/EditorSections.h"
#include "language/LanguageLoaders.h"
#include "language/SettingsSections.h"
#include "platform/IniFile.h"
#include "results/ClassFormUnit.h"
#include "shell/AboutUnit.h"
#include "shell/Application.h"
#include "shell/GlobalSettingsFile.h"
#include "shell/LanguageChange.h"
#include "shell/ProgramEntry.h"
#include "shell/Unit1.h"
#include "tests/support/ConsoleSimulator.h"
#include "tests/support/NumberedLanguageFile.h"
#include "tests/support/Patience.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TemporaryCompetitionDb.h"
#include "tests/support/TimeRecordLines.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace {

const QString kWrongFile = QStringLiteral("Wrong Language File, not completely loaded");

// The whole program on a meet whose second heat was open last, shown as at
// its start.
class LanguageChange : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store is pointed into the test's own folder before the first TRegTools is created,
        // so the settings written below go there.
        TRegTools::SetStoreFileName(folder.filePath(QStringLiteral("Tarvelon.reg")));
        const int meet = file.AddMeet(QStringLiteral("Open"));
        const int session = file.AddSession(meet, 1);
        const int event = file.AddEvent(session, 1);
        file.AddHeat(event, 1);
        heat = file.AddHeat(event, 2);
        for (int lane = 1; lane <= 8; ++lane)
            file.AddLane(heat, lane);
        {
            TRegTools store;
            store.WriteString(kFilesKey, kUsedDatabase, file.path());
            // These are the ids the main window reopens from. They name the second heat, so
            // reopening the first one by mistake would fail the check on CurrentHeatID.
            const std::pair<const QString&, int> last[] = {
                {kLastMeetID, meet}, {kLastSessionID, session}, {kLastEventID, event}, {kLastHeatID, heat}};
            for (const auto& [name, id] : last)
                store.WriteInteger(kSettingsKey, name, id);
            // Derived fixtures add their settings here, while the store is open and before any
            // window reads it.
            BeforeStart(store);
        }
        shell::InitialiseApplication();
        shell::CreateProgramWindows(core);
        Form1->FormShow(Form1);
        ASSERT_TRUE(Form1->Database && Form1->Database->isOpen());
        ASSERT_EQ(Form1->CurrentHeatID, heat);
        // A box during the start would also shift the counts and indexes that the tests use on
        // boxes.shown().
        ASSERT_TRUE(boxes.shown().empty()) << boxes.texts().join('\n').toStdString();
    }
    void TearDown() override
    {
        // The settings file lies under the program's documents folder, not in the temporary one,
        // so it would outlast the test. Another test expects that it does not exist at its start.
        QFile::remove(iniPath());
        // The windows go while the store still points into the test folder, so anything they save
        // on closing lands there.
        shell::DestroyProgramWindows();
        TRegTools::SetStoreFileName(QString());
    }
    virtual void BeforeStart(TRegTools&) {}

    QString iniPath() const { return globalSettingsFileName(core.CommonDocumentsDir); }
    QString storedLanguage() const
    {
        // Reads through a fresh TIniFile, so the tests see what is on disk and not what the
        // program holds in memory.
        return TIniFile(iniPath()).ReadString(QStringLiteral("Files"), QStringLiteral("LanguageFileName"), QString());
    }
    // The entries run from 0 to lines - 1: 1801 lines end with entry 1800, 1000 lines with entry
    // 999.
    QString numbered(int lines) { return testsupport::writeNumberedLanguageFile(folder.path(), lines); }

    // Chooses the file in the menu's dialog and answers the close question.
    void change(const QString& languageFile, int answer = platform::IDYES)
    {
        // Both answers are queued before the trigger, which returns when the change is finished or
        // given up.
        dialogs.expect(languageFile);
        boxes.expect(answer);
        Form1->LoadLanguage1->trigger();
    }

    // The timers of the main window that run now.
    static QStringList runningTimers()
    {
        QStringList running;
        for (const QTimer* timer : Form1->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
            if (timer->isActive())
                running << timer->objectName();
        // This timer is asked for through the form's own pointer, in addition to the direct
        // children searched above.
        if (Form1->EndHeatBClickDelayTimer->isActive())
            running << QStringLiteral("EndHeatBClickDelayTimer");
        return running;
    }

    // Members are destroyed in reverse order, so the folder with the settings store and the
    // language files outlives everything declared after it.
    QTemporaryDir folder;
    testsupport::TemporaryCompetitionDb file;
    testsupport::ScriptedMessageBox boxes;
    testsupport::ScriptedFileDialogs dialogs;
    TProgramCore core;
    int heat = 0;
};

TEST_F(LanguageChange, EveryWindowTakesTheNewFileAndTheHeatIsOpenAgain)
{
    // Taken before the change, because these three titles are compared with themselves afterwards
    // and not with an entry number.
    const QString recordListsTitle = EditRecordListsForm->windowTitle();
    const QString scheduleTitle = GenericEventScheduleImportForm->windowTitle();
    const QString scoreboardTitle = GenericScoreboardStartlistImportForm->windowTitle();
    const QString path = numbered(1801);

    change(path);

    // The close question is the only box, and it still has its English text because it is asked
    // before the new file is loaded.
    ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("Do you really want to close the application?")});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Form1->LoadLanguage1->text(), QStringLiteral("353"));
    EXPECT_EQ(AboutForm->windowTitle(), QStringLiteral("627"));
    EXPECT_EQ(ExportLenForm->CancelB->text(), QStringLiteral("1333"));
    EXPECT_EQ(ClassForm->windowTitle(), QStringLiteral("1781"));
    EXPECT_EQ(WinGrodanImportForm->ImportFile->statusTip(), QStringLiteral("1759"));
    // These three keep their texts until the next start.
    EXPECT_EQ(EditRecordListsForm->windowTitle(), recordListsTitle);
    EXPECT_EQ(GenericEventScheduleImportForm->windowTitle(), scheduleTitle);
    EXPECT_EQ(GenericScoreboardStartlistImportForm->windowTitle(), scoreboardTitle);

    // Stored for the next start, with the English help file beside it.
    EXPECT_EQ(storedLanguage(), path);
    EXPECT_EQ(TApplication::HelpFile, folder.filePath(QStringLiteral("Tarvelon-BE.chm")));
    EXPECT_EQ(core.LanguageFileName, path);

    // The heat is open again and the window runs: a time record reaches the
    // new lane panels, race control and the database.
    ASSERT_TRUE(Form1->Database && Form1->Database->isOpen());
    EXPECT_EQ(Form1->CurrentHeatID, heat);
    EXPECT_TRUE(Form1->TimeTimer->isActive());
    EXPECT_TRUE(EditTimes->OnTimeChanged);
    // The link is set to operational by hand, as this fixture has no console. Then a start at
    // 360000000 and a touch on lane 1 at 360300000 are fed in as received lines.
    Form1->SetComState(TComState::Operational);
    Form1->ComOXELStringReceived(nullptr, testsupport::timeRecordLine(0, 0, 'E', 0, true, 360000000) + '\r');
    Form1->ComOXELStringReceived(nullptr, testsupport::timeRecordLine(1, 0, 'T', 1, true, 360300000) + '\r');
    EXPECT_EQ(Form1->ControllerState, TControllerState::RunningHeat);
    EXPECT_TRUE(file.Column(QStringLiteral("SELECT DayTime FROM Times")).contains(QStringLiteral("360300000")));
    // Still only the close question: neither the rebuild nor the two time records raised another
    // box.
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(LanguageChange, CancelMissingFileAndNoLeaveTheWindowsAsTheyAre)
{
    // Cancelled: nothing written, nothing shown.
    dialogs.expect(QString());
    Form1->LoadLanguage1->trigger();
    EXPECT_TRUE(boxes.shown().empty());
    // The file's absence is the proof that nothing was stored, which holds only because no earlier
    // step of this test writes it.
    EXPECT_FALSE(QFile::exists(iniPath()));

    // A typed name that does not exist: entries 84 and 85, nothing written.
    dialogs.expect(folder.filePath(QStringLiteral("missing.lng")));
    boxes.expect(platform::IDOK);
    Form1->LoadLanguage1->trigger();
    // The list of shown boxes grows over the whole test: one for the missing file here, then two
    // more for the refused restart below.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Could not load language file"));
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Error loading language file"));
    EXPECT_FALSE(QFile::exists(iniPath()));

    // No to the close question: stored for the next start, entries 82 and 83.
    const QString path = numbered(1801);
    boxes.expect(platform::IDOK);
    change(path, platform::IDNO);
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown()[2].text, QStringLiteral("Please restart program to load the language file"));
    EXPECT_EQ(boxes.shown()[2].caption, QStringLiteral("Restart program"));
    // The choice is stored although the windows keep their English texts, so the two are checked
    // separately.
    EXPECT_EQ(storedLanguage(), path);
    EXPECT_EQ(Form1->LoadLanguage1->text(), QStringLiteral("Load &Language"));
    EXPECT_TRUE(Form1->Database && Form1->Database->isOpen());
    EXPECT_EQ(Form1->CurrentHeatID, heat);
}

TEST_F(LanguageChange, ALanguageThatCannotBeStoredIsShownAndNotTakenUp)
{
    // A file where the settings file's folder should be.
    QDir(core.CommonDocumentsDir).mkpath(QStringLiteral("."));
    // An existing folder is moved aside and not deleted, so its contents can be put back. If there
    // is none, the rename fails without effect.
    QDir(core.CommonDocumentsDir).rename(QStringLiteral("Tarvelon"), QStringLiteral("Tarvelon.away"));
    {
        // The inner block closes the file at its end but leaves it on disk, where it blocks the
        // folder during the trigger.
        QFile blocker(core.CommonDocumentsDir + QStringLiteral("/Tarvelon"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    dialogs.expect(numbered(1801));
    boxes.expect(platform::IDOK);
    Form1->LoadLanguage1->trigger();

    // Cleared up before the first assertion, because a failing ASSERT leaves the test at once and
    // would leave the folder renamed.
    QFile::remove(core.CommonDocumentsDir + QStringLiteral("/Tarvelon"));
    QDir(core.CommonDocumentsDir).rename(QStringLiteral("Tarvelon.away"), QStringLiteral("Tarvelon"));
    // One box means that the close question was never asked: a failed store ends the change before
    // any window is touched.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("Could not store the language file in ")));
    EXPECT_EQ(Form1->LoadLanguage1->text(), QStringLiteral("Load &Language"));
    EXPECT_TRUE(core.LanguageFileName.isEmpty());
    EXPECT_TRUE(Form1->Database->isOpen());
}

// Three changes in a row build the same windows: nothing is added twice,
// nothing is left over.
TEST_F(LanguageChange, ThreeChangesLeaveEveryWindowAsLarge)
{
    const auto counts = [] {
        // Objects released with deleteLater() stay alive until their event is delivered. Without
        // this line the old windows could still be counted beside the new ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::map<QString, qsizetype> sizes;
        sizes[QStringLiteral("all widgets")] = QApplication::allWidgets().size();
        for (const QWidget* window : QApplication::topLevelWidgets())
            if (!window->objectName().isEmpty())
                sizes[window->objectName()] = window->findChildren<QObject*>().size();
        // Combo box items are not child objects, so a list that is filled twice would not show in
        // the counts above.
        sizes[QStringLiteral("StrokeCB items")] = EditEvent->StrokeCB->count();
        sizes[QStringLiteral("AddressCB items")] = LumarControl->AddressCB->count();
        return sizes;
    };
    const auto before = counts();
    // Fixes the starting sizes as well, since the comparison below proves only that they do not
    // change.
    EXPECT_EQ(before.at(QStringLiteral("StrokeCB items")), 10);
    EXPECT_EQ(before.at(QStringLiteral("AddressCB items")), 34);

    const QString numberedFile = numbered(1801);
    // The English file is expected beside the test executable.
    const QString english = QCoreApplication::applicationDirPath() + QStringLiteral("/English.lng");
    ASSERT_TRUE(QFile::exists(english));
    // Going to English and back covers a change in both directions, and ending on the numbered
    // file is why the menu entry reads 353 below.
    for (const QString& path : {numberedFile, english, numberedFile}) {
        change(path);
        EXPECT_EQ(counts(), before) << path.toStdString();
    }
    EXPECT_EQ(Form1->LoadLanguage1->text(), QStringLiteral("353"));
    EXPECT_EQ(boxes.shown().size(), 3u);
}

// A file that ends at line 999: the windows whose section lies past its end
// report it, each with its own box, while no timer of the main window runs.
TEST_F(LanguageChange, AShortFileIsReportedByEachWindowPastItsEnd)
{
    // The Lenex import window writes it into its error list instead.
    const language::Section* rebuiltPastTheEnd[] = {
        &language::EditTimesSection(),       &language::EditRelayTeamSection(),
        &language::WinGrodanImportFormSection(), &language::EditAddHeatsSection(),
        &language::ExportLenFormSection(),   &language::NetworkSettingsFormSection(),
        &language::EditAgeGroupSection(),    &language::EditMeetSection(),
        &language::EditEventSection(),       &language::SyncFormSection(),
        &language::LumarControlSection(),    &language::ClassFormSection(),
    };
    QStringList timersWhileShown;
    // change() is not used here because it triggers at once, and the answers for the windows' own
    // boxes have to be queued first.
    dialogs.expect(numbered(1000));
    boxes.expect(platform::IDYES);
    for (const language::Section* section : rebuiltPastTheEnd) {
        // Guards the list itself: a section that fitted into 1000 entries would raise no box and
        // leave an answer unused.
        EXPECT_GT(section->needs(), 1000);
        // The callback runs while the box is up, which is the only moment when a timer still
        // running could be caught.
        boxes.expect(platform::IDOK, [&timersWhileShown] { timersWhileShown << runningTimers(); });
    }
    Form1->LoadLanguage1->trigger();

    EXPECT_EQ(boxes.pendingAnswers(), 0);
    // One close question and twelve reports make 13 boxes; the loop starts at 1 to pass over the
    // question.
    ASSERT_EQ(boxes.shown().size(), 1 + std::size(rebuiltPastTheEnd));
    for (size_t i = 1; i < boxes.shown().size(); ++i)
        EXPECT_EQ(boxes.shown()[i].text, kWrongFile);
    EXPECT_TRUE(ImportLenForm->ErrorMemo->toPlainText().contains(kWrongFile));
    EXPECT_TRUE(timersWhileShown.isEmpty()) << timersWhileShown.join(' ').toStdString();
    // The windows whose sections fit are translated.
    EXPECT_EQ(Form1->LoadLanguage1->text(), QStringLiteral("353"));
    EXPECT_EQ(AboutForm->windowTitle(), QStringLiteral("627"));
    EXPECT_TRUE(Form1->TimeTimer->isActive());
}

// A step of the rebuild that fails ends it: logged, shown, the cursor back,
// and nothing after it runs.
TEST_F(LanguageChange, AFailureInTheRebuildIsLoggedAndShown)
{
    std::vector<shell::TRestartStep> steps = shell::LanguageRestartSteps(*Form1, Form1->LoadLanguage1);
    // Pins the position at which the failing step goes in. At index 3 it comes directly after
    // FormDestroy, so the old window's resources are gone and nothing has been rebuilt.
    ASSERT_EQ(steps[2].name, QStringLiteral("TForm1::FormDestroy"));
    steps.insert(steps.begin() + 3, {QStringLiteral("failing"), [] { throw AppException(QStringLiteral("disk gone")); }});
    bool ranAfter = false;
    steps.push_back({QStringLiteral("after"), [&ranAfter] { ranAfter = true; }});
    QStringList log;
    // Checked from inside the box, because the wait cursor has to be gone before the user is asked
    // to answer, not just at the end.
    boxes.expect(platform::IDOK, [] { EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr); });

    EXPECT_FALSE(shell::RunLanguageRestart(steps, [&log](const QString& line) { log << line; }));

    EXPECT_EQ(log, QStringList{QStringLiteral("Could not load languagedisk gone")});
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Could not load languagedisk gone"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(ranAfter);
    // FormDestroy had released the database, and the steps that would open it again come after the
    // failure.
    EXPECT_EQ(Form1->Database, nullptr);
    EXPECT_TRUE(runningTimers().isEmpty()) << runningTimers().join(' ').toStdString();
}

// The same program with a console on its port.
class LanguageChangeWithConsole : public LanguageChange {
protected:
    // Called from SetUp before the windows are created, so the main window finds the port when it
    // starts. The console is already there, since fixture members are constructed before SetUp
    // runs.
    void BeforeStart(TRegTools& store) override
    {
        // Both lines have to name the same port: the first ties port 1 to the simulator, the
        // second tells the program to use it.
        console.mapToPort(store, 1);
        store.WriteInteger(kSettingsKey, kTimingComPort, 1);
    }
    bool waitForPeer()
    {
        return testsupport::eventually([this] { return console.peerOpen(); });
    }

    // Destroyed after TearDown has closed the windows, so the program's end of the port goes
    // first.
    testsupport::ConsoleSimulator console;
};

TEST_F(LanguageChangeWithConsole, WhileAHeatRunsNothingIsClosed)
{
    // The port has to be open before the trigger, or the later check that it is still open would
    // prove nothing.
    ASSERT_TRUE(waitForPeer());
    // Set directly, so no time records are needed to bring race control into a running heat.
    Form1->ControllerState = TControllerState::RunningHeat;
    const QString path = numbered(1801);
    dialogs.expect(path);
    // Only the restart notice is answered. With a heat running the close question is skipped, so
    // change() with its extra answer would not fit.
    boxes.expect(platform::IDOK);

    Form1->LoadLanguage1->trigger();

    ASSERT_EQ(boxes.shown().size(), 1u) << "no close question";
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Please restart program to load the language file"));
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Restart program"));
    EXPECT_EQ(storedLanguage(), path);
    // The port, the controller, the database and the race state are checked one by one, because a
    // rebuild would have closed or reset them.
    EXPECT_TRUE(console.peerOpen());
    EXPECT_NE(Form1->LinkController, nullptr);
    EXPECT_TRUE(Form1->Database && Form1->Database->isOpen());
    EXPECT_EQ(Form1->ControllerState, TControllerState::RunningHeat);
    EXPECT_EQ(Form1->LoadLanguage1->text(), QStringLiteral("Load &Language"));
}

} // namespace

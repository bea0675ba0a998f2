/*
 * Starts the main window on prepared settings stores and checks the part of the start-up that runs
 * on show: opening the database used last or asking for one, returning to the last heat, and
 * reporting on the display library. A test fills the store and scripts its boxes and dialogs
 * first, then calls start, which runs FormCreate and show. The results are read from the window,
 * from the store and from the log collected in the debug window. After a failure the tests also
 * check that the start went on, with handlers attached or timers running.
 */
#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "platform/LocaleService.h"
#include "race/LaneUnit.h"
#include "shell/DebugUnit.h"
#include "shell/Unit1.h"
#include "boards/DisplayLibraryDriver.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TemporaryCompetitionDb.h"
#include "tests/support/TestMainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

// Readable failures for texts and lists of log lines.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
// Both overloads stand outside the unnamed namespace, because the test framework finds PrintTo
// through the namespace of the printed type, and Qt's classes live in the global one.
static void PrintTo(const QStringList& lines, std::ostream* os)
{
    *os << '[' << lines.join(QStringLiteral("; ")).toStdString() << ']';
}

namespace {

using testsupport::ScriptedFileDialogs;

// A program start on a settings store of its own: the window is created, runs
// its first stage and is shown, which runs the second. The debug window
// collects the log.
class MainWindowShow : public ::testing::Test {
protected:
    // No window is created here, so that a test can first write its settings. The debug window
    // exists from the beginning because the start-up logs into it.
    void SetUp() override
    {
        TRegTools::SetStoreFileName(folder.filePath("Tarvelon.reg"));
        debugWindow = std::make_unique<TDebugForm>();
        DebugForm = debugWindow.get();
    }
    // The window is closed first, while its store and the debug window are still there. The
    // separators are global and one test changes them, so they are reset for the next.
    void TearDown() override
    {
        stop();
        platform::resetLocaleSeparators();
        DebugForm = nullptr;
        debugWindow.reset();
        TRegTools::SetStoreFileName(QString());
    }

    // May be called several times in a test: a window still open is closed first, and the log is
    // cleared after that, so it holds the new start alone. The reference returned is dead after
    // the next stop or start.
    TForm1& start()
    {
        stop();
        debugWindow->DebugMemo->clear();
        form = std::make_unique<testsupport::TestMainWindow>();
        form->FormCreate(form.get());
        form->show();
        return *form;
    }
    // Does nothing without a window, so TearDown can call it after a test that has already
    // stopped. FormClose and FormDestroy have to run before the object is deleted.
    void stop()
    {
        if (!form)
            return;
        form->FormClose(form.get());
        form->FormDestroy(form.get());
        form.reset();
    }

    // The type of the value picks the key: a text goes under the files key, a number under the
    // settings key. A number under the files key therefore needs TRegTools directly.
    void store(const QString& name, const QString& value) { TRegTools().WriteString(kFilesKey, name, value); }
    void store(const QString& name, int value) { TRegTools().WriteInteger(kSettingsKey, name, value); }
    QString usedDatabase() { return TRegTools().ReadString(kFilesKey, kUsedDatabase, QString()); }

    // The logged lines without their time of day.
    QStringList log() const
    {
        QStringList lines;
        for (const QString& line : debugWindow->DebugMemo->toPlainText().split(QLatin1Char('\n')))
            lines << line.section(QLatin1Char('\t'), 1);
        return lines;
    }
    // Keeps repeated lines, so comparing the result with a list of one line also proves that the
    // line was logged once.
    QStringList logStartingWith(const QString& prefix) const
    {
        QStringList lines;
        for (const QString& line : log())
            if (line.startsWith(prefix))
                lines << line;
        return lines;
    }

    // True when all five data sources have their change handler. It is asked after failed opens as
    // well, since the handlers must be in place however the opening ended.
    bool navigationAttached() const
    {
        const CompetitionDatabase& database = *form->Database;
        return database.MeetDataSource.onDataChange && database.SessionDataSource.onDataChange
            && database.EventDataSource.onDataChange && database.HeatDataSource.onDataChange
            && database.LanesDataSource.onDataChange;
    }

    QTemporaryDir folder;
    testsupport::ScriptedMessageBox boxes;
    ScriptedFileDialogs dialogs;
    std::unique_ptr<TDebugForm> debugWindow;
    std::unique_ptr<TForm1> form;
};

// Two meets; the second has one session with two events, the second event
// three heats, each with two lanes.
struct MeetsFile {
    testsupport::TemporaryCompetitionDb f;
    int alpha, beta, alphaSession, betaSession, alphaEvent, betaEvent1, betaEvent2, alphaHeat;
    std::array<int, 3> betaHeats{};
    MeetsFile()
    {
        alpha = f.AddMeet("Alpha", "NOR", "2026-01-01");
        beta = f.AddMeet("Beta", "SWE", "2026-02-01");
        alphaSession = f.AddSession(alpha, 1, "Morning");
        betaSession = f.AddSession(beta, 1, "Evening");
        alphaEvent = f.AddEvent(alphaSession, 1, 100, 1, "100m Free");
        betaEvent1 = f.AddEvent(betaSession, 1, 50, 1, "50m Back", "F", "BACK");
        betaEvent2 = f.AddEvent(betaSession, 2, 200, 1, "200m Free", "M");
        alphaHeat = f.AddHeat(alphaEvent, 1);
        // This heat gets no lanes and its number is not kept; it is there so that the first event
        // of Beta is not empty.
        f.AddHeat(betaEvent1, 1);
        for (int i = 0; i < 3; ++i)
            betaHeats[static_cast<size_t>(i)] = f.AddHeat(betaEvent2, i + 1);
        for (int heat : {alphaHeat, betaHeats[0], betaHeats[1], betaHeats[2]})
            for (int lane = 1; lane <= 2; ++lane)
                f.AddLane(heat, lane);
    }
};

// Qt emits activated when a user chooses an entry, not when the index is set by code, so the
// signal is sent by hand. A failing ASSERT leaves this helper but not the test that called it.
void pick(QComboBox* box, int position)
{
    ASSERT_LT(position, box->count());
    box->setCurrentIndex(position);
    emit box->activated(position);
}

TEST_F(MainWindowShow, WithoutAStoredDatabaseTheNewDatabaseDialogOpensWithoutAName)
{
    dialogs.expect(folder.filePath("First"));
    TForm1& window = start();

    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, ScriptedFileDialogs::Kind::Save);
    // The dialog starts in an existing folder and not at a file, which shows that no name was
    // proposed.
    EXPECT_TRUE(QFileInfo(dialogs.shown()[0].start).isDir()) << dialogs.shown()[0].start.toStdString();
    EXPECT_EQ(logStartingWith("Try to open Database:"), QStringList{"Try to open Database:"});
    // The name was given as First, without an ending; .tdb is added and the full path is stored as
    // the database used last.
    EXPECT_EQ(window.Database->fileName(), QFileInfo(folder.filePath("First.tdb")).absoluteFilePath());
    EXPECT_EQ(usedDatabase(), window.Database->fileName());
    EXPECT_TRUE(navigationAttached());
}

TEST_F(MainWindowShow, TheClassificationWindowReopensOnlyWhenItWasOpen)
{
    // The first start makes the database the second opens.
    dialogs.expect(folder.filePath("Classes"));
    // The first pass makes the database through the scripted dialog and the second opens it from
    // the store, so one dialog answer is enough for both.
    for (const int visible : {0, 1}) {
        store(kClassFormWindowVisible, visible);
        stop();
        // Does the work of start by hand, because the action has to be connected after FormCreate
        // has made it and before show triggers it.
        form = std::make_unique<testsupport::TestMainWindow>();
        form->FormCreate(form.get());
        int opened = 0;
        QObject::connect(form->ShowClassification1, &QAction::triggered, [&opened] { ++opened; });

        form->show();

        EXPECT_EQ(opened, visible);
    }
}

TEST_F(MainWindowShow, AStoredDatabaseValueOfTheWrongTypeCountsAsNone)
{
    // Writes a number where the start-up reads a text. The value has to count as absent, and the
    // dialog for a new database follows.
    TRegTools().WriteInteger(kFilesKey, kUsedDatabase, 5);
    dialogs.expect(folder.filePath("Second"));
    TForm1& window = start();

    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, ScriptedFileDialogs::Kind::Save);
    EXPECT_TRUE(window.Database->isOpen());
    EXPECT_TRUE(window.TimeTimer->isActive());
}

TEST_F(MainWindowShow, ADeletedDatabaseIsOfferedAgainInTheNewDatabaseDialog)
{
    const QString gone = folder.filePath("Gone/Old.tdb");
    store(kUsedDatabase, gone);
    dialogs.expect(folder.filePath("Fresh.tdb"));
    TForm1& window = start();

    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, ScriptedFileDialogs::Kind::Save);
    // The path that was lost is proposed again, although neither the file nor its folder exists.
    EXPECT_EQ(dialogs.shown()[0].start, gone);
    EXPECT_EQ(logStartingWith("Try to open Database:"), QStringList{"Try to open Database:" + gone});
    EXPECT_TRUE(window.Database->isOpen());
    EXPECT_TRUE(navigationAttached());
}

TEST_F(MainWindowShow, AFileThatIsNoDatabaseIsReportedAndTheOpenDialogShown)
{
    const QString broken = folder.filePath("broken.tdb");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no database");
    file.close();
    store(kUsedDatabase, broken);
    // A file that exists but cannot be opened takes another way than one that is gone: first a
    // message, then the dialog for opening and not the one for creating.
    boxes.expect(platform::IDOK);
    dialogs.expect(QString()); // cancelled: the program goes on without a database
    TForm1& window = start();

    EXPECT_EQ(boxes.shown().size(), 1u);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, ScriptedFileDialogs::Kind::Open);
    EXPECT_FALSE(window.Database->isOpen());
    EXPECT_TRUE(navigationAttached());
    EXPECT_TRUE(window.TimeTimer->isActive());
    EXPECT_TRUE(window.RunTimeTimer->isActive());
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray readAll(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is closed when the function returns, so the bytes are written out before a start reads
// them.
void writeAll(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

TEST_F(MainWindowShow, AStoreInUtf16WithoutByteOrderMarkKeepsTheDatabaseUsedLast)
{
    MeetsFile file;
    // Builds the store's text by hand. Backslashes in the path are doubled, as the registry file
    // format wants them inside quotes.
    const QString text = "Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_CURRENT_USER\\" + kFilesKey + "]\r\n\"" + kUsedDatabase + "\"=\""
        + QString(file.f.path()).replace("\\", "\\\\") + "\"\r\n";
    QByteArray utf16;
    for (const QChar c : text)
        utf16.append(static_cast<char>(c.unicode() & 0xff)).append(static_cast<char>(c.unicode() >> 8));
    // The low byte of each character comes first, so W is written as 57 00 in hexadecimal, and
    // nothing at the front announces the encoding.
    writeAll(folder.filePath("Tarvelon.reg"), utf16);

    TForm1& window = start();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(window.Database->fileName(), QFileInfo(file.f.path()).absoluteFilePath());
    EXPECT_EQ(usedDatabase(), window.Database->fileName());
    // The name is found by reading the file as UTF-8, so the start-up has written the store anew;
    // in the old form a zero byte would stand between the letters.
    EXPECT_TRUE(QString::fromUtf8(readAll(folder.filePath("Tarvelon.reg"))).contains(kUsedDatabase));
}

// A store that cannot be used is never written: the start-up tells which file
// and why, once, and goes on with the defaults in memory.
TEST_F(MainWindowShow, AStoreThatCannotBeUsedIsReportedOnceAndLeftAsItIs)
{
    struct Case {
        const char* name;
        QByteArray bytes; // empty: a folder stands in the file's place
        const char* reason;
        bool copiedAside;
    };
    // 31 and 256 have no common factor, so each run of 256 bytes holds every byte value once, zero
    // included.
    QByteArray binary(3000, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i * 31 % 256);
    const Case cases[] = {
        {"garbage text", "Tarvelon settings, typed by hand\nUsed Database = C:\\x.tdb\n", "does not begin with", true},
        {"binary", binary, "binary data", true},
        {"a folder", QByteArray(), "a folder stands in its place", false},
    };
    for (const Case& c : cases) {
        QTemporaryDir own;
        const QString storeFile = own.filePath("config/Tarvelon.reg");
        QDir().mkpath(own.filePath("config"));
        if (c.bytes.isEmpty())
            QDir().mkpath(storeFile);
        else
            writeAll(storeFile, c.bytes);
        TRegTools::SetStoreFileName(storeFile);
        boxes.expect(platform::IDOK);
        dialogs.expect(own.filePath("Fresh.tdb"));
        // The box script keeps its list over all the cases, so the new message is found by its
        // place after the earlier ones.
        const size_t boxesBefore = boxes.shown().size();

        TForm1& window = start();
        ASSERT_EQ(boxes.shown().size(), boxesBefore + 1) << c.name;
        const QString told = boxes.shown()[boxesBefore].text;
        EXPECT_TRUE(told.contains(storeFile)) << c.name << ": " << told.toStdString();
        EXPECT_TRUE(told.contains(c.reason)) << c.name << ": " << told.toStdString();
        EXPECT_TRUE(log().join('\n').contains(storeFile)) << c.name;
        // The start-up went on: lane panels, the database and the store in memory.
        EXPECT_FALSE(window.LanePanels.empty()) << c.name;
        EXPECT_TRUE(window.Database->isOpen()) << c.name;
        // The new name can be read back although the file keeps its old bytes, which shows that
        // the store now lives in memory.
        EXPECT_EQ(usedDatabase(), window.Database->fileName()) << c.name;
        if (c.bytes.isEmpty()) {
            EXPECT_TRUE(QFileInfo(storeFile).isDir()) << c.name;
        } else {
            EXPECT_EQ(readAll(storeFile), c.bytes) << c.name << ": the file is left as it was";
        }
        // An unusable file is copied under a new name beside the original, and the copy must hold
        // the same bytes. A folder is not copied.
        const QStringList copies = QDir(own.filePath("config")).entryList({"Tarvelon.reg.bad-*"}, QDir::Files);
        EXPECT_EQ(copies.size(), c.copiedAside ? 1 : 0) << c.name;
        if (!copies.isEmpty()) {
            EXPECT_EQ(readAll(own.filePath("config/" + copies[0])), c.bytes) << c.name;
        }
        // The message has to name the copy; where none was made, the check asks for no more than a
        // line break.
        EXPECT_TRUE(told.contains(copies.isEmpty() ? QString("\n") : copies[0])) << c.name;
        // Closes the window while this case's folder still exists, because own is deleted at the
        // end of the pass.
        stop();
    }
}

TEST_F(MainWindowShow, TheNextStartReturnsToTheHeatSelectedLast)
{
    MeetsFile file;
    store(kUsedDatabase, file.f.path());
    {
        TForm1& window = start();
        EXPECT_EQ(window.CurrentMeetID, file.alpha); // first start: the first rows
        EXPECT_EQ(window.LoadedLanesHeatID, file.alphaHeat);
        // Chooses the second meet, its second event and the second heat of that, so no level is
        // left on the first row, where a start without stored numbers would land anyway.
        pick(window.MeetComboBox, 1);
        pick(window.EventComboBox, 1);
        pick(window.HeatComboBox, 1);
        ASSERT_EQ(window.CurrentHeatID, file.betaHeats[1]);
    }
    // The block above ends the reference to the first window before that window is destroyed here.
    stop();

    TForm1& window = start();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(logStartingWith("Error: Could not locate").isEmpty()) << log().join('\n').toStdString();
    EXPECT_EQ(window.CurrentMeetID, file.beta);
    EXPECT_EQ(window.CurrentSessionID, file.betaSession);
    EXPECT_EQ(window.CurrentEventID, file.betaEvent2);
    EXPECT_EQ(window.CurrentHeatID, file.betaHeats[1]);
    EXPECT_EQ(window.LoadedLanesHeatID, file.betaHeats[1]);
    EXPECT_EQ(window.MeetComboBox->currentIndex(), 1);
    EXPECT_EQ(window.EventComboBox->currentIndex(), 1);
    EXPECT_EQ(window.HeatComboBox->currentIndex(), 1);
    EXPECT_TRUE(navigationAttached());
}

TEST_F(MainWindowShow, AMeetThatNoLongerExistsIsLoggedOnceAndTheFirstRowsAreUsed)
{
    MeetsFile file;
    store(kUsedDatabase, file.f.path());
    // Meet 999 does not exist. The other three numbers are real but belong to Beta, so they must
    // not draw the selection there once the start falls back to Alpha.
    store(kLastMeetID, 999);
    store(kLastSessionID, file.betaSession);
    store(kLastEventID, file.betaEvent2);
    store(kLastHeatID, file.betaHeats[2]);
    TForm1& window = start();

    EXPECT_EQ(logStartingWith("Error: Could not locate Meet: "), QStringList{"Error: Could not locate Meet: 999"});
    // The details are searched among the rows of the first meet, where they are not.
    EXPECT_EQ(logStartingWith("Error: Could not locate Session: ").size(), 1);
    EXPECT_EQ(window.CurrentMeetID, file.alpha);
    EXPECT_EQ(window.LoadedLanesHeatID, file.alphaHeat);
}

TEST_F(MainWindowShow, LibraryStateLanePanelsAndSeparatorsFollowTheSettings)
{
    struct Case {
        int useSkorvid;
        bool libraryBound;
        int simulator;
        int startButton;
        QString libraryLine;
        QString loadError = "not found";
    };
    // The first case has the library bound but switched off in the settings, the second switched
    // on but not bound; the library is in use in the third alone.
    const Case cases[] = {
        {0, true, 1, 1, "Skorvid disabled"},
        {1, false, 0, 0, "Could not load Skorvid:" + folder.filePath("libSkorvid.so") + "Reason:not found"},
        {1, true, 0, 1, "Skorvid loaded:1, 0, 0, 6"},
        // Nothing tried to load it: there is no failure to report.
        {1, false, 0, 0, {}, {}},
    };
    platform::setLocaleSeparators({QLatin1Char('.'), QLatin1Char(',')});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.libraryLine.toStdString());
        store(kUseSkorvid, c.useSkorvid);
        store(kEnableSimulator, c.simulator);
        store(kEnableStartButton, c.startButton);
        // An empty name brings up the dialog in each pass, and the index of the case gives each
        // its own file, Meet0.tdb to Meet3.tdb.
        store(kUsedDatabase, QString());
        dialogs.expect(folder.filePath(QString("Meet%1.tdb").arg(&c - cases)));
        // The library is bound by the first stage; here it only reports on it.
        form = std::make_unique<testsupport::TestMainWindow>();
        form->FormCreate(form.get());
        form->SkorvidFileName = folder.filePath("libSkorvid.so");
        form->DisplayLibrary->SetLoadError(c.loadError);
        // Clears whatever FormCreate may have bound, so each case begins without the library and
        // binds it only where its row says so.
        form->DisplayLibrary->ReleaseSkorvid();
        if (c.libraryBound) {
            ASSERT_TRUE(form->LoadSkorvid(QStringLiteral(SKORVID_LIBRARY_PATH)))
                << form->DisplayLibrary->LoadError().toStdString();
            form->DisplayLibrary->SetUseSkorvid(true);
        }
        // Removes the lines of the first stage, so that the checks below see what show logs and
        // nothing earlier.
        debugWindow->DebugMemo->clear();
        form->show();

        // The three possible reports are joined into one list, so a second report beside the
        // expected one fails the test too.
        EXPECT_EQ(logStartingWith("Skorvid disabled") + logStartingWith("Could not load Skorvid")
                      + logStartingWith("Skorvid loaded:"),
                  c.libraryLine.isEmpty() ? QStringList{} : QStringList{c.libraryLine});
        EXPECT_EQ(form->DisplayLibrary->UseSkorvid(), c.useSkorvid != 0 && c.libraryBound);
        for (TLane* lane : form->LanePanels)
            ASSERT_TRUE(lane && lane->GetSimulatorEnabled() == (c.simulator != 0));
        EXPECT_EQ(!form->ManualStartB->isHidden(), c.startButton != 0);
        EXPECT_EQ(logStartingWith("TimeSeparator: "), QStringList{"TimeSeparator: ."});
        EXPECT_EQ(logStartingWith("DecimalSeparator: "), QStringList{"DecimalSeparator: ,"});
        EXPECT_EQ(logStartingWith("Program: "), QStringList{"Program: " + form->ProgramCaption});
        stop();
    }
}

TEST_F(MainWindowShow, AFailureEscapingTheOpenIsReportedAndTheStartGoesOn)
{
    const QString broken = folder.filePath("broken.tdb");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no database");
    file.close();
    // The box reporting the failed open, from inside the open, fails itself.
    {
        store(kUsedDatabase, broken);
        // The first box throws while it reports the failed open; the second then shows the text of
        // that exception after the name of the step.
        boxes.expect(platform::IDOK, [] { throw std::runtime_error("no boxes here"); });
        boxes.expect(platform::IDOK);
        TForm1& window = start();
        const QString text = "Exception occured: Could not open Competition Database:no boxes here";
        EXPECT_EQ(window.ErrorText, text);
        ASSERT_EQ(boxes.shown().size(), 2u);
        EXPECT_EQ(boxes.shown()[1].text, text);
        EXPECT_TRUE(log().contains(text));
        // After such a failure no dialog is offered; the start goes on without a database.
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_TRUE(navigationAttached());
        EXPECT_TRUE(window.TimeTimer->isActive());
    }
    {
        store(kUsedDatabase, broken);
        // A thrown int carries no text, so the start-up can log just a fixed line. No second box
        // is scripted, and the total of 3 counts the two from the first block.
        boxes.expect(platform::IDOK, [] { throw 42; });
        start();
        EXPECT_EQ(boxes.shown().size(), 3u);
        EXPECT_TRUE(log().contains("Error while opening Database"));
        EXPECT_TRUE(navigationAttached());
    }
}

} // namespace

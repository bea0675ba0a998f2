/*
 * Checks how the main window finds, binds and feeds the display library. Most tests bind a
 * recording library, which gives its calls back as text with the name and arguments joined by "|";
 * the last one uses the library of the program folder and reads its datagrams from a local UDP
 * socket. Settings are stored before the window is created, because FormCreate turns them into the
 * first calls to the library. Log lines are read back from the debug window, which therefore has
 * to exist before the main window and outlive it.
 */
#include "boards/SkorvidLayout.h"
#include "boards/SkorvidLibrary.h"
#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "platform/IniFile.h"
#include "shell/DebugUnit.h"
#include "shell/GlobalSettingsFile.h"
#include "shell/Unit1.h"
#include "boards/DisplayLibraryDriver.h"
#include "tests/shell/RecordingLibrary.h"
#include "tests/support/Patience.h"
#include "tests/support/RecordingNeighbours.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TemporaryCompetitionDb.h"
#include "tests/support/TestMainWindow.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace {

class DisplayLibraryBinding : public ::testing::Test {
protected:
    // The settings go to a file in the temporary folder before any window can read them, and
    // DebugForm is set before a main window can log. A fatal failure here makes the test body be
    // skipped, so no test runs against a recording that did not load.
    void SetUp() override
    {
        TRegTools::SetStoreFileName(folder.filePath("Tarvelon.reg"));
        debugWindow = std::make_unique<TDebugForm>();
        DebugForm = debugWindow.get();
        ASSERT_TRUE(recording.isLoaded());
    }
    // Closes and destroys the main window while the debug window still exists. A test may have
    // closed its window already, so FormClose can run a second time here, and a test that made no
    // window in the fixture skips the block.
    void TearDown() override
    {
        if (form) {
            form->FormClose(form.get());
            form->FormDestroy(form.get());
            form.reset();
        }
        // The default library outlasts a fixture, so a test that changed it must not leave its
        // choice to the next one. The same goes for the settings file that nameLibrary writes
        // outside the temporary folder.
        setDefaultDisplayLibrary(QStringLiteral(RECORDING_SKORVID_PATH));
        QFile::remove(globalSettingsFileName(TRegTools().GetCommonDocumentsDir()));
        DebugForm = nullptr;
        debugWindow.reset();
        TRegTools::SetStoreFileName(QString());
    }

    // Has to run before create(): a window takes up the stored values in FormCreate.
    void store(const QString& name, int value) { TRegTools().WriteInteger(kSettingsKey, name, value); }
    void store(const QString& name, const QString& value) { TRegTools().WriteString(kSettingsKey, name, value); }
    // Names the library in the global settings file, which is separate from the store and takes
    // the place of the default library.
    void nameLibrary(const QString& path)
    {
        TIniFile(globalSettingsFileName(TRegTools().GetCommonDocumentsDir()))
            .WriteString(QStringLiteral("Files"), QStringLiteral("SkorvidFileName"), path);
    }

    // Makes the window and runs its start-up. A window from an earlier call is deleted without
    // FormClose or FormDestroy, after the new one was constructed, so a test that calls this twice
    // closes the first window itself. A console link has to be in place before FormCreate; without
    // one the window keeps its own.
    TForm1& create(std::unique_ptr<TConsoleLink> consoleLink = {})
    {
        form = std::make_unique<testsupport::TestMainWindow>();
        if (consoleLink)
            form->ConsoleLink = std::move(consoleLink);
        form->FormCreate(form.get());
        return *form;
    }

    // Returns the messages that begin with the prefix, without the field before the first tab;
    // later tabs stay in the message. The memo gathers the lines of all windows of a test, so
    // counts cover the earlier ones too unless the memo is cleared.
    QStringList logStartingWith(const QString& prefix) const
    {
        QStringList lines;
        for (const QString& line : debugWindow->DebugMemo->toPlainText().split(QLatin1Char('\n')))
            if (line.section(QLatin1Char('\t'), 1).startsWith(prefix))
                lines << line.section(QLatin1Char('\t'), 1);
        return lines;
    }

    QTemporaryDir folder;
    testsupport::ScriptedMessageBox boxes;
    testsupport::ScriptedFileDialogs dialogs;
    // A process holds one copy of a library file, so this handle sees the calls the window makes
    // after loading the same path.
    RecordingLibrary recording{QStringLiteral(RECORDING_SKORVID_PATH)};
    std::unique_ptr<TDebugForm> debugWindow;
    std::unique_ptr<TForm1> form;
};

TEST_F(DisplayLibraryBinding, VersionRulesDecideWhetherTheLibraryIsBound)
{
    struct Case {
        const char16_t* version;
        bool accepted;
        QString reason;
        QStringList boxes;
    };
    // The version is compared from its first number on: 0, 9, 9, 9 is refused although its later
    // numbers are higher than those of 1, 0, 0, 6. A text that is no version at all is refused
    // like an old one, but also raises a box.
    const Case cases[] = {
        {u"1, 0, 0, 5", false, "Wrong Version1, 0, 0, 5", {}},
        {u"1, 0, 0, 6", true, "", {}},
        {u"2, 0, 0, 7", true, "", {}},
        {u"0, 9, 9, 9", false, "Wrong Version0, 9, 9, 9", {}},
        {u"No Version", false, "Wrong VersionNo Version", {"Unknown version of Skorvid:No Version"}},
    };
    // One window goes through all cases, so a refused load after an accepted one also shows that
    // the earlier library is let go. FormCreate is not run, which leaves the version request as
    // the sole call.
    testsupport::TestMainWindow window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        recording.setVersion(c.version);
        recording.clear();
        // The list of shown boxes keeps growing, so the case looks just at those added after this
        // count.
        const size_t boxesBefore = boxes.shown().size();
        if (!c.boxes.isEmpty())
            boxes.expect(platform::IDOK);

        EXPECT_EQ(window.LoadSkorvid(QStringLiteral(RECORDING_SKORVID_PATH)), c.accepted);
        EXPECT_EQ(window.DisplayLibrary->LoadError(), c.reason);
        EXPECT_EQ(window.DisplayLibrary->Library() != nullptr, c.accepted);
        EXPECT_EQ(boxes.texts().mid(static_cast<qsizetype>(boxesBefore)), c.boxes);
        // Loading only asks for the version; nothing else reaches the library.
        EXPECT_EQ(recording.calls(), QStringList{"GetSkorvidVersion"});
    }
    window.DisplayLibrary->ReleaseSkorvid();
}

TEST_F(DisplayLibraryBinding, ALibraryWithoutAnExportIsRefusedAndNeverCalled)
{
    RecordingLibrary incomplete(QStringLiteral(RECORDING_SKORVID_WITHOUT_SETTINGS_PATH));
    ASSERT_TRUE(incomplete.isLoaded());
    nameLibrary(QStringLiteral(RECORDING_SKORVID_WITHOUT_SETTINGS_PATH));
    boxes.expect(platform::IDOK);

    TForm1& window = create();

    // Log and box must carry the same text, with the path and the reason in it.
    const QString failure = QStringLiteral("Failed to load Skorvid:") + QStringLiteral(RECORDING_SKORVID_WITHOUT_SETTINGS_PATH)
        + QStringLiteral(" Reason: GetProcAddress failed");
    EXPECT_EQ(logStartingWith("Failed to load Skorvid:"), QStringList{failure});
    EXPECT_EQ(boxes.texts(), QStringList{failure});
    EXPECT_FALSE(window.DisplayLibrary->UseSkorvid());
    // The version is asked for before the missing export leads to the refusal, so this one call is
    // expected.
    EXPECT_EQ(incomplete.calls(), QStringList{"GetSkorvidVersion"});
    // Nothing later reaches it either.
    window.SkorvidCompetitorTime(1, SkorvidLaneTime, 100, 1, 1, 0.0f);
    window.SwitchToLaneOrientedLayout();
    EXPECT_EQ(incomplete.calls(), QStringList{"GetSkorvidVersion"});
}

// "Skorvid IP" with the broadcast setting off: a host name is taken, a text
// that is neither an address nor a name that resolves is refused by the
// library (it broadcasts nothing) and noted, naming the setting, in the log
// and the current messages. With the broadcast setting on only the
// broadcast address is asked for.
TEST_F(DisplayLibraryBinding, TheDisplayAddressIsANumberOrAHostNameAndATypoIsNoted)
{
    const struct {
        const char* address;
        bool refused;
    } cases[] = { { "localhost", false }, { "127.0.0.1", false }, { "192.168.1.300", true }, { "board.invalid", true } };
    store(kSkorvidBroadcast, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        store(kSkorvidIP, QString::fromLatin1(c.address));
        recording.clear();
        // Built by hand instead of with create(), because the recorder for the current messages
        // has to be in place before FormCreate checks the address.
        form = std::make_unique<testsupport::TestMainWindow>();
        auto messages = std::make_unique<testsupport::RecordingCurrentMessages>();
        // Stays valid after the move below: the window then owns the recorder, which itself does
        // not move in memory.
        const QStringList& noted = messages->texts;
        form->CurrentMessages = std::move(messages);
        form->FormCreate(form.get());
        // Call 0 is the version request. The address goes out as typed, so a host name is not
        // resolved before it is handed over; value() gives an empty text instead of failing when
        // the call is missing.
        EXPECT_EQ(recording.calls().value(1), QStringLiteral("SetIP|") + c.address);
        const QString note = QStringLiteral("Warning: \"Skorvid IP\" \"%1\" is neither an IP address nor a host name "
                                            "that can be found: no display data is sent until it is corrected in the "
                                            "network settings.")
                                 .arg(c.address);
        EXPECT_EQ(form->DisplayLibrary->DestinationNote(), c.refused ? note : QString());
        EXPECT_EQ(logStartingWith("Warning: \"Skorvid IP\""), c.refused ? QStringList{note} : QStringList{});
        EXPECT_EQ(noted, c.refused ? QStringList{note} : QStringList{});
        form->FormClose(form.get());
        form->FormDestroy(form.get());
        form.reset();
        // The cases share the memo, so without this the last case would find the note of the one
        // before it as well.
        debugWindow->DebugMemo->clear();
    }

    store(kSkorvidBroadcast, 1);
    recording.clear();
    create();
    EXPECT_EQ(recording.calls().mid(1, 2), (QStringList{"SetIPBroadcastNetwork", "SetIPPort|26"}));
    EXPECT_TRUE(form->DisplayLibrary->DestinationNote().isEmpty());
}

TEST_F(DisplayLibraryBinding, OnlyTheProgramFolderIsSearched)
{
    testsupport::TestMainWindow window;
    // A bare name lies in the program folder, where the display library is.
    EXPECT_TRUE(window.LoadSkorvid(kSkorvidFileName)) << window.DisplayLibrary->LoadError().toStdString();
    window.DisplayLibrary->ReleaseSkorvid();
    // A library the system's loader would find elsewhere is not taken.
    EXPECT_FALSE(window.LoadSkorvid(QStringLiteral("libc.so.6")));
    // A bare libc.so.6 is a name the system loader could resolve, so this reason shows that the
    // file was looked for in the program folder and not handed to the loader's search.
    EXPECT_EQ(window.DisplayLibrary->LoadError(), QStringLiteral("File not found"));
}

TEST_F(DisplayLibraryBinding, TheStartUpBindsDestinationDelaysAndLayoutOrReportsWhyNot)
{
    // A fresh store: broadcast, port 26, every delay the display time.
    create();
    EXPECT_TRUE(form->DisplayLibrary->UseSkorvid());
    EXPECT_EQ(form->DisplayLibrary->Layout(), 0);
    // The order counts: version first, then destination and port, then the five delays, and the
    // layout last.
    EXPECT_EQ(recording.calls(),
              (QStringList{"GetSkorvidVersion", "SetIPBroadcastNetwork", "SetIPPort|26",
                           "SetSettings|50000|50000|50000|50000|50000", "SetNewLayout|0"}));
    form->FormClose(form.get());
    EXPECT_FALSE(form->DisplayLibrary->UseSkorvid());
    EXPECT_EQ(form->DisplayLibrary->Library(), nullptr);

    // One address, empty: sent as an empty text, which the library refuses, with a warning.
    store(kSkorvidBroadcast, 0);
    store(kSkorvidIP, QString());
    // The lane time's delay is the fifth argument of SetSettings, so the change must show there
    // and leave the other four at 50000.
    store(kSkorvidDelayTimeForLaneTime, 20000);
    recording.clear();
    create();
    EXPECT_EQ(recording.calls().mid(1, 3),
              (QStringList{"SetIP|", "SetIPPort|26", "SetSettings|50000|50000|50000|50000|20000"}));
    // A count of one covers the first window too, which broadcast and so had no address to warn
    // about.
    EXPECT_EQ(logStartingWith("Warning: \"Skorvid IP\" \"\" is neither").size(), 1);
    form->FormClose(form.get());

    // Switched off: nothing is loaded, the second stage says so.
    store(kSkorvidBroadcast, 1);
    store(kUseSkorvid, 0);
    recording.clear();
    create();
    // No database was used last, so showing the window asks for a file; the answer has to be
    // queued before show().
    dialogs.expect(folder.filePath("New.tdb"));
    form->show();
    EXPECT_EQ(form->DisplayLibrary->Library(), nullptr);
    EXPECT_TRUE(recording.calls().isEmpty());
    EXPECT_EQ(logStartingWith("Skorvid disabled").size(), 1);
    form->FormClose(form.get());

    // Missing: one log line and one box, and the start goes on.
    store(kUseSkorvid, 1);
    nameLibrary(folder.filePath("missing.so"));
    boxes.expect(platform::IDOK);
    create();
    const QString failure = "Failed to load Skorvid:" + folder.filePath("missing.so") + " Reason: File not found";
    EXPECT_EQ(logStartingWith("Failed to load Skorvid:"), QStringList{failure});
    EXPECT_EQ(boxes.texts().last(), failure);
    // Lane panels exist, so FormCreate went on past the failed load.
    EXPECT_NE(form->LanePanels[1], nullptr);
}

TEST_F(DisplayLibraryBinding, ASecondSendOfTheHeatDuringTheFirstIsDropped)
{
    testsupport::TemporaryCompetitionDb f;
    const int meet = f.AddMeet("Open", "NOR", "2026-03-01");
    const int heat = f.AddHeat(f.AddEvent(f.AddSession(meet, 1), 1), 1);
    f.AddLane(heat, 1);
    // Recorded as the database used last, so that show() opens it without asking for a file.
    TRegTools().WriteString(kFilesKey, kUsedDatabase, f.path());
    create();
    // Stopped so that a timed layout change cannot add calls of its own to the recording.
    form->SwitchToStandardLayoutTimer->stop();
    form->show();
    recording.clear();

    // A call that the message loop runs while the heat is being sent.
    QTimer::singleShot(0, form.get(), [this] { form->SendAllToSkorvid(); });
    // The queued call runs inside this one if the sending lets the message loop run, and must then
    // return without sending. Were it to run later, in processEvents below, the meeting and the
    // heat would be counted twice.
    form->SendAllToSkorvid();
    QCoreApplication::processEvents();

    const QStringList calls = recording.calls();
    EXPECT_EQ(calls.filter(QRegularExpression("^SetMeeting")).size(), 1) << calls.join('\n').toStdString();
    EXPECT_EQ(calls.filter(QRegularExpression("^SetHeat")).size(), 1);
    // Lanes without a competitor keep what the display had.
    EXPECT_TRUE(calls.filter(QRegularExpression("^SetCompetitor")).isEmpty());
}

// Moving to a heat hands meet, session, event, records and heat to the
// display, then one competitor a lane, with the whole first name of a name of
// three words; editing the meet sends the meet.
TEST_F(DisplayLibraryBinding, AHeatComingIntoViewGoesToTheDisplay)
{
    testsupport::TemporaryCompetitionDb f;
    const int meet = f.AddMeet("Open", "NOR", "2024-05-03");
    const int event = f.AddEvent(f.AddSession(meet, 1, "Morning"), 7, 100, 1, "100m Freestyle");
    f.AddHeat(event, 2);
    const int heat = f.AddHeat(event, 3);
    const int anna = f.Exec("INSERT INTO Competitors (FirstName, LastName, Nation, Club) VALUES (?, ?, ?, ?)",
                            { "Anna Maria", "Berg", "NOR", "SK Oslo" });
    f.AddLane(heat, 1, true, anna);
    TRegTools().WriteString(kFilesKey, kUsedDatabase, f.path());
    store(kNumberOfLanes, 3);
    create();
    form->SwitchToStandardLayoutTimer->stop();
    form->show();
    recording.clear();
    // The window opens on heat 2; the click moves to heat 3, the one with a swimmer in lane 1.
    form->NHeatButton->click();
    QCoreApplication::processEvents();

    QStringList calls = recording.calls().filter(QRegularExpression("^Set(Meeting|Session|EventData|RecordData|Heat|Competitor)"));
    ASSERT_GE(calls.size(), 4) << recording.calls().join('\n').toStdString();
    // The date is packed as year * 65536 + month * 256 + day: 2024 * 65536 + 5 * 256 + 3 =
    // 132646147.
    EXPECT_EQ(calls.at(0), QStringLiteral("SetMeeting|Open||NOR|132646147"));
    EXPECT_EQ(calls.at(1), QStringLiteral("SetSession|1|Morning"));
    EXPECT_TRUE(calls.at(2).startsWith("SetEventData|7|100m Freestyle|")) << calls.at(2).toStdString();
    // Records come between event and heat; with them removed the heat is at index 3 however many
    // were sent.
    calls.removeIf([](const QString& call) { return call.startsWith("SetRecordData"); });
    EXPECT_TRUE(calls.at(3).startsWith(QStringLiteral("SetHeat|3|Heat 3|"))) << calls.at(3).toStdString();
    const QStringList competitors = calls.mid(4);
    ASSERT_EQ(competitors.size(), 3) << calls.join('\n').toStdString();
    EXPECT_TRUE(competitors.at(0).startsWith("SetCompetitor|1|Anna Maria|Berg|")) << competitors.at(0).toStdString();
    EXPECT_EQ(competitors.filter(QRegularExpression("^SetCompetitor\\|1\\|")).size(), 1);
    // With three lanes set, index 2 is lane 3. A move to another heat also sends the empty lanes,
    // with blank fields, so that names from the heat before do not stay on the display.
    EXPECT_EQ(competitors.at(2), QStringLiteral("SetCompetitor|3||||0||||||||"));

    recording.clear();
    // The date number 7 must arrive as it is, since here it is already in the form the library
    // takes.
    form->Boards->MeetChanged({ { "Cup", "Bergen", "NOR", 7 } });
    EXPECT_EQ(recording.calls(), QStringList { "SetMeeting|Cup|Bergen|NOR|7" });
}

TEST_F(DisplayLibraryBinding, TheThreeRecordsGoToTheirSlotsWithThePackedDate)
{
    create();
    ASSERT_TRUE(form->SkorvidInUse());
    // Slot 0 alone is filled; slots 1 and 2 keep the values of a new record, to show what an unset
    // one sends.
    TRecord& world = *form->CurrentRecords[0];
    world.RecordListType = "WR";
    world.RecordListName = "World";
    world.MeetDate = QDateTime(QDate(2024, 7, 30), QTime(0, 0));
    world.AthleteLastName = "Lind";
    world.AthleteFirstName = "Ada";
    world.AthleteNation = "SWE";
    world.ClubName = "SK Vast";
    world.RecordTime = 465200;
    recording.clear();

    // The filled date packs to 2024 * 65536 + 7 * 256 + 30 = 132646686. An unset date goes out as
    // 30 December 1899, day zero of the TDateTime count, and not as 0.
    form->SendRecordsToSkorvid();

    // Slots without a record still go out, so the display drops an old one.
    EXPECT_EQ(recording.calls(),
              (QStringList{"SetRecordData|0|WR|World|" + QString::number(2024 * 65536 + 7 * 256 + 30)
                               + "|Lind|Ada|SWE|SK Vast|465200",
                           "SetRecordData|1|||" + QString::number(1899 * 65536 + 12 * 256 + 30) + "|||||0",
                           "SetRecordData|2|||" + QString::number(1899 * 65536 + 12 * 256 + 30) + "|||||0"}));
}

// The real library from the program folder, pointed at a socket of the test.
class DisplayLibraryOnTheWire : public DisplayLibraryBinding {
protected:
    // Collects datagrams, one line each, up to and including the first that begins with the given
    // text; later ones stay in the socket for the next call. Events are processed between the
    // short waits so that the window can go on working. When the time is up the test is marked as
    // failed and the lines so far are returned.
    QStringList receive(const QString& until)
    {
        QStringList lines;
        QDeadlineTimer deadline(testsupport::kPatienceMs);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents();
            if (!display.waitForReadyRead(50))
                continue;
            while (display.hasPendingDatagrams()) {
                const QString line = QString::fromUtf8(display.receiveDatagram().data());
                lines << line;
                if (line.startsWith(until))
                    return lines;
            }
        }
        ADD_FAILURE() << "no line " << until.toStdString() << " after " << lines.join('|').toStdString();
        return lines;
    }

    QUdpSocket display;
};

TEST_F(DisplayLibraryOnTheWire, AHeatReachesTheDisplayInItsLayouts)
{
    // Port 0 lets the system pick a free port. The bind must come before localPort() is stored and
    // before the window is created, as its first layout line is sent during start-up.
    ASSERT_TRUE(display.bind(QHostAddress::LocalHost, 0));
    setDefaultDisplayLibrary(QString());
    store(kSkorvidBroadcast, 0);
    store(kSkorvidIP, QStringLiteral("127.0.0.1"));
    store(kSkorvidPort, display.localPort());
    store(kDisplayMode, 0);

    testsupport::TemporaryCompetitionDb f;
    const int meet = f.AddMeet("Spring Open", "NOR", "2026-03-01");
    const int event = f.AddEvent(f.AddSession(meet, 1, "Morning"), 7, 100, 4);
    const int heat = f.AddHeat(event, 2);
    f.AddLane(heat, 3);
    TRegTools().WriteString(kFilesKey, kUsedDatabase, f.path());

    auto link = std::make_unique<testsupport::RecordingConsoleLink>();
    // Taken before the link is moved into the window, which owns it from then on; usable as long
    // as the window lives.
    testsupport::RecordingConsoleLink& console = *link;
    create(std::move(link));
    form->SwitchToStandardLayoutTimer->stop();
    ASSERT_TRUE(form->SkorvidInUse()) << form->DisplayLibrary->LoadError().toStdString();
    EXPECT_EQ(form->DisplayLibrary->Library()->Version(), QStringLiteral("1, 0, 0, 6"));
    // Sent while the window was created; the datagram has waited in the bound socket since then.
    EXPECT_EQ(receive("Layout").last(), QStringLiteral("Layout\tInit"));
    form->show();
    // The running-time clock sends a time line of its own on every tick; this test follows the lanes' lines.
    form->RunTimeTimer->stop();

    // Ready for the start with the console operational.
    console.operational = true;
    form->UpdateSkorvidLayout();
    EXPECT_EQ(receive("Layout").last(), QStringLiteral("Layout\tStartlist"));

    // The start: lane-ordered mode 0 shows the lanes and gets the whole heat.
    form->ControllerState = TControllerState::RunningHeat;
    form->StartLaneOrientedLayout();
    EXPECT_EQ(receive("Layout").last(), QStringLiteral("Layout\tLaneOriented"));
    // Reads on to the laps line, so the meet and heat lines looked for below must have come before
    // it.
    const QStringList heatLines = receive("Heat\tLaps");
    EXPECT_TRUE(heatLines.contains("Meet\tMeetName\tSpring Open\r")) << heatLines.join('|').toStdString();
    EXPECT_TRUE(heatLines.contains("Heat\tHeatNumber\t2\r"));
    EXPECT_EQ(form->DisplayLibrary->Layout(), SkorvidLayoutLaneOriented);

    // A relay's third touch of eight: 150 m covered.
    form->Runs.Touches = 8;
    // Four legs of 100 m in eight touches make 50 m a touch, so touch 3 stands for 150 m. The
    // distance travels in the Points field in place of the 0.0 passed here.
    form->SkorvidCompetitorTime(3, SkorvidLaneTime, 1234500, 1, 3, 0.0f);
    EXPECT_EQ(receive("Time").last(), QStringLiteral("Time\t3\tLaneTime\t1234500\tRank\t1\tLap\t3\tPoints\t150.00\r"));

    // A rank-ordered mode shows the ranking.
    form->Settings.DisplayMode = 1;
    // The mode is changed in the live settings, so the update must read it anew, with the heat
    // still running.
    form->UpdateSkorvidLayout();
    EXPECT_EQ(receive("Layout").last(), QStringLiteral("Layout\tRankOriented"));
}

} // namespace

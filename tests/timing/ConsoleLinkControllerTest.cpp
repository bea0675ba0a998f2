// The console link on a link in memory: the handshake, the console's notices
// and a port that goes away and comes back, with the window and race control
// as recording fakes. No window, no widget.

#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "platform/MessageBoxService.h"
#include "settings/Settings.h"
#include "foundations/KeTools.h"
#include "tests/support/LinkFakes.h"
#include "tests/support/MemoryLink.h"
#include "tests/support/Patience.h"
#include "tests/support/RecordingNeighbours.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TestEnvironment.h"
#include "timing/ConsoleLinkController.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using linkfakes::RecordingLinkView;
using linkfakes::RecordingNoticeSink;
using linkfakes::ScriptedConsole;
using testsupport::MemoryLink;

// The controller on a memory link, "Timing Com Port" 1, a settings store of
// its own, the window and race control recorded.
class ConsoleLinkOnMemory : public ::testing::Test {
protected:
    ConsoleLinkOnMemory()
    {
        TRegTools::SetStoreFileName(folder.filePath(QStringLiteral("Tarvelon.reg")));
        settings.TimingComPort = 1;
        auto memory = std::make_unique<MemoryLink>();
        link = memory.get();
        auto recordingView = std::make_unique<RecordingLinkView>();
        view = recordingView.get();
        controller = std::make_unique<TConsoleLinkController>(std::move(recordingView), race, settings, &store,
                                                              std::move(memory));
        console = std::make_unique<ScriptedConsole>(*link);
        race.onRaceInformationDue = [this] { controller->SendRaceInformation(); };
        // Every state the link passes through, as each received line leaves it.
        auto handler = controller->COMOxel()->OnStringReceived;
        controller->COMOxel()->OnStringReceived = [this, handler](TKComThread* sender, const QByteArray& line) {
            handler(sender, line);
            noteState();
        };
    }
    ~ConsoleLinkOnMemory() override
    {
        controller.reset();
        TRegTools::SetStoreFileName(QString());
    }

    void open()
    {
        controller->ComPortChanged();
        noteState();
    }
    void noteState()
    {
        const int state = static_cast<int>(controller->CurrentComState());
        if (states.isEmpty() || states.last() != state)
            states << state;
    }
    bool operational()
    {
        return testsupport::eventually([this] { return controller->Operational(); });
    }
    // Lines from the console, handled as they arrive.
    void receive(const QList<QByteArray>& lines)
    {
        for (const QByteArray& line : lines)
            link->Feed(line + '\r');
        testsupport::settle();
    }

    QTemporaryDir folder;
    TRegTools store;
    TSettings settings;
    RecordingNoticeSink race;
    testsupport::ScriptedMessageBox boxes;
    testsupport::ScopedBeepRecorder beeps;
    MemoryLink* link = nullptr;
    RecordingLinkView* view = nullptr;
    std::unique_ptr<TConsoleLinkController> controller;
    std::unique_ptr<ScriptedConsole> console;
    QList<int> states;
};

struct HandshakeCase {
    bool competitionOpen;
    QList<int> states;
    QList<QByteArray> lastLines;
};

class Handshake : public ConsoleLinkOnMemory, public ::testing::WithParamInterface<HandshakeCase> {};

// With a competition open the race information follows the clock and the
// console is made ready; without one the synchronisation ends the handshake.
TEST_P(Handshake, FromSilenceToOperational)
{
    race.competitionOpen = GetParam().competitionOpen;
    console->actAsZrcConsole();
    open();
    ASSERT_TRUE(operational());
    testsupport::settle();

    const QList<QByteArray> sent = link->WrittenLines();
    ASSERT_GE(sent.size(), 8);
    EXPECT_EQ(sent.mid(0, 4), (QList<QByteArray>{"NSF?", "SST?", "ZRCINIT", "DTM200"}));
    const QList<QByteArray> last = GetParam().lastLines;
    // The clock, then the day-time board's seven registers with the same time.
    const qsizetype sync = sent.size() - last.size() - 8;
    EXPECT_EQ(sent[sync - 1].left(3), "SDM");
    EXPECT_TRUE(sent[sync].startsWith("SYNA") && sent[sync].size() == 17) << sent[sync].toStdString();
    for (int reg = 0; reg < 7; ++reg)
        EXPECT_TRUE(sent[sync + 1 + reg].startsWith("DTG\x1bW00" + QByteArray::number(reg)));
    EXPECT_EQ(sent.mid(sync + 8), last);
    EXPECT_EQ(states, GetParam().states);

    EXPECT_FALSE(view->commVisible);
    EXPECT_TRUE(view->flashUpdate);
    EXPECT_EQ(view->timingStatus, QStringLiteral("Com port opened: COM 1"));
    EXPECT_TRUE(view->logged(QStringLiteral("Serial Port opend: memory link")));
    EXPECT_EQ(controller->DeviceType(), TDeviceType::ZrcController);
    EXPECT_EQ(controller->ConsoleVersion(), QByteArray("08A1"));
    EXPECT_TRUE(controller->LifeTickTimeout->isActive());
    EXPECT_TRUE(controller->AvoidStandby->isActive());
    // The bus report: ten lanes on both buses, into the settings and the store.
    EXPECT_TRUE(race.calls.contains(QStringLiteral("BusesReported 1 1 10")));
    EXPECT_EQ(settings.NumberOfLanes, 10);
    EXPECT_EQ(store.ReadInteger(kSettingsKey, kNumberOfLanes, 0), 10);
    EXPECT_EQ(store.ReadInteger(kSettingsKey, kTimingComPort, 0), 1);
    EXPECT_EQ(race.calls.contains(QStringLiteral("RaceInformationDue")), GetParam().competitionOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Competition, Handshake,
    ::testing::Values(HandshakeCase{true, {1, 2, 3, 5, 6, 7, 8}, {"BEW0001", "LNR0001", "ANS000", "SSTR"}},
                      HandshakeCase{false, {1, 2, 3, 5, 6, 8}, {}}));

struct StoredTimesCase {
    const char* name;
    QList<int> answers;        // the operator's answers, in order
    bool heatValidTimes;
    QStringList calls;         // what race control hears
    QList<QByteArray> sent;    // the lines after the race-state question
};

class StoredTimes : public ConsoleLinkOnMemory, public ::testing::WithParamInterface<StoredTimesCase> {};

// A console that runs a race holds times: recalled, the link goes straight
// to operational on the console's next line; refused, the console stops and
// is initialised, and the heat's own valid times may go too.
TEST_P(StoredTimes, TheOperatorDecides)
{
    const StoredTimesCase& c = GetParam();
    race.heatValidTimes = c.heatValidTimes;
    for (int answer : c.answers)
        boxes.expect(answer);
    console->actAsZrcConsole();
    console->answer("SST?", "SSTL");
    console->answer("REC", "AUS");
    open();
    ASSERT_TRUE(testsupport::eventually([&] { return link->WrittenLines().size() >= 2 + c.sent.size(); }));
    testsupport::settle();
    EXPECT_EQ(link->WrittenLines().mid(2, c.sent.size()), c.sent);
    EXPECT_EQ(race.calls.mid(0, c.calls.size()), c.calls);
    EXPECT_EQ(boxes.pendingAnswers(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, StoredTimes,
    ::testing::Values(StoredTimesCase{"Recalled", {platform::IDYES}, false, {"StoredTimesRecalled"}, {"REC"}},
                      StoredTimesCase{"RefusedAndHeatCleared",
                                      {platform::IDNO, platform::IDYES},
                                      true,
                                      {"StoredTimesRefused", "HeatTimesDeleted"},
                                      {"SSTS", "ZRCINIT"}}),
    [](const ::testing::TestParamInfo<StoredTimesCase>& info) { return std::string(info.param.name); });

// Time records that arrive during the handshake or while the operator is
// asked are kept, and reach race control in the order they
// came once the answer is known; one that arrives while the console's reset
// asks its question comes after that question.
TEST_F(ConsoleLinkOnMemory, TimeRecordsWaitForTheOperatorsAnswer)
{
    const auto whileAsked = [this](const QByteArray& line) {
        return [this, line] {
            const int held = controller->HeldTimeRecords();
            link->Feed(line + '\r');
            EXPECT_TRUE(testsupport::eventually([&] { return controller->HeldTimeRecords() == held + 1; }));
        };
    };
    const auto timesReported = [this] { return race.calls.filter(QStringLiteral("TimeReported")); };
    console->actAsZrcConsole();
    // A time before the version answer.
    console->answer("NSF?", "TIM010T001110:00:30.0000\rNSFF 08A1");
    console->answer("SST?", "SSTL");
    boxes.expect(platform::IDNO, whileAsked("TIM020T001110:00:31.0000"));  // restore the console's times?
    open();
    ASSERT_TRUE(operational());
    EXPECT_EQ(timesReported(),
              (QStringList{"TimeReported 1 0 T 1 1 360300000", "TimeReported 2 0 T 1 1 360310000"}));
    EXPECT_LT(race.calls.indexOf(QStringLiteral("StoredTimesRefused")),
              race.calls.indexOf(QStringLiteral("TimeReported 1 0 T 1 1 360300000")));
    EXPECT_EQ(controller->HeldTimeRecords(), 0);

    race.heatValidTimes = true;
    race.calls.clear();
    boxes.expect(platform::IDNO, whileAsked("TIM010T002110:01:00.0000"));  // the reset: delete the valid times?
    receive({"INI"});
    ASSERT_TRUE(testsupport::eventually([&] { return !timesReported().isEmpty(); }));
    EXPECT_EQ(race.calls, (QStringList{"ConsoleResetToFirstHeat", "TimeReported 1 0 T 2 1 360600000"}));
    EXPECT_TRUE(view->logged(QStringLiteral("Init not finished: Time kept for later: TIM010T002110:01:00.0000")));
}

TEST_F(ConsoleLinkOnMemory, RecalledTimesSkipTheSettings)
{
    boxes.expect(platform::IDYES);
    console->actAsZrcConsole();
    console->answer("SST?", "SSTL");
    console->answer("REC", "AUS");
    open();
    ASSERT_TRUE(operational());
    EXPECT_EQ(states, (QList<int>{1, 2, 4, 8}));
}

// Every notice that changes the race reaches race control, by what the
// console reported; the window shows the rest.
TEST_F(ConsoleLinkOnMemory, NoticesReachRaceControl)
{
    settings.UseSBACommand = true;
    race.run.Touches = 4;
    race.heatValidTimes = true;
    open();
    controller->SearchForHardwareTimeoutTimer->stop();
    controller->SetComState(TComState::Operational);
    race.calls.clear();
    boxes.expect(platform::IDYES); // the reset to the first heat: delete the valid times?

    receive({"TIM030S001110:00:05.1234", "AST", "SSTL", "SSTL", "ANS450", "LNR12345", "SBA01 03", "SBA40 03",
             "SPM2", "INI", "MDAB032T", "PHS0", "MSEB"});

    EXPECT_EQ(race.calls, (QStringList{"TimeReported 3 0 S 1 1 360051234",
                                       "StartConfirmed",
                                       "RaceStateReported 3",
                                       "RaceStateReported 3",
                                       "TouchesReported 400",
                                       "HeatNumberReported 1",
                                       "LaneTouchesReported 1 3",
                                       "PrecisionsReported 3 2 2",
                                       "ConsoleResetToFirstHeat"}));
    EXPECT_EQ(race.answers, QList<bool>{true});
    EXPECT_TRUE(view->logged(QStringLiteral("WARNING: Touches corrected by Controller: 450")));
    EXPECT_TRUE(view->logged(QStringLiteral("Wrong Command: SBA: (Correct amount of touches:) SBA40 03")));
    EXPECT_EQ(view->raceState, view->texts[49]);
    EXPECT_FALSE(view->intermission);
    EXPECT_TRUE(view->paperChange);
    EXPECT_EQ(view->timingStatus, view->texts[45]);
    EXPECT_TRUE(beeps.beeps.contains(platform::BeepKind::Warning));

    // A refused time is logged; the race state's status follows every report.
    race.timeAccepted = false;
    receive({"TIM030S001110:00:06.0000", "SSTS"});
    EXPECT_TRUE(view->logged(QStringLiteral("Wrong or invalid TIM Command: TIM030S001110:00:06.0000")));
    // A garbled time never reaches race control.
    race.calls.clear();
    receive({"TIM050T0011ab:cd:ef.ghij"});
    EXPECT_TRUE(race.calls.isEmpty()) << race.calls.join(' ').toStdString();
    EXPECT_TRUE(view->logged(QStringLiteral("Warning: Wrong or invalid TIM Command: TIM050T0011ab:cd:ef.ghij\r")));
    EXPECT_EQ(view->raceState, view->texts[51]);
    EXPECT_TRUE(view->intermission);
}

// The console is unplugged while the link is operational: the port closes,
// the program goes on without it, and a port that comes back is opened again
// and taken through the handshake once more.
TEST_F(ConsoleLinkOnMemory, PortLostAndBackIsOperationalAgain)
{
    race.competitionOpen = false;
    console->actAsZrcConsole();
    open();
    ASSERT_TRUE(operational());

    link->Lose();
    EXPECT_FALSE(controller->ConsolePortOpen());
    EXPECT_FALSE(controller->Operational());
    EXPECT_TRUE(view->logged(QStringLiteral("Error on Com Port occured: The device went away")));
    EXPECT_TRUE(view->logged(QStringLiteral("Serial Port lost: memory link")));
    EXPECT_EQ(view->timingStatus, view->texts[7] + QStringLiteral(" memory link"));
    EXPECT_FALSE(view->flashUpdate);
    EXPECT_FALSE(controller->AvoidStandby->isActive());
    EXPECT_EQ(beeps.beeps.count(platform::BeepKind::Warning), 1);
    // A fixed port is not searched for: it is tried again until it is back.
    EXPECT_FALSE(controller->CheckTaktorConnected->isActive());
    EXPECT_TRUE(controller->ReopenConsolePort->isActive());
    // No heat runs: nobody is told more than the status bar says.
    EXPECT_TRUE(view->messages.isEmpty());

    // Nothing goes out while it is gone, and it cannot be opened.
    link->ClearWritten();
    controller->SendConsoleCommand("SSTR\r");
    EXPECT_TRUE(view->logged(QStringLiteral("> Could not write data on serial port")));
    controller->ComPortChanged();
    EXPECT_FALSE(controller->ConsolePortOpen());
    EXPECT_EQ(view->timingStatus, view->texts[4] + QStringLiteral(" memory link"));
    EXPECT_TRUE(view->logged(QStringLiteral("Could not open Serial Port: memory link No such device")));
    EXPECT_TRUE(link->Written().isEmpty());

    // Plugged in again: the next port change opens it and the handshake runs anew.
    link->Restore();
    states.clear();
    open();
    ASSERT_TRUE(operational());
    EXPECT_EQ(link->WrittenLines().first(), "NSF?");
    EXPECT_EQ(states, (QList<int>{1, 2, 3, 5, 6, 8}));
    EXPECT_TRUE(controller->AvoidStandby->isActive());
}

// A race-state command goes out once until the console reports a state:
// whoever asks for the same state again meanwhile (the heat's reload, the end
// of heat) adds nothing on the line.
TEST_F(ConsoleLinkOnMemory, ARaceStateCommandGoesOutOnceUntilAnswered)
{
    open();
    controller->SearchForHardwareTimeoutTimer->stop();
    controller->SetComState(TComState::Operational);
    link->ClearWritten();

    controller->SendConsoleCommand("SSTS\r");
    controller->SendConsoleCommand("SSTS\r");
    controller->SendConsoleCommand("SSTR\r"); // another state: sent
    controller->SendConsoleCommand("SSTR\r");
    EXPECT_EQ(link->WrittenLines(), (QList<QByteArray>{"SSTS", "SSTR"}));
    EXPECT_TRUE(view->logged(QStringLiteral("> SSTR not sent again: the console has not answered it yet")));

    receive({"SSSR"});
    controller->SendConsoleCommand("SSTR\r");
    EXPECT_EQ(link->WrittenLines(), (QList<QByteArray>{"SSTS", "SSTR", "SSTR"}));
}

// Writes that never leave do not hold the link up: lines are sent and logged
// while the device takes nothing.
TEST_F(ConsoleLinkOnMemory, StalledLinkDoesNotBlockSending)
{
    open();
    controller->SearchForHardwareTimeoutTimer->stop();
    link->Stall(true);
    link->ClearWritten();
    controller->SendConsoleCommand("SSTR\r");
    controller->SendConsoleCommand("DTPLine\r"); // a printer line waits for its echo, at most briefly
    EXPECT_EQ(link->WrittenLines(), (QList<QByteArray>{"SSTR", "DTPLine"}));
    EXPECT_EQ(link->BytesToWrite(), 13);
    EXPECT_TRUE(view->logged(QStringLiteral("Timeout: Did not receive DTP Answer")));
    EXPECT_EQ(controller->LastConsoleCommand(), QByteArray("DTPLine\r"));
}

// The cameras follow the link: the clock synchronisation, the operational
// link and every life tick reach them, in that order.
TEST_F(ConsoleLinkOnMemory, TheCamerasFollowTheConsolesClock)
{
    testsupport::RecordingCameras cameras;
    controller->SetCameras(&cameras);
    race.competitionOpen = false;
    console->actAsZrcConsole();
    open();
    ASSERT_TRUE(operational());
    ASSERT_EQ(cameras.calls.size(), 2);
    EXPECT_TRUE(cameras.calls[0].startsWith(QStringLiteral("ClockSynchronised "))) << cameras.calls[0].toStdString();
    EXPECT_EQ(cameras.calls[1], QStringLiteral("ConnectAll"));

    receive({"TAW09:05:00.1234"});
    EXPECT_EQ(cameras.calls.last(), QStringLiteral("LifeTick %1").arg(((9 * 60 + 5) * 60) * 10000 + 1234));
}

// The firmware update on a link that is operational: refused while a heat
// runs, then the request, the console's answer and the image byte for byte,
// the progress bar to 100 once, and the link rebuilt from the version question.
TEST_F(ConsoleLinkOnMemory, FirmwareGoesOutWholeAndRebuildsTheLink)
{
    race.competitionOpen = false;
    console->actAsZrcConsole();
    open();
    ASSERT_TRUE(operational());

    race.state = TControllerState::RunningHeat;
    boxes.expect(platform::IDOK);
    controller->Flashupdate1Click();
    ASSERT_EQ(boxes.texts(), QStringList{view->texts[61]});
    EXPECT_TRUE(view->firmwareFilters.isEmpty()) << "no file dialog";
    race.state = TControllerState::RaceStopped;

    QByteArray image(1000000, Qt::Uninitialized);
    for (int i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>('A' + i % 26); // no CR: the console echoes nothing of it
    const QString file = QDir(testsupport::testRoot()).filePath(QStringLiteral("FW.BIN"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(image);
    out.close();
    view->firmwareChoice = file;

    link->ClearWritten();
    boxes.expect(platform::IDYES);
    controller->Flashupdate1Click();
    EXPECT_EQ(view->firmwareFilters, QStringList{QStringLiteral("ZRC Firmware|zrc.exe; zrc.bin")});
    ASSERT_TRUE(link->Written().startsWith("BWF\r"));
    EXPECT_EQ(controller->CurrentComState(), TComState::FirmwareUpdate);
    EXPECT_TRUE(controller->BWFTimeout->isActive());

    // The console's answer (its echo) starts the transfer; a second one meanwhile starts nothing.
    ASSERT_TRUE(testsupport::eventually([&] { return controller->COMOxel()->SendFileInProgress(); }));
    link->OnWrite = nullptr; // the console takes the image without a word
    EXPECT_FALSE(controller->BWFTimeout->isActive());
    EXPECT_EQ(view->commState, view->texts[64]);
    receive({"BWF"});
    ASSERT_TRUE(testsupport::eventually([&] { return view->progress.contains(100); }));
    testsupport::settle();

    const QByteArray written = link->Written();
    const QByteArray expected = "BWF\r" + image;
    ASSERT_GE(written.size(), expected.size());
    EXPECT_TRUE(written.left(expected.size()) == expected) << "the image byte for byte, once";
    EXPECT_EQ(written.mid(expected.size()).count("NSF?\r"), 1) << written.mid(expected.size()).left(80).toStdString();
    EXPECT_EQ(view->progress.count(100), 1);
    EXPECT_EQ(view->progress.first(), 0);
    EXPECT_FALSE(view->progressVisible);
    EXPECT_NE(controller->CurrentComState(), TComState::FirmwareUpdate);
    EXPECT_TRUE(view->errors.isEmpty()) << view->errors.join('\n').toStdString();
}

// Silence after the request: it is repeated with a warning beep until the
// console answers; once the update is over the timer stops itself.
TEST_F(ConsoleLinkOnMemory, TheFirmwareRequestIsRepeatedUntilAnswered)
{
    race.competitionOpen = false;
    console->actAsZrcConsole();
    console->answer("BWF", "XXX");
    open();
    ASSERT_TRUE(operational());
    const QString file = QDir(testsupport::testRoot()).filePath(QStringLiteral("image.bin"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("image");
    out.close();
    view->firmwareChoice = file;
    boxes.expect(platform::IDYES);
    controller->Flashupdate1Click();
    link->ClearWritten();
    beeps.beeps.clear();

    controller->BWFTimeoutTimer();
    EXPECT_EQ(link->WrittenLines(), QList<QByteArray>{"BWF"});
    EXPECT_EQ(beeps.beeps, QList<platform::BeepKind>{platform::BeepKind::Warning});
    EXPECT_TRUE(view->logged(QStringLiteral("Resend BWF")));

    controller->SetComState(TComState::Operational);
    controller->BWFTimeoutTimer();
    EXPECT_FALSE(controller->BWFTimeout->isActive());
    EXPECT_EQ(link->WrittenLines().size(), 1);
}

// A self-extracting image is a Windows program: refused with a clear message,
// nothing sent; the image left from an earlier update is gone all the same.
// Other files than images are ignored without a word.
TEST_F(ConsoleLinkOnMemory, FirmwareFilesThatAreNoImagesAreNotSent)
{
    race.competitionOpen = false;
    console->actAsZrcConsole();
    open();
    ASSERT_TRUE(operational());
    const QString old = QDir(KeTools::GetTempDir()).filePath(QStringLiteral("zrc.bin"));
    QFile oldImage(old);
    ASSERT_TRUE(oldImage.open(QIODevice::WriteOnly));
    oldImage.close();

    struct Case {
        const char* name;
        bool refusedWithBox;
    };
    const Case cases[] = {{"zrc.Exe", true}, {"notes.txt", false}};
    for (const Case& c : cases) {
        const QString file = QDir(testsupport::testRoot()).filePath(QString::fromLatin1(c.name));
        QFile chosen(file);
        ASSERT_TRUE(chosen.open(QIODevice::WriteOnly));
        chosen.close();
        view->firmwareChoice = file;
        link->ClearWritten();
        boxes.expect(platform::IDYES);
        if (c.refusedWithBox)
            boxes.expect(platform::IDOK);
        controller->Flashupdate1Click();
        EXPECT_TRUE(link->Written().isEmpty()) << c.name;
        EXPECT_EQ(controller->CurrentComState(), TComState::Operational) << c.name;
        EXPECT_EQ(boxes.pendingAnswers(), 0) << c.name;
    }
    EXPECT_EQ(boxes.shown()[1].caption, view->texts[112]);
    EXPECT_FALSE(QFile::exists(old));
}

} // namespace

// The console handshake and the notices of an operational console on a link
// in memory, with race control, the navigation and a competition file as the
// program core holds them, and no window: a scripted console answers what the
// program asks and echoes the rest.

#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "platform/BeepService.h"
#include "platform/MessageBoxService.h"
#include "tests/support/CoreProgram.h"
#include "tests/support/Patience.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TemporaryCompetitionDb.h"
#include "timing/ComState.h"
#include "timing/KeCom.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::CoreProgram;

// The program core on "Timing Com Port" 1, a link in memory; the database
// opened when a test gives one, then the port: the handshake begins.
class HandshakeOnMemory : public ::testing::Test {
protected:
    ~HandshakeOnMemory() override { program.reset(); }

    CoreProgram& start(testsupport::OneHeatMeet* file = nullptr)
    {
        program = std::make_unique<CoreProgram>();
        if (file) {
            file->f.db().close();
            EXPECT_TRUE(program->load(file->f.path()));
        }
        // Every state the link passes through, as each received line leaves it.
        auto handler = link().COMOxel()->OnStringReceived;
        link().COMOxel()->OnStringReceived = [this, handler](TKComThread* sender, const QByteArray& line) {
            handler(sender, line);
            noteState();
        };
        script(*program);
        link().ComPortChanged();
        noteState();
        return *program;
    }
    TConsoleLinkController& link() { return *program->linkController; }
    void noteState()
    {
        const int state = static_cast<int>(link().CurrentComState());
        if (states.isEmpty() || states.last() != state)
            states << state;
    }
    bool operational()
    {
        return testsupport::eventually([this] { return link().Operational(); });
    }
    // A console that answers the handshake's questions and echoes the rest.
    void scriptConsole(const QByteArray& version = "NSFF 08A1", const QByteArray& raceState = "SSTS",
                       const QByteArray& busReport = "ZRCINIT 101 101")
    {
        script = [=](CoreProgram& core) {
            core.scripted->answer("NSF?", version);
            core.scripted->answer("SST?", raceState);
            core.scripted->answer("ZRCINIT", busReport);
        };
    }
    QList<QByteArray> sent() const { return program->link->WrittenLines(); }
    bool logged(const QString& text) const { return program->logLines().contains(text); }

    testsupport::ScopedKeepAwakeRecorder keepAwake;
    testsupport::ScriptedMessageBox boxes;
    testsupport::ScopedBeepRecorder beeps;
    std::unique_ptr<CoreProgram> program;
    // What the console answers, set before the port opens.
    std::function<void(CoreProgram&)> script = [](CoreProgram&) {};
    QList<int> states;
};

TEST_F(HandshakeOnMemory, WithoutADatabaseTheSyncEndsIt)
{
    scriptConsole();
    CoreProgram& core = start();
    ASSERT_TRUE(operational());
    EXPECT_EQ(states, (QList<int> { 1, 2, 3, 5, 6, 8 }));
    const QList<QByteArray> lines = sent();
    ASSERT_GE(lines.size(), 8);
    EXPECT_TRUE(lines[lines.size() - 8].startsWith("SYNA"));
    EXPECT_TRUE(lines.last().startsWith("DTG\x1bW006"));
    EXPECT_EQ(core.settings.NumberOfLanes, 10);
}

// Old firmware asks for an update once per opening of the port, however
// often the console answers.
TEST_F(HandshakeOnMemory, OldFirmwareWarnsOnce)
{
    scriptConsole("NSFF 06A1");
    boxes.expect(platform::IDOK);
    CoreProgram& core = start();
    ASSERT_TRUE(operational());
    core.receive({ "NSFF 06A1" });
    ASSERT_TRUE(logged("<NSFF 06A1"));
    EXPECT_EQ(boxes.texts(), QStringList { core.texts[65] });
    // Old firmware: no inverse-trigger delays.
    EXPECT_FALSE(sent().contains("DTN015"));
    EXPECT_TRUE(sent().contains("DTS015"));
}

struct BusReportCase {
    const char* report;
    int text;
};

class FaultyBusReport : public HandshakeOnMemory, public ::testing::WithParamInterface<BusReportCase> {};

// Retry initialises again; Cancel goes on with the buses reported.
TEST_P(FaultyBusReport, RetryThenCancel)
{
    scriptConsole("NSFF 08A1", "SSTS", GetParam().report);
    boxes.expect(platform::IDRETRY);
    boxes.expect(platform::IDCANCEL);
    CoreProgram& core = start();
    ASSERT_TRUE(operational());
    EXPECT_EQ(boxes.texts(), (QStringList { core.texts[GetParam().text], core.texts[GetParam().text] }));
    EXPECT_EQ(sent().count("ZRCINIT"), 2);
    EXPECT_EQ(boxes.shown().front().flags, platform::MB_RETRYCANCEL | platform::MB_ICONQUESTION);
}

INSTANTIATE_TEST_SUITE_P(Rules, FaultyBusReport,
    ::testing::Values(BusReportCase { "ZRCINIT 331 000", 33 }, BusReportCase { "ZRCINIT 101 081", 29 },
        BusReportCase { "ZRCINIT 000 000", 31 }));

TEST_F(HandshakeOnMemory, BusReportOfTenLanesPasses)
{
    scriptConsole("NSFF 08A1", "SSTS", "ZRCINIT 101 000");
    CoreProgram& core = start();
    ASSERT_TRUE(operational());
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(core.settings.NumberOfLanes, 10);
    EXPECT_TRUE(core.lane(1).GetMainBusEnabled());
    EXPECT_FALSE(core.lane(1).GetSecondBusEnabled());
}

// A console that runs a race holds times: recalling them goes straight to
// the operational link, and the computer is kept awake on that path too.
TEST_F(HandshakeOnMemory, RecallOfStoredTimes)
{
    testsupport::OneHeatMeet file;
    scriptConsole("NSFF 08A1", "SSTL");
    const auto answers = script;
    script = [answers](CoreProgram& core) {
        answers(core);
        core.scripted->answer("REC", "AUS");
    };
    boxes.expect(platform::IDYES);
    CoreProgram& core = start(&file);
    ASSERT_TRUE(operational());
    EXPECT_EQ(states, (QList<int> { 1, 2, 4, 8 }));
    EXPECT_EQ(sent(), (QList<QByteArray> { "NSF?", "SST?", "REC" }));
    EXPECT_EQ(boxes.texts(), QStringList { core.texts[24] });
    EXPECT_TRUE(logged("restore times: YES"));
    EXPECT_TRUE(keepAwake.held());
    EXPECT_TRUE(core.navigationView->FalseStartEnabled());
    EXPECT_FALSE(core.linkView->commVisible);
}

TEST_F(HandshakeOnMemory, RecallRefusedStopsTheRaceAndInitialises)
{
    testsupport::OneHeatMeet file;
    file.f.AddTime(file.lane1, 0, 100000, "T");
    scriptConsole("NSFF 08A1", "SSTL");
    boxes.expect(platform::IDNO);  // restore?
    boxes.expect(platform::IDYES); // delete the heat's valid times?
    CoreProgram& core = start(&file);
    ASSERT_TRUE(operational());
    EXPECT_EQ(boxes.texts(), (QStringList { core.texts[24], core.texts[79] }));
    EXPECT_EQ(sent().mid(0, 4), (QList<QByteArray> { "NSF?", "SST?", "SSTS", "ZRCINIT" }));
    EXPECT_EQ(testsupport::sqliteLines(file.f.path(), "SELECT Status FROM Times"), QStringList { "I" });
}

// Without an answer the search timer asks again, and falls back to the version.
TEST_F(HandshakeOnMemory, SearchTimerRepeatsAndFallsBack)
{
    script = [](CoreProgram& core) { core.scripted->ignore("NSF?"); };
    CoreProgram& core = start();
    ASSERT_EQ(sent(), QList<QByteArray> { "NSF?" });
    core.link->ClearWritten();
    link().SearchForHardwareTimeoutTimerTimer();
    EXPECT_EQ(sent(), QList<QByteArray> { "NSF?" });
    EXPECT_TRUE(logged("SearchForHardwareTimeoutTimer: ComState WaitingForVersion"));

    link().SetComState(TComState::WaitingForInit);
    link().SearchForHardwareTimeoutTimerTimer();
    EXPECT_EQ(link().CurrentComState(), TComState::WaitingForVersion);
}

// The link stays silent after it became operational: a note every 10.1 s.
TEST_F(HandshakeOnMemory, SilenceAfterOperationalIsReported)
{
    scriptConsole();
    CoreProgram& core = start();
    ASSERT_TRUE(operational());
    EXPECT_EQ(link().LifeTickTimeout->interval(), 10100);
    link().LifeTickTimeout->start(20); // the same silence, shorter
    ASSERT_TRUE(testsupport::eventually([&] { return logged("Timeout: No Life tick received for 10 sec"); }));
    EXPECT_TRUE(core.linkView->messages.join('\n').contains(core.texts[21]));
    EXPECT_TRUE(link().LifeTickTimeout->isActive());
}

// An operational console on a competition file.
class OperationalNotices : public HandshakeOnMemory {
protected:
    CoreProgram& operationalWith(testsupport::OneHeatMeet& file)
    {
        scriptConsole();
        CoreProgram& core = start(&file);
        EXPECT_TRUE(operational());
        EXPECT_TRUE(sent().contains("SSTR"));
        return core;
    }
};

TEST_F(OperationalNotices, TimesReachTimeProcessing)
{
    testsupport::OneHeatMeet file;
    CoreProgram& core = operationalWith(file);
    core.receive({ "TIM000E0001" + QByteArray("10:00:00.0000"), "TIM010T001110:00:55.1234" });
    EXPECT_EQ(testsupport::sqliteLines(file.f.path(),
                  QStringLiteral("SELECT COUNT(*) FROM Times WHERE LaneID = %1 AND DayTime = %2")
                      .arg(file.lane1)
                      .arg(360551234)),
        QStringList { "1" });
    EXPECT_FALSE(logged("Wrong or invalid TIM Command: TIM010T001110:00:55.1234"));
}

TEST_F(OperationalNotices, CountsStatesAlarmsAndPrinter)
{
    testsupport::OneHeatMeet file;
    CoreProgram& core = operationalWith(file);

    core.receive({ "ANS450", "LNR12345", "MDAB032T", "PHS0", "MSEB", "SSTL", "SPM9" });
    ASSERT_TRUE(logged("<SPM9"));
    EXPECT_TRUE(logged("WARNING: Touches corrected by Controller: 450"));
    EXPECT_EQ(core.runs().Touches, 400);
    EXPECT_EQ(core.lane(1).GetMaxTouches(), 400);
    EXPECT_EQ(core.runs().HeatNr, 1);
    EXPECT_TRUE(logged(core.texts[58] + ": " + core.texts[53] + " 03 " + core.texts[54] + " " + core.texts[56] + " 2"));
    EXPECT_TRUE(core.linkView->paperChange);
    EXPECT_EQ(core.linkView->timingStatus, core.texts[45]);
    EXPECT_EQ(static_cast<int>(core.race->ControllerState), 3);
    EXPECT_EQ(core.linkView->raceState, core.texts[49]);
    EXPECT_FALSE(core.linkView->intermission);
    EXPECT_EQ(core.settings.PrecisionTouchpads, 2);
    EXPECT_TRUE(logged("Console setting out of range ignored: Precision Touchpads = 10 (SPM9)"));

    core.receive({ "PHS1", "SSTS", "FSB" });
    ASSERT_TRUE(testsupport::eventually([&] {
        return beeps.beeps.count(platform::BeepKind::Simple) == 6 && !link().FSBTimer->isActive();
    }));
    EXPECT_FALSE(core.linkView->paperChange);
    EXPECT_EQ(core.linkView->raceState, core.texts[51]);
    EXPECT_TRUE(core.linkView->intermission);
}

TEST_F(OperationalNotices, ConsoleResetCreatesTheFirstHeat)
{
    testsupport::OneHeatMeet file;
    // A file whose only event is event 2.
    file.f.Exec("UPDATE Event SET EventNr = 2");
    CoreProgram& core = operationalWith(file);
    core.receive({ "INI" });
    ASSERT_TRUE(testsupport::eventually([&] { return logged("Console reset: heat 1 of event 1 created"); }));
    const int event1 = testsupport::valueOnFile(file.f.path(),
        QStringLiteral("SELECT ID FROM Event WHERE EventNr = 1 AND SessionID = %1").arg(file.session))
                           .toInt();
    ASSERT_GT(event1, 0);
    const int heat1 = testsupport::valueOnFile(file.f.path(),
        QStringLiteral("SELECT ID FROM Heat WHERE EventID = %1 AND HeatNumber = 1").arg(event1))
                          .toInt();
    ASSERT_GT(heat1, 0);
    EXPECT_EQ(core.runs().HeatID, heat1);
    EXPECT_EQ(testsupport::valueOnFile(file.f.path(),
                  QStringLiteral("SELECT COUNT(*) FROM Lanes WHERE HeatID = %1").arg(heat1))
                  .toInt(),
        core.settings.NumberOfLanes);
}

} // namespace

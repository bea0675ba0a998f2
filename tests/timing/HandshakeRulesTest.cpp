/*
 * Checks the rules for talking to the timing console as plain functions, with wire lines as input
 * and no serial port. The groups follow a connection: version answer, bus report, the chain of
 * settings lines driven by their echoes, reading those echoes back into TSettings, and the step
 * taken in each connection state. After that come the notices during a race and the search for the
 * first heat, which runs on a temporary competition database. Most rules are tables of cases, so a
 * new firmware or line usually means one more row.
 */
#include "database/FirstHeat.h"
#include "settings/Settings.h"
#include "foundations/MainTexts.h"
#include "timing/ConsoleHandshake.h"
#include "timing/NoticeRules.h"
#include "timing/SettingsChain.h"

#include "tests/support/TemporaryCompetitionDb.h"

#include <gtest/gtest.h>

namespace {

using ConsoleHandshake::BusFault;
using ConsoleHandshake::Step;

// The lines of the whole chain for a console of this firmware that echoes
// every line as it came, up to the echo that starts the clock.
QList<QByteArray> ChainFor(const QByteArray& version, const TSettings& settings = {})
{
    // One line opens the chain; all the others are answers to an echo.
    QList<QByteArray> sent{SettingsChain::FirstLine(settings)};
    QByteArray echo = sent.last();
    // The longest chain in the table below has 27 lines, so 40 rounds are ample and an endless
    // chain still ends in a failure.
    for (int guard = 0; guard < 40; ++guard) {
        const SettingsChain::NextLines next = SettingsChain::AfterEcho(echo, settings, version);
        if (next.chainDone)
            return sent;
        // EXPECT and a break are used since gtest's ASSERT macros need a function that returns
        // void.
        EXPECT_FALSE(next.lines.isEmpty()) << echo.toStdString();
        if (next.lines.isEmpty())
            break;
        sent << next.lines;
        // Lines can come in groups, and the echo of the last one in a group carries the chain on.
        echo = next.lines.last();
    }
    ADD_FAILURE() << "the chain never ends";
    return sent;
}

// Cuts the lines down to their command names, so that the order can be compared without the
// values: "DTM200" becomes DTM, "ZRIS2W3" becomes ZRIS. ZRIS and SBMS are the four-letter names in
// the chain.
QList<QByteArray> Names(const QList<QByteArray>& lines)
{
    QList<QByteArray> names;
    for (const QByteArray& line : lines)
        names << (line.startsWith("ZRIS") || line.startsWith("SBM") ? line.left(4) : line.left(3));
    return names;
}

// A firmware version and the command names it must be sent, in order.
struct ChainCase {
    const char* version;
    QList<QByteArray> names;
};

class SettingsChainByFirmware : public ::testing::TestWithParam<ChainCase> {};

TEST_P(SettingsChainByFirmware, SendsTheLinesTheFirmwareKnows)
{
    EXPECT_EQ(Names(ChainFor(GetParam().version)), GetParam().names);
}

// The names shared by all firmware in the table. They are two lists because FLS, which major 4
// does not get, belongs between them.
const QList<QByteArray> kTail{"TRM", "TRH", "TRS", "ZRIS", "BMS", "BMA", "SBMS", "TDA", "TLS", "TKH"};
const QList<QByteArray> kBoards{"SPM", "SPH", "SPS", "WTS", "SGM", "DTG", "SVM"};

// DTN, DTI and DTR are the inverse-trigger delays, each following its normal delay. A row thus
// differs in three places: these delays, FLS after kTail, and BUZ before the closing SDM. That
// gives 22 lines for 04A1, 23 for 06A1, 26 for 08A1 and 27 for 14A1.
INSTANTIATE_TEST_SUITE_P(
    Firmware, SettingsChainByFirmware,
    ::testing::Values(
        // Old firmware: no inverse-trigger delays.
        ChainCase{"06A1", QList<QByteArray>{"DTM", "DTH", "DTS", "DT0"} + kTail + QList<QByteArray>{"FLS"} + kBoards
                              + QList<QByteArray>{"SDM"}},
        // All seven delays.
        ChainCase{"08A1", QList<QByteArray>{"DTM", "DTN", "DTH", "DTI", "DTS", "DTR", "DT0"} + kTail
                              + QList<QByteArray>{"FLS"} + kBoards + QList<QByteArray>{"SDM"}},
        // The 7 "TE" build takes the inverse delays.
        ChainCase{"07A1_TE", QList<QByteArray>{"DTM", "DTN", "DTH", "DTI", "DTS", "DTR", "DT0"} + kTail
                                 + QList<QByteArray>{"FLS"} + kBoards + QList<QByteArray>{"SDM"}},
        // Major 4: no start-signal frequency.
        ChainCase{"04A1", QList<QByteArray>{"DTM", "DTH", "DTS", "DT0"} + kTail + kBoards + QList<QByteArray>{"SDM"}},
        // Major 13: no beeper line; 14: beeper and printer together.
        ChainCase{"13A1", QList<QByteArray>{"DTM", "DTN", "DTH", "DTI", "DTS", "DTR", "DT0"} + kTail
                              + QList<QByteArray>{"FLS"} + kBoards + QList<QByteArray>{"SDM"}},
        ChainCase{"14A1", QList<QByteArray>{"DTM", "DTN", "DTH", "DTI", "DTS", "DTR", "DT0"} + kTail
                              + QList<QByteArray>{"FLS"} + kBoards + QList<QByteArray>{"BUZ", "SDM"}}));

// Settings hold times in steps of 0.1 ms, while the console takes coarser units that differ by
// command. DTM counts 10 ms, so 20050 is cut to 200; BMS counts seconds, so 100000 becomes 10. The
// precision goes out one lower, 2 as SPM1. The remaining lines come from the default settings.
TEST(SettingsChain, LinesCarryTheSettingsInWireUnits)
{
    TSettings settings;
    settings.DelayTimeTouchpads = 20050;
    settings.PrecisionTouchpads = 2;
    settings.BlockTimeForStart = 100000;
    settings.CountLanesFrom = 0;
    settings.FinishBusOnFirstLane = true;
    const QList<QByteArray> chain = ChainFor("08A1", settings);
    EXPECT_EQ(chain.first(), QByteArray("DTM200\r"));
    EXPECT_TRUE(chain.contains("SPM1\r"));
    EXPECT_TRUE(chain.contains("BMS10\r"));
    // Both bus settings share this line: lanes counted from 0 and the finish bus on the first
    // lane. The read-back test further down takes the same line apart again.
    EXPECT_TRUE(chain.contains("ZRIS2W3\r"));
    EXPECT_TRUE(chain.contains("SGM0240010570\r"));
    EXPECT_TRUE(chain.contains("DTGK    9\r"));
    EXPECT_EQ(chain.last(), QByteArray("SDM0240001\r"));
    // Echoes that are not part of the chain lead nowhere.
    EXPECT_TRUE(SettingsChain::AfterEcho("BUZ1\r", settings, "14A1").lines.isEmpty());
    EXPECT_TRUE(SettingsChain::AfterEcho("XYZ\r", settings, "14A1").lines.isEmpty());
}

// An echoed line, the setting it concerns with its value before and after, and whether something
// must be logged.
struct ReadBackCase {
    const char* line;
    // A pointer to a member lets one test body serve all the int settings.
    int TSettings::*field;
    int before;
    int after;
    bool logged;
};

class ReadBack : public ::testing::TestWithParam<ReadBackCase> {};

TEST_P(ReadBack, EchoesChangeTheSettingsInMemory)
{
    const ReadBackCase& c = GetParam();
    TSettings settings;
    // The member pointer is read from c first and then applied to settings, since '.' binds
    // tighter than '.*'.
    settings.*c.field = c.before;
    const SettingsReadBack::Result result = SettingsReadBack::Apply(c.line, settings);
    EXPECT_EQ(settings.*c.field, c.after);
    // The log is printed on failure, as the flag alone would not tell what was complained about.
    EXPECT_EQ(!result.log.isEmpty(), c.logged) << result.log.join('\n').toStdString();
}

// The units of sending apply in reverse: DTM200 is 200 times 100, so a 20050 in memory drops to
// the 20000 the console really holds. BMA05 is 5 s and gives 50000, TKH050 is 50 times 100. A
// combined line feeds several settings: SGM0960030481 sets mode 3, 4 s and 8 digits, hence its
// three rows.
INSTANTIATE_TEST_SUITE_P(
    Echoes, ReadBack,
    ::testing::Values(ReadBackCase{"DTM200\r", &TSettings::DelayTimeTouchpads, 20000, 20000, false},
                      ReadBackCase{"DTM200\r", &TSettings::DelayTimeTouchpads, 20050, 20000, false},
                      // Not a number: the value stays, cut to what the console holds.
                      ReadBackCase{"DTMabc\r", &TSettings::DelayTimeTouchpads, 20050, 20000, false},
                      ReadBackCase{"SPM1\r", &TSettings::PrecisionTouchpads, 3, 2, false},
                      // Outside the documented range: ignored and logged.
                      ReadBackCase{"SPM9\r", &TSettings::PrecisionTouchpads, 2, 2, true},
                      ReadBackCase{"TRM7\r", &TSettings::TriggerDirectionTouchpads, 2, 2, true},
                      ReadBackCase{"BMA05\r", &TSettings::BlockTimeForFinish, 100000, 50000, false},
                      ReadBackCase{"TKH050\r", &TSettings::StartsignalHeadset, 5000, 5000, false},
                      ReadBackCase{"WTS03\r", &TSettings::TimingWindowStartBlocks, 20000, 30000, false},
                      ReadBackCase{"SGM0960030481\r", &TSettings::DisplayTime, 50000, 40000, false},
                      ReadBackCase{"SGM0960030481\r", &TSettings::DisplayMode, 1, 3, false},
                      ReadBackCase{"SGM0960030481\r", &TSettings::DisplayDigits, 7, 8, false},
                      ReadBackCase{"SVM19200112\r", &TSettings::VideoDisplayTime, 50000, 120000, false},
                      ReadBackCase{"SDM0960011\r", &TSettings::PrinterBaudrate, 2400, 9600, false},
                      // The inverse-trigger delays are not read back.
                      ReadBackCase{"DTN999\r", &TSettings::DelayTimeTouchpadsInvers, 1500, 1500, false}));

// The calls share one settings object, so each starts from what the last one left.
TEST(ReadBack, BusConfigurationEcho)
{
    TSettings settings;
    SettingsReadBack::Result result = SettingsReadBack::Apply("ZRIS0W2\r", settings);
    EXPECT_EQ(result.log, QStringList{"Wrong ZRIS Command: ZRIS0W2"});
    // The rejected line must leave the whole structure at its defaults, not just the bus fields.
    EXPECT_EQ(settings, TSettings{});

    result = SettingsReadBack::Apply("ZRIS2W3\r", settings);
    EXPECT_TRUE(result.log.isEmpty());
    EXPECT_EQ(settings.CountLanesFrom, 0);
    EXPECT_TRUE(settings.FinishBusOnFirstLane);
    EXPECT_FALSE(settings.TurnBusOnFirstLane);

    // The wrong part is logged, yet the line is not thrown away: TurnBusOnFirstLane, false after
    // the call before, becomes true.
    result = SettingsReadBack::Apply("ZRIS9W0\r", settings);
    EXPECT_EQ(result.log, QStringList{"Wrong ZRISx Command: ZRIS9W0"});
    EXPECT_TRUE(settings.TurnBusOnFirstLane);
}

// The flag tells of a real change and not of a precision echo as such: the first SPH2 sets 3, one
// more than the digit sent, and the second finds 3 already there.
TEST(ReadBack, PrecisionChangeIsReported)
{
    TSettings settings;
    EXPECT_TRUE(SettingsReadBack::Apply("SPH2\r", settings).precisionsChanged);
    EXPECT_EQ(settings.PrecisionManualButtons, 3);
    EXPECT_FALSE(SettingsReadBack::Apply("SPH2\r", settings).precisionsChanged);
}

// A version answer with the device type and version read from it, and the two judgements on the
// firmware.
struct VersionCase {
    const char* line;
    int deviceType;
    const char* version;
    bool updateNeeded;
    bool oldFirmware;
};

class VersionAnswers : public ::testing::TestWithParam<VersionCase> {};

// The update flag comes with the answer, while the age of the firmware is worked out from the
// version text alone.
TEST_P(VersionAnswers, DeviceVersionAndFirmwareRules)
{
    const VersionCase& c = GetParam();
    const ConsoleHandshake::VersionAnswer answer = ConsoleHandshake::ReadVersionAnswer(c.line);
    EXPECT_EQ(static_cast<int>(answer.deviceType), c.deviceType);
    EXPECT_EQ(answer.version, QByteArray(c.version));
    EXPECT_EQ(answer.updateNeeded, c.updateNeeded);
    EXPECT_EQ(ConsoleHandshake::IsOldFirmware(answer.version), c.oldFirmware);
}

// The two flags are independent: 07A1 is old but needs no update, while 16A1 on a BRQ device needs
// one without being old. A version that is no number, such as xx, gets both.
INSTANTIATE_TEST_SUITE_P(Answers, VersionAnswers,
                         ::testing::Values(VersionCase{"NSFF 08A1\r", 1, "08A1", false, false},
                                           VersionCase{"NSFE 06A1\r", 1, "06A1", true, true},
                                           VersionCase{"NSFF 07B2\r", 1, "07B2", true, true},
                                           VersionCase{"NSFF 07A1\r", 1, "07A1", false, true},
                                           // The version text runs to the end, so the TE build is seen.
                                           VersionCase{"NSFF 07A1_TE\r", 1, "07A1_TE", false, false},
                                           VersionCase{"NSFFBRQ 16B1\r", 2, "16B1", false, false},
                                           VersionCase{"NSFFBRQ 16A1\r", 2, "16A1", true, false},
                                           VersionCase{"NSFF xx\r", 1, "xx", true, true}));

// A bus report with the first fault found in it and the number of lanes to work with.
struct BusCase {
    const char* line;
    BusFault fault;
    int lanes;
};

class BusReports : public ::testing::TestWithParam<BusCase> {};

// The lane count is usable even when a fault is found, so both are checked for the same report.
TEST_P(BusReports, FirstFailingRuleWins)
{
    const ConsoleHandshake::BusReport report = ConsoleHandshake::ReadBusReport(GetParam().line);
    EXPECT_TRUE(report.fromDevice);
    EXPECT_EQ(ConsoleHandshake::CheckBusReport(report), GetParam().fault);
    EXPECT_EQ(ConsoleHandshake::LanesOfBusReport(report), GetParam().lanes);
}

// Each group is a lane count of two digits and a 1 if the end of that bus was found, start bus
// first: 101 is 10 lanes with the end, 100 is 10 lanes without it. A turn group of 000 means no
// turn bus and is no fault. 331 reports 33 lanes, which is too many, and the count is held at 32.
// Letters in the start group count as no bus.
INSTANTIATE_TEST_SUITE_P(Reports, BusReports,
                         ::testing::Values(BusCase{"ZRCINIT 101 000\r", BusFault::None, 10},
                                           BusCase{"ZRCINIT 101 101\r", BusFault::None, 10},
                                           BusCase{"ZRCINIT 100 101\r", BusFault::StartEndMissing, 10},
                                           BusCase{"BRQINIT 101 100\r", BusFault::TurnEndMissing, 10},
                                           BusCase{"ZRCINIT 101 081\r", BusFault::DifferentCounts, 10},
                                           BusCase{"ZRCINIT 331 000\r", BusFault::TooMany, 32},
                                           BusCase{"ZRCINIT 000 000\r", BusFault::NoStartBus, 0},
                                           BusCase{"ZRCINIT xx1 000\r", BusFault::NoStartBus, 0}));

// The command to repeat is the first word of the report with a CR. A plain INIT without the
// device's prefix is not taken as a device report.
TEST(BusReports, RetryRepeatsTheDevicesOwnCommand)
{
    EXPECT_EQ(ConsoleHandshake::ReadBusReport("BRQINIT 101 101\r").initCommand, QByteArray("BRQINIT\r"));
    EXPECT_FALSE(ConsoleHandshake::ReadBusReport("INIT 101 101\r").fromDevice);
}

// A connection state, a line arriving in it and the step that must follow.
struct StepCase {
    TComState state;
    const char* line;
    Step step;
};

// The step depends on state and line together, so the same line appears below under several
// states.
class ConnectionSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(ConnectionSteps, EachStateWaitsForItsAnswer)
{
    EXPECT_EQ(ConsoleHandshake::ConnectionStep(GetParam().state, GetParam().line), GetParam().step);
}

// NSFF 08A1 shows why the state matters: it moves on from WaitingForVersion, throws WaitingForMode
// back and is ignored when Operational. SDM0240001 ends the settings chain and starts the clock
// sync, but means nothing once WaitingForSync is reached. WaitingForRec is content even with a
// line such as XYZ.
INSTANTIATE_TEST_SUITE_P(
    Steps, ConnectionSteps,
    ::testing::Values(StepCase{TComState::ComUndefined, "TIM\r", Step::StartHandshake},
                      StepCase{TComState::WaitingForVersion, "NSFF 08A1\r", Step::AskRaceState},
                      StepCase{TComState::WaitingForVersion, "NSF?\r", Step::None},
                      StepCase{TComState::WaitingForMode, "SSTS\r", Step::RaceStateAnswer},
                      // The echo of the question takes the initialisation branch.
                      StepCase{TComState::WaitingForMode, "SST?\r", Step::RaceStateAnswer},
                      StepCase{TComState::WaitingForMode, "NSFF 08A1\r", Step::BackToVersion},
                      StepCase{TComState::WaitingForRec, "XYZ\r", Step::RecallDone},
                      StepCase{TComState::WaitingForInit, "ZRCINIT 101 101\r", Step::CheckBusReport},
                      StepCase{TComState::WaitingForInit, "INI\r", Step::None},
                      StepCase{TComState::WaitingForSettings, "DTM200\r", Step::NextSetting},
                      StepCase{TComState::WaitingForSettings, "SDM0240001\r", Step::StartClockSync},
                      StepCase{TComState::WaitingForSettings, "SYNM10:15:00.0000\r", Step::ManualSyncEchoed},
                      StepCase{TComState::WaitingForSync, "SYNA10:15:00.0000\r", Step::SyncConfirmed},
                      StepCase{TComState::WaitingForSync, "SDM0240001\r", Step::None},
                      StepCase{TComState::SendingRaceInfo, "LNR0001\r", Step::RaceInfoEchoed},
                      StepCase{TComState::SendingRaceInfo, "SSTS\r", Step::None},
                      StepCase{TComState::Operational, "NSFF 08A1\r", Step::None}));

// What happens when an answer stays away: early states start over from the version question, the
// settings chain repeats its last line, and the clock sync is left alone.
TEST(SearchTimer, ActionsAndLogNames)
{
    using ConsoleHandshake::SearchAction;
    EXPECT_EQ(ConsoleHandshake::SearchTimerAction(TComState::WaitingForMode), SearchAction::BackToVersion);
    EXPECT_EQ(ConsoleHandshake::SearchTimerAction(TComState::WaitingForInit), SearchAction::BackToVersion);
    EXPECT_EQ(ConsoleHandshake::SearchTimerAction(TComState::WaitingForSettings), SearchAction::ResendLast);
    EXPECT_EQ(ConsoleHandshake::SearchTimerAction(TComState::WaitingForSync), SearchAction::Nothing);
    EXPECT_EQ(ConsoleHandshake::SearchTimerLogText(TComState::WaitingForRec),
              "SearchForHardwareTimeoutTimer: ComState WaitingForRec");
    // The expected texts are literal: this one has no timer name in front, and Operational has no
    // name of its own and is logged as unknown8.
    EXPECT_EQ(ConsoleHandshake::SearchTimerLogText(TComState::SendingRaceInfo), "ComState SendingRaceInfo");
    EXPECT_EQ(ConsoleHandshake::SearchTimerLogText(TComState::Operational),
              "SearchForHardwareTimeoutTimer: ComState unknown8");
}

// The offset is the first time less the second, brought into the range of half a day either way.
// 0:30 against 23:30 is -23 h, plus 24 h gives +1 h; 13 h against 0 becomes -11 h.
TEST(ClockOffset, StaysWithinHalfADay)
{
    // Whole hours keep the cases readable; all values are still in the 0.1 ms steps of kTimeDay.
    constexpr int hour = kTimeDay / 24;
    EXPECT_EQ(ConsoleHandshake::ClockOffset(10 * hour + 5, 10 * hour), 5);
    EXPECT_EQ(ConsoleHandshake::ClockOffset(10 * hour, 10 * hour + 5), -5);
    // Across midnight the short way round.
    EXPECT_EQ(ConsoleHandshake::ClockOffset(hour / 2, 23 * hour + hour / 2), hour);
    EXPECT_EQ(ConsoleHandshake::ClockOffset(23 * hour + hour / 2, hour / 2), -hour);
    EXPECT_EQ(ConsoleHandshake::ClockOffset(13 * hour, 0), -11 * hour);
}

// The second argument is the value at hand, and it stays if the line holds no number: LNRxx gives
// back 4.
TEST(Notices, TouchesAndHeatNumbers)
{
    NoticeRules::TouchesCorrection touches = NoticeRules::Touches("ANS450\r", 8);
    EXPECT_TRUE(touches.changed);
    EXPECT_EQ(touches.reported, 450);
    // 450 is over the limit and cut to 400, while reported keeps the console's figure.
    EXPECT_EQ(touches.touches, 400);
    EXPECT_FALSE(NoticeRules::Touches("ANS008\r", 8).changed);
    EXPECT_FALSE(NoticeRules::Touches("ANSabc\r", 8).changed);
    EXPECT_EQ(NoticeRules::Touches("ANS002\r", 8).touches, 2);

    // A number that is too long leads to heat 1 and not to the 4 passed in, unlike a text that is
    // no number.
    EXPECT_EQ(NoticeRules::HeatNumber("LNR12345\r", 4), 1);
    EXPECT_EQ(NoticeRules::HeatNumber("LNR0007\r", 4), 7);
    EXPECT_EQ(NoticeRules::HeatNumber("LNRxx\r", 4), 4);
}

// The line holds a lane and its touch count; the arguments give the first lane number, the limit
// for lanes and the most touches allowed.
TEST(Notices, LaneTouchCounts)
{
    EXPECT_TRUE(NoticeRules::LaneTouchCount("SBA01 02\r", 1, 8, 4).accepted);
    EXPECT_FALSE(NoticeRules::LaneTouchCount("SBA09 02\r", 1, 8, 4).accepted);
    EXPECT_FALSE(NoticeRules::LaneTouchCount("SBA01 05\r", 1, 8, 4).accepted);
    // Lane 0 is accepted here because the counting starts at 0.
    EXPECT_TRUE(NoticeRules::LaneTouchCount("SBA00 00\r", 0, 8, 4).accepted);
}

// The notice is read by position: B for begin or E for end, two digits for the lane, one for the
// kind of contact, and a closing letter. S gives a prewarning with text 52, T the short circuit
// itself with text 53.
TEST(Notices, ShortCircuitTexts)
{
    const TMainTexts texts;
    NoticeRules::ShortCircuit notice = NoticeRules::ShortCircuitNotice("MDAB032T\r", texts);
    EXPECT_TRUE(notice.begins);
    EXPECT_FALSE(notice.prewarning);
    // The lane keeps its leading zero, as the two digits are copied into the text as they came.
    EXPECT_EQ(notice.text, texts[53] + " 03 " + texts[54] + " " + texts[56] + " 2");
    notice = NoticeRules::ShortCircuitNotice("MDAB115S\r", texts);
    EXPECT_TRUE(notice.prewarning);
    // Digit 5 has a text of its own, 198, in place of text 54 with an addition, which digits 2 and
    // 4 use.
    EXPECT_EQ(notice.text, texts[52] + " 11 " + texts[198]);
    EXPECT_EQ(NoticeRules::ShortCircuitNotice("MDAB074S\r", texts).text, texts[52] + " 07 " + texts[54] + " " + texts[57]);
    EXPECT_FALSE(NoticeRules::ShortCircuitNotice("MDAE032T\r", texts).begins);
}

// The console's reset looks for heat 1 of event 1 nearest to where the
// operator is, and creates it only where none exists.
TEST(FirstHeat, FoundInTheCurrentSessionThenMeetThenFile)
{
    testsupport::TemporaryCompetitionDb f;
    const int meetA = f.AddMeet("A");
    const int meetB = f.AddMeet("B");
    const int sA1 = f.AddSession(meetA, 1);
    const int sA2 = f.AddSession(meetA, 2);
    const int sB = f.AddSession(meetB, 1);
    // Meet B gets its heat first, so a search that simply took the oldest row would find the wrong
    // one for meet A.
    const int eventB1 = f.AddEvent(sB, 1);
    const int heatB1 = f.AddHeat(eventB1, 1);
    const int eventA2 = f.AddEvent(sA2, 1);
    const int heatA2 = f.AddHeat(eventA2, 1);

    // Session sA1 has no events at all, so the search has to widen to its meet and finds the heat
    // in sA2.
    TFirstHeat first = FindOrCreateFirstHeat(f.sql(), meetA, sA1, "Unknown", "Heat 1");
    EXPECT_EQ(first.heatId, heatA2);  // the meet, before the other meet
    EXPECT_EQ(first.sessionId, sA2);
    EXPECT_FALSE(first.eventCreated || first.heatCreated);
    EXPECT_EQ(FindOrCreateFirstHeat(f.sql(), meetB, sB, "Unknown", "Heat 1").heatId, heatB1);
    // A meet without one: the file's.
    const int meetC = f.AddMeet("C");
    const TFirstHeat fromFile = FindOrCreateFirstHeat(f.sql(), meetC, f.AddSession(meetC, 1), "Unknown", "Heat 1");
    // Both heats are equally far from meet C, so either is accepted; what matters is that none is
    // created.
    EXPECT_TRUE(fromFile.heatId == heatA2 || fromFile.heatId == heatB1);
    EXPECT_FALSE(fromFile.eventCreated || fromFile.heatCreated);
    // The helper database collected no errors on the way.
    EXPECT_TRUE(f.reported().isEmpty());
}

TEST(FirstHeat, CreatesEventAndHeatInTheCurrentSession)
{
    testsupport::TemporaryCompetitionDb f;
    const int meet = f.AddMeet("A");
    const int session = f.AddSession(meet, 1);
    // Event 2 already has a heat 1, which must not be mistaken for heat 1 of event 1.
    const int event2 = f.AddEvent(session, 2);
    f.AddHeat(event2, 1);

    const TFirstHeat first = FindOrCreateFirstHeat(f.sql(), meet, session, "Unknown swim style", "Heat 1");
    EXPECT_TRUE(first.eventCreated);
    EXPECT_TRUE(first.heatCreated);
    // The row is joined into one text to check all its columns at once. In SQL a NULL in any of
    // them makes the whole text NULL, so a forgotten column shows too.
    EXPECT_EQ(f.Text("SELECT SessionID || '/' || EventNr || '/' || \"Order\" || '/' || Distance || '/' || SwimStyleName "
                     "FROM Event WHERE ID = ?",
                     {first.eventId}),
              QString("%1/1/1/100.0/Unknown swim style").arg(session));
    EXPECT_EQ(f.Text("SELECT EventID || '/' || HeatNumber || '/' || \"Order\" || '/' || Name FROM Heat WHERE ID = ?",
                     {first.heatId}),
              QString("%1/1/1/Heat 1").arg(first.eventId));

    // An event 1 without heats only gets its heat.
    const int event1 = first.eventId;
    f.Exec("DELETE FROM Heat WHERE ID = ?", {first.heatId});
    // The event found keeps its swim style; the "x" passed here would be used for a new event
    // alone.
    const TFirstHeat again = FindOrCreateFirstHeat(f.sql(), meet, session, "x", "Heat 1");
    EXPECT_EQ(again.eventId, event1);
    EXPECT_FALSE(again.eventCreated);
    EXPECT_TRUE(again.heatCreated);
    // Without a session nothing can be created.
    testsupport::TemporaryCompetitionDb empty;
    // A heatId of 0 is the sign that nothing was found or created, so callers have to check for
    // it.
    EXPECT_EQ(FindOrCreateFirstHeat(empty.sql(), 0, 0, "x", "Heat 1").heatId, 0);
}

// Both heats belong to the same event, which shows that the change is limited by heat and not by
// event.
TEST(FirstHeat, InvalidatesOnlyThatHeatsValidTimes)
{
    testsupport::TemporaryCompetitionDb f;
    const int event = f.AddEvent(f.AddSession(f.AddMeet("A"), 1), 1);
    const int heat1 = f.AddHeat(event, 1);
    const int heat2 = f.AddHeat(event, 2);
    const int lane1 = f.AddLane(heat1, 1);
    const int lane2 = f.AddLane(heat2, 1);
    f.AddTime(lane1, 0, 100, "T");
    f.AddTime(lane1, 0, 200, "T", "T", "N", "I");
    f.AddTime(lane1, 0, 300, "1");
    f.AddTime(lane2, 0, 400, "T");
    // Heat 1 has three times, of which two count as valid.
    EXPECT_EQ(ValidTimeCount(f.sql(), heat1), 2);
    // The result is the number of times changed. The repeated call at the end finds no valid time
    // left and returns 0.
    EXPECT_EQ(InvalidateValidTimes(f.sql(), heat1), 2);
    EXPECT_EQ(ValidTimeCount(f.sql(), heat1), 0);
    EXPECT_EQ(ValidTimeCount(f.sql(), heat2), 1);
    EXPECT_EQ(InvalidateValidTimes(f.sql(), heat1), 0);
}

} // namespace

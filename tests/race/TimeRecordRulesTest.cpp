/*
 * Tests the rules a time record passes through, from the plausibility check to the lane panel.
 * Race joins a run store, settings, an event and a fake panel, and feed() applies the steps in
 * order: defaults, touch number, then the lane's rules. What comes of a record is seen in three
 * places: the returned record, the outcome with its channel code, and the run store. Pads, manual
 * buttons and start blocks each have their own tests. The last tests skip the record rules and
 * check how a panel is refreshed from the run store and when all lanes have finished.
 */
#include "RuleHeatStart.h"

#include "foundations/TimeValue.h"
#include "platform/LocaleService.h"
#include "race/LaneRefresh.h"
#include "race/TimeRecordRules.h"
#include "settings/Settings.h"
#include "tests/support/FakeRaceLane.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using testsupport::FakeRaceLane;

// Adds half a unit away from zero before the cast, since a cast alone cuts towards zero and a
// product just below a whole number would come out one unit short. The sign test makes negative
// times, such as -0.05 s, round the same way.
constexpr TTimeValue sec(double s) { return static_cast<TTimeValue>(s * kTimeSecond + (s < 0 ? -0.5 : 0.5)); }

// ---- The check -----------------------------------------------------------------

struct CheckCase {
    // Becomes part of the test's name through the generator below, so it must be unique in its
    // list and use only letters, digits and underscores.
    const char* name;
    TTimeRecord record;
    bool accepted;
};

class RecordCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(RecordCheck, RefusesWhatNoDeviceCanMean)
{
    const CheckCase& c = GetParam();
    EXPECT_EQ(IsPlausibleRecord(c.record), c.accepted) << ProtocolErrorLine(c.record).toStdString();
}

// The refused values for lane, channel, touch, valid flag and time of day lie just past a limit:
// 33, 6, 1000, 2 and kTimeDay. The case highestValues takes the largest accepted lane, channel,
// touch and time together. Touch 0 with a valid flag is refused for source S but accepted for the
// sources E and C used by starts.
INSTANTIATE_TEST_SUITE_P(Fields, RecordCheck,
    testing::Values(CheckCase { "lane33", { 33, 0, 'S', 1, 1, T0 }, false },  // lane
        CheckCase { "laneBelow0", { -1, 0, 'S', 1, 1, T0 }, false },
        CheckCase { "channel6", { 1, 6, 'S', 1, 1, T0 }, false },  // channel
        CheckCase { "sourceX", { 1, 0, 'X', 1, 1, T0 }, false },  // source
        CheckCase { "touch1000", { 1, 0, 'S', 1000, 1, T0 }, false },  // touch number
        CheckCase { "touchNegative", { 1, 0, 'S', -1, 0, T0 }, false },
        CheckCase { "valid2", { 1, 0, 'S', 1, 2, T0 }, false },  // valid flag
        CheckCase { "validWithoutTouch", { 1, 0, 'S', 0, 1, T0 }, false },  // a valid touch without its number
        CheckCase { "timeOfNextDay", { 1, 0, 'S', 1, 1, kTimeDay }, false },  // time outside the day
        CheckCase { "timeNegative", { 1, 0, 'S', 1, 1, -5 }, false },
        CheckCase { "invalidWithoutTouch", { 1, 0, 'S', 0, 0, T0 }, true },  // an invalid one may leave it to us
        CheckCase { "externalStart", { 0, 0, 'E', 0, 1, T0 }, true },  // starts and corrections carry none
        CheckCase { "correctedStart", { 0, 5, 'C', 0, 1, T0 }, true },
        CheckCase { "highestValues", { 32, 5, 'P', 999, 1, kTimeDay - 1 }, true }),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// A plain TEST may share the name RecordCheck, because the parameterised tests are registered
// under Fields/RecordCheck.
TEST(RecordCheck, ProtocolErrorLineNamesEveryField)
{
    EXPECT_EQ(ProtocolErrorLine({ 33, 6, 'X', 1000, 2, 12345 }),
        QStringLiteral("Possible Protocol error: Lane=33 Channel=6 Source=X Touchnumber=1000 Valid=2 Time=12345"));
}

TEST(TimeDifference, SignedAndWrappedAtMidnight)
{
    const TTimeValue beforeMidnight = kTimeDay - sec(2);  // 23:59:58
    // The plain difference is 1 s less 86398 s, or -86397 s; adding a day gives 3 s. Swapping the
    // arguments must give the same amount with the opposite sign.
    EXPECT_EQ(SignedDayTimeDiff(sec(1), beforeMidnight), sec(3));
    EXPECT_EQ(SignedDayTimeDiff(beforeMidnight, sec(1)), -sec(3));
    EXPECT_EQ(SignedDayTimeDiff(T0 - sec(0.05), T0), -sec(0.05));  // a reaction before the signal

    // An invalid start just after the valid one is the false start; not before
    // it, not 5 s or more after it, and never without a valid start.
    EXPECT_TRUE(IsFalseStartSignal(T0, T0 + sec(3)));
    // The false start is looked for with the wrapped difference, so a signal 3 s later counts even
    // when midnight lies between.
    EXPECT_TRUE(IsFalseStartSignal(beforeMidnight, sec(1)));
    EXPECT_FALSE(IsFalseStartSignal(T0, T0 + sec(5)));
    EXPECT_FALSE(IsFalseStartSignal(T0, T0 + sec(6)));
    EXPECT_FALSE(IsFalseStartSignal(T0, T0 - sec(1)));
    EXPECT_FALSE(IsFalseStartSignal(NoRunTime, T0));
}

TEST(TimeCodes, SideTriggerAndStatusFollowTheSource)
{
    struct Case {
        char source, side, trigger;
    };
    for (const Case c : { Case { 'S', 'S', 'N' }, Case { 's', 'S', 'I' }, Case { 'T', 'T', 'N' },
             Case { 't', 'T', 'I' }, Case { 'E', 'R', 'N' }, Case { 'I', 'R', 'N' }, Case { 'C', 'U', 'N' },
             Case { 'P', 'U', 'N' } }) {
        EXPECT_EQ(TimeCode::SideOf(c.source), c.side) << c.source;
        EXPECT_EQ(TimeCode::TriggerOf(c.source), c.trigger) << c.source;
    }
    EXPECT_EQ(TimeCode::StatusOf(1), 'V');
    EXPECT_EQ(TimeCode::StatusOf(0), 'I');
}

// ---- The rules ------------------------------------------------------------------

// The run of one heat started at T0 with the lane panels as fakes.
struct Race {
    // runs, settings and log come before rules because rules is built on them. The log callback
    // captures this, so a copied Race would go on writing to the log of the one it was copied
    // from.
    TRuns runs;
    TSettings settings;
    QStringList log;
    TTimeRecordRules rules { runs, settings, [this](const QString& line) { log << line; } };
    FakeRaceLane lane;
    // Stroke, number of swimmers and metres per swimmer.
    TRaceEvent event { QStringLiteral("FREE"), 1, 100 };
    TLaneRecordOutcome outcome;

    explicit Race(int touches = 2) { runs.Touches = touches; runs.StartTime = T0; lane.maxTouches = touches; }

    // Steps of one record as the processing runs them; returns the record as stored.
    TTimeRecord feed(TTimeRecord r)
    {
        // The order matters: the rules for the lane pick their slots in the run store by the touch
        // number, which is only settled by the step before. r is the function's own copy, so the
        // caller gets the changed record through the return value.
        TTimeRecordRules::ApplyDefaults(r);
        rules.DeriveTouchNumber(r, lane, event);
        outcome = rules.ApplyLaneRecord(r, lane, event, false);
        return r;
    }
    TRunLane& run() { return runs.Lanes[3]; }
    // Writes the run store directly, past the rules and the panel. Calling it for touch 1 and then
    // touch 3 leaves touch 2 empty with a count of 3, which the refresh test relies on.
    void touched(int touch, TTimeValue time)
    {
        run().TouchpadTime[touch - 1] = time;
        run().TouchCount = touch;
    }
};

TEST(TouchPadRecord, DerivesCapsAndStoresTheTouch)
{
    Race race(4);
    race.lane.touches = 1;
    // No number from the device: the panel's next touch, kept invalid.
    TTimeRecord r = race.feed({ 3, 0, 'S', 0, 1, T0 + sec(30) });
    EXPECT_EQ(r.Touchnumber, 2);
    EXPECT_EQ(r.Valid, 0);
    // The derived number 2 comes from the panel's one touch, not from the run store, whose count
    // is 0. The record is invalid, so that count does not move.
    EXPECT_EQ(race.run().TouchCount, 0);

    // Touch 5 of a 4-touch event is its last touch.
    r = race.feed({ 3, 0, 'T', 5, 1, T0 + sec(61.23) });
    EXPECT_EQ(r.Touchnumber, 4);
    EXPECT_EQ(race.outcome.ChannelCode, 'T');
    EXPECT_EQ(race.run().TouchpadTime[3], T0 + sec(61.23));
    EXPECT_EQ(race.run().TouchCount, 4);
    EXPECT_EQ(race.lane.totalTime, sec(61.23));
    EXPECT_TRUE(race.log.contains(QStringLiteral("New Touchpad Time Turn: ") + LogTimeText(T0 + sec(61.23))));

    // A valid start-end touch sets the gauge only while touches remain.
    race.run().TouchCount = 0;
    r = race.feed({ 3, 0, 'S', 2, 1, T0 + sec(30) });
    // Touch 2 of 4 leaves touches to swim, so the gauge gets the configured time; touch 4 is the
    // last and sets it to 0.
    EXPECT_EQ(race.lane.blockMain, race.settings.BlockTimeForFinish);
    race.feed({ 3, 0, 'S', 4, 1, T0 + sec(62) });
    EXPECT_EQ(race.lane.blockMain, 0);
}

TEST(TouchPadRecord, BeyondTheRunStoreIsOnlyStored)
{
    Race race(0);  // an event without a touch count caps nothing
    // The panel's 400 does not lower the number either: 450 stays in the record, which remains
    // valid and keeps its channel code. Only the run store is left alone, with its count still 3.
    race.lane.maxTouches = 400;
    race.run().TouchCount = 3;
    const TTimeRecord r = race.feed({ 3, 0, 'S', 450, 1, T0 + sec(20) });
    EXPECT_EQ(r.Touchnumber, 450);
    EXPECT_EQ(r.Valid, 1);
    EXPECT_EQ(race.outcome.ChannelCode, 'T');
    EXPECT_EQ(race.run().TouchCount, 3);
    EXPECT_TRUE(std::all_of(race.run().TouchpadTime.begin(), race.run().TouchpadTime.end(),
        [](int t) { return t == NoRunTime; }));
    EXPECT_TRUE(race.log.filter(QStringLiteral("beyond the run's 400 touches")).size() == 1) << race.log.join('\n').toStdString();
}

TEST(TouchPadRecord, BackstrokeReleaseIsTheStartReaction)
{
    Race race(2);
    race.event = { QStringLiteral("BACK"), 1, 100 };
    race.lane.diffTimerTurn = true;
    // Sent as touch 1 and invalid, the release is stored as touch 0 and valid, and its time goes
    // to BlockTime[0], the slot of the start. It does not count as a touch.
    const TTimeRecord r = race.feed({ 3, 0, 't', 1, 0, T0 + sec(0.45) });
    EXPECT_EQ(r.Touchnumber, 0);
    EXPECT_EQ(r.Valid, 1);  // a release is valid whatever the console said
    EXPECT_EQ(race.outcome.ChannelCode, 'T');
    EXPECT_EQ(race.run().BlockTime[0], T0 + sec(0.45));
    EXPECT_EQ(race.run().TouchCount, 0);
    // The release came from the turn end, yet the heat is not taken as started there; the panel's
    // turn-end difference timer is switched off.
    EXPECT_FALSE(race.runs.StartAtTurnEnd);
    EXPECT_FALSE(race.lane.diffTimerTurn);

    // In a freestyle heat a release is no start.
    Race free(2);
    EXPECT_EQ(free.feed({ 3, 0, 't', 1, 0, T0 + sec(0.45) }).Touchnumber, 1);
    EXPECT_EQ(free.run().BlockTime[0], NoRunTime);
}

TEST(TouchPadRecord, CorrectionReplacesTheTouchAndAsksToInvalidateOlderRows)
{
    Race race(4);
    for (int touch = 1; touch <= 4; ++touch)
        race.touched(touch, T0 + sec(30 * touch));
    race.feed({ 3, 0, 'C', 2, 1, T0 + sec(61) });
    EXPECT_EQ(race.outcome.ChannelCode, 'C');
    EXPECT_TRUE(race.outcome.InvalidateOlderRows);
    // A correction sets the count to its own touch even when that lowers it, here from 4 to 2.
    EXPECT_EQ(race.run().TouchCount, 2);
    EXPECT_EQ(race.run().TouchpadTime[1], T0 + sec(61));
    EXPECT_TRUE(race.log.contains(QStringLiteral("New Corrected Touchpad Time: ") + LogTimeText(T0 + sec(61))));

    // On a disabled lane the invalid correction is kept but replaces no row.
    race.lane.enabled = false;
    race.feed({ 3, 0, 'C', 3, 0, T0 + sec(95) });
    EXPECT_FALSE(race.outcome.InvalidateOlderRows);
    EXPECT_EQ(race.run().TouchpadTime[2], T0 + sec(95));
}

TEST(TouchPadRecord, UnknownSourceIsUndetermined)
{
    Race race;
    // Source P passes the plausibility check above, but no pad rule handles it, so it gets the
    // code U and leaves the touch count alone.
    const TTimeRecord r = race.feed({ 3, 0, 'P', 1, 1, T0 + sec(30) });
    EXPECT_EQ(race.outcome.ChannelCode, 'U');
    EXPECT_EQ(TimeCode::SideOf(r.Source), 'U');
    EXPECT_EQ(race.run().TouchCount, 0);
}

TEST(ManualButtonRecord, BelongsToTheTouchByTheTenSecondRule)
{
    struct Case {
        double after;  // seconds after the lane's last touch-pad time
        int touch;
    };
    // The number 7 sent by the device is ignored. A press 12 s after touch 1 is taken for touch 2,
    // while one 8 s after it still belongs to touch 1.
    for (const Case c : { Case { 12, 2 }, Case { 8, 1 } }) {
        Race race(4);
        race.touched(1, T0 + sec(30));
        const TTimeRecord r = race.feed({ 3, 1, 'S', 7, 1, T0 + sec(30 + c.after) });
        EXPECT_EQ(r.Touchnumber, c.touch) << c.after;
        EXPECT_EQ(race.outcome.ChannelCode, '1');
        EXPECT_EQ(race.run().ManualTime1[c.touch - 1], T0 + sec(30 + c.after));
    }
    // Capped at the lane's touches; the first press of a lane is touch 1.
    Race last(2);
    last.touched(2, T0 + sec(60));
    EXPECT_EQ(last.feed({ 3, 2, 'T', 1, 1, T0 + sec(90) }).Touchnumber, 2);
    Race first(2);
    // The lane has no touch yet, so the device's number 9 gives way to touch 1.
    EXPECT_EQ(first.feed({ 3, 3, 'T', 9, 1, T0 + sec(31) }).Touchnumber, 1);
}

TEST(ManualButtonRecord, BeforeTheStartKeepsItsNumberAndIsInvalid)
{
    Race race;
    race.runs.StartTime = NoRunTime;
    const TTimeRecord r = race.feed({ 3, 2, 'S', 5, 1, T0 });
    EXPECT_EQ(r.Touchnumber, 5);
    EXPECT_EQ(r.Valid, 0);
    EXPECT_EQ(race.outcome.ChannelCode, '2');
    // Touch 5 lies above this race's 2 touches and is still not capped, because before the start
    // the number is not derived at all. The run store takes no time from it.
    EXPECT_EQ(race.run().ManualTime2[4], NoRunTime);
}

TEST(ManualButtonRecord, ShowsTheCombinedManualTime)
{
    // Fixes the separators so that the expected text does not depend on the machine's locale.
    platform::setLocaleSeparators({ QLatin1Char(':'), QLatin1Char(',') });
    Race race;
    race.feed({ 3, 1, 'S', 1, 1, T0 + sec(30.10) });
    race.feed({ 3, 2, 'S', 1, 1, T0 + sec(30.20) });
    // The panel shows the mean of the two buttons: 30.10 s and 30.20 s give 30.15 s.
    EXPECT_EQ(race.lane.manualText, QStringLiteral("00:30,15"));
    EXPECT_TRUE(race.log.contains(QStringLiteral("New Pushbutton 2 Time: ") + LogTimeText(T0 + sec(30.20))));
    // The separators are shared by the whole process and would carry over into later tests. The
    // checks above use EXPECT, which goes on after a failure, so this line is reached either way.
    platform::resetLocaleSeparators();
}

struct BlockCase {
    const char* name;
    TRaceEvent event;
    int touches;
    int touchCount;           // the lane's touches so far, each 30 s apart from the start
    char source;
    double time;              // seconds after the start
    int relayNr;              // stored touch number
    int valid;                // stored valid flag
};

class StartBlockRecord : public testing::TestWithParam<BlockCase> {};

TEST_P(StartBlockRecord, TouchAndAcceptance)
{
    const BlockCase& c = GetParam();
    Race race(c.touches);
    race.event = c.event;
    // With the distance per swimmer the pool length tells after which touches a swimmer takes off:
    // 100 m in a 50 m pool makes a leg of two touches, 50 m a leg of one.
    race.settings.PoolLength = 50;
    for (int touch = 1; touch <= c.touchCount; ++touch)
        race.touched(touch, T0 + sec(30 * touch));
    const TTimeRecord r = race.feed({ 3, 4, c.source, 1, 1, T0 + sec(c.time) });
    EXPECT_EQ(race.outcome.ChannelCode, 'B');
    EXPECT_EQ(r.Touchnumber, c.relayNr);
    EXPECT_EQ(r.Valid, c.valid);
    // The slot is the stored touch number itself, not one less as for touches: 0 is the start and
    // 4 the take-off after touch 4. A refused time leaves its slot empty, though the log line
    // below is written all the same.
    EXPECT_EQ(race.run().BlockTime[c.relayNr], c.valid ? T0 + sec(c.time) : NoRunTime);
    EXPECT_EQ(race.log.last(), QStringLiteral("New Startblocktime: ") + LogTimeText(T0 + sec(c.time)));
}

const TRaceEvent free100 { QStringLiteral("FREE"), 1, 100 };
const TRaceEvent relay4x100 { QStringLiteral("FREE"), 4, 100 };
const TRaceEvent relay4x50 { QStringLiteral("FREE"), 4, 50 };

// A block time may come before its touch or signal: 119.9 s is accepted although touch 4 came at
// 120 s, and so is -0.05 s at the start. The end has to fit as well. After one touch of a 4 x 50 m
// relay the next swimmer stands at the turn end, so T is right there, but it is wrong after touch
// 4 of the 4 x 100 m.
INSTANTIATE_TEST_SUITE_P(Cases, StartBlockRecord,
    testing::Values(BlockCase { "reaction", free100, 2, 0, 'S', 0.2, 0, 1 },
        BlockCase { "reactionBeforeSignal", free100, 2, 0, 'S', -0.05, 0, 1 },
        BlockCase { "turnEndStartInAnEvenRace", free100, 2, 0, 'T', 0.2, 0, 0 },
        BlockCase { "singleSwimmerNeverTakesOff", free100, 2, 1, 'S', 30.3, 1, 0 },
        // 4 x 100 m in a 50 m pool: the take-off 0.3 s after touch 4 is the second swimmer.
        BlockCase { "relayChangeover", relay4x100, 8, 4, 'S', 120.3, 4, 1 },
        BlockCase { "relayChangeoverEarly", relay4x100, 8, 4, 'S', 119.9, 4, 1 },
        BlockCase { "relayChangeoverWrongEnd", relay4x100, 8, 4, 'T', 120.3, 4, 0 },
        // 4 x 50 m: the second swimmer leaves from the turn end, the distance is the pool.
        BlockCase { "relay4x50TurnEnd", relay4x50, 4, 1, 'T', 30.3, 1, 1 }),
    [](const testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

TEST(StartBlockRecord, UnknownSourceKeepsItsFlag)
{
    Race race;
    // Source C has no meaning for a start block. The code becomes U and the valid flag stays as it
    // was sent, while the touch number is still derived as 0.
    const TTimeRecord r = race.feed({ 3, 4, 'C', 1, 1, T0 + sec(0.2) });
    EXPECT_EQ(race.outcome.ChannelCode, 'U');
    EXPECT_EQ(r.Valid, 1);
    EXPECT_EQ(r.Touchnumber, 0);
}

// ---- The lane refresh ------------------------------------------------------------

TEST(LaneRefresh, LapOverAMissedTouchAndManualOnly)
{
    Race race(4);
    race.touched(1, T0 + sec(30));
    race.touched(3, T0 + sec(95));  // touch 2 missing
    EXPECT_TRUE(RefreshLanePanel(race.runs, 3, race.lane, race.settings));
    EXPECT_EQ(race.lane.touches, 3);
    EXPECT_EQ(race.lane.totalTime, sec(95));
    // The lap is measured from the last touch that has a time: 95 s less 30 s is 65 s, covering
    // two laps.
    EXPECT_EQ(race.lane.lapTime, sec(65));
    // -1 stands for no manual time on the panel, as opposed to a time of 0.
    EXPECT_EQ(race.lane.manualTime, -1);

    Race manualOnly(4);
    manualOnly.run().ManualTime2[0] = T0 + sec(31);
    manualOnly.lane.touches = 0;
    RefreshLanePanel(manualOnly.runs, 3, manualOnly.lane, manualOnly.settings);
    EXPECT_EQ(manualOnly.lane.manualTime, sec(31));
    EXPECT_EQ(manualOnly.lane.totalTime, 0);
    // A button time without a pad time leaves the total at 0 and raises the warning about touches.
    EXPECT_TRUE(manualOnly.lane.touchesWarning);
}

TEST(LaneRefresh, DifferenceWarningAtTheLimitAndNextTouchFirst)
{
    for (const double apart : { 0.31, 0.29 }) {
        Race race(4);
        race.touched(1, T0 + sec(30));
        race.run().ManualTime1[0] = T0 + sec(30 + apart);
        // Set beforehand so that the check below proves the refresh clears it once the touch has
        // its pad time.
        race.lane.touchesWarning = true;
        RefreshLanePanel(race.runs, 3, race.lane, race.settings);
        EXPECT_EQ(race.lane.diffWarning, apart > 0.3) << apart;
        EXPECT_FALSE(race.lane.touchesWarning);
        EXPECT_EQ(race.lane.manualTime, sec(30 + apart));

        // Touch 2 has only a button time so far. It takes the place of touch 1's manual time on
        // the panel, even though touch 1 is the last counted touch.
        race.run().ManualTime1[1] = T0 + sec(61);
        RefreshLanePanel(race.runs, 3, race.lane, race.settings);
        EXPECT_EQ(race.lane.manualTime, sec(61));
    }
}

TEST(LaneRefresh, AcrossMidnight)
{
    Race race(2);
    race.runs.StartTime = kTimeDay - sec(2);
    race.touched(1, sec(28.5));
    RefreshLanePanel(race.runs, 3, race.lane, race.settings);
    // The start is 2 s before midnight and the touch 28.5 s after it, so the total is 30.5 s; for
    // the first touch the lap is the same.
    EXPECT_EQ(race.lane.totalTime, sec(30.5));
    EXPECT_EQ(race.lane.lapTime, sec(30.5));
}

TEST(AllLanesFinished, EnabledLanesWithoutStatusNeedAllTouches)
{
    std::array<FakeRaceLane, RunLaneCount> panels;
    TRaceLanes lanes {};
    // Fills all the slots with a panel, but only lanes 1 to 6 are enabled and so able to hold up
    // the finish.
    for (int i = 0; i < RunLaneCount; ++i) {
        panels[i].enabled = i >= 1 && i <= 6;
        panels[i].touches = 4;
        lanes[i] = &panels[i];
    }
    panels[0].touches = 0;  // disabled lanes do not count
    EXPECT_TRUE(AllLanesFinished(lanes, 4));
    panels[5].touches = 3;
    EXPECT_FALSE(AllLanesFinished(lanes, 4));
    // Lane 5 still has 3 of its 4 touches; its status alone takes it out of the count and lets the
    // heat finish.
    panels[5].status = LaneStatus(1);  // DSQ
    EXPECT_TRUE(AllLanesFinished(lanes, 4));
}

} // namespace

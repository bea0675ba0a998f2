/*
 * Turns one time record into changes of the running heat: the touch it counts for, the run store
 * entry it fills, what the lane panel shows and the codes of its row. The calls build on each
 * other and pass the same record along: ApplyDefaults, then DeriveTouchNumber, then
 * ApplyLaneRecord, which hands it to the pad, button or start block rules. The pad rules set the
 * lane's touch count and pad times, and later buttons and blocks are matched against these. A
 * start block time that does not fit is marked invalid rather than dropped, so the caller can
 * still store it.
 */
#include "race/TimeRecordRules.h"

#include "foundations/KeTools.h"
#include "platform/LocaleService.h"
#include "settings/Settings.h"

#include <algorithm>
#include <string_view>
#include <cstdlib>

namespace {

// A manual button or start block more than this after the lane's last
// touch-pad time belongs to the next touch.
constexpr TTimeValue NextTouchAfter = 100000;

// A zero character matches nothing, because the view ends before the terminator; strchr would find
// it.
bool isOneOf(char c, const char* letters)
{
    return std::string_view(letters).find(c) != std::string_view::npos;
}

// Distances compared in centimetres, cut to whole numbers.
bool distanceDiffersFromPool(double distance, float poolLength)
{
    // 100 m in a 50 m pool compares 10000 with 5000 and differs; 50 m does not. The default event
    // with distance 0 counts as different too.
    return static_cast<long long>(distance * 100) != static_cast<long long>(static_cast<double>(poolLength) * 100);
}

} // namespace

bool IsReleaseStartEvent(const TRaceEvent& event)
{
    const QString stroke = event.Stroke.trimmed().toUpper();
    if (stroke == QLatin1String("BACK"))
        return true;
    return (stroke == QLatin1String("MEDLEY") || stroke == QLatin1String("FREE")) && event.RelayCount > 1;
}

// Keeps references to the run store and the settings, so both must outlive this object.
TTimeRecordRules::TTimeRecordRules(TRuns& runs, const TSettings& settings, LogSink log)
    : runs_(runs), settings_(settings), log_(std::move(log))
{
}

char TTimeRecordRules::ApplyDefaults(TTimeRecord& record)
{
    const char trigger = TimeCode::TriggerOf(record.Source);
    if (trigger == TimeCode::TriggerInverse)
        record.Valid = 1;
    return trigger;
}

// Say three touches are counted and the last pad time is 600000. A button at 650000 belongs to
// touch 3, one at 710000 to touch 4. With offset 1, as for start blocks, the results are 4 and 5.
// Only the step to the next touch is limited by maxTouches.
int TTimeRecordRules::touchAfterLast(const TRunLane& lane, TTimeValue time, int offset, int maxTouches) const
{
    const int count = lane.TouchCount;
    if (count == 0)
        return 1 + offset;
    const TTimeValue last = TRunLane::Touch(lane.TouchpadTime, count);
    // A counted touch without a pad time leaves nothing to compare with, so the record goes to the
    // next touch.
    const bool later = last == NoRunTime || SignedDayTimeDiff(time, last) > NextTouchAfter;
    return later ? std::min(count + 1 + offset, maxTouches) : count + offset;
}

// The highest touch a button or block may count for: the lane's touches,
// unless they are a guess no bus report confirmed.
int TTimeRecordRules::touchCap(const TRaceLane& lane) const
{
    return runs_.TouchesUnconfirmed ? RunTouchEntries : lane.GetMaxTouches();
}

void TTimeRecordRules::DeriveTouchNumber(TTimeRecord& r, const TRaceLane& lane, const TRaceEvent&) const
{
    const TRunLane& run = runs_.Lanes[r.Lane];
    switch (RecordKindOf(r)) {
    case TRecordKind::TouchPad:
        // A pad time without a touch number is filed after the panel's last touch but marked
        // invalid, so on an enabled lane it fills no touch entry.
        if (r.Touchnumber == 0) {
            r.Valid = 0;
            r.Touchnumber = lane.GetTouches() + 1;
        } else if (r.Valid == 1 && runs_.Touches > 0 && runs_.Touches < r.Touchnumber && !runs_.TouchesUnconfirmed) {
            // Touch 5 of a heat with 4 touches counts as touch 4. This is not done while the
            // number of touches is unconfirmed, as a real touch could then be moved.
            r.Touchnumber = runs_.Touches;
        }
        break;
    case TRecordKind::ManualButton:
        if (r.Touchnumber == 0 || !hasStart())
            r.Valid = 0;
        else
            r.Touchnumber = touchAfterLast(run, r.Time, 0, touchCap(lane));
        break;
    case TRecordKind::StartBlock:
        // The absolute difference also takes in a take-off shortly before the start time. Later
        // take-offs get the number after the touch they follow: after touch 2 this gives 3, which
        // startBlock turns back into 2 for the row.
        if (!hasStart() || r.Touchnumber == 0
            || std::abs(SignedDayTimeDiff(r.Time, runs_.StartTime)) < settings_.TimingWindowStartBlocks)
            r.Touchnumber = 1;
        else
            r.Touchnumber = touchAfterLast(run, r.Time, 1, touchCap(lane));
        break;
    default:
        break;
    }
}

void TTimeRecordRules::keepTouch(TRunTimes& times, const TTimeRecord& r, const char* what)
{
    if (!TRunLane::SetTouch(times, r.Touchnumber, r.Time))
        log_(RecordFieldsLine(QStringLiteral("%1 of touch %2 is beyond the run's %3 touches and only stored: ")
                                  .arg(QLatin1String(what))
                                  .arg(r.Touchnumber)
                                  .arg(RunTouchEntries),
                              r));
}

TLaneRecordOutcome TTimeRecordRules::ApplyLaneRecord(TTimeRecord& r, TRaceLane& lane, const TRaceEvent& event,
                                                     bool videoInUse)
{
    switch (RecordKindOf(r)) {
    case TRecordKind::TouchPad:
        return touchPad(r, lane, event, videoInUse);
    case TRecordKind::ManualButton:
        return manualButton(r, lane);
    case TRecordKind::StartBlock:
        return startBlock(r, lane, event);
    default:
        return {};
    }
}

TLaneRecordOutcome TTimeRecordRules::touchPad(TTimeRecord& r, TRaceLane& lane, const TRaceEvent& event,
                                              bool videoInUse)
{
    TLaneRecordOutcome out;
    TRunLane& run = runs_.Lanes[r.Lane];
    out.CameraMarker = isOneOf(r.Source, "ST") && hasStart();
    if (isOneOf(r.Source, "STstC")) {
        // Start by release: the swimmer leaves the pad at the start.
        if (isOneOf(r.Source, "st") && r.Touchnumber == 1
            && (!hasStart() || SignedDayTimeDiff(r.Time, runs_.StartTime) < settings_.TimingWindowStartBlocks)
            && IsReleaseStartEvent(event)) {
            // Touch 0 stands for the start. Its time goes to slot 0 of the block times, the same
            // slot a start block fills for touch 1.
            r.Touchnumber = 0;
            run.BlockTime[0] = r.Time;
            // With source 't' an odd number of touches, such as 1 or 3, sets the flag and an even
            // one clears it. Source 's' clears it in either case.
            runs_.StartAtTurnEnd = r.Source == 't' && runs_.Touches % 2 == 1;
            lane.StopStartDiffTimer(runs_.StartAtTurnEnd);
        }
        out.ChannelCode = r.Source == 'C' ? TimeCode::ChannelCorrected : TimeCode::ChannelTouchpad;
        // An enabled lane takes only valid times, while a disabled one also keeps the invalid ones
        // in the run.
        if (hasStart() && isOneOf(r.Source, "STC") && r.Touchnumber >= 1 && (r.Valid == 1 || !lane.GetLaneEnabled())) {
            keepTouch(run.TouchpadTime, r, "Touchpad time");
            lane.SetTotalTime(KeTools::DayTimeDiff(r.Time, runs_.StartTime));
            // The video files the time of touch n in slot n (not n - 1 as the console's arrays do).
            out.VideoFinishMissing = videoInUse && r.Touchnumber == runs_.Touches
                && TRunLane::Changeover(run.VideoTime, r.Touchnumber) < 0;
            const bool valid = r.Valid == 1;
            if (valid && r.Source == 'S') {
                lane.SetBlockTimeMain(lane.GetMaxTouches() > r.Touchnumber ? settings_.BlockTimeForFinish : 0);
                log_(QStringLiteral("Blocktime Main set: ") + LogTimeText(lane.GetBlockTimeMain()));
            }
            // The next touch at the turn end comes two touches later, hence the + 1. After touch 1
            // of 4 the gauge is set, after touch 3 of 4 it gets 0 because only the finish is left.
            if (valid && r.Source == 'T')
                lane.SetBlockTimeTurn(lane.GetMaxTouches() > r.Touchnumber + 1 ? settings_.BlockTimeForFinish : 0);
            if (valid && r.Touchnumber < lane.GetMaxTouches() && IsReleaseStartEvent(event) && r.Source != 'C')
                lane.StartStartDiffTimer(r.Source == 'S');
            // A touch the arrays could not hold must not become the count, since touchAfterLast
            // looks up the last pad time by it.
            if (r.Touchnumber <= RunTouchEntries)
                run.TouchCount = r.Touchnumber;
        }
    } else {
        out.ChannelCode = TimeCode::Undetermined;
    }

    const QString time = LogTimeText(r.Time);
    if (r.Source == 'C') {
        log_(QStringLiteral("New Corrected Touchpad Time: ") + time);
        out.InvalidateOlderRows = r.Valid == 1 && lane.GetLaneEnabled();
    } else if (isOneOf(r.Source, "Ss")) {
        log_(QStringLiteral("New Touchpad Time Main: ") + time);
    } else if (isOneOf(r.Source, "Tt")) {
        log_(QStringLiteral("New Touchpad Time Turn: ") + time);
    } else {
        log_(QStringLiteral("New Unknown Touchpad Time: ") + time);
    }
    return out;
}

TLaneRecordOutcome TTimeRecordRules::manualButton(TTimeRecord& r, TRaceLane& lane)
{
    TLaneRecordOutcome out;
    TRunLane& run = runs_.Lanes[r.Lane];
    const int button = r.Channel;
    out.CameraMarker = isOneOf(r.Source, "ST") && hasStart();
    out.ChannelCode = isOneOf(r.Source, "STstC") ? TimeCode::ManualButton(button) : TimeCode::Undetermined;
    if (r.Valid == 1 && isOneOf(r.Source, "STC") && r.Touchnumber >= 1 && hasStart()) {
        // Any button number other than 1 or 2 ends up in the third array.
        TRunTimes& times = button == 1 ? run.ManualTime1 : (button == 2 ? run.ManualTime2 : run.ManualTime3);
        keepTouch(times, r, "Manual time");
        // Asked for after keepTouch, so that this press is already in the run. The function counts
        // touches from 0: touch 4 is asked for as 3.
        const TTimeValue manual = GetManualButtonTime(run, r.Touchnumber - 1);
        if (manual != NoRunTime) {
            const platform::LocaleSeparators separators = platform::localeSeparators();
            lane.ShowManualTimeText(QString::fromLatin1(KeTools::FormatTimeMode(
                KeTools::DayTimeDiff(manual, runs_.StartTime), 2, 8, separators.timeSeparator.toLatin1(),
                separators.decimalSeparator.toLatin1(), true, settings_.TimeInSecondsMode)));
        }
    }
    log_(QStringLiteral("New Pushbutton %1 Time: ").arg(button) + LogTimeText(r.Time));
    return out;
}

bool TTimeRecordRules::startBlockAccepted(const TTimeRecord& r, const TRaceEvent& event, bool sideRule) const
{
    const int window = settings_.TimingWindowStartBlocks;
    // There is no lower limit: a take-off before the start time gives a negative difference and is
    // accepted, which keeps early starts in the run.
    if (r.Touchnumber == 1)
        return !hasStart() || SignedDayTimeDiff(r.Time, runs_.StartTime) < window;
    // From here on the number means a relay change, which a single event does not have.
    if (event.RelayCount <= 1)
        return false;
    if (!sideRule)
        return false;
    if (r.Touchnumber == 2)
        return SignedDayTimeDiff(r.Time, runs_.StartTime) > settings_.BlockTimeForStart;
    const TRunLane& run = runs_.Lanes[r.Lane];
    // The incoming swimmer's touch, else the take-off must come well after it.
    const TTimeValue incoming = TRunLane::Changeover(run.TouchpadTime, r.Touchnumber - 2);
    // A take-off before the incoming touch gives a negative difference and passes, so an early
    // changeover is kept.
    if (incoming != NoRunTime)
        return SignedDayTimeDiff(r.Time, incoming) < window;
    const TTimeValue later = TRunLane::Changeover(run.TouchpadTime, r.Touchnumber - 1);
    return later == NoRunTime || SignedDayTimeDiff(r.Time, later) > settings_.BlockTimeForStart;
}

TLaneRecordOutcome TTimeRecordRules::startBlock(TTimeRecord& r, TRaceLane& lane, const TRaceEvent& event)
{
    TLaneRecordOutcome out;
    out.ChannelCode = isOneOf(r.Source, "STst") ? TimeCode::ChannelBlock : TimeCode::Undetermined;
    if (out.ChannelCode == TimeCode::ChannelBlock) {
        if (r.Valid == 1 && isOneOf(r.Source, "ST") && r.Touchnumber >= 1) {
            const int touches = runs_.Touches;
            runs_.StartAtTurnEnd = r.Source == 'T' && r.Touchnumber == 1 && touches % 2 == 1;
            const bool differs = distanceDiffersFromPool(event.Distance, settings_.PoolLength);
            if (differs)
                lane.StopStartDiffTimer(runs_.StartAtTurnEnd);
            // A start from the turn end does not fit an even number of touches, where start and
            // finish are at the same end.
            const bool wrongEnd = r.Source == 'T' && r.Touchnumber == 1 && touches % 2 == 0 && touches > 1;
            if (wrongEnd || (r.Touchnumber > touches && touches != 1)) {
                r.Valid = 0;
            } else {
                // Reads StartAtTurnEnd, so it must follow the assignment above. At number 3 a
                // block with source 'T' is refused if the distance is 100 m in a 50 m pool, but
                // may pass if it is 50 m.
                const bool sideRule = (runs_.StartAtTurnEnd && r.Source == 'T')
                    || (!runs_.StartAtTurnEnd && r.Source == 'S') || !differs;
                if (!startBlockAccepted(r, event, sideRule))
                    r.Valid = 0;
                else if (!TRunLane::SetChangeover(runs_.Lanes[r.Lane].BlockTime, r.Touchnumber - 1, r.Time))
                    log_(RecordFieldsLine(QStringLiteral("Start block time beyond the run's touches, only stored: "), r));
            }
        } else {
            // Sources 's' and 't' end here as well: they keep the block channel for their row but
            // never reach the run store.
            r.Valid = 0;
        }
    }
    // Stored as the touch after which the take-off happened (0: the start).
    r.Touchnumber -= 1;
    log_(QStringLiteral("New Startblocktime: ") + LogTimeText(r.Time));
    return out;
}

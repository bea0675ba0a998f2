#pragma once

#include "platform/LogSink.h"
#include "foundations/RaceLane.h"
#include "foundations/Runs.h"
#include "timing/TimeRecord.h"

#include <QString>

struct TSettings;

// The current event as the time rules need it.
struct TRaceEvent {
    QString Stroke;     // Event.Stroke
    int RelayCount = 1; // 1 single, more a relay
    double Distance = 0;
};

// A race started in the water by releasing the pad: backstroke, or a medley
// or freestyle relay (whose swimmers may start in the water as well).
bool IsReleaseStartEvent(const TRaceEvent& event);

// What the caller must do outside the run store and the lane panel after a
// touch-pad, manual-button or start-block record was applied.
struct TLaneRecordOutcome {
    char ChannelCode = TimeCode::Undetermined;
    // A finish camera marker for this touch (source S or T while a heat runs).
    bool CameraMarker = false;
    // The last touch arrived and the video interface has not sent its finish.
    bool VideoFinishMissing = false;
    // A valid corrected touch on an enabled lane replaces the older valid rows
    // of that touch; they are made invalid before the new row is stored.
    bool InvalidateOlderRows = false;
};

// The rules by which a time record becomes part of the running heat: the
// touch number it belongs to, the run store entry it fills, the lane panel's
// total time, block gauges, start-difference timers and manual-time text,
// and the codes of its stored row. The start records themselves are the
// start's business; everything else about a record is decided here.
class TTimeRecordRules {
public:
    TTimeRecordRules(TRuns& runs, const TSettings& settings, LogSink log);

    // Inverse sources are valid and marked inverse; returns the trigger code.
    static char ApplyDefaults(TTimeRecord& record);

    // Completes or corrects the touch number from the run and the lane panel
    // (touch pads, manual buttons, start blocks); other records keep theirs.
    void DeriveTouchNumber(TTimeRecord& record, const TRaceLane& lane, const TRaceEvent& event) const;

    // Applies a touch-pad, manual-button or start-block record whose touch
    // number was derived: fills the run store and the lane panel, logs the
    // time, and may change the touch number and the valid flag.
    TLaneRecordOutcome ApplyLaneRecord(TTimeRecord& record, TRaceLane& lane, const TRaceEvent& event,
                                       bool videoInUse);

private:
    TLaneRecordOutcome touchPad(TTimeRecord& r, TRaceLane& lane, const TRaceEvent& event, bool videoInUse);
    TLaneRecordOutcome manualButton(TTimeRecord& r, TRaceLane& lane);
    TLaneRecordOutcome startBlock(TTimeRecord& r, TRaceLane& lane, const TRaceEvent& event);
    bool startBlockAccepted(const TTimeRecord& r, const TRaceEvent& event, bool sideRule) const;
    // The touch after the lane's last touch-pad time, for a time more than
    // 10 s after it, else that touch; the offset is added to either.
    int touchAfterLast(const TRunLane& lane, TTimeValue time, int offset, int maxTouches) const;
    // Keeps the time of touch n in an array of the run store; a touch the
    // arrays cannot hold is logged and left out.
    void keepTouch(TRunTimes& times, const TTimeRecord& r, const char* what);
    bool hasStart() const { return runs_.StartTime != NoRunTime; }
    int touchCap(const TRaceLane& lane) const;

    TRuns& runs_;
    const TSettings& settings_;
    LogSink log_;
};

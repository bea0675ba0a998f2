/*
 * Holds the times of one heat lane by lane and works out a single time from up to three manual
 * ones. Each kind of time is an array with one entry per touch, and NoRunTime marks an entry
 * without a time. The accessors check their index, so a bad number yields false, NoRunTime or null
 * instead of an access outside the array. Reset starts from nothing, while ClearLanesForNewStart
 * keeps some first entries and the heat's own fields.
 */
#include "foundations/Runs.h"

#include <algorithm>

// Touches count from 1 and changeovers from 0 over the same entries: touch 3 and changeover 2 both
// mean times[2].
bool TRunLane::SetTouch(TRunTimes& times, int touchNumber, int time)
{
    if (touchNumber < 1 || touchNumber > RunTouchEntries)
        return false;
    times[touchNumber - 1] = time;
    return true;
}

bool TRunLane::SetChangeover(TRunTimes& times, int changeover, int time)
{
    if (changeover < 0 || changeover >= RunTouchEntries)
        return false;
    times[changeover] = time;
    return true;
}

int TRunLane::Touch(const TRunTimes& times, int touchNumber)
{
    if (touchNumber < 1 || touchNumber > RunTouchEntries)
        return NoRunTime;
    return times[touchNumber - 1];
}

int TRunLane::Changeover(const TRunTimes& times, int changeover)
{
    if (changeover < 0 || changeover >= RunTouchEntries)
        return NoRunTime;
    return times[changeover];
}

TRuns::TRuns()
{
    Reset();
}

void TRuns::Reset()
{
    StartTime = NoRunTime;
    EventNr = 1;
    HeatNr = 1;
    Touches = 0;
    TouchesAtOneEnd = false;
    HeatID = 0;
    Finished = false;
    for (TRunLane& lane : Lanes) {
        for (TRunTimes* times : { &lane.TouchpadTime, &lane.ManualTime1, &lane.ManualTime2, &lane.ManualTime3,
                 &lane.VideoTime, &lane.ForceTime, &lane.VideoForceTime, &lane.BlockTime })
            times->fill(NoRunTime);
        lane.TouchCount = 0;
    }
}

void TRuns::ClearLanesForNewStart(bool clearFirstTouchpadTime)
{
    for (TRunLane& lane : Lanes) {
        lane.ManualTime1.fill(NoRunTime);
        lane.ManualTime2.fill(NoRunTime);
        lane.ManualTime3.fill(NoRunTime);
        // Entry 0 of these arrays survives, because it may already hold a time belonging to the
        // new start; the touchpad's goes only on request, and the block's through
        // ClearFirstBlockTimes.
        for (TRunTimes* times :
            { &lane.TouchpadTime, &lane.VideoTime, &lane.ForceTime, &lane.VideoForceTime, &lane.BlockTime })
            std::fill(times->begin() + 1, times->end(), NoRunTime);
        if (clearFirstTouchpadTime)
            lane.TouchpadTime[0] = NoRunTime;
        lane.TouchCount = 0;
    }
}

void TRuns::ClearFirstBlockTimes()
{
    for (TRunLane& lane : Lanes)
        lane.BlockTime[0] = NoRunTime;
}

TRunLane* TRuns::Lane(int laneNumber)
{
    if (laneNumber < 0 || laneNumber >= RunLaneCount)
        return nullptr;
    return &Lanes[laneNumber];
}

const TRunLane* TRuns::Lane(int laneNumber) const
{
    // The other overload only looks the lane up, so casting const away modifies nothing, and the
    // result is const again.
    return const_cast<TRuns*>(this)->Lane(laneNumber);
}

void TRuns::SetTouches(int touches)
{
    Touches = std::clamp(touches, 0, RunTouchEntries);
}

// One time counts as it is, two give their mean and three their median.
int GetManualButtonTime(const TRunLane& lane, int index)
{
    if (index < 0 || index >= RunTouchEntries)
        return NoRunTime;
    const int a = lane.ManualTime1[index];
    const int b = lane.ManualTime2[index];
    const int c = lane.ManualTime3[index];
    const int count = (a != NoRunTime) + (b != NoRunTime) + (c != NoRunTime);
    switch (count) {
    case 0:
        return NoRunTime;
    case 1:
        return a != NoRunTime ? a : (b != NoRunTime ? b : c);
    case 2: {
        // With one of the three missing, these picks give the two present: a and b, a and c, or b
        // and c. The wider type keeps the sum from overflowing; 6001 and 6004 give 12005, then
        // 6002.
        const long long first = a != NoRunTime ? a : b;
        const long long second = c != NoRunTime ? c : b;
        // Arithmetic shift keeps the sign: the mean rounded down.
        return static_cast<int>((first + second) >> 1);
    }
    default:
        // The median lies between the other two, ties included: for 6010, 6000 and 6005 neither a
        // nor b does, so c is returned.
        if ((b <= a && a <= c) || (c <= a && a <= b))
            return a;
        if ((a <= b && b <= c) || (c <= b && b <= a))
            return b;
        return c;
    }
}

bool IsInWaterStart(const QString& stroke, int relayCount)
{
    const QString code = stroke.trimmed().toUpper();
    // A medley relay opens with backstroke, which starts in the water; an individual medley opens
    // with butterfly from the block.
    return code == QLatin1String("BACK") || (code == QLatin1String("MEDLEY") && relayCount > 1);
}

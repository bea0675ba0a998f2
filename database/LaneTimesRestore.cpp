/*
 * Refills a lane's times in memory from its stored rows. RestoreLaneTimes reads the rows once and
 * goes over them several times: touches and manual times come first, because the search for
 * take-offs centres its windows on the touch times just stored. The start reaction and the lane
 * status go into the result instead of the lane. The helpers in StartWindow measure across
 * midnight, so neither the windows nor the choice of the latest impulse compares raw times of day.
 */
#include "database/LaneTimesRestore.h"

#include "database/HeatLoadQueries.h"
#include "foundations/KeTools.h"

#include <algorithm>

namespace StartWindow {

// Exactly half a day stays positive here. For a = 5000 and b = 863995000 the remainder is
// -863990000, and adding a day gives 10000. The 64-bit subtraction keeps the difference from
// overflowing.
int SignedDayDiff(int a, int b)
{
    long long d = (static_cast<long long>(a) - b) % Day;
    if (d > Day / 2)
        d -= Day;
    else if (d <= -Day / 2)
        d += Day;
    return static_cast<int>(d);
}

bool Contains(int centre, int w, int time)
{
    if (centre < 0 || time < 0)
        return false;  // no time: nothing lies around it
    const int d = SignedDayDiff(time, centre);
    // With w = 20000 and a centre of 863990000, a time of 9999 lies 19999 after it and is inside,
    // while 10000 lies exactly 20000 after it and is outside.
    return d > -w && d < w;
}

int CutDiff(int a, int b, int precision)
{
    return KeTools::CutTimeDiff(SignedDayDiff(a, b), 0, precision);
}

} // namespace StartWindow

namespace {
struct TimeRow {
    int relayNr;
    int dayTime;
    QChar channel;
    QChar side;
    QChar invers;
    QChar status;
    bool ValidNormal() const { return status == 'V' && invers == 'N'; }
    // The release of a pad, stored as an inverse row with status 'I'. For in-water starts it takes
    // the place of the start block.
    bool InverseInvalidTouchpad() const { return channel == 'T' && invers == 'I' && status == 'I'; }
};

QChar firstChar(const QString& text)
{
    return text.isEmpty() ? QChar() : text.at(0);
}
} // namespace

TRestoredLane RestoreLaneTimes(TSqlRunner& sql, int laneId, TRunLane& lane, const TRestoreOptions& options)
{
    using namespace StartWindow;
    TRestoredLane result;

    const auto records = sql.Query(
        "SELECT RelayNr, DayTime, Channel, Side, Invers, Status FROM Times WHERE LaneID = ? ORDER BY ID", { laneId });
    // Later passes keep pointers into this vector, so it must not grow once it is filled.
    std::vector<TimeRow> rows;
    rows.reserve(records.rowCount());
    for (int i = 0; i < records.rowCount(); ++i)
        rows.push_back({ RowInt(records, i, 0), RowInt(records, i, 1), firstChar(RowText(records, i, 2)),
            firstChar(RowText(records, i, 3)), firstChar(RowText(records, i, 4)), firstChar(RowText(records, i, 5)) });

    // Touch pads and manual buttons
    int touchCount = 0;
    for (const TimeRow& row : rows) {
        if (!row.ValidNormal())
            continue;
        if (row.channel == 'T' || row.channel == 'C') {
            // Only pad channels raise the touch count; manual times are stored without affecting
            // it.
            touchCount = std::max(touchCount, row.relayNr);
            TRunLane::SetTouch(lane.TouchpadTime, row.relayNr, row.dayTime);
        } else if (row.channel == '1') {
            TRunLane::SetTouch(lane.ManualTime1, row.relayNr, row.dayTime);
        } else if (row.channel == '2') {
            TRunLane::SetTouch(lane.ManualTime2, row.relayNr, row.dayTime);
        } else if (row.channel == '3') {
            TRunLane::SetTouch(lane.ManualTime3, row.relayNr, row.dayTime);
        }
    }
    // The count is used as a touch number elsewhere: it stays within the arrays
    lane.TouchCount = std::min(touchCount, RunTouchEntries);

    const int w = options.window;
    const int start = options.startTime;
    // Only touch number 0 belongs to the start; higher numbers are change-overs.
    auto isStartImpulse = [&](const TimeRow& row) {
        return options.inWaterStart ? (row.InverseInvalidTouchpad() && row.relayNr == 0)
                                    : (row.channel == 'B' && row.ValidNormal() && row.relayNr == 0);
    };

    // Highest change-over with a start-block time
    int n = -1;
    for (const TimeRow& row : rows) {
        if (row.channel == 'B' && row.ValidNormal())
            n = std::max(n, row.relayNr);
        else if (options.inWaterStart && row.InverseInvalidTouchpad() && row.relayNr == 0 && start >= 0
            && SignedDayDiff(row.dayTime, start) > 0)
            n = std::max(n, 0);
    }
    // With n still at -1 there was no impulse at all, and the lane's block times are left
    // untouched.
    if (n >= 0) {
        // Take-offs of the following swimmers, around the touch they wait for
        const int last = std::min(n, RunTouchEntries - 1);
        for (int i = 1; i <= last; ++i) {
            const int touch = lane.TouchpadTime[i - 1];
            const TimeRow* latest = nullptr;
            for (const TimeRow& row : rows) {
                if (row.channel != 'B' || !row.ValidNormal() || row.relayNr != i || !Contains(touch, w, row.dayTime))
                    continue;
                // Latest means farthest after the touch, not the largest number. Around a touch at
                // 863995000, a row at 3000 (8000 after) beats one at 863999000 (4000 after). On a
                // tie the row with the lower id stays.
                if (!latest || SignedDayDiff(row.dayTime, touch) > SignedDayDiff(latest->dayTime, touch))
                    latest = &row;
            }
            lane.BlockTime[i] = latest ? latest->dayTime : 0;
        }

        // The start
        const TimeRow* latest = nullptr;
        // Without a start, Contains refuses each row, so block time 0 is set to 0 and no reaction
        // is reported.
        for (const TimeRow& row : rows) {
            if (!isStartImpulse(row) || !Contains(start, w, row.dayTime))
                continue;
            if (!latest || SignedDayDiff(row.dayTime, start) > SignedDayDiff(latest->dayTime, start))
                latest = &row;
        }
        lane.BlockTime[0] = latest ? latest->dayTime : 0;
        if (latest) {
            result.hasReaction = true;
            result.reactionOnMainSide = latest->side == 'S';
            result.reaction = CutDiff(latest->dayTime, start, options.precisionStartblock);
        }
    }

    if (laneId != 0) {
        const TLaneRow row = THeatLoadQueries(sql).LaneRowById(laneId);
        // A NULL status is passed on as None, so the panel shows none. A text that converts to
        // None leaves the result empty instead, and the panel keeps what it has.
        if (row.statusIsNull)
            result.status = LaneStatus::None;
        else if (const LaneStatus status = LaneStatusFromText(row.status); status != LaneStatus::None)
            result.status = status;
    }
    return result;
}

#pragma once

#include "database/SqlRunner.h"
#include "foundations/TimeValue.h"

#include <QList>
#include <QString>

#include <optional>

// What the times editor's filter controls ask of its list.
struct TTimesFilter {
    bool ShowInverse = false;    // "Show inverse times": released pads and blocks too
    bool TimeWindow = false;     // "Time value:": only times between From and To after the start
    TTimeValue From = 0;
    TTimeValue To = 15 * kTimeMinute;
    bool LastTwoTouches = true;  // "Show only last 2 relays"
    bool SourceFilter = false;   // "Source:" with SourceEntry (-1: none chosen)
    int SourceEntry = 0;
    bool ValidityFilter = false; // "Validity:" with ValidityEntry (0 valid, 1 invalid)
    int ValidityEntry = 0;
    bool Ascending = false;
    bool OtherStarts = false;    // "Show other starts": the starts of every heat
};

// The entries of the source filter, in list order.
enum TTimesSource { SourceTouchpad = 0, SourceManual = 1, SourceBlock = 2, SourceStart = 3, SourceAllButStart = 4 };

// One stored time as the list shows it.
struct TLaneTimeRow {
    QString Text;          // time text (run time, time of day or signed difference)
    TTimeValue DayTime = 0;
    int RelayNr = 0;       // touch number
    QString Channel;
    bool Valid = false;    // status 'V'
    int ID = 0;
};

// The selected time at the moment of an update, as the list showed it.
struct TSelectedTime {
    QString Channel;
    int RelayNr = 0;
    int ID = 0;
    bool WasValid = false;
};

// What an update hands on to race control.
struct TTimeChange {
    TTimeValue DayTime = 0;
    int TimeID = 0;
    bool Valid = false;
    bool WasValid = false;
    char Channel = 0;
    int TouchCount = 0;
};

// The logic of the times editor: which stored times of a lane it lists and
// how they read, and how a corrected value becomes a time of day again.
// Statements run on two runners: the list on the first (which also writes),
// the look-ups of a start block's touch-pad row on the second. Run times and
// the time window count across midnight from the heat's start.
class TLaneTimesList {
public:
    TLaneTimesList(TSqlRunner& sql, TSqlRunner& lookup);

    int LaneID = 0;
    int Precision = 4;
    // The heat's start found by the last Build; 0 when the heat has none.
    TTimeValue HeatStartTime = 0;

    // The rows of the lane (and the starts the filter adds), ordered by time
    // of day, newest first unless ascending.
    QList<TLaneTimeRow> Build(const TTimesFilter& filter);

    // Writes a correction: invalidates the row (and, for a valid start, every
    // other valid start of the heat), or for an invalid time moves the row to
    // the new value and this lane. Empty when a statement failed; the
    // runner has reported it and nothing more is done.
    std::optional<TTimeChange> Update(const TSelectedTime& selected, TTimeValue typed, bool valid, int touches);

    // The text of a new time of day in the list, as Build writes it for a
    // run time.
    QString RunTimeText(TTimeValue dayTime) const;

    // The value the list shows for a row of the heat.
    QString TimeText(const QString& channel, int relayNr, TTimeValue dayTime);

    // A stored row the list of lane row `laneId` may show: a row of that lane
    // or a start (channel 'I' or 'E') of any lane.
    static bool MayList(int laneId, int rowLaneId, char channel);

    // A typed time in the editor's form (hh:mm:ss with decimals) is a time
    // of day: hours 0-23, minutes and seconds 0-59. False for anything else.
    static bool IsTypedTimeOfDay(const QString& text, QChar timeSeparator);

    // d brought into -12 h .. +12 h: a signed difference between two times
    // of day that may lie on both sides of midnight.
    static TTimeValue SignedDayDifference(TTimeValue a, TTimeValue b);

private:
    int HeatOfLane();
    // The lane's valid normal touch-pad time of a touch number (the lowest
    // id when several), or none.
    std::optional<TTimeValue> TouchpadTime(int relayNr);

    TSqlRunner& sql_;
    TSqlRunner& lookup_;
};

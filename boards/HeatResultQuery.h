#pragma once

#include "boards/BoardEvents.h"
#include "foundations/LaneStatus.h"
#include "foundations/TimeValue.h"

#include <QString>

#include <optional>
#include <vector>

class TSqlRunner;

// What the lane boards and the display software show of a heat's result,
// read from the competition database. A lane without a status is one whose
// status is NULL or empty.
namespace HeatResultQuery {

// A lane's entry: 0 where the lane has no competitor or no relay team.
struct TResultLane {
    int lane = 0;
    int competitorId = 0;
    int relayTeamId = 0;
    // The stored status, where the query reads it (none for any other text).
    LaneStatus status = LaneStatus::None;
};

// A lane that reached the heat's last touch: its finish day time.
struct TFinisher {
    TResultLane entry;
    TTimeValue finish = 0;
};

struct THeatResult {
    // The largest touch number of a valid touch-pad time of a switched-on
    // lane without a status; 0 when there is none.
    int maxTouch = 0;
    // The day time of the heat's first valid start.
    std::optional<TTimeValue> start;
    // The heat's event and heat numbers and the event's relay count, when the heat exists.
    bool heatFound = false;
    int eventNr = 0;
    int heatNr = 0;
    int relayCount = 0;
    // The switched-on lanes without a status that reached maxTouch, fastest
    // first (by run time, so a heat that crosses midnight ranks right).
    std::vector<TFinisher> finishers;

    // The time from the start to the finish, across midnight too.
    TTimeValue RunTime(const TFinisher& finisher) const;
};

THeatResult ReadHeatResult(TSqlRunner& database, int heatId);

// The lanes that are switched off or have a status, by lane number.
std::vector<TResultLane> LanesWithoutResult(TSqlRunner& database, int heatId);
// The lanes that have a status, by lane number, with their status.
std::vector<TResultLane> LanesWithStatus(TSqlRunner& database, int heatId);
// The entry of one lane of the heat; none when the heat has no such lane.
std::optional<TResultLane> LaneEntry(TSqlRunner& database, int heatId, int lane);

// The heat with its meet, session and event for the display software; none
// when the heat has no meet with a name. touches: the laps of the heat.
std::optional<TDisplayHeat> DisplayHeatOf(TSqlRunner& database, int heatId, int touches);

// A competitor's or a relay team's record for the display software, by id;
// none when there is no such row.
std::optional<TDisplayCompetitor> CompetitorRecord(TSqlRunner& database, int competitorId);
std::optional<TDisplayCompetitor> RelayTeamRecord(TSqlRunner& database, int relayTeamId);

// The heats of an event in their order: the heat's id and its name.
struct THeatItem {
    int id = 0;
    QString name;
};
std::vector<THeatItem> HeatsOfEvent(TSqlRunner& database, int eventId);

} // namespace HeatResultQuery

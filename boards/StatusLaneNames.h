#pragma once

#include "boards/BoardEvents.h"
#include "boards/HeatResultQuery.h"

#include <QStringList>

#include <optional>

class TSqlRunner;

// What the display software is told of a lane with a status (DSQ, DNF, DNS)
// beside its status lines on the lane boards: the names of the lane's entry,
// then the status as the lane's time, with neither rank nor lap.
namespace StatusLaneNames {

// The display library's rank and lap of a status lane.
constexpr int kNoRank = -1;
constexpr int kNoLap = -1;

struct TNames {
    // The competitor's record (an event of single swimmers) or the relay
    // team's; an empty record for a lane without an entry for the event;
    // none when the entry's row is missing, and no names are sent.
    std::optional<TDisplayCompetitor> record;
    // What to log of the lookup.
    QStringList log;
};

TNames NamesOf(TSqlRunner& database, const HeatResultQuery::TResultLane& entry, int relayCount);

// The status as the lane's time: -2 DSQ, -3 DNF, -4 DNS.
int StatusTime(LaneStatus status);

} // namespace StatusLaneNames

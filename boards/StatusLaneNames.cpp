/*
 * Finds the names for a lane's entry and codes its status as a time. A lookup that fails leaves
 * the record unset and adds a log line, whereas a lane with no entry gets a blank record, so the
 * caller can tell the two apart.
 */
#include "boards/StatusLaneNames.h"

namespace StatusLaneNames {

TNames NamesOf(TSqlRunner& database, const HeatResultQuery::TResultLane& entry, int relayCount)
{
    TNames names;
    if (relayCount < 2 && entry.competitorId != 0) {
        names.record = HeatResultQuery::CompetitorRecord(database, entry.competitorId);
        if (!names.record)
            names.log << QStringLiteral("Error: Could not locate CompetitorsADOTable (SendLaneStatusToLumar): %1")
                             .arg(entry.competitorId);
        else if (names.record->texts.value(0) == QLatin1String("FirstName"))
            names.log << QStringLiteral("::SendLaneStatusToLumar SkorvidSetCompetitor: First name:%1 Last Name:%2")
                             .arg(names.record->texts.value(0), names.record->texts.value(1));
    } else if (relayCount >= 2 && entry.relayTeamId != 0) {
        names.record = HeatResultQuery::RelayTeamRecord(database, entry.relayTeamId);
        if (!names.record)
            names.log << QStringLiteral("Error: Could not locate RelayTeamADOTable (SendLaneStatusToLumar): %1")
                             .arg(entry.relayTeamId);
    } else {
        // Eleven empty texts, as many as SetCompetitor takes; an id of 0 ends up here for either
        // kind of event.
        names.record = TDisplayCompetitor{QStringList(11, QString()), 0};
    }
    return names;
}

int StatusTime(LaneStatus status)
{
    // A status numbered 1 gives -2.
    return -1 - static_cast<int>(status);
}

} // namespace StatusLaneNames

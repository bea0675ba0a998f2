/*
 * Finds heat 1 of event 1 for the console, or makes it, and counts or invalidates a heat's valid
 * times. The heat search goes through session, meet and file before the event search starts, so an
 * existing heat anywhere in the file wins over making one in the current session. Both searches
 * share one scope loop, and the result carries the IDs plus flags for what was created.
 */
#include "database/FirstHeat.h"

#include "database/SqlRunner.h"

namespace {

// The scopes searched in turn: the current session, the current meet, the file.
struct Scope {
    // Each condition has exactly one placeholder, so the same query call with one value fits all
    // scopes.
    const char* condition;
    int value;
};

TFirstHeat firstOf(const TSqlRows& rows)
{
    // Only the first row counts, so the ORDER BY of the query decides which match wins; no rows
    // leave all IDs 0.
    TFirstHeat heat;
    if (rows.isEmpty())
        return heat;
    heat.meetId = RowInt(rows, 0, 0);
    heat.sessionId = RowInt(rows, 0, 1);
    heat.eventId = RowInt(rows, 0, 2);
    // The heat search selects four columns, the event search three; without the fourth the heat ID
    // stays 0.
    heat.heatId = rows.fieldCount() > 3 ? RowInt(rows, 0, 3) : 0;
    return heat;
}

TFirstHeat findInScopes(TSqlRunner& sql, const QString& select, const QString& order, int meetId, int sessionId)
{
    // The last scope binds 1 to "1 = ?", which is true for every row and so lifts the restriction.
    const Scope scopes[] = {{"Event.SessionID = ?", sessionId}, {"Sessions.MeetID = ?", meetId}, {"1 = ?", 1}};
    for (const Scope& scope : scopes) {
        const TFirstHeat found = firstOf(
            sql.Query(select + QStringLiteral(" AND ") + QString::fromLatin1(scope.condition) + order, {scope.value}));
        if (found.eventId > 0)
            return found;
    }
    return {};
}

} // namespace

TFirstHeat FindOrCreateFirstHeat(TSqlRunner& sql, int currentMeetId, int currentSessionId, const QString& swimStyleName,
                                 const QString& heatName)
{
    const QString from = QStringLiteral(" FROM Event INNER JOIN Sessions ON Event.SessionID = Sessions.ID");
    TFirstHeat heat = findInScopes(
        sql,
        QStringLiteral("SELECT Sessions.MeetID, Event.SessionID, Event.ID, Heat.ID") + from
            + QStringLiteral(" INNER JOIN Heat ON Heat.EventID = Event.ID WHERE Event.EventNr = 1 AND Heat.HeatNumber = 1"),
        QStringLiteral(" ORDER BY Sessions.Date, Sessions.DayTime, Sessions.SessionNumber, Event.\"Order\", Event.ID, "
                       "Heat.\"Order\", Heat.ID"),
        currentMeetId, currentSessionId);
    if (heat.heatId > 0)
        return heat;

    heat = findInScopes(sql, QStringLiteral("SELECT Sessions.MeetID, Event.SessionID, Event.ID") + from
                                 + QStringLiteral(" WHERE Event.EventNr = 1"),
                        QStringLiteral(" ORDER BY Sessions.Date, Sessions.DayTime, Sessions.SessionNumber, "
                                       "Event.\"Order\", Event.ID"),
                        currentMeetId, currentSessionId);
    // An event can be created only under a current session; without one the result is empty and
    // nothing is written.
    if (heat.eventId <= 0) {
        if (currentSessionId <= 0)
            return {};
        qint64 eventId = 0;
        if (!sql.Command(QStringLiteral("INSERT INTO Event (SessionID, EventNr, \"Order\", Distance, SwimStyleName, "
                                        "RelayCount) VALUES (?, 1, 1, 100, ?, 1)"),
                         {currentSessionId, swimStyleName}, &eventId))
            return {};
        // The meet ID is the caller's own, not looked up, while the event ID comes from the
        // insert.
        heat = {currentMeetId, currentSessionId, static_cast<int>(eventId), 0, true, false};
    }
    // Reached with either a found or a new event; only the flag eventCreated tells the two apart
    // afterwards.
    qint64 heatId = 0;
    if (!sql.Command(QStringLiteral("INSERT INTO Heat (EventID, HeatNumber, \"Order\", Name) VALUES (?, 1, 1, ?)"),
                     {heat.eventId, heatName}, &heatId))
        return {};
    heat.heatId = static_cast<int>(heatId);
    heat.heatCreated = true;
    return heat;
}

int ValidTimeCount(TSqlRunner& sql, int heatId)
{
    return RowInt(sql.Query(QStringLiteral("SELECT COUNT(*) FROM Times INNER JOIN Lanes ON Times.LaneID = Lanes.ID "
                                           "WHERE Lanes.HeatID = ? AND Times.Status = 'V'"),
                            {heatId}),
                  0, 0);
}

int InvalidateValidTimes(TSqlRunner& sql, int heatId)
{
    const int count = ValidTimeCount(sql, heatId);
    if (count > 0
        && !sql.Command(QStringLiteral("UPDATE Times SET Status = 'I' WHERE Status = 'V' AND LaneID IN "
                                       "(SELECT ID FROM Lanes WHERE HeatID = ?)"),
                        {heatId}))
        return 0;
    return count;
}

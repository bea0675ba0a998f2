#include "lenex/LenexMeetEvents.h"

#include "platform/DatabaseError.h"
#include "platform/SqlText.h"

#include <QSqlError>
#include <QSqlQuery>

namespace lenex {

void TMeetEvents::Load(const QSqlDatabase& connection, int meetId)
{
    events_.clear();
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT e.Len_EventID, s.ID, e.ID FROM Event e JOIN Sessions s ON s.ID = e.SessionID "
                                      "WHERE s.MeetID = ? AND e.Len_EventID IS NOT NULL ORDER BY s.ID, e.ID")))
        throw EDatabaseError(QStringLiteral("Events of the meet not read: ") + platform::sqlErrorText(query.lastError()));
    query.addBindValue(meetId);
    if (!query.exec())
        throw EDatabaseError(QStringLiteral("Events of the meet not read: ") + platform::sqlErrorText(query.lastError()));
    while (query.next())
        events_[query.value(0).toInt()].append({ query.value(1).toInt(), query.value(2).toInt() });
}

std::optional<TMeetEvents::Row> TMeetEvents::Find(int lenexEventId) const
{
    const auto found = events_.constFind(lenexEventId);
    if (found == events_.constEnd() || found->isEmpty())
        return std::nullopt;
    return found->first();
}

} // namespace lenex

#include "lenex/LenexAthletes.h"

#include "platform/DatabaseError.h"
#include "platform/RowSet.h"
#include "platform/SqlText.h"

#include <QSqlError>
#include <QSqlQuery>

namespace lenex {
namespace {

bool sameText(const QString& stored, const QString& given)
{
    return stored.trimmed().compare(given.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

void TMeetAthletes::Load(const QSqlDatabase& connection, int meetId)
{
    meet_.clear();
    // The lanes of the meet hold its athletes and relay teams; a relay
    // team's members belong to the meet through the team's lane.
    static const QString ofMeet = QStringLiteral(
        " JOIN Heat h ON h.ID = l.HeatID JOIN Event e ON e.ID = h.EventID JOIN Sessions s ON s.ID = e.SessionID"
        " WHERE s.MeetID = ? AND c.LENEX_ID > 0");
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    const QString statement =
        QStringLiteral("SELECT c.LENEX_ID, c.ID FROM Lanes l JOIN Competitors c ON c.ID = l.CompetitorID") + ofMeet
        + QStringLiteral(" UNION SELECT c.LENEX_ID, c.ID FROM Lanes l JOIN RelaySet r ON r.RelayID = l.RelayTeamID"
                         " JOIN Competitors c ON c.ID = r.CompID")
        + ofMeet + QStringLiteral(" ORDER BY 2 DESC");
    if (!query.prepare(statement))
        throw EDatabaseError(QStringLiteral("Athletes of the meet not read: ") + platform::sqlErrorText(query.lastError()));
    query.addBindValue(meetId);
    query.addBindValue(meetId);
    if (!query.exec())
        throw EDatabaseError(QStringLiteral("Athletes of the meet not read: ") + platform::sqlErrorText(query.lastError()));
    // Read from the highest row down, so that of two rows with one id (left
    // by an earlier program) the first one counts, as a search would find it.
    while (query.next())
        meet_.insert(query.value(0).toInt(), query.value(1).toInt());
}

int TMeetAthletes::Find(platform::DataSet& competitors, int lenexId, const TAthleteIdentity& who) const
{
    if (const int row = InMeet(lenexId))
        return row;
    if (!who.lastName || !competitors.isActive())
        return 0;
    const platform::RowSet& rows = competitors.rows();
    const int idColumn = rows.checkedFieldIndex(QStringLiteral("ID"));
    const int first = rows.checkedFieldIndex(QStringLiteral("FirstName"));
    const int last = rows.checkedFieldIndex(QStringLiteral("LastName"));
    const int birthday = rows.checkedFieldIndex(QStringLiteral("Birthday"));
    for (int row : competitors.rowsWith(QStringLiteral("LENEX_ID"), lenexId)) {
        if (!sameText(rows.value(row, last).asString(), *who.lastName))
            continue;
        if (who.firstName && !sameText(rows.value(row, first).asString(), *who.firstName))
            continue;
        const platform::FieldValue born = rows.value(row, birthday);
        if (who.birthday && !born.isNull() && born.asDate() != *who.birthday)
            continue;
        return rows.value(row, idColumn).asInteger();
    }
    return 0;
}

} // namespace lenex

/*
 * Builds the operator's note about heat entries that lie in lanes the window does not show.
 * HeatUnshownEntriesNote collects those entries from the database in lane order and hands them to
 * UnshownEntriesNote, which words the text or returns an empty one.
 */
#include "database/UnshownEntries.h"

QString UnshownEntriesNote(const QStringList& entries, const TShownLanes& shown)
{
    if (entries.isEmpty())
        return {};
    const QString count = entries.size() == 1 ? QStringLiteral("1 entry lies")
                                              : QStringLiteral("%1 entries lie").arg(entries.size());
    // The marker %2 stands in the text twice and one arg call fills both places, so five calls
    // serve six markers.
    return QStringLiteral("%1 outside the lanes shown (%2 to %3) and will not be shown, timed or ranked: %4. "
                          "The first lane is set in the settings, Hardware, \"First lane on bus (finish, main)\" "
                          "(now lane %2), the number of lanes under \"Number of lanes\" (now %5).")
        .arg(count)
        .arg(shown.first)
        .arg(shown.last())
        .arg(entries.join(QStringLiteral("; ")))
        .arg(shown.count);
}

QString HeatUnshownEntriesNote(TSqlRunner& sql, int heatId, const TShownLanes& shown)
{
    // With first 1 and count 8, last() is 8, so lanes 0 and 9 are found. The left joins keep an
    // entry that has only a competitor or only a team, and IFNULL is needed because joining text
    // with NULL gives NULL.
    const TSqlRows rows = sql.Query(
        "SELECT Lanes.LaneNr, TRIM(IFNULL(Competitors.FirstName, '') || ' ' || IFNULL(Competitors.LastName, '')), "
        "IFNULL(RelayTeam.TeamName, '') FROM Lanes "
        "LEFT JOIN Competitors ON Competitors.ID = Lanes.CompetitorID "
        "LEFT JOIN RelayTeam ON RelayTeam.ID = Lanes.RelayTeamID "
        "WHERE Lanes.HeatID = ? AND (Lanes.CompetitorID IS NOT NULL OR Lanes.RelayTeamID IS NOT NULL) "
        "AND (Lanes.LaneNr < ? OR Lanes.LaneNr > ?) ORDER BY Lanes.LaneNr, Lanes.ID",
        { heatId, shown.first, shown.last() });
    QStringList entries;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QString competitor = RowText(rows, row, 1);
        // The team name is used only when the competitor's name is empty, as it is for a relay
        // entry without a competitor.
        entries << QStringLiteral("lane %1 %2").arg(RowInt(rows, row, 0)).arg(competitor.isEmpty() ? RowText(rows, row, 2)
                                                                                                  : competitor);
    }
    return UnshownEntriesNote(entries, shown);
}

/*
 * Reads from the database what a heat needs when it is loaded: lane rows, the competitor or relay
 * team of a lane, the number of valid times and the start time. Each method runs its own query and
 * copies the result into a plain structure, so no state is kept between calls. The lane helpers
 * turn a missing row into defaults instead of an error.
 */
#include "database/HeatLoadQueries.h"

int PackedDate(const QDate& date)
{
    if (!date.isValid())
        return 0;
    // Month and day each fit in one byte, so the parts cannot overlap: 17 May 2024 gives 132644864
    // + 1280 + 17 = 132646161.
    return date.year() * 65536 + date.month() * 256 + date.day();
}

THeatLoadQueries::THeatLoadQueries(TSqlRunner& sql)
    : sql_(sql)
{
}

static TLaneRow laneRowFrom(const TSqlRows& rows)
{
    TLaneRow row;
    row.id = RowInt(rows, 0, 0);
    row.enabled = RowInt(rows, 0, 1) != 0;
    // Kept beside the text because a null status and an empty one would otherwise look the same.
    row.statusIsNull = RowIsNull(rows, 0, 2);
    row.status = RowText(rows, 0, 2);
    return row;
}

TLaneRow THeatLoadQueries::LaneRow(int heatId, int laneNumber)
{
    // Should two rows share the lane number, the one with the lowest ID is taken.
    return laneRowFrom(sql_.Query(
        "SELECT ID, Enabled, Status FROM Lanes WHERE HeatID = ? AND LaneNr = ? ORDER BY ID LIMIT 1", { heatId, laneNumber }));
}

TLaneRow THeatLoadQueries::LaneRowById(int laneId)
{
    return laneRowFrom(sql_.Query("SELECT ID, Enabled, Status FROM Lanes WHERE ID = ?", { laneId }));
}

TLaneEntry THeatLoadQueries::Competitor(int heatId, int laneNumber)
{
    // The inner join yields no row for a lane without a competitor, which is what leaves found
    // false.
    const auto rows = sql_.Query(
        "SELECT Competitors.FirstName, Competitors.NamePrefix, Competitors.MiddleName, Competitors.LastName, "
        "Competitors.License, Competitors.Birthday, Competitors.Gender, Competitors.Nation, Competitors.Club "
        "FROM Lanes JOIN Competitors ON Competitors.ID = Lanes.CompetitorID "
        "WHERE Lanes.HeatID = ? AND Lanes.LaneNr = ? ORDER BY Lanes.ID LIMIT 1",
        { heatId, laneNumber });
    TLaneEntry entry;
    entry.found = !rows.isEmpty();
    entry.firstName = RowText(rows, 0, 0);
    const QString prefix = RowText(rows, 0, 1);
    const QString middle = RowText(rows, 0, 2);
    entry.lastName = RowText(rows, 0, 3);
    entry.license = RowText(rows, 0, 4);
    // Cuts off a time part: "1990-04-12T00:00:00" is read as 1990-04-12. Text that is no ISO date
    // gives an invalid date, which PackedDate turns into 0.
    entry.birthday = QDate::fromString(RowText(rows, 0, 5).left(10), Qt::ISODate);
    entry.gender = RowText(rows, 0, 6);
    entry.nation = RowText(rows, 0, 7);
    entry.clubName = RowText(rows, 0, 8);
    // Must come before the full name is put together below, which uses the extended first name. An
    // empty prefix with middle name "Maria" turns "Anna" into "Anna Maria".
    if (!prefix.isEmpty() || !middle.isEmpty())
        entry.firstName += " " + prefix + middle;
    entry.name = entry.firstName + " " + entry.lastName;
    entry.club = entry.clubName + ", " + entry.nation;
    return entry;
}

TLaneEntry THeatLoadQueries::RelayTeam(int heatId, int laneNumber)
{
    TLaneEntry entry;
    const auto team = sql_.Query("SELECT RelayTeam.TeamName, RelayTeam.ID FROM Lanes "
                                 "JOIN RelayTeam ON RelayTeam.ID = Lanes.RelayTeamID "
                                 "WHERE Lanes.HeatID = ? AND Lanes.LaneNr = ? ORDER BY Lanes.ID LIMIT 1",
        { heatId, laneNumber });
    if (team.isEmpty())
        return entry;
    entry.found = true;
    entry.name = RowText(team, 0, 0);
    // Grouping is by nation and last name together, so members who agree in both appear once.
    const auto members = sql_.Query("SELECT Competitors.Nation, Competitors.LastName FROM RelaySet "
                                    "JOIN Competitors ON Competitors.ID = RelaySet.CompID "
                                    "WHERE RelaySet.RelayID = ? "
                                    "GROUP BY Competitors.Nation, Competitors.LastName "
                                    "ORDER BY Competitors.Nation, Competitors.LastName",
        { RowInt(team, 0, 1) });
    // Null and empty nations sort first, so a single member without a nation switches the whole
    // list to last names.
    const bool byNation = !RowText(members, 0, 0).isEmpty();
    QStringList parts;
    for (int i = 0; i < members.rowCount(); ++i)
        parts << RowText(members, i, byNation ? 0 : 1);
    entry.club = parts.join(", ");
    // The last row in sort order supplies the nation, so it can be filled even when the club text
    // lists last names.
    entry.nation = RowText(members, members.rowCount() - 1, 0);
    return entry;
}

int THeatLoadQueries::ValidTimeCount(int heatId)
{
    // A time with a null channel is not counted either, since the comparison with 'B' is then not
    // true.
    return RowInt(sql_.Query("SELECT COUNT(*) FROM Times JOIN Lanes ON Times.LaneID = Lanes.ID "
                             "WHERE Lanes.HeatID = ? AND Times.Status = 'V' AND Times.Invers = 'N' "
                             "AND Times.Channel <> 'B'",
                      { heatId }),
        0, 0);
}

int THeatLoadQueries::StartTime(int heatId)
{
    const auto rows = sql_.Query("SELECT Times.DayTime FROM Times JOIN Lanes ON Times.LaneID = Lanes.ID "
                                 "WHERE Lanes.HeatID = ? AND Times.Status = 'V' AND Times.Invers = 'N' "
                                 "AND Times.Channel IN ('I', 'E') AND Times.Side = 'R' ORDER BY Times.ID LIMIT 1",
        { heatId });
    // -1 keeps "no start" apart from a stored day time of 0; with several starts the lowest
    // Times.ID wins.
    return rows.isEmpty() ? -1 : RowInt(rows, 0, 0);
}

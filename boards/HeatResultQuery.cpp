/*
 * Reads from the competition database what a heat's result and the display software need:
 * finishers with their times, lanes without a result, and the heat, competitor and relay records.
 * ReadHeatResult builds its result in steps that depend on each other, since the finish touch
 * selects the finishers and the start time orders them. The other functions are independent single
 * queries. No state is kept between calls, and a row that is not found comes back as an empty
 * optional, an empty list or a cleared heatFound.
 */
#include "boards/HeatResultQuery.h"

#include "database/HeatLoadQueries.h"
#include "database/SqlRunner.h"
#include "foundations/KeTools.h"

#include <QTime>

#include <algorithm>

namespace HeatResultQuery {

namespace {

// A valid touch-pad time of a switched-on lane without a status.
const QString kFinishTime = QStringLiteral(
    "Times.LaneID=Lanes.ID AND Lanes.HeatID=? AND Lanes.Enabled AND Times.Status='V' AND Times.Invers='N' "
    "AND (Times.Channel='T' OR Times.Channel='C') AND (Lanes.Status IS NULL OR Lanes.Status='')");

// Expects lane number, competitor and relay team in three neighbouring columns from first on, so
// the queries that feed it must select them in this order.
TResultLane entryOf(const TSqlRows& rows, int row, int first)
{
    return {RowInt(rows, row, first), RowInt(rows, row, first + 1), RowInt(rows, row, first + 2)};
}

std::vector<TResultLane> entries(const TSqlRows& rows)
{
    std::vector<TResultLane> result;
    for (int row = 0; row < rows.rowCount(); ++row)
        result.push_back(entryOf(rows, row, 0));
    return result;
}

// The time of day of a stored date-time or time, whole seconds, in 1/10000 s.
int timeOfDay(const platform::FieldValue& value)
{
    // A field that holds a full date-time may not read as a plain time, hence the second attempt.
    // 10:15:30.750 is cut to 36930 seconds and gives 369300000; the largest value of a day,
    // 863990000, still fits an int. A field without a time gives 0, the same as midnight.
    QTime time = value.asTime();
    if (!time.isValid())
        time = value.asDateTime().time();
    return time.isValid() ? (time.msecsSinceStartOfDay() / 1000) * 10000 : 0;
}

int packedDateOf(const platform::FieldValue& value)
{
    // Tries a plain date first, then the date part of a date-time; 0 means no date.
    QDate date = value.asDate();
    if (!date.isValid())
        date = value.asDateTime().date();
    return date.isValid() ? PackedDate(date) : 0;
}

} // namespace

// Without a recorded start the difference is taken from time of day 0, so check start before
// showing the value as a swum time.
TTimeValue THeatResult::RunTime(const TFinisher& finisher) const
{
    return KeTools::DayTimeDiff(finisher.finish, start.value_or(0));
}

THeatResult ReadHeatResult(TSqlRunner& database, int heatId)
{
    THeatResult result;
    // The highest touch number with a valid finish time in this heat counts as the finish. If two
    // lanes have reached touch 4 and a third only touch 3, the third is not among the finishers.
    result.maxTouch = RowInt(database.Query(QStringLiteral("SELECT MAX(Times.RelayNr) FROM Lanes, Times WHERE ")
                                                + kFinishTime,
                                            {heatId}),
                             0, 0);

    // The start is stored with a lane's times, so several lanes may each have one; the lowest ID
    // decides for the whole heat.
    const TSqlRows start = database.Query(
        QStringLiteral("SELECT Times.DayTime FROM Lanes, Times WHERE Times.LaneID=Lanes.ID AND Times.Status='V' "
                       "AND Times.Invers='N' AND (Times.Channel='E' OR Times.Channel='I') AND Times.RelayNr=0 "
                       "AND Lanes.HeatID=? ORDER BY Times.ID LIMIT 1"),
        {heatId});
    // A null time leaves start empty, which keeps a missing start distinct from one at time of day
    // 0.
    if (!start.isEmpty() && !RowIsNull(start, 0, 0))
        result.start = RowInt(start, 0, 0);

    const TSqlRows heat = database.Query(
        QStringLiteral("SELECT Event.EventNr, Heat.HeatNumber, Event.RelayCount FROM Event, Heat "
                       "WHERE Heat.EventID=Event.ID AND Heat.ID=?"),
        {heatId});
    if (!heat.isEmpty()) {
        result.heatFound = true;
        result.eventNr = RowInt(heat, 0, 0);
        result.heatNr = RowInt(heat, 0, 1);
        result.relayCount = RowInt(heat, 0, 2);
    }

    // The heat's placeholder sits inside kFinishTime, ahead of the one for the touch, so the
    // values must be bound in that order. Grouping folds repeated rows of the same lane and time
    // into one finisher.
    const TSqlRows finishers = database.Query(
        QStringLiteral("SELECT Lanes.LaneNr, Lanes.CompetitorID, Lanes.RelayTeamID, Times.DayTime FROM Lanes, Times "
                       "WHERE ")
            + kFinishTime
            + QStringLiteral(" AND Times.RelayNr=? GROUP BY Times.DayTime, Lanes.LaneNr, Lanes.CompetitorID, "
                             "Lanes.RelayTeamID ORDER BY Times.DayTime, Lanes.LaneNr"),
        {heatId, result.maxTouch});
    // The rows arrive by time of day, but the result is ordered by run time. RunTime reads
    // result.start, so the start has to be read before the sort.
    for (int row = 0; row < finishers.rowCount(); ++row)
        result.finishers.push_back({entryOf(finishers, row, 0), RowInt(finishers, row, 3)});
    // Equal run times keep the order of their lanes.
    std::stable_sort(result.finishers.begin(), result.finishers.end(),
                     [&result](const TFinisher& a, const TFinisher& b) { return result.RunTime(a) < result.RunTime(b); });
    return result;
}

// Covers lanes that are switched off or have a status, the two lane conditions that also bar a
// finish time. A lane that is on, has no status and has not finished yet is neither here nor among
// the finishers.
std::vector<TResultLane> LanesWithoutResult(TSqlRunner& database, int heatId)
{
    return entries(database.Query(
        QStringLiteral("SELECT LaneNr, CompetitorID, RelayTeamID FROM Lanes WHERE HeatID=? "
                       "AND (NOT Enabled OR (Status IS NOT NULL AND Status<>'')) "
                       "GROUP BY LaneNr, CompetitorID, RelayTeamID ORDER BY LaneNr"),
        {heatId}));
}

// A switched-off lane appears here only if it also has a status.
std::vector<TResultLane> LanesWithStatus(TSqlRunner& database, int heatId)
{
    const TSqlRows rows = database.Query(QStringLiteral("SELECT LaneNr, CompetitorID, RelayTeamID, Status FROM Lanes "
                                                        "WHERE HeatID=? AND Status IS NOT NULL AND Status<>'' "
                                                        "ORDER BY LaneNr, ID"),
                                         {heatId});
    // entries makes exactly one element for each row, in row order, so the row number can index
    // the lanes when the status is filled in. Skipping or grouping rows there would put a status
    // on the wrong lane.
    std::vector<TResultLane> lanes = entries(rows);
    for (int row = 0; row < rows.rowCount(); ++row)
        lanes[static_cast<size_t>(row)].status = LaneStatusFromText(RowText(rows, row, 3));
    return lanes;
}

// Should a heat hold the lane twice, the entry with the lowest ID is taken.
std::optional<TResultLane> LaneEntry(TSqlRunner& database, int heatId, int lane)
{
    const TSqlRows rows = database.Query(QStringLiteral("SELECT LaneNr, CompetitorID, RelayTeamID FROM Lanes "
                                                        "WHERE HeatID=? AND LaneNr=? ORDER BY ID LIMIT 1"),
                                         {heatId, lane});
    if (rows.isEmpty())
        return std::nullopt;
    return entryOf(rows, 0, 0);
}

// The joins need the whole chain of meet, session, event and heat; if one link is missing there is
// no row and no heat. Touches come from the caller, not from the database.
std::optional<TDisplayHeat> DisplayHeatOf(TSqlRunner& database, int heatId, int touches)
{
    const TSqlRows rows = database.Query(
        QStringLiteral("SELECT Meet.Name, Meet.City, Meet.Nation, Meet.EntryDate, Sessions.SessionNumber, "
                       "Sessions.SessionName, Event.EventNr, Event.SwimStyleName, Event.DayTime, Event.Distance, "
                       "Heat.HeatNumber, Heat.Name, Heat.Final, Heat.DayTime FROM Meet, Sessions, Event, Heat "
                       "WHERE Meet.ID=Sessions.MeetID AND Sessions.ID=Event.SessionID AND Event.ID=Heat.EventID "
                       "AND Heat.ID=?"),
        {heatId});
    // A meet without a name counts as no heat at all, so a returned heat has a meet name.
    if (rows.isEmpty() || RowText(rows, 0, 0).isEmpty())
        return std::nullopt;
    TDisplayHeat heat;
    heat.meetName = RowText(rows, 0, 0);
    heat.meetCity = RowText(rows, 0, 1);
    heat.meetNation = RowText(rows, 0, 2);
    heat.meetDate = packedDateOf(rows.value(0, 3));
    heat.sessionNumber = RowInt(rows, 0, 4);
    heat.sessionName = RowText(rows, 0, 5);
    heat.eventNr = QString::number(RowInt(rows, 0, 6));
    heat.swimStyleName = RowText(rows, 0, 7);
    heat.eventStart = timeOfDay(rows.value(0, 8));
    // The cast drops the fraction: 50.5 becomes 50.
    heat.distance = static_cast<int>(rows.value(0, 9).asFloat());
    heat.heatNumber = RowInt(rows, 0, 10);
    heat.heatName = RowText(rows, 0, 11);
    heat.heatFinal = RowText(rows, 0, 12);
    heat.heatStart = timeOfDay(rows.value(0, 13));
    heat.touches = touches;
    return heat;
}

std::optional<TDisplayCompetitor> CompetitorRecord(TSqlRunner& database, int competitorId)
{
    const TSqlRows rows = database.Query(
        QStringLiteral("SELECT FirstName, LastName, License, Birthday, Gender, Nation, Club FROM Competitors "
                       "WHERE ID=?"),
        {competitorId});
    if (rows.isEmpty())
        return std::nullopt;
    TDisplayCompetitor record;
    // The meaning of each text lies in its position, so the empty ones must stay. Gender is at
    // index 3, nation at 4 and club at 7, which differs from the column order because the
    // birthday, column 3, goes into date instead.
    record.texts = {RowText(rows, 0, 0), RowText(rows, 0, 1), RowText(rows, 0, 2), RowText(rows, 0, 4),
                    RowText(rows, 0, 5), QString(), QString(), RowText(rows, 0, 6), QString(), QString(), QString()};
    record.date = packedDateOf(rows.value(0, 3));
    return record;
}

std::optional<TDisplayCompetitor> RelayTeamRecord(TSqlRunner& database, int relayTeamId)
{
    const TSqlRows rows = database.Query(
        QStringLiteral("SELECT TeamName, TeamNumber, Gender FROM RelayTeam WHERE ID=?"), {relayTeamId});
    if (rows.isEmpty())
        return std::nullopt;
    TDisplayCompetitor record;
    // Uses the same positions as a competitor: the team name takes the place of the first name,
    // the team number that of the license, and gender stays at index 3. The date is left as the
    // record's default.
    record.texts = {RowText(rows, 0, 0), QString(), RowText(rows, 0, 1), RowText(rows, 0, 2), QString(), QString(),
                    QString(), QString(), QString(), QString(), QString()};
    return record;
}

std::vector<THeatItem> HeatsOfEvent(TSqlRunner& database, int eventId)
{
    // The ID as last key settles the order of heats that agree in everything else, so repeated
    // calls list them alike.
    const TSqlRows rows = database.Query(QStringLiteral("SELECT ID, Name FROM Heat WHERE EventID=? "
                                                        "ORDER BY \"Order\", DayTime, HeatNumber, ID"),
                                         {eventId});
    std::vector<THeatItem> heats;
    for (int row = 0; row < rows.rowCount(); ++row)
        heats.push_back({RowInt(rows, row, 0), RowText(rows, row, 1)});
    return heats;
}

} // namespace HeatResultQuery

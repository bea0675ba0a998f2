/*
 * Announces the current heat to the console, the video interface, the printer or hand timer, and
 * the boards. SendHeatToDevices runs the whole sequence from one snapshot of the navigation's rows
 * and hands that snapshot to NextHeat; SendLaneNamesToVideo reads its own, because the board
 * events also call it for a single lane. Event, heat and touches come partly from runs_ and partly
 * from those rows, so both must already describe the same heat when a push starts. Without a
 * database the push still goes out, with no age group, no next heat and no lane names.
 */
#include "boards/HeatPush.h"

#include "boards/LaneBoardAddress.h"
#include "database/SqlRunner.h"
#include "foundations/Runs.h"
#include "settings/Settings.h"
#include "timing/ConsoleCommands.h"

#include <cstdlib>

// Only the host is owned. Settings, runs and boards are held by reference, so they must outlive
// this object, and each push sees their values of that moment.
THeatPush::THeatPush(std::unique_ptr<THeatPushHost> host, const TSettings& settings, const TRuns& runs,
                     TBoardDriver& boards)
    : host_(std::move(host))
    , settings_(settings)
    , runs_(runs)
    , boards_(boards)
{
}

void THeatPush::SendHeatToDevices()
{
    // The sign of the event number is dropped here and in the board event at the end; the video
    // header and the event information get it with its sign.
    host_->SendConsoleCommand(ConsoleCommands::RaceEvent(std::abs(runs_.EventNr)));
    host_->SendConsoleCommand(ConsoleCommands::RaceHeat(runs_.HeatNr));
    host_->SendConsoleCommand(ConsoleCommands::RaceTouches(runs_.Touches));

    const THeatPushRows rows = host_->CurrentRows();
    QString ageGroup;
    if (TSqlRunner* sql = host_->Sql()) {
        const TSqlRows count
            = sql->Query(QStringLiteral("SELECT COUNT(AgeGroup.AgeGroupName) FROM AgeGroup WHERE AgeGroup.EventID=?"),
                         {rows.eventId});
        // An age group is named only when the event has exactly one. With none or several the text
        // stays empty, since no single name would fit the heat.
        if (RowInt(count, 0, 0) == 1)
            ageGroup = RowText(sql->Query(QStringLiteral("SELECT AgeGroup.AgeGroupName FROM AgeGroup "
                                                         "WHERE AgeGroup.EventID=? ORDER BY AgeGroup.ID"),
                                          {rows.eventId}),
                               0, 0);
    }
    host_->SendConsoleCommand(ConsoleCommands::VideoHeatHeader(runs_.EventNr, runs_.HeatNr, rows.swimStyleName,
                                                               ageGroup));

    // Both ends are inclusive: counting from 0 with 10 lanes gives 0 to 9, from 1 with 8 lanes 1
    // to 8.
    const int first = settings_.CountLanesFrom;
    const int last = settings_.CountLanesFrom + settings_.NumberOfLanes - 1;
    const QList<QByteArray> printerHeader = ConsoleCommands::PrinterHeatHeader(
        rows.eventNr, rows.heatNumber, rows.swimStyleName, runs_.Touches, host_->TouchesText());
    if (host_->ConsoleOperational()) {
        for (int lane = first; lane <= last; ++lane)
            SendLaneNamesToVideo(lane);
        for (const QByteArray& line : printerHeader)
            host_->SendConsoleCommand(line);
    } else {
        host_->SendPrinterHeaderToHandTimer(printerHeader);
    }

    // The lane boards show the running time on lanes 1 to n only in the
    // lane-ordered display modes.
    if (settings_.DisplayMode != 0 && settings_.DisplayMode != 1)
        return;
    if (host_->ConsoleOperational()) {
        const TNextHeat next = NextHeat(rows);
        host_->SendConsoleCommand(ConsoleCommands::EventInformation(runs_.EventNr, runs_.HeatNr, next.eventNr,
                                                                    next.heatNumber, settings_.UseOldEventinfo,
                                                                    settings_.EventInfoAddress));
        // Runs after the event information has been sent, so the position whose number plus one is
        // that line's address is left out of the blanking. With address 5, position 4 gets no
        // blank line.
        for (int position = 1; position <= settings_.NumberOfLanes - 1; ++position)
            if (position + 1 != settings_.EventInfoAddress)
                host_->SendConsoleCommand(ConsoleCommands::BoardLine(LumarAddress(position), QByteArray(22, ' ')));
    }
    // Outside the check of the link, so in modes 0 and 1 the boards on the hub learn the heat even
    // while the console is down.
    boards_.HeatPushedToBoards({std::abs(runs_.EventNr), runs_.HeatNr});
}

// Looks in the event's own heat list first and searches the sessions only when the list is too
// short. With 5 heats and 2 ahead, index 2 leads to index 4 in the list, while index 3 would need
// index 5 and goes on to the session search.
THeatPush::TNextHeat THeatPush::NextHeat(const THeatPushRows& rows)
{
    TNextHeat next;
    TSqlRunner* sql = host_->Sql();
    if (!sql)
        return next;
    const int ahead = settings_.NumberOfHeatsAhead;
    if (rows.heatIndex >= 0 && rows.heatIndex + ahead < static_cast<int>(rows.heatIds.size())) {
        const TSqlRows heat = sql->Query(QStringLiteral("SELECT Heat.HeatNumber FROM Heat WHERE (Heat.ID=?);"),
                                         {rows.heatIds[static_cast<size_t>(rows.heatIndex + ahead)]});
        // A listed heat that has no row any more leaves both numbers at -1; the session search is
        // not tried for it.
        if (!heat.isEmpty()) {
            next.eventNr = runs_.EventNr;
            next.heatNumber = RowInt(heat, 0, 0);
        }
        return next;
    }

    // The same sort keys lead the heat query below, so the session picked here as the next one
    // also follows the current one there.
    const TSqlRows sessions = sql->Query(QStringLiteral("SELECT Sessions.ID FROM Sessions WHERE Sessions.MeetID=? "
                                                        "ORDER BY Sessions.Date, Sessions.DayTime, "
                                                        "Sessions.SessionNumber ASC"),
                                         {rows.meetId});
    // Stays -1 when the current session is the last or is not found; the heat query then has only
    // the current session to draw on.
    int nextSession = -1;
    for (int row = 0; row < sessions.rowCount(); ++row)
        if (RowInt(sessions, row, 0) == rows.sessionId) {
            if (row + 1 < sessions.rowCount())
                nextSession = RowInt(sessions, row + 1, 0);
            break;
        }
    const TSqlRows heats = sql->Query(
        QStringLiteral("SELECT Event.EventNr, Heat.HeatNumber, Sessions.ID FROM Sessions, Event, Heat "
                       "WHERE ((Sessions.ID=? OR Sessions.ID=?) AND Sessions.ID=Event.SessionID "
                       "AND Heat.EventID=Event.ID) "
                       "ORDER BY Sessions.Date, Sessions.DayTime, Sessions.SessionNumber, Event.\"Order\", "
                       "Event.DayTime, Event.EventNr, Heat.\"Order\", Heat.DayTime, Heat.HeatNumber ASC"),
        {rows.sessionId, nextSession});
    // The current heat is found by event and heat number, not by ID. The first match counts, which
    // favours the current session should the next one repeat the numbers. The step ahead is in
    // rows, so it crosses events and sessions: from row 10 with 2 ahead it takes row 12.
    for (int row = 0; row < heats.rowCount(); ++row) {
        if (RowInt(heats, row, 0) != runs_.EventNr || RowInt(heats, row, 1) != runs_.HeatNr)
            continue;
        if (row + ahead < heats.rowCount()) {
            next.eventNr = RowInt(heats, row + ahead, 0);
            next.heatNumber = RowInt(heats, row + ahead, 1);
        }
        break;
    }
    return next;
}

void THeatPush::SendLaneNamesToVideo(int laneNumber)
{
    TSqlRunner* sql = host_->Sql();
    if (!sql)
        return;
    const THeatPushRows rows = host_->CurrentRows();
    TSqlRows entry;
    // Individual entries carry nation and club themselves; a relay has to get them from the
    // swimmers in its team.
    if (rows.relayCount < 2) {
        entry = sql->Query(QStringLiteral("SELECT Competitors.Nation,Competitors.Club FROM Competitors "
                                          "INNER JOIN Lanes ON Competitors.ID = Lanes.CompetitorID "
                                          "WHERE (Lanes.HeatID=? AND Lanes.LaneNr=?);"),
                           {runs_.HeatID, laneNumber});
    } else {
        const TSqlRows team = sql->Query(QStringLiteral("SELECT RelayTeam.ID FROM RelayTeam "
                                                        "INNER JOIN Lanes ON RelayTeam.ID = Lanes.RelayTeamID "
                                                        "WHERE (Lanes.HeatID=? AND Lanes.LaneNr=?);"),
                                         {runs_.HeatID, laneNumber});
        // Grouping gives one row for each pair of nation and club, and only the first is sent,
        // even for a team of mixed clubs. A team without listed swimmers leaves the entry empty,
        // so its lane falls back to the plain name line.
        if (!team.isEmpty())
            entry = sql->Query(QStringLiteral("SELECT Competitors.Nation,Competitors.Club FROM RelaySet, Competitors "
                                              "WHERE RelaySet.CompID=Competitors.ID AND RelaySet.RelayID=? "
                                              "GROUP By Competitors.Nation,Competitors.Club;"),
                               {RowInt(team, 0, 0)});
    }
    const QString name = host_->LaneName(laneNumber);
    if (!entry.isEmpty())
        host_->SendConsoleCommand(
            ConsoleCommands::VideoLaneNames(laneNumber, name, RowText(entry, 0, 0), RowText(entry, 0, 1)));
    // A lane without an entry shows a blank for its name: no line for it.
    else if (!name.trimmed().isEmpty())
        host_->SendConsoleCommand(ConsoleCommands::VideoLaneName(laneNumber, name));
}

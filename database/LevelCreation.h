#pragma once

#include "database/SqlRunner.h"
#include "foundations/MainTexts.h"

// New meets, sessions, events and heats with their fixed defaults. A chain
// (a meet with its session, event and heat; a session with its event and heat)
// is written whole or not at all: a failed statement undoes the rows made
// before it, so no meet is left without its session. Ids of the rows made;
// all 0 when nothing was made.
struct TCreatedRows {
    int meetId = 0;
    int sessionId = 0;
    int eventId = 0;
    int heatId = 0;
};

class TLevelCreation {
public:
    TLevelCreation(TSqlRunner& sql, const TMainTexts& texts);

    // A meet with session 1, event 1 and heat 1.
    TCreatedRows InsertNewMeet();

    // A session of the meet after the meet's last session (table order) with
    // event 1 and heat 1. Its number follows that last session's number; when
    // that number is taken, it follows the meet's highest number instead.
    TCreatedRows InsertNewSession(int meetId, const QString& course);

    // An event after the session's highest event number (number and order).
    int InsertNewEvent(int sessionId);

    // A heat after the event's highest heat number (number and order).
    int InsertNewHeat(int eventId);

    // A new event (as InsertNewEvent) with its default heat, both or neither;
    // the new event's id or 0.
    int InsertNewEventWithHeat(int sessionId);

private:
    // Event 1 under made.sessionId and heat 1 under it, the navigation's default rows.
    void AddFirstEventAndHeat(TCreatedRows& made);
    // MAX of a column; -1 when the query failed, 0 when there is no row.
    int Highest(const QString& statement, int parentId);

    TSqlRunner& sql_;
    const TMainTexts& texts_;
};

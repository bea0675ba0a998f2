#pragma once

#include <QString>

class TSqlRunner;

// Where the console's "back to heat 1 of event 1" leads in the competition
// database.
struct TFirstHeat {
    int meetId = 0;
    int sessionId = 0;
    int eventId = 0;
    int heatId = 0; // 0: none could be found or made
    bool eventCreated = false;
    bool heatCreated = false;
};

// The first heat numbered 1 of an event numbered 1, looked for in the current
// session, then in the current meet, then in the whole file. Without one, an
// event numbered 1 (found the same way, else created in the current session:
// order 1, 100 m, the given swim style name) gets a heat numbered 1 (order 1,
// the given name).
TFirstHeat FindOrCreateFirstHeat(TSqlRunner& sql, int currentMeetId, int currentSessionId, const QString& swimStyleName,
                                 const QString& heatName);

// The heat's times with status 'V'.
int ValidTimeCount(TSqlRunner& sql, int heatId);
// Makes every valid time of the heat invalid; returns how many were changed.
int InvalidateValidTimes(TSqlRunner& sql, int heatId);

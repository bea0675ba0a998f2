#include "database/LevelCreation.h"

#include <algorithm>

namespace {
constexpr int NoMeetNameText = 81;
constexpr int UnknownSwimStyleText = 117;
constexpr int UnnamedSessionText = 164;
constexpr int HeatText = 190;
}

TLevelCreation::TLevelCreation(TSqlRunner& sql, const TMainTexts& texts)
    : sql_(sql)
    , texts_(texts)
{
}

int TLevelCreation::Highest(const QString& statement, int parentId)
{
    const auto rows = sql_.Query(statement, { parentId });
    if (rows.isEmpty())
        return -1;
    return RowInt(rows, 0, 0);
}

int TLevelCreation::InsertEventOne(int sessionId)
{
    qint64 id = 0;
    if (!sql_.Command("INSERT INTO Event (SessionID, EventNr, [Order], Distance, SwimStyleName) VALUES (?, 1, 1, 100, ?)",
            { sessionId, texts_.at(UnknownSwimStyleText) }, &id))
        return 0;
    return static_cast<int>(id);
}

int TLevelCreation::InsertHeatOne(int eventId)
{
    qint64 id = 0;
    if (!sql_.Command("INSERT INTO Heat (EventID, HeatNumber, [Order], Name) VALUES (?, 1, 1, ?)",
            { eventId, texts_.at(HeatText) + " 1" }, &id))
        return 0;
    return static_cast<int>(id);
}

TCreatedRows TLevelCreation::InsertNewMeet()
{
    TCreatedRows made;
    qint64 id = 0;
    if (!sql_.Command("INSERT INTO Meet (Name) VALUES (?)", { texts_.at(NoMeetNameText) }, &id))
        return made;
    made.meetId = static_cast<int>(id);
    if (!sql_.Command("INSERT INTO Sessions (MeetID, SessionNumber, SessionName) VALUES (?, 1, ?)",
            { made.meetId, texts_.at(UnnamedSessionText) }, &id))
        return made;
    made.sessionId = static_cast<int>(id);
    made.eventId = InsertEventOne(made.sessionId);
    if (made.eventId)
        made.heatId = InsertHeatOne(made.eventId);
    return made;
}

TCreatedRows TLevelCreation::InsertNewSession(int meetId, const QString& course)
{
    TCreatedRows made;
    if (meetId <= 0)
        return made;
    // Table order decides the last session; the count tells a failed read
    // from a meet without sessions.
    const auto numbers = sql_.Query("SELECT SessionNumber FROM Sessions WHERE MeetID = ? ORDER BY ID", { meetId });
    const auto count = sql_.Query("SELECT COUNT(*) FROM Sessions WHERE MeetID = ?", { meetId });
    if (count.isEmpty() || RowInt(count, 0, 0) != numbers.rowCount())
        return made;
    int number = RowInt(numbers, numbers.rowCount() - 1, 0) + 1;
    int highest = 0;
    bool taken = false;
    for (int i = 0; i < numbers.rowCount(); ++i) {
        highest = std::max(highest, RowInt(numbers, i, 0));
        taken = taken || RowInt(numbers, i, 0) == number;
    }
    if (taken)
        number = highest + 1;
    qint64 id = 0;
    if (!sql_.Command("INSERT INTO Sessions (MeetID, SessionNumber, SessionName, Course) VALUES (?, ?, ?, ?)",
            { meetId, number, texts_.at(UnnamedSessionText), course }, &id))
        return made;
    made.meetId = meetId;
    made.sessionId = static_cast<int>(id);
    made.eventId = InsertEventOne(made.sessionId);
    if (made.eventId)
        made.heatId = InsertHeatOne(made.eventId);
    return made;
}

int TLevelCreation::InsertNewEvent(int sessionId)
{
    if (sessionId <= 0)
        return 0;
    const int highest = Highest("SELECT MAX(EventNr) FROM Event WHERE SessionID = ?", sessionId);
    if (highest < 0)
        return 0;  // without the highest number the new one could repeat an existing one
    const int number = highest + 1;
    qint64 id = 0;
    if (!sql_.Command("INSERT INTO Event (SessionID, EventNr, [Order], Distance, RelayCount, SwimStyleName) "
                      "VALUES (?, ?, ?, 100, 1, ?)",
            { sessionId, number, number, texts_.at(UnknownSwimStyleText) }, &id))
        return 0;
    return static_cast<int>(id);
}

int TLevelCreation::InsertNewHeat(int eventId)
{
    if (eventId <= 0)
        return 0;
    const int highest = Highest("SELECT MAX(HeatNumber) FROM Heat WHERE EventID = ?", eventId);
    if (highest < 0)
        return 0;
    const int number = highest + 1;
    qint64 id = 0;
    if (!sql_.Command("INSERT INTO Heat (EventID, HeatNumber, [Order], Name) VALUES (?, ?, ?, ?)",
            { eventId, number, number, texts_.at(HeatText) + " " + QString::number(number) }, &id))
        return 0;
    return static_cast<int>(id);
}

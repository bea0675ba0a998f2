/*
 * Adds new meets, sessions, events and heats under their parent, together with the first rows
 * below them where a level needs these. The methods that insert several rows open a TChainScope
 * first and call keep() last, so that any return in between undoes what was written. An id of 0
 * stands for failure and stops the rest of a chain. InsertNewEvent and InsertNewHeat insert a
 * single row and number it after the highest one under the same parent.
 */
#include "database/LevelCreation.h"

#include "database/NavigationQueries.h"

#include <algorithm>

namespace {

// A chain of inserts that is kept whole or not at all. A savepoint, so that a
// chain inside a caller's transaction nests in it.
class TChainScope {
public:
    explicit TChainScope(TSqlRunner& sql)
        : sql_(sql)
        , open_(sql.Command(QStringLiteral("SAVEPOINT level_chain")))
    {
    }
    // Runs on each early return. ROLLBACK TO undoes the inserts but leaves the savepoint itself in
    // place, so it has to be released as well.
    ~TChainScope()
    {
        if (open_) {
            sql_.Command(QStringLiteral("ROLLBACK TO level_chain"));
            sql_.Command(QStringLiteral("RELEASE level_chain"));
        }
    }
    // A copy would roll back and release the same savepoint a second time.
    TChainScope(const TChainScope&) = delete;
    TChainScope& operator=(const TChainScope&) = delete;

    bool open() const { return open_; }
    // Keeps the chain; false when it could not be written, and then nothing of it stays.
    bool keep()
    {
        if (!open_ || !sql_.Command(QStringLiteral("RELEASE level_chain")))
            return false;
        // Cleared only after the release succeeded; if that fails, the destructor still rolls the
        // chain back.
        open_ = false;
        return true;
    }

private:
    TSqlRunner& sql_;
    bool open_;
};

} // namespace

TLevelCreation::TLevelCreation(TSqlRunner& sql, const TMainTexts& texts)
    : sql_(sql)
    , texts_(texts)
{
}

int TLevelCreation::Highest(const QString& statement, int parentId)
{
    const auto rows = sql_.Query(statement, { parentId });
    // MAX answers one row even when the parent has no children, so an empty result means that the
    // query failed. The -1 keeps that apart from a real number.
    if (rows.isEmpty())
        return -1;
    return RowInt(rows, 0, 0);
}

// Expects made.sessionId to be set. Each insert depends on the id of the one before it, so after a
// failure the remaining ones are skipped.
void TLevelCreation::AddFirstEventAndHeat(TCreatedRows& made)
{
    TNavigationQueries defaults(sql_, texts_);
    if (made.sessionId)
        made.eventId = defaults.InsertDefaultEvent(made.sessionId);
    if (made.eventId)
        made.heatId = defaults.InsertDefaultHeat(made.eventId);
}

TCreatedRows TLevelCreation::InsertNewMeet()
{
    TChainScope chain(sql_);
    if (!chain.open())
        return {};
    TCreatedRows made;
    TNavigationQueries defaults(sql_, texts_);
    made.meetId = defaults.InsertDefaultMeet();
    if (made.meetId)
        made.sessionId = defaults.InsertDefaultSession(made.meetId);
    AddFirstEventAndHeat(made);
    // The heat is the last link, so its id alone shows that the whole chain was written. Returning
    // here lets the scope roll back.
    if (!made.heatId || !chain.keep())
        return {};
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
    // Counts on from the session added last, not from the highest number. Numbers 1, 5, 2 in id
    // order give 3. With 1, 3, 2 the 3 is taken, so the new session becomes 4.
    int number = RowInt(numbers, numbers.rowCount() - 1, 0) + 1;
    int highest = 0;
    bool taken = false;
    for (int i = 0; i < numbers.rowCount(); ++i) {
        highest = std::max(highest, RowInt(numbers, i, 0));
        taken = taken || RowInt(numbers, i, 0) == number;
    }
    if (taken)
        number = highest + 1;
    TChainScope chain(sql_);
    if (!chain.open())
        return made;
    qint64 id = 0;
    if (!sql_.Command("INSERT INTO Sessions (MeetID, SessionNumber, SessionName, Course) VALUES (?, ?, ?, ?)",
            { meetId, number, texts_.at(DefaultRowText::SessionName), course }, &id))
        return made;
    made.meetId = meetId;
    made.sessionId = static_cast<int>(id);
    AddFirstEventAndHeat(made);
    // An empty result is returned here because made already holds ids of rows that are about to be
    // rolled back.
    if (!made.heatId || !chain.keep())
        return {};
    return made;
}

int TLevelCreation::InsertNewEventWithHeat(int sessionId)
{
    TChainScope chain(sql_);
    if (!chain.open())
        return 0;
    const int eventId = InsertNewEvent(sessionId);
    // The order of the tests matters: keep() comes last, so the savepoint is released only once
    // the event has its heat.
    if (!eventId || !TNavigationQueries(sql_, texts_).InsertDefaultHeat(eventId) || !chain.keep())
        return 0;
    return eventId;
}

int TLevelCreation::InsertNewEvent(int sessionId)
{
    if (sessionId <= 0)
        return 0;
    const int highest = Highest("SELECT MAX(EventNr) FROM Event WHERE SessionID = ?", sessionId);
    if (highest < 0)
        return 0;  // without the highest number the new one could repeat an existing one
    // Number and order start out equal: with 7 as the highest, both become 8.
    const int number = highest + 1;
    qint64 id = 0;
    if (!sql_.Command("INSERT INTO Event (SessionID, EventNr, [Order], Distance, RelayCount, SwimStyleName) "
                      "VALUES (?, ?, ?, 100, 1, ?)",
            { sessionId, number, number, texts_.at(DefaultRowText::SwimStyleName) }, &id))
        return 0;
    return static_cast<int>(id);
}

int TLevelCreation::InsertNewHeat(int eventId)
{
    if (eventId <= 0)
        return 0;
    const int highest = Highest("SELECT MAX(HeatNumber) FROM Heat WHERE EventID = ?", eventId);
    // As for events, a failed read must not lead to a number that another heat already has.
    if (highest < 0)
        return 0;
    const int number = highest + 1;
    qint64 id = 0;
    // The name is the default text followed by the number, so a heat created after number 3 gets a
    // name ending in 4.
    if (!sql_.Command("INSERT INTO Heat (EventID, HeatNumber, [Order], Name) VALUES (?, ?, ?, ?)",
            { eventId, number, number, texts_.at(DefaultRowText::Heat) + " " + QString::number(number) }, &id))
        return 0;
    return static_cast<int>(id);
}

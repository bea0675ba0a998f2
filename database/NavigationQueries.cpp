/*
 * Reads the rows of the four navigation levels into lists for the combo boxes, counts them, and
 * writes the first row of an empty level. Parent ids are bound as values, and the names of new
 * rows come from the text table. A list keeps id and item text at the same position, so a caller
 * can go from a picked position to a row and back. The object keeps no rows itself: a list is a
 * snapshot and goes stale once the tables change.
 */
#include "database/NavigationQueries.h"

#include "database/CodeVocabularies.h"

#include <algorithm>

// The distance of the first match from the start is the combo-box position: with ids 7, 3, 9 the
// id 3 gives 1 and the id 5 gives -1.
int TNavigationList::Find(int id) const
{
    const auto it = std::find(ids.begin(), ids.end(), id);
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

QStringList DefaultEditorGenderEntries()
{
    return EventGenderCode.texts();
}

// The name is checked against two words, since the text table and the event editor may word the
// same gender differently. Number 3, name "100m Freestyle" and word "Men" give "3. 100m Freestyle
// Men", while the name "100m Freestyle Men" is left as it is. The comparison is case-sensitive.
QString EventItemText(const QString& eventNr, const QString& swimStyleName, const QString& gender,
    const TMainTexts& texts, const QStringList& editorGenderEntries)
{
    const QString item = eventNr + ". " + swimStyleName;
    // The first letter is the code
    const QString code = gender.left(1);
    const int textIndex = GenderTextIndex(code);
    // A code without a text entry must stop here, before its negative index reaches the text
    // table.
    if (textIndex < 0)
        return item;
    const int entry = EventGenderCode.entryOf(code);
    const QString& word = texts.at(textIndex);
    const QString editorWord = entry < editorGenderEntries.size() ? editorGenderEntries.at(entry) : QString();
    // A string always contains the empty string, so without the isEmpty tests a missing editor
    // word would suppress the gender word.
    if ((!word.isEmpty() && item.contains(word)) || (!editorWord.isEmpty() && item.contains(editorWord)))
        return item;
    return item + " " + word;
}

TNavigationQueries::TNavigationQueries(TSqlRunner& sql, const TMainTexts& texts)
    : sql_(sql)
    , texts_(texts)
{
}

TNavigationList TNavigationQueries::Meets()
{
    TNavigationList list;
    // The ID as last sort key gives meets with equal dates a fixed order, so positions do not
    // shift between two reads.
    const auto rows = sql_.Query("SELECT ID, Name, Nation FROM Meet ORDER BY EntryDate, ID");
    for (int i = 0; i < rows.rowCount(); ++i) {
        list.ids.push_back(RowInt(rows, i, 0));
        list.items.append(RowText(rows, i, 1) + " " + RowText(rows, i, 2));
    }
    return list;
}

TNavigationList TNavigationQueries::Sessions(int meetId)
{
    TNavigationList list;
    const auto rows = sql_.Query("SELECT ID, SessionNumber, SessionName FROM Sessions WHERE MeetID = ? "
                                 "ORDER BY Date, DayTime, SessionNumber, ID",
        { meetId });
    for (int i = 0; i < rows.rowCount(); ++i) {
        list.ids.push_back(RowInt(rows, i, 0));
        list.items.append(RowText(rows, i, 1) + ". " + RowText(rows, i, 2));
    }
    return list;
}

TNavigationList TNavigationQueries::Events(int sessionId, const QStringList& editorGenderEntries)
{
    TNavigationList list;
    // The column name Order needs its brackets because ORDER is an SQL keyword.
    const auto rows = sql_.Query("SELECT ID, EventNr, SwimStyleName, Gender FROM Event WHERE SessionID = ? "
                                 "ORDER BY [Order], DayTime, EventNr, ID",
        { sessionId });
    for (int i = 0; i < rows.rowCount(); ++i) {
        list.ids.push_back(RowInt(rows, i, 0));
        list.items.append(
            EventItemText(RowText(rows, i, 1), RowText(rows, i, 2), RowText(rows, i, 3), texts_, editorGenderEntries));
    }
    return list;
}

// HeatNumber only breaks ties in the sorting: heats with HeatNumber 2 and 5 are shown as 1 and 2.
TNavigationList TNavigationQueries::Heats(int eventId)
{
    TNavigationList list;
    const auto rows = sql_.Query("SELECT ID, Name FROM Heat WHERE EventID = ? ORDER BY [Order], DayTime, HeatNumber, ID",
        { eventId });
    for (int i = 0; i < rows.rowCount(); ++i) {
        list.ids.push_back(RowInt(rows, i, 0));
        // Heats are numbered by their place in the list, not by HeatNumber
        list.items.append(QString::number(i + 1) + ". " + RowText(rows, i, 1));
    }
    return list;
}

int TNavigationQueries::Count(const QString& statement, const QVariantList& values)
{
    return RowInt(sql_.Query(statement, values), 0, 0);
}

int TNavigationQueries::MeetCount()
{
    return Count("SELECT COUNT(*) FROM Meet", {});
}

int TNavigationQueries::SessionCount(int meetId)
{
    return Count("SELECT COUNT(*) FROM Sessions WHERE MeetID = ?", { meetId });
}

int TNavigationQueries::EventCount(int sessionId)
{
    return Count("SELECT COUNT(*) FROM Event WHERE SessionID = ?", { sessionId });
}

int TNavigationQueries::HeatCount(int eventId)
{
    return Count("SELECT COUNT(*) FROM Heat WHERE EventID = ?", { eventId });
}

int TNavigationQueries::InsertDefaultMeet()
{
    qint64 id = 0;
    if (!sql_.Command("INSERT INTO Meet (Name) VALUES (?)", { texts_.at(DefaultRowText::MeetName) }, &id))
        return 0;
    return static_cast<int>(id);
}

// The parent is tested before the statement runs, so a 0 from an empty level above never becomes a
// foreign key. The session number is fixed at 1, which fits only a meet without sessions.
int TNavigationQueries::InsertDefaultSession(int meetId)
{
    qint64 id = 0;
    if (meetId <= 0
        || !sql_.Command("INSERT INTO Sessions (MeetID, SessionNumber, SessionName) VALUES (?, 1, ?)",
            { meetId, texts_.at(DefaultRowText::SessionName) }, &id))
        return 0;
    return static_cast<int>(id);
}

int TNavigationQueries::InsertDefaultEvent(int sessionId)
{
    qint64 id = 0;
    if (sessionId <= 0
        || !sql_.Command("INSERT INTO Event (SessionID, EventNr, [Order], Distance, SwimStyleName) VALUES (?, 1, 1, 100, ?)",
            { sessionId, texts_.at(DefaultRowText::SwimStyleName) }, &id))
        return 0;
    return static_cast<int>(id);
}

int TNavigationQueries::InsertDefaultHeat(int eventId)
{
    qint64 id = 0;
    // With the table text "Heat" the row is named "Heat 1", in line with its HeatNumber.
    if (eventId <= 0
        || !sql_.Command("INSERT INTO Heat (EventID, HeatNumber, [Order], Name) VALUES (?, 1, 1, ?)",
            { eventId, texts_.at(DefaultRowText::Heat) + " 1" }, &id))
        return 0;
    return static_cast<int>(id);
}

// Grouping leaves one row for each side that occurs, so the loop only notes which sides are there
// and the counts are not read. Rows "S" and "T" give Both, "S" alone gives MainOnly and "T" alone
// gives TurnOnly.
TBusSides TNavigationQueries::SessionBuses(int sessionId, bool simulatorEnabled)
{
    const auto rows = sql_.Query("SELECT Times.Side, COUNT(*) FROM Times "
                                 "JOIN Lanes ON Times.LaneID = Lanes.ID "
                                 "JOIN Heat ON Lanes.HeatID = Heat.ID "
                                 "JOIN Event ON Heat.EventID = Event.ID "
                                 "WHERE Event.SessionID = ? AND Times.Channel = 'T' AND Times.Status = 'V' "
                                 "AND Times.Invers = 'N' AND Times.RelayNr > 1 "
                                 "GROUP BY Times.Side ORDER BY Times.Side",
        { sessionId });
    bool startEnd = false;
    bool turnEnd = false;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QString side = RowText(rows, i, 0);
        startEnd = startEnd || side == "S";
        turnEnd = turnEnd || side == "T";
    }
    // The simulator counts only when no time matched; stored times of a single side take
    // precedence over it.
    if ((startEnd && turnEnd) || (rows.isEmpty() && simulatorEnabled))
        return TBusSides::Both;
    return RowText(rows, 0, 0) == "S" ? TBusSides::MainOnly : TBusSides::TurnOnly;
}

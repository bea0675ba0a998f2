#pragma once

#include "database/SqlRunner.h"
#include "foundations/MainTexts.h"

#include <QStringList>

#include <vector>

// The rows one navigation combo box lists: position i shows items[i] and
// stands for the row whose id is ids[i]. The arrays grow with the list.
struct TNavigationList {
    std::vector<int> ids;
    QStringList items;

    // Position of the row with that id, -1 when it is not listed.
    int Find(int id) const;
    int Count() const { return static_cast<int>(ids.size()); }
};

// Which timing buses the lane panels show, judged from the times of a session.
enum class TBusSides { Both, MainOnly, TurnOnly };

// The event editor's gender entries in its own order (all, male, female, mixed).
QStringList DefaultEditorGenderEntries();

// The combo-box text of an event: number, ". ", swim-style name and, unless
// the name already holds it, the word of the gender.
QString EventItemText(const QString& eventNr, const QString& swimStyleName, const QString& gender,
    const TMainTexts& texts, const QStringList& editorGenderEntries);

// Text table entries of the names the new and default rows get.
namespace DefaultRowText {
constexpr int MeetName = 81;
constexpr int SwimStyleName = 117;
constexpr int SessionName = 164;
constexpr int Heat = 190;
}

// The list queries and default rows of the four navigation levels.
class TNavigationQueries {
public:
    TNavigationQueries(TSqlRunner& sql, const TMainTexts& texts);

    TNavigationList Meets();
    TNavigationList Sessions(int meetId);
    TNavigationList Events(int sessionId, const QStringList& editorGenderEntries = DefaultEditorGenderEntries());
    TNavigationList Heats(int eventId);

    // Rows under a parent; a failed count reads as 0.
    int MeetCount();
    int SessionCount(int meetId);
    int EventCount(int sessionId);
    int HeatCount(int eventId);

    // The default row of an empty level. Each returns the new row's id, or 0
    // when the parent is unknown or the insert failed (the runner reported it).
    int InsertDefaultMeet();
    int InsertDefaultSession(int meetId);
    int InsertDefaultEvent(int sessionId);
    int InsertDefaultHeat(int eventId);

    // Buses from the session's valid, non-inverse touch-pad times after the
    // first touch: both sides timed (or none and the simulator on) gives both.
    TBusSides SessionBuses(int sessionId, bool simulatorEnabled);

private:
    int Count(const QString& statement, const QVariantList& values);

    TSqlRunner& sql_;
    const TMainTexts& texts_;
};

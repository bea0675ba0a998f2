#pragma once

#include "platform/AppException.h"
#include "platform/DataSet.h"
#include "platform/LogSink.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <array>
#include <vector>

// The in-memory start list that the text importers (Hy-Tek event schedule,
// Hy-Tek scoreboard start list, WinGrodan report) fill and that
// TImportMeet::WriteToDataBase puts into the competition database: one meet
// with up to MaxEvents events of up to MaxHeats heats of MaxLanes lanes.
//
// Events and heats are made when they are first reached, so a model holds only
// what a file filled; a record reached for the first time has its initial
// values. Reaching past a cap raises std::out_of_range: the importers check
// the caps first and skip (and log) what lies beyond.

// A line of an imported file that cannot be read; the message names it.
class EImportFileError : public AppException {
public:
    explicit EImportFileError(QString message, std::source_location where = std::source_location::current())
        : AppException(std::move(message), "EImportFileError", where)
    {
    }
};

// Stroke codes of an event.
enum TImportStroke : int {
    StrokeUnknown = 0,
    StrokeApnea = 1,
    StrokeBack = 2,
    StrokeBreast = 3,
    StrokeFly = 4,
    StrokeFree = 5,
    StrokeImmersion = 6,
    StrokeMedley = 7,
    StrokeSurface = 8,
    StrokeBifins = 9,
};

// Gender codes of an event.
enum TImportGender : int { GenderUnknown = 0, GenderFemale = 1, GenderMale = 2, GenderAll = 3 };

// The value of a text as a signed decimal integer, blanks allowed before it,
// or fallback when it is none ("12", " -3"; not "12 " or "12A").
int ImportInteger(const QString& text, int fallback);

// The number of an event number text: its integer, or for digits followed by
// one letter (12A) -(100 x number + code of the letter), -1265 for 12A; the
// digits count 0 when they are no integer, or too many for the code to hold
// (444444430A gives -65). The text must not be empty.
int ImportEventNumber(const QString& text);

// A swimmer of a relay team, on the leg the start list gives (from 1).
struct TImportRelayMember {
    int Leg = 0;
    QString FirstName;
    QString LastName;
    QString Club;
};

class TImportLanes {
public:
    QString FullName;
    QString FirstName;
    QString LastName;
    int Id = 0;
    int BirthYear = 0;
    QString License;
    QString Club;
    // A relay team's swimmers. Listed: the file gives the team's swimmers
    // (possibly none), so the team is this lane's own and not one of the
    // same name elsewhere.
    bool MembersListed = false;
    std::vector<TImportRelayMember> Members;

    void Reset() { *this = TImportLanes(); }
    // "Anna Maria Berg": first name "Anna", last name "Maria Berg"; a text
    // without a blank is the last name alone.
    QString SetFullName(const QString& text);
    // Each sets its part, then FullName = FirstName + " " + LastName.
    QString SetFirstName(const QString& text);
    QString SetLastName(const QString& text);
};

class TImportHeats {
public:
    static constexpr int MaxLanes = 32;

    QString Name;
    // Sorting below "1" as a text (the initial "0", an empty text) lets the
    // writer number the heat by its position.
    QString NumberText = QStringLiteral("0");
    // "A" final, "B" semi-final, empty for a heat that is no final.
    QString FinalLetter;
    // Lane position 0 is the heat's first lane.
    std::array<TImportLanes, MaxLanes> Lanes;

    // The heat's own fields; its lanes stay.
    void Reset();
};

class TImportEvents {
public:
    static constexpr int MaxHeats = 512;

    QString Name;
    QString NumberText;
    int HeatCount = 0;
    int Stroke = StrokeUnknown;
    int Gender = GenderUnknown;
    // Swimmers per entry; 0: the writer keeps the database row's value.
    int RelayCount = 1;
    // Per swimmer; 0: the writer keeps the database row's value.
    int Distance = 100;
    // What the event text tells where RelayCount and Distance are 0: the
    // values of a row the database does not hold yet (0: the text tells
    // nothing, and such a row is an individual 100).
    int TextRelayCount = 0;
    int TextDistance = 0;
    // Lettered numbers (12A) are held as ImportEventNumber gives them.
    int Number = 1;

    // The heat at a position counted from 0, made when first reached.
    TImportHeats& Heat(int index);
    // A heat never reached reads with its initial values.
    const TImportHeats& Heat(int index) const;

    // The event's own fields; its heats stay.
    void Reset();
    // Event texts of the schedule and of WinGrodan: distance and relay count
    // from the text before the first "m" ("4x100m"), stroke and gender from
    // Finnish, Swedish and English words. Returns the text.
    QString SetEventText(const QString& text);
    // Event texts of the scoreboard start list: the stroke from English words.
    QString SetScoreboardEventText(const QString& text);
    // "Event 12" sets Number to 12; a text without a blank, or whose part
    // after the first blank is no number of 0 or more, leaves Number.
    QString SetNumberText(const QString& text);

private:
    std::vector<TImportHeats> heats_;
};

class TImportMeet {
public:
    static constexpr int MaxEvents = 512;

    TImportMeet();
    ~TImportMeet();
    TImportMeet(const TImportMeet&) = delete;
    TImportMeet& operator=(const TImportMeet&) = delete;

    // --- the start list -------------------------------------------------------
    QString Name;
    QString City;
    QString Organizer;
    // The events in use, from position 0. Each importer sets it.
    int EventCount = 0;

    // The event at a position counted from 0, made when first reached.
    TImportEvents& Event(int index);
    const TImportEvents& Event(int index) const;

    // Empties the meet's texts and forgets every event, heat and lane;
    // EventCount stays as it is.
    void Clear();

    // --- writing ---------------------------------------------------------------
    // Puts the start list into the session sessionId of the meet meetId: the
    // meet's name, city and organizer; the session's events by position (the
    // missing ones added); their heats added, renumbered and the surplus ones
    // removed (a surplus heat that holds times is kept); every heat with the
    // session's range of lanes; the lanes' competitors and relay teams found
    // by name or added. All of it in one transaction: false (with LastError
    // set, nothing changed) when the meet or the session is not there or any
    // step failed.
    bool WriteToDataBase(const QSqlDatabase& connection, int meetId, int sessionId);

    // The writer's log lines; the owner sets it.
    LogSink Log;
    // The word of new heats' provisional names ("Heat 2").
    QString HeatText = QStringLiteral("Heat");
    // The lanes a session without any lane gets: the pool's first lane and
    // its number of lanes (lane position 0 is the first lane).
    int PoolFirstLane = 0;
    int PoolLaneCount = 8;
    // Why the last write returned false.
    QString LastError;

    platform::DataSet MeetADOTable;
    platform::DataSet SessionADOTable;
    platform::DataSet EventADOTable;
    platform::DataSet HeatADOTable;
    platform::DataSet LanesADOTable;
    platform::DataSet CompetitorsADOTable;
    platform::DataSet RelayTeamADOTable;
    platform::DataSet ImportQuery;

    // Runs a statement without rows with its values bound; a failure raises.
    void SendSQLCmd(const QString& statement, const QVariantList& values = {});
    // Opens ImportQuery on a SELECT with its values bound; a failure raises.
    void SendSQLQry(const QString& statement, const QVariantList& values = {});
    // A new row in insert state with the placeholder names.
    void AddCompetitor();
    void AddRelayTeam();

private:
    class Writer;

    std::vector<TImportEvents> events_;
};

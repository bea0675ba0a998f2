#pragma once

#include "database/UnshownEntries.h"
#include "lenex/LenexAthletes.h"
#include "lenex/LenexMeetEvents.h"
#include "lenex/LenexTables.h"
#include "lenex/LenexTree.h"
#include "platform/LogSink.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <exception>
#include <functional>
#include <optional>

class EDatabaseError;

// The progress rows of the import window.
enum class TLenexLabel { Lenex, Meeting, Session, Event, Heat, AgeGroup, Club, Competitor };

// What the import needs of its window: the progress labels, the error memo,
// and showing and hiding the window. Nothing here pumps the message loop.
class TLenexImportView {
public:
    virtual ~TLenexImportView() = default;
    virtual void ShowLabel(TLenexLabel label, const QString& text) = 0;
    virtual void AddMemoLine(const QString& line) = 0;
    virtual void ShowWindow() = 0;
    virtual void HideWindow() = 0;
};

// The Lenex import: loads a Lenex document and writes its meets (with their
// sessions, events, age groups, heats, clubs, athletes, entries and relays)
// and record lists into the competition database through the import's own
// tables. Each element finds its row by its key or appends one through its
// appender, then writes the attributes it has; an absent attribute leaves
// its column as it is.
//
// A document is imported in one transaction: a failure that ends the
// document, or a cancel, keeps nothing of it; a meet that fails is rolled
// back on its own and the next meet follows.
class TLenexImport {
public:
    static constexpr int MessageCount = 30;

    TLenexImport(TLenexTables& tables, TLenexImportView& view, LogSink log);

    // The built-in English texts of the message table.
    void ResetMessages();
    // Routes the edit, post and delete failures of every table to DatabaseError.
    void HookTableErrors();

    // --- entry points ----------------------------------------------------------
    // A Lenex file by its path. False when the file does not exist or the
    // document could not be read or walked (nothing kept); true when walked to
    // its end or cancelled (nothing kept then either).
    bool ImportLenex(const QString& path);
    // The text of a Splash download: one MEET below the root, and record lists.
    bool ImportLenexMeeting(const QString& text);
    // The result lists of a Splash download: nothing to do.
    bool ImportResultLists();
    // The start list of one heat that Splash sends (a HEAT, or a STARTLIST
    // holding it): the heat of the event, found by its Lenex id, gets exactly
    // these entries; lanes 0 to 32 not listed are emptied and disabled. The
    // block is stored whole or not at all: an error that escapes leaves the
    // heat as it was and passes to the caller. A meet, session, event or heat
    // that is not found changes nothing and is logged.
    bool ImportSendNames(const QString& block, int meetId, int sessionId, int eventId);

    // --- the walk --------------------------------------------------------------
    // The MEET in MeetNode with its sessions, events, age groups, heats and
    // clubs. False when the meet's row could not be found or added, a heat or
    // an entry's lane failed to post, or the clubs failed.
    bool ImportMeet();
    // The HEAT in HeatNode, in the current event. False when its row failed to post.
    bool ImportHeat();
    // The RECORDLIST in RecordListNode.
    bool ImportRecordList();
    // Places the athlete's ENTRY in EntryNode for the current competitor,
    // within the current meet. False when its lane could not be stored.
    bool ImportEntry();
    // The text with every apostrophe doubled, for a quoted SQL literal.
    static QString QuoteSQL(const QString& value);

    // --- ad-hoc statements and table errors -------------------------------------
    // Runs a SELECT on SQLADOQuery1 with its values bound in order; a failure
    // goes to ErrorText and the memo, and leaves the query closed.
    void SendSQLQry(const QString& statement, const QVariantList& values = {});
    // Runs a statement without rows; a failure as in SendSQLQry.
    bool SendSQLCmd(const QString& statement, const QVariantList& values = {});
    void DatabaseError(platform::DataSet& dataSet, const EDatabaseError& error);

    // --- appenders: a new row in insert state, its link and placeholders set ------
    // Each returns false when it failed (reported to ErrorText, log and memo).
    bool AddMeeting();
    bool AddSession();
    bool AddEvent();
    bool AddAgeGroup();
    bool AddHeat();
    bool AddLane();
    bool AddCompetitor();
    bool AddRelayTeam();
    bool AddRelaySet();

    std::array<QString, MessageCount> Messages;
    // "female", "male", "mixed", "all": the main window's words for an event's gender.
    std::array<QString, 4> GenderWords;
    bool CancelImport = false;
    QString ErrorText;
    // What the last file or Splash download left behind when it stored
    // nothing, or meets without a start list (also in the log and the memo);
    // empty when it stored a start list or record lists.
    QString StoredNote;
    // The lanes the main window shows; without them entries are not checked.
    std::optional<TShownLanes> ShownLanes;
    // The entries the last file or Splash download placed outside the shown
    // lanes (also in the log and the memo, and the window stays up); empty
    // when there are none.
    QString UnshownNote;
    lenex::TLenexTree LenexDoc;
    lenex::TLenexElement MeetNode;
    lenex::TLenexElement HeatNode;
    lenex::TLenexElement EntryNode;
    lenex::TLenexElement RecordListNode;
    lenex::TLenexElement ResultListsNode;

private:
    // What a MEET hands down to its sessions and events.
    struct Inherited {
        QString course;
        QString timing;
        QString poolName;
        int lanesMax = -1;
        int lanesMin = -1;
        int waterTemp = -1;
        QString poolType;
        QString feeCurrency;
        QString feeType;
        int feeValue = 0;
    };
    enum class RowStep { Found, Added, Failed };
    enum class StageEnd { Done, Failed, Cancelled };
    using Appender = bool (TLenexImport::*)();

    void Log(const QString& line) const;
    void Memo(const QString& line);
    // ErrorText from a caught exception (its standard text, else the
    // fallback prefix and its message), to the log and the memo.
    void ReportError(const std::exception& error, const QString& fallbackPrefix);
    void ReportText(const QString& text);
    // A line for the operator: to the log and the memo.
    void Tell(const QString& line);

    // Finds the row whose key columns hold the values, or appends one. An
    // empty table appends without a search (and logs notFound only when
    // logAddToEmpty). A failure is reported and leaves no pending row.
    RowStep FindOrAdd(platform::DataSet& table, const QStringList& keys, const QVariantList& values,
                      Appender appender, const QString& appenderName, const std::function<QString()>& found,
                      const QString& notFound, bool logAddToEmpty = false);
    // The log and memo line of an element left out after its row could not be had.
    void ReportSkipped(const QString& element, const QString& identity);
    // Puts a found row into edit state; an appended one stays in insert state.
    static void BeginEdit(platform::DataSet& table);
    // Posts the row; a failure is reported with the component's name and the
    // pending change is dropped. True when posted.
    bool PostRow(platform::DataSet& table, const QString& componentName);
    // A failure of a guarded appender.
    bool AppendFailed(platform::DataSet& table, const std::exception& error, const QString& name);

    // The document's parts, in one transaction with a savepoint per meet and record list.
    void WalkDocument();
    bool ImportMeetSafely();
    bool ImportRecordListSafely();
    void BeginDocument();
    void CommitDocument();
    void RollBackDocument();
    void Savepoint(const char* command);
    void LoadDocumentFile(const QString& path);
    // The note on a document that stored nothing or no start list, told;
    // empty when there is none. surprising: the file held something that
    // did not land (not merely a meet's program without entries).
    QString NoteOnWhatWasStored(const QString& source, bool& surprising);

    bool ImportSession(const lenex::TLenexElement& session, Inherited& inherited);
    StageEnd ImportEvents(const lenex::TLenexElement& session, const Inherited& inherited);
    bool ImportEvent(const lenex::TLenexElement& event, const Inherited& inherited);
    StageEnd ImportAgeGroups(const lenex::TLenexElement& event);
    void ImportAgeGroup(const lenex::TLenexElement& ageGroup, int index);
    StageEnd ImportHeats(const lenex::TLenexElement& event);
    // Writes a day time by the day-time rule; false when the text is no time.
    bool WriteDayTime(platform::DataSet& table, const QString& text);
    QString SwimStyleName(const lenex::TLenexElement& swimStyle, const QString& genderWord, QString& label) const;
    // The clubs of the MEET with their athletes, entries and relays.
    bool ImportClubs();
    // The ATHLETE's competitor row; false when it could not be found, added or
    // stored, and its entries are then not placed.
    bool ImportAthlete(const lenex::TLenexElement& athlete, const QString& clubName);
    static lenex::TAthleteIdentity IdentityOf(const lenex::TLenexElement& athlete);
    // The competitor row of an athlete with a numbered athleteid, found by
    // the rules of TMeetAthletes, or added.
    RowStep FindOrAddCompetitor(const lenex::TLenexElement& athlete, int lenexId);
    // The relay ENTRY in EntryNode: its team, members and lane.
    bool ImportRelayEntry(const lenex::TLenexElement& relay, const QString& clubName);
    // Moves to the row with the id unless it is current already; false when absent.
    static bool MoveToId(platform::DataSet& table, int id);
    // The first column of the first row of a lookup, 0 without a row; a
    // failed lookup raises.
    int FirstId(const QString& statement, const QVariantList& values);
    void WriteEntryTime(platform::DataSet& lane, const lenex::TLenexElement& entry);
    void WriteBirthday(platform::DataSet& table, const QString& value);
    // The athlete's names, gender, license, passport and world id, those the
    // element gives, into the current competitor row.
    void WriteAthleteColumns(platform::DataSet& table, const lenex::TLenexElement& athlete);
    // The competitor's member row of the relay team, found or added, with the
    // position the element numbers; a row that cannot be stored is logged.
    void WriteRelayMember(const lenex::TLenexElement& member, int team, int competitor);
    // Deletes the relay team when no lane refers to it any more.
    void DeleteTeamWithoutLane(int teamId);
    // Remembers an entry just placed in a lane the main window does not show.
    void NoteIfUnshown(int laneNr, const QString& who);
    // Tells the entries placed outside the shown lanes; true when there were any.
    bool TellUnshownEntries(const QString& source);

    // The steps of a Splash start list.
    void SendNamesOfHeat(int meetId, int sessionId, int eventId);
    void SendNamesEntry(const lenex::TLenexElement& entry, int heatRow);
    bool SendNamesCompetitor(const lenex::TLenexElement& athlete, const QString& clubName, bool alone);
    // The relay team of the name that sits in a lane of the heat, or a new
    // one, made current; 0 when none could be had.
    int SendNamesTeam(const QString& teamName, int heatRow);

    // What the running document has stored so far.
    struct Stored {
        int meets = 0;
        int recordLists = 0;
        int lanes = 0;
    };

    TLenexTables& tables_;
    TLenexImportView& view_;
    LogSink log_;
    bool inTransaction_ = false;
    Stored stored_;
    // The competitors of the meet being imported, by their athleteid.
    lenex::TMeetAthletes meetAthletes_;
    // The events of the meet being imported, by their eventid.
    lenex::TMeetEvents meetEvents_;
    // Entries placed outside the shown lanes ("event 1 heat 2 lane 0 Anna Berg").
    QStringList unshown_;
};

/*
 * Brings the clubs of one Lenex meet into the database: athletes, their individual entries, and
 * relay teams with their members. ImportClubs walks the document and finishes a club's athletes
 * and their entries before its relays, because relay positions name athletes by ids that
 * ImportAthlete has to register first. Much of the state travels in the current rows of the shared
 * tables: ImportAthlete leaves the competitor current, and ImportEntry puts that competitor into a
 * lane. The entry at hand is passed in EntryNode. MeetNode and the current row of MeetADOTable
 * must be set before the start. In the entry methods true also covers a skipped entry, while false
 * stops the whole import.
 */
#include "lenex/LenexImport.h"
#include "lenex/LenexElements.h"

#include "foundations/KeTools.h"
#include "lenex/LenexValues.h"
#include "platform/ClockService.h"
#include "platform/DatabaseError.h"

using lenex::has;
using lenex::text;
using lenex::idOf;

// Doubles the single quotes, so O'Neil becomes O''Neil. The enclosing quotes are not added; they
// remain the caller's part.
QString TLenexImport::QuoteSQL(const QString& value)
{
    return QString(value).replace(QLatin1Char('\''), QStringLiteral("''"));
}

// Makes the row with this ID current. The search is saved when the table already stands on it, and
// the isEmpty test comes first so that no ID is read from a table without rows. False means that
// locate found no such row.
bool TLenexImport::MoveToId(platform::DataSet& table, int id)
{
    if (!table.isEmpty() && idOf(table) == id)
        return true;
    return table.locate(QStringLiteral("ID"), id);
}

// Returns the first column of the first row, or 0 when there is none; callers read 0 as "no such
// row". The statement runs in the shared SQLADOQuery1, so the next statement sent through it
// replaces the result.
int TLenexImport::FirstId(const QString& statement, const QVariantList& values)
{
    SendSQLQry(statement, values);
    platform::DataSet& query = tables_.SQLADOQuery1;
    // An inactive query means the statement failed. Returning 0 here would look like "not found",
    // and the caller would add a second row for something that may already exist.
    if (!query.isActive())
        throw EDatabaseError(QStringLiteral("Lookup failed: ") + ErrorText);
    return query.isEmpty() ? 0 : query.field(0).asInteger();
}

// The lane must already be in edit state, and the caller posts it. A missing time, "NT" or a text
// that parses to a negative value leaves EntryTime as it is.
void TLenexImport::WriteEntryTime(platform::DataSet& lane, const lenex::TLenexElement& entry)
{
    if (!has(entry, "entrytime") || text(entry, "entrytime") == QLatin1String("NT"))
        return;
    const TTimeValue time = KeTools::ParseTime(text(entry, "entrytime").toLatin1());
    if (time >= 0)
        lane.setField(QStringLiteral("EntryTime"), time);
}

// A date that cannot be read or lies out of range is logged and the column left alone, so the rest
// of the athlete is still stored.
void TLenexImport::WriteBirthday(platform::DataSet& table, const QString& value)
{
    const std::optional<QDate> date = lenex::DateOf(value);
    if (!date) {
        Log(QStringLiteral("could not import Birthday") + QStringLiteral("'") + value + QStringLiteral("' is not a valid date"));
        return;
    }
    const QDate today = platform::clockService().now().date();
    // Both bounds are exclusive: 1 January 1900 is the earliest birthday taken and yesterday the
    // latest.
    if (*date > QDate(1899, 12, 31) && *date < today)
        table.setField(QStringLiteral("Birthday"), *date);
    else
        Log(QStringLiteral("Wrong birthday for competitor"));
}

// Writes just the attributes the athlete carries, so a sparser file does not blank columns that
// were filled earlier. The table must be in edit state; posting is left to the caller.
void TLenexImport::WriteAthleteColumns(platform::DataSet& table, const lenex::TLenexElement& athlete)
{
    const std::pair<const char*, const char*> columns[] = {
        {"firstname", "FirstName"}, {"gender", "Gender"}, {"lastname", "LastName"}, {"license", "License"},
        {"middlename", "MiddleName"}, {"nameprefix", "NamePrefix"}, {"passport", "PassportNr"}, {"swrid", "Lenex_swrid"},
    };
    for (const auto& [attribute, column] : columns) {
        if (has(athlete, attribute))
            table.setField(QString::fromLatin1(column), text(athlete, attribute));
    }
}

// Stores one member of the team. An athlete already listed in this team keeps that row and has the
// position updated, so importing the same file again does not double the members.
void TLenexImport::WriteRelayMember(const lenex::TLenexElement& member, int team, int competitor)
{
    platform::DataSet& members = tables_.RelaySetADOTable;
    const int found = FirstId(QStringLiteral("SELECT ID FROM RelaySet WHERE RelayID = ? AND CompID = ? ORDER BY ID LIMIT 1"),
                              {team, competitor});
    if (found == 0 || !MoveToId(members, found)) {
        if (!AddRelaySet())
            return;
        members.setField(QStringLiteral("CompID"), competitor);
    }
    BeginEdit(members);
    if (has(member, "number"))
        members.setField(QStringLiteral("RelayPosition"), text(member, "number"));
    // A member that cannot be stored is logged and dropped; the other members and the relay's lane
    // still follow. The cancel ends the pending edit before the table is used for the next member.
    try {
        members.post();
    } catch (const std::exception&) {
        Log(QStringLiteral("RelaySetADOTable->Post failed"));
        members.cancel();
    }
}

// Removes a relay team once no lane refers to it. Call it after the lane that gave up the team has
// been posted, since until then that lane is still counted and the team stays.
void TLenexImport::DeleteTeamWithoutLane(int teamId)
{
    // Zero means that the lane held no team before.
    if (teamId == 0)
        return;
    SendSQLQry(QStringLiteral("SELECT COUNT(*) FROM Lanes WHERE RelayTeamID = ?"), {teamId});
    platform::DataSet& query = tables_.SQLADOQuery1;
    if (!query.isActive())
        throw EDatabaseError(QStringLiteral("Lookup failed: ") + ErrorText);
    if (query.field(0).asInteger() == 0) {
        SendSQLCmd(QStringLiteral("DELETE FROM RelayTeam WHERE ID = ?"), {teamId});
        // The DELETE goes past the open table, which has to be read again to lose the removed row.
        tables_.RelayTeamADOTable.refresh();
    }
}

// Collects a line such as "event 5 heat 2 lane 4 Anna Berg" for a stored lane outside ShownLanes;
// without ShownLanes nothing is noted. Event and heat number come from the current rows, so both
// tables must still stand on the heat of this lane.
void TLenexImport::NoteIfUnshown(int laneNr, const QString& who)
{
    if (!ShownLanes || ShownLanes->contains(laneNr))
        return;
    unshown_ << QStringLiteral("event %1 heat %2 lane %3 %4")
                    .arg(tables_.EventADOTable.field(QStringLiteral("EventNr")).asString(),
                         tables_.HeatADOTable.field(QStringLiteral("HeatNumber")).asString())
                    .arg(laneNr)
                    .arg(who);
}

// --- clubs ---------------------------------------------------------------------------

bool TLenexImport::ImportClubs()
{
    const QList<lenex::TLenexElement> clubs =
        lenex::ChildElements(MeetNode.firstChildElement(QStringLiteral("CLUBS")), QStringLiteral("CLUB"));
    Log(QStringLiteral("Start Import %1 clubs").arg(clubs.size()));
    // Both lookups are filled for the current meet before the first club. Competitors and events
    // added on the way are registered with Remember, so later entries find them without another
    // load.
    meetAthletes_.Load(tables_.Connection(), idOf(tables_.MeetADOTable));
    meetEvents_.Load(tables_.Connection(), idOf(tables_.MeetADOTable));
    for (int c = 0; c < clubs.size(); ++c) {
        // Cancelling counts as a regular end, not a failure, hence true. Rows posted so far are
        // not taken back here.
        if (CancelImport)
            return true;
        const lenex::TLenexElement& club = clubs[c];
        QString clubName = has(club, "name") ? text(club, "name") : QStringLiteral("UNATTACHED");
        // The type takes precedence: a club of type UNATTACHED loses its own name, if it has one.
        if (text(club, "type") == QLatin1String("UNATTACHED"))
            clubName = QStringLiteral("UNATTACHED");
        view_.ShowLabel(TLenexLabel::Club, clubName);

        const QList<lenex::TLenexElement> athletes =
            lenex::ChildElements(club.firstChildElement(QStringLiteral("ATHLETES")), QStringLiteral("ATHLETE"));
        Log(QStringLiteral("Start Import %1 athletes").arg(athletes.size()));
        for (int a = 0; a < athletes.size(); ++a) {
            bool placeEntries = false;
            try {
                placeEntries = ImportAthlete(athletes[a], clubName);
            } catch (const std::exception& error) {
                // The positions in the message count from zero: the third athlete of the first
                // club is reported as Athlete 2 Club:0.
                ReportError(error, QStringLiteral("Exception occured at ImportLenex: Import Athlete %1 Club:%2 ").arg(a).arg(c));
                return false;
            }
            // ImportEntry takes the competitor from the current row. Going on after a failed
            // athlete would put some other competitor into these lanes.
            if (!placeEntries)
                continue;
            const QList<lenex::TLenexElement> entries =
                lenex::ChildElements(athletes[a].firstChildElement(QStringLiteral("ENTRIES")), QStringLiteral("ENTRY"));
            Log(QStringLiteral("Import Entries for Athlete"));
            for (int e = 0; e < entries.size(); ++e) {
                if (CancelImport)
                    return true;
                // ImportEntry takes no argument and reads the entry from this member, so it must
                // be set before the call.
                EntryNode = entries[e];
                try {
                    if (!ImportEntry())
                        return false;
                } catch (const std::exception& error) {
                    ReportError(error, QStringLiteral("Exception occured at ImportLenex: Import Entry %1 Athlete:%2 Club:%3 ")
                                           .arg(e)
                                           .arg(a)
                                           .arg(c));
                    return false;
                }
            }
        }
        view_.ShowLabel(TLenexLabel::Competitor, QStringLiteral("Finished"));

        const QList<lenex::TLenexElement> relays =
            lenex::ChildElements(club.firstChildElement(QStringLiteral("RELAYS")), QStringLiteral("RELAY"));
        Log(QStringLiteral("Import Relays for this club"));
        for (int r = 0; r < relays.size(); ++r) {
            if (CancelImport)
                return true;
            const QList<lenex::TLenexElement> entries =
                lenex::ChildElements(relays[r].firstChildElement(QStringLiteral("ENTRIES")), QStringLiteral("ENTRY"));
            Log(QStringLiteral("Import Entries for Relays"));
            for (const lenex::TLenexElement& entry : entries) {
                EntryNode = entry;
                try {
                    if (!ImportRelayEntry(relays[r], clubName))
                        return false;
                } catch (const std::exception& error) {
                    ReportError(error, QStringLiteral("Exception occured at ImportLenex: Import Relays %1 Club:%2 ").arg(r).arg(c));
                    return false;
                }
            }
        }
    }
    return true;
}

// Returns true when the competitor is stored and is the current row, which is what placing the
// entries depends on. False skips this athlete's entries, and the import goes on with the next
// athlete. An exception that escapes from here ends the import in ImportClubs.
bool TLenexImport::ImportAthlete(const lenex::TLenexElement& athlete, const QString& clubName)
{
    platform::DataSet& table = tables_.CompetitorsADOTable;
    bool numbered = false;
    // An empty text, a non-number or a number too large for int leaves numbered false: " 12 "
    // gives 12, "A12" gives no id. The flag has to be tested, because the value is 0 in those
    // cases.
    const int lenexId = text(athlete, "athleteid").trimmed().toInt(&numbered);
    const QString who = text(athlete, "firstname") + QLatin1Char(' ') + text(athlete, "lastname");

    RowStep step = RowStep::Failed;
    if (numbered) {
        step = FindOrAddCompetitor(athlete, lenexId);
    } else {
        // Without a usable athleteid the athlete cannot be told from others:
        // it gets a row of its own rather than another athlete's.
        Log(QStringLiteral("athleteid missing or no number, new competitor added: ") + who);
        step = AddCompetitor() ? RowStep::Added : RowStep::Failed;
        if (step == RowStep::Added)
            Log(QStringLiteral("Competitor does not exist in database:"));
    }
    if (step == RowStep::Failed) {
        ReportSkipped(QStringLiteral("Competitor"), who);
        return false;
    }

    BeginEdit(table);
    // An athleteid that is present but unusable is stored as -1; a missing one leaves the column
    // untouched.
    if (has(athlete, "athleteid"))
        table.setField(QStringLiteral("LENEX_ID"), numbered ? lenexId : -1);
    if (has(athlete, "birthdate"))
        WriteBirthday(table, text(athlete, "birthdate"));
    table.setField(QStringLiteral("Club"), clubName);
    WriteAthleteColumns(table, athlete);
    view_.ShowLabel(TLenexLabel::Competitor, who);
    // A nation is written if NationADOTable knows it; an unknown code leaves the column as it was.
    if (has(athlete, "nation") && tables_.NationADOTable.locate(QStringLiteral("Nation"), text(athlete, "nation")))
        table.setField(QStringLiteral("Nation"), text(athlete, "nation"));

    try {
        table.post();
    } catch (const std::exception&) {
        Log(QStringLiteral("CompetitorsADOTable->Post failed"));
        table.cancel();
        Tell(QStringLiteral("Entries not placed, the competitor could not be stored: ") + who);
        return false;
    }
    // Registered after the post, so the id refers to a stored row. Athletes without a usable id
    // are not registered, and relay positions cannot reach them through one.
    if (numbered)
        meetAthletes_.Remember(lenexId, idOf(table));
    return true;
}

// Gathers what Find may compare besides the id. A missing attribute leaves its field at the
// default, and an unreadable birthdate yields no date.
lenex::TAthleteIdentity TLenexImport::IdentityOf(const lenex::TLenexElement& athlete)
{
    lenex::TAthleteIdentity who;
    if (has(athlete, "firstname"))
        who.firstName = text(athlete, "firstname");
    if (has(athlete, "lastname"))
        who.lastName = text(athlete, "lastname");
    if (has(athlete, "birthdate"))
        who.birthday = lenex::DateOf(text(athlete, "birthdate"));
    return who;
}

// On Found and Added the athlete's row is current in CompetitorsADOTable. An error during the
// search gives Failed instead of adding a row, since the athlete may exist already and would then
// be there twice.
TLenexImport::RowStep TLenexImport::FindOrAddCompetitor(const lenex::TLenexElement& athlete, int lenexId)
{
    platform::DataSet& table = tables_.CompetitorsADOTable;
    try {
        const int row = meetAthletes_.Find(table, lenexId, IdentityOf(athlete));
        // A row reported by Find that the table cannot locate is treated like no match, and a new
        // competitor is added.
        if (row != 0 && MoveToId(table, row)) {
            Log(QStringLiteral("Competitor already exist in database:"));
            return RowStep::Found;
        }
    } catch (const std::exception& error) {
        ReportError(error, QStringLiteral("Exception occured: Locate/AddCompetitor "));
        table.cancel();
        return RowStep::Failed;
    }
    // No competitor is this athlete: it gets a row of its own.
    if (!AddCompetitor())
        return RowStep::Failed;
    Log(QStringLiteral("Competitor does not exist in database:"));
    return RowStep::Added;
}

// --- an athlete's entry --------------------------------------------------------------

bool TLenexImport::ImportEntry()
{
    const lenex::TLenexElement entry = EntryNode;
    if (!has(entry, "eventid"))
        return true;
    const int eventId = lenex::WholeNumber(text(entry, "eventid"), -1);
    platform::DataSet& sessions = tables_.SessionADOTable;
    platform::DataSet& events = tables_.EventADOTable;
    platform::DataSet& heats = tables_.HeatADOTable;
    platform::DataSet& lanes = tables_.LanesADOTable;
    if (sessions.isEmpty()) {
        Log(QStringLiteral("Entry refused, the meet has no session: event %1").arg(eventId));
        return true;
    }

    // The session and the event among the meet's sessions.
    if (const std::optional<lenex::TMeetEvents::Row> found = meetEvents_.Find(eventId)) {
        MoveToId(sessions, found->session);
        MoveToId(events, found->event);
    } else {
        // An event the meet does not know is placed in the last session. That session must be
        // current before the event is added, and its ID is remembered with the event below.
        sessions.last();
        if (!AddEvent())
            return true;
        events.setField(QStringLiteral("Len_EventID"), eventId);
        events.post();
        // Without this, the next entry with the same eventid would create the event again.
        meetEvents_.Remember(eventId, {idOf(sessions), idOf(events)});
        Log(QStringLiteral("No suitable Event found for this enty: Created new one. Entry Nr.:%1").arg(eventId));
    }

    int heatId = -1;
    bool byNumber = false;
    // heatid wins over heat. With heat="3" and no heatid, a newly created heat gets 3 both as
    // LEN_HeatID and as HeatNumber; with heatid="3", HeatNumber is not set here.
    if (has(entry, "heatid")) {
        heatId = lenex::WholeNumber(text(entry, "heatid"), -1);
    } else if (has(entry, "heat")) {
        heatId = lenex::WholeNumber(text(entry, "heat"), -1);
        byNumber = true;
    }
    // Covers a missing heat as well as an unreadable one, both of which leave -1. The entry is
    // skipped, but an event created above stays.
    if (heatId <= 0)
        return true;
    if (!(!heats.isEmpty() && heats.field(QStringLiteral("LEN_HeatID")).asInteger() == heatId)
        && !heats.locate(QStringList{"EventID", "LEN_HeatID"}, QVariantList{idOf(events), heatId})) {
        if (!AddHeat())
            return true;
        heats.setField(QStringLiteral("LEN_HeatID"), heatId);
        if (byNumber)
            heats.setField(QStringLiteral("HeatNumber"), heatId);
        heats.post();
        Log(QStringLiteral("No suitable Heat found for this enty: Created new one. Entry Nr.:%1").arg(eventId));
    }

    if (!has(entry, "lane"))
        return true;
    const int laneNr = lenex::WholeNumber(text(entry, "lane"), -1);
    // Lanes 0 to 32 are accepted. An unreadable number becomes -1 and is refused here too.
    if (laneNr < 0 || laneNr > 32)
        return true;
    // A lane already present in the heat is taken over, so a repeated import overwrites it instead
    // of adding a second one.
    if (!lanes.locate(QStringList{"HeatID", "LaneNr"}, QVariantList{idOf(heats), laneNr})) {
        if (!AddLane())
            return true;
        lanes.setField(QStringLiteral("LaneNr"), laneNr);
    }
    BeginEdit(lanes);
    // Must be read before RelayTeamID is cleared below; the cleanup at the end needs the team that
    // was displaced.
    const int formerTeam = lanes.field(QStringLiteral("RelayTeamID")).asInteger();
    lanes.setField(QStringLiteral("CompetitorID"), idOf(tables_.CompetitorsADOTable));
    lanes.setField(QStringLiteral("Enabled"), true);
    // A lane holds either a competitor or a relay team, so the null value removes the team when a
    // competitor moves in.
    lanes.setField(QStringLiteral("RelayTeamID"), QVariant());
    lanes.setField(QStringLiteral("Status"), QVariant());
    WriteEntryTime(lanes, entry);
    // The one place where this method returns false, which ends the whole import; the other early
    // exits skip just this entry.
    if (!PostRow(lanes, QStringLiteral("LanesADOTable")))
        return false;
    ++stored_.lanes;
    const platform::DataSet& competitor = tables_.CompetitorsADOTable;
    NoteIfUnshown(laneNr, (competitor.field(QStringLiteral("FirstName")).asString() + QLatin1Char(' ')
                           + competitor.field(QStringLiteral("LastName")).asString())
                              .trimmed());
    DeleteTeamWithoutLane(formerTeam);
    return true;
}

// --- a relay's entry -------------------------------------------------------------------

bool TLenexImport::ImportRelayEntry(const lenex::TLenexElement& relay, const QString& clubName)
{
    const lenex::TLenexElement entry = EntryNode;
    // Unlike ImportEntry, this method creates neither event nor heat, so an entry lacking one of
    // the three attributes cannot be placed.
    if (!has(entry, "eventid") || !has(entry, "heatid") || !has(entry, "lane"))
        return true;
    const int eventId = lenex::WholeNumber(text(entry, "eventid"), -1);
    const int heatId = lenex::WholeNumber(text(entry, "heatid"), -1);
    const int laneNr = lenex::WholeNumber(text(entry, "lane"), -1);
    const int number = has(relay, "number") ? lenex::WholeNumber(text(relay, "number"), -1) : -1;
    QString teamName = text(relay, "name");
    // A relay without a name is called after its club: "SC Nord" with number 2 becomes "SC Nord
    // 2", and with no readable number just "SC Nord".
    if (teamName.isEmpty())
        teamName = number < 0 ? clubName : clubName + QLatin1Char(' ') + QString::number(number);

    // The heat of the entry, within this meet: the first one with the
    // heatid among the meet's events with the eventid.
    int sessionRow = 0;
    int eventRow = 0;
    int heatRow = 0;
    for (const lenex::TMeetEvents::Row& event : meetEvents_.All(eventId)) {
        const int heat = FirstId(QStringLiteral("SELECT ID FROM Heat WHERE EventID = ? AND LEN_HeatID = ? ORDER BY ID LIMIT 1"),
                                 {event.event, heatId});
        // Several events may share the eventid, and the smallest heat ID wins. If they yield 0, 41
        // and 17, the 0 is passed over, 41 is taken and then replaced by 17, together with its
        // event and session.
        if (heat != 0 && (heatRow == 0 || heat < heatRow)) {
            sessionRow = event.session;
            eventRow = event.event;
            heatRow = heat;
        }
    }
    if (heatRow == 0) {
        Log(QStringLiteral("No heat for the relay entry: ") + teamName
            + QStringLiteral(" Event:%1 Heat:%2").arg(eventId).arg(heatId));
        return true;
    }
    // The queries above found the IDs without moving the tables. Session, event and heat are made
    // current now, and NoteIfUnshown later reads the event and heat numbers from these rows.
    if (!MoveToId(tables_.SessionADOTable, sessionRow) || !MoveToId(tables_.EventADOTable, eventRow))
        return true;
    if (!MoveToId(tables_.HeatADOTable, heatRow)) {
        Log(QStringLiteral("RelayTeamADOTable->Locate: TeamName :") + teamName + QStringLiteral(" Still not found???? Strange!"));
        return true;
    }
    if (laneNr < 0 || laneNr > 32)
        return true;

    // The team is found again only where it already sits in this heat.
    platform::DataSet& teams = tables_.RelayTeamADOTable;
    // The join through Lanes keeps teams apart by heat: a team of the same name in another heat is
    // a different row and is not touched.
    const int teamId = FirstId(QStringLiteral("SELECT t.ID FROM RelayTeam t JOIN Lanes l ON l.RelayTeamID = t.ID "
                                              "WHERE l.HeatID = ? AND t.TeamName = ? ORDER BY t.ID LIMIT 1"),
                               {heatRow, teamName});
    if (teamId == 0 || !MoveToId(teams, teamId)) {
        if (!AddRelayTeam())
            return true;
        teams.setField(QStringLiteral("TeamName"), teamName);
    }
    BeginEdit(teams);
    if (number >= 0)
        teams.setField(QStringLiteral("TeamNumber"), number);
    const std::pair<const char*, const char*> ages[] = {
        {"agemin", "AgeMin"}, {"agemax", "AgeMax"}, {"agetotalmin", "AgeTotalMin"}, {"agetotalmax", "AgeTotalMax"}};
    for (const auto& [attribute, column] : ages) {
        // An age that is present but unreadable is stored as -1; a missing one leaves the column
        // alone.
        if (has(relay, attribute))
            teams.setField(QString::fromLatin1(column), lenex::WholeNumber(text(relay, attribute), -1));
    }
    if (has(relay, "gender"))
        teams.setField(QStringLiteral("Gender"), text(relay, "gender"));
    // A team that cannot be stored costs only this entry, so true is returned and the import goes
    // on. A failed lane post further down returns false and ends it.
    try {
        teams.post();
    } catch (const std::exception&) {
        Log(QStringLiteral("RelayTeamADOTable->Post failed"));
        teams.cancel();
        return true;
    }
    // Taken after the post, because the members and the lane refer to this ID and the team has to
    // be stored before them.
    const int team = idOf(teams);

    const QList<lenex::TLenexElement> positions = lenex::ChildElements(entry.firstChildElement(QStringLiteral("RELAYPOSITIONS")),
                                                              QStringLiteral("RELAYPOSITION"));
    Log(QStringLiteral("Import Entries for Relays"));
    for (const lenex::TLenexElement& position : positions) {
        if (!has(position, "athleteid"))
            continue;
        // A member is an athlete of this meet, never one of another meet
        // that happens to have the same id.
        const int member = meetAthletes_.InMeet(lenex::WholeNumber(text(position, "athleteid"), -1));
        // Moves the current competitor. That does not disturb individual entries, as those of this
        // club are already placed and the next athlete sets the row anew.
        if (member == 0 || !MoveToId(tables_.CompetitorsADOTable, member))
            continue;
        WriteRelayMember(position, team, member);
    }

    platform::DataSet& lanes = tables_.LanesADOTable;
    if (!lanes.locate(QStringList{"HeatID", "LaneNr"}, QVariantList{heatRow, laneNr})) {
        if (!AddLane())
            return true;
        lanes.setField(QStringLiteral("LaneNr"), laneNr);
    }
    BeginEdit(lanes);
    // Read before the new team is written, for the cleanup after the post.
    const int formerTeam = lanes.field(QStringLiteral("RelayTeamID")).asInteger();
    WriteEntryTime(lanes, entry);
    lanes.setField(QStringLiteral("RelayTeamID"), team);
    // The counterpart to ImportEntry: the relay takes the lane, so a competitor placed there
    // before is removed from it.
    lanes.setField(QStringLiteral("CompetitorID"), QVariant());
    lanes.setField(QStringLiteral("Enabled"), true);
    if (!PostRow(lanes, QStringLiteral("LanesADOTable")))
        return false;
    ++stored_.lanes;
    NoteIfUnshown(laneNr, teamName);
    // On a repeated import the lane often holds this very team already. It is still in use then,
    // and the check for leftover teams is needed just when another one was displaced.
    if (formerTeam != team)
        DeleteTeamWithoutLane(formerTeam);
    return true;
}

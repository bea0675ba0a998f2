// TImportMeet::WriteToDataBase: the filled import model into one session of
// the competition database, in one transaction.
#include "exchange/ImportModel.h"

#include "platform/DatabaseError.h"
#include "platform/RowSet.h"
#include "platform/SqlText.h"

#include <QDate>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <iterator>

namespace {

// Ends the write; its text is already logged.
struct WriteAborted {
    // Becomes LastError as it stands when WriteToDataBase catches the abort.
    QString reason;
};

// Codes from StrokeApnea (1) to StrokeBifins (9) pick the name at code - 1, so StrokeFree (5)
// reads names[4], "FREE". StrokeUnknown and codes outside that range give "UNKNOWN".
QString strokeText(int stroke)
{
    // The order must follow TImportStroke; a new stroke code needs its name at the matching place
    // and the upper bound below moved.
    static const char* const names[] = {"APNEA", "BACK",   "BREAST",  "FLY", "FREE",
                                        "IMMERSION", "MEDLEY", "SURFACE", "BIFINS"};
    return stroke >= StrokeApnea && stroke <= StrokeBifins ? QString::fromLatin1(names[stroke - 1])
                                                           : QStringLiteral("UNKNOWN");
}

// GenderUnknown and codes outside the enum are stored as "X".
QString genderText(int gender)
{
    switch (gender) {
    case GenderFemale: return QStringLiteral("F");
    case GenderMale: return QStringLiteral("M");
    case GenderAll: return QStringLiteral("A");
    default: return QStringLiteral("X");
    }
}

// The value for a column that the import leaves to the database: the row's
// own when it has one, else what the event text told, else the fallback.
int storedOrTold(int stored, int told, int fallback)
{
    // Zero and negative values count as not set: (0, 400, 100) gives 400, (50, 400, 100) gives 50
    // and (0, 0, 100) gives 100.
    if (stored > 0)
        return stored;
    return told > 0 ? told : fallback;
}

// An integer text is stored as its number, other texts as they stand.
QVariant heatNumberValue(const QString& text)
{
    // The number must print back as the same text, so "12" is stored as 12 while "07" stays a text
    // and keeps its zero. A text that is no integer gets -1 and stays a text too.
    const int number = ImportInteger(text, -1);
    return number >= 0 && QString::number(number) == text.trimmed() ? QVariant(number) : QVariant(text);
}

} // namespace

// Carries out one write on the model's own tables. The work nests: an event row is posted before
// its heats are written, a heat row before its lanes, because each level reads the ID of the
// current row above it. Failures leave as exceptions, and WriteToDataBase turns them into a
// rollback.
class TImportMeet::Writer {
public:
    explicit Writer(TImportMeet& meet) : m_(meet) {}

    bool Write(int meetId, int sessionId);

private:
    void Log(const QString& line) const
    {
        if (m_.Log)
            m_.Log(line);
    }
    // Logs before throwing; the handler for WriteAborted only copies the reason, so the line
    // appears once in the log.
    [[noreturn]] void Abort(const QString& reason) const
    {
        Log(reason);
        throw WriteAborted{reason};
    }
    // Stores the row being edited or inserted. A failure ends the whole write, with the table's
    // name in the message.
    void Post(platform::DataSet& table, const char* name) const
    {
        try {
            table.post();
        } catch (const std::exception& error) {
            // Drops the pending row first, since Abort does not come back.
            table.cancel();
            Abort(QStringLiteral("TImportMeet::WriteToDataBase ") + QLatin1String(name) + QStringLiteral("->Post()")
                  + messageOf(error));
        }
    }
    // An AppException carries its text as a QString; other exceptions offer only what(), read here
    // in the local 8-bit encoding.
    static QString messageOf(const std::exception& error)
    {
        if (const auto* own = dynamic_cast<const AppException*>(&error))
            return own->message();
        return QString::fromLocal8Bit(error.what());
    }
    // The first column of the lookup's first row; NULL without a row.
    QVariant Single(const QString& statement, const QVariantList& values) const
    {
        // Uses the shared ImportQuery, so a lookup must not be made while another result in it is
        // still being read.
        m_.SendSQLQry(statement, values);
        // The value is taken out before the query is closed. A result without rows and a NULL in
        // the first column look the same to the caller: both are null.
        const QVariant value = m_.ImportQuery.isEmpty() ? QVariant() : m_.ImportQuery.field(0).variant();
        m_.ImportQuery.close();
        return value;
    }

    void ReadLaneRange(int sessionId);
    void AddMissingEvents(int sessionId);
    void WriteEvent(int index, TImportEvents& event);
    void WriteHeats(const TImportEvents& event, int eventNr);
    // The positions (from 1) of the event's heat rows that take the imported
    // heats: every row but the surplus heats kept for their times.
    QList<int> HeatPositions(const QSet<qint64>& kept) const;
    void WriteLanes(const TImportEvents& event, const TImportHeats& heat);
    QVariant RelayTeamOf(const TImportLanes& lane, qint64 laneTeam, int gender) const;
    void WriteMembers(qint64 team, const std::vector<TImportRelayMember>& members, int gender) const;
    QVariant CompetitorOf(const TImportLanes& lane, int gender) const;

    // The model being written. It is changed on the way: WriteEvent fills in distances and relay
    // counts that were 0.
    TImportMeet& m_;
    // Number of the lane at position 1; ReadLaneRange sets it together with laneCount_ before a
    // heat is written.
    int firstLane_ = 0;
    int laneCount_ = 8;
};

// Returns true or throws; there is no false result from here.
bool TImportMeet::Writer::Write(int meetId, int sessionId)
{
    // Comes before the events are touched, so the range is the one the session had before this
    // import added or removed heats.
    ReadLaneRange(sessionId);

    if (!m_.MeetADOTable.locate(QStringLiteral("ID"), meetId))
        Abort(QStringLiteral("TImportMeet::WriteToDataBase: no meet with the ID ") + QString::number(meetId));
    // Works on the row that locate has just made current.
    m_.MeetADOTable.edit();
    m_.MeetADOTable.setField(QStringLiteral("Name"), m_.Name);
    m_.MeetADOTable.setField(QStringLiteral("City"), m_.City);
    m_.MeetADOTable.setField(QStringLiteral("Organizer"), m_.Organizer);
    Post(m_.MeetADOTable, "MeetADOTable");

    // From here on the rows of EventADOTable are counted and addressed by position as this
    // session's events, with no further filter.
    if (!m_.SessionADOTable.locate(QStringLiteral("ID"), sessionId))
        Abort(QStringLiteral("TImportMeet::WriteToDataBase: no session with the ID ") + QString::number(sessionId)
              + QStringLiteral(" in the meet"));

    // Every position below EventCount needs a row before the loop, which goes to row i + 1.
    AddMissingEvents(sessionId);
    for (int i = 0; i < m_.EventCount; ++i)
        WriteEvent(i, m_.Event(i));
    return true;
}

// Takes the lowest and highest lane number found in the session, so one range serves all its
// heats. Lanes 1 to 8 give first lane 1 and count 8; lanes 0 to 9 give first lane 0 and count 10.
void TImportMeet::Writer::ReadLaneRange(int sessionId)
{
    // The pool's values hold when the session has no lanes; a lane count of 0 or less becomes 8.
    firstLane_ = m_.PoolFirstLane;
    laneCount_ = m_.PoolLaneCount > 0 ? m_.PoolLaneCount : 8;
    static const QString lanesOfSession = QStringLiteral(
        " FROM Lanes INNER JOIN Heat ON Heat.ID = Lanes.HeatID INNER JOIN Event ON Event.ID = Heat.EventID"
        " WHERE Event.SessionID = ?");
    const QVariant lowest = Single(QStringLiteral("SELECT MIN(Lanes.LaneNr)") + lanesOfSession, {sessionId});
    // MIN over no rows yields one row holding NULL, so the null test tells an empty session from
    // one whose first lane is 0.
    if (!lowest.isNull())
        firstLane_ = lowest.toInt();
    const QVariant highest = Single(QStringLiteral("SELECT MAX(Lanes.LaneNr)") + lanesOfSession, {sessionId});
    // Needs firstLane_ already replaced by the stored lowest number; both ends are counted, hence
    // the + 1.
    if (!highest.isNull())
        laneCount_ = highest.toInt() - firstLane_ + 1;
}

// Adds rows only for positions past the present row count: with 3 rows and an EventCount of 5,
// events 3 and 4 (from 0) are inserted. Rows beyond EventCount are left alone.
void TImportMeet::Writer::AddMissingEvents(int sessionId)
{
    for (int i = m_.EventADOTable.recordCount(); i < m_.EventCount; ++i) {
        const TImportEvents& event = m_.Event(i);
        // A distance or relay count of 0 means the file leaves it to the database, which has no
        // row yet, so the text's value or the defaults 100 and 1 go in. WriteEvent then reads
        // these back as stored values. Order is quoted because it is an SQL keyword.
        m_.SendSQLCmd(QStringLiteral("INSERT INTO Event (SessionID, EventNr, \"Order\", Distance, RelayCount,"
                                     " SwimStyleName) VALUES (?, ?, ?, ?, ?, ?)"),
                      {sessionId, event.Number, event.Number,
                       event.Distance == 0 ? storedOrTold(0, event.TextDistance, 100) : event.Distance,
                       event.RelayCount == 0 ? storedOrTold(0, event.TextRelayCount, 1) : event.RelayCount, event.Name});
    }
    // Brings the inserted rows into the table so that they can be reached by position.
    m_.EventADOTable.requery();
}

// Takes the row at the event's position, settles what the file left open, and stores the row
// before its heats. The event is not const because the settled Distance and RelayCount go back
// into the model, where WriteLanes reads RelayCount.
void TImportMeet::Writer::WriteEvent(int index, TImportEvents& event)
{
    platform::DataSet& rows = m_.EventADOTable;
    rows.setRecNo(index + 1);
    // When the file gives no distance, the stored row supplies it, so the row must be the right
    // one: a differing number at this position leads to a search by number. With a distance in the
    // file the row at the position is taken whatever its number.
    if (event.Distance == 0 && rows.field(QStringLiteral("EventNr")).asInteger() != event.Number
        && !rows.locate(QStringLiteral("EventNr"), event.Number)) {
        // Goes back to the row at the position after the failed search; the mismatch is logged and
        // the import goes on.
        rows.setRecNo(index + 1);
        Log(QStringLiteral("Hy-Tek import Error: Could not find right Event Number ") + QString::number(event.Number)
            + QStringLiteral("->Wrong Startlist?"));
    }

    rows.edit();
    rows.setField(QStringLiteral("EventNr"), event.Number);
    // A lettered number (-1265 for 12A) is ordered by its digits.
    rows.setField(QStringLiteral("Order"), event.Number >= 0 ? event.Number : -(event.Number / 100));
    // A row with the default single swimmer for an event the file names a
    // relay was never set up as one: the file's legs and distance hold.
    const int storedRelayCount = rows.field(QStringLiteral("RelayCount")).asInteger();
    // Must be worked out while event.RelayCount is still 0. For "4x50m" against a row with 1
    // swimmer and 100 m it is true, and the event becomes 4 x 50; against a row already holding 4
    // x 100 it is false and the stored values stay.
    const bool relayByFile = event.RelayCount == 0 && event.TextRelayCount > 1 && storedRelayCount < 2;
    const int storedDistance = static_cast<int>(rows.field(QStringLiteral("Distance")).asFloat());
    // A relay taken from the file whose text tells no distance still falls back to the stored one,
    // then to 100.
    if (event.Distance == 0)
        event.Distance = relayByFile && event.TextDistance > 0 ? event.TextDistance
                                                               : storedOrTold(storedDistance, event.TextDistance, 100);
    rows.setField(QStringLiteral("Distance"), event.Distance);
    if (event.RelayCount == 0)
        event.RelayCount = relayByFile ? event.TextRelayCount : storedOrTold(storedRelayCount, event.TextRelayCount, 1);
    rows.setField(QStringLiteral("RelayCount"), event.RelayCount);
    rows.setField(QStringLiteral("SwimStyleName"), event.Name);
    rows.setField(QStringLiteral("Stroke"), strokeText(event.Stroke));
    rows.setField(QStringLiteral("Gender"), genderText(event.Gender));
    // The row must be stored and current before WriteHeats reads its ID.
    Post(rows, "EventADOTable");

    WriteHeats(event, event.Number);
}

// Brings the event's heat rows to the imported count, then fills them in order. eventNr serves
// only the log text.
void TImportMeet::Writer::WriteHeats(const TImportEvents& event, int eventNr)
{
    const qint64 eventId = m_.EventADOTable.field(QStringLiteral("ID")).asLargeInt();

    // Surplus heats go, except those that hold times: a recorded time is
    // never thrown away by an import.
    m_.SendSQLQry(QStringLiteral("SELECT Heat.ID, Heat.HeatNumber FROM Heat WHERE Heat.EventID = ? AND Heat.HeatNumber > ?"
                                 " AND EXISTS (SELECT 1 FROM Lanes INNER JOIN Times ON Times.LaneID = Lanes.ID"
                                 " WHERE Lanes.HeatID = Heat.ID) ORDER BY Heat.ID"),
                  {eventId, event.HeatCount});
    // IDs of the surplus heats that hold times; HeatPositions leaves these rows out when imported
    // heats are assigned.
    QSet<qint64> kept;
    for (m_.ImportQuery.first(); !m_.ImportQuery.eof(); m_.ImportQuery.next()) {
        kept.insert(m_.ImportQuery.field(0).asLargeInt());
        Log(QStringLiteral("Import: heat ") + m_.ImportQuery.field(1).asString() + QStringLiteral(" of event ")
            + QString::number(eventNr) + QStringLiteral(" holds times and is kept"));
    }
    // The result is finished with before the delete changes the same table.
    m_.ImportQuery.close();
    // The same test as the query above, negated, so each heat numbered above the count is either
    // kept or deleted. With 3 imported heats and stored heats 4 and 5, of which 5 has times, 4
    // goes and 5 stays.
    m_.SendSQLCmd(QStringLiteral("DELETE FROM Heat WHERE EventID = ? AND HeatNumber > ? AND NOT EXISTS"
                                 " (SELECT 1 FROM Lanes INNER JOIN Times ON Times.LaneID = Lanes.ID"
                                 " WHERE Lanes.HeatID = Heat.ID)"),
                  {eventId, event.HeatCount});
    // The deleted heats must be out of the table before the rows are counted.
    m_.HeatADOTable.requery();

    // Missing heats, provisionally numbered within the imported count.
    for (qsizetype position = HeatPositions(kept).size() + 1; position <= event.HeatCount; ++position) {
        const int number = static_cast<int>(position);
        m_.SendSQLCmd(QStringLiteral("INSERT INTO Heat (EventID, HeatNumber, \"Order\", Name) VALUES (?, ?, ?, ?)"),
                      {eventId, number, number, m_.HeatText + QLatin1Char(' ') + QString::number(number)});
    }
    m_.HeatADOTable.requery();

    // Worked out anew because the added heats may have shifted the rows. With a kept heat in row 2
    // of 4 the positions are 1, 3 and 4, so imported heat 2 goes to row 3.
    const QList<int> positions = HeatPositions(kept);
    platform::DataSet& rows = m_.HeatADOTable;
    for (int j = 1; j <= event.HeatCount; ++j) {
        const TImportHeats& heat = event.Heat(j - 1);
        rows.setRecNo(positions.at(j - 1));
        rows.edit();
        // The comparison is by text: "0" and an empty text sort below "1" and take the position j,
        // while "7" is stored as 7 and "A" as it stands.
        rows.setField(QStringLiteral("HeatNumber"), heat.NumberText.compare(QLatin1String("1")) < 0
                                                        ? QVariant(j)
                                                        : heatNumberValue(heat.NumberText));
        // Order follows the position in the file, even where the heat's own number differs.
        rows.setField(QStringLiteral("Order"), j);
        rows.setField(QStringLiteral("Name"), heat.Name);
        // A heat that is no final stores NULL, which also clears a letter from an earlier import.
        rows.setField(QStringLiteral("Final"), heat.FinalLetter.isEmpty() ? QVariant() : QVariant(heat.FinalLetter));
        // WriteLanes reads the ID of this row, so it is stored first.
        Post(rows, "HeatADOTable");
        WriteLanes(event, heat);
    }
}

// Reads the row set directly and so leaves the table's current row where it is. Positions count
// from 1, as setRecNo takes them.
QList<int> TImportMeet::Writer::HeatPositions(const QSet<qint64>& kept) const
{
    QList<int> positions;
    const platform::RowSet& rows = m_.HeatADOTable.rows();
    const int id = rows.fieldIndex(QStringLiteral("ID"));
    for (int row = 0; row < rows.rowCount(); ++row)
        if (!kept.contains(rows.row(row).at(id).toLongLong()))
            positions.append(row + 1);
    return positions;
}

// Fills the current heat up to the session's lane count, then writes every lane by position. The
// rows of LanesADOTable are taken as this heat's lanes.
void TImportMeet::Writer::WriteLanes(const TImportEvents& event, const TImportHeats& heat)
{
    const qint64 heatId = m_.HeatADOTable.field(QStringLiteral("ID")).asLargeInt();
    platform::DataSet& rows = m_.LanesADOTable;
    // With 6 rows, a first lane of 1 and a count of 8, positions 7 and 8 are added as lanes 7 and
    // 8; with a first lane of 0 they would be lanes 6 and 7.
    for (int position = rows.recordCount() + 1; position <= laneCount_; ++position)
        m_.SendSQLCmd(QStringLiteral("INSERT INTO Lanes (HeatID, LaneNr) VALUES (?, ?)"),
                      {heatId, firstLane_ + position - 1});
    rows.requery();

    // WriteEvent has already replaced a relay count of 0, so this is the settled value.
    const bool relay = event.RelayCount > 1;
    for (int position = 1; position <= laneCount_; ++position) {
        rows.setRecNo(position);
        rows.edit();
        // Lanes are renumbered without gaps from the first lane, whatever numbers they had.
        rows.setField(QStringLiteral("LaneNr"), firstLane_ + position - 1);
        // A pool wider than the model's lanes: those lanes get their number
        // and keep what they hold.
        if (position <= TImportHeats::MaxLanes) {
            const TImportLanes& lane = heat.Lanes[static_cast<std::size_t>(position - 1)];
            // One of the two stays null and both are written, so an individual event clears an old
            // relay team from the lane, and an empty lane loses whoever was in it.
            QVariant competitor;
            QVariant team;
            if (relay)
                team = RelayTeamOf(lane, rows.field(QStringLiteral("RelayTeamID")).asLargeInt(), event.Gender);
            else
                competitor = CompetitorOf(lane, event.Gender);
            rows.setField(QStringLiteral("CompetitorID"), competitor);
            rows.setField(QStringLiteral("RelayTeamID"), team);
            // A lane is enabled only when somebody was put into it.
            rows.setField(QStringLiteral("Enabled"), !competitor.isNull() || !team.isNull());
        }
        Post(rows, "LanesADOTable");
    }
}

// Finds or adds the team row for a lane and returns its ID, or null for a lane without a club.
// Each branch leaves the row in edit or insert state, which the common setField and Post below
// depend on.
QVariant TImportMeet::Writer::RelayTeamOf(const TImportLanes& lane, qint64 laneTeam, int gender) const
{
    if (lane.Club.isEmpty())
        return {};
    platform::DataSet& teams = m_.RelayTeamADOTable;
    if (lane.MembersListed) {
        // The swimmers the file lists are this lane's team; a team of the
        // same name elsewhere ("CLUB - A" of another event) keeps its own.
        if (laneTeam > 0 && teams.locate(QStringLiteral("ID"), laneTeam)
            && teams.field(QStringLiteral("TeamName")).asString() == lane.FullName)
            teams.edit();
        else
            m_.AddRelayTeam();
    } else if (teams.isEmpty()) {
        // An empty table has nothing to search, so the row is added directly; its name is set
        // below.
        teams.append();
    } else if (!teams.locate(QStringLiteral("TeamName"), lane.FullName)) {
        // The placeholder name set here is replaced at once by the lane's.
        m_.AddRelayTeam();
    } else {
        teams.edit();
    }
    teams.setField(QStringLiteral("TeamName"), lane.FullName);
    Post(teams, "RelayTeamADOTable");
    // Read after the post, when a new row has been stored; the members refer to this ID.
    const qint64 team = teams.field(QStringLiteral("ID")).asLargeInt();
    if (lane.MembersListed)
        WriteMembers(team, lane.Members, gender);
    return team;
}

// Replaces the team's whole line-up, so an empty list leaves the team without swimmers.
void TImportMeet::Writer::WriteMembers(qint64 team, const std::vector<TImportRelayMember>& members, int gender) const
{
    m_.SendSQLCmd(QStringLiteral("DELETE FROM RelaySet WHERE RelayID = ?"), {team});
    // Only a women's event tells the swimmers' gender: any other (a mixed
    // relay too) reads as a men's event.
    const int memberGender = gender == GenderFemale ? GenderFemale : GenderUnknown;
    for (const TImportRelayMember& member : members) {
        TImportLanes swimmer;
        swimmer.SetLastName(member.LastName);
        swimmer.SetFirstName(member.FirstName);
        swimmer.Club = member.Club;
        // A relay swimmer is found or added just like an individual one, through a lane that
        // carries only names and club.
        const QVariant competitor = CompetitorOf(swimmer, memberGender);
        // A member without any name is left out; the others keep their legs, since the leg comes
        // from the file and not from a counter.
        if (competitor.isNull())
            continue;
        m_.SendSQLCmd(QStringLiteral("INSERT INTO RelaySet (RelayID, CompID, RelayPosition) VALUES (?, ?, ?)"),
                      {team, competitor, member.Leg});
    }
}

// Finds a competitor by first and last name alone, or adds one, and updates the row from the lane.
// Club, license and birth year play no part in the match, so equal names lead to the same row.
// Returns the ID, or null for a lane without a name.
QVariant TImportMeet::Writer::CompetitorOf(const TImportLanes& lane, int gender) const
{
    if (lane.FirstName.isEmpty() && lane.LastName.isEmpty())
        return {};
    platform::DataSet& people = m_.CompetitorsADOTable;
    if (people.isEmpty())
        people.append();
    else if (!people.locate({QStringLiteral("FirstName"), QStringLiteral("LastName")}, {lane.FirstName, lane.LastName}))
        m_.AddCompetitor();
    else
        people.edit();
    people.setField(QStringLiteral("FirstName"), lane.FirstName);
    people.setField(QStringLiteral("LastName"), lane.LastName);
    // Only the year is known, so 1990 is stored as 1 January 1990; without a year the stored
    // birthday stays.
    if (lane.BirthYear > 0)
        people.setField(QStringLiteral("Birthday"), QDate(lane.BirthYear, 1, 1));
    people.setField(QStringLiteral("License"), lane.License);
    people.setField(QStringLiteral("Club"), lane.Club);
    people.setField(QStringLiteral("LENEX_ID"), QString::number(lane.Id));
    // Any other gender code leaves the column as it is: an existing person's gender stays, and a
    // row from AddCompetitor keeps its "U".
    if (gender == GenderFemale)
        people.setField(QStringLiteral("Gender"), QStringLiteral("F"));
    else if (gender == GenderMale)
        people.setField(QStringLiteral("Gender"), QStringLiteral("M"));
    Post(people, "CompetitorsADOTable");
    return people.field(QStringLiteral("ID")).asLargeInt();
}

// --- the model's own statements ---------------------------------------------------

void TImportMeet::SendSQLCmd(const QString& statement, const QVariantList& values)
{
    // WriteToDataBase gives all tables the same connection, so these statements belong to its
    // transaction.
    QSqlQuery command(MeetADOTable.connection());
    bool ok = command.prepare(statement);
    if (ok) {
        // Values are bound by position, so their order must match the question marks in the
        // statement.
        for (const QVariant& value : values)
            command.addBindValue(platform::toSqlValue(value));
        ok = command.exec();
    }
    // Covers a failed prepare as well as a failed exec; the statement is part of the message.
    if (!ok)
        throw EDatabaseError(QStringLiteral("TImportMeet::SendSQLCmd: ") + platform::sqlErrorText(command.lastError())
                             + QStringLiteral(" Command:") + statement);
}

// There is one ImportQuery for all lookups: opening a new one discards the previous result.
void TImportMeet::SendSQLQry(const QString& statement, const QVariantList& values)
{
    ImportQuery.close();
    ImportQuery.setSql(statement, values);
    try {
        ImportQuery.open();
    } catch (const std::exception&) {
        // Leaves the query closed after a failure, then passes the same exception on.
        ImportQuery.close();
        throw;
    }
}

void TImportMeet::AddCompetitor()
{
    // Drops a row still being edited before the new one is begun. The caller sets the real values
    // and posts.
    CompetitorsADOTable.cancel();
    CompetitorsADOTable.append();
    CompetitorsADOTable.setField(QStringLiteral("FirstName"), QStringLiteral("First Name"));
    CompetitorsADOTable.setField(QStringLiteral("LastName"), QStringLiteral("Last Name"));
    CompetitorsADOTable.setField(QStringLiteral("Gender"), QStringLiteral("U"));
}

void TImportMeet::AddRelayTeam()
{
    RelayTeamADOTable.cancel();
    RelayTeamADOTable.append();
    RelayTeamADOTable.setField(QStringLiteral("TeamName"), QStringLiteral("No Team Name"));
}

// Opens the tables inside one transaction, lets Writer fill them, and commits only when it came
// through. Exceptions derived from std::exception end here as false with LastError set.
bool TImportMeet::WriteToDataBase(const QSqlDatabase& connection, int meetId, int sessionId)
{
    LastError.clear();
    // The order runs from the meet down to the lanes, then competitors and teams: tables are
    // opened in this order and closed in reverse.
    platform::DataSet* const tables[] = {&MeetADOTable,  &SessionADOTable,     &EventADOTable,    &HeatADOTable,
                                         &LanesADOTable, &CompetitorsADOTable, &RelayTeamADOTable};
    const auto closeAll = [&] {
        ImportQuery.close();
        for (auto it = std::rbegin(tables); it != std::rend(tables); ++it) {
            // A table that fails to close must not stop the others from closing or hide the error
            // that ended the write.
            try {
                (*it)->close();
            } catch (...) {
            }
        }
    };
    for (platform::DataSet* table : tables)
        table->setConnection(connection);
    ImportQuery.setConnection(connection);

    // A copy of a QSqlDatabase refers to the same connection; it is needed because transaction,
    // commit and rollback are not const.
    QSqlDatabase db = connection;
    if (!db.transaction()) {
        LastError = QStringLiteral("The import could not begin: ") + platform::sqlErrorText(db.lastError());
        if (Log)
            Log(LastError);
        return false;
    }
    bool written = false;
    try {
        // Tables left open by earlier use are closed first, so each is read afresh inside the
        // transaction.
        closeAll();
        for (platform::DataSet* table : tables)
            table->open();
        written = Writer(*this).Write(meetId, sessionId);
    } catch (const WriteAborted& aborted) {
        // Not logged here, because Abort has already done so.
        LastError = aborted.reason;
    } catch (const std::exception& error) {
        // Errors from opening tables or from SendSQLCmd and SendSQLQry arrive here unlogged.
        const auto* own = dynamic_cast<const AppException*>(&error);
        LastError = QStringLiteral("TImportMeet::WriteToDataBase: ")
                    + (own ? own->message() : QString::fromLocal8Bit(error.what()));
        if (Log)
            Log(LastError);
    }
    // Runs after success and failure alike, so no table or query is open when the transaction
    // ends.
    closeAll();
    if (written && !db.commit()) {
        LastError = QStringLiteral("The import could not be stored: ") + platform::sqlErrorText(db.lastError());
        if (Log)
            Log(LastError);
        written = false;
    }
    // Reached by an aborted write, another error or a failed commit, so each of them undoes the
    // changes made since the transaction began.
    if (!written)
        db.rollback();
    return written;
}

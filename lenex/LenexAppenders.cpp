/*
 * Starts new rows in the import's tables and leaves them open for the caller to complete. Links
 * come from the row on which the parent table's cursor stands, so the parent must be stored and
 * current before a child is appended: meeting, session, event, heat, lane, and relay team before
 * relay set. True means that an unposted row is waiting; an exception goes to AppendFailed with
 * the table and the method's name, and its result is returned.
 */
#include "lenex/LenexImport.h"

// Every appender drops an open change of its table first (a row left by a
// failed post), then appends a row and fills its link and placeholders. The
// caller writes the element's columns and posts.

namespace {

void dropOpenChange(platform::DataSet& table)
{
    if (table.state() != platform::DataSetState::Browse)
        table.cancel();
}

// Reads the row under the cursor, not the newest or highest one, so moving a parent table between
// two appends changes the link. An empty table gives 0 instead of a field read without a row.
int currentId(const platform::DataSet& table)
{
    return table.isEmpty() ? 0 : table.field(QStringLiteral("ID")).asInteger();
}

} // namespace

bool TLenexImport::AddMeeting()
{
    platform::DataSet& table = tables_.MeetADOTable;
    try {
        dropOpenChange(table);
        table.append();
        table.setField(QStringLiteral("Name"), Messages[5]);
        return true;
    } catch (const std::exception& error) {
        return AppendFailed(table, error, QStringLiteral("AddMeeting"));
    }
}

bool TLenexImport::AddSession()
{
    platform::DataSet& table = tables_.SessionADOTable;
    try {
        dropOpenChange(table);
        // The number and the meeting are read before append(), because append() moves the cursor
        // to the new, still blank row. With a last session numbered 3 the new row gets 3; in an
        // empty table it gets 0.
        table.last();
        // The same number as the last session, not one more.
        const int number = table.isEmpty() ? 0 : table.field(QStringLiteral("SessionNumber")).asInteger();
        const int meetId = currentId(tables_.MeetADOTable);
        table.append();
        table.setField(QStringLiteral("MeetID"), meetId);
        table.setField(QStringLiteral("SessionNumber"), number);
        return true;
    } catch (const std::exception& error) {
        return AppendFailed(table, error, QStringLiteral("AddSession"));
    }
}

bool TLenexImport::AddEvent()
{
    platform::DataSet& table = tables_.EventADOTable;
    try {
        dropOpenChange(table);
        // Counts on from the current row, with no move to the last one as in AddSession: on a row
        // with 41 the new event gets 42, in an empty table 1.
        const int lenexId = table.isEmpty() ? 0 : table.field(QStringLiteral("Len_EventID")).asInteger();
        const int sessionId = currentId(tables_.SessionADOTable);
        table.append();
        table.setField(QStringLiteral("SessionID"), sessionId);
        table.setField(QStringLiteral("Len_EventID"), lenexId + 1);
        table.setField(QStringLiteral("Distance"), 25000);
        return true;
    } catch (const std::exception& error) {
        return AppendFailed(table, error, QStringLiteral("AddEvent"));
    }
}

// Writes no link to an event, just a placeholder name from the message table, which follows the
// loaded language.
bool TLenexImport::AddAgeGroup()
{
    platform::DataSet& table = tables_.AgeGroupADOTable;
    try {
        dropOpenChange(table);
        table.append();
        table.setField(QStringLiteral("AgeGroupName"), Messages[4]);
        return true;
    } catch (const std::exception& error) {
        return AppendFailed(table, error, QStringLiteral("AddAgeGroup"));
    }
}

bool TLenexImport::AddHeat()
{
    platform::DataSet& table = tables_.HeatADOTable;
    try {
        dropOpenChange(table);
        // Also read before append(): with the cursor on heat 4 the new heat gets 5, whichever
        // event that heat belongs to, and the first heat of an empty table gets 1.
        const int number = table.isEmpty() ? 0 : table.field(QStringLiteral("HeatNumber")).asInteger();
        const int eventId = currentId(tables_.EventADOTable);
        table.append();
        table.setField(QStringLiteral("EventID"), eventId);
        table.setField(QStringLiteral("HeatNumber"), number + 1);
        return true;
    } catch (const std::exception& error) {
        return AppendFailed(table, error, QStringLiteral("AddHeat"));
    }
}

bool TLenexImport::AddLane()
{
    platform::DataSet& table = tables_.LanesADOTable;
    try {
        dropOpenChange(table);
        const int heatId = currentId(tables_.HeatADOTable);
        table.append();
        table.setField(QStringLiteral("HeatID"), heatId);
        table.setField(QStringLiteral("LaneNr"), 1);
        table.setField(QStringLiteral("Status"), QString(QLatin1String("")));
        return true;
    } catch (const std::exception& error) {
        return AppendFailed(table, error, QStringLiteral("AddLane"));
    }
}

// The row holds no reference to the meeting. A competitor is tied to a meet through a lane or a
// relay set, which is how TMeetAthletes::Load finds it.
bool TLenexImport::AddCompetitor()
{
    platform::DataSet& table = tables_.CompetitorsADOTable;
    try {
        dropOpenChange(table);
        table.append();
        table.setField(QStringLiteral("FirstName"), Messages[0]);
        table.setField(QStringLiteral("LastName"), Messages[1]);
        table.setField(QStringLiteral("Gender"), QStringLiteral("U"));
        return true;
    } catch (const std::exception& error) {
        return AppendFailed(table, error, QStringLiteral("AddCompetitor"));
    }
}

bool TLenexImport::AddRelayTeam()
{
    platform::DataSet& table = tables_.RelayTeamADOTable;
    try {
        dropOpenChange(table);
        table.append();
        table.setField(QStringLiteral("TeamName"), Messages[8]);
        return true;
    } catch (const std::exception& error) {
        return AppendFailed(table, error, QStringLiteral("AddRelayTeam"));
    }
}

bool TLenexImport::AddRelaySet()
{
    platform::DataSet& table = tables_.RelaySetADOTable;
    try {
        dropOpenChange(table);
        // The relay team must be the current row here. Only the team's side of the link is
        // written; the member's, CompID, is not set in this method.
        const int relayId = currentId(tables_.RelayTeamADOTable);
        table.append();
        table.setField(QStringLiteral("RelayID"), relayId);
        return true;
    } catch (const std::exception& error) {
        return AppendFailed(table, error, QStringLiteral("AddRelaySet"));
    }
}

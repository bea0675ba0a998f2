/*
 * Puts the names from a Lenex block into one heat that is already in the database. ImportSendNames
 * wraps the work in a transaction, and SendNamesOfHeat finds the heat, updates it, empties its
 * lanes and passes each entry to SendNamesEntry. That method stores the athletes through
 * SendNamesCompetitor, and for relays the team through SendNamesTeam, before it fills the lane.
 * The methods share the current rows of the tables, so meet, session, event and heat have to be
 * positioned in that order before any lane is touched.
 */
#include "lenex/LenexImport.h"
#include "lenex/LenexElements.h"

#include "lenex/LenexDocument.h"
#include "lenex/LenexValues.h"
#include "platform/DatabaseError.h"

#include <QSet>

using lenex::has;
using lenex::text;
using lenex::idOf;

// Loading belongs to the guarded part, so a block that cannot be read is rolled back too and the
// exception reaches the caller. A meet, session, event or heat that is not found is no exception:
// it is logged, and the result is still true.
bool TLenexImport::ImportSendNames(const QString& block, int meetId, int sessionId, int eventId)
{
    Log(QStringLiteral("Start import of Send Names (Import Splash names)"));
    BeginDocument();
    try {
        lenex::LoadLenexDocument(LenexDoc, block);
        SendNamesOfHeat(meetId, sessionId, eventId);
        Log(QStringLiteral("finished import of Send Names (Import Splash names)"));
        CommitDocument();
    } catch (...) {
        // The heat stays as it was before the block.
        RollBackDocument();
        LenexDoc.clear();
        throw;
    }
    LenexDoc.clear();
    return true;
}

void TLenexImport::SendNamesOfHeat(int meetId, int sessionId, int eventId)
{
    const lenex::TLenexElement root = LenexDoc.documentElement();
    // The block may have the heat itself as its root, recognised by heatid, or nest it in events.
    // In the nested form the first heat of the first event is taken.
    const lenex::TLenexElement heat = has(root, "heatid") ? root
                                                 : root.firstChildElement(QStringLiteral("EVENTS"))
                                                       .firstChildElement(QStringLiteral("EVENT"))
                                                       .firstChildElement(QStringLiteral("HEATS"))
                                                       .firstChildElement(QStringLiteral("HEAT"));
    // Each level is a detail of the one before, so the master has to be on its row before the next
    // table is searched. Each of these early returns comes before the first write.
    if (!MoveToId(tables_.MeetADOTable, meetId)) {
        Log(QStringLiteral("Send names: meet not found: ID=%1").arg(meetId));
        return;
    }
    if (!MoveToId(tables_.SessionADOTable, sessionId)) {
        Log(QStringLiteral("Send names: session not found: ID=%1").arg(sessionId));
        return;
    }
    if (!MoveToId(tables_.EventADOTable, eventId)) {
        Log(QStringLiteral("Send names: event not found: ID=%1").arg(eventId));
        return;
    }
    // A missing heatid becomes -1 and ends in the "heat not found" branch below, without a search.
    const int lenexHeatId = has(heat, "heatid") ? lenex::WholeNumber(text(heat, "heatid"), -1) : -1;
    platform::DataSet& heats = tables_.HeatADOTable;
    if (lenexHeatId < 0 || heats.isEmpty()
        || !heats.locate(QStringList{"EventID", "LEN_HeatID"}, QVariantList{eventId, lenexHeatId})) {
        Log(QStringLiteral("Send names: heat not found: LEN_HeatID=") + text(heat, "heatid"));
        return;
    }

    // Attributes that are missing leave their columns alone. If the post fails, the edit is
    // dropped and the import goes on with the lanes of the heat as it was.
    try {
        BeginEdit(heats);
        if (has(heat, "number"))
            heats.setField(QStringLiteral("HeatNumber"), lenex::WholeNumber(text(heat, "number"), -1));
        if (has(heat, "order"))
            heats.setField(QStringLiteral("Order"), lenex::WholeNumber(text(heat, "order"), 0));
        if (has(heat, "name"))
            heats.setField(QStringLiteral("Name"), text(heat, "name"));
        heats.post();
    } catch (const std::exception&) {
        Log(QStringLiteral("Error at: ImportSendNames: HeatADOTable->Post"));
        heats.cancel();
    }
    // This is the database ID of the heat, by which lanes and teams are found below, not the
    // heatid of the block.
    const int heatRow = idOf(heats);
    // Who belongs to the meet is read before the heat's lanes are emptied.
    meetAthletes_.Load(tables_.Connection(), meetId);

    const QList<lenex::TLenexElement> entries =
        lenex::ChildElements(heat.firstChildElement(QStringLiteral("ENTRIES")), QStringLiteral("ENTRY"));
    Log(QStringLiteral("Import Entries for Athlete"));

    // Empty lanes 0 to 32; remember the teams they held.
    platform::DataSet& lanes = tables_.LanesADOTable;
    QList<int> formerTeams;
    for (int row = 1; row <= lanes.recordCount(); ++row) {
        lanes.setRecNo(row);
        const int laneNr = lanes.field(QStringLiteral("LaneNr")).asInteger();
        // Lanes without a number or outside 0 to 32 keep their content. SendNamesEntry fills no
        // lane above 32 either.
        if (lanes.field(QStringLiteral("LaneNr")).isNull() || laneNr < 0 || laneNr > 32)
            continue;
        // The team has to be read before the lane is cleared, as the reference is gone afterwards.
        const int team = lanes.field(QStringLiteral("RelayTeamID")).asInteger();
        try {
            BeginEdit(lanes);
            lanes.setField(QStringLiteral("CompetitorID"), QVariant());
            lanes.setField(QStringLiteral("RelayTeamID"), QVariant());
            lanes.setField(QStringLiteral("Enabled"), false);
            lanes.post();
            // A team is noted once, and just after the post has succeeded; if it fails, the lane
            // still holds its team.
            if (team != 0 && !formerTeams.contains(team))
                formerTeams.append(team);
        } catch (const std::exception& error) {
            Log(QStringLiteral("Clear Competitor LanesADOTable->Post failed") + QString::fromLocal8Bit(error.what())
                + QStringLiteral("Lane: ") + QString::number(laneNr));
            lanes.cancel();
        }
    }
    // This waits until the loop is through, because several lanes may have held the same team.
    for (int team : formerTeams)
        DeleteTeamWithoutLane(team);

    // Rethrowing makes ImportSendNames roll back the emptied lanes as well.
    try {
        for (const lenex::TLenexElement& entry : entries)
            SendNamesEntry(entry, heatRow);
    } catch (const std::exception& error) {
        ReportError(error, QStringLiteral("Exception occured: import Entries for Athlete"));
        throw;
    }
}

// One athlete makes an individual entry, several make a relay, and none leaves an entry that can
// still name a team or club for its lane. An exception caught at the end drops the rest of this
// entry, and the caller goes on with the next.
void TLenexImport::SendNamesEntry(const lenex::TLenexElement& entry, int heatRow)
{
    // The two messages stand in for missing names; the branch without athletes compares with them
    // to tell whether a name was given.
    const QString clubName = has(entry, "clubname") ? text(entry, "clubname") : Messages[9];
    const QString teamName = has(entry, "name") ? text(entry, "name") : Messages[18];
    const QList<lenex::TLenexElement> athletes = lenex::ChildElements(entry, QStringLiteral("ATHLETE"));
    Log(QStringLiteral("Start Import %1 athletes").arg(athletes.size()));
    platform::DataSet& lanes = tables_.LanesADOTable;
    platform::DataSet& competitors = tables_.CompetitorsADOTable;

    try {
        for (const lenex::TLenexElement& athlete : athletes) {
            // The competitor is stored first, since the lane or relay member needs its ID. One
            // that could not be stored is left out, and the others still follow.
            if (!SendNamesCompetitor(athlete, clubName, athletes.size() == 1))
                continue;
            const int competitor = idOf(competitors);
            int laneNr = has(entry, "lane") ? lenex::WholeNumber(text(entry, "lane"), -1) : -1;
            // An entry without lane goes to lane 0, as a lane of the pool.
            if (laneNr < 0)
                laneNr = 0;
            if (laneNr > 32)
                continue;
            // In a relay each member comes back to the same lane, so a lane added for the first is
            // found again for the second.
            if (!lanes.locate(QStringList{"HeatID", "LaneNr"}, QVariantList{heatRow, laneNr})) {
                if (!AddLane())
                    continue;
                lanes.setField(QStringLiteral("LaneNr"), laneNr);
            }
            try {
                BeginEdit(lanes);
                WriteEntryTime(lanes, entry);
                if (athletes.size() == 1) {
                    lanes.setField(QStringLiteral("CompetitorID"), competitor);
                    lanes.setField(QStringLiteral("RelayTeamID"), QVariant());
                } else {
                    // The lane posted for the first member links the new team to the heat. For the
                    // second member SendNamesTeam finds it through that link, so both end up in
                    // one team.
                    const int team = SendNamesTeam(teamName, heatRow);
                    if (team != 0) {
                        WriteRelayMember(athlete, team, competitor);
                        lanes.setField(QStringLiteral("RelayTeamID"), team);
                    }
                }
                lanes.setField(QStringLiteral("Enabled"), true);
                lanes.post();
            } catch (const EDatabaseError& error) {
                Log(QStringLiteral("LanesADOTable->Post failed") + error.message());
                lanes.cancel();
            }
        }

        if (athletes.isEmpty()) {
            // Here a missing lane stays -1 instead of becoming lane 0, and no lane is added:
            // without a matching row the entry is passed over.
            const int laneNr = has(entry, "lane") ? lenex::WholeNumber(text(entry, "lane"), -1) : -1;
            if (lanes.isEmpty() || !lanes.locate(QStringList{"HeatID", "LaneNr"}, QVariantList{heatRow, laneNr}))
                return;
            try {
                BeginEdit(lanes);
                if (teamName != Messages[18]) {
                    const int team = SendNamesTeam(teamName, heatRow);
                    if (team != 0) {
                        lanes.setField(QStringLiteral("RelayTeamID"), team);
                        lanes.setField(QStringLiteral("Enabled"), true);
                    }
                } else {
                    // A club without a team name enables the lane but leaves it without competitor
                    // or team.
                    if (clubName != Messages[9])
                        lanes.setField(QStringLiteral("Enabled"), true);
                    lanes.setField(QStringLiteral("CompetitorID"), QVariant());
                    lanes.setField(QStringLiteral("RelayTeamID"), QVariant());
                }
                lanes.post();
            } catch (const EDatabaseError& error) {
                Log(QStringLiteral("LanesADOTable->Post (AthleteCnt<1) failed") + error.message());
                lanes.cancel();
            }
        }
    } catch (const std::exception& error) {
        ReportError(error, QStringLiteral("Exception occured: import Athlete"));
        lanes.cancel();
    }
}

// On success the competitor table stands on the stored row, from which the caller reads the ID.
// False means the athlete was reported as skipped and must not be put in a lane.
bool TLenexImport::SendNamesCompetitor(const lenex::TLenexElement& athlete, const QString& clubName, bool alone)
{
    platform::DataSet& table = tables_.CompetitorsADOTable;
    const QString who = text(athlete, "firstname") + QLatin1Char(' ') + text(athlete, "lastname");
    bool numbered = false;
    // An athleteid of " 12 " counts as 12, while an empty one or "A12" leaves numbered false.
    const int lenexId = text(athlete, "athleteid").trimmed().toInt(&numbered);
    RowStep step = RowStep::Failed;
    if (table.isEmpty() || !numbered) {
        // Without a usable athleteid the athlete cannot be told from others.
        step = AddCompetitor() ? RowStep::Added : RowStep::Failed;
        if (step == RowStep::Added)
            Log(QStringLiteral("Competitor does not exist in database:"));
    } else {
        step = FindOrAddCompetitor(athlete, lenexId);
    }
    if (step == RowStep::Failed) {
        ReportSkipped(QStringLiteral("Competitor"), who);
        return false;
    }

    BeginEdit(table);
    if (has(athlete, "athleteid"))
        table.setField(QStringLiteral("LENEX_ID"), lenex::WholeNumber(text(athlete, "athleteid"), -1));
    if (has(athlete, "birthdate"))
        WriteBirthday(table, text(athlete, "birthdate"));
    // A relay member keeps a club it already has.
    if (alone || table.field(QStringLiteral("Club")).asString().isEmpty())
        table.setField(QStringLiteral("Club"), clubName);
    WriteAthleteColumns(table, athlete);
    view_.ShowLabel(TLenexLabel::Competitor, who);
    // A nation is accepted if the Nation table has it; otherwise the column is emptied, even when
    // the competitor had one before.
    if (has(athlete, "nation") && tables_.NationADOTable.locate(QStringLiteral("Nation"), text(athlete, "nation")))
        table.setField(QStringLiteral("Nation"), text(athlete, "nation"));
    else
        table.setField(QStringLiteral("Nation"), QVariant());
    try {
        table.post();
        // Remembered after the post, so that the ID belongs to a row that was really stored.
        if (numbered)
            meetAthletes_.Remember(lenexId, idOf(table));
        return true;
    } catch (const EDatabaseError& error) {
        Log(QStringLiteral("CompetitorsADOTable->Post failed") + error.message());
        table.cancel();
        // Its lane would otherwise refer to another competitor.
        ReportSkipped(QStringLiteral("Competitor"), who);
        return false;
    }
}

// Within a heat a team is identified by its name. The result is the team's ID, with its row
// current, or 0 if none could be stored.
int TLenexImport::SendNamesTeam(const QString& teamName, int heatRow)
{
    platform::DataSet& teams = tables_.RelayTeamADOTable;
    const int found = FirstId(QStringLiteral("SELECT t.ID FROM RelayTeam t JOIN Lanes l ON l.RelayTeamID = t.ID "
                                             "WHERE l.HeatID = ? AND t.TeamName = ? ORDER BY t.ID LIMIT 1"),
                              {heatRow, teamName});
    // A team that was found but cannot be made current is not used; a new one is added instead.
    if (found != 0 && MoveToId(teams, found))
        return found;
    if (!AddRelayTeam())
        return 0;
    teams.setField(QStringLiteral("TeamName"), teamName);
    try {
        teams.post();
    } catch (const std::exception&) {
        Log(QStringLiteral("RelayTeamADOTable->Post failed"));
        teams.cancel();
        return 0;
    }
    return idOf(teams);
}

#include "lenex/LenexTables.h"

#include "database/MeetLevelLinks.h"

TLenexTables::TLenexTables()
{
    const std::pair<platform::DataSet*, const char*> tables[] = {
        {&MeetADOTable, "Meet"},           {&SessionADOTable, "Sessions"},  {&EventADOTable, "Event"},
        {&HeatADOTable, "Heat"},           {&LanesADOTable, "Lanes"},       {&CompetitorsADOTable, "Competitors"},
        {&AgeGroupADOTable, "AgeGroup"},   {&RelayTeamADOTable, "RelayTeam"}, {&RelaySetADOTable, "RelaySet"},
        {&NationADOTable, "Nation"},       {&RecordsADOTable, "Records"},
    };
    for (const auto& [table, name] : tables)
        table->setTableName(QString::fromLatin1(name));
    LinkMeetLevels({.meet = MeetADOTable,
                    .sessions = SessionADOTable,
                    .events = EventADOTable,
                    .heats = HeatADOTable,
                    .lanes = LanesADOTable});
    RelaySetADOTable.setMaster(&RelayTeamADOTable, QStringLiteral("ID"), QStringLiteral("RelayID"));
    // The import writes these tables through them alone, and its entries
    // jump between events and heats: each keeps the rows it read per event
    // and heat instead of reading them again at every entry.
    for (platform::DataSet* level : KeepingLevels())
        level->setKeepsDetailReads(true);
}

std::vector<platform::DataSet*> TLenexTables::Tables()
{
    return {&RecordsADOTable,     &MeetADOTable,     &SessionADOTable,   &EventADOTable,
            &HeatADOTable,        &LanesADOTable,    &CompetitorsADOTable, &AgeGroupADOTable,
            &RelayTeamADOTable,   &RelaySetADOTable, &NationADOTable};
}

void TLenexTables::Attach(const QSqlDatabase& connection)
{
    for (platform::DataSet* table : Tables())
        table->setConnection(connection);
    SQLADOQuery1.setConnection(connection);
}

void TLenexTables::Open()
{
    for (platform::DataSet* table : Tables())
        table->open();
}

void TLenexTables::Close()
{
    SQLADOQuery1.close();
    for (platform::DataSet* table : Tables())
        table->close();
}

std::vector<platform::DataSet*> TLenexTables::KeepingLevels()
{
    return {&EventADOTable, &HeatADOTable, &LanesADOTable};
}

void TLenexTables::Reread()
{
    // What the levels kept is gone with the rollback, even when a read
    // below fails.
    for (platform::DataSet* level : KeepingLevels())
        level->setKeepsDetailReads(true);
    // A detail follows its master's reload, so only the tables without a
    // master need to be read again.
    for (platform::DataSet* table : Tables()) {
        if (!table->isActive())
            continue;
        table->cancel();
        if (!table->master())
            table->requery();
    }
}

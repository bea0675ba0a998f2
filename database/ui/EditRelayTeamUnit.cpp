/*
 * Edits relay teams together with their members. The team fields are bound to ADOTable1, while the
 * member grid shows a separate read-only style join that is run again whenever the team row
 * changes or a member is added or removed. Members are written by SQL straight to RelaySet, never
 * through the grid's query, so each such change ends in FillMemberList. Adding one borrows the
 * competitor editor as a picker and needs a saved team, because the new row refers to the team's
 * ID.
 */
#include "database/ui/EditRelayTeamUnit.h"

#include "database/ui/EditCompetitorsUnit.h"
#include "language/EditorSections.h"
#include "platform/DataGrid.h"
#include "platform/MessageBoxService.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TEditRelayTeam* EditRelayTeam = nullptr;

namespace {

// The order must match the entries of GenderCB, since the same index is used for both: entry 2,
// "mixed", is stored as "X". Index 3 also serves as the fallback for other codes.
const QStringList RelayGenderCodes { QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("X"), QStringLiteral("U") };

// The members of a team whose competitor still exists; an empty name part
// or a NULL one leaves its blank.
const QString MemberListStatement = QStringLiteral(
    "SELECT S.RelayPosition, COALESCE(C.FirstName, '') || ' ' || COALESCE(C.MiddleName, '') || ' ' || "
    "COALESCE(C.LastName, '') AS Name, C.Nation, S.ID FROM RelaySet S JOIN Competitors C ON C.ID = S.CompID "
    "WHERE S.RelayID = ? ORDER BY S.RelayPosition, S.ID");

} // namespace

TEditRelayTeam::TEditRelayTeam(QWidget* parent)
    : TDataEditor(QStringLiteral("EditRelayTeam"), QStringLiteral("Edit relay team"), parent)
{
    setStatusTip(QStringLiteral("Change teams and members"));
    addTable(ADOTable1, QStringLiteral("RelayTeam"));
    addTable(RelaySetADOTable, QStringLiteral("RelaySet"));
    addTable(CompetitorsADOTable, QStringLiteral("Competitors"));
    // Limits the RelaySet rows to the current team. The grid does not use this table, as it also
    // needs names from Competitors.
    RelaySetADOTable.setMaster(&ADOTable1, QStringLiteral("ID"), QStringLiteral("RelayID"));
    RelaySetDataSource.setDataSet(&RelaySetADOTable);
    CompetitorsDataSource.setDataSet(&CompetitorsADOTable);

    auto* grid = new QGridLayout;
    int r = 0;
    row(grid, r++, label("IDL", "ID"), text("IDLabel", "ID"));
    findChild<QWidget*>("IDL")->hide();
    findChild<QWidget*>("IDLabel")->hide();
    row(grid, r++, label("TeamNameL", "Team name"), edit("EditTeamName", "TeamName"));
    row(grid, r++, label("TeamNumberL", "Team number"), edit("EditTeamNumber", "TeamNumber"));
    GenderCB = list("GenderCB", { QStringLiteral("male"), QStringLiteral("female"), QStringLiteral("mixed"),
                                  QStringLiteral("unknown") });
    row(grid, r++, label("GenderL", "Gender"), GenderCB);
    row(grid, r++, label("EditAgeMinL", "Age min:"), edit("EditAgeMin", "AgeMin"), true);
    row(grid, r++, label("EditAgeMaxL", "Age max:"), edit("EditAgeMax", "AgeMax"), true);
    row(grid, r++, label("EditAgeTotalMinL", "Age total min:"), edit("EditAgeTotalMin", "AgeTotalMin"), true);
    row(grid, r++, label("EditAgeTotalMaxL", "Age total max:"), edit("EditAgeTotalMax", "AgeTotalMax"), true);

    auto* members = new QVBoxLayout;
    members->addWidget(label("EditRelaySetL", "Members of this relay team:"));
    MemberListDBGrid = new platform::TDBGrid(this);
    MemberListDBGrid->setObjectName(QStringLiteral("MemberListDBGrid"));
    MemberListDBGrid->setProperty("columnTitles", QStringList { QStringLiteral("Relay position"),
                                                               QStringLiteral("Name"), QStringLiteral("Nation") });
    // The query also returns the RelaySet ID, which is left out of the grid but is what
    // DeleteCompBClick needs to find the row.
    MemberListDBGrid->setColumns({ QStringLiteral("RelayPosition"), QStringLiteral("Name"), QStringLiteral("Nation") });
    MemberListDBGrid->setDataSet(&MemberListSQLADOQuery);
    MemberListDBGrid->setMinimumWidth(480);
    members->addWidget(MemberListDBGrid, 1);
    auto* memberButtons = new QHBoxLayout;
    AddCompB = new QPushButton(QStringLiteral("Add comp."), this);
    AddCompB->setObjectName(QStringLiteral("AddCompB"));
    AddCompB->setToolTip(QStringLiteral("Adds next competitor"));
    DeleteCompB = new QPushButton(QStringLiteral("Del. comp."), this);
    DeleteCompB->setObjectName(QStringLiteral("DeleteCompB"));
    DeleteCompB->setToolTip(QStringLiteral("Deletes current marked competitor"));
    for (QPushButton* button : { AddCompB, DeleteCompB }) {
        button->setAutoDefault(false);
        button->setStatusTip(button->toolTip());
        memberButtons->addWidget(button);
    }
    memberButtons->addStretch(1);
    members->addLayout(memberButtons);
    grid->addLayout(members, r++, 0, 1, 2);
    finishLayout(grid);

    connect(GenderCB, &QComboBox::activated, this, &TEditRelayTeam::GenderCBChange);
    connect(AddCompB, &QPushButton::clicked, this, &TEditRelayTeam::AddCompBClick);
    connect(DeleteCompB, &QPushButton::clicked, this, &TEditRelayTeam::DeleteCompBClick);
}

const language::Section& TEditRelayTeam::Section() const
{
    return language::EditRelayTeamSection();
}

// Runs a statement for the member grid, with the values bound to its question marks in order. The
// query is closed first and gets the host's current connection on each run. A failure caught here
// is kept in LastError, logged and shown, not passed on, so callers go on as after a success.
void TEditRelayTeam::SendSQLQry(const QString& statement, const QVariantList& values)
{
    MemberListSQLADOQuery.close();
    TEditorHost& host = EditorHost();
    MemberListSQLADOQuery.setConnectionName(host.ConnectionName());
    MemberListSQLADOQuery.setSql(statement, values);
    try {
        MemberListSQLADOQuery.open();
        return;
    } catch (const AppException& error) {
        LastError = error.standardText();
    } catch (const std::exception& error) {
        LastError = QStringLiteral("MemberListSQLADOQuery: Exception occured: SendSQLQry")
                    + QString::fromLocal8Bit(error.what());
    }
    host.WriteLog(LastError);
    platform::messageBoxService().show(LastError, windowTitle(), platform::MB_OK | platform::MB_ICONERROR);
}

void TEditRelayTeam::FillMemberList()
{
    const bool inserting = ADOTable1.state() == platform::DataSetState::Insert;
    // A closed table, an empty one or a row still being inserted has no usable ID. The query then
    // runs for 0, which replaces the previous team's members with an empty list as long as no team
    // has that ID.
    const QVariant team = !ADOTable1.isActive() || ADOTable1.isEmpty() || inserting
        ? QVariant(0)
        : ADOTable1.field(QStringLiteral("ID")).variant();
    SendSQLQry(MemberListStatement, { team });
    // Column 1 is Name in the order given to setColumns.
    MemberListDBGrid->setColumnWidth(1, 270);
}

void TEditRelayTeam::DataSource1DataChange(const QString& field)
{
    if (!ADOTable1.isActive())
        return;
    // An empty field name is treated as a change of the whole row, so both the member list and the
    // gender are refreshed. A change of TeamName alone does neither, which spares a query.
    if (field.isEmpty() || field == QLatin1String("ID"))
        FillMemberList();
    // During an edit the box keeps what the operator chose. In an insert it does follow the data.
    if (ADOTable1.state() == platform::DataSetState::Edit || !(field.isEmpty() || field == QLatin1String("Gender")))
        return;
    const bool hasRow = ADOTable1.state() == platform::DataSetState::Insert || !ADOTable1.isEmpty();
    const int entry = hasRow ? static_cast<int>(RelayGenderCodes.indexOf(ADOTable1.field(QStringLiteral("Gender")).asString()))
                             : -1;
    // A code that is not in the list, or having no row at all, shows entry 3, "unknown". This
    // changes only the box, not the stored value.
    GenderCB->setCurrentIndex(entry < 0 ? 3 : entry);
}

void TEditRelayTeam::GenderCBChange(int index)
{
    if (index < 0 || index >= RelayGenderCodes.size() || !ADOTable1.isActive())
        return;
    ADOTable1.edit();
    ADOTable1.setField(QStringLiteral("Gender"), RelayGenderCodes.at(index));
}

void TEditRelayTeam::AddCompBClick()
{
    if (!ADOTable1.isActive() || !EditCompetitors)
        return;
    const auto state = ADOTable1.state();
    // A changed or new team has to be stored first, because the member row needs its ID. BOKClick
    // is called only in these two states, and if it fails nothing is added.
    if ((state == platform::DataSetState::Edit || state == platform::DataSetState::Insert) && !BOKClick())
        return;
    if (ADOTable1.isEmpty())
        return;
    const int team = ADOTable1.field(QStringLiteral("ID")).asInteger();
    TEditCompetitors& picker = *EditCompetitors;
    TEditorHost& host = EditorHost();
    const QString connection = host.ConnectionName();
    // The picker is the global competitor editor, so its tables get the connection and are opened
    // just for this call.
    picker.ADOTable1.setConnectionName(connection);
    picker.NationADOTable.setConnectionName(connection);
    try {
        picker.NationADOTable.open();
        picker.ADOTable1.open();
        if (picker.exec() == QDialog::Accepted && !picker.ADOTable1.isEmpty()) {
            const int competitor = picker.ADOTable1.field(QStringLiteral("ID")).asInteger();
            TSqlRunner* sql = host.Sql();
            if (sql) {
                // The join matches the one in the member list, so a member whose competitor is
                // gone does not count. With positions 1 and 2 shown and such a leftover at 3, the
                // next is 3. An empty team starts at 0 + 1 = 1, and gaps are not filled: 1, 2, 4
                // gives 5.
                const int next = RowInt(sql->Query(QStringLiteral("SELECT COALESCE(MAX(S.RelayPosition), 0) + 1 FROM "
                                                                  "RelaySet S JOIN Competitors C ON C.ID = S.CompID "
                                                                  "WHERE S.RelayID = ?"),
                                                   { team }),
                                        0, 0);
                sql->Command(QStringLiteral("INSERT INTO RelaySet (CompID, RelayID, RelayPosition) VALUES (?, ?, ?)"),
                             { competitor, team, next });
            }
            FillMemberList();
        }
    } catch (const EDatabaseError& error) {
        host.WriteLog(ErrorPrefix() + error.message());
    }
    // Reached after a choice, after Cancel and after a logged database error, so the picker's
    // tables don't stay open in these cases.
    picker.ADOTable1.close();
    picker.NationADOTable.close();
}

void TEditRelayTeam::DeleteCompBClick()
{
    if (!MemberListSQLADOQuery.isActive() || MemberListSQLADOQuery.isEmpty())
        return;
    // This is the ID of the RelaySet row, not of the competitor, who stays in Competitors. Other
    // members keep their positions: removing 2 from 1, 2, 3 leaves 1 and 3, and the next one added
    // gets 4.
    const int member = MemberListSQLADOQuery.field(QStringLiteral("ID")).asInteger();
    if (TSqlRunner* sql = EditorHost().Sql())
        sql->Command(QStringLiteral("DELETE FROM RelaySet WHERE ID = ?"), { member });
    FillMemberList();
}

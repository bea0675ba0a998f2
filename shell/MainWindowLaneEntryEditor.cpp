/*
 * Shows the relay-team or the competitors dialog on one entry and gives back the id of the row
 * that is current when it is accepted. EditLaneEntry picks the dialog and lists its tables;
 * showEntryEditor sets their connection, opens them, finds the entry, runs the dialog and closes
 * them. There is no id when the wanted dialog does not exist, on Cancel or after an exception.
 */
#include "shell/MainWindowLaneEntryEditor.h"

#include "database/CompetitionDatabase.h"
#include "database/RowId.h"
#include "database/ui/EditCompetitorsUnit.h"
#include "database/ui/EditRelayTeamUnit.h"
#include "shell/Unit1.h"

#include <initializer_list>

namespace {

// The editor on the entry: its tables on the window's connection and open
// while it is shown, closed again afterwards.
std::optional<int> showEntryEditor(TForm1& form, TDataEditor& editor,
                                   std::initializer_list<platform::DataSet*> tables, const QString& name, int id)
{
    const QString connection = form.Database ? form.Database->connectionName() : QString();
    for (platform::DataSet* table : tables)
        table->setConnectionName(connection);
    std::optional<int> chosen;
    try {
        for (platform::DataSet* table : tables)
            table->open();
        // A missing entry is logged and the dialog still opens, on whatever row the table then
        // stands.
        if (!editor.ADOTable1.locate(QStringLiteral("ID"), id))
            form.DebugLog(QStringLiteral("Error: Could not locate ") + name + QStringLiteral(": ") + QString::number(id));
        // The id is read while the table is still open; the operator may have moved to another row
        // than the one asked for.
        if (editor.exec() == QDialog::Accepted)
            chosen = CurrentRowId(editor.ADOTable1);
    } catch (const std::exception& error) {
        form.DebugLog(QStringLiteral("Exception occured at ") + name + QStringLiteral(": ")
                      + QString::fromLocal8Bit(error.what()));
    }
    // This stands behind the try block so that tables opened before an exception are closed as
    // well.
    for (platform::DataSet* table : tables)
        table->close();
    return chosen;
}

} // namespace

std::optional<int> EditLaneEntry(TForm1& form, bool relay, int currentId)
{
    if (relay && EditRelayTeam) {
        TEditRelayTeam& editor = *EditRelayTeam;
        // The member list follows the shown team on the same connection.
        editor.MemberListSQLADOQuery.setConnectionName(form.Database ? form.Database->connectionName() : QString());
        return showEntryEditor(form, editor,
                               { &editor.ADOTable1, &editor.RelaySetADOTable, &editor.CompetitorsADOTable },
                               QStringLiteral("EditRelayTeam"), currentId);
    }
    if (!relay && EditCompetitors) {
        TEditCompetitors& editor = *EditCompetitors;
        return showEntryEditor(form, editor, { &editor.NationADOTable, &editor.ADOTable1 },
                               QStringLiteral("EditCompetitors"), currentId);
    }
    // Reached when the dialog for this kind of entry has not been created.
    return std::nullopt;
}

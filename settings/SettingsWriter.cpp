/*
 * Copies values from the settings record into the store, with the settings table deciding which
 * field belongs to which name. The dialog's write walks the whole table, while the single write
 * looks up one row.
 */
#include "settings/SettingsWriter.h"

#include "settings/SettingValues.h"

namespace settings {

QStringList storeSettingsDialogFields(TRegTools& tools, const TSettings& record)
{
    QStringList failed;
    for (const SettingDefinition& row : settingsTable()) {
        if (row.storedBy != StoredBy::SettingsDialog)
            continue;
        // A negative port is left out so that the stored port survives it.
        if (std::holds_alternative<int TSettings::*>(row.field)
            && std::get<int TSettings::*>(row.field) == &TSettings::TimingComPort && record.TimingComPort < 0)
            continue;
        // The try block stands inside the loop, so a registry failure costs only its own row.
        // Other exception types still leave the function.
        try {
            writeSetting(tools, row, row.name, fieldValue(row, record));
        } catch (const ERegistryException&) {
            failed << row.name;
        }
    }
    return failed;
}

void storeField(TRegTools& tools, const TSettings& record, const QString& name)
{
    const SettingDefinition* row = findSetting(name);
    // A row can exist without a record field behind it, so this is checked before fieldValue reads
    // the record.
    if (!row || !row->isRecordField())
        throw ESettingsError(QStringLiteral("\"%1\" is not a field of the settings record").arg(name));
    writeSetting(tools, *row, row->name, fieldValue(*row, record));
}

} // namespace settings

#include "settings/SettingsLoader.h"

#include "foundations/Constants.h"
#include "settings/SettingValues.h"

namespace settings {
namespace {

bool isEuroconsultAddress(const SettingDefinition& row)
{
    return std::holds_alternative<QString TSettings::*>(row.field)
           && std::get<QString TSettings::*>(row.field) == &TSettings::EuroconsultManualIP;
}

QString euroconsultAddress(TRegTools& tools, const SettingDefinition& row, const SettingsEnvironment& environment)
{
    const SettingDefinition& automatic = *findSetting(kEuroconsultAutomaticIP);
    if (readSetting(tools, automatic, automatic.name, automatic.fixedDefault).toInt() == 0)
        return readSetting(tools, row, row.name, row.fixedDefault).toString();
    // Without a way to find the machine's address the peer stays the loopback default.
    return environment.broadcastAddress ? environment.broadcastAddress() : row.fixedDefault.toString();
}

} // namespace

TSettings loadSettings(TRegTools& tools, const SettingsEnvironment& environment)
{
    TSettings record;
    for (const SettingDefinition& row : settingsTable()) {
        if (!row.isRecordField())
            continue;
        if (isEuroconsultAddress(row)) {
            record.EuroconsultManualIP = euroconsultAddress(tools, row, environment);
            continue;
        }
        setFieldValue(row, record, readSetting(tools, row, row.name, resolveDefault(row, environment, record)));
    }
    return record;
}

void writeMissingDefaults(TRegTools& tools, const SettingsEnvironment& environment, const TSettings& record)
{
    for (const SettingDefinition& row : settingsTable()) {
        if (row.isRecordField() || row.key == SettingKey::Cameras || !row.defaultAtStartUp)
            continue;
        // A value that stands there is left to whoever uses it, also one of
        // another type: that reader reports it and goes on with the default.
        if (tools.ValueExists(HKEY_CURRENT_USER, keyPath(row.key), row.name))
            continue;
        readSetting(tools, row, row.name, resolveDefault(row, environment, record));
    }
}

} // namespace settings

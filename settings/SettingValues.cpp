/*
 * Reads and writes single settings by name. row() looks the name up in the table and throws for an
 * unknown name or an unfitting type; the row it returns then gives the store key and decides which
 * typed store call readSetting or writeSetting makes. Reads also resolve a default from the
 * environment and the record on each call, so a default that follows the record can change between
 * two reads.
 */
#include "settings/SettingValues.h"

#include <algorithm>

namespace settings {

QVariant readSetting(TRegTools& tools, const SettingDefinition& row, const QString& name, const QVariant& fallback)
{
    const QString key = keyPath(row.key);
    switch (row.type) {
    case SettingType::Integer:
        // The clamp wraps whatever the store returns, a fallback included.
        return row.clamp(tools.ReadInteger(key, name, fallback.toInt()));
    case SettingType::Bool:
        // The raw number passes through: a stored 5 reaches readInteger as 5, and readBool makes
        // it true.
        return tools.ReadInteger(key, name, fallback.toInt());
    case SettingType::Float:
        return tools.ReadFloat(key, name, fallback.toFloat());
    case SettingType::Text:
        return tools.ReadString(key, name, fallback.toString());
    }
    // Reached only for a type without a case above. The invalid QVariant converts to 0 or an empty
    // text.
    return {};
}

void writeSetting(TRegTools& tools, const SettingDefinition& row, const QString& name, const QVariant& value)
{
    const QString key = keyPath(row.key);
    switch (row.type) {
    case SettingType::Integer:
        tools.WriteInteger(key, name, value.toInt());
        break;
    case SettingType::Bool:
        // Unlike the read, the write normalises, so 5 or -1 is stored as 1.
        tools.WriteInteger(key, name, value.toInt() != 0 ? 1 : 0);
        break;
    case SettingType::Float:
        tools.WriteFloat(key, name, value.toFloat());
        break;
    case SettingType::Text:
        tools.WriteString(key, name, value.toString());
        break;
    }
}

SettingValues::SettingValues(TRegTools& tools, SettingsEnvironment environment, const TSettings& record)
    : tools_(tools)
    , environment_(std::move(environment))
    , record_(record)
{
}

const SettingDefinition& SettingValues::row(const QString& name, std::initializer_list<SettingType> types) const
{
    const SettingDefinition* found = findSetting(name);
    if (!found)
        throw ESettingsError(QStringLiteral("Unknown setting \"%1\"").arg(name));
    // An empty list skips the type check. exists and remove rely on this, as they need only the
    // row's key.
    if (types.size() > 0 && std::find(types.begin(), types.end(), found->type) == types.end())
        throw ESettingsError(QStringLiteral("Setting \"%1\" has another type").arg(name));
    return *found;
}

QVariant SettingValues::read(const QString& name, std::initializer_list<SettingType> types)
{
    const SettingDefinition& found = row(name, types);
    // The default is resolved before the store is asked, so this work is done even when the value
    // exists.
    return readSetting(tools_, found, name, resolveDefault(found, environment_, record_));
}

int SettingValues::readInteger(const QString& name)
{
    return read(name, {SettingType::Integer, SettingType::Bool}).toInt();
}

bool SettingValues::readBool(const QString& name)
{
    return readInteger(name) != 0;
}

float SettingValues::readFloat(const QString& name)
{
    return read(name, {SettingType::Float}).toFloat();
}

QString SettingValues::readText(const QString& name)
{
    return read(name, {SettingType::Text}).toString();
}

void SettingValues::writeInteger(const QString& name, int value)
{
    const SettingDefinition& found = row(name, {SettingType::Integer, SettingType::Bool});
    // A bool keeps the 0-or-1 form; only integers store any number.
    writeSetting(tools_, found, name, value);
}

void SettingValues::writeBool(const QString& name, bool value)
{
    writeInteger(name, value ? 1 : 0);
}

void SettingValues::writeFloat(const QString& name, float value)
{
    writeSetting(tools_, row(name, {SettingType::Float}), name, value);
}

void SettingValues::writeText(const QString& name, const QString& value)
{
    writeSetting(tools_, row(name, {SettingType::Text}), name, value);
}

bool SettingValues::exists(const QString& name)
{
    // An unknown name throws from row() instead of giving false.
    return tools_.ValueExists(HKEY_CURRENT_USER, keyPath(row(name, {}).key), name);
}

bool SettingValues::remove(const QString& name)
{
    const QString key = keyPath(row(name, {}).key);
    // Deleting opens the key with creation; test first so that removing from
    // a missing key leaves the store as it is.
    if (!tools_.ValueExists(HKEY_CURRENT_USER, key, name))
        return false;
    return tools_.DeleteValue(key, name);
}

} // namespace settings

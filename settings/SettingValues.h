#pragma once

#include "foundations/RegTools.h"
#include "platform/AppException.h"
#include "settings/SettingsTable.h"

// Reading and writing single settings values by their exact name, with the
// key, type, default and range of the settings table. A read of a missing
// value writes its default back (the store's rule; an empty text default is
// not written); an integer with a documented range is clamped in memory only,
// the store keeps what stands there.
namespace settings {

// A name that is not in the table, or a value used with the wrong type.
class ESettingsError : public AppException {
public:
    explicit ESettingsError(QString message, std::source_location where = std::source_location::current())
        : AppException(std::move(message), "ESettingsError", where)
    {
    }
};

// One read or write of a row's value under the given full name (for per-camera
// rows the name with the camera number). Integers and bools come as int (a
// bool's raw stored number), floats as float, texts as QString.
QVariant readSetting(TRegTools& tools, const SettingDefinition& row, const QString& name, const QVariant& fallback);
void writeSetting(TRegTools& tools, const SettingDefinition& row, const QString& name, const QVariant& value);

class SettingValues {
public:
    // The record supplies the defaults that follow it ("Display time", the
    // lane range of the cameras); it must outlive this object.
    SettingValues(TRegTools& tools, SettingsEnvironment environment, const TSettings& record);

    int readInteger(const QString& name);   // integer and bool values
    bool readBool(const QString& name);     // not 0 is true
    float readFloat(const QString& name);
    QString readText(const QString& name);

    void writeInteger(const QString& name, int value);
    void writeBool(const QString& name, bool value);   // stored as 0 or 1
    void writeFloat(const QString& name, float value);
    void writeText(const QString& name, const QString& value);

    bool exists(const QString& name);
    // Removes the value; false when there was nothing to remove.
    bool remove(const QString& name);

private:
    const SettingDefinition& row(const QString& name, std::initializer_list<SettingType> types) const;
    QVariant read(const QString& name, std::initializer_list<SettingType> types);

    TRegTools& tools_;
    SettingsEnvironment environment_;
    const TSettings& record_;
};

} // namespace settings

#pragma once

#include "settings/Settings.h"

#include <QRect>
#include <QString>
#include <QVariant>

#include <functional>
#include <span>
#include <variant>

// The one table of every value the program keeps in its settings store: name,
// key, type, default and documented range, and for the values that mirror a
// field of TSettings the field and whether the settings dialog's OK stores it.
// Loading, storing, access by name and the camera list are all driven by it.
namespace settings {

// The three keys of the program's settings below HKEY_CURRENT_USER.
enum class SettingKey { Settings, Cameras, Files };
QString keyPath(SettingKey key);

// int and bool are stored as 32-bit integers (a bool is true when not 0),
// float as the store's double, text as a string.
enum class SettingType { Integer, Bool, Float, Text };

// Who writes a record field back to the store.
enum class StoredBy {
    Nobody,         // read at start-up only, or changed by the store's own editors
    SettingsDialog, // the settings dialog's OK
    NetworkDialog,  // the network settings dialog's OK (and for the Hy-Tek files their import menus)
    MemoryOnly,     // changed in memory by the network dialog, never written
};

// Defaults that are not a fixed value but follow the machine, the windows or
// the values read before.
enum class DefaultRule {
    Fixed,
    ExchangeFolder,         // <documents>/Tarvelon/Exchange
    HyTekScheduleFile,      // <Hy-Tek exchange folder>/generic.sch
    HyTekScoreboardFile,    // <Hy-Tek exchange folder>/startlist.slx
    WinGrodanStartList,     // <documents>/Tarvelon/Exchange/StartList.txt
    DisplayTime,            // the record's DisplayTime at the moment of reading
    MainWindowState,
    MainWindowWidth,
    MainWindowHeight,
    ClassFormTop,
    ClassFormLeft,
    ClassFormWidth,
    ClassFormHeight,
    FirstLane,              // the record's CountLanesFrom
    LastLane,               // CountLanesFrom + NumberOfLanes - 1
};

// What the defaults that follow the machine and the windows are taken from.
struct SettingsEnvironment {
    QString documentsDir;                        // the user's documents folder
    std::function<QString()> broadcastAddress;   // directed broadcast address of this machine
    int mainWindowState = 0;                     // 0 normal, 1 minimized, 2 maximized
    QRect mainWindow;                            // the main window's current place
    QRect classForm;                             // the classification window's current place
};

using FieldPointer = std::variant<std::monostate, int TSettings::*, bool TSettings::*, float TSettings::*,
                                  QString TSettings::*, std::array<QString, 3> TSettings::*>;

struct SettingDefinition {
    QString name;              // for per-camera values the prefix that the camera number follows
    SettingKey key = SettingKey::Settings;
    SettingType type = SettingType::Integer;
    QVariant fixedDefault;     // used with DefaultRule::Fixed
    DefaultRule rule = DefaultRule::Fixed;
    bool hasRange = false;     // documented range, applied in memory when read
    int minimum = 0;
    int maximum = 0;
    FieldPointer field;        // monostate: not a record field
    int listIndex = -1;        // element of TSettings::RecordList
    StoredBy storedBy = StoredBy::Nobody;
    bool perCamera = false;
    // False for a value that is read, and its default written, only where it
    // is used, so that the start-up does not fill it in.
    bool defaultAtStartUp = true;

    bool isRecordField() const { return !std::holds_alternative<std::monostate>(field); }
    int clamp(int value) const;
};

// Every value, record fields first in the record's order, then the other
// values of the settings key, the camera key and the files key.
std::span<const SettingDefinition> settingsTable();

// The row of a value by its exact name (case counts). A per-camera value is
// found by its full name ("Fotrak PC Port 12", camera 1 to 32). Null when
// there is no such value.
const SettingDefinition* findSetting(const QString& name);

inline constexpr int maxCameras = 32;

// The host of a camera that has none stored.
inline const QString kDefaultCameraHost = QStringLiteral("127.0.0.1");

// The exchange folder a fresh installation uses, in the documents folder.
QString defaultExchangeFolder(const QString& documentsDir);

// The default of a row, resolved against the environment and the record.
QVariant resolveDefault(const SettingDefinition& row, const SettingsEnvironment& environment, const TSettings& record);

// Reading and writing a record field through its row.
QVariant fieldValue(const SettingDefinition& row, const TSettings& record);
void setFieldValue(const SettingDefinition& row, TSettings& record, const QVariant& value);

} // namespace settings

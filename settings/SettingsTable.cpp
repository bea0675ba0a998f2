/*
 * Builds the list of stored settings on first use and answers questions about it: which row
 * belongs to a name, what a row's default is in the present environment, and how its value moves
 * in and out of a settings record. Small helpers fill a SettingDefinition for the common shapes of
 * value, buildTable puts the rows in a fixed order, and table() keeps the result for the rest of
 * the run. Nothing here touches the store; a caller walks the rows, resolves a default, reads the
 * value itself and hands it to setFieldValue. The row order matters because resolveDefault may be
 * given a record that is only partly filled.
 */
#include "settings/SettingsTable.h"

#include "foundations/Constants.h"
#include "settings/CameraSettings.h"

#include <algorithm>
#include <vector>

namespace settings {
namespace {

using enum SettingKey;
using enum StoredBy;

// The record's own initial values are the defaults of its fields.
const TSettings& recordDefaults()
{
    // Constructed at the first call and then kept, so the field helpers share one object instead
    // of building a whole record per row. A row gets a copy of the one value it needs.
    static const TSettings defaults;
    return defaults;
}

// The member pointer does double duty: it picks the default out of recordDefaults() and is kept in
// the row, where fieldValue and setFieldValue use it later. Changing an initial value in TSettings
// therefore changes the default here too. The key stays Settings unless the caller replaces it.
SettingDefinition intField(const QString& name, int TSettings::*field, StoredBy storedBy)
{
    SettingDefinition row;
    row.name = name;
    row.type = SettingType::Integer;
    row.fixedDefault = recordDefaults().*field;
    row.field = field;
    row.storedBy = storedBy;
    return row;
}

// An intField with limits, both inclusive. The default is copied from the record as it is and not
// checked against the limits, so an initial value in TSettings has to lie within them.
SettingDefinition rangedField(const QString& name, int TSettings::*field, StoredBy storedBy, int minimum,
                              int maximum)
{
    SettingDefinition row = intField(name, field, storedBy);
    row.hasRange = true;
    row.minimum = minimum;
    row.maximum = maximum;
    return row;
}

SettingDefinition boolField(const QString& name, bool TSettings::*field, StoredBy storedBy,
                            SettingKey key = Settings)
{
    SettingDefinition row;
    row.name = name;
    row.key = key;
    row.type = SettingType::Bool;
    // The default is held as the number 1 or 0, the same form a bool has in the store and in
    // fieldValue, so the three can be compared and written alike.
    row.fixedDefault = recordDefaults().*field ? 1 : 0;
    row.field = field;
    row.storedBy = storedBy;
    return row;
}

// Unlike the number helpers this one does not take a default from the record. The rule has to
// supply it; a caller that passes DefaultRule::Fixed must set fixedDefault afterwards, as the
// Euroconsult address row does, or the row is left with an invalid QVariant.
SettingDefinition textField(const QString& name, SettingKey key, QString TSettings::*field, DefaultRule rule,
                            StoredBy storedBy)
{
    SettingDefinition row;
    row.name = name;
    row.key = key;
    row.type = SettingType::Text;
    row.rule = rule;
    row.field = field;
    row.storedBy = storedBy;
    return row;
}

// Several rows share the one field RecordList and differ by listIndex, which fieldValue and
// setFieldValue use to pick the element. The index is not checked there, so it must be 0, 1 or 2.
// storedBy keeps its initial value, Nobody.
SettingDefinition recordListField(const QString& name, int index)
{
    SettingDefinition row;
    row.name = name;
    row.type = SettingType::Text;
    row.fixedDefault = QString();
    row.field = &TSettings::RecordList;
    row.listIndex = index;
    return row;
}

// Base of the rows outside the record. The field is left as monostate, so isRecordField() is
// false: loadSettings skips such a row and writeMissingDefaults considers it instead. A caller
// that assigns a field afterwards turns it into a record row.
SettingDefinition value(const QString& name, SettingKey key, SettingType type, QVariant fallback,
                        DefaultRule rule = DefaultRule::Fixed)
{
    SettingDefinition row;
    row.name = name;
    row.key = key;
    row.type = type;
    row.fixedDefault = std::move(fallback);
    row.rule = rule;
    return row;
}

SettingDefinition intValue(const QString& name, int fallback, SettingKey key = Settings)
{
    return value(name, key, SettingType::Integer, fallback);
}

// Passes the fallback on as 1 or 0 because a bool is stored as an integer; a QVariant made from
// the bool itself would carry another type than the store's value.
SettingDefinition boolValue(const QString& name, bool fallback, SettingKey key = Settings)
{
    return value(name, key, SettingType::Bool, fallback ? 1 : 0);
}

SettingDefinition textValue(const QString& name, const QString& fallback, SettingKey key = Settings)
{
    return value(name, key, SettingType::Text, fallback);
}

// The 0 is a mere filler for fixedDefault: resolveDefault answers from the rule and does not look
// at it. Useful for integers only, since the type is set here.
SettingDefinition ruleValue(const QString& name, DefaultRule rule, SettingKey key = Settings)
{
    return value(name, key, SettingType::Integer, 0, rule);
}

// Marks a finished row as one that stands for a whole family of values. From then on its name is a
// prefix, and findSetting matches it with a camera number behind it instead of comparing the full
// name.
SettingDefinition cameraValue(SettingDefinition row)
{
    row.perCamera = true;
    return row;
}

// Takes the row out of writeMissingDefaults, so its default does not appear in the store merely
// because the program started.
SettingDefinition readWhereUsed(SettingDefinition row)
{
    row.defaultAtStartUp = false;
    return row;
}

// Two rules hold for anyone adding a row. A row whose default is derived from a record field must
// come after that field's row, because loadSettings resolves defaults while it fills the record.
// And a name must be unique across all three keys, because findSetting looks at the name alone and
// returns the first match.
std::vector<SettingDefinition> buildTable()
{
    using T = TSettings;
    // A new camera list and a new camera hold the defaults of the camera key.
    const CameraList newList;
    const CameraSettings newCamera;
    // The Hy-Tek folder's row stands before the rows of the two files inside it. With the order
    // reversed, loadSettings would build the file defaults from the record's initial folder
    // instead of the one just read.
    std::vector<SettingDefinition> rows = {
        intField(kTimingComPort, &T::TimingComPort, SettingsDialog),
        intField(kTimingComBaudrate, &T::TimingComBaudrate, SettingsDialog),
        boolField(kSyncTimingWithPC, &T::SyncTimingWithPC, SettingsDialog),
        rangedField(kNumberOfLanes, &T::NumberOfLanes, SettingsDialog, 1, 32),
        boolField(kFinishBusOnFirstLane, &T::FinishBusOnFirstLane, SettingsDialog),
        boolField(kTurnBusOnFirstLane, &T::TurnBusOnFirstLane, SettingsDialog),
        rangedField(kCountLanesFrom, &T::CountLanesFrom, SettingsDialog, 0, 1),
        boolField(kInversCountingDirectionForLanes, &T::InversCountingDirection, SettingsDialog),
        rangedField(kPrecisionTouchpads, &T::PrecisionTouchpads, SettingsDialog, 1, 4),
        rangedField(kPrecisionManualButtons, &T::PrecisionManualButtons, SettingsDialog, 1, 4),
        rangedField(kPrecisionStartblock, &T::PrecisionStartblock, SettingsDialog, 1, 4),
        intField(kPrecisionRuntime, &T::PrecisionRuntime, Nobody),
        intField(kMaxBlockOffTime, &T::MaxBlockOffTime, SettingsDialog),
        intField(kBlockTimeForStart, &T::BlockTimeForStart, SettingsDialog),
        intField(kBlockTimeForFinish, &T::BlockTimeForFinish, SettingsDialog),
        intField(kLapOverTime, &T::LapOverTime, SettingsDialog),
        boolField(kMonitorLapTimes, &T::MonitorLapTimes, SettingsDialog),
        intField(kMaxDiffTimeBetweenTouchpadsAndManualButtons, &T::MaxDiffTouchpadManual, SettingsDialog),
        boolField(kMonitorDifferenceTouchpadAndManualButton, &T::MonitorDiffTouchpadManual, SettingsDialog),
        rangedField(kDisplayBrightness, &T::DisplayBrightness, SettingsDialog, 0, 9),
        [] {
            // The helpers for record fields cover int, bool and text, so this float row starts as
            // a plain value and gets its field by hand. Without that assignment loadSettings would
            // pass it over and PoolLength would keep its initial value.
            SettingDefinition row = value(kPoolLength, Settings, SettingType::Float, kDefaultPoolLength);
            row.field = &T::PoolLength;
            row.storedBy = SettingsDialog;
            return row;
        }(),
        rangedField(kDisplayMode, &T::DisplayMode, SettingsDialog, 0, 6),
        intField(kDisplayTime, &T::DisplayTime, SettingsDialog),
        rangedField(kDisplayDigits, &T::DisplayDigits, SettingsDialog, 7, 8),
        rangedField(kDisplayReactionTime, &T::DisplayReactionTime, SettingsDialog, 0, 2),
        boolField(kUseOldEventinfo, &T::UseOldEventinfo, SettingsDialog),
        intField(kCalypsoComPort, &T::CalypsoComPort, SettingsDialog),
        intField(kCalypsoBaudrate, &T::CalypsoBaudrate, Nobody),
        intField(kColoradoComPort, &T::ColoradoComPort, SettingsDialog),
        intField(kColoradoBaudrate, &T::ColoradoBaudrate, Nobody),
        rangedField(kBeepControl, &T::BeepControl, SettingsDialog, 0, 2),
        boolField(kShowTeamPointsOnDisplayBoard, &T::ShowTeamPoints, SettingsDialog),
        rangedField(kShowTeamPointsAddress, &T::ShowTeamPointsAddress, SettingsDialog, 0, 25),
        intField(kDelayTimeTouchpads, &T::DelayTimeTouchpads, SettingsDialog),
        intField(kDelayTimeTouchpadsInversTrigger, &T::DelayTimeTouchpadsInvers, SettingsDialog),
        intField(kDelayTimeManualButtons, &T::DelayTimeManualButtons, SettingsDialog),
        intField(kDelayTimeManualButtonsInversTrigger, &T::DelayTimeManualButtonsInvers, SettingsDialog),
        intField(kDelayTimeStartBlocks, &T::DelayTimeStartBlocks, SettingsDialog),
        intField(kDelayTimeStartBlocksInversTrigger, &T::DelayTimeStartBlocksInvers, SettingsDialog),
        intField(kDelayTimeForC0, &T::DelayTimeC0, SettingsDialog),
        rangedField(kTriggerDirectionTouchpads, &T::TriggerDirectionTouchpads, SettingsDialog, 0, 3),
        rangedField(kTriggerDirectionManualButtons, &T::TriggerDirectionManualButtons, SettingsDialog, 0, 9),
        rangedField(kTriggerDirectionStartBlocks, &T::TriggerDirectionStartBlocks, SettingsDialog, 0, 3),
        intField(kStartSoundLength, &T::StartSoundLength, SettingsDialog),
        intField(kStartsignalHeadset, &T::StartsignalHeadset, SettingsDialog),
        intField(kTimingWindowStartBlocks, &T::TimingWindowStartBlocks, SettingsDialog),
        intField(kDisplayBaudrate, &T::DisplayBaudrate, SettingsDialog),
        intField(kVideoBaudrate, &T::VideoBaudrate, SettingsDialog),
        rangedField(kVideoMode, &T::VideoMode, SettingsDialog, 0, 2),
        intField(kVideoDisplayTime, &T::VideoDisplayTime, SettingsDialog),
        intField(kPrinterBaudrate, &T::PrinterBaudrate, SettingsDialog),
        rangedField(kPrinterHandshake, &T::PrinterHandshake, SettingsDialog, 0, 1),
        rangedField(kPrinterRacetime, &T::PrinterRacetime, SettingsDialog, 0, 1),
        rangedField(kFrequencyOfStartSignal, &T::FrequencyOfStartSignal, SettingsDialog, 200, 3000),
        boolField(kEnableSimulator, &T::EnableSimulator, SettingsDialog),
        boolField(kEnableStartButton, &T::EnableStartButton, SettingsDialog),
        rangedField(kEventInfoAddress, &T::EventInfoAddress, SettingsDialog, 0, 26),
        boolField(kPrintProtocolAfterEndHeat, &T::PrintProtocolAfterEndHeat, SettingsDialog),
        boolField(kUseK7ForPrintResult, &T::UseK7ForPrintResult, SettingsDialog),
        intField(kChannelErrorTime, &T::ChannelErrorTime, SettingsDialog),
        intField(kDebugFilterLifeTicker, &T::DebugFilterLifeTicker, Nobody),
        boolField(kBeepIfTimeReceived, &T::BeepIfTimeReceived, Nobody),
        boolField(kBeepIfTaktorIsNotConnected, &T::BeepIfTaktorNotConnected, Nobody),
        boolField(kBeepOnTouchesWarning, &T::BeepOnTouchesWarning, Nobody),
        boolField(kBeepOnDifftimeWarning, &T::BeepOnDifftimeWarning, Nobody),
        boolField(kWarnOnTooManyLanesInPool, &T::WarnOnTooManyLanesInPool, Nobody),
        boolField(kUseSBACommand, &T::UseSBACommand, Nobody),
        boolField(kIncreaseTouchesOnManualButton, &T::IncreaseTouchesOnManualButton, Nobody),
        boolField(kTimeInSecondsMode, &T::TimeInSecondsMode, Nobody),
        boolField(kEndHeatAutomatic, &T::EndHeatAutomatic, Nobody),
        boolField(kJumpToNextHeatAfterEndHeatAutomatic, &T::JumpToNextHeatAfterEndHeat, Nobody),
        intField(kNumberOfHeatsAheadForAssemblyArea, &T::NumberOfHeatsAhead, Nobody),
        boolField(kNewLanesEnabledByDefault, &T::NewLanesEnabledByDefault, Nobody),
        intField(kTimeToWaitForLaneOrientedLayoutAfterStart, &T::TimeToWaitForLaneLayout, Nobody),
        textField(kSplashExchangeDirectory, Files, &T::SplashExchangeDirectory, DefaultRule::ExchangeFolder,
                  NetworkDialog),
        boolField(kAutomaticImportFromSplash, &T::AutomaticImportFromSplash, NetworkDialog),
        boolField(kSplashExchangeEnabled, &T::SplashExchangeEnabled, NetworkDialog),
        boolField(kSplashSendStatusAutomatic, &T::SplashSendStatusAutomatic, NetworkDialog),
        boolField(kSplashAskForAllNamesAfterImportAutomatic, &T::SplashAskForAllNames, NetworkDialog),
        boolField(kAutomaticImportFromEuroconsult, &T::AutomaticImportFromEuroconsult, MemoryOnly),
        boolField(kEuroconsultExchangeEnabled, &T::EuroconsultExchangeEnabled, MemoryOnly),
        boolField(kEuroconsultSendStatusAutomatic, &T::EuroconsultSendStatusAutomatic, MemoryOnly),
        intField(kEuroconsultUDPReceivePort, &T::EuroconsultUDPReceivePort, MemoryOnly),
        intField(kEuroconsultUDPSendPort, &T::EuroconsultUDPSendPort, MemoryOnly),
        [] {
            // textField has no parameter for a fixed default, so it is added below. The loader
            // treats this row separately and reads fixedDefault directly: it is the fallback for
            // the stored address, and also the result when automatic addressing is on but no
            // broadcastAddress function was given.
            SettingDefinition row = textField(kEuroconsultManualIP, Settings, &T::EuroconsultManualIP,
                                              DefaultRule::Fixed, Nobody);
            row.fixedDefault = kDefaultEuroconsultIP;
            return row;
        }(),
        boolField(kSendResultIfHeatIsFinished, &T::SendResultIfHeatFinished, Nobody),
        boolField(kSendStatusToDisplayBoard, &T::SendStatusToDisplayBoard, Nobody),
        boolField(kHyTekAutoImport, &T::HyTekAutoImport, NetworkDialog, Files),
        boolField(kHyTekAutoResult, &T::HyTekAutoResult, NetworkDialog, Files),
        [] {
            // rangedField leaves the key at Settings. The key is changed here because this value
            // lives with the other Hy-Tek values under Files; the range and the default stay as
            // set.
            SettingDefinition row = rangedField(kHyTekTimesFormat, &T::HyTekTimesFormat, NetworkDialog, 0, 1);
            row.key = Files;
            return row;
        }(),
        textField(kHyTekExchangeShareName, Files, &T::HyTekExchangeShareName, DefaultRule::ExchangeFolder,
                  NetworkDialog),
        textField(kHyTekScheduleFile, Files, &T::HyTekScheduleFile, DefaultRule::HyTekScheduleFile, NetworkDialog),
        textField(kHyTekScoreboardFile, Files, &T::HyTekScoreboardFile, DefaultRule::HyTekScoreboardFile,
                  NetworkDialog),
        boolField(kShowRankingAfterHeatIsFinished, &T::ShowRankingAfterHeatFinished, SettingsDialog),
        boolField(kShowPrintingDialog, &T::ShowPrintingDialog, Nobody),
        boolField(kSetQuibBibFromEventAndHeat, &T::SetQuibBibFromEventAndHeat, Nobody),
        boolField(kTakeManualAutomatic, &T::TakeManualAutomatic, SettingsDialog),
        rangedField(kTakeManualAutomaticTime, &T::TakeManualAutomaticTime, SettingsDialog, 1, 9999),
        recordListField(kRecordList0, 0),
        recordListField(kRecordList1, 1),
        recordListField(kRecordList2, 2),
        boolField(kShowNewRecord, &T::ShowNewRecord, SettingsDialog),

        // The settings key's values outside the record.
        [] {
            // ruleValue knows no limits, so they are added by hand. They match the three window
            // states that SettingsEnvironment describes, 0 to 2; a 5 would be clamped to 2.
            SettingDefinition row = ruleValue(kControlWindowState, DefaultRule::MainWindowState);
            row.hasRange = true;
            row.minimum = 0;
            row.maximum = 2;
            return row;
        }(),
        intValue(kControlWindowTop, 0),
        intValue(kControlWindowLeft, 0),
        ruleValue(kControlWindowWidth, DefaultRule::MainWindowWidth),
        ruleValue(kControlWindowHeight, DefaultRule::MainWindowHeight),
        intValue(kLastMeetID, -1),
        intValue(kLastSessionID, -1),
        intValue(kLastEventID, -1),
        intValue(kLastHeatID, -1),
        intValue(kTimingComHardwareHandshake, 1),
        intValue(kVideoComPort, 0),
        intValue(kHintShortPause, 500),
        intValue(kHintPause, 2000),
        intValue(kHintHidePause, 3000),
        intValue(kRuntimeInterval, 100),
        boolValue(kAvoidLumarDaytimeOnRaceStopped, false),
        boolValue(kEnableAdvancedEdit, false),
        boolValue(kUseSkorvid, true),
        boolValue(kSkorvidBroadcast, true),
        textValue(kSkorvidIP, kDefaultSkorvidIP),
        intValue(kSkorvidPort, 26),
        ruleValue(kSkorvidDelayTimeForReactionTime, DefaultRule::DisplayTime),
        ruleValue(kSkorvidDelayTimeForLaneTime, DefaultRule::DisplayTime),
        boolValue(kEuroconsultAutomaticIP, true),
        boolValue(kVexl26x8Enabled, false),
        textValue(kVexl26x8IP, kDefaultVexlIP),
        intValue(kVexl26x8Racemode, 2),
        boolValue(kVexl26x5Enabled, false),
        textValue(kVexl26x5IP, kDefaultVexlIP),
        intValue(kVexl26x5Racemode, 2),
        boolValue(kVexl26x5ShowNation, true),
        boolValue(kVexl16x2Enabled, false),
        textValue(kVexl16x2IP, kDefaultVexlIP),
        intValue(kVexl16x2Racemode, 2),
        boolValue(kVexl21x2Enabled, false),
        textValue(kVexl21x2IP, kDefaultVexlIP),
        intValue(kVexl21x2Racemode, 2),
        boolValue(kVexl26x2Enabled, false),
        textValue(kVexl26x2IP, kDefaultVexlIP),
        intValue(kVexl26x2Racemode, 2),
        boolValue(kClassFormWindowVisible, false),
        ruleValue(kClassFormWindowTop, DefaultRule::ClassFormTop),
        ruleValue(kClassFormWindowLeft, DefaultRule::ClassFormLeft),
        ruleValue(kClassFormWindowWidth, DefaultRule::ClassFormWidth),
        ruleValue(kClassFormWindowHeight, DefaultRule::ClassFormHeight),
        boolValue(kClassFormFontBold, false),
        textValue(kClassFormFontName, QStringLiteral("LcdD")),
        textValue(kLumarTextForIntermissionControl, kDefaultLumarFixedTexts),
        intValue(kShowOnlyFirst3AtRanking, 3),

        // The camera list.
        boolValue(kFotrakRecordingEnabled, newList.recordingEnabled, Cameras),
        boolValue(kFotrakRecordingOnlyOnLastTouch, newList.recordOnlyLastTouch, Cameras),
        cameraValue(textValue(kFotrakPCHostPrefix, newCamera.host, Cameras)),
        cameraValue(intValue(kFotrakPCPortPrefix, newCamera.port, Cameras)),
        cameraValue(intValue(kFotrakPCConnectTimeoutPrefix, newCamera.connectTimeout, Cameras)),
        cameraValue(boolValue(kFotrakPCAutoReconnectPrefix, newCamera.autoReconnect, Cameras)),
        cameraValue(boolValue(kFotrakMainSidePrefix, newCamera.mainSide, Cameras)),
        cameraValue(ruleValue(kFotrakFromLanePrefix, DefaultRule::FirstLane, Cameras)),
        cameraValue(ruleValue(kFotrakToLanePrefix, DefaultRule::LastLane, Cameras)),

        // The files key's values outside the record.
        textValue(kUsedDatabase, QString(), Files),
        // Read only while the Splash exchange is on and has its folder.
        readWhereUsed(textValue(kSplashExchangeShareName, kDefaultShareName, Files)),
        value(kWinGrodanLastExchangeFile, Files, SettingType::Text, QString(), DefaultRule::WinGrodanStartList),
    };
    return rows;
}

// The vector is built once, during the first call, and not changed afterwards. That is what lets
// settingsTable() hand out a view and findSetting() a bare pointer: neither owns anything, and
// both stay valid until the program's static objects are destroyed. Making the rows modifiable at
// run time would break this.
const std::vector<SettingDefinition>& table()
{
    static const std::vector<SettingDefinition> rows = buildTable();
    return rows;
}

// Keeps the two rules that need the folder, ExchangeFolder and WinGrodanStartList, on the same
// path.
QString exchangeFolder(const SettingsEnvironment& environment)
{
    return defaultExchangeFolder(environment.documentsDir);
}

} // namespace

// Joins by plain concatenation, so documentsDir is expected without a slash at its end. Only the
// path is formed; the folder is not created or looked for.
QString defaultExchangeFolder(const QString& documentsDir)
{
    return documentsDir + QStringLiteral("/Tarvelon/Exchange");
}

QString keyPath(SettingKey key)
{
    // There is no default branch, so each key is named with its path. The return after the switch
    // is reached just for a number that is none of the enumerators.
    switch (key) {
    case Settings:
        return kSettingsKey;
    case Cameras:
        return kFotrakKey;
    case Files:
        return kFilesKey;
    }
    return kSettingsKey;
}

// Rows without a documented range pass the value through unchanged. With the range 1 to 32 of the
// lane count, 40 gives 32, 0 gives 1 and 8 stays 8. std::clamp requires minimum not to exceed
// maximum, which a new ranged row must respect.
int SettingDefinition::clamp(int value) const
{
    return hasRange ? std::clamp(value, minimum, maximum) : value;
}

std::span<const SettingDefinition> settingsTable()
{
    return table();
}

// Walks the table from the top and stops at the first match. An ordinary row needs the identical
// name. A camera row needs its prefix followed by a number from 1 to maxCameras, so the result
// describes the whole family; the caller still has to keep the full name to know which camera was
// meant.
const SettingDefinition* findSetting(const QString& name)
{
    for (const SettingDefinition& row : table()) {
        if (!row.perCamera) {
            if (row.name == name)
                return &row;
            continue;
        }
        // A prefix that matches is not yet a hit. Each failed test below goes on to the next row
        // instead of returning null, since a later row may still fit the name.
        if (!name.startsWith(row.name))
            continue;
        // A view into the caller's string, without a copy. For "Fotrak PC Port 12" it has to be
        // exactly "12": a blank in front would be refused below, so the blank belongs to the
        // prefix in the table.
        const QStringView number = QStringView(name).mid(row.name.size());
        // Only the plain decimal form names a camera: no sign, blank or leading zero.
        if (number.isEmpty() || number.front() == u'0')
            continue;
        // Compares with the characters 0 to 9 directly because QChar::isDigit would also accept
        // decimal digits of other scripts.
        if (!std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            continue;
        // The text is all digits by now, yet it can still be too long for an int; ok is then false
        // and the name is refused. "32" is accepted, "33" is not.
        bool ok = false;
        const int camera = number.toInt(&ok);
        if (ok && camera >= 1 && camera <= maxCameras)
            return &row;
    }
    return nullptr;
}

// Rules that depend on the record read it as it stands at the call. During loadSettings that means
// the rows handled so far are filled in and the later ones still have their initial values;
// writeMissingDefaults is passed a record as a whole. The result is not clamped here.
QVariant resolveDefault(const SettingDefinition& row, const SettingsEnvironment& environment, const TSettings& record)
{
    switch (row.rule) {
    case DefaultRule::Fixed:
        return row.fixedDefault;
    case DefaultRule::ExchangeFolder:
        return exchangeFolder(environment);
    case DefaultRule::HyTekScheduleFile:
        // Follows the folder in the record, not the default folder: with the folder "D:/Meet" the
        // result is "D:/Meet/generic.sch". The folder is expected without a slash at its end.
        return record.HyTekExchangeShareName + QStringLiteral("/generic.sch");
    case DefaultRule::HyTekScoreboardFile:
        return record.HyTekExchangeShareName + QStringLiteral("/startlist.slx");
    case DefaultRule::WinGrodanStartList:
        return exchangeFolder(environment) + QStringLiteral("/StartList.txt");
    case DefaultRule::DisplayTime:
        return record.DisplayTime;
    case DefaultRule::MainWindowState:
        // The window rules return whatever the caller put into the environment. A rectangle that
        // was left unset has width and height 0, so the windows' places must be filled in before
        // defaults are resolved.
        return environment.mainWindowState;
    case DefaultRule::MainWindowWidth:
        return environment.mainWindow.width();
    case DefaultRule::MainWindowHeight:
        return environment.mainWindow.height();
    case DefaultRule::ClassFormTop:
        return environment.classForm.top();
    case DefaultRule::ClassFormLeft:
        return environment.classForm.left();
    case DefaultRule::ClassFormWidth:
        return environment.classForm.width();
    case DefaultRule::ClassFormHeight:
        return environment.classForm.height();
    case DefaultRule::FirstLane:
        return record.CountLanesFrom;
    case DefaultRule::LastLane:
        // The last lane is inclusive, hence the minus 1. Eight lanes counted from 1 give 1 to 8;
        // counted from 0 they give 0 to 7.
        return record.CountLanesFrom + record.NumberOfLanes - 1;
    }
    // Each DefaultRule has its case above, so this is reached just for a number outside the enum.
    // A new rule needs its own case, or its rows would quietly get fixedDefault.
    return row.fixedDefault;
}

// std::visit calls the lambda with the member pointer the row holds. Its return type is spelled
// out as QVariant because the branches yield different types and std::visit needs one common type.
// A row outside the record gives an invalid QVariant.
QVariant fieldValue(const SettingDefinition& row, const TSettings& record)
{
    return std::visit(
        [&](auto member) -> QVariant {
            using Member = decltype(member);
            // The tests must be if constexpr: the lambda is compiled once per alternative of
            // FieldPointer, and an expression such as record.*member does not compile for
            // monostate. The bool branch returns 1 or 0 to match the stored form, and the last
            // branch takes int, float and text as they are.
            if constexpr (std::is_same_v<Member, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<Member, std::array<QString, 3> TSettings::*>)
                return (record.*member)[row.listIndex];
            else if constexpr (std::is_same_v<Member, bool TSettings::*>)
                return (record.*member) ? 1 : 0;
            else
                return record.*member;
        },
        row.field);
}

// The counterpart of fieldValue: what that returns for a row can be given back here. The value is
// taken as it comes, without applying the row's range, so clamping has to happen before the call.
// Text that is no number turns into 0 or false, following QVariant's conversions.
void setFieldValue(const SettingDefinition& row, TSettings& record, const QVariant& value)
{
    std::visit(
        [&](auto member) {
            using Member = decltype(member);
            // A row outside the record matches none of the branches and leaves the record
            // unchanged. The chain has no closing else, so a type added to FieldPointer needs its
            // own branch here, or its fields would silently not be set. For a bool any number
            // other than 0 counts as true, so a stored 2 reads as true.
            if constexpr (std::is_same_v<Member, std::array<QString, 3> TSettings::*>)
                (record.*member)[row.listIndex] = value.toString();
            else if constexpr (std::is_same_v<Member, int TSettings::*>)
                record.*member = value.toInt();
            else if constexpr (std::is_same_v<Member, bool TSettings::*>)
                record.*member = value.toInt() != 0;
            else if constexpr (std::is_same_v<Member, float TSettings::*>)
                record.*member = value.toFloat();
            else if constexpr (std::is_same_v<Member, QString TSettings::*>)
                record.*member = value.toString();
        },
        row.field);
}

} // namespace settings

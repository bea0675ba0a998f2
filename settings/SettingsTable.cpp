#include "settings/SettingsTable.h"

#include "foundations/Constants.h"

#include <algorithm>
#include <vector>

namespace settings {
namespace {

using enum SettingKey;
using enum StoredBy;

SettingDefinition intField(const QString& name, int TSettings::*field, int fallback, StoredBy storedBy)
{
    SettingDefinition row;
    row.name = name;
    row.type = SettingType::Integer;
    row.fixedDefault = fallback;
    row.field = field;
    row.storedBy = storedBy;
    return row;
}

SettingDefinition rangedField(const QString& name, int TSettings::*field, int fallback, StoredBy storedBy,
                              int minimum, int maximum)
{
    SettingDefinition row = intField(name, field, fallback, storedBy);
    row.hasRange = true;
    row.minimum = minimum;
    row.maximum = maximum;
    return row;
}

SettingDefinition boolField(const QString& name, bool TSettings::*field, bool fallback, StoredBy storedBy,
                            SettingKey key = Settings)
{
    SettingDefinition row;
    row.name = name;
    row.key = key;
    row.type = SettingType::Bool;
    row.fixedDefault = fallback ? 1 : 0;
    row.field = field;
    row.storedBy = storedBy;
    return row;
}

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

SettingDefinition boolValue(const QString& name, bool fallback, SettingKey key = Settings)
{
    return value(name, key, SettingType::Bool, fallback ? 1 : 0);
}

SettingDefinition textValue(const QString& name, const QString& fallback, SettingKey key = Settings)
{
    return value(name, key, SettingType::Text, fallback);
}

SettingDefinition ruleValue(const QString& name, DefaultRule rule, SettingKey key = Settings)
{
    return value(name, key, SettingType::Integer, 0, rule);
}

SettingDefinition cameraValue(SettingDefinition row)
{
    row.perCamera = true;
    return row;
}

std::vector<SettingDefinition> buildTable()
{
    using T = TSettings;
    std::vector<SettingDefinition> rows = {
        intField(kTimingComPort, &T::TimingComPort, 0, SettingsDialog),
        intField(kTimingComBaudrate, &T::TimingComBaudrate, 38400, SettingsDialog),
        boolField(kSyncTimingWithPC, &T::SyncTimingWithPC, true, SettingsDialog),
        rangedField(kNumberOfLanes, &T::NumberOfLanes, 10, SettingsDialog, 1, 32),
        boolField(kFinishBusOnFirstLane, &T::FinishBusOnFirstLane, false, SettingsDialog),
        boolField(kTurnBusOnFirstLane, &T::TurnBusOnFirstLane, false, SettingsDialog),
        rangedField(kCountLanesFrom, &T::CountLanesFrom, 1, SettingsDialog, 0, 1),
        boolField(kInversCountingDirectionForLanes, &T::InversCountingDirection, false, SettingsDialog),
        rangedField(kPrecisionTouchpads, &T::PrecisionTouchpads, 2, SettingsDialog, 1, 4),
        rangedField(kPrecisionManualButtons, &T::PrecisionManualButtons, 2, SettingsDialog, 1, 4),
        rangedField(kPrecisionStartblock, &T::PrecisionStartblock, 2, SettingsDialog, 1, 4),
        intField(kPrecisionRuntime, &T::PrecisionRuntime, 2, Nobody),
        intField(kMaxBlockOffTime, &T::MaxBlockOffTime, 300, SettingsDialog),
        intField(kBlockTimeForStart, &T::BlockTimeForStart, 100000, SettingsDialog),
        intField(kBlockTimeForFinish, &T::BlockTimeForFinish, 100000, SettingsDialog),
        intField(kLapOverTime, &T::LapOverTime, 100000, SettingsDialog),
        boolField(kMonitorLapTimes, &T::MonitorLapTimes, true, SettingsDialog),
        intField(kMaxDiffTimeBetweenTouchpadsAndManualButtons, &T::MaxDiffTouchpadManual, 3000, SettingsDialog),
        boolField(kMonitorDifferenceTouchpadAndManualButton, &T::MonitorDiffTouchpadManual, true, SettingsDialog),
        rangedField(kDisplayBrightness, &T::DisplayBrightness, 9, SettingsDialog, 0, 9),
        [] {
            SettingDefinition row = value(kPoolLength, Settings, SettingType::Float, kDefaultPoolLength);
            row.field = &T::PoolLength;
            row.storedBy = SettingsDialog;
            return row;
        }(),
        rangedField(kDisplayMode, &T::DisplayMode, 1, SettingsDialog, 0, 6),
        intField(kDisplayTime, &T::DisplayTime, 50000, SettingsDialog),
        rangedField(kDisplayDigits, &T::DisplayDigits, 7, SettingsDialog, 7, 8),
        rangedField(kDisplayReactionTime, &T::DisplayReactionTime, 0, SettingsDialog, 0, 2),
        boolField(kUseOldEventinfo, &T::UseOldEventinfo, true, SettingsDialog),
        intField(kCalypsoComPort, &T::CalypsoComPort, 0, SettingsDialog),
        intField(kCalypsoBaudrate, &T::CalypsoBaudrate, 9600, Nobody),
        intField(kColoradoComPort, &T::ColoradoComPort, 0, SettingsDialog),
        intField(kColoradoBaudrate, &T::ColoradoBaudrate, 9600, Nobody),
        rangedField(kBeepControl, &T::BeepControl, 1, SettingsDialog, 0, 2),
        boolField(kShowTeamPointsOnDisplayBoard, &T::ShowTeamPoints, false, SettingsDialog),
        rangedField(kShowTeamPointsAddress, &T::ShowTeamPointsAddress, 19, SettingsDialog, 0, 25),
        intField(kDelayTimeTouchpads, &T::DelayTimeTouchpads, 20000, SettingsDialog),
        intField(kDelayTimeTouchpadsInversTrigger, &T::DelayTimeTouchpadsInvers, 1500, SettingsDialog),
        intField(kDelayTimeManualButtons, &T::DelayTimeManualButtons, 3000, SettingsDialog),
        intField(kDelayTimeManualButtonsInversTrigger, &T::DelayTimeManualButtonsInvers, 3000, SettingsDialog),
        intField(kDelayTimeStartBlocks, &T::DelayTimeStartBlocks, 1500, SettingsDialog),
        intField(kDelayTimeStartBlocksInversTrigger, &T::DelayTimeStartBlocksInvers, 1500, SettingsDialog),
        intField(kDelayTimeForC0, &T::DelayTimeC0, 5000, SettingsDialog),
        rangedField(kTriggerDirectionTouchpads, &T::TriggerDirectionTouchpads, 2, SettingsDialog, 0, 3),
        rangedField(kTriggerDirectionManualButtons, &T::TriggerDirectionManualButtons, 0, SettingsDialog, 0, 9),
        rangedField(kTriggerDirectionStartBlocks, &T::TriggerDirectionStartBlocks, 3, SettingsDialog, 0, 3),
        intField(kStartSoundLength, &T::StartSoundLength, 2000, SettingsDialog),
        intField(kStartsignalHeadset, &T::StartsignalHeadset, 5000, SettingsDialog),
        intField(kTimingWindowStartBlocks, &T::TimingWindowStartBlocks, 20000, SettingsDialog),
        intField(kDisplayBaudrate, &T::DisplayBaudrate, 2400, SettingsDialog),
        intField(kVideoBaudrate, &T::VideoBaudrate, 19200, SettingsDialog),
        rangedField(kVideoMode, &T::VideoMode, 0, SettingsDialog, 0, 2),
        intField(kVideoDisplayTime, &T::VideoDisplayTime, 50000, SettingsDialog),
        intField(kPrinterBaudrate, &T::PrinterBaudrate, 2400, SettingsDialog),
        rangedField(kPrinterHandshake, &T::PrinterHandshake, 0, SettingsDialog, 0, 1),
        rangedField(kPrinterRacetime, &T::PrinterRacetime, 1, SettingsDialog, 0, 1),
        rangedField(kFrequencyOfStartSignal, &T::FrequencyOfStartSignal, 1800, SettingsDialog, 200, 3000),
        boolField(kEnableSimulator, &T::EnableSimulator, false, SettingsDialog),
        boolField(kEnableStartButton, &T::EnableStartButton, false, SettingsDialog),
        rangedField(kEventInfoAddress, &T::EventInfoAddress, 0, SettingsDialog, 0, 26),
        boolField(kPrintProtocolAfterEndHeat, &T::PrintProtocolAfterEndHeat, false, SettingsDialog),
        boolField(kUseK7ForPrintResult, &T::UseK7ForPrintResult, false, SettingsDialog),
        intField(kChannelErrorTime, &T::ChannelErrorTime, 300000, SettingsDialog),
        intField(kDebugFilterLifeTicker, &T::DebugFilterLifeTicker, 1, Nobody),
        boolField(kBeepIfTimeReceived, &T::BeepIfTimeReceived, false, Nobody),
        boolField(kBeepIfTaktorIsNotConnected, &T::BeepIfTaktorNotConnected, true, Nobody),
        boolField(kBeepOnTouchesWarning, &T::BeepOnTouchesWarning, true, Nobody),
        boolField(kBeepOnDifftimeWarning, &T::BeepOnDifftimeWarning, true, Nobody),
        boolField(kWarnOnTooManyLanesInPool, &T::WarnOnTooManyLanesInPool, false, Nobody),
        boolField(kUseSBACommand, &T::UseSBACommand, false, Nobody),
        boolField(kIncreaseTouchesOnManualButton, &T::IncreaseTouchesOnManualButton, false, Nobody),
        boolField(kTimeInSecondsMode, &T::TimeInSecondsMode, false, Nobody),
        boolField(kEndHeatAutomatic, &T::EndHeatAutomatic, false, Nobody),
        boolField(kJumpToNextHeatAfterEndHeatAutomatic, &T::JumpToNextHeatAfterEndHeat, false, Nobody),
        intField(kNumberOfHeatsAheadForAssemblyArea, &T::NumberOfHeatsAhead, 1, Nobody),
        boolField(kNewLanesEnabledByDefault, &T::NewLanesEnabledByDefault, true, Nobody),
        intField(kTimeToWaitForLaneOrientedLayoutAfterStart, &T::TimeToWaitForLaneLayout, 0, Nobody),
        textField(kSplashExchangeDirectory, Files, &T::SplashExchangeDirectory, DefaultRule::ExchangeFolder,
                  NetworkDialog),
        boolField(kAutomaticImportFromSplash, &T::AutomaticImportFromSplash, true, NetworkDialog),
        boolField(kSplashExchangeEnabled, &T::SplashExchangeEnabled, false, NetworkDialog),
        boolField(kSplashSendStatusAutomatic, &T::SplashSendStatusAutomatic, true, NetworkDialog),
        boolField(kSplashAskForAllNamesAfterImportAutomatic, &T::SplashAskForAllNames, false, NetworkDialog),
        boolField(kAutomaticImportFromEuroconsult, &T::AutomaticImportFromEuroconsult, true, MemoryOnly),
        boolField(kEuroconsultExchangeEnabled, &T::EuroconsultExchangeEnabled, false, MemoryOnly),
        boolField(kEuroconsultSendStatusAutomatic, &T::EuroconsultSendStatusAutomatic, true, MemoryOnly),
        intField(kEuroconsultUDPReceivePort, &T::EuroconsultUDPReceivePort, 4460, MemoryOnly),
        intField(kEuroconsultUDPSendPort, &T::EuroconsultUDPSendPort, 4461, MemoryOnly),
        [] {
            SettingDefinition row = textField(kEuroconsultManualIP, Settings, &T::EuroconsultManualIP,
                                              DefaultRule::Fixed, Nobody);
            row.fixedDefault = kDefaultEuroconsultIP;
            return row;
        }(),
        boolField(kSendResultIfHeatIsFinished, &T::SendResultIfHeatFinished, true, Nobody),
        boolField(kSendStatusToDisplayBoard, &T::SendStatusToDisplayBoard, true, Nobody),
        boolField(kHyTekAutoImport, &T::HyTekAutoImport, false, NetworkDialog, Files),
        boolField(kHyTekAutoResult, &T::HyTekAutoResult, false, NetworkDialog, Files),
        [] {
            SettingDefinition row = rangedField(kHyTekTimesFormat, &T::HyTekTimesFormat, 0, NetworkDialog, 0, 1);
            row.key = Files;
            return row;
        }(),
        textField(kHyTekExchangeShareName, Files, &T::HyTekExchangeShareName, DefaultRule::ExchangeFolder,
                  NetworkDialog),
        textField(kHyTekScheduleFile, Files, &T::HyTekScheduleFile, DefaultRule::HyTekScheduleFile, NetworkDialog),
        textField(kHyTekScoreboardFile, Files, &T::HyTekScoreboardFile, DefaultRule::HyTekScoreboardFile,
                  NetworkDialog),
        boolField(kShowRankingAfterHeatIsFinished, &T::ShowRankingAfterHeatFinished, false, SettingsDialog),
        boolField(kShowPrintingDialog, &T::ShowPrintingDialog, true, Nobody),
        boolField(kSetQuibBibFromEventAndHeat, &T::SetQuibBibFromEventAndHeat, true, Nobody),
        boolField(kTakeManualAutomatic, &T::TakeManualAutomatic, false, SettingsDialog),
        rangedField(kTakeManualAutomaticTime, &T::TakeManualAutomaticTime, 500, SettingsDialog, 1, 9999),
        recordListField(kRecordList0, 0),
        recordListField(kRecordList1, 1),
        recordListField(kRecordList2, 2),
        boolField(kShowNewRecord, &T::ShowNewRecord, true, SettingsDialog),

        // The settings key's values outside the record.
        [] {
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
        boolValue(kFotrakRecordingEnabled, true, Cameras),
        boolValue(kFotrakRecordingOnlyOnLastTouch, false, Cameras),
        cameraValue(textValue(kFotrakPCHostPrefix, kDefaultCameraHost, Cameras)),
        cameraValue(intValue(kFotrakPCPortPrefix, 8888, Cameras)),
        cameraValue(intValue(kFotrakPCConnectTimeoutPrefix, 500, Cameras)),
        cameraValue(boolValue(kFotrakPCAutoReconnectPrefix, false, Cameras)),
        cameraValue(boolValue(kFotrakMainSidePrefix, true, Cameras)),
        cameraValue(ruleValue(kFotrakFromLanePrefix, DefaultRule::FirstLane, Cameras)),
        cameraValue(ruleValue(kFotrakToLanePrefix, DefaultRule::LastLane, Cameras)),

        // The files key's values outside the record.
        textValue(kUsedDatabase, QString(), Files),
        textValue(kSplashExchangeShareName, kDefaultShareName, Files),
        value(kWinGrodanLastExchangeFile, Files, SettingType::Text, QString(), DefaultRule::WinGrodanStartList),
    };
    return rows;
}

const std::vector<SettingDefinition>& table()
{
    static const std::vector<SettingDefinition> rows = buildTable();
    return rows;
}

QString exchangeFolder(const SettingsEnvironment& environment)
{
    return environment.documentsDir + QStringLiteral("/Tarvelon/Exchange");
}

} // namespace

QString keyPath(SettingKey key)
{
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

int SettingDefinition::clamp(int value) const
{
    return hasRange ? std::clamp(value, minimum, maximum) : value;
}

std::span<const SettingDefinition> settingsTable()
{
    return table();
}

const SettingDefinition* findSetting(const QString& name)
{
    for (const SettingDefinition& row : table()) {
        if (!row.perCamera) {
            if (row.name == name)
                return &row;
            continue;
        }
        if (!name.startsWith(row.name))
            continue;
        const QStringView number = QStringView(name).mid(row.name.size());
        // Only the plain decimal form names a camera: no sign, blank or leading zero.
        if (number.isEmpty() || number.front() == u'0')
            continue;
        if (!std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            continue;
        bool ok = false;
        const int camera = number.toInt(&ok);
        if (ok && camera >= 1 && camera <= maxCameras)
            return &row;
    }
    return nullptr;
}

QVariant resolveDefault(const SettingDefinition& row, const SettingsEnvironment& environment, const TSettings& record)
{
    switch (row.rule) {
    case DefaultRule::Fixed:
        return row.fixedDefault;
    case DefaultRule::ExchangeFolder:
        return exchangeFolder(environment);
    case DefaultRule::HyTekScheduleFile:
        return record.HyTekExchangeShareName + QStringLiteral("/generic.sch");
    case DefaultRule::HyTekScoreboardFile:
        return record.HyTekExchangeShareName + QStringLiteral("/startlist.slx");
    case DefaultRule::WinGrodanStartList:
        return exchangeFolder(environment) + QStringLiteral("/StartList.txt");
    case DefaultRule::DisplayTime:
        return record.DisplayTime;
    case DefaultRule::MainWindowState:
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
        return record.CountLanesFrom + record.NumberOfLanes - 1;
    }
    return row.fixedDefault;
}

QVariant fieldValue(const SettingDefinition& row, const TSettings& record)
{
    return std::visit(
        [&](auto member) -> QVariant {
            using Member = decltype(member);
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

void setFieldValue(const SettingDefinition& row, TSettings& record, const QVariant& value)
{
    std::visit(
        [&](auto member) {
            using Member = decltype(member);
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

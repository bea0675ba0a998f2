#include "settings/SettingsTable.h"

#include <algorithm>
#include <vector>

namespace settings {
namespace {

// Value names of the settings store.
const QString kTimingComPort = QStringLiteral("Timing Com Port");
const QString kTimingComBaudrate = QStringLiteral("Timing Com Baudrate");
const QString kTimingComHardwareHandshake = QStringLiteral("Timing Com Hardware Handshake");
const QString kVideoComPort = QStringLiteral("Video Com Port");
const QString kSyncTimingWithPC = QStringLiteral("Sync timing with PC");
const QString kNumberOfLanes = QStringLiteral("Number of Lanes");
const QString kFinishBusOnFirstLane = QStringLiteral("Finish bus on first lane");
const QString kTurnBusOnFirstLane = QStringLiteral("Turn bus on first lane");
const QString kCountLanesFrom = QStringLiteral("Count Lanes from");
const QString kInversCountingDirection = QStringLiteral("Invers counting direction for lanes");
const QString kPrecisionTouchpads = QStringLiteral("Precision Touchpads");
const QString kPrecisionManualButtons = QStringLiteral("Precision Manual Buttons");
const QString kPrecisionStartblock = QStringLiteral("Precision Startblock");
const QString kPrecisionRuntime = QStringLiteral("Precision Runtime");
const QString kMaxBlockOffTime = QStringLiteral("Max Block off time");
const QString kBlockTimeForStart = QStringLiteral("Block time for start");
const QString kBlockTimeForFinish = QStringLiteral("Block time for finish");
const QString kLapOverTime = QStringLiteral("Lap over time");
const QString kMaxDiffTouchpadManual = QStringLiteral("Max diff Time between Touchpads and Manual Buttons");
const QString kMonitorLapTimes = QStringLiteral("Monitor Lap Times");
const QString kMonitorDiffTouchpadManual = QStringLiteral("Monitor difference Touchpad and Manual Button");
const QString kDisplayBrightness = QStringLiteral("Display brightness");
const QString kPoolLength = QStringLiteral("Pool Length");
const QString kUseOldEventinfo = QStringLiteral("Use old eventinfo");
const QString kCalypsoComPort = QStringLiteral("Calypso Com Port");
const QString kCalypsoBaudrate = QStringLiteral("Calypso Baudrate");
const QString kColoradoComPort = QStringLiteral("Colorado Com Port");
const QString kColoradoBaudrate = QStringLiteral("Colorado Baudrate");
const QString kBeepControl = QStringLiteral("Beep Control");
const QString kShowTeamPoints = QStringLiteral("Show team points on display board");
const QString kShowTeamPointsAddress = QStringLiteral("Show team points Address");
const QString kDelayTimeTouchpads = QStringLiteral("Delay Time Touchpads");
const QString kDelayTimeTouchpadsInvers = QStringLiteral("Delay Time Touchpads invers trigger");
const QString kDelayTimeManualButtons = QStringLiteral("Delay Time manual buttons");
const QString kDelayTimeManualButtonsInvers = QStringLiteral("Delay Time manual buttons invers trigger");
const QString kDelayTimeStartBlocks = QStringLiteral("Delay Time start blocks");
const QString kDelayTimeStartBlocksInvers = QStringLiteral("Delay Time start blocks invers trigger");
const QString kDelayTimeC0 = QStringLiteral("Delay Time for C0");
const QString kTriggerDirectionTouchpads = QStringLiteral("Trigger direction Touchpads");
const QString kTriggerDirectionManualButtons = QStringLiteral("Trigger direction manual buttons");
const QString kTriggerDirectionStartBlocks = QStringLiteral("Trigger direction start blocks");
const QString kChannelErrorTime = QStringLiteral("Channel error time");
const QString kStartSoundLength = QStringLiteral("Start sound length");
const QString kStartsignalHeadset = QStringLiteral("Startsignal headset");
const QString kTimingWindowStartBlocks = QStringLiteral("Timing window start blocks");
const QString kDisplayBaudrate = QStringLiteral("Display baudrate");
const QString kDisplayMode = QStringLiteral("Display mode");
const QString kDisplayTime = QStringLiteral("Display time");
const QString kDisplayDigits = QStringLiteral("Display digits");
const QString kDisplayReactionTime = QStringLiteral("Display reaction time");
const QString kVideoBaudrate = QStringLiteral("Video baudrate");
const QString kVideoMode = QStringLiteral("Video mode");
const QString kVideoDisplayTime = QStringLiteral("Video display time");
const QString kPrinterBaudrate = QStringLiteral("Printer baudrate");
const QString kPrinterHandshake = QStringLiteral("Printer handshake");
const QString kPrinterRacetime = QStringLiteral("Printer racetime");
const QString kPrintProtocolAfterEndHeat = QStringLiteral("print protocol after end heat");
const QString kUseK7ForPrintResult = QStringLiteral("Use K7 for print result");
const QString kDebugFilterLifeTicker = QStringLiteral("Debug filter life ticker");
const QString kBeepIfTimeReceived = QStringLiteral("Beep if Time received");
const QString kBeepIfTaktorNotConnected = QStringLiteral("Beep if Taktor is not connected");
const QString kBeepOnTouchesWarning = QStringLiteral("Beep on Touches Warning");
const QString kBeepOnDifftimeWarning = QStringLiteral("Beep on Difftime Warning");
const QString kFrequencyOfStartSignal = QStringLiteral("Frequency of start signal");
const QString kWarnOnTooManyLanesInPool = QStringLiteral("Warn on too many lanes in pool");
const QString kUseSBACommand = QStringLiteral("Use SBA Command");
const QString kIncreaseTouchesOnManualButton = QStringLiteral("Increase Touches on manual button");
const QString kTimeInSecondsMode = QStringLiteral("Time in Seconds mode");
const QString kEndHeatAutomatic = QStringLiteral("End Heat automatic");
const QString kJumpToNextHeat = QStringLiteral("Jump to next heat after end heat automatic");
const QString kEnableAdvancedEdit = QStringLiteral("Enable advanced edit");
const QString kNumberOfHeatsAhead = QStringLiteral("Number of Heats ahead for assembly area");
const QString kNewLanesEnabledByDefault = QStringLiteral("New Lanes enabled by default");
const QString kTimeToWaitForLaneLayout = QStringLiteral("Time to wait for lane oriented layout after start");
const QString kSplashExchangeDirectory = QStringLiteral("Splash Exchange Directory");
const QString kSplashExchangeShareName = QStringLiteral("Splash Exchange Share Name");
const QString kAutomaticImportFromSplash = QStringLiteral("Automatic import from Splash");
const QString kSplashExchangeEnabled = QStringLiteral("Splash Exchange Enabled");
const QString kSplashSendStatusAutomatic = QStringLiteral("Splash send Status Automatic");
const QString kSplashAskForAllNames = QStringLiteral("Splash ask for all Names after import automatic");
const QString kAutomaticImportFromEuroconsult = QStringLiteral("Automatic import from Euroconsult");
const QString kEuroconsultExchangeEnabled = QStringLiteral("Euroconsult Exchange Enabled");
const QString kEuroconsultSendStatusAutomatic = QStringLiteral("Euroconsult send Status Automatic");
const QString kEuroconsultUDPReceivePort = QStringLiteral("Euroconsult UDP Receive Port");
const QString kEuroconsultUDPSendPort = QStringLiteral("Euroconsult UDP Send Port");
const QString kEuroconsultAutomaticIP = QStringLiteral("Euroconsult automatic IP");
const QString kEuroconsultManualIP = QStringLiteral("Euroconsult manual IP");
const QString kWinGrodanLastExchangeFile = QStringLiteral("WinGrodan last Exchange File");
const QString kHyTekExchangeShareName = QStringLiteral("Hy-Tek Exchange Share Name");
const QString kHyTekScheduleFile = QStringLiteral("Hy-Tek schedule file");
const QString kHyTekScoreboardFile = QStringLiteral("Hy-Tek scoreboard file");
const QString kHyTekAutoImport = QStringLiteral("Hy-Tek auto import");
const QString kHyTekAutoResult = QStringLiteral("Hy-Tek auto result");
const QString kHyTekTimesFormat = QStringLiteral("Hy-Tek times format");
const QString kAvoidLumarDaytime = QStringLiteral("Avoid Lumar Daytime on race stopped");
const QString kShowRankingAfterHeat = QStringLiteral("Show ranking after heat is finished");
const QString kSendResultIfHeatFinished = QStringLiteral("Send result if heat is finished");
const QString kSendStatusToDisplayBoard = QStringLiteral("Send status to display board");
const QString kHintShortPause = QStringLiteral("Hint short pause");
const QString kHintPause = QStringLiteral("Hint pause");
const QString kHintHidePause = QStringLiteral("Hint hide pause");
const QString kRuntimeInterval = QStringLiteral("Runtime interval");
const QString kUsedDatabase = QStringLiteral("Used Database");
const QString kLastMeetID = QStringLiteral("Last Meet ID");
const QString kLastSessionID = QStringLiteral("Last Session ID");
const QString kLastEventID = QStringLiteral("Last Event ID");
const QString kLastHeatID = QStringLiteral("Last Heat ID");
const QString kControlWindowTop = QStringLiteral("Control Window Top");
const QString kControlWindowLeft = QStringLiteral("Control Window Left");
const QString kControlWindowWidth = QStringLiteral("Control Window Width");
const QString kControlWindowHeight = QStringLiteral("Control Window Height");
const QString kControlWindowState = QStringLiteral("Control Window State");
const QString kEnableSimulator = QStringLiteral("Enable Simulator");
const QString kEnableStartButton = QStringLiteral("Enable Start Button");
const QString kUseSkorvid = QStringLiteral("Use Skorvid");
const QString kSkorvidBroadcast = QStringLiteral("Skorvid Broadcast");
const QString kSkorvidIP = QStringLiteral("Skorvid IP");
const QString kSkorvidPort = QStringLiteral("Skorvid Port");
const QString kSkorvidDelayReactionTime = QStringLiteral("Skorvid Delay time for Reaction Time");
const QString kSkorvidDelayLaneTime = QStringLiteral("Skorvid Delay time for Lane Time");
const QString kFotrakRecordingEnabled = QStringLiteral("Fotrak reocding enabled");
const QString kFotrakRecordingOnlyLastTouch = QStringLiteral("Fotrak reocding only on last touch");
const QString kFotrakPCHost = QStringLiteral("Fotrak PC Host ");
const QString kFotrakPCPort = QStringLiteral("Fotrak PC Port ");
const QString kFotrakPCConnectTimeout = QStringLiteral("Fotrak PC Connect Timeout ");
const QString kFotrakPCAutoReConnect = QStringLiteral("Fotrak PC Auto Re-Connect ");
const QString kFotrakMainSide = QStringLiteral("Fotrak Main Side ");
const QString kFotrakFromLane = QStringLiteral("Fotrak from Lane ");
const QString kFotrakToLane = QStringLiteral("Fotrak to Lane ");
const QString kEventInfoAddress = QStringLiteral("Event Info Address");
const QString kClassFormWindowVisible = QStringLiteral("Class Form Window Visible");
const QString kShowPrintingDialog = QStringLiteral("Show printing dialog");
const QString kSetQuibBib = QStringLiteral("Set Quib bib from event and heat");
const QString kTakeManualAutomatic = QStringLiteral("Take manual automatic");
const QString kTakeManualAutomaticTime = QStringLiteral("Take manual automatic time");
const QString kRecordList0 = QStringLiteral("Record List 0");
const QString kRecordList1 = QStringLiteral("Record List 1");
const QString kRecordList2 = QStringLiteral("Record List 2");
const QString kShowNewRecord = QStringLiteral("Show new record");
const QString kLumarIntermissionText = QStringLiteral("Lumar Text for Intermission Control");
const QString kShowOnlyFirst3 = QStringLiteral("Show only first 3 at ranking");
const QString kClassFormWindowTop = QStringLiteral("Class Form Window Top");
const QString kClassFormWindowLeft = QStringLiteral("Class Form Window Left");
const QString kClassFormWindowWidth = QStringLiteral("Class Form Window Width");
const QString kClassFormWindowHeight = QStringLiteral("Class Form Window Height");
const QString kClassFormFontBold = QStringLiteral("Class Form Font bold");
const QString kClassFormFontName = QStringLiteral("Class Form Font name");

// Keys and the defaults that the shared constants define.
const QString kSettingsKey = QStringLiteral("Software\\Orsk-Timing\\Tarvelon\\Settings");
const QString kCamerasKey = QStringLiteral("Software\\Orsk-Timing\\Tarvelon\\Settings\\Fotrak");
const QString kFilesKey = QStringLiteral("Software\\Orsk-Timing\\Tarvelon\\Files");
const QString kLoopbackAddress = QStringLiteral("127.0.0.1");
const QString kDefaultShareName = QStringLiteral("Tarvelon");
const QString kDefaultIntermissionTexts = QStringLiteral(" V:OR.U \n R:ud.uv\n A:SC.S ");
constexpr float kDefaultPoolLength = 50.0f;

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
        boolField(kInversCountingDirection, &T::InversCountingDirection, false, SettingsDialog),
        rangedField(kPrecisionTouchpads, &T::PrecisionTouchpads, 2, SettingsDialog, 1, 4),
        rangedField(kPrecisionManualButtons, &T::PrecisionManualButtons, 2, SettingsDialog, 1, 4),
        rangedField(kPrecisionStartblock, &T::PrecisionStartblock, 2, SettingsDialog, 1, 4),
        intField(kPrecisionRuntime, &T::PrecisionRuntime, 2, Nobody),
        intField(kMaxBlockOffTime, &T::MaxBlockOffTime, 300, SettingsDialog),
        intField(kBlockTimeForStart, &T::BlockTimeForStart, 100000, SettingsDialog),
        intField(kBlockTimeForFinish, &T::BlockTimeForFinish, 100000, SettingsDialog),
        intField(kLapOverTime, &T::LapOverTime, 100000, SettingsDialog),
        boolField(kMonitorLapTimes, &T::MonitorLapTimes, true, SettingsDialog),
        intField(kMaxDiffTouchpadManual, &T::MaxDiffTouchpadManual, 3000, SettingsDialog),
        boolField(kMonitorDiffTouchpadManual, &T::MonitorDiffTouchpadManual, true, SettingsDialog),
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
        boolField(kShowTeamPoints, &T::ShowTeamPoints, false, SettingsDialog),
        rangedField(kShowTeamPointsAddress, &T::ShowTeamPointsAddress, 19, SettingsDialog, 0, 25),
        intField(kDelayTimeTouchpads, &T::DelayTimeTouchpads, 20000, SettingsDialog),
        intField(kDelayTimeTouchpadsInvers, &T::DelayTimeTouchpadsInvers, 1500, SettingsDialog),
        intField(kDelayTimeManualButtons, &T::DelayTimeManualButtons, 3000, SettingsDialog),
        intField(kDelayTimeManualButtonsInvers, &T::DelayTimeManualButtonsInvers, 3000, SettingsDialog),
        intField(kDelayTimeStartBlocks, &T::DelayTimeStartBlocks, 1500, SettingsDialog),
        intField(kDelayTimeStartBlocksInvers, &T::DelayTimeStartBlocksInvers, 1500, SettingsDialog),
        intField(kDelayTimeC0, &T::DelayTimeC0, 5000, SettingsDialog),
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
        boolField(kBeepIfTaktorNotConnected, &T::BeepIfTaktorNotConnected, true, Nobody),
        boolField(kBeepOnTouchesWarning, &T::BeepOnTouchesWarning, true, Nobody),
        boolField(kBeepOnDifftimeWarning, &T::BeepOnDifftimeWarning, true, Nobody),
        boolField(kWarnOnTooManyLanesInPool, &T::WarnOnTooManyLanesInPool, false, Nobody),
        boolField(kUseSBACommand, &T::UseSBACommand, false, Nobody),
        boolField(kIncreaseTouchesOnManualButton, &T::IncreaseTouchesOnManualButton, false, Nobody),
        boolField(kTimeInSecondsMode, &T::TimeInSecondsMode, false, Nobody),
        boolField(kEndHeatAutomatic, &T::EndHeatAutomatic, false, Nobody),
        boolField(kJumpToNextHeat, &T::JumpToNextHeatAfterEndHeat, false, Nobody),
        intField(kNumberOfHeatsAhead, &T::NumberOfHeatsAhead, 1, Nobody),
        boolField(kNewLanesEnabledByDefault, &T::NewLanesEnabledByDefault, true, Nobody),
        intField(kTimeToWaitForLaneLayout, &T::TimeToWaitForLaneLayout, 0, Nobody),
        textField(kSplashExchangeDirectory, Files, &T::SplashExchangeDirectory, DefaultRule::ExchangeFolder,
                  NetworkDialog),
        boolField(kAutomaticImportFromSplash, &T::AutomaticImportFromSplash, true, NetworkDialog),
        boolField(kSplashExchangeEnabled, &T::SplashExchangeEnabled, false, NetworkDialog),
        boolField(kSplashSendStatusAutomatic, &T::SplashSendStatusAutomatic, true, NetworkDialog),
        boolField(kSplashAskForAllNames, &T::SplashAskForAllNames, false, NetworkDialog),
        boolField(kAutomaticImportFromEuroconsult, &T::AutomaticImportFromEuroconsult, true, MemoryOnly),
        boolField(kEuroconsultExchangeEnabled, &T::EuroconsultExchangeEnabled, false, MemoryOnly),
        boolField(kEuroconsultSendStatusAutomatic, &T::EuroconsultSendStatusAutomatic, true, MemoryOnly),
        intField(kEuroconsultUDPReceivePort, &T::EuroconsultUDPReceivePort, 4460, MemoryOnly),
        intField(kEuroconsultUDPSendPort, &T::EuroconsultUDPSendPort, 4461, MemoryOnly),
        [] {
            SettingDefinition row = textField(kEuroconsultManualIP, Settings, &T::EuroconsultManualIP,
                                              DefaultRule::Fixed, Nobody);
            row.fixedDefault = kLoopbackAddress;
            return row;
        }(),
        boolField(kSendResultIfHeatFinished, &T::SendResultIfHeatFinished, true, Nobody),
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
        boolField(kShowRankingAfterHeat, &T::ShowRankingAfterHeatFinished, false, SettingsDialog),
        boolField(kShowPrintingDialog, &T::ShowPrintingDialog, true, Nobody),
        boolField(kSetQuibBib, &T::SetQuibBibFromEventAndHeat, true, Nobody),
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
        boolValue(kAvoidLumarDaytime, false),
        boolValue(kEnableAdvancedEdit, false),
        boolValue(kUseSkorvid, true),
        boolValue(kSkorvidBroadcast, true),
        textValue(kSkorvidIP, kLoopbackAddress),
        intValue(kSkorvidPort, 26),
        ruleValue(kSkorvidDelayReactionTime, DefaultRule::DisplayTime),
        ruleValue(kSkorvidDelayLaneTime, DefaultRule::DisplayTime),
        boolValue(kEuroconsultAutomaticIP, true),
        boolValue(QStringLiteral("VEXL 26x8 enabled"), false),
        textValue(QStringLiteral("VEXL 26x8 IP"), kLoopbackAddress),
        intValue(QStringLiteral("VEXL 26x8 Racemode"), 2),
        boolValue(QStringLiteral("VEXL 26x5 enabled"), false),
        textValue(QStringLiteral("VEXL 26x5 IP"), kLoopbackAddress),
        intValue(QStringLiteral("VEXL 26x5 Racemode"), 2),
        boolValue(QStringLiteral("VEXL 26x5 ShowNation"), true),
        boolValue(QStringLiteral("VEXL 16x2 enabled"), false),
        textValue(QStringLiteral("VEXL 16x2 IP"), kLoopbackAddress),
        intValue(QStringLiteral("VEXL 16x2 Racemode"), 2),
        boolValue(QStringLiteral("VEXL 21x2 enabled"), false),
        textValue(QStringLiteral("VEXL 21x2 IP"), kLoopbackAddress),
        intValue(QStringLiteral("VEXL 21x2 Racemode"), 2),
        boolValue(QStringLiteral("VEXL 26x2 enabled"), false),
        textValue(QStringLiteral("VEXL 26x2 IP"), kLoopbackAddress),
        intValue(QStringLiteral("VEXL 26x2 Racemode"), 2),
        boolValue(kClassFormWindowVisible, false),
        ruleValue(kClassFormWindowTop, DefaultRule::ClassFormTop),
        ruleValue(kClassFormWindowLeft, DefaultRule::ClassFormLeft),
        ruleValue(kClassFormWindowWidth, DefaultRule::ClassFormWidth),
        ruleValue(kClassFormWindowHeight, DefaultRule::ClassFormHeight),
        boolValue(kClassFormFontBold, false),
        textValue(kClassFormFontName, QStringLiteral("LcdD")),
        textValue(kLumarIntermissionText, kDefaultIntermissionTexts),
        intValue(kShowOnlyFirst3, 3),

        // The camera list.
        boolValue(kFotrakRecordingEnabled, true, Cameras),
        boolValue(kFotrakRecordingOnlyLastTouch, false, Cameras),
        cameraValue(textValue(kFotrakPCHost, kLoopbackAddress, Cameras)),
        cameraValue(intValue(kFotrakPCPort, 8888, Cameras)),
        cameraValue(intValue(kFotrakPCConnectTimeout, 500, Cameras)),
        cameraValue(boolValue(kFotrakPCAutoReConnect, false, Cameras)),
        cameraValue(boolValue(kFotrakMainSide, true, Cameras)),
        cameraValue(ruleValue(kFotrakFromLane, DefaultRule::FirstLane, Cameras)),
        cameraValue(ruleValue(kFotrakToLane, DefaultRule::LastLane, Cameras)),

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

namespace names {
const QString EuroconsultAutomaticIP = kEuroconsultAutomaticIP;
const QString FotrakRecordingEnabled = kFotrakRecordingEnabled;
const QString FotrakRecordingOnlyLastTouch = kFotrakRecordingOnlyLastTouch;
const QString FotrakPCHost = kFotrakPCHost;
const QString FotrakPCPort = kFotrakPCPort;
const QString FotrakPCConnectTimeout = kFotrakPCConnectTimeout;
const QString FotrakPCAutoReConnect = kFotrakPCAutoReConnect;
const QString FotrakMainSide = kFotrakMainSide;
const QString FotrakFromLane = kFotrakFromLane;
const QString FotrakToLane = kFotrakToLane;
} // namespace names

QString keyPath(SettingKey key)
{
    switch (key) {
    case Settings:
        return kSettingsKey;
    case Cameras:
        return kCamerasKey;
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

QString cameraValueName(const QString& prefix, int camera)
{
    return prefix + QString::number(camera);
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

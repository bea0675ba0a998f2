#pragma once

#include "foundations/Constants.h"

#include <QString>

#include <array>

// The program's configuration of the timing console, the lane panels, the
// boards, the printers and the meet-manager exchange. The main window owns one
// instance; the settings dialogs work on copies. Times are counts of 1/10000 s
// unless a field says otherwise. Each field mirrors the settings value of the
// same meaning (see SettingsTable for names, keys and ranges); a field's initial
// value here is that value's default.
struct TSettings {
    int TimingComPort = 0;                  // 0 = automatic search
    int TimingComBaudrate = 38400;
    bool SyncTimingWithPC = true;
    int NumberOfLanes = 10;                 // 1 to 32
    bool FinishBusOnFirstLane = false;
    bool TurnBusOnFirstLane = false;
    int CountLanesFrom = 1;                 // 0 or 1
    bool InversCountingDirection = false;
    int PrecisionTouchpads = 2;             // 1 to 4 decimals
    int PrecisionManualButtons = 2;         // 1 to 4
    int PrecisionStartblock = 2;            // 1 to 4
    int PrecisionRuntime = 2;
    int MaxBlockOffTime = 300;
    int BlockTimeForStart = 100000;
    int BlockTimeForFinish = 100000;
    int LapOverTime = 100000;
    bool MonitorLapTimes = true;
    int MaxDiffTouchpadManual = 3000;
    bool MonitorDiffTouchpadManual = true;
    int DisplayBrightness = 9;              // 0 to 9
    float PoolLength = kDefaultPoolLength;
    int DisplayMode = 1;                    // 0 to 6
    int DisplayTime = 50000;
    int DisplayDigits = 7;                  // 7 or 8
    int DisplayReactionTime = 0;            // 0 to 2
    bool UseOldEventinfo = true;
    int CalypsoComPort = 0;                 // 0 = none
    int CalypsoBaudrate = 9600;
    int ColoradoComPort = 0;                // 0 = none
    int ColoradoBaudrate = 9600;
    int BeepControl = 1;                    // 0 off, 1 valid impulses only, 2 on
    bool ShowTeamPoints = false;
    int ShowTeamPointsAddress = 19;         // 0 to 25, board letters A to Z
    int DelayTimeTouchpads = 20000;
    int DelayTimeTouchpadsInvers = 1500;
    int DelayTimeManualButtons = 3000;
    int DelayTimeManualButtonsInvers = 3000;
    int DelayTimeStartBlocks = 1500;
    int DelayTimeStartBlocksInvers = 1500;
    int DelayTimeC0 = 5000;
    int TriggerDirectionTouchpads = 2;      // 0 to 3
    int TriggerDirectionManualButtons = 0;  // 0 to 9
    int TriggerDirectionStartBlocks = 3;    // 0 to 3
    int StartSoundLength = 2000;
    int StartsignalHeadset = 5000;
    int TimingWindowStartBlocks = 20000;
    int DisplayBaudrate = 2400;
    int VideoBaudrate = 19200;
    int VideoMode = 0;                      // 0 to 2
    int VideoDisplayTime = 50000;
    int PrinterBaudrate = 2400;
    int PrinterHandshake = 0;               // 0 or 1
    int PrinterRacetime = 1;                // 0 day times, 1 run times
    int FrequencyOfStartSignal = 1800;      // Hz, 200 to 3000
    bool EnableSimulator = false;
    bool EnableStartButton = false;
    int EventInfoAddress = 0;               // 0 to 26
    bool PrintProtocolAfterEndHeat = false;
    bool UseK7ForPrintResult = false;
    int ChannelErrorTime = 300000;
    int DebugFilterLifeTicker = 1;
    bool BeepIfTimeReceived = false;
    bool BeepIfTaktorNotConnected = true;
    bool BeepOnTouchesWarning = true;
    bool BeepOnDifftimeWarning = true;
    bool WarnOnTooManyLanesInPool = false;
    bool UseSBACommand = false;
    bool IncreaseTouchesOnManualButton = false;
    bool TimeInSecondsMode = false;
    bool EndHeatAutomatic = false;
    bool JumpToNextHeatAfterEndHeat = false;
    int NumberOfHeatsAhead = 1;
    bool NewLanesEnabledByDefault = true;
    int TimeToWaitForLaneLayout = 0;        // ms
    QString SplashExchangeDirectory;
    bool AutomaticImportFromSplash = true;
    bool SplashExchangeEnabled = false;
    bool SplashSendStatusAutomatic = true;
    bool SplashAskForAllNames = false;
    bool AutomaticImportFromEuroconsult = true;
    bool EuroconsultExchangeEnabled = false;
    bool EuroconsultSendStatusAutomatic = true;
    int EuroconsultUDPReceivePort = 4460;
    int EuroconsultUDPSendPort = 4461;
    QString EuroconsultManualIP = kDefaultEuroconsultIP;
    bool SendResultIfHeatFinished = true;
    bool SendStatusToDisplayBoard = true;
    bool HyTekAutoImport = false;
    bool HyTekAutoResult = false;
    int HyTekTimesFormat = 0;               // 0 or 1
    QString HyTekExchangeShareName;
    QString HyTekScheduleFile;
    QString HyTekScoreboardFile;
    bool ShowRankingAfterHeatFinished = false;
    bool ShowPrintingDialog = true;
    bool SetQuibBibFromEventAndHeat = true;
    bool TakeManualAutomatic = false;
    int TakeManualAutomaticTime = 500;      // ms, 1 to 9999
    std::array<QString, 3> RecordList;
    bool ShowNewRecord = true;

    bool operator==(const TSettings&) const = default;
};

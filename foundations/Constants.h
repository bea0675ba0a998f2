#pragma once

#include <QByteArray>
#include <QString>

// The names every unit shares: settings keys and value names, the defaults the
// table itself fixes and the Splash exchange file names. A value name, key path
// or exchange file name is spelled here and nowhere else (console lines are
// built by timing/ConsoleCommands); misspellings inside the texts are what the
// settings files and peers already hold and must stay.

// Console firmware build that counts as current even when its version number
// is below 8 (compared with the first 7 characters of the console's version).
inline const QByteArray kConsoleFirmwareTag = QByteArrayLiteral("07A1_TE");

// Settings keys (per user).
// The program's own key, everything below it included.
inline const QString kProgramKey = QStringLiteral("Software\\Orsk-Timing\\Tarvelon");
inline const QString kSettingsKey = QStringLiteral("Software\\Orsk-Timing\\Tarvelon\\Settings");
inline const QString kFotrakKey = kSettingsKey + QStringLiteral("\\Fotrak");
inline const QString kFilesKey = QStringLiteral("Software\\Orsk-Timing\\Tarvelon\\Files");

// Setting value names, under kSettingsKey unless a group says otherwise.

// Timing and video ports.
inline const QString kTimingComPort = QStringLiteral("Timing Com Port");
inline const QString kTimingComBaudrate = QStringLiteral("Timing Com Baudrate");
inline const QString kTimingComHardwareHandshake = QStringLiteral("Timing Com Hardware Handshake");
inline const QString kVideoComPort = QStringLiteral("Video Com Port");
inline const QString kSyncTimingWithPC = QStringLiteral("Sync timing with PC");

// Lanes and buses.
inline const QString kNumberOfLanes = QStringLiteral("Number of Lanes");
inline const QString kFinishBusOnFirstLane = QStringLiteral("Finish bus on first lane");
inline const QString kTurnBusOnFirstLane = QStringLiteral("Turn bus on first lane");
inline const QString kCountLanesFrom = QStringLiteral("Count Lanes from");
inline const QString kInversCountingDirectionForLanes = QStringLiteral("Invers counting direction for lanes");

// Precisions.
inline const QString kPrecisionTouchpads = QStringLiteral("Precision Touchpads");
inline const QString kPrecisionManualButtons = QStringLiteral("Precision Manual Buttons");
inline const QString kPrecisionStartblock = QStringLiteral("Precision Startblock");
inline const QString kPrecisionRuntime = QStringLiteral("Precision Runtime");

// Block, lap and touch monitoring.
inline const QString kMaxBlockOffTime = QStringLiteral("Max Block off time");
inline const QString kBlockTimeForStart = QStringLiteral("Block time for start");
inline const QString kBlockTimeForFinish = QStringLiteral("Block time for finish");
inline const QString kLapOverTime = QStringLiteral("Lap over time");
inline const QString kMaxDiffTimeBetweenTouchpadsAndManualButtons = QStringLiteral("Max diff Time between Touchpads and Manual Buttons");
inline const QString kMonitorLapTimes = QStringLiteral("Monitor Lap Times");
inline const QString kMonitorDifferenceTouchpadAndManualButton = QStringLiteral("Monitor difference Touchpad and Manual Button");

// Pool and serial boards.
inline const QString kDisplayBrightness = QStringLiteral("Display brightness");
inline const QString kPoolLength = QStringLiteral("Pool Length");
inline const QString kUseOldEventinfo = QStringLiteral("Use old eventinfo");
inline const QString kCalypsoComPort = QStringLiteral("Calypso Com Port");
inline const QString kCalypsoBaudrate = QStringLiteral("Calypso Baudrate");
inline const QString kColoradoComPort = QStringLiteral("Colorado Com Port");
inline const QString kColoradoBaudrate = QStringLiteral("Colorado Baudrate");
inline const QString kBeepControl = QStringLiteral("Beep Control");
inline const QString kShowTeamPointsOnDisplayBoard = QStringLiteral("Show team points on display board");
inline const QString kShowTeamPointsAddress = QStringLiteral("Show team points Address");

// Console delay and trigger settings.
inline const QString kDelayTimeTouchpads = QStringLiteral("Delay Time Touchpads");
inline const QString kDelayTimeTouchpadsInversTrigger = QStringLiteral("Delay Time Touchpads invers trigger");
inline const QString kDelayTimeManualButtons = QStringLiteral("Delay Time manual buttons");
inline const QString kDelayTimeManualButtonsInversTrigger = QStringLiteral("Delay Time manual buttons invers trigger");
inline const QString kDelayTimeStartBlocks = QStringLiteral("Delay Time start blocks");
inline const QString kDelayTimeStartBlocksInversTrigger = QStringLiteral("Delay Time start blocks invers trigger");
inline const QString kDelayTimeForC0 = QStringLiteral("Delay Time for C0");
inline const QString kTriggerDirectionTouchpads = QStringLiteral("Trigger direction Touchpads");
inline const QString kTriggerDirectionManualButtons = QStringLiteral("Trigger direction manual buttons");
inline const QString kTriggerDirectionStartBlocks = QStringLiteral("Trigger direction start blocks");
inline const QString kChannelErrorTime = QStringLiteral("Channel error time");
inline const QString kStartSoundLength = QStringLiteral("Start sound length");
inline const QString kStartsignalHeadset = QStringLiteral("Startsignal headset");
inline const QString kTimingWindowStartBlocks = QStringLiteral("Timing window start blocks");

// Console display, video output and console printer.
inline const QString kDisplayBaudrate = QStringLiteral("Display baudrate");
inline const QString kDisplayMode = QStringLiteral("Display mode");
inline const QString kDisplayTime = QStringLiteral("Display time");
inline const QString kDisplayDigits = QStringLiteral("Display digits");
inline const QString kDisplayReactionTime = QStringLiteral("Display reaction time");
inline const QString kVideoBaudrate = QStringLiteral("Video baudrate");
inline const QString kVideoMode = QStringLiteral("Video mode");
inline const QString kVideoDisplayTime = QStringLiteral("Video display time");
inline const QString kPrinterBaudrate = QStringLiteral("Printer baudrate");
inline const QString kPrinterHandshake = QStringLiteral("Printer handshake");
inline const QString kPrinterRacetime = QStringLiteral("Printer racetime");
inline const QString kPrintProtocolAfterEndHeat = QStringLiteral("print protocol after end heat");
inline const QString kUseK7ForPrintResult = QStringLiteral("Use K7 for print result");

// Operation and warnings.
inline const QString kDebugFilterLifeTicker = QStringLiteral("Debug filter life ticker");
inline const QString kBeepIfTimeReceived = QStringLiteral("Beep if Time received");
inline const QString kBeepIfTaktorIsNotConnected = QStringLiteral("Beep if Taktor is not connected");
inline const QString kBeepOnTouchesWarning = QStringLiteral("Beep on Touches Warning");
inline const QString kBeepOnDifftimeWarning = QStringLiteral("Beep on Difftime Warning");
inline const QString kFrequencyOfStartSignal = QStringLiteral("Frequency of start signal");
inline const QString kWarnOnTooManyLanesInPool = QStringLiteral("Warn on too many lanes in pool");
inline const QString kUseSBACommand = QStringLiteral("Use SBA Command");
inline const QString kIncreaseTouchesOnManualButton = QStringLiteral("Increase Touches on manual button");
inline const QString kTimeInSecondsMode = QStringLiteral("Time in Seconds mode");
inline const QString kEndHeatAutomatic = QStringLiteral("End Heat automatic");
inline const QString kJumpToNextHeatAfterEndHeatAutomatic = QStringLiteral("Jump to next heat after end heat automatic");
inline const QString kEnableAdvancedEdit = QStringLiteral("Enable advanced edit");
inline const QString kNumberOfHeatsAheadForAssemblyArea = QStringLiteral("Number of Heats ahead for assembly area");
inline const QString kNewLanesEnabledByDefault = QStringLiteral("New Lanes enabled by default");
inline const QString kTimeToWaitForLaneOrientedLayoutAfterStart = QStringLiteral("Time to wait for lane oriented layout after start");

// Splash exchange: the directory and share name live under the Files key, the rest under the Settings key.
inline const QString kSplashExchangeDirectory = QStringLiteral("Splash Exchange Directory");
inline const QString kSplashExchangeShareName = QStringLiteral("Splash Exchange Share Name");
inline const QString kAutomaticImportFromSplash = QStringLiteral("Automatic import from Splash");
inline const QString kSplashExchangeEnabled = QStringLiteral("Splash Exchange Enabled");
inline const QString kSplashSendStatusAutomatic = QStringLiteral("Splash send Status Automatic");
inline const QString kSplashAskForAllNamesAfterImportAutomatic = QStringLiteral("Splash ask for all Names after import automatic");

// Euroconsult exchange.
inline const QString kAutomaticImportFromEuroconsult = QStringLiteral("Automatic import from Euroconsult");
inline const QString kEuroconsultExchangeEnabled = QStringLiteral("Euroconsult Exchange Enabled");
inline const QString kEuroconsultSendStatusAutomatic = QStringLiteral("Euroconsult send Status Automatic");
inline const QString kEuroconsultUDPReceivePort = QStringLiteral("Euroconsult UDP Receive Port");
inline const QString kEuroconsultUDPSendPort = QStringLiteral("Euroconsult UDP Send Port");
inline const QString kEuroconsultAutomaticIP = QStringLiteral("Euroconsult automatic IP");
inline const QString kEuroconsultManualIP = QStringLiteral("Euroconsult manual IP");

// WinGrodan and Hy-Tek exchange (Files key).
inline const QString kWinGrodanLastExchangeFile = QStringLiteral("WinGrodan last Exchange File");
inline const QString kHyTekExchangeShareName = QStringLiteral("Hy-Tek Exchange Share Name");
inline const QString kHyTekScheduleFile = QStringLiteral("Hy-Tek schedule file");
inline const QString kHyTekScoreboardFile = QStringLiteral("Hy-Tek scoreboard file");
inline const QString kHyTekAutoImport = QStringLiteral("Hy-Tek auto import");
inline const QString kHyTekAutoResult = QStringLiteral("Hy-Tek auto result");
inline const QString kHyTekTimesFormat = QStringLiteral("Hy-Tek times format");

// Boards after the heat.
inline const QString kAvoidLumarDaytimeOnRaceStopped = QStringLiteral("Avoid Lumar Daytime on race stopped");
inline const QString kShowRankingAfterHeatIsFinished = QStringLiteral("Show ranking after heat is finished");
inline const QString kSendResultIfHeatIsFinished = QStringLiteral("Send result if heat is finished");
inline const QString kSendStatusToDisplayBoard = QStringLiteral("Send status to display board");

// Hints and running time.
inline const QString kHintShortPause = QStringLiteral("Hint short pause");
inline const QString kHintPause = QStringLiteral("Hint pause");
inline const QString kHintHidePause = QStringLiteral("Hint hide pause");
inline const QString kRuntimeInterval = QStringLiteral("Runtime interval");

// Database (Files key).
inline const QString kUsedDatabase = QStringLiteral("Used Database");

// Last position in the database.
inline const QString kLastMeetID = QStringLiteral("Last Meet ID");
inline const QString kLastSessionID = QStringLiteral("Last Session ID");
inline const QString kLastEventID = QStringLiteral("Last Event ID");
inline const QString kLastHeatID = QStringLiteral("Last Heat ID");

// Main window.
inline const QString kControlWindowTop = QStringLiteral("Control Window Top");
inline const QString kControlWindowLeft = QStringLiteral("Control Window Left");
inline const QString kControlWindowWidth = QStringLiteral("Control Window Width");
inline const QString kControlWindowHeight = QStringLiteral("Control Window Height");
inline const QString kControlWindowState = QStringLiteral("Control Window State");

// Operating aids.
inline const QString kEnableSimulator = QStringLiteral("Enable Simulator");
inline const QString kEnableStartButton = QStringLiteral("Enable Start Button");

// Display library.
inline const QString kUseSkorvid = QStringLiteral("Use Skorvid");
inline const QString kSkorvidBroadcast = QStringLiteral("Skorvid Broadcast");
inline const QString kSkorvidIP = QStringLiteral("Skorvid IP");
inline const QString kSkorvidPort = QStringLiteral("Skorvid Port");
inline const QString kSkorvidDelayTimeForReactionTime = QStringLiteral("Skorvid Delay time for Reaction Time");
inline const QString kSkorvidDelayTimeForLaneTime = QStringLiteral("Skorvid Delay time for Lane Time");

// Cameras (camera key).
inline const QString kFotrakRecordingEnabled = QStringLiteral("Fotrak reocding enabled");
inline const QString kFotrakRecordingOnlyOnLastTouch = QStringLiteral("Fotrak reocding only on last touch");

// Cameras, per camera: the camera number (from 1, decimal) is appended directly after the trailing blank; see cameraValueName().
inline const QString kFotrakPCHostPrefix = QStringLiteral("Fotrak PC Host ");
inline const QString kFotrakPCPortPrefix = QStringLiteral("Fotrak PC Port ");
inline const QString kFotrakPCConnectTimeoutPrefix = QStringLiteral("Fotrak PC Connect Timeout ");
inline const QString kFotrakPCAutoReconnectPrefix = QStringLiteral("Fotrak PC Auto Re-Connect ");
inline const QString kFotrakMainSidePrefix = QStringLiteral("Fotrak Main Side ");
inline const QString kFotrakFromLanePrefix = QStringLiteral("Fotrak from Lane ");
inline const QString kFotrakToLanePrefix = QStringLiteral("Fotrak to Lane ");

// Network text boards.
inline const QString kVexl26x8Enabled = QStringLiteral("VEXL 26x8 enabled");
inline const QString kVexl26x8IP = QStringLiteral("VEXL 26x8 IP");
inline const QString kVexl26x8Racemode = QStringLiteral("VEXL 26x8 Racemode");
inline const QString kVexl26x5Enabled = QStringLiteral("VEXL 26x5 enabled");
inline const QString kVexl26x5IP = QStringLiteral("VEXL 26x5 IP");
inline const QString kVexl26x5Racemode = QStringLiteral("VEXL 26x5 Racemode");
inline const QString kVexl26x5ShowNation = QStringLiteral("VEXL 26x5 ShowNation");
inline const QString kVexl16x2Enabled = QStringLiteral("VEXL 16x2 enabled");
inline const QString kVexl16x2IP = QStringLiteral("VEXL 16x2 IP");
inline const QString kVexl16x2Racemode = QStringLiteral("VEXL 16x2 Racemode");
inline const QString kVexl21x2Enabled = QStringLiteral("VEXL 21x2 enabled");
inline const QString kVexl21x2IP = QStringLiteral("VEXL 21x2 IP");
inline const QString kVexl21x2Racemode = QStringLiteral("VEXL 21x2 Racemode");
inline const QString kVexl26x2Enabled = QStringLiteral("VEXL 26x2 enabled");
inline const QString kVexl26x2IP = QStringLiteral("VEXL 26x2 IP");
inline const QString kVexl26x2Racemode = QStringLiteral("VEXL 26x2 Racemode");

// Further settings.
inline const QString kEventInfoAddress = QStringLiteral("Event Info Address");
inline const QString kClassFormWindowVisible = QStringLiteral("Class Form Window Visible");
inline const QString kShowPrintingDialog = QStringLiteral("Show printing dialog");
inline const QString kSetQuibBibFromEventAndHeat = QStringLiteral("Set Quib bib from event and heat");
inline const QString kTakeManualAutomatic = QStringLiteral("Take manual automatic");
inline const QString kTakeManualAutomaticTime = QStringLiteral("Take manual automatic time");
inline const QString kRecordList0 = QStringLiteral("Record List 0");
inline const QString kRecordList1 = QStringLiteral("Record List 1");
inline const QString kRecordList2 = QStringLiteral("Record List 2");
inline const QString kShowNewRecord = QStringLiteral("Show new record");

// Intermission control of the lane boards.
inline const QString kLumarTextForIntermissionControl = QStringLiteral("Lumar Text for Intermission Control");
inline const QString kShowOnlyFirst3AtRanking = QStringLiteral("Show only first 3 at ranking");

// Classification window.
inline const QString kClassFormWindowTop = QStringLiteral("Class Form Window Top");
inline const QString kClassFormWindowLeft = QStringLiteral("Class Form Window Left");
inline const QString kClassFormWindowWidth = QStringLiteral("Class Form Window Width");
inline const QString kClassFormWindowHeight = QStringLiteral("Class Form Window Height");
inline const QString kClassFormFontBold = QStringLiteral("Class Form Font bold");
inline const QString kClassFormFontName = QStringLiteral("Class Form Font name");

// The value name of one camera's setting: the prefix (which ends in a blank)
// followed directly by the camera number from 1, so camera 12's port is
// "Fotrak PC Port 12".
QString cameraValueName(const QString& prefix, int camera);

// Defaults that the table itself fixes.
inline constexpr float kDefaultPoolLength = 50.0f;
inline const QString kDefaultVexlIP = QStringLiteral("127.0.0.1");
inline const QString kDefaultEuroconsultIP = QStringLiteral("127.0.0.1");
inline const QString kDefaultSkorvidIP = QStringLiteral("127.0.0.1");
inline const QString kDefaultShareName = QStringLiteral("Tarvelon");
// The intermission texts of the lane boards: three short lines, each beginning
// with a blank, separated by LF.
inline const QString kDefaultLumarFixedTexts = QStringLiteral(" V:OR.U \n R:ud.uv\n A:SC.S ");

// File names of the display library and the default help file in the program
// folder.
inline const QString kSkorvidFileName = QStringLiteral("libSkorvid.so");
inline const QString kDefaultHelpFileName = QStringLiteral("Tarvelon-BE.chm");

// The display library's path when the global settings name none: the program
// folder and kSkorvidFileName.
QString defaultSkorvidFile(const QString& programFolder);
QString defaultSkorvidFile();
// The help file when the global settings name none: the program folder and
// kDefaultHelpFileName.
QString defaultHelpFile(const QString& programFolder);
QString defaultHelpFile();

// Splash exchange files inside the "Splash Exchange Directory".
inline const QString kToSplashFile = QStringLiteral("splash_receive.txt");
inline const QString kFromSplashFile = QStringLiteral("splash_send.txt");

/*
 * Fills the network settings dialog and carries out its OK. currentNetworkSettings gathers a
 * NetworkSettingsChoice from the record, the store and the running boards; applyNetworkSettings
 * takes one back in a fixed order: Splash, Hy-Tek, display library, Euroconsult, cameras, text
 * boards. Record fields are set first and then stored by name, while the display library and board
 * values go straight to the store through SettingValues. Devices and windows are reached through
 * the host, whose answers can change what is stored.
 */
#include "settings/NetworkSettingsApply.h"

#include "foundations/Constants.h"
#include "settings/SettingValues.h"
#include "settings/SettingsTable.h"
#include "settings/SettingsWriter.h"

namespace settings {
namespace {

// The display library's delays are stored in 1/10000 s and shown in seconds.
constexpr int kTicksPerSecond = 10000;

// The boards as the OK takes them: the large ones first.
constexpr std::array<int, kTextBoardCount> kBoardApplyOrder{4, 3, 0, 1, 2};

// The size text is part of the stored name: board 2 with "IP" gives "VEXL 26x2 IP". A changed size
// text would leave the old values behind unread.
QString boardValueName(int board, const char* what)
{
    return QStringLiteral("VEXL %1 %2").arg(textBoardSize(board), QLatin1String(what));
}

// Reads the same three names that storeBoard writes; the two must stay in step.
TextBoardSetting storedBoard(SettingValues& values, int board)
{
    return {values.readBool(boardValueName(board, "enabled")), values.readText(boardValueName(board, "IP")),
            values.readInteger(boardValueName(board, "Racemode"))};
}

void storeBoard(SettingValues& values, int board, const TextBoardSetting& setting)
{
    values.writeBool(boardValueName(board, "enabled"), setting.enabled);
    values.writeText(boardValueName(board, "IP"), setting.address);
    values.writeInteger(boardValueName(board, "Racemode"), setting.raceMode);
}

// A field is set in the record before its storeField call, because that call gets the record and
// not the value. The exchange is started or stopped last, when folder, switches and store already
// agree.
void applySplash(NetworkSettingsHost& host, TRegTools& store, TSettings& record, const NetworkSettingsChoice& c)
{
    record.SplashExchangeDirectory = c.splashFolder;
    storeField(store, record, kSplashExchangeDirectory);
    // The files follow the folder's text, whether the folder exists or not.
    const bool folderExists = host.setSplashFolder(c.splashFolder);
    record.AutomaticImportFromSplash = c.splashAutoImport;
    storeField(store, record, kAutomaticImportFromSplash);
    // An empty name is not written, so a share name already in the store stays as it is.
    if (!c.splashShareName.isEmpty())
        store.WriteString(kFilesKey, kSplashExchangeShareName, c.splashShareName);
    // Without its folder the exchange is off.
    record.SplashExchangeEnabled = c.splashEnabled && folderExists;
    storeField(store, record, kSplashExchangeEnabled);
    record.SplashSendStatusAutomatic = c.splashSendStatus;
    record.SplashAskForAllNames = c.splashAskForAllNames;
    storeField(store, record, kSplashSendStatusAutomatic);
    storeField(store, record, kSplashAskForAllNamesAfterImportAutomatic);
    host.setSplashExchangeRunning(record.SplashExchangeEnabled);
}

void applyHyTek(NetworkSettingsHost& host, TRegTools& store, TSettings& record, const NetworkSettingsChoice& c)
{
    // Set before the scoreboard file is handled, since that step asks the record whether auto
    // import is on and must see the new choice.
    record.HyTekAutoImport = c.hyTekAutoImport;
    host.setHyTekAutoImport(record.HyTekAutoImport);
    storeField(store, record, kHyTekAutoImport);
    record.HyTekAutoResult = c.hyTekAutoResult;
    storeField(store, record, kHyTekAutoResult);
    record.HyTekExchangeShareName = c.hyTekFolder;
    storeField(store, record, kHyTekExchangeShareName);
    record.HyTekScheduleFile = c.hyTekScheduleFile;
    storeField(store, record, kHyTekScheduleFile);
    // An unchanged name is neither stored nor passed on.
    if (c.hyTekScoreboardFile != record.HyTekScoreboardFile) {
        // The new name is stored in either case, but the host hears of it only while auto import
        // is on.
        record.HyTekScoreboardFile = c.hyTekScoreboardFile;
        if (record.HyTekAutoImport)
            host.setScoreboardStartListFile(record.HyTekScoreboardFile);
        storeField(store, record, kHyTekScoreboardFile);
    }
    record.HyTekTimesFormat = c.hyTekTimesFormat;
    storeField(store, record, kHyTekTimesFormat);
}

void applyDisplayLibrary(NetworkSettingsHost& host, SettingValues& values, const NetworkSettingsChoice& c)
{
    // Only a change of the switch loads or releases the library: a library
    // that failed to load is not tried again while the switch stays on.
    const bool switched = values.readBool(kUseSkorvid) != c.displayLibraryOn;
    if (switched)
        values.writeBool(kUseSkorvid, c.displayLibraryOn);
    values.writeBool(kSkorvidBroadcast, c.displayLibraryBroadcast);
    // Whole seconds become ticks: 3 s is stored as 30000.
    values.writeInteger(kSkorvidDelayTimeForLaneTime, c.laneTimeDelaySeconds * kTicksPerSecond);
    values.writeInteger(kSkorvidDelayTimeForReactionTime, c.reactionTimeDelaySeconds * kTicksPerSecond);
    // The host is called after the values are written, so the store already holds the new
    // destination and delays. One of the two calls is made on each OK, so a library in use hears
    // of new delays even when its switch did not change.
    if (switched)
        host.switchDisplayLibrary(c.displayLibraryOn);
    else
        host.sendDisplayLibraryDestination();
}

} // namespace

// The position is the board number used across the dialog, the host and the store, so a new order
// would attach stored values to other boards. A number outside 0 to 4, negative ones included,
// makes at() throw.
QString textBoardSize(int board)
{
    static const std::array<QString, kTextBoardCount> sizes{QStringLiteral("16x2"), QStringLiteral("21x2"),
                                                             QStringLiteral("26x2"), QStringLiteral("26x5"),
                                                             QStringLiteral("26x8")};
    return sizes.at(static_cast<size_t>(board));
}

NetworkSettingsChoice currentNetworkSettings(NetworkSettingsHost& host, TRegTools& store, const TSettings& record)
{
    SettingValues values(store, SettingsEnvironment{}, record);
    NetworkSettingsChoice c;
    c.splashEnabled = record.SplashExchangeEnabled;
    c.splashFolder = record.SplashExchangeDirectory;
    c.splashAutoImport = record.AutomaticImportFromSplash;
    // A missing share name stays missing.
    c.splashShareName = store.ReadString(kFilesKey, kSplashExchangeShareName, QString());
    c.splashSendStatus = record.SplashSendStatusAutomatic;
    c.splashAskForAllNames = record.SplashAskForAllNames;

    c.displayLibraryOn = values.readBool(kUseSkorvid);
    c.displayLibraryBroadcast = values.readBool(kSkorvidBroadcast);
    // The division keeps whole seconds: 30000 shows as 3, and 25000 shows as 2.
    c.laneTimeDelaySeconds = values.readInteger(kSkorvidDelayTimeForLaneTime) / kTicksPerSecond;
    c.reactionTimeDelaySeconds = values.readInteger(kSkorvidDelayTimeForReactionTime) / kTicksPerSecond;

    c.euroconsultEnabled = record.EuroconsultExchangeEnabled;
    c.euroconsultReceivePort = record.EuroconsultUDPReceivePort;
    c.euroconsultSendPort = record.EuroconsultUDPSendPort;
    c.euroconsultAutoImport = record.AutomaticImportFromEuroconsult;
    c.euroconsultSendStatus = record.EuroconsultSendStatusAutomatic;

    c.hyTekAutoImport = record.HyTekAutoImport;
    c.hyTekAutoResult = record.HyTekAutoResult;
    c.hyTekFolder = record.HyTekExchangeShareName;
    c.hyTekScheduleFile = record.HyTekScheduleFile;
    c.hyTekScoreboardFile = record.HyTekScoreboardFile;
    c.hyTekTimesFormat = record.HyTekTimesFormat;

    c.cameras = readCameraList(store, record);
    for (int board = 0; board < kTextBoardCount; ++board)
        c.boards[static_cast<size_t>(board)] = host.textBoard(board).value_or(storedBoard(values, board));
    return c;
}

// Expects a complete choice, such as one from currentNetworkSettings with the operator's changes:
// fields left at their defaults are applied like the others.
void applyNetworkSettings(NetworkSettingsHost& host, TRegTools& store, TSettings& record,
                          const NetworkSettingsChoice& chosen)
{
    SettingValues values(store, SettingsEnvironment{}, record);
    applySplash(host, store, record, chosen);
    applyHyTek(host, store, record, chosen);
    applyDisplayLibrary(host, values, chosen);

    // Euroconsult: in memory only.
    record.EuroconsultExchangeEnabled = chosen.euroconsultEnabled;
    record.EuroconsultUDPReceivePort = chosen.euroconsultReceivePort;
    record.EuroconsultUDPSendPort = chosen.euroconsultSendPort;
    record.AutomaticImportFromEuroconsult = chosen.euroconsultAutoImport;
    record.EuroconsultSendStatusAutomatic = chosen.euroconsultSendStatus;

    // The live cameras take the whole list, with port, time-out and reconnection, while
    // storeCameraList writes just side, lanes and host.
    host.rebuildCameras(chosen.cameras);
    storeCameraList(store, chosen.cameras);

    // A board stores what it holds after taking the dialog's values.
    for (const int board : kBoardApplyOrder) {
        const TextBoardSetting& setting = chosen.boards[static_cast<size_t>(board)];
        // If the host answers with a different address or mode than the dialog gave, the answer is
        // stored. A board that is not set up gives none, and the dialog's values are stored for it
        // instead.
        storeBoard(values, board, host.applyTextBoard(board, setting).value_or(setting));
    }
}

} // namespace settings

#pragma once

#include "foundations/RegTools.h"
#include "settings/CameraSettings.h"
#include "settings/Settings.h"

#include <QString>

#include <array>
#include <optional>

// What the network settings dialog shows and what its OK changes in the
// running program: the Splash and Hy-Tek exchanges, the display library, the
// Euroconsult values, the finish cameras and the network text boards. The
// window and the devices are reached only through the host.
namespace settings {

// A network text board: sending on or off, its address and its mode
// (0 none, 1 advertising, 2 race mode).
struct TextBoardSetting {
    bool enabled = false;
    QString address;
    int raceMode = 0;

    bool operator==(const TextBoardSetting&) const = default;
};

// The boards in the dialog's order: 16x2, 21x2, 26x2, 26x5, 26x8.
inline constexpr int kTextBoardCount = 5;
// "16x2" ... "26x8", as the board's value names spell it.
QString textBoardSize(int board);

// Everything the dialog shows, as plain values.
struct NetworkSettingsChoice {
    bool splashEnabled = false;
    QString splashFolder;
    bool splashAutoImport = false;
    QString splashShareName;
    bool splashSendStatus = false;
    bool splashAskForAllNames = false;

    bool displayLibraryOn = true;
    bool displayLibraryBroadcast = true;
    int laneTimeDelaySeconds = 0;
    int reactionTimeDelaySeconds = 0;

    bool euroconsultEnabled = false;
    int euroconsultReceivePort = 0;
    int euroconsultSendPort = 0;
    bool euroconsultAutoImport = false;
    bool euroconsultSendStatus = false;

    bool hyTekAutoImport = false;
    bool hyTekAutoResult = false;
    QString hyTekFolder;
    QString hyTekScheduleFile;
    QString hyTekScoreboardFile;
    int hyTekTimesFormat = 0;

    CameraList cameras;
    std::array<TextBoardSetting, kTextBoardCount> boards;

    bool operator==(const NetworkSettingsChoice&) const = default;
};

class NetworkSettingsHost {
public:
    virtual ~NetworkSettingsHost() = default;

    // Points the Splash exchange's two files into the folder as the settings
    // name it (no files for an empty name); true when that folder exists.
    virtual bool setSplashFolder(const QString& folder) = 0;
    // The poll of the incoming file and the menu item that asks for names.
    virtual void setSplashExchangeRunning(bool running) = 0;
    // The timer of the Hy-Tek auto import.
    virtual void setHyTekAutoImport(bool running) = 0;
    // The file the scoreboard start-list import offers first.
    virtual void setScoreboardStartListFile(const QString& fileName) = 0;

    // Loads the display library with layout 0, or releases it; then sends the
    // destination, port and delays to a library in use.
    virtual void switchDisplayLibrary(bool on) = 0;
    // Destination, port and delays to a library in use.
    virtual void sendDisplayLibraryDestination() = 0;

    // Disconnects every camera, then makes one camera per entry of the list
    // (side, lanes, host, and the port, time-out and reconnection it carries)
    // and starts each connect without waiting for it; one that cannot connect
    // stays disconnected.
    virtual void rebuildCameras(const CameraList& list) = 0;

    // The live board's state; none when the program has not set the board up.
    virtual std::optional<TextBoardSetting> textBoard(int board) = 0;
    // Gives the live board the dialog's switch, address and mode, and answers
    // them as the board holds them now; none when the board is not set up.
    virtual std::optional<TextBoardSetting> applyTextBoard(int board, const TextBoardSetting& setting) = 0;
};

// What the dialog shows: the record's fields, the display library's values
// and the share name from the store, the cameras as stored, and each board as
// it runs (as stored when the program has not set it up).
NetworkSettingsChoice currentNetworkSettings(NetworkSettingsHost& host, TRegTools& store, const TSettings& record);

// Takes the dialog's values into the record, the store and the running
// program. Unless the display library's switch changed, it is neither loaded
// nor released. Every camera is disconnected and connected again. A value the
// store cannot write is reported by the store itself; the later steps still run.
void applyNetworkSettings(NetworkSettingsHost& host, TRegTools& store, TSettings& record,
                          const NetworkSettingsChoice& chosen);

} // namespace settings

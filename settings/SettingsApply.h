#pragma once

#include "settings/Settings.h"

#include <QString>
#include <QStringList>

#include <functional>

class TRegTools;

// What the settings dialog's OK changes in the running program, step by step,
// and then stores. The window and the devices are reached only through the
// host, so the order and the refusals can be followed without them.
namespace settings {

// The places among the steps where console lines go out; which lines, and
// when, is the console link's business.
enum class ConsoleSettingsStep {
    LaneModes,           // after the bus line of a changed lane layout
    Brightness,          // the display brightness changed
    Touches,             // the pool length changed while no heat runs (operational link only)
    BoardDisplay,        // one of the board display values changed
    BlockTimes,          // start and finish block times
    PrecisionTouchpads,
    PrecisionManualButtons,
    PrecisionStartblock,
    ChannelSettings,     // video, printer, trigger directions, start signal
    DelaysAndBeeper,     // the four delays and the beeper
    TeamPointsBlank,     // team points switched off (operational link only)
};

class SettingsApplyHost {
public:
    virtual ~SettingsApplyHost() = default;

    // The console port is open and the link is operational.
    virtual bool consoleOperational() = 0;
    // A heat is running.
    virtual bool heatRunning() = 0;
    // A text of the main window's text table.
    virtual QString message(int index) = 0;
    virtual void showMessage(const QString& text, const QString& caption) = 0;
    // Logs an error, keeps it as the window's last error and shows it.
    virtual void reportError(const QString& text) = 0;

    // Lane panels: shown by the lane count and laid out again.
    virtual void applyNumberOfLanes() = 0;
    virtual void layOutLanes() = 0;
    virtual void sendBusConfiguration() = 0;
    // The console lines of a step; `before` is the record before the OK.
    virtual void sendConsoleSettings(ConsoleSettingsStep step, const TSettings& before, const TSettings& chosen) = 0;

    // Closes the console port and opens the chosen one with a new handshake.
    virtual void changeConsolePort() = 0;
    // Writes the course of the current session; throws on failure.
    virtual void writeSessionCourse(const QString& course) = 0;
    // Loads the session and the heat again, with the new course.
    virtual void reloadSessionAndHeat() = 0;

    // Boards.
    virtual void setCalypsoFirstLane(int lane) = 0;
    virtual void applyBoardDisplay(int displayTime, bool rankOrdered) = 0;
    virtual void moveCalypsoPort(int port) = 0;
    virtual void moveColoradoPort(int port) = 0;
    virtual void sendHeatToDevices() = 0;
    virtual void showTeamPoints(bool shown) = 0;

    // Every lane panel, shown or hidden.
    virtual void setMonitorLapTimes(bool monitor, int lapOverTime) = 0;
    virtual void setTouchpadPrecision(int precision) = 0;
    virtual void setManualPrecision(int precision) = 0;
    virtual void setStartblockPrecision(int precision) = 0;
    virtual void setSimulatorEnabled(bool enabled) = 0;
    virtual void setTakeManualAutomatic(bool take) = 0;
    virtual void setTakeManualAutomaticTime(int milliseconds) = 0;
    virtual void setShowNewRecord(bool show) = 0;
    // The main window's manual start button.
    virtual void setManualStartVisible(bool visible) = 0;
};

// Before the dialog is given the program's record: a board whose port is the
// console's has none (a board cannot share the console's port).
void freeBoardPortsFromConsole(TSettings& current);

// Applies the dialog's record to `current` and the program, then stores it.
// A refused change (console port or pool length while a heat runs) keeps the
// current value in `chosen`, so the dialog can be given the corrected copy.
// Values whose write to the store failed are shown in one message naming
// them; every other value is still stored. Returns the names that failed.
QStringList applySettingsDialog(SettingsApplyHost& host, TRegTools& store, TSettings& current, TSettings& chosen);

} // namespace settings

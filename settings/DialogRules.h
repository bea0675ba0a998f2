#pragma once

#include "settings/Settings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

// The rules of the settings dialogs that need no window: the records they
// start from, the value behind a list entry, the advanced defaults, the
// camera grid's cell rules and the board address check.
namespace settings {

// Every field zero, false or empty.
TSettings clearedSettings();
// The settings dialog's copy before it is first given one: cleared, with the
// ports unset (-1) and the console's baud rate.
TSettings initialSettingsDialogRecord();

// The six pool lengths of the pool-length list, in list order.
inline constexpr std::array<float, 6> kPoolLengths{12.5f, 50.0f / 3.0f, 25.0f, 27.0f, 100.0f / 3.0f, 50.0f};
// The entry that shows a pool length, chosen by its whole metres; every
// length that is not in the list shows as 50 m.
int poolLengthEntry(float poolLength);

// The port number in a port entry's text: the digits from its fourth
// character on ("COM12" and "COM12 (/dev/ttyUSB0, FT232R USB UART)" give 12);
// 0 when there are none.
int portNumberOfEntry(const QString& entry);
// The entry of a port list that stands for port n; -1 when none does.
int portEntryIndex(const QStringList& entries, int port);

// The warning the console port box gives when the operator chooses automatic
// search, which finds a timing device on the USB bus or the hand-held timer.
// The question about a missing USB driver for the timing device is asked only
// on a machine without any serial device: elsewhere the serial driver is
// there (Linux has it built in) and the console may hang on another port.
enum class AutomaticPortWarning { None, NoUsbDriver, NoTimingDevice };
struct MachinePorts {
    int usbTimingDevices = 0;  // timing devices known to the machine
    int usbTimingPorts = 0;    // their serial ports present now
    int handTimers = 0;        // hand-held timers attached
    int serialPorts = 0;       // serial devices of any kind present now
};
AutomaticPortWarning automaticPortWarning(const MachinePorts& machine);

// The console's beeper can be switched from its version 14 on (the first two
// characters of its version text as a number; none counts as 0).
bool beeperSwitchable(const QByteArray& consoleVersion);

// The advanced settings dialog's Default: its own fields back to their
// defaults, every other field kept.
TSettings withAdvancedDefaults(TSettings record);
// The delays of the touch pads, buttons and start blocks above what the
// advanced dialog's arrows reach (2.55 s) are cut to it; the start delay is
// not.
TSettings withDelaysCut(TSettings record);
inline constexpr int kMaxChannelDelay = 25500;

// A camera grid cell typed by the operator: its corrected text. Column 1 is
// the side ("M" or "T"), columns 2 and 3 the lane range, column 4 the host.
// An empty text stays empty.
QString correctedCameraCell(int column, const QString& text, int countLanesFrom, int numberOfLanes);

// The boards whose addresses an address check turns red: the checked board
// and every other enabled board with exactly its address, when the checked
// board is enabled; nothing otherwise.
struct BoardAddress {
    bool enabled = false;
    QString address;
};
QList<int> duplicateAddressBoards(const QList<BoardAddress>& boards, int checked);

} // namespace settings

#pragma once

#include "foundations/TimeValue.h"

#include <QByteArray>
#include <QString>

// What a line received from the timing console is, decided in the order in
// which the line handler examines it. The connection steps of the handshake
// look at the line first; then each line is one of these notices. Lines that
// are only logged carry their log text.
namespace ConsoleNotices {

enum class Kind {
    None,               // nothing to do (also: lines the program ignores)
    LogOnly,            // an unexpected line: only logText is written
    LifeTick,           // "TAW" + time of day
    TimeRecord,         // "TIM", exactly 25 characters, its time "hh:mm:ss.ffff"
    StartConfirmation,  // "AST" CR
    Touches,            // "ANS" + touches
    RaceInfoEcho,       // "BEW" + event number
    BlockTimeEcho,      // "BMA", "BMS"
    FirmwareReady,      // "BWF"
    DelayEcho,          // "DTM", "DTH", "DTS", "DT0"
    PrinterEcho,        // "DTP"
    Beeps,              // "FSB"
    ConsoleReset,       // "INI"
    BusReport,          // "ZRC" or "BRQ", then "INIT"
    HeatNumber,         // "LNR" + heat number
    ShortCircuit,       // "MDA"
    PowerSupply,        // "MSE"
    VersionAnswer,      // "NSF", but not "NSF?"
    Printer,            // "PHS"
    LaneTouches,        // "SBA"
    BusModeEcho,        // "SBM"
    DeviceSettingsEcho, // "SDM", "SGM", "SVM"
    PrecisionEcho,      // "SPH", "SPM", "SPS"
    RaceState,          // "SS" + any + 'L', 'R' or 'S'
    SyncEcho,           // "SYNA", "SYNM"
    SignalEcho,         // "TDA", "TKH", "TLS"
    TriggerEcho,        // "TRH", "TRM", "TRS"
    BoardTimeEcho,      // "WTS"
    BusConfigurationEcho, // "ZRIS"
};

struct Notice {
    Kind kind = Kind::None;
    QString logText; // for LogOnly
};

// Classifies one received line (CR included).
Notice Classify(const QByteArray& line);

// The fields of a time record "TIM" (25 characters with the CR); a field that
// is not a number is -1.
struct TimeRecordFields {
    int lane = -1;
    int channel = -1;
    char source = 0;
    int touchNumber = -1;
    int valid = -1;
    TTimeValue time = -1;
};
TimeRecordFields ParseTimeRecord(const QByteArray& line);

// A time of day as the console writes it: "hh:mm:ss.ffff", digits and
// separators in their places. A time record whose time is not one is a
// wrong record as a whole.
bool IsDeviceTimeText(const QByteArray& text);

// The number from a column (1-based) to the character before the CR; -1 when
// it is not a number.
int NumberToEnd(const QByteArray& line, int column);

} // namespace ConsoleNotices

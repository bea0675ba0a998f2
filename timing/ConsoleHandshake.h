#pragma once

#include "foundations/TimeValue.h"
#include "timing/ComState.h"
#include "timing/DeviceType.h"

#include <QByteArray>
#include <QString>

// The decisions of the console handshake, from the first version question to
// the operational link, as plain functions of the received line and the
// state. The console link controller carries them out (boxes, timers, the
// communication window).
namespace ConsoleHandshake {

// The version answer "NSF" + storage letter + version text.
struct VersionAnswer {
    TDeviceType deviceType = TDeviceType::None;
    // The firmware version text: from column 9 for the Taktor, from column 6
    // for the controller. Its first two characters are the major version.
    QByteArray version;
    // 'F' flash, 'E' EPROM, anything else: a garbled answer.
    char storage = 0;
    // The firmware is too old for this program: the operator is asked to update it.
    bool updateNeeded = false;
};
VersionAnswer ReadVersionAnswer(const QByteArray& line);

// The number in the first two characters of a version text, 0 when they are not one.
int MajorVersion(const QByteArray& version);
// Firmware before major 8 gets no inverse-trigger delays, except the 7 "TE" build.
bool IsOldFirmware(const QByteArray& version);

// The bus report "ZRCINIT" / "BRQINIT": HVX count and END flag of the start
// (finish) bus and of the turn bus. A count that is not a number is -1.
struct BusReport {
    bool fromDevice = false; // "ZRC" or "BRQ" in front of "INIT"
    TDeviceType deviceType = TDeviceType::None;
    int startCount = -1;
    bool startEnd = false;
    int turnCount = -1;
    bool turnEnd = false;
    // The device's own initialisation command: the report's first seven characters + CR.
    QByteArray initCommand;
};
BusReport ReadBusReport(const QByteArray& line);

// What is wrong with a bus report; the first failing rule wins.
enum class BusFault {
    None,
    StartEndMissing,  // start bus without its HVX END
    TurnEndMissing,   // turn bus without its HVX END
    DifferentCounts,  // start and turn bus report different HVX counts
    TooMany,          // more than 32 HVX on a bus
    NoStartBus,       // no HVX on the start bus
};
BusFault CheckBusReport(const BusReport& report);
// The lanes the start bus reports (at most 32), 0 when it reports none.
int LanesOfBusReport(const BusReport& report);

// What the connection step does with one received line (life ticks never
// come here).
enum class Step {
    None,              // the line changes nothing in this state
    StartHandshake,    // a line while nothing is known: ask for the version
    AskRaceState,      // the version answer: ask for the race state
    BackToVersion,     // not the race-state answer: ask for the version again
    RaceStateAnswer,   // "SST" + letter
    RecallDone,        // anything after "REC": operational
    CheckBusReport,    // the bus report
    NextSetting,       // a settings echo: the chain goes on
    StartClockSync,    // the echo of the last settings line
    ManualSyncEchoed,  // "SYNM": wait for the console to take the time
    SyncConfirmed,     // "SYNA" while waiting for the synchronisation
    RaceInfoEchoed,    // "BEW", "LNR" or "ANS": operational
};
Step ConnectionStep(TComState state, const QByteArray& line);

// The search timer's work in each state, and its log name.
enum class SearchAction {
    AskOperator,      // nothing started: a box says so
    ResendVersion,    // "NSF?" again
    BackToVersion,    // the state falls back to asking for the version
    ResendRec,        // "REC" again
    ResendLast,       // the last settings line again
    SendRaceInfo,     // the race information (and, after a recall refused, stop and ready)
    Nothing,
};
SearchAction SearchTimerAction(TComState state);
QString SearchTimerLogText(TComState state);

// The console clock minus the PC clock, taken the short way round midnight:
// within half a day either side.
int ClockOffset(TTimeValue consoleTime, TTimeValue pcTime);

} // namespace ConsoleHandshake

#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// Every line the program sends to the timing console, built byte for byte.
// Each line ends in CR. No console text is spelled anywhere else.
namespace ConsoleCommands {

// "NSF?": the console's version.
QByteArray VersionQuery();
// "SST?": the console's race state.
QByteArray RaceStateQuery();
// "ZRCINIT" and "BRQINIT": the bus report of the one device type; both lines
// in one write while the device type is unknown.
QByteArray InitZrc();
QByteArray InitBrq();
QByteArray InitBoth();
// "REC": the console's stored records.
QByteArray Rec();

// "SSTR": ready for start.
QByteArray ReadyForStart();
// "SSTS": stop the race.
QByteArray StopRace();
// "SLM", the lane as two digits, "0" to switch the lane on or "1" to switch it off.
QByteArray LaneMode(int laneNumber, bool enabled);
// The video line of a start difference: "DTVM", the lane as two digits, the
// touch count as three, two blanks, the difference (1/10000 s) with four
// decimals right-aligned in 13 characters in the locale's separators.
QByteArray StartDifference(int laneNumber, int touchCount, int difference);


// --- the settings chain (the same layouts when the settings dialog changes one) ---
// Numbers are zero-padded to their field; a number longer than its field keeps
// its last digits, as the console reads it, and is logged as a warning.

// Delays in 1/100 s: which is one of 'M', 'N', 'H', 'I', 'S', 'R', '0' ("DTM" ...).
QByteArray Delay(char which, int hundredths);
// Trigger directions: which is 'M', 'H' or 'S' ("TRM" ...), one digit.
QByteArray TriggerDirection(char which, int direction);
// "ZRIS" + a + "W" + b: where the finish and the turn bus sit (see BusConfigurationFor).
QByteArray BusConfiguration(int finishBus, int turnBus);
// The line for the lane numbering and the two bus positions: a and b are
// 0/1 with lanes counted from 1 and 2/3 with lanes counted from 0; the lower
// value when the bus is on the first lane.
QByteArray BusConfigurationFor(bool countLanesFromOne, bool finishBusOnFirstLane, bool turnBusOnFirstLane);
// Block times in seconds: which is 'S' (start end) or 'A' (turn end): "BMS", "BMA".
QByteArray BlockTime(char which, int seconds);
// "SBMS1W1" / "SBMS0W0": the intermission bus mode on or off.
QByteArray IntermissionBusMode(bool on);
// "TDA": the channel error time in seconds.
QByteArray ChannelErrorTime(int seconds);
// "TLS" and "TKH": start-sound and head-set signal lengths in 1/100 s.
QByteArray StartSoundLength(int hundredths);
QByteArray HeadsetSignalLength(int hundredths);
// "FLS": the start-signal frequency in Hz.
QByteArray StartSignalFrequency(int hertz);
// Precisions: which is 'M', 'H' or 'S' ("SPM" ...), the number of decimals minus one.
QByteArray Precision(char which, int digit);
// "WTS": the board display time in seconds.
QByteArray BoardDisplayTime(int seconds);
// "SGM": the lane boards: baud rate, mode, seconds, digits and the reaction time as a plain number.
QByteArray BoardSettings(int baud, int mode, int seconds, int digitCount, int reactionTime);
// "DTGK" + 4 blanks + the boards' brightness.
QByteArray BoardBrightness(int brightness);
// "SVM": the video interface: baud rate, mode, seconds.
QByteArray VideoSettings(int baud, int mode, int seconds);
// "BUZ" + the beeper mode as a plain number.
QByteArray BeeperMode(int mode);
// "SDM": the console's printer: baud rate, handshake, race-time flag.
QByteArray PrinterSettings(int baud, int handshake, int raceTime);

// --- clock --------------------------------------------------------------------------
// "SYNA" + the time of day: set the console's clock to the PC's time now.
QByteArray SyncToPc(int dayTime);
// "SYNM" + the time of day: synchronise to a typed time.
QByteArray SyncManual(int dayTime);
// The 13-character time of the protocol: hours:minutes:seconds.ffff, ':' and '.' always.
QByteArray DeviceTime(int dayTime);

// --- the race -----------------------------------------------------------------------
// The race information: "BEW" + event number, "LNR" + heat number, "ANS" + touches.
QByteArray RaceEvent(int eventNumber);
QByteArray RaceHeat(int heatNumber);
QByteArray RaceTouches(int touches);
// "AST": start the race from the PC.
QByteArray StartRace();
// "IDT": insert or replace a time in the console, laid out as a time record.
QByteArray InsertTime(int laneNumber, int channel, char source, int touchNumber, int dayTime);
// "EBT": erase the lane's block time.
QByteArray EraseBlockTime(int laneNumber);
// "SBA": the lane's touch count.
QByteArray LaneTouches(int laneNumber, int touches);
// "FSB": the console beeps.
QByteArray Beeps();
// "BWF": prepare for a firmware file.
QByteArray FirmwareRequest();

// --- printer and boards ------------------------------------------------------------
// "PHS1" printer on, "PHS0" printer off for a paper change.
QByteArray PrinterPower(bool on);
// "DTP" + the printer text (8-bit, as it is to be printed).
QByteArray PrinterLine(const QByteArray& text);
// "DTP" + a text for the printer in Windows-1252, its control characters
// (and characters the code page lacks) replaced, so that no text can end the
// line early or send a command of its own.
QByteArray PrinterTextLine(const QString& text);
// "DTP" + 23 hyphens: the rule printed between heats.
QByteArray PrinterRule();
// True for a line that goes to the console's printer.
bool IsPrinterLine(const QByteArray& line);
// "DTG" + the board address + the board text.
QByteArray BoardLine(char address, const QByteArray& text);
// "DTV" + the lane number without padding + "://": the lane's names off the video.
QByteArray VideoLaneBlank(int laneNumber);
// "DIS0" boards off, "DIS1" boards on.
QByteArray BoardsOn(bool on);
// "DAYOFF": the day time off; "DAY" + address + "ON": on.
QByteArray DayTimeOff();
QByteArray DayTimeOn(char address);
// Any text typed by the operator, sent as it stands with a CR.
QByteArray FreeText(const QByteArray& text);

// --- lane boards, day-time board and team points ------------------------------------
// One register of the Ostrab day-time board: "DTG", ESC, "W00" + the register
// (0 to 6), the value as two digits (its last two), CR.
QByteArray OstrabRegister(int reg, int value);
// The seven lines that set the Ostrab board's clock to the time of day and
// its calendar to the date: seconds, minutes, hours, weekday (0 Sunday),
// day, month, the year's last two digits.
QList<QByteArray> OstrabDateTime(int dayTime, const QDate& date);
// The team points on the board of address letter 'A' + address: "DTG", the
// letter, a blank, home and guest as three digits each with a blank between.
QByteArray TeamPoints(int address, int home, int guest);
// The same board blank: the letter and eight blanks.
QByteArray TeamPointsBlank(int address);
// The printer line of a start reaction ("SBs", start end) or take-over
// ("SBt", turn end): "DTP", the lane as two digits, the kind, the signed
// difference with two decimals in five characters.
QByteArray StartDifferencePrint(int laneNumber, bool turnEnd, int difference);

// A console line as the log shows it: Latin-1, without its closing CR.
QString LogText(const QByteArray& line);

// --- the heat for the video interface, the printer and the boards ------------------
// Texts go in Windows-1252 with their control characters as blanks; a video
// line longer than 64 bytes keeps its first 63 and the CR.

// "DTVID", the event number (its absolute value), "/", the heat, "/", the
// swim style, "/", the age group when the event has exactly one, CR.
QByteArray VideoHeatHeader(int eventNumber, int heatNumber, const QString& swimStyle, const QString& ageGroup);
// "DTV", the lane, ":", the name, "/", the nation, "/", the club, CR.
QByteArray VideoLaneNames(int laneNumber, const QString& name, const QString& nation, const QString& club);
// "DTV", the lane, ":", the name, "//", CR: a lane without nation and club.
QByteArray VideoLaneName(int laneNumber, const QString& name);
// The printer's heat header: "DTPID:" with the event number (as stored)
// right-aligned in 8 and "/" and the heat; "DTP" with the swim style;
// "DTPT:" with the touches in two digits, ":" and the text for them; a blank line.
QList<QByteArray> PrinterHeatHeader(int eventNumber, const QString& heatNumber, const QString& swimStyle,
                                    int touches, const QString& touchesText);
// "#", the event number (its absolute value) and the heat in two digits each:
// the hand-held timer's bib number.
QByteArray HandTimerBib(int eventNumber, int heatNumber);
// The event information of the lane boards' running-time board: the event
// and heat (their absolute values) and the next heat for the assembly area
// (nextEvent < 0 or nextHeat < 0: none). The old layout ("Use old eventinfo")
// fills with zeros and ends in a comma field; address 1 to 26 puts the letter
// of a board ('A' + address - 1) before the text.
QByteArray EventInformation(int eventNumber, int heatNumber, int nextEvent, int nextHeat, bool oldLayout,
                            int address);

} // namespace ConsoleCommands

#pragma once

#include "foundations/TimeValue.h"

#include <QString>

// One time from the console, the hand-held timer, the lane simulator or the
// manual start: the fields of the console's time notice in their order.
struct TTimeRecord {
    int Lane = 0;         // 0..32; 0 for start records
    int Channel = 0;      // 0 touch pad or external start, 1-3 manual buttons or internal start,
                          // 4 start block, 5 corrected start
    char Source = 'S';    // S, T start and turn end; s, t the same released; C corrected;
                          // E, I external and internal start; P never stored
    int Touchnumber = 0;  // 1..999; 0 = derive it from the run
    int Valid = 0;        // 1 valid, 0 invalid
    TTimeValue Time = 0;  // time of day
};

// What a record that passed the check stands for.
enum class TRecordKind {
    ExternalStart,   // channel 0, source E
    InternalStart,   // channel 1, source I
    CorrectedStart,  // channel 5
    TouchPad,        // channel 0
    ManualButton,    // channels 1-3
    StartBlock,      // channel 4
};

TRecordKind RecordKindOf(const TTimeRecord& record);

// False when a device sent a record that cannot be right: a field outside
// its range, a letter that is no source, a time outside the day, or a valid
// touch without its number.
bool IsPlausibleRecord(const TTimeRecord& record);

// "Possible Protocol error: Lane=... Time=..." for a refused record.
QString ProtocolErrorLine(const TTimeRecord& record);
// The fields in the same form behind a leading text ("Add new Time: ", ...).
QString RecordFieldsLine(const QString& lead, const TTimeRecord& record);

// The four one-character codes of a stored time.
namespace TimeCode {
// Channel: touch pad, corrected touch pad, manual buttons, start block,
// external and internal start, undetermined.
inline constexpr char ChannelTouchpad = 'T';
inline constexpr char ChannelCorrected = 'C';
inline constexpr char ChannelBlock = 'B';
inline constexpr char ChannelExternalStart = 'E';
inline constexpr char ChannelInternalStart = 'I';
inline constexpr char Undetermined = 'U';
// Side: start end, turn end, start time (the reference of the heat).
inline constexpr char SideStart = 'S';
inline constexpr char SideTurn = 'T';
inline constexpr char SideReference = 'R';
// Trigger: normal, inverse (a pad or block released).
inline constexpr char TriggerNormal = 'N';
inline constexpr char TriggerInverse = 'I';
// Status.
inline constexpr char Valid = 'V';
inline constexpr char Invalid = 'I';

// The manual button n (1-3) as its channel code '1'-'3'.
char ManualButton(int button);
char SideOf(char source);
char TriggerOf(char source);
char StatusOf(int valid);
} // namespace TimeCode

// One row of table Times as race control writes it.
struct TTimeRow {
    int LaneID = 0;
    int RelayNr = 0;
    TTimeValue DayTime = 0;
    char Channel = TimeCode::Undetermined;
    char Side = TimeCode::Undetermined;
    char Invers = TimeCode::TriggerNormal;
    char Status = TimeCode::Invalid;
};

// The time from b to a on the day's clock, between minus and plus half a
// day: a reaction before the start stays negative, and a race across
// midnight keeps its small positive differences.
TTimeValue SignedDayTimeDiff(TTimeValue a, TTimeValue b);

// An invalid start less than 5 s after the valid start of the running heat
// is taken as the console's false start.
inline constexpr TTimeValue FalseStartWindow = 50000;
bool IsFalseStartSignal(TTimeValue startTime, TTimeValue invalidStart);

// Time text of the log lines: local separators, 4 decimals, width 13.
QString LogTimeText(TTimeValue time);

#pragma once

#include "foundations/TimeValue.h"

#include <QByteArray>

#include <optional>

// The hand-held timer's texts: packets of at most 16 bytes, collected into
// lines; the timer's clock messages; the program it runs; and its time lines,
// whose fixed columns each of its programs reads by a rule of its own.
namespace quib {

inline constexpr int kPacketSize = 16;

// The programs the timer runs, by the number it reports them with.
enum ProgramMode : int { NoProgram = 0, Korvo = 2, Desko = 3, Ovalo = 5, Pelago = 16 };

// One time of a time line, in the fields of the program's time records.
struct TQuibTime {
    int Lane = 0;
    int Channel = 0;
    char Source = 'S';
    bool Valid = false;
    TTimeValue Time = 0;
};

// A packet as text: its bytes up to the first zero byte.
QByteArray PacketText(const QByteArray& packet);

// A packet from the timer itself ("QUIB:" ...), not part of a line.
bool IsTimerMessage(const QByteArray& packet);

// The console's clock line for a clock message of the timer ("QUIB: " and
// nine digits of its clock, 16 bytes) in a program that keeps a clock:
// "TAW" + the time + CR. Empty for any other message, and for a clock that
// is no number.
QByteArray ClockLine(const QByteArray& packet, int mode);

// Packets into lines: a short packet is a line of its own (its CR added
// when it has none); a full packet without CR waits for the next one.
class TLineCollector {
public:
    // The completed line, or nothing while a packet waits.
    std::optional<QByteArray> Add(const QByteArray& packet);
    void Clear() { held_.clear(); }

private:
    QByteArray held_;
};

// The program named by a "PROG: " answer; NoProgram for one this system does
// not support.
int ProgramModeOf(const QByteArray& line);

// The time of a time line under the rules of a program, or nothing for a
// line the rules drop. A start of the timer's run clock becomes storedStart,
// which the programs with relative times add to theirs.
std::optional<TQuibTime> ParseTimeLine(const QByteArray& line, int mode, TTimeValue& storedStart);

} // namespace quib

/*
 * Turns the timer's packets into lines and its lines into times. Timer messages can become console
 * clock lines; other packets go through TLineCollector, whose lines are then read as a program
 * answer or a time line. The program mode selects the rule by which a time line is read. Two
 * things live on between calls: the packet the collector holds, and the run start the caller
 * passes in as storedStart.
 */
#include "timing/QuibLines.h"

#include "foundations/KeTools.h"

namespace quib {

namespace {

char at(const QByteArray& text, int position) // counted from 1
{
    return position >= 1 && position <= text.size() ? text[position - 1] : '\0';
}

// The fields read below end at column 26; the CR makes it 27.
constexpr int kShortestTimeLine = 27;

// The start input C0 of rule A: 'M' is the manual start (internal, channel
// 1), '/' a released start that is not used, anything else the external start.
std::optional<TQuibTime> startInput(char mark)
{
    if (mark == '/')
        return std::nullopt;
    TQuibTime time;
    time.Lane = 0;
    time.Source = mark == 'M' ? 'I' : 'E';
    time.Channel = mark == 'M' ? 1 : 0;
    return time;
}

} // namespace

QByteArray PacketText(const QByteArray& packet)
{
    const qsizetype zero = packet.indexOf('\0');
    return zero < 0 ? packet : packet.left(zero);
}

bool IsTimerMessage(const QByteArray& packet)
{
    const bool dayTime = at(packet, 3) == ':' && at(packet, 6) == ':' && at(packet, 9) == '.';
    return packet.startsWith("QUIB:") && !dayTime;
}

QByteArray ClockLine(const QByteArray& packet, int mode)
{
    if (mode != Korvo && mode != Ovalo && mode != Pelago)
        return {};
    if (packet.size() != kPacketSize || !packet.startsWith("QUIB: "))
        return {};
    // Six bytes of prefix and nine digits leave one last byte, which is not read.
    const QByteArray digits = packet.mid(6, 9);
    bool number = false;
    const int clock = digits.toInt(&number);
    if (!number || clock < 0)
        return {};
    return QByteArrayLiteral("TAW") + KeTools::FormatTime(clock, 4, 13, ':', '.', true) + '\r';
}

std::optional<QByteArray> TLineCollector::Add(const QByteArray& packet)
{
    QByteArray part = packet;
    const bool hasCr = part.contains('\r');
    if (part.size() < kPacketSize && !hasCr)
        part += '\r';
    else if (part.size() == kPacketSize && !hasCr && held_.isEmpty()) {
        held_ = part;
        return std::nullopt;
    }
    // A line spans two packets at most, since with one held the next completes it whatever its
    // size. 16 bytes, then 10 without CR, give 16 + 10 + 1 = 27, just long enough for
    // ParseTimeLine.
    QByteArray line = held_ + part;
    held_.clear();
    return line;
}

int ProgramModeOf(const QByteArray& line)
{
    static const struct {
        const char* answer;
        int mode;
    } programs[] = {{"PROG: KORVO", Korvo}, {"PROG: DESKO", Desko}, {"PROG: OVALO", Ovalo}, {"PROG: PELAGO", Pelago}};
    for (const auto& program : programs)
        if (line.contains(program.answer))
            return program.mode;
    return NoProgram;
}

std::optional<TQuibTime> ParseTimeLine(const QByteArray& line, int mode, TTimeValue& storedStart)
{
    if (line.size() < kShortestTimeLine)
        return std::nullopt;
    const char mark = at(line, 9);
    if (at(line, 6) != ' ' || (mark != '/' && mark != ' ' && mark != 'M'))
        return std::nullopt;
    // Checking the separators first ensures that columns 11 to 23 have the shape of a time such as
    // 12:34:56.7890.
    if (at(line, 13) != ':' || at(line, 16) != ':' || at(line, 19) != '.')
        return std::nullopt;
    const TTimeValue clock = KeTools::ParseDeviceTime(line.mid(10, 13));
    const char input = at(line, 7);
    const char digit = at(line, 8);
    // Anything but a digit becomes -1, which the rules below drop.
    const int d = digit >= '0' && digit <= '9' ? digit - '0' : -1;
    const bool valid = at(line, 1) != '?';

    if (mode == Korvo || mode == Desko) {
        if (line.mid(23, 3) != " 00" || input != 'C' || d < 0)
            return std::nullopt;
        std::optional<TQuibTime> time;
        if (d == 0) {
            time = startInput(mark);
        } else {
            // A release is kept for a lane, marked by the small 's', whereas startInput drops it
            // for the start.
            time = TQuibTime{d, 0, mark == '/' ? 's' : 'S'};
        }
        if (time) {
            time->Valid = valid;
            time->Time = clock;
        }
        return time;
    }

    if (mode == Ovalo) {
        if ((input != 'C' && input != 'c') || d < 0)
            return std::nullopt;
        // A small 'c' marks a time relative to the run start: with a stored start of 10:00:00,
        // 00:01:05 becomes 10:01:05.
        const TTimeValue value = input == 'c' ? KeTools::DayTimeAdd(clock, storedStart) : clock;
        std::optional<TQuibTime> time = d == 0 ? startInput(mark) : TQuibTime{d, 0, mark == '/' ? 's' : 'S'};
        if (!time)
            return std::nullopt;
        // In this program a 'c' in column 1 makes the time invalid as well as a '?'.
        time->Valid = valid && at(line, 1) != 'c';
        time->Time = value;
        // Later relative times build on this value, so it is stored after its own conversion.
        if (d == 0)
            storedStart = value;
        return time;
    }

    if (mode == Pelago) {
        if ((input != 'C' && input != 'c') || d < 0 || d > 4)
            return std::nullopt;
        if (d == 0) {
            if (input == 'c')
                return std::nullopt;
            std::optional<TQuibTime> time = startInput(mark);
            if (!time)
                return std::nullopt;
            time->Valid = valid;
            time->Time = clock;
            storedStart = clock;
            return time;
        }
        TQuibTime time;
        // Inputs 1 and 2 belong to lane 1, 3 and 4 to lane 2; the even ones report on channel 4,
        // where the letters for press and release are swapped. Input 4 with '/' gives lane 2,
        // channel 4, 'S'.
        time.Lane = d <= 2 ? 1 : 2;
        time.Channel = d % 2 == 0 ? 4 : 0;
        const bool released = mark == '/';
        if (time.Channel == 4)
            time.Source = released ? 'S' : 's';
        else
            time.Source = released ? 's' : 'S';
        time.Valid = valid;
        // An invalid time is handed on as read, without the start added.
        time.Time = valid ? KeTools::DayTimeAdd(clock, storedStart) : clock;
        return time;
    }
    return std::nullopt;
}

} // namespace quib

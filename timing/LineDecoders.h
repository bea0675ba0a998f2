#pragma once

#include "foundations/TimeValue.h"

#include <QByteArray>

#include <functional>

// The four ways a serial port's byte stream is cut into events. Each decoder
// keeps its own buffer across chunks, so a line may arrive in any number of
// pieces; malformed input empties the buffer silently and never reaches the
// handler. A line that grows past its decoder's limit is dropped up to and
// including its CR, so that no tail of it is taken for a line of its own.
namespace timing {

// CR-terminated text lines of 3 to 34 bytes (CR included), bytes 13 to 122
// only. A byte below 13 or above 'z' throws the line away, and the next byte
// starts a new one. A 35th byte throws the line away with everything up to
// its CR. A CR that ends a fragment of fewer than 3 bytes throws the fragment
// away too, so that a stray CR never glues a broken start onto the next line.
class StringLineDecoder {
public:
    static constexpr int kLineLimit = 35;

    // Calls line(...) once for every complete line, CR included.
    void feed(const QByteArray& chunk, const std::function<void(const QByteArray& line)>& line);
    void reset()
    {
        buffer_.clear();
        overflowed_ = false;
    }
    qsizetype pending() const { return buffer_.size(); }

private:
    QByteArray buffer_;
    bool overflowed_ = false; // dropping an over-long line up to its CR
};

// A backup line of the hand-held timer: 27 to 30 bytes with the CR. A digit
// column that holds no digit counts 0, as on the lane boards.
struct QuibBackupLine {
    char info = 0;
    int startNumber = 0;
    int channel = 0;
    char mode = 0;
    TTimeValue time = 0;
    QByteArray raw; // the line, CR included
};

class QuibBackupDecoder {
public:
    void feed(const QByteArray& chunk, const std::function<void(const QuibBackupLine&)>& line);

private:
    QByteArray buffer_;
    bool overflowed_ = false;
};

// A lane-board line: addressed (letter A..L first) or unaddressed, 21 to 24
// bytes with the CR. Place is -1 where the line carries none.
struct LumarLine {
    char address = ' ';
    int startNumber = 0;
    char mode = 0;
    TTimeValue time = 0;
    int place = -1;
    QByteArray raw;
};

class LumarLineDecoder {
public:
    void feed(const QByteArray& chunk, const std::function<void(const LumarLine&)>& line);

private:
    QByteArray buffer_;
    bool overflowed_ = false;
};

// Fixed-size packets; size 0 passes every chunk as it comes.
class PacketDecoder {
public:
    void feed(const QByteArray& chunk, int packetSize, const std::function<void(const QByteArray&)>& packet);

private:
    QByteArray buffer_;
};

} // namespace timing

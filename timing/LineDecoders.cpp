/*
 * Turns raw serial bytes into text lines, timer and lane-board records, and packets. The three
 * line decoders take one byte at a time through the same steps: skip the rest of an over-long
 * line, append, hand on the line at a CR if its length fits, else clear the buffer on a CR or a
 * forbidden byte, or start skipping when the line is too long. The buffer and the skip flag carry
 * over between calls. Columns are read by position without checking separators, and the length
 * test guarantees that they exist.
 */
#include "timing/LineDecoders.h"

namespace timing {
namespace {

constexpr char kCR = 13;

// A digit that counts only when it lies in '0'..max; anything else adds 0.
int checkedDigit(char c, char max = '9')
{
    // With max '5' a '7' gives 0, not 5: a digit out of range is discarded rather than clamped.
    return c >= '0' && c <= max ? c - '0' : 0;
}

// Hours, minutes and seconds in the columns of a device line, each a pair of
// checked digits, so that no column can hold more than 29:59:59.
TTimeValue checkedTimeOfDay(const QByteArray& s, int hours, int minutes, int seconds)
{
    // "23", "59", "58" give 86398 seconds. Hours of "39" become 9, because the tens digit is above
    // '2' and counts 0.
    const int h = checkedDigit(s[hours], '2') * 10 + checkedDigit(s[hours + 1]);
    const int m = checkedDigit(s[minutes], '5') * 10 + checkedDigit(s[minutes + 1]);
    const int sec = checkedDigit(s[seconds], '5') * 10 + checkedDigit(s[seconds + 1]);
    return ((h * 60 + m) * 60 + sec) * kTimeSecond;
}

// True while b belongs to the rest of an over-long line, which is dropped up
// to and including its CR.
bool skipsRestOfLongLine(bool& overflowed, unsigned char b)
{
    if (!overflowed)
        return false;
    // The CR ends the skipping but is itself still dropped, so the next byte begins a fresh line.
    if (b == kCR)
        overflowed = false;
    return true;
}

} // namespace

void StringLineDecoder::feed(const QByteArray& chunk, const std::function<void(const QByteArray&)>& line)
{
    for (const char c : chunk) {
        const auto b = static_cast<unsigned char>(c);
        if (skipsRestOfLongLine(overflowed_, b))
            continue;
        buffer_.append(c);
        const qsizetype count = buffer_.size();
        if (b == kCR && count > 2 && count < kLineLimit) {
            // Copied so that the buffer is already empty when the handler runs.
            const QByteArray complete = buffer_;
            buffer_.clear();
            line(complete);
        } else if (b == kCR || b > 'z' || b < kCR) {
            // A CR as the 35th byte ends up here and not in the branch below. Were the skip flag
            // set at that point, the whole following line would be lost, because its CR would be
            // the next one seen.
            buffer_.clear();
        } else if (count >= kLineLimit) {
            buffer_.clear();
            overflowed_ = true;
        }
    }
}

void QuibBackupDecoder::feed(const QByteArray& chunk, const std::function<void(const QuibBackupLine&)>& line)
{
    for (const char c : chunk) {
        const auto b = static_cast<unsigned char>(c);
        if (skipsRestOfLongLine(overflowed_, b))
            continue;
        buffer_.append(c);
        const qsizetype count = buffer_.size();
        if (b == kCR && count >= 27 && count <= 30) {
            const QByteArray& s = buffer_;
            QuibBackupLine decoded;
            decoded.info = s[0];
            decoded.startNumber =
                checkedDigit(s[1]) * 1000 + checkedDigit(s[2]) * 100 + checkedDigit(s[3]) * 10 + checkedDigit(s[4]);
            decoded.channel = checkedDigit(s[7]);
            decoded.mode = s[8];
            // A blank in the last two decimals counts 0 like any other non-digit.
            const int fraction =
                checkedDigit(s[19]) * 1000 + checkedDigit(s[20]) * 100 + checkedDigit(s[21]) * 10 + checkedDigit(s[22]);
            // The fraction has four digits, so "78" followed by two blanks gives 7800.
            decoded.time = checkedTimeOfDay(s, 10, 13, 16) + fraction;
            // s refers to the buffer itself, so every column and the raw copy must be taken before
            // the clear.
            decoded.raw = buffer_;
            buffer_.clear();
            line(decoded);
        } else if (b > 'z' || b < ' ') {
            // A CR at a length outside 27 to 30 also comes here, since it is below a blank.
            buffer_.clear();
        } else if (count > 30) {
            buffer_.clear();
            overflowed_ = true;
        }
    }
}

void LumarLineDecoder::feed(const QByteArray& chunk, const std::function<void(const LumarLine&)>& line)
{
    for (const char c : chunk) {
        const auto b = static_cast<unsigned char>(c);
        if (skipsRestOfLongLine(overflowed_, b))
            continue;
        buffer_.append(c);
        const qsizetype count = buffer_.size();
        if (b == kCR && count >= 21 && count <= 24) {
            const QByteArray& s = buffer_;
            LumarLine decoded;
            // The letter alone does not decide. In the unaddressed layout column 17 holds the
            // first digit of the thousandths, while in the addressed one it holds the separator
            // before them.
            const bool addressed = s[0] >= 'A' && s[0] <= 'L' && (s[17] == '.' || s[17] == ' ');
            // The unaddressed layout is the addressed one shifted left by one.
            const int shift = addressed ? 0 : -1;
            // Positions are given for the addressed layout: at(18) reads column 18 there and
            // column 17 in an unaddressed line.
            auto at = [&](int position) { return s[position + shift]; };
            decoded.address = addressed ? s[0] : ' ';
            decoded.startNumber = checkedDigit(at(1)) * 100 + checkedDigit(at(2)) * 10 + checkedDigit(at(3));
            decoded.mode = at(4);
            // In an addressed line of 21 bytes column 20 is the CR, which counts 0 as the last
            // digit. Multiplying by ten below brings thousandths to the unit of the timer's
            // four-digit fraction.
            const int thousandths = checkedDigit(at(18)) * 100 + checkedDigit(at(19)) * 10 + checkedDigit(at(20));
            decoded.time = checkedTimeOfDay(s, 9 + shift, 12 + shift, 15 + shift) + thousandths * 10;

            // The rank: tens (a non-digit counts 0) and units (a non-digit means no place).
            auto place = [&](int tens, int units) {
                // The units decide whether there is a place: " 7" gives 7, "12" gives 12, but "1 "
                // gives -1. A tens index of -1 means that the line has no tens column.
                const char u = s[units];
                if (u < '0' || u > '9')
                    return -1;
                return (tens >= 0 ? checkedDigit(s[tens]) * 10 : 0) + (u - '0');
            };
            // The length tells which rank columns exist. Unaddressed, 23 or 24 bytes hold two, 22
            // bytes hold a single digit just before the CR, and 21 bytes hold none.
            if (addressed)
                decoded.place = count == 24 ? place(21, 22) : -1;
            else if (count >= 23)
                decoded.place = place(20, 21);
            else if (count == 22)
                decoded.place = place(-1, 20);
            else
                decoded.place = -1;
            decoded.raw = buffer_;
            buffer_.clear();
            line(decoded);
        } else if (b > 'z' || b < ' ') {
            buffer_.clear();
        } else if (count >= 25) {
            buffer_.clear();
            overflowed_ = true;
        }
    }
}

void PacketDecoder::feed(const QByteArray& chunk, int packetSize,
                         const std::function<void(const QByteArray&)>& packet)
{
    if (packetSize <= 0) {
        if (!chunk.isEmpty())
            packet(chunk);
        return;
    }
    buffer_.append(chunk);
    // One chunk may complete several packets: 10 bytes at size 4 give two packets, and 2 bytes
    // stay for the next call.
    while (buffer_.size() >= packetSize) {
        const QByteArray next = buffer_.left(packetSize);
        // Removed before the handler runs, so the buffer then holds only bytes not yet delivered.
        buffer_.remove(0, packetSize);
        packet(next);
    }
}

} // namespace timing

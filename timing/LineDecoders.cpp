#include "timing/LineDecoders.h"

namespace timing {
namespace {

constexpr char kCR = 13;

int digit(char c)
{
    return c - '0';
}

// A digit that counts only when it lies in '0'..max; anything else adds 0.
int checkedDigit(char c, char max = '9')
{
    return c >= '0' && c <= max ? c - '0' : 0;
}

} // namespace

void StringLineDecoder::feed(const QByteArray& chunk, const std::function<void(const QByteArray&)>& line)
{
    for (const char c : chunk) {
        const auto b = static_cast<unsigned char>(c);
        buffer_.append(c);
        const qsizetype count = buffer_.size();
        if (b == kCR && count > 2 && count < kLineLimit) {
            const QByteArray complete = buffer_;
            buffer_.clear();
            line(complete);
        } else if (b == kCR || count >= kLineLimit || b > 'z' || b < kCR) {
            buffer_.clear();
        }
    }
}

void QuibBackupDecoder::feed(const QByteArray& chunk, const std::function<void(const QuibBackupLine&)>& line)
{
    for (const char c : chunk) {
        const auto b = static_cast<unsigned char>(c);
        buffer_.append(c);
        const qsizetype count = buffer_.size();
        if (b == kCR && count >= 27 && count <= 30) {
            const QByteArray& s = buffer_;
            QuibBackupLine decoded;
            decoded.info = s[0];
            decoded.startNumber = digit(s[1]) * 1000 + digit(s[2]) * 100 + digit(s[3]) * 10 + digit(s[4]);
            decoded.channel = digit(s[7]);
            decoded.mode = s[8];
            const int hours = digit(s[10]) * 10 + digit(s[11]);
            const int minutes = digit(s[13]) * 10 + digit(s[14]);
            const int seconds = digit(s[16]) * 10 + digit(s[17]);
            const int fraction = digit(s[19]) * 1000 + digit(s[20]) * 100 + (s[21] == ' ' ? 0 : digit(s[21]) * 10)
                + (s[22] == ' ' ? 0 : digit(s[22]));
            decoded.time = ((hours * 60 + minutes) * 60 + seconds) * 10000 + fraction;
            decoded.raw = buffer_;
            buffer_.clear();
            line(decoded);
        } else if (count > 30 || b > 'z' || b < ' ') {
            buffer_.clear();
        }
    }
}

void LumarLineDecoder::feed(const QByteArray& chunk, const std::function<void(const LumarLine&)>& line)
{
    for (const char c : chunk) {
        const auto b = static_cast<unsigned char>(c);
        buffer_.append(c);
        const qsizetype count = buffer_.size();
        if (b == kCR && count >= 21 && count <= 24) {
            const QByteArray& s = buffer_;
            LumarLine decoded;
            const bool addressed = s[0] >= 'A' && s[0] <= 'L' && (s[17] == '.' || s[17] == ' ');
            // The unaddressed layout is the addressed one shifted left by one.
            const int shift = addressed ? 0 : -1;
            auto at = [&](int position) { return s[position + shift]; };
            decoded.address = addressed ? s[0] : ' ';
            decoded.startNumber = checkedDigit(at(1)) * 100 + checkedDigit(at(2)) * 10 + checkedDigit(at(3));
            decoded.mode = at(4);
            const int hours = checkedDigit(at(9), '2') * 10 + checkedDigit(at(10));
            const int minutes = checkedDigit(at(12), '5') * 10 + checkedDigit(at(13));
            const int seconds = checkedDigit(at(15), '5') * 10 + checkedDigit(at(16));
            const int thousandths = checkedDigit(at(18)) * 100 + checkedDigit(at(19)) * 10 + checkedDigit(at(20));
            decoded.time = ((hours * 60 + minutes) * 60 + seconds) * 10000 + thousandths * 10;

            // The rank: tens (a non-digit counts 0) and units (a non-digit means no place).
            auto place = [&](int tens, int units) {
                const char u = s[units];
                if (u < '0' || u > '9')
                    return -1;
                return (tens >= 0 ? checkedDigit(s[tens]) * 10 : 0) + (u - '0');
            };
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
        } else if (count >= 25 || b > 'z' || b < ' ') {
            buffer_.clear();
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
    while (buffer_.size() >= packetSize) {
        const QByteArray next = buffer_.left(packetSize);
        buffer_.remove(0, packetSize);
        packet(next);
    }
}

} // namespace timing

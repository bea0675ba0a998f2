// The console's byte stream as the serial port cuts it: the line decoders
// deliver a line whole or not at all, never a piece of a longer one, and
// the same lines however the bytes are split into chunks; every line then
// goes through the notice parser, whose answers stay within their ranges.
//
// Input: one byte that chooses the chunk size, then the received bytes.

#include "foundations/Runs.h"
#include "foundations/MainTexts.h"
#include "tests/fuzz/FuzzTarget.h"
#include "timing/ConsoleNotices.h"
#include "timing/LineDecoders.h"
#include "timing/NoticeRules.h"

#include <QList>

namespace {

constexpr char kCR = '\r';
// The most any decoder's time columns can say: 29:59:59.9999.
constexpr TTimeValue kLatestColumnTime = 30 * kTimeHour - 1;

// Where a decoder may begin a line: at the start, or after a byte that ends
// or breaks one. A line that begins after any other byte is the tail of a
// line that was thrown away.
bool beginsALine(const QByteArray& bytes, qsizetype start, unsigned char lowest)
{
    if (start == 0)
        return true;
    const auto before = static_cast<unsigned char>(bytes[start - 1]);
    return before == kCR || before < lowest || before > 'z';
}

// Feeds the bytes one at a time, so that the end of every line is known,
// and checks that the line is the bytes received and begins where a line can.
template <typename Decoder, typename Line>
QList<QByteArray> byteByByte(const QByteArray& bytes, unsigned char lowest, int shortest, int longest,
                             const std::function<QByteArray(const Line&)>& rawOf,
                             const std::function<void(const Line&)>& check)
{
    Decoder decoder;
    QList<QByteArray> lines;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        decoder.feed(bytes.mid(i, 1), [&](const Line& line) {
            const QByteArray raw = rawOf(line);
            if (raw.size() < shortest || raw.size() > longest || !raw.endsWith(kCR))
                fuzz::finding("a line of the wrong length or without its CR");
            const qsizetype start = i + 1 - raw.size();
            if (start < 0 || bytes.mid(start, raw.size()) != raw)
                fuzz::finding("a line that is not what was received");
            for (qsizetype j = 0; j + 1 < raw.size(); ++j) {
                const auto b = static_cast<unsigned char>(raw[j]);
                if ((b < lowest && b != kCR) || b > 'z')
                    fuzz::finding("a line with a byte outside its range");
            }
            if (!beginsALine(bytes, start, lowest))
                fuzz::finding("the tail of a longer line delivered as a line");
            check(line);
            lines << raw;
        });
    }
    return lines;
}

template <typename Decoder, typename Line>
QList<QByteArray> inChunks(const QByteArray& bytes, int chunk, const std::function<QByteArray(const Line&)>& rawOf)
{
    Decoder decoder;
    QList<QByteArray> lines;
    for (qsizetype at = 0; at < bytes.size(); at += chunk)
        decoder.feed(bytes.mid(at, chunk), [&](const Line& line) { lines << rawOf(line); });
    return lines;
}

template <typename Decoder, typename Line>
QList<QByteArray> decodeBothWays(const QByteArray& bytes, int chunk, unsigned char lowest, int shortest, int longest,
                                 const std::function<QByteArray(const Line&)>& rawOf,
                                 const std::function<void(const Line&)>& check)
{
    const QList<QByteArray> lines = byteByByte<Decoder, Line>(bytes, lowest, shortest, longest, rawOf, check);
    if (inChunks<Decoder, Line>(bytes, chunk, rawOf) != lines)
        fuzz::finding("other chunks, other lines");
    return lines;
}

void checkNotice(const QByteArray& line, const TMainTexts& texts)
{
    using ConsoleNotices::Kind;
    const ConsoleNotices::Notice notice = ConsoleNotices::Classify(line);
    (void)ConsoleNotices::NumberToEnd(line, 4);
    const ConsoleNotices::TimeRecordFields record = ConsoleNotices::ParseTimeRecord(line);
    if (notice.kind == Kind::TimeRecord && line.size() != 25)
        fuzz::finding("a time record of another length");
    if (record.time < -kTimeOverflow || record.time > kTimeOverflow)
        fuzz::finding("a record time beyond the overflow marks");
    switch (notice.kind) {
    case Kind::Touches: {
        const NoticeRules::TouchesCorrection touches = NoticeRules::Touches(line, 40);
        if (touches.touches < 0 || touches.touches > RunTouchEntries)
            fuzz::finding("more touches than the run store holds");
        break;
    }
    case Kind::HeatNumber: {
        const int heat = NoticeRules::HeatNumber(line, 5);
        if (heat < 0 || heat > 9999)
            fuzz::finding("a heat number outside 0..9999");
        break;
    }
    case Kind::LaneTouches: {
        const NoticeRules::LaneTouches lane = NoticeRules::LaneTouchCount(line, 1, 8, 4);
        if (lane.accepted && (lane.lane < 1 || lane.lane > 8 || lane.touches < 0 || lane.touches > 4))
            fuzz::finding("a lane touch count accepted outside the shown lanes or the event's touches");
        break;
    }
    case Kind::ShortCircuit: {
        const NoticeRules::ShortCircuit notice = NoticeRules::ShortCircuitNotice(line, texts);
        if (notice.begins && notice.text.isEmpty())
            fuzz::finding("a short circuit without a text");
        break;
    }
    case Kind::RaceState:
        (void)NoticeRules::RaceState(line);
        break;
    case Kind::LogOnly:
        if (notice.logText.isEmpty())
            fuzz::finding("a line to log without a text");
        break;
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::prepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int chunk = data[0] % 40 + 1;
    const QByteArray bytes = fuzz::bytesOf(data + 1, size - 1);
    static const TMainTexts texts;

    const QList<QByteArray> lines = decodeBothWays<timing::StringLineDecoder, QByteArray>(
        bytes, chunk, 13, 3, timing::StringLineDecoder::kLineLimit - 1, [](const QByteArray& line) { return line; },
        [](const QByteArray&) {});
    for (const QByteArray& line : lines)
        checkNotice(line, texts);

    decodeBothWays<timing::QuibBackupDecoder, timing::QuibBackupLine>(
        bytes, chunk, ' ', 27, 30, [](const timing::QuibBackupLine& line) { return line.raw; },
        [](const timing::QuibBackupLine& line) {
            if (line.time < 0 || line.time > kLatestColumnTime || line.startNumber < 0 || line.startNumber > 9999
                || line.channel < 0 || line.channel > 9)
                fuzz::finding("a backup line field outside its columns' range");
        });
    decodeBothWays<timing::LumarLineDecoder, timing::LumarLine>(
        bytes, chunk, ' ', 21, 24, [](const timing::LumarLine& line) { return line.raw; },
        [](const timing::LumarLine& line) {
            if (line.time < 0 || line.time > kLatestColumnTime || line.startNumber < 0 || line.startNumber > 999
                || line.place < -1 || line.place > 99)
                fuzz::finding("a lane-board line field outside its columns' range");
        });

    timing::PacketDecoder packets;
    QByteArray joined;
    for (qsizetype at = 0; at < bytes.size(); at += chunk)
        packets.feed(bytes.mid(at, chunk), 7, [&](const QByteArray& packet) {
            if (packet.size() != 7)
                fuzz::finding("a packet of another size");
            joined += packet;
        });
    if (joined != bytes.left(bytes.size() / 7 * 7))
        fuzz::finding("packets that are not the bytes received");
    return 0;
}

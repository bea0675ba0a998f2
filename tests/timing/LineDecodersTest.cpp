#include "timing/LineDecoders.h"

#include <gtest/gtest.h>

#include <QList>

#include <string>
#include <vector>

using timing::LumarLine;
using timing::LumarLineDecoder;
using timing::PacketDecoder;
using timing::QuibBackupDecoder;
using timing::QuibBackupLine;
using timing::StringLineDecoder;

namespace {

QList<QByteArray> decodeLines(const std::vector<QByteArray>& chunks)
{
    StringLineDecoder decoder;
    QList<QByteArray> lines;
    for (const QByteArray& chunk : chunks)
        decoder.feed(chunk, [&](const QByteArray& line) { lines << line; });
    return lines;
}

struct DecoderCase {
    const char* name;
    std::vector<QByteArray> chunks;
    QList<QByteArray> expected;
};

class StringLines : public ::testing::TestWithParam<DecoderCase> {};

TEST_P(StringLines, DeliversOnlyWellFormedLines)
{
    EXPECT_EQ(decodeLines(GetParam().chunks), GetParam().expected);
}

const QByteArray k33(33, 'A');
const QByteArray k34(34, 'A');

INSTANTIATE_TEST_SUITE_P(
    Table, StringLines,
    ::testing::Values(
        DecoderCase{"SplitOverThreeChunks", {"NS", "F?", "\r"}, {"NSF?\r"}},
        DecoderCase{"TwoLinesInOneChunk", {"SSTR\rSSTS\r"}, {"SSTR\r", "SSTS\r"}},
        DecoderCase{"ShortestLineTwoCharacters", {"AB\r"}, {"AB\r"}},
        DecoderCase{"ThirtyFourBytesDelivered", {k33 + '\r'}, {k33 + '\r'}},
        // A CR as the 35th byte drops the line; counting starts again after it.
        DecoderCase{"ThirtyFiveBytesDropped", {k34 + "\rAB\r"}, {"AB\r"}},
        // Any other 35th byte drops the line up to its CR: a record at the end
        // of a long run of noise is part of the noise.
        DecoderCase{"TailOfLongLineDropped", {QByteArray(35, 'A') + "TIM0100001100:00:01.0000\rNSF?\r"}, {"NSF?\r"}},
        DecoderCase{"LongLineDroppedAcrossChunks", {k34 + "B", "SSTR", "\rNSF?\r"}, {"NSF?\r"}},
        DecoderCase{"LineFeedDropsTheLine", {"NS\nSF?\r"}, {"SF?\r"}},
        DecoderCase{"HighByteDropsTheLine", {QByteArray("NS\x80X") + "F?\r"}, {"XF?\r"}},
        DecoderCase{"ByteAboveZDropsTheLine", {"NS{F?\r"}, {"F?\r"}},
        // A CR after fewer than 3 bytes throws the fragment away instead of
        // keeping it in front of the next line.
        DecoderCase{"FragmentsBeforeCrAreDropped", {"A\rB\rC\r"}, {}},
        DecoderCase{"FragmentDoesNotGlueToNextLine", {"X\r", "NSF?\r"}, {"NSF?\r"}},
        DecoderCase{"CrLfFromAForeignDevice", {"NSF?\r\nSSTR\r\n"}, {"NSF?\r", "SSTR\r"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LumarLines, AddressedLineWithRank)
{
    LumarLineDecoder decoder;
    QList<LumarLine> lines;
    // Fed in two pieces: the decoder keeps its buffer between chunks.
    decoder.feed("A012T    00:01:2", [&](const LumarLine& l) { lines << l; });
    decoder.feed("3.450 3\r", [&](const LumarLine& l) { lines << l; });
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].address, 'A');
    EXPECT_EQ(lines[0].startNumber, 12);
    EXPECT_EQ(lines[0].mode, 'T');
    EXPECT_EQ(lines[0].time, 834500);
    EXPECT_EQ(lines[0].place, 3);
    EXPECT_EQ(lines[0].raw, QByteArray("A012T    00:01:23.450 3\r"));
}

TEST(LumarLines, RankAndLayoutVariants)
{
    struct Case {
        QByteArray line;
        char address;
        int startNumber;
        int time;
        int place;
    };
    const std::vector<Case> cases = {
        {"A012T    00:01:23.450  \r", 'A', 12, 834500, -1},   // blank rank
        {"L005T    01:00:00.00112\r", 'L', 5, 36000010, 12},   // last addressed board
        {"012T    00:01:23.45012\r", ' ', 12, 834500, 12},      // unaddressed, 23 bytes
        {"012T    00:01:23.4507\r", ' ', 12, 834500, 7},        // unaddressed, 22 bytes
        {"012T    9x:7y:23.450 3\r", ' ', 12, 23 * 10000 + 4500, 3}, // bad digits add 0
    };
    for (const Case& c : cases) {
        LumarLineDecoder decoder;
        QList<LumarLine> lines;
        decoder.feed(c.line, [&](const LumarLine& l) { lines << l; });
        ASSERT_EQ(lines.size(), 1) << c.line.constData();
        EXPECT_EQ(lines[0].address, c.address) << c.line.constData();
        EXPECT_EQ(lines[0].startNumber, c.startNumber) << c.line.constData();
        EXPECT_EQ(lines[0].time, c.time) << c.line.constData();
        EXPECT_EQ(lines[0].place, c.place) << c.line.constData();
    }
}

TEST(LumarLines, TooLongOrBadBytesDeliverNothing)
{
    LumarLineDecoder decoder;
    int count = 0;
    decoder.feed(QByteArray(24, 'A') + "\r", [&](const LumarLine&) { ++count; });
    decoder.feed("A012T    00:01:\t23.450 3\r", [&](const LumarLine&) { ++count; });
    EXPECT_EQ(count, 0);
}

TEST(DeviceLines, TailOfAnOverLongLineIsNoLine)
{
    const QByteArray lumar = "A012T    00:01:23.450 3\r";
    const QByteArray backup = "I0042  3T 01:02:03.4567    \r";
    QList<QByteArray> delivered;
    LumarLineDecoder lumarDecoder;
    QuibBackupDecoder backupDecoder;
    // Noise that fills each buffer twice, then a whole line, then the line alone.
    for (const QByteArray& chunk : {QByteArray(50, '#') + lumar + lumar, QByteArray(62, '#') + backup + backup}) {
        lumarDecoder.feed(chunk, [&](const LumarLine& l) { delivered << l.raw; });
        backupDecoder.feed(chunk, [&](const QuibBackupLine& l) { delivered << l.raw; });
    }
    EXPECT_EQ(delivered, (QList<QByteArray>{lumar, backup}));
}

TEST(QuibBackupLines, DecodesFieldsAndBlankDecimals)
{
    QuibBackupDecoder decoder;
    QList<QuibBackupLine> lines;
    // Info, start number 0042, channel 3, mode T, 01:02:03.45 with the last
    // two decimals blank.
    decoder.feed("I0042  3T 01:02:03.45      \r", [&](const QuibBackupLine& l) { lines << l; });
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].info, 'I');
    EXPECT_EQ(lines[0].startNumber, 42);
    EXPECT_EQ(lines[0].channel, 3);
    EXPECT_EQ(lines[0].mode, 'T');
    EXPECT_EQ(lines[0].time, ((1 * 60 + 2) * 60 + 3) * 10000 + 4500);
}

TEST(QuibBackupLines, NonDigitsInDigitColumnsCountZero)
{
    QuibBackupDecoder decoder;
    QList<QuibBackupLine> lines;
    // Hours z1, minutes 9z (a tens digit above 5 counts 0 too), seconds 03,
    // decimals 4z; start number 00z2, channel z.
    decoder.feed("I00z2  zT z1:9z:03.4z      \r", [&](const QuibBackupLine& l) { lines << l; });
    decoder.feed("Izzzz  zT zz:zz:zz.zzzz    \r", [&](const QuibBackupLine& l) { lines << l; });
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].startNumber, 2);
    EXPECT_EQ(lines[0].channel, 0);
    EXPECT_EQ(lines[0].time, (1 * 60 * 60 + 3) * 10000 + 4000);
    EXPECT_EQ(lines[1].startNumber, 0);
    EXPECT_EQ(lines[1].time, 0);
}

TEST(Packets, FixedSizeKeepsTheRemainderAndSizeZeroPassesChunks)
{
    PacketDecoder fixed;
    QList<QByteArray> packets;
    fixed.feed("ABCDE", 2, [&](const QByteArray& p) { packets << p; });
    fixed.feed("F", 2, [&](const QByteArray& p) { packets << p; });
    EXPECT_EQ(packets, (QList<QByteArray>{"AB", "CD", "EF"}));

    PacketDecoder whole;
    packets.clear();
    whole.feed("XYZ", 0, [&](const QByteArray& p) { packets << p; });
    whole.feed("", 0, [&](const QByteArray& p) { packets << p; });
    EXPECT_EQ(packets, (QList<QByteArray>{"XYZ"}));
}

} // namespace

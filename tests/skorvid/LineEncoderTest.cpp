/*
 * Checks how texts and numbers become the bytes of one display line, without any socket.
 * encodeUtf8 and readText are tested alone for their limits, then LineEncoder is tested building
 * whole lines through a chain that starts with begin() and ends with endLine() or bytes(). The
 * common rule is that a limit never leaves half a character behind. The last test pins the numbers
 * that select layout and time names.
 */
#include "skorvid/DisplayModel.h"
#include "skorvid/LineEncoder.h"
#include "skorvid/Utf8.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

using namespace skorvid;

namespace {

// The span has exactly room bytes, so room must not exceed the 64 of the array.
std::string encode(std::u16string_view text, std::size_t room)
{
    std::array<char, 64> out{};
    return std::string(out.data(), encodeUtf8(text, std::span<char>(out.data(), room)));
}

}  // namespace

TEST(Utf8Test, EncodesWholeCharactersOnlyAndReplacesUnpairedSurrogates)
{
    struct Case {
        std::u16string text;
        std::size_t room;
        std::string expected;
    };
    // The literals are split after \xD800 and \xBD because a hex escape would otherwise take the
    // following b as another digit.
    const Case cases[] = {
        {u"Lane", 10, "Lane"},
        {u"M\u00fcller", 10, "M\xC3\xBCller"},
        {u"a\u00e4", 2, "a"},                                   // two-byte letter does not fit
        {u"\u20ac", 2, ""},                                      // three-byte sign does not fit
        {u"\u20ac", 3, "\xE2\x82\xAC"},
        {u"\U0001F3CA", 3, ""},                                  // surrogate pair, four bytes
        {u"\U0001F3CA", 4, "\xF0\x9F\x8F\x8A"},
        {u"a\xD800" u"b", 10, "a\xEF\xBF\xBD" "b"},              // high surrogate alone
        {u"\xDC00", 10, "\xEF\xBF\xBD"},                         // low surrogate alone
        {u"abc", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(encode(c.text, c.room), c.expected) << "room " << c.room;
}

TEST(Utf8Test, ReadTextStopsAtTheLimitAndNeverSplitsAPair)
{
    EXPECT_TRUE(readText(nullptr, 254).empty());
    EXPECT_EQ(readText(u"short", 254), u"short");

    const std::u16string longText(300, u'x');
    EXPECT_EQ(readText(longText.c_str(), 254).size(), 254u);

    // A pair whose first half is unit 254 is left out whole.
    std::u16string straddling(253, u'x');
    // The text is now 255 units long and the pair sits at units 254 and 255. A plain cut at 254
    // would keep half of it, so 253 remain.
    straddling += u"\U0001F3CA";
    EXPECT_EQ(readText(straddling.c_str(), 254).size(), 253u);
    FixedText field;
    field.assign(straddling);
    EXPECT_EQ(field.view().size(), 253u);
    field.assign(straddling.c_str());
    EXPECT_EQ(field.view().size(), 253u);
}

TEST(LineEncoderTest, FixedTwoDecimalsMatchesThePrintfFormatInTheCLocale)
{
    // 0.125f is an exact tie and prints as 0.12, while 1.005f is stored slightly below 1.005 and
    // prints as 1.00. The width of 4 shows only for infinity and NaN, which get a leading blank.
    const float values[] = {0.0f, 100.0f, 1.5f, 1.005f, 0.125f, -0.5f, 2.675f, 12345.678f, -0.0f, 1e10f,
                            std::numeric_limits<float>::infinity(), std::nanf("")};
    LineEncoder encoder;
    for (const float value : values) {
        char expected[400];
        std::snprintf(expected, sizeof expected, "%4.2f", static_cast<double>(value));
        EXPECT_EQ(encoder.begin().fixed2(value).bytes(), expected) << value;
    }
}

TEST(LineEncoderTest, OverlongTextIsCutAtACharacterAndTheLineKeepsItsCr)
{
    LineEncoder encoder;
    const std::string head = "Competitor\t4\tLastName\t";

    const std::u16string ascii(300, u'A');
    // The head has 22 bytes and the CR needs one, so 254 - 22 - 1 = 231 letters fit. The view does
    // not own its bytes, so it is checked before the encoder begins another line.
    const std::string_view asciiLine = encoder.begin().ascii(head).text(ascii).endLine();
    EXPECT_EQ(asciiLine, head + std::string(LineEncoder::MaxLineBytes - head.size() - 1, 'A') + "\r");

    // 231 bytes are left for the text: 115 two-byte letters, not half of a 116th.
    const std::u16string umlauts(300, u'\u00e4');
    const std::string_view umlautLine = encoder.begin().ascii(head).text(umlauts).endLine();
    std::string expected = head;
    for (int i = 0; i < 115; ++i)
        expected += "\xC3\xA4";
    EXPECT_EQ(umlautLine, expected + "\r");
}

TEST(LineEncoderTest, ControlCharactersInATextBecomeBlanksSoTheLineKeepsItsFields)
{
    LineEncoder encoder;
    // A tab would add a field and a CR would end the line early. Each control character becomes
    // one blank, so \n and \x7f together leave two.
    const std::u16string name = u"Lind\tSWE\rTime\t1\n\x7f\u00e4\x01";
    EXPECT_EQ(encoder.begin().ascii("Competitor\t1\tLastName\t").text(name).endLine(),
              "Competitor\t1\tLastName\tLind SWE Time 1  \xC3\xA4 \r");
}

TEST(LineEncoderTest, KnownLayoutsAndTimeKindsHaveNamesAndOthersNone)
{
    EXPECT_EQ(layoutLine(0), "Layout\tInit");
    EXPECT_EQ(layoutLine(3), "Layout\tLaneOriented");
    EXPECT_EQ(layoutLine(20), "Layout\tRankOriented");
    EXPECT_EQ(layoutLine(33), "Layout\tStartlist");
    EXPECT_EQ(layoutLine(34), "Layout\tNewRecord");
    for (const int other : {-1, 1, 5, 35})
        EXPECT_TRUE(layoutLine(other).empty()) << other;

    const char* names[] = {"Ready", "RunningTime", "FinishTime", "TotalTime",
                           "ReactionTime", "IntermediateTime", "LaneTime"};
    for (int kind = 0; kind < 7; ++kind)
        EXPECT_EQ(timeKindName(kind), names[kind]);
    EXPECT_TRUE(timeKindName(-1).empty());
    EXPECT_TRUE(timeKindName(7).empty());
}

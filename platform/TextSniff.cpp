/*
 * Decides the encoding of a byte array in falling order of certainty: byte-order mark, zero-byte
 * pattern of unmarked UTF-16 or UTF-32, valid UTF-8, and Windows-1252 as the remainder. The sniff
 * result then drives decodeSniffed, which needs the same bytes that were sniffed, and
 * unmarkedKindProblem, which words a refusal. mostlyUndecodable is a separate check on text
 * already decoded. The functions keep no state.
 */
#include "platform/TextSniff.h"

#include "platform/CodePages.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace platform {
namespace {

// Enough bytes to judge the pattern; the rest of a large file is not looked at
// for the encoding, only for being text.
constexpr qsizetype kSample = 65536;

bool isUndefined1252(uchar byte)
{
    return byte == 0x81 || byte == 0x8d || byte == 0x8f || byte == 0x90 || byte == 0x9d;
}

// Control characters other than tab, line feed, form feed, carriage return and
// the end-of-file mark some editors append.
bool isStrayControl(uchar byte)
{
    return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\f' && byte != '\r' && byte != 0x1a;
}

// An 8-bit text with more than one stray control or undefined byte in a
// hundred is no text.
bool looksBinary(const QByteArray& bytes, bool windows1252)
{
    // Works on the whole input, not on the sample. One zero byte decides at once; otherwise the
    // share counts: in 200 bytes two strays pass (200 > 200 is false) and three do not. Below 100
    // bytes a single stray is enough.
    qsizetype stray = 0;
    for (const char ch : bytes) {
        const auto byte = static_cast<uchar>(ch);
        if (byte == 0)
            return true;
        if (isStrayControl(byte) || (windows1252 && isUndefined1252(byte)))
            ++stray;
    }
    return stray * 100 > bytes.size();
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool isValidUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const auto* end = p + bytes.size();
    while (p < end) {
        const uchar lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        char32_t code = 0;
        // The smallest code point that needs this length; a smaller result is an overlong form. C3
        // A9 gives 3 << 6 | 0x29 = 0xE9, which passes, while C1 BF gives 0x7F, below 0x80, and
        // fails.
        char32_t least = 0;
        if ((lead & 0xe0) == 0xc0) {
            length = 2;
            code = lead & 0x1f;
            least = 0x80;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3;
            code = lead & 0x0f;
            least = 0x800;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4;
            code = lead & 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        // A sequence cut off by the end of the data makes the whole text invalid, and the test
        // keeps the loop below inside the buffer.
        if (end - p < length)
            return false;
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3f);
        }
        // ED A0 80 yields 0xD800, a surrogate, and F4 90 80 80 yields 0x110000; both have correct
        // continuation bytes and are caught only here.
        if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        p += length;
    }
    return true;
}

// Zero bytes per position modulo `width`, over the sample.
template <int width>
std::array<qsizetype, width> zerosByPosition(const QByteArray& bytes)
{
    // For the bytes 41 00 42 00 and a width of 2 this gives 0 zeros at position 0 and 2 at
    // position 1.
    std::array<qsizetype, width> zeros{};
    const qsizetype size = std::min(bytes.size(), kSample);
    for (qsizetype i = 0; i < size; ++i)
        if (bytes.at(i) == '\0')
            ++zeros[static_cast<std::size_t>(i % width)];
    return zeros;
}

// UTF-16 or UTF-32 without a byte-order mark: Latin text leaves the high
// bytes of most characters zero, and never the low byte.
TextKind unmarkedWideKind(const QByteArray& bytes)
{
    // Empty as a result means that no wide pattern was found, not that the input is empty.
    const qsizetype size = std::min(bytes.size(), kSample);
    if (size < 4)
        return TextKind::Empty;
    const auto quads = zerosByPosition<4>(bytes);
    const qsizetype perQuad = size / 4;
    // With 100 groups of four, mostly needs at least 90 zeros at a position and rarely allows at
    // most 9.
    const auto mostly = [&](qsizetype count) { return count * 10 >= perQuad * 9; };
    const auto rarely = [&](qsizetype count) { return count * 10 < perQuad; };
    // Byte 1 is left out of the test, since it is not zero for characters from U+0100 on; the
    // big-endian test leaves out byte 2 for the same reason.
    if (rarely(quads[0]) && mostly(quads[2]) && mostly(quads[3]))
        return TextKind::Utf32LE;
    if (mostly(quads[0]) && mostly(quads[1]) && rarely(quads[3]))
        return TextKind::Utf32BE;

    const auto pairs = zerosByPosition<2>(bytes);
    const qsizetype perPair = size / 2;
    // Half of the high bytes being zero is enough here, so text that mixes Latin with other
    // scripts still passes, while zeros in a tenth of the low bytes rule it out.
    if (pairs[1] * 2 >= perPair && pairs[0] * 10 < perPair)
        return TextKind::Utf16LE;
    if (pairs[0] * 2 >= perPair && pairs[1] * 10 < perPair)
        return TextKind::Utf16BE;
    return TextKind::Empty;
}

} // namespace

TextSniff sniffText(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {TextKind::Empty, false};
    // Tested before the UTF-16LE mark, which is the first two bytes of this one. The length is
    // given because the literal holds zero bytes.
    if (bytes.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4)))
        return {TextKind::Utf32LE, true};
    if (bytes.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4)))
        return {TextKind::Utf32BE, true};
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {TextKind::Utf8, true};
    if (bytes.startsWith("\xFF\xFE"))
        return {TextKind::Utf16LE, true};
    if (bytes.startsWith("\xFE\xFF"))
        return {TextKind::Utf16BE, true};

    // Has to run before the binary test, which would reject UTF-16 and UTF-32 text for its zero
    // bytes.
    const TextKind wide = unmarkedWideKind(bytes);
    if (wide != TextKind::Empty)
        return {wide, false};

    const bool validUtf8 = isValidUtf8(bytes);
    // The bytes undefined in Windows-1252 count only when the text is not UTF-8, where they are
    // ordinary continuation bytes.
    if (looksBinary(bytes, !validUtf8))
        return {TextKind::Binary, false};
    return {validUtf8 ? TextKind::Utf8 : TextKind::Windows1252, false};
}

QString decodeSniffed(const QByteArray& bytes, const TextSniff& sniff)
{
    // sliced requires at least markSize bytes, which holds as long as the sniff was made from
    // these bytes.
    const auto decode = [&](QStringConverter::Encoding encoding, qsizetype markSize) {
        QStringDecoder decoder(encoding);
        return QString(decoder.decode(QByteArrayView(bytes).sliced(sniff.byteOrderMark ? markSize : 0)));
    };
    switch (sniff.kind) {
    case TextKind::Utf8:
        return decode(QStringConverter::Utf8, 3);
    case TextKind::Utf16LE:
        return decode(QStringConverter::Utf16LE, 2);
    case TextKind::Utf16BE:
        return decode(QStringConverter::Utf16BE, 2);
    case TextKind::Utf32LE:
        return decode(QStringConverter::Utf32LE, 4);
    case TextKind::Utf32BE:
        return decode(QStringConverter::Utf32BE, 4);
    case TextKind::Windows1252:
        return fromWindows1252(bytes);
    case TextKind::Empty:
    case TextKind::Binary:
        break;
    }
    return {};
}

QString unmarkedKindProblem(const TextSniff& sniff)
{
    if (sniff.byteOrderMark)
        return {};
    switch (sniff.kind) {
    case TextKind::Utf16LE:
    case TextKind::Utf16BE:
        return QStringLiteral("UTF-16 without a byte-order mark");
    case TextKind::Utf32LE:
    case TextKind::Utf32BE:
        return QStringLiteral("UTF-32 without a byte-order mark");
    case TextKind::Binary:
        return QStringLiteral("binary data, not text");
    default:
        return {};
    }
}

bool mostlyUndecodable(const QString& text)
{
    qsizetype bad = 0;
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        // The test for unit < 0x80 comes before the narrowing cast; without it U+0101 would be cut
        // to 0x01 and count as a control character.
        if (unit == QChar::ReplacementCharacter || unit == 0 || (unit < 0x80 && isStrayControl(static_cast<uchar>(unit))))
            ++bad;
    }
    // In ten characters one bad one passes (10 > 10 is false) and two do not. An empty text is
    // never undecodable.
    return bad * 10 > text.size();
}

} // namespace platform

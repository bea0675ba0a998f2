/*
 * Takes zero-terminated UTF-16 text in as a bounded view and turns such views into UTF-8 within a
 * fixed buffer. Both functions keep a surrogate pair whole, so a text cut to its limit still ends
 * on a complete character.
 */
#include "skorvid/Utf8.h"

namespace skorvid {

std::size_t encodeUtf8(std::u16string_view text, std::span<char> out) noexcept
{
    std::size_t written = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        std::size_t unitsUsed = 1;
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which takes the
            // four-byte branch below.
            code = 0x10000 + ((char32_t(text[i]) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            unitsUsed = 2;
        } else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i])) {
            code = 0xFFFD;
        }

        char bytes[4];
        std::size_t count;
        if (code < 0x80) {
            bytes[0] = static_cast<char>(code);
            count = 1;
        } else if (code < 0x800) {
            bytes[0] = static_cast<char>(0xC0 | (code >> 6));
            bytes[1] = static_cast<char>(0x80 | (code & 0x3F));
            count = 2;
        } else if (code < 0x10000) {
            bytes[0] = static_cast<char>(0xE0 | (code >> 12));
            bytes[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | (code & 0x3F));
            count = 3;
        } else {
            bytes[0] = static_cast<char>(0xF0 | (code >> 18));
            bytes[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes[3] = static_cast<char>(0x80 | (code & 0x3F));
            count = 4;
        }
        // written never exceeds out.size(), so the subtraction cannot wrap. With two bytes left, a
        // three-byte character ends the loop, even if a shorter one follows.
        if (count > out.size() - written)
            break;
        for (std::size_t b = 0; b < count; ++b)
            out[written++] = bytes[b];
        // The loop's own increment passes one unit; this adds the low half of a pair.
        i += unitsUsed - 1;
    }
    return written;
}

std::u16string_view readText(const char16_t* text, std::size_t maxUnits) noexcept
{
    if (!text)
        return {};
    std::size_t length = 0;
    while (length < maxUnits && text[length] != u'\0')
        ++length;
    // Cut in the middle of a pair: text[length] exists, it is either the
    // terminator or the first unit that did not fit.
    if (length == maxUnits && length > 0 && isHighSurrogate(text[length - 1]) && isLowSurrogate(text[length]))
        --length;
    // The view points into the caller's memory and is valid only as long as that text is.
    return {text, length};
}

}  // namespace skorvid

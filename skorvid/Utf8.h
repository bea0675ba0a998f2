#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace skorvid {

constexpr bool isHighSurrogate(char16_t unit) noexcept { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool isLowSurrogate(char16_t unit) noexcept { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Encodes UTF-16 text as UTF-8 into out, stopping before the first character
// that does not fit whole, so the bytes written never end in a cut character.
// An unpaired surrogate is written as U+FFFD. Returns the bytes written.
std::size_t encodeUtf8(std::u16string_view text, std::span<char> out) noexcept;

// Reads a zero-terminated UTF-16 text of at most maxUnits units, not reading
// past its terminator, and never ending between the two halves of a surrogate
// pair. A null pointer reads as an empty text.
std::u16string_view readText(const char16_t* text, std::size_t maxUnits) noexcept;

}  // namespace skorvid

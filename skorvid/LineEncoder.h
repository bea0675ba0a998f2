#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace skorvid {

// Builds one datagram line for the display software in a fixed buffer: fields
// are appended in order, texts as UTF-8, and the line is capped at
// MaxLineBytes. A text that does not fit is cut before the first character that
// would pass the cap, leaving room for the closing CR, so a line always stays
// whole UTF-8 and keeps its terminator. Control characters in a text (TAB, CR,
// LF ...) become blanks, so a text stays one field of one line.
//
//   encoder.begin().ascii("Meet\tCity\t").text(city).endLine();
class LineEncoder {
public:
    static constexpr std::size_t MaxLineBytes = 254;

    LineEncoder& begin() noexcept;
    LineEncoder& ascii(std::string_view piece) noexcept;
    LineEncoder& number(std::int32_t value) noexcept;
    // A value with two decimals and a width of at least four ("%4.2f"), always
    // with a decimal point whatever the process locale.
    LineEncoder& fixed2(double value) noexcept;
    LineEncoder& text(std::u16string_view value) noexcept;

    // The line closed with CR.
    std::string_view endLine() noexcept;
    // The line as it stands, without CR (the layout lines).
    std::string_view bytes() const noexcept { return {m_buffer.data(), m_length}; }

private:
    std::size_t room() const noexcept { return MaxLineBytes - m_length; }

    std::array<char, MaxLineBytes> m_buffer{};
    std::size_t m_length = 0;
};

// The name of a time kind in a Time line, or empty for a kind that has none.
std::string_view timeKindName(std::int32_t kind) noexcept;

// The line of a layout, or empty for a layout that has none.
std::string_view layoutLine(std::int32_t layout) noexcept;

}  // namespace skorvid

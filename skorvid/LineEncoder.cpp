#include "skorvid/LineEncoder.h"

#include "skorvid/Utf8.h"

#include <algorithm>
#include <charconv>
#include <span>

namespace skorvid {

namespace {

// Room kept free by a text for the CR that closes the line.
constexpr std::size_t TerminatorBytes = 1;

}  // namespace

LineEncoder& LineEncoder::begin() noexcept
{
    m_length = 0;
    return *this;
}

LineEncoder& LineEncoder::ascii(std::string_view piece) noexcept
{
    const std::size_t count = std::min(piece.size(), room());
    std::copy_n(piece.begin(), count, m_buffer.begin() + m_length);
    m_length += count;
    return *this;
}

LineEncoder& LineEncoder::number(std::int32_t value) noexcept
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return ascii({digits, static_cast<std::size_t>(result.ptr - digits)});
}

LineEncoder& LineEncoder::fixed2(double value) noexcept
{
    // Room for the widest double in fixed notation.
    char digits[320];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
    if (result.ec != std::errc{})
        return *this;
    const std::string_view formatted{digits, static_cast<std::size_t>(result.ptr - digits)};
    constexpr std::size_t Width = 4;
    for (std::size_t pad = formatted.size(); pad < Width; ++pad)
        ascii(" ");
    return ascii(formatted);
}

LineEncoder& LineEncoder::text(std::u16string_view value) noexcept
{
    const std::size_t available = room() > TerminatorBytes ? room() - TerminatorBytes : 0;
    const auto written = std::span<char>(m_buffer.data() + m_length, available).first(
        encodeUtf8(value, std::span<char>(m_buffer.data() + m_length, available)));
    // A TAB or CR inside a name would split the field or the line: every
    // control character goes out as a blank. Bytes of multi-byte characters
    // all lie above 0x7F, so the bytes can be checked one by one.
    std::replace_if(written.begin(), written.end(),
                    [](char byte) { return static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F; }, ' ');
    m_length += written.size();
    return *this;
}

std::string_view LineEncoder::endLine() noexcept
{
    ascii("\r");
    return bytes();
}

std::string_view timeKindName(std::int32_t kind) noexcept
{
    switch (kind) {
    case 0: return "Ready";
    case 1: return "RunningTime";
    case 2: return "FinishTime";
    case 3: return "TotalTime";
    case 4: return "ReactionTime";
    case 5: return "IntermediateTime";
    case 6: return "LaneTime";
    default: return {};
    }
}

std::string_view layoutLine(std::int32_t layout) noexcept
{
    switch (layout) {
    case 0: return "Layout\tInit";
    case 3: return "Layout\tLaneOriented";
    case 20: return "Layout\tRankOriented";
    case 33: return "Layout\tStartlist";
    case 34: return "Layout\tNewRecord";
    default: return {};
    }
}

}  // namespace skorvid

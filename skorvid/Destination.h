#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace skorvid {

// Where the lines go: an IPv4 address and a UDP port, both in network byte
// order as the socket functions take them. Address 0 is no destination:
// nothing is sent until another is set.
struct Destination {
    std::uint32_t address = 0;
    std::uint16_t port = 0;
};

// 127.0.0.1, port 26.
Destination defaultDestination() noexcept;

// Reads a destination address into network byte order: a dotted IPv4 address
// (one to four parts; a part with a leading 0 is octal, one with 0x
// hexadecimal), or a host name, looked up as IPv4. Nothing for a text that is
// neither: a number that is no address (192.168.1.300), a name that does not
// resolve, an empty text, and 0.0.0.0. A text of digits and dots is never
// looked up as a name.
std::optional<std::uint32_t> resolveAddress(std::string_view text) noexcept;

}  // namespace skorvid

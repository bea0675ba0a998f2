#pragma once

#include <cstdint>
#include <string_view>

namespace skorvid {

// Where the lines go: an IPv4 address and a UDP port, both in network byte
// order as the socket functions take them.
struct Destination {
    std::uint32_t address = 0;
    std::uint16_t port = 0;
};

// 127.0.0.1, port 26.
Destination defaultDestination() noexcept;

// Reads a dotted IPv4 address (one to four parts; a part with a leading 0 is
// octal, one with 0x hexadecimal) into network byte order. A text that is no
// address reads as 255.255.255.255.
std::uint32_t parseDottedAddress(std::string_view text) noexcept;

}  // namespace skorvid

#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace skorvid {

// One IPv4 address of a network interface, as the system reports it.
// Addresses are in host byte order (192.168.1.20 is 0xC0A80114).
struct InterfaceAddress {
    std::uint32_t address = 0;
    // The interface's broadcast address, when it has one.
    std::optional<std::uint32_t> broadcast;
    bool up = false;
    bool loopback = false;
};

// The directed broadcast address by the classful ranges: first octet 1 to 127
// keeps one octet (a.255.255.255), 128 to 191 two (a.b.255.255), 0 and 192 to
// 255 three (a.b.c.255). 127.0.0.1 itself stays 127.0.0.1.
std::uint32_t classfulBroadcast(std::uint32_t address) noexcept;

// The directed broadcast address of the local network: that of the first
// interface address that is up and not loopback, taken from the system when it
// reports one, else by the classful ranges. With no such address the machine has
// no network, and the result is 127.0.0.1.
std::uint32_t directedBroadcast(const std::vector<InterfaceAddress>& addresses) noexcept;

}  // namespace skorvid

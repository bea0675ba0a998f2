/*
 * Works out an IPv4 broadcast address by setting the host bits, unless the chosen interface
 * reports its own.
 */
#include "skorvid/BroadcastAddress.h"

namespace skorvid {

namespace {

constexpr std::uint32_t Loopback = 0x7F000001;

}  // namespace

std::uint32_t classfulBroadcast(std::uint32_t address) noexcept
{
    // Without this early return the next range would turn it into 127.255.255.255.
    if (address == Loopback)
        return Loopback;
    const std::uint32_t firstOctet = address >> 24;
    if (firstOctet >= 1 && firstOctet <= 127)
        return address | 0x00FFFFFF;
    if (firstOctet >= 128 && firstOctet <= 191)
        return address | 0x0000FFFF;
    return address | 0x000000FF;
}

std::uint32_t directedBroadcast(const std::vector<InterfaceAddress>& addresses) noexcept
{
    for (const InterfaceAddress& candidate : addresses) {
        if (!candidate.up || candidate.loopback)
            continue;
        // The list's order decides: later entries are not looked at, even if this one reports no
        // broadcast address.
        return candidate.broadcast ? *candidate.broadcast : classfulBroadcast(candidate.address);
    }
    return Loopback;
}

}  // namespace skorvid

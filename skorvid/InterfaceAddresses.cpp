/*
 * Walks the system's interface list and copies its IPv4 entries, with their state flags and
 * broadcast addresses, into host byte order.
 */
#include "skorvid/InterfaceAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <memory>

namespace skorvid {

namespace {

// The cast holds only for AF_INET addresses; callers check the family first.
std::uint32_t hostOrder(const sockaddr* address)
{
    return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
}

}  // namespace

std::optional<std::vector<InterfaceAddress>> localInterfaceAddresses()
{
    ifaddrs* first = nullptr;
    if (::getifaddrs(&first) != 0)
        return std::nullopt;
    // Frees the list on every way out, also when push_back throws.
    const std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> list(first, &::freeifaddrs);

    std::vector<InterfaceAddress> addresses;
    for (const ifaddrs* entry = list.get(); entry; entry = entry->ifa_next) {
        // Entries may have no address. Interfaces that are down or loopback are kept, marked by
        // their flags.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        InterfaceAddress address;
        address.address = hostOrder(entry->ifa_addr);
        address.up = (entry->ifa_flags & IFF_UP) != 0;
        address.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        // On a point-to-point link the same field holds the peer, not a broadcast.
        if ((entry->ifa_flags & IFF_BROADCAST) && entry->ifa_broadaddr
            && entry->ifa_broadaddr->sa_family == AF_INET)
            address.broadcast = hostOrder(entry->ifa_broadaddr);
        addresses.push_back(address);
    }
    return addresses;
}

}  // namespace skorvid

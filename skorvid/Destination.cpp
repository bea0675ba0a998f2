/*
 * Turns a destination text into an IPv4 address in network byte order, trying the numeric forms
 * first and asking the resolver only for texts that hold some other character.
 */
#include "skorvid/Destination.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>

namespace skorvid {

Destination defaultDestination() noexcept
{
    return {htonl(INADDR_LOOPBACK), htons(26)};
}

std::optional<std::uint32_t> resolveAddress(std::string_view text) noexcept
{
    std::array<char, 256> zeroTerminated{};
    // The C functions below need a terminator, which a string_view lacks: at most 255 characters
    // leave one zero in the array, and an embedded NUL would cut the text unnoticed.
    if (text.empty() || text.size() >= zeroTerminated.size() || text.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::copy(text.begin(), text.end(), zeroTerminated.begin());

    std::optional<std::uint32_t> address;
    in_addr dotted{};
    if (inet_aton(zeroTerminated.data(), &dotted) != 0) {
        address = dotted.s_addr;
    } else if (text.find_first_not_of("0123456789.") != std::string_view::npos) {
        addrinfo wanted{};
        wanted.ai_family = AF_INET;
        wanted.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(zeroTerminated.data(), nullptr, &wanted, &found) == 0 && found) {
            address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
            freeaddrinfo(found);
        }
    }
    if (address && *address == 0)
        return std::nullopt;
    return address;
}

}  // namespace skorvid

#include "skorvid/Destination.h"

#include <arpa/inet.h>

#include <array>
#include <algorithm>

namespace skorvid {

Destination defaultDestination() noexcept
{
    return {htonl(INADDR_LOOPBACK), htons(26)};
}

std::uint32_t parseDottedAddress(std::string_view text) noexcept
{
    std::array<char, 256> zeroTerminated{};
    const std::size_t count = std::min(text.size(), zeroTerminated.size() - 1);
    std::copy_n(text.begin(), count, zeroTerminated.begin());
    return inet_addr(zeroTerminated.data());
}

}  // namespace skorvid

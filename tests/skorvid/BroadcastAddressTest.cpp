/*
 * Checks how a broadcast address is chosen from the machine's network interfaces. The first test
 * covers the rule that works from the address alone, the second the choice among several
 * interfaces, which falls back on that rule, and the last one the list the system really returns.
 * Addresses are 32-bit numbers in host order, compared as dotted text so that a failure can be
 * read.
 */
#include "skorvid/BroadcastAddress.h"
#include "skorvid/InterfaceAddresses.h"

#include <gtest/gtest.h>

#include <string>

using namespace skorvid;

namespace {

// The first part lands in the top byte: 192, 168, 0, 17 gives 0xC0A80011. Parts are not masked, so
// each must be at most 255.
constexpr std::uint32_t ip(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    return a << 24 | b << 16 | c << 8 | d;
}

std::string dotted(std::uint32_t address)
{
    return std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 0xFF) + "."
           + std::to_string(address >> 8 & 0xFF) + "." + std::to_string(address & 0xFF);
}

// Without a broadcast the entry stands for an interface that reports none, which makes
// directedBroadcast use the classful rule.
InterfaceAddress up(std::uint32_t address, std::optional<std::uint32_t> broadcast = std::nullopt)
{
    return {address, broadcast, true, false};
}

const InterfaceAddress loopback{ip(127, 0, 0, 1), std::nullopt, true, true};

}  // namespace

TEST(BroadcastAddressTest, ClassfulRangesChooseHowManyOctetsBecome255)
{
    struct Case {
        std::uint32_t address;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {ip(192, 168, 0, 17), ip(192, 168, 0, 255)},
        {ip(10, 0, 0, 5), ip(10, 255, 255, 255)},
        {ip(172, 20, 1, 1), ip(172, 20, 255, 255)},
        {ip(127, 0, 0, 1), ip(127, 0, 0, 1)},
        {ip(127, 0, 1, 1), ip(127, 255, 255, 255)},
        {ip(1, 2, 3, 4), ip(1, 255, 255, 255)},
        {ip(127, 255, 0, 1), ip(127, 255, 255, 255)},
        {ip(128, 1, 2, 3), ip(128, 1, 255, 255)},
        {ip(191, 9, 2, 3), ip(191, 9, 255, 255)},
        {ip(192, 0, 2, 3), ip(192, 0, 2, 255)},
        {ip(224, 1, 2, 3), ip(224, 1, 2, 255)},
        {ip(0, 1, 2, 3), ip(0, 1, 2, 255)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dotted(classfulBroadcast(c.address)), dotted(c.expected)) << dotted(c.address);
}

TEST(BroadcastAddressTest, FirstUpNonLoopbackInterfaceDecidesAndItsOwnBroadcastWins)
{
    struct Case {
        const char* name;
        std::vector<InterfaceAddress> addresses;
        std::uint32_t expected;
    };
    InterfaceAddress down = up(ip(10, 1, 2, 3), ip(10, 1, 2, 255));
    down.up = false;
    const Case cases[] = {
        {"system broadcast of a /22", {loopback, up(ip(192, 168, 1, 20), ip(192, 168, 3, 255))},
         ip(192, 168, 3, 255)},
        {"system broadcast of a /16 in a class A range", {up(ip(10, 7, 1, 2), ip(10, 7, 255, 255))},
         ip(10, 7, 255, 255)},
        {"no broadcast (point-to-point)", {loopback, up(ip(172, 20, 1, 1))}, ip(172, 20, 255, 255)},
        {"interface that is down is skipped", {down, up(ip(192, 168, 0, 17))}, ip(192, 168, 0, 255)},
        {"first of two", {up(ip(192, 168, 0, 17)), up(ip(10, 0, 0, 5))}, ip(192, 168, 0, 255)},
        {"loopback only", {loopback}, ip(127, 0, 0, 1)},
        {"second loopback address is still loopback",
         {InterfaceAddress{ip(127, 0, 1, 1), std::nullopt, true, true}}, ip(127, 0, 0, 1)},
        {"no interfaces", {}, ip(127, 0, 0, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dotted(directedBroadcast(c.addresses)), dotted(c.expected)) << c.name;
}

TEST(BroadcastAddressTest, TheSystemListsItsLoopbackInterfaceInHostOrder)
{
    const auto addresses = localInterfaceAddresses();
    ASSERT_TRUE(addresses.has_value());
    bool loopbackFound = false;
    for (const InterfaceAddress& address : *addresses)
        loopbackFound |= address.address == ip(127, 0, 0, 1) && address.loopback && address.up;
    EXPECT_TRUE(loopbackFound);
}

/*
 * Drives a DisplayLibrary in memory and checks what it returns, what it keeps in its model and
 * which datagrams it hands to its sender. The sender only records, and the list of network
 * interfaces comes from a lambda, so both can be made to fail at will. A test calls the setters,
 * then compares the return value, sender.sent and the state behind root() and destination().
 * Addresses and ports are compared in network byte order.
 */
#include "skorvid/DisplayLibrary.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace skorvid;

namespace {

// Keeps every datagram with its destination instead of sending it.
class RecordingSender : public DatagramSender {
public:
    struct Datagram {
        Destination destination;
        std::string bytes;
    };

    bool isOpen() const noexcept override { return open; }
    int sendTo(const Destination& destination, std::string_view bytes) noexcept override
    {
        // Recorded before the failure is reported, so a failing send still counts as tried.
        sent.push_back({destination, std::string(bytes)});
        return failing ? -1 : static_cast<int>(bytes.size());
    }

    bool open = true;
    bool failing = false;
    std::vector<Datagram> sent;
};

class DisplayLibraryTest : public ::testing::Test {
protected:
    // An empty list means that the listing found nothing; nullopt means that it could not be made.
    std::optional<std::vector<InterfaceAddress>> interfaces = std::vector<InterfaceAddress>{};
    bool listingThrows = false;
    RecordingSender sender;
    // The library uses sender, and the lambda reads the other two members through this on each
    // call. All three must therefore be declared before the library, and a test can change the
    // answer between calls.
    DisplayLibrary library{sender, [this]() -> std::optional<std::vector<InterfaceAddress>> {
                               if (listingThrows)
                                   throw std::runtime_error("no interfaces");
                               return interfaces;
                           }};

    std::u16string version(DisplayLibrary& from)
    {
        // The filler makes stray writes visible: after "1, 0, 0, 6" the terminator is at index 10,
        // so units from 11 on must still be '#'.
        std::u16string buffer(255, u'#');
        from.getSkorvidVersion(buffer.data());
        // Nothing beyond the text and its terminator is touched.
        EXPECT_EQ(buffer.find_first_not_of(u'#', buffer.find(u'\0') + 1), std::u16string::npos);
        return buffer.substr(0, buffer.find(u'\0'));
    }
};

std::uint32_t ip(const char* dotted)
{
    return inet_addr(dotted);
}

TEST_F(DisplayLibraryTest, VersionIsTheLibrarysOwnUnlessTheSocketCouldNotOpen)
{
    EXPECT_EQ(version(library), u"1, 0, 0, 6");

    RecordingSender closed;
    closed.open = false;
    DisplayLibrary withoutSocket(closed, [] { return std::optional<std::vector<InterfaceAddress>>(); });
    EXPECT_EQ(version(withoutSocket), u"No Version");
}

TEST_F(DisplayLibraryTest, DestinationStartsAtLoopbackPort26AndFollowsTheSetters)
{
    EXPECT_EQ(library.destination().address, ip("127.0.0.1"));
    EXPECT_EQ(library.destination().port, htons(26));

    // Numbers follow the inet_addr rules: 0x is hex, a leading 0 is octal (010 is 8), and the last
    // part fills the bytes left over, so 65536 in 10.65536 is 0x010000 and gives 10.1.0.0.
    struct Case {
        std::u16string text;
        const char* expected;
    };
    // A text that is neither an address nor a name that resolves leaves no
    // destination (0), never the broadcast address.
    const Case cases[] = {
        {u"192.168.1.20", "192.168.1.20"},
        {u"0x7f.1", "127.0.0.1"},
        {u"010.0.0.1", "8.0.0.1"},
        {u"10.65536", "10.1.0.0"},
        {u"localhost", "127.0.0.1"},
        {u"255.255.255.255", "255.255.255.255"},  // as typed
        {u"192.168.1.300", "0.0.0.0"},
        {u"board.invalid", "0.0.0.0"},
        {u"", "0.0.0.0"},
        {u"0.0.0.0", "0.0.0.0"},
        {u"192.168.1.\u00e4", "0.0.0.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(library.setIP(c.text.c_str()), ip(c.expected)) << c.expected;
        EXPECT_EQ(library.destination().address, ip(c.expected));
    }
    // Without a destination nothing is sent.
    EXPECT_EQ(library.setNewLayout(0), -1);
    // The sender would have recorded even a failed send, so the -1 came from the library before it
    // tried one.
    EXPECT_TRUE(sender.sent.empty());

    // The port is cut to 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(library.setIPPort(70000), htons(4464));
    EXPECT_EQ(library.destination().port, htons(4464));

    library.setIP(u"127.0.0.1");
    library.setNewLayout(0);
    ASSERT_EQ(sender.sent.size(), 1u);  // changing the destination sent nothing
    EXPECT_EQ(sender.sent[0].destination.address, ip("127.0.0.1"));
    EXPECT_EQ(sender.sent[0].destination.port, htons(4464));
}

TEST_F(DisplayLibraryTest, BroadcastNetworkComesFromTheInterfacesAndKeepsTheAddressWhenTheyCannotBeListed)
{
    interfaces = std::vector<InterfaceAddress>{{0x7F000001, std::nullopt, true, true},
                                               {0xC0A80114, 0xC0A803FF, true, false}};
    EXPECT_EQ(library.setIPBroadcastNetwork(), ip("192.168.3.255"));
    EXPECT_EQ(library.destination().address, ip("192.168.3.255"));

    interfaces = std::vector<InterfaceAddress>{{0x7F000001, std::nullopt, true, true}};
    EXPECT_EQ(library.setIPBroadcastNetwork(), ip("127.0.0.1"));

    library.setIP(u"10.0.0.9");
    interfaces.reset();
    EXPECT_EQ(library.setIPBroadcastNetwork(), ip("10.0.0.9"));
    listingThrows = true;
    EXPECT_EQ(library.setIPBroadcastNetwork(), ip("10.0.0.9"));
    EXPECT_TRUE(sender.sent.empty());
}

TEST_F(DisplayLibraryTest, OutOfRangeSlotsIndicesAndLayoutsStoreAndSendNothing)
{
    // A refused slot returns the slot minus 2 (3 gives 1, -1 gives -3), a refused competitor index
    // returns 0, and an unknown layout returns its own number.
    EXPECT_EQ(library.setRecordData(3, u"WR", u"", 0, u"", u"", u"", u"", 1), 1);
    EXPECT_EQ(library.setRecordData(-1, u"WR", u"", 0, u"", u"", u"", u"", 1), -3);
    EXPECT_EQ(library.setCompetitor(1000, u"A", u"", u"", 0, u"", u"", u"", u"", u"", u"", u"", u""), 0);
    EXPECT_EQ(library.setCompetitor(-1, u"A", u"", u"", 0, u"", u"", u"", u"", u"", u"", u"", u""), 0);
    library.competitorTime(1000, 2, 100, 1, 1, 1.0f);
    library.competitorTime(-1, 2, 100, 1, 1, 1.0f);
    for (const int layout : {5, -1, 35})
        EXPECT_EQ(library.setNewLayout(layout), layout);

    EXPECT_TRUE(sender.sent.empty());
    for (const DisplayRecord& record : library.root().session.event.records)
        EXPECT_EQ(record.recordTime, -1);
    const auto& competitors = library.root().session.event.heat.competitors;
    EXPECT_TRUE(competitors[999].firstName.view().empty());
    EXPECT_EQ(competitors[999].lastTimeKind, -1);
    EXPECT_EQ(competitors[0].lastTimeKind, -1);
}

TEST_F(DisplayLibraryTest, CompetitorTimeKeepsTheTimesOfKindsTwoToSixAndStoresEveryKind)
{
    const DisplayCompetitor& competitor = library.root().session.event.heat.competitors[4];
    // The times 10 to 16 all differ, so a value in the wrong field shows which kind put it there.
    library.competitorTime(4, 0, 10, 0, 0, 0.0f);
    library.competitorTime(4, 1, 11, 0, 0, 0.0f);
    library.competitorTime(4, 2, 12, 0, 0, 0.0f);
    library.competitorTime(4, 3, 13, 0, 0, 0.0f);
    library.competitorTime(4, 4, 14, 0, 0, 0.0f);
    library.competitorTime(4, 5, 15, 0, 0, 0.0f);
    library.competitorTime(4, 6, 16, 0, 0, 0.0f);
    EXPECT_EQ(sender.sent.size(), 7u);
    EXPECT_EQ(competitor.finishTime, 12);
    EXPECT_EQ(competitor.totalTime, 13);
    EXPECT_EQ(competitor.reactionTime, 14);
    EXPECT_EQ(competitor.intermediateTime, 15);
    EXPECT_EQ(competitor.laneTime, 16);

    // An unknown kind sends no line but still stores kind, rank, lap and points. The time 99 goes
    // nowhere, so laneTime keeps 16.
    library.competitorTime(4, 7, 99, 3, 5, 812.5f);
    EXPECT_EQ(sender.sent.size(), 7u);
    EXPECT_EQ(competitor.lastTimeKind, 7);
    EXPECT_EQ(competitor.rank, 3);
    EXPECT_EQ(competitor.lap, 5);
    EXPECT_EQ(competitor.points, 812.5f);
    EXPECT_EQ(competitor.laneTime, 16);
}

TEST_F(DisplayLibraryTest, NegativeDelaysKeepTheirStoredValues)
{
    library.setSettings(100, 200, 300, 400, 500);
    sender.sent.clear();
    library.setSettings(-1, -1, 2000, -1, -1);
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(sender.sent[0].bytes, "Settings\tDelayTimeReactionTime\t2000\r");
    EXPECT_EQ(library.root().delays, (std::array<std::int32_t, 5>{100, 200, 2000, 400, 500}));
}

TEST_F(DisplayLibraryTest, FailedSendsReturnMinusOneButTheModelIsUpdatedAndEveryLineTried)
{
    sender.failing = true;
    EXPECT_EQ(library.setMeeting(u"Meet", u"City", u"GER", 132711182), -1);
    // One line per argument: a failed line does not stop the ones after it.
    EXPECT_EQ(sender.sent.size(), 4u);
    EXPECT_EQ(library.root().meetDate, 132711182);
    EXPECT_EQ(library.root().city.view(), u"City");
    EXPECT_EQ(library.setNewLayout(3), -1);
    EXPECT_EQ(library.setCompetitor(7, u"Anna", u"", u"", 0, u"", u"", u"", u"", u"", u"", u"", u""), -1);
    EXPECT_EQ(library.root().session.event.heat.competitors[7].firstName.view(), u"Anna");

    sender.failing = false;
    // The result counts the last line only: 28 bytes, not the 52 of both lines together.
    EXPECT_EQ(library.setSession(1, u"Morning"),
              static_cast<int>(std::string_view("Session\tSessionName\tMorning\r").size()));
}

TEST_F(DisplayLibraryTest, OverlongTextsAreKeptUpTo254UnitsAndNullTextsAsEmpty)
{
    const std::u16string longName(300, u'N');
    library.setHeat(1, longName.c_str(), nullptr, 0, 100, 0.0f, 2);
    const DisplayHeat& heat = library.root().session.event.heat;
    EXPECT_EQ(heat.heatName.view(), longName.substr(0, 254));
    EXPECT_TRUE(heat.description.view().empty());
    // One line per argument, so index 2 is the description. The null text is sent as an empty
    // field, not left out.
    ASSERT_EQ(sender.sent.size(), 7u);
    EXPECT_EQ(sender.sent[2].bytes, "Heat\tDescription\t\r");
}

}  // namespace

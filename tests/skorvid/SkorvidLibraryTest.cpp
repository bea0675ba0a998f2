// The built library, loaded as the program loads it, sending to a UDP socket
// on the loopback address.

#include "skorvid/Skorvid.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One pointer for each exported function, in the order of SkorvidExportNames.
struct Exports {
    GetSkorvidVersionFunction getSkorvidVersion;
    SetIPFunction setIP;
    SetIPBroadcastNetworkFunction setIPBroadcastNetwork;
    SetIPPortFunction setIPPort;
    SetNewLayoutFunction setNewLayout;
    SetMeetingFunction setMeeting;
    SetSessionFunction setSession;
    SetEventDataFunction setEventData;
    SetRecordDataFunction setRecordData;
    SetHeatFunction setHeat;
    SetCompetitorFunction setCompetitor;
    SetSettingsFunction setSettings;
    CompetitorTimeFunction competitorTime;
};

// Function is deduced from the target, and the cast accepts any symbol, so index and target must
// belong together. The pointer goes out through a parameter because ASSERT_NE can only be used in
// a function that returns void.
template <typename Function>
void bindExport(void* library, int index, Function& target)
{
    void* symbol = dlsym(library, SkorvidExportNames[index]);
    ASSERT_NE(symbol, nullptr) << SkorvidExportNames[index];
    target = reinterpret_cast<Function>(symbol);
}

// A UDP socket on 127.0.0.1 with a port of the system's choice.
class LoopbackReceiver {
public:
    LoopbackReceiver()
    {
        m_socket = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // Port 0 in the bind lets the system choose a free port; getsockname then reads back which
        // one it was.
        socklen_t length = sizeof address;
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Only a safety net against a hang: a datagram on loopback is there at once.
        timeval timeout{10, 0};
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~LoopbackReceiver() { close(m_socket); }

    int port() const { return m_port; }

    // One recv takes one datagram, and the buffer is far larger than the 254 bytes a line may
    // have, so lines are neither joined nor cut. A timeout comes back as a marker text that
    // linesOf knows.
    std::string receive()
    {
        char buffer[2048];
        const ssize_t count = recv(m_socket, buffer, sizeof buffer, 0);
        return count < 0 ? std::string("<nothing received>") : std::string(buffer, count);
    }

private:
    int m_socket = -1;
    int m_port = 0;
};

class SkorvidLibraryTest : public ::testing::Test {
protected:
    // The library is loaded once for the whole suite, so its model and destination carry over from
    // one test to the next.
    static void SetUpTestSuite()
    {
        // RTLD_NOW resolves all symbols during the load, so an unresolved function fails here and
        // not in the middle of a test.
        s_library = dlopen(SKORVID_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(s_library, nullptr) << dlerror();
        bindExport(s_library, 0, s_exports.getSkorvidVersion);
        bindExport(s_library, 1, s_exports.setIP);
        bindExport(s_library, 2, s_exports.setIPBroadcastNetwork);
        bindExport(s_library, 3, s_exports.setIPPort);
        bindExport(s_library, 4, s_exports.setNewLayout);
        bindExport(s_library, 5, s_exports.setMeeting);
        bindExport(s_library, 6, s_exports.setSession);
        bindExport(s_library, 7, s_exports.setEventData);
        bindExport(s_library, 8, s_exports.setRecordData);
        bindExport(s_library, 9, s_exports.setHeat);
        bindExport(s_library, 10, s_exports.setCompetitor);
        bindExport(s_library, 11, s_exports.setSettings);
        bindExport(s_library, 12, s_exports.competitorTime);
    }
    static void TearDownTestSuite()
    {
        if (s_library)
            dlclose(s_library);
        s_library = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(s_library, nullptr);
        // Each test has a new receiver on its own port, while the library still holds the
        // destination of the test before. Both setters answer in network byte order.
        ASSERT_EQ(lib.setIP(u"127.0.0.1"), htonl(INADDR_LOOPBACK));
        ASSERT_EQ(lib.setIPPort(receiver.port()), htons(receiver.port()));
    }

    // The lines that a call sends, in order. A layout line sent after the call
    // marks its end, so a call that sends nothing shows as no lines.
    std::vector<std::string> linesOf(const std::function<void()>& call)
    {
        // The destination must be this receiver, or the marker never arrives and the read waits
        // for its timeout. The call itself must not send layout 0, because reading would stop at
        // that line and leave the real marker in the socket.
        call();
        lib.setNewLayout(0);
        std::vector<std::string> lines;
        for (std::string line = receiver.receive(); line != "Layout\tInit"; line = receiver.receive()) {
            // The timeout text is kept as a line before the loop ends, so a lost datagram shows up
            // in the comparison.
            lines.push_back(line);
            if (line == "<nothing received>")
                break;
        }
        return lines;
    }

    static inline void* s_library = nullptr;
    static inline Exports s_exports{};
    const Exports& lib = s_exports;
    LoopbackReceiver receiver;
};

using Lines = std::vector<std::string>;

TEST_F(SkorvidLibraryTest, AnswersItsVersionIntoTheCallersBufferOnly)
{
    std::u16string buffer(SkorvidVersionBufferUnits, u'#');
    lib.getSkorvidVersion(buffer.data());
    // Ten characters and the terminator. The explicit length of 11 is needed because a string
    // built from the pointer alone would stop at the null.
    EXPECT_EQ(buffer.substr(0, 11), std::u16string(u"1, 0, 0, 6\0", 11));
    EXPECT_EQ(buffer.substr(11), std::u16string(SkorvidVersionBufferUnits - 11, u'#'));
}

TEST_F(SkorvidLibraryTest, EachExportSendsItsLinesByteForByte)
{
    struct Case {
        const char* name;
        std::function<void()> call;
        Lines expected;
    };
    // The cases run in this order against the same library, and linesOf empties the socket after
    // each one, so no line slips into the next case.
    const Case cases[] = {
        {"meet with an empty city",
         [&] { lib.setMeeting(u"Stadtpokal", u"", u"GER", 132711182); },
         {"Meet\tMeetName\tStadtpokal\r", "Meet\tCity\t\r", "Meet\tNation\tGER\r", "Meet\tDate\t132711182\r"}},
        {"session",
         [&] { lib.setSession(2, u"Vormittag"); },
         {"Session\tSessionNumber\t2\r", "Session\tSessionName\tVormittag\r"}},
        {"event",
         [&] { lib.setEventData(u"12", u"100m Freistil", 360000000); },
         {"Event\tEventName\t12\r", "Event\tDiscipline\t100m Freistil\r", "Event\tStartTime\t360000000\r"}},
        {"record slot 2",
         [&] { lib.setRecordData(2, u"WR", u"Weltrekord", 132000000, u"Lind", u"Sara", u"SWE", u"SK Delfin", 512345); },
         {"Record2\tRecordType\tWR\r", "Record2\tRecordName\tWeltrekord\r", "Record2\tRecordDate\t132000000\r",
          "Record2\tAthleteLastName\tLind\r", "Record2\tAthleteFirstName\tSara\r", "Record2\tAthleteNation\tSWE\r",
          "Record2\tClubName\tSK Delfin\r", "Record2\tRecordTime\t512345\r"}},
        {"record slot 3 sends nothing",
         [&] { EXPECT_EQ(lib.setRecordData(3, u"WR", u"", 0, u"", u"", u"", u"", 0), 1); },
         {}},
        {"heat with no speed and no distance",
         [&] { lib.setHeat(3, u"Lauf 3", u"Finale", 0, -1, 0.0f, 0); },
         {"Heat\tHeatNumber\t3\r", "Heat\tHeatName\tLauf 3\r", "Heat\tDescription\tFinale\r", "Heat\tStartTime\t0\r",
          "Heat\tDistanceM\t-1\r", "Heat\tSpeedMS\t0.00\r", "Heat\tLaps\t0\r"}},
        {"competitor with umlauts",
         [&] {
             // The umlauts go in as single UTF-16 units and come out as two UTF-8 bytes: U+00F6
             // becomes C3 B6. Empty texts still send their line.
             lib.setCompetitor(4, u"J\u00f6rg", u"M\u00e4ller", u"123", 131138051, u"M", u"GER", u"", u"Jahrgang 2001",
                               u"SV \u00c4gir", u"", u"", u"Bank");
         },
         {"Competitor\t4\tFirstName\tJ\xC3\xB6rg\r", "Competitor\t4\tLastName\tM\xC3\xA4ller\r",
          "Competitor\t4\tCode\t123\r", "Competitor\t4\tBirthday\t131138051\r", "Competitor\t4\tGender\tM\r",
          "Competitor\t4\tNation\tGER\r", "Competitor\t4\tTeamName\t\r", "Competitor\t4\tClass\tJahrgang 2001\r",
          "Competitor\t4\tClubName\tSV \xC3\x84gir\r", "Competitor\t4\tRelayName\t\r",
          "Competitor\t4\tHorseName\t\r", "Competitor\t4\tSponsor\tBank\r"}},
        {"competitor index 1000 sends nothing",
         [&] { EXPECT_EQ(lib.setCompetitor(1000, u"A", u"B", u"", 0, u"", u"", u"", u"", u"", u"", u"", u""), 0); },
         {}},
        {"only the reaction-time delay",
         [&] { lib.setSettings(-1, -1, 2000, -1, -1); },
         {"Settings\tDelayTimeReactionTime\t2000\r"}},
        {"all delays",
         [&] { lib.setSettings(0, 1, 2, 3, 4); },
         {"Settings\tDelayTimeFinishTime\t0\r", "Settings\tDelayTimeTotalTime\t1\r",
          "Settings\tDelayTimeReactionTime\t2\r", "Settings\tDelayTimeIntermediateTime\t3\r",
          "Settings\tDelayTimeLaneTime\t4\r"}},
        {"total time",
         [&] { lib.competitorTime(4, 3, 612345, 1, 2, 100.0f); },
         {"Time\t4\tTotalTime\t612345\tRank\t1\tLap\t2\tPoints\t100.00\r"}},
        {"ready with no points",
         [&] { lib.competitorTime(0, 0, 0, -1, 0, 0.0f); },
         {"Time\t0\tReady\t0\tRank\t-1\tLap\t0\tPoints\t0.00\r"}},
        {"time kind 7 and index -1 send nothing",
         [&] {
             // The first call has a valid index and an unknown kind, the second a known kind and
             // an invalid index; either one is enough to send nothing.
             lib.competitorTime(4, 7, 612345, 1, 2, 100.0f);
             lib.competitorTime(-1, 3, 612345, 1, 2, 100.0f);
         },
         {}},
        {"new-record layout without CR",
         [&] { lib.setNewLayout(34); },
         {"Layout\tNewRecord"}},
        {"unknown layouts",
         [&] {
             EXPECT_EQ(lib.setNewLayout(5), 5);
             EXPECT_EQ(lib.setNewLayout(-1), -1);
             EXPECT_EQ(lib.setNewLayout(35), 35);
         },
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linesOf(c.call), c.expected) << c.name;
    // 6 + 1 + 9 bytes for "Layout", the tab and "NewRecord", with no CR or null counted.
    EXPECT_EQ(linesOf([&] { lib.setNewLayout(34); }).at(0).size(), 16u);
}

TEST_F(SkorvidLibraryTest, OverlongNamesArriveCutAtACharacterWithTheirCr)
{
    const std::u16string plain(300, u'A');
    const std::u16string umlauts(300, u'\u00e4');
    const Lines lines = linesOf([&] {
        lib.setCompetitor(4, plain.c_str(), umlauts.c_str(), u"", 0, u"", u"", u"", u"", u"", u"", u"", u"");
    });
    // One line for each argument after the index; the index itself is repeated in every line.
    ASSERT_EQ(lines.size(), 12u);

    const std::string firstHead = "Competitor\t4\tFirstName\t";
    // This head has 23 bytes, so 254 - 23 - 1 = 230 letters fit and the line is exactly full.
    EXPECT_EQ(lines[0], firstHead + std::string(254 - firstHead.size() - 1, 'A') + "\r");

    const std::string lastHead = "Competitor\t4\tLastName\t";
    std::string expected = lastHead;
    // Adds two-byte letters while one more still leaves room for the CR. From 22 bytes this takes
    // 115 letters to 252, and the CR makes 253; the last free byte cannot hold half a letter.
    while (expected.size() + 2 + 1 <= 254)
        expected += "\xC3\xA4";
    EXPECT_EQ(lines[1], expected + "\r");
    EXPECT_EQ(lines[1].size(), 253u);
}

TEST_F(SkorvidLibraryTest, ResultsAreTheLastSendOrTheDestination)
{
    const std::string lastLine = "Meet\tDate\t132711182\r";
    std::int32_t result = 0;
    // The result is stored inside the call because linesOf sends its own layout line afterwards.
    // The expected value is 20, the length of the date line alone.
    linesOf([&] { result = lib.setMeeting(u"A", u"B", u"C", 132711182); });
    EXPECT_EQ(result, static_cast<std::int32_t>(lastLine.size()));

    // 70000 wraps to 4464, so the receiver gets nothing from here on. The next SetUp sets the port
    // again.
    EXPECT_EQ(lib.setIPPort(70000), htons(4464));
    // Not an address: no destination, and nothing is sent.
    EXPECT_EQ(lib.setIP(u"board.invalid"), 0u);
    EXPECT_EQ(lib.setNewLayout(3), -1);
    EXPECT_EQ(lib.setIP(u"127.0.0.1"), htonl(INADDR_LOOPBACK));
}

TEST_F(SkorvidLibraryTest, AHostNameIsLookedUpAndATypoSendsNothing)
{
    EXPECT_EQ(lib.setIP(u"localhost"), htonl(INADDR_LOOPBACK));
    EXPECT_EQ(linesOf([&] { lib.setSession(1, u"x"); }),
              (Lines{"Session\tSessionNumber\t1\r", "Session\tSessionName\tx\r"}));
    EXPECT_EQ(lib.setIP(u"192.168.1.300"), 0u);
    EXPECT_EQ(lib.setSession(2, u"y"), -1);
    // The address has to be valid again before linesOf, or its marker would not arrive. The empty
    // result then shows that the refused session left no datagram behind.
    EXPECT_EQ(lib.setIP(u"127.0.0.1"), htonl(INADDR_LOOPBACK));
    EXPECT_EQ(linesOf([] {}), Lines{});
}

TEST_F(SkorvidLibraryTest, SendsCountTheirBytesEvenWhenNobodyListens)
{
    int unusedPort = 0;
    {
        // The receiver closes at the end of this block, which leaves a port number that nobody
        // listens on.
        LoopbackReceiver closedSoon;
        unusedPort = closedSoon.port();
    }
    lib.setIPPort(unusedPort);
    // Several sends in a row matter: on a connected UDP socket, the refusal of one datagram is
    // reported as an error by a later call. Here each send must still return its full length, 19
    // for both layout lines.
    EXPECT_EQ(lib.setNewLayout(3), 19);
    EXPECT_EQ(lib.setNewLayout(20), 19);
    EXPECT_EQ(lib.setSession(1, u"x"), static_cast<std::int32_t>(std::string("Session\tSessionName\tx\r").size()));
}

}  // namespace

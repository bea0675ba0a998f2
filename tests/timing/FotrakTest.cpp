// The finish cameras: their lines, which camera a touch reaches, and the TCP
// link they speak over, with camera PCs played by servers on 127.0.0.1.

#include "platform/PumpingWait.h"
#include "platform/TcpLink.h"
#include "settings/CameraSettings.h"
#include "tests/support/MemoryLink.h"
#include "tests/support/Patience.h"
#include "timing/Fotrak.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::MemoryLink;

// In steps of 0.1 ms: 32700 s times 10000, plus 1234, is 327001234. The last digit is there to
// show that the lines cut it off.
constexpr TTimeValue kStart = ((9 * 60 + 5) * 60) * 10000 + 1234; // 09:05:00.1234
// What a camera gets at a start in the normal mode: the order to record, then the start time.
const QByteArray kStartLines = "record|once\nSTART|C0|09:05:00.123\n";

TEST(CameraLinesTest, LinesAreUtf8WithOneLfAndCutMilliseconds)
{
    // Pairs a built line with the exact bytes expected on the wire, including the closing LF.
    struct Case {
        QByteArray line;
        QByteArray expected;
    };
    // 9999 is 0.9999 s and must give .999; rounding would carry into the next second. In the
    // competition name '|', CR and LF each turn into one space, which is why two spaces stand
    // before "record".
    const Case cases[] = {
        {CameraLines::Start(kStart), "START|C0|09:05:00.123\n"},
        {CameraLines::Sync(9999), "SYNC|00:00:00.999\n"},
        {CameraLines::CameraSync(kStart), "SYNCVIZOR5|09:05:00.123\n"},
        {CameraLines::EvaluationMarker(12, 3, 6, 4, kStart),
         "evaluationmarker|add|event|12|heat|3|lane|6|touch|4|time|09:05:00.123\n"},
        // An imported name can neither end the line nor add a field.
        {CameraLines::NewCompetition(QStringLiteral("Cup|Zoë\r\nrecord|once")),
         QByteArray("NEWCOMPETITION|Cup Zo\xc3\xab  record once\n")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.line, c.expected);
}

// Two cameras on memory links: lanes 1-4 at the start end, 5-8 at the turn end.
class CamerasOnMemory : public ::testing::Test {
protected:
    // The factory handed to TFotraks gives the cameras memory links in place of TCP ones. The
    // cameras own the links, while the fixture keeps plain pointers to read what was written.
    CamerasOnMemory()
        : cameras([this] {
            auto link = std::make_unique<MemoryLink>();
            links << link.get();
            return link;
        })
    {
        settings::CameraList list;
        settings::CameraSettings first;
        first.fromLane = 1;
        first.toLane = 4;
        settings::CameraSettings second = first;
        // The second camera is a copy of the first, so this flag and the lanes are all that tell
        // them apart.
        second.mainSide = false;
        second.fromLane = 5;
        second.toLane = 8;
        list.cameras = {first, second};
        cameras.Configure(list);
        cameras.ConnectAll();
    }

    // Returns what a camera was sent since the last call and clears it, so a check sees just the
    // lines of its own step. The text comes as std::string, which gtest prints readably.
    std::string take(int camera)
    {
        const QByteArray written = links[camera]->Written();
        links[camera]->ClearWritten();
        return written.toStdString();
    }

    // Declared before cameras, because members are built in this order and the factory appends to
    // the list. The index serves as the camera number.
    QList<MemoryLink*> links;
    TFotraks cameras;
};

TEST_F(CamerasOnMemory, TouchesReachTheCamerasOfTheirLaneAndEnd)
{
    // One touch and what each of the two cameras must receive for it; an empty text means that the
    // camera hears nothing.
    struct Case {
        const char* what;
        char source;
        int lane;
        int touch;
        bool onlyLast;
        QByteArray first;
        QByteArray second;
    };
    // %t stands for the touch number. replace() changes the array it is called on, so the table
    // works on copies.
    const QByteArray marker6 = "record|once\nevaluationmarker|add|event|2|heat|5|lane|6|touch|%t|time|09:05:00.123\n";
    const QByteArray marker2 = "record|once\nevaluationmarker|add|event|2|heat|5|lane|2|touch|1|time|09:05:00.123\n";
    // Lane and end must both fit: source 'T' on lane 6 reaches the second camera, while 'S' on
    // lane 6 reaches neither, as the first camera ends at lane 4. The small 't' of an inverse
    // trigger is dropped even though lane and end fit.
    const Case cases[] = {
        {"turn end, lane 6", 'T', 6, 1, false, "", QByteArray(marker6).replace("%t", "1")},
        {"start end, lane 6", 'S', 6, 1, false, "", ""},
        {"start end, lane 2", 'S', 2, 1, false, marker2, ""},
        {"inverse trigger", 't', 6, 1, false, "", ""},
        {"lane beyond both", 'T', 9, 1, false, "", ""},
        {"only last, touch 3 of 4", 'T', 6, 3, true, "", ""},
        {"only last, touch 4 of 4", 'T', 6, 4, true, "", QByteArray(marker6).replace("%t", "4")},
    };
    for (const Case& c : cases) {
        cameras.RecordOnlyLastTouch = c.onlyLast;
        // Event 2, heat 5, then time, touch, source and lane; the closing 4 is the number of
        // touches in the race, against which the last touch is judged.
        cameras.TouchMarked({2, 5, kStart, c.touch, c.source, c.lane, 4});
        EXPECT_EQ(take(0), c.first.toStdString()) << c.what;
        EXPECT_EQ(take(1), c.second.toStdString()) << c.what;
    }

    // The same touch did reach the second camera in the first table row, so the silence comes from
    // this switch alone.
    cameras.RecordingEnabled = false;
    cameras.TouchMarked({2, 5, kStart, 1, 'T', 6, 4});
    EXPECT_EQ(take(1), "") << "recording off";
}

TEST_F(CamerasOnMemory, AStartRecordsUnlessOnlyTheLastTouchCounts)
{
    // A start concerns all lanes, so both cameras get the same two lines.
    cameras.RaceStarted(kStart);
    EXPECT_EQ(take(0), kStartLines.toStdString());
    EXPECT_EQ(take(1), kStartLines.toStdString());

    // In this mode a start no longer triggers a recording, and just the start time is sent.
    cameras.RecordOnlyLastTouch = true;
    cameras.RaceStarted(kStart);
    EXPECT_EQ(take(0), "START|C0|09:05:00.123\n");
}

TEST_F(CamerasOnMemory, ADroppedCameraHearsNothingUntilItIsConnectedAgain)
{
    // After Restore() the link could open again, but without AutoReconnect sending a line does not
    // try to.
    links[1]->Lose();
    links[1]->Restore();
    cameras.SendSync(kStart);
    cameras.RaceStarted(kStart);
    EXPECT_EQ(take(1), "") << "no automatic reconnection";
    EXPECT_EQ(take(0), ("SYNC|09:05:00.123\n" + kStartLines).toStdString());

    // With the flag set, the next line first opens the link and is then delivered. The two lines
    // sent during the gap are not made up for.
    cameras.Item(1).AutoReconnect = true;
    cameras.SendSync(kStart);
    EXPECT_EQ(take(1), "SYNC|09:05:00.123\n") << "connects before the line";

    // The flag is switched off again to show that ClockSynchronised connects the camera without
    // its help, unlike SendSync above.
    cameras.Item(1).Disconnect();
    cameras.Item(1).AutoReconnect = false;
    cameras.ClockSynchronised(kStart);
    EXPECT_EQ(take(1), "SYNCVIZOR5|09:05:00.123\n") << "a camera sync connects every camera";

    // Empties what the first camera collected meanwhile, so the last check sees RecordOnceAll
    // alone.
    take(0);
    cameras.Count = 0;
    cameras.RecordOnceAll();
    EXPECT_EQ(take(0) + take(1), "") << "cameras beyond the count are not in use";
}

// Camera PCs: servers on 127.0.0.1 that keep what they receive.
class CameraPc {
public:
    CameraPc()
    {
        // Without a port number the system picks a free one, which port() reports afterwards.
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            // One signal can stand for several waiting connections, so they are fetched until none
            // is left.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { received += socket->readAll(); });
            }
        });
    }

    int port() const { return server.serverPort(); }

    QTcpServer server;
    QByteArray received;
    int connections = 0;
};

// A port on 127.0.0.1 where nobody listens.
int closedPort()
{
    // Listening for a moment yields a port number that was free; after close() a connect to it is
    // refused.
    QTcpServer server;
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
    const int port = server.serverPort();
    server.close();
    return port;
}

settings::CameraSettings cameraAt(int port, bool mainSide, int from, int to)
{
    settings::CameraSettings camera;
    camera.host = QStringLiteral("127.0.0.1");
    camera.port = port;
    camera.mainSide = mainSide;
    camera.fromLane = from;
    camera.toLane = to;
    return camera;
}

TEST(CamerasOverTcp, LinesReachTheCameraPcsOfTheirLanes)
{
    CameraPc startEnd;
    CameraPc turnEnd;
    TFotraks cameras;
    settings::CameraList list;
    // The same split as on the memory links: lanes 1-4 at the start end, 5-8 at the turn end.
    list.cameras = {cameraAt(startEnd.port(), true, 1, 4), cameraAt(turnEnd.port(), false, 5, 8)};
    cameras.Configure(list);
    cameras.ConnectAll();
    // ConnectAll() just begins the connects, so the test waits for both before it sends.
    ASSERT_TRUE(testsupport::eventually([&] { return cameras.Item(0).Connected() && cameras.Item(1).Connected(); }));

    cameras.RaceStarted(kStart);
    cameras.TouchMarked({1, 1, kStart, 1, 'T', 6, 4});
    // No camera covers lane 6 at the start end, so this touch must leave no trace in either PC.
    cameras.TouchMarked({1, 1, kStart, 1, 'S', 6, 4});
    const QByteArray turnMarker = "record|once\nevaluationmarker|add|event|1|heat|1|lane|6|touch|1|time|09:05:00.123\n";
    // Waits for the least number of bytes that must come. The exact comparison follows after
    // settle(), so that a surplus line is noticed too.
    ASSERT_TRUE(testsupport::eventually([&] {
        return turnEnd.received.size() >= (kStartLines + turnMarker).size()
            && startEnd.received.size() >= kStartLines.size();
    }));
    testsupport::settle();
    EXPECT_EQ(startEnd.received, kStartLines);
    EXPECT_EQ(turnEnd.received, kStartLines + turnMarker);

    // Only the last of 4 touches: one marker, at touch 4; the start line still goes.
    startEnd.received.clear();
    turnEnd.received.clear();
    cameras.RecordOnlyLastTouch = true;
    cameras.RaceStarted(kStart);
    // Touches 1 to 3 pass in silence; touch 4 equals the count of 4 and brings the record line and
    // the marker.
    for (int touch = 1; touch <= 4; ++touch)
        cameras.TouchMarked({1, 1, kStart, touch, 'T', 6, 4});
    const QByteArray lastMarker = "record|once\nevaluationmarker|add|event|1|heat|1|lane|6|touch|4|time|09:05:00.123\n";
    const QByteArray startLine = "START|C0|09:05:00.123\n";
    ASSERT_TRUE(testsupport::eventually([&] {
        return turnEnd.received.size() >= (startLine + lastMarker).size() && startEnd.received.size() >= startLine.size();
    }));
    testsupport::settle();
    EXPECT_EQ(turnEnd.received, startLine + lastMarker);
    EXPECT_EQ(startEnd.received, startLine);
}

TEST(CamerasOverTcp, ACameraSyncReturnsBeforeAnyConnectEnds)
{
    CameraPc listening;
    TFotraks cameras;
    settings::CameraList list;
    // Both cameras cover all lanes at the start end, so the sole difference is whether somebody
    // listens at the port.
    list.cameras = {cameraAt(listening.port(), true, 1, 8), cameraAt(closedPort(), true, 1, 8)};
    list.cameras[1].connectTimeout = 3000;
    cameras.Configure(list);

    // The call begins both connects and comes back at once. The line is kept for the camera and
    // goes out when its connection stands.
    cameras.ClockSynchronised(kStart);
    EXPECT_FALSE(cameras.Item(0).Connected());
    EXPECT_FALSE(cameras.Item(1).Connected());
    EXPECT_TRUE(cameras.Item(0).Connecting() && cameras.Item(1).Connecting()) << "both connects still run";

    // "SYNCVIZOR5|09:05:00.123" with its LF is 24 bytes; the SYNC line further down is 18.
    ASSERT_TRUE(testsupport::eventually([&] { return listening.received.size() >= 24; }));
    EXPECT_EQ(listening.received, "SYNCVIZOR5|09:05:00.123\n");
    ASSERT_TRUE(testsupport::eventually([&] { return !cameras.Item(1).Connecting(); }));
    EXPECT_FALSE(cameras.Item(1).Connected()) << "the closed port stays unconnected, silently";

    // The next line goes to the connected camera only.
    cameras.SendSync(kStart);
    ASSERT_TRUE(testsupport::eventually([&] { return listening.received.size() >= 24 + 18; }));
    EXPECT_EQ(listening.received.mid(24), "SYNC|09:05:00.123\n");
}

TEST(TcpLinkTest, ALostPeerClosesTheLinkAndAConnectGivesUpAfterItsTimeOut)
{
    CameraPc peer;
    TTcpLink link;
    link.SetPort(peer.port());
    bool opened = false;
    QList<TByteLink::ErrorKind> errors;
    link.OnOpened = [&] { opened = true; };
    link.OnError = [&](TByteLink::ErrorKind kind, const QString&) { errors << kind; };
    // Open() has not been called yet, so the line is refused with -1 and not kept; later the peer
    // receives "abc" alone.
    EXPECT_EQ(link.Write("early"), -1) << "nothing is taken before the connection";
    ASSERT_TRUE(link.Open());
    ASSERT_TRUE(testsupport::eventually([&] { return opened && peer.connections == 1; }));
    EXPECT_TRUE(link.IsOpen());
    EXPECT_EQ(link.Write("abc"), 3);
    link.Flush();
    ASSERT_TRUE(testsupport::eventually([&] { return peer.received == "abc"; }));

    // Closing the server ends the listening but not the accepted connections. Those sockets are
    // children of the server and are closed one by one, which the link sees as a loss.
    peer.server.close();
    for (QTcpSocket* socket : peer.server.findChildren<QTcpSocket*>())
        socket->close();
    ASSERT_TRUE(testsupport::eventually([&] { return !errors.isEmpty(); }));
    EXPECT_EQ(errors.first(), TByteLink::ErrorKind::Lost);
    EXPECT_FALSE(link.IsOpen());

    // A refused connect is an ordinary failure, and an open link stays quiet about nothing.
    errors.clear();
    link.SetPort(closedPort());
    link.SetConnectTimeout(3000);
    // Open() returns true because the connect could be begun; the refusal is reported later
    // through OnError, as Other and not as Lost.
    ASSERT_TRUE(link.Open());
    ASSERT_TRUE(testsupport::eventually([&] { return !errors.isEmpty(); }));
    EXPECT_EQ(errors.first(), TByteLink::ErrorKind::Other);
    EXPECT_FALSE(link.Connecting());

    // With no host there is nothing to begin, so Open() itself says no.
    link.SetHost(QString());
    EXPECT_FALSE(link.Open()) << "no host";
}

} // namespace

/*
 * Exercises a UDP link against a real listener on the loopback address and against scripted name
 * lookups. Bytes go from Write() to the listener's datagram list, and replies come back through
 * OnBytesReceived. Link callbacks and lookup answers arrive through the event loop, so a test has
 * to keep that loop running while it waits. Write() tells two refusals apart: -1 for a closed
 * link, 0 for an open link that has no address to send to.
 */
#include "platform/UdpLink.h"
#include "tests/support/UdpListener.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// Runs the event loop until the condition holds; false when it did not within the time.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so one that already holds passes even with a
    // timeout of 0.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A resolver that finds nothing for the first `failures` lookups and then
// the loopback address, answering from the event loop as the system's does.
struct ScriptedLookup {
    int failures = 0;
    int lookups = 0;
    QStringList hosts;
    TUdpLink::HostLookup lookup()
    {
        // The function keeps a pointer to this object, so the resolver must outlive the link; the
        // tests declare it first for that reason.
        return [this](const QString& host, QObject* context, std::function<void(const QList<QHostAddress>&)> done) {
            hosts << host;
            // The result is fixed when the lookup is asked for. With failures = 3, lookups 1 to 3
            // find nothing and lookup 4 succeeds.
            const bool found = ++lookups > failures;
            // With context as the timer's receiver, the answer is dropped if that object is
            // destroyed first.
            QTimer::singleShot(0, context, [done = std::move(done), found] {
                done(found ? QList<QHostAddress> { QHostAddress(QHostAddress::LocalHost) } : QList<QHostAddress> {});
            });
        };
    }
};

TEST(UdpLinkTest, EachWriteIsOneDatagramToTheHostAndPort)
{
    testsupport::UdpListener device;
    TUdpLink link(QStringLiteral("127.0.0.1"), device.port());
    EXPECT_EQ(link.Write("JW"), -1) << "a closed link takes nothing";
    ASSERT_TRUE(link.Open()) << link.ErrorText().toStdString();
    EXPECT_TRUE(link.Open());

    // The literal is split because "\x00AB" would be read as one long hex escape. The explicit
    // length 7 keeps the NUL bytes, at which a plain C string would end.
    const QByteArray withNul("JW\x00\x00" "AB\x00", 7);
    EXPECT_EQ(link.Write(withNul), 7);
    EXPECT_EQ(link.Write("second"), 6);
    ASSERT_TRUE(device.waitForDatagrams(2));
    EXPECT_EQ(device.datagrams, (QList<QByteArray> { withNul, "second" }));
    EXPECT_EQ(link.Name(), QStringLiteral("UDP 127.0.0.1:%1").arg(device.port()));
}

TEST(UdpLinkTest, DatagramsBackToTheLinkAreReceivedBytes)
{
    testsupport::UdpListener device;
    TUdpLink link(QStringLiteral("127.0.0.1"), device.port());
    QList<QByteArray> received;
    link.OnBytesReceived = [&](const QByteArray& bytes) { received << bytes; };
    ASSERT_TRUE(link.Open());
    link.Write("ping");
    ASSERT_TRUE(device.waitForDatagrams(1));
    device.reply("pong");
    for (int i = 0; i < 100 && received.isEmpty(); ++i)
        device.settle();
    EXPECT_EQ(received, QList<QByteArray> { "pong" });
}

TEST(UdpLinkTest, WithoutAHostNothingIsSent)
{
    testsupport::UdpListener device;
    // A null host and one of blanks behave alike: the link opens, but has no address and takes 0
    // bytes.
    for (const QString& host : { QString(), QStringLiteral("   ") }) {
        TUdpLink link(host, device.port());
        ASSERT_TRUE(link.Open());
        EXPECT_TRUE(link.Address().isNull());
        EXPECT_EQ(link.Write("JW"), 0);
    }
    // A datagram sent by mistake might not have been read yet, so the listener gets a turn before
    // the list is checked for being empty.
    device.settle();
    EXPECT_TRUE(device.datagrams.isEmpty());
}

TEST(UdpLinkTest, AClosedLinkSendsNothingUntilOpenedAgain)
{
    testsupport::UdpListener device;
    TUdpLink link(QStringLiteral("127.0.0.1"), device.port());
    ASSERT_TRUE(link.Open());
    link.Close();
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(link.Write("lost"), -1);
    ASSERT_TRUE(link.Open());
    EXPECT_EQ(link.Write("kept"), 4);
    ASSERT_TRUE(device.waitForDatagrams(1));
    // Waiting for one datagram would not reveal a second; this gives a late "lost" the chance to
    // show up.
    device.settle();
    EXPECT_EQ(device.datagrams, QList<QByteArray> { "kept" });
}

// A board whose name cannot be found (yet): said once, looked up again every
// interval while the link is open, and sent to once it is found.
TEST(UdpLinkTest, AHostThatCannotBeFoundIsReportedOnceAndLookedUpAgain)
{
    testsupport::UdpListener device;
    ScriptedLookup resolver { 3, 0, {} };
    TUdpLink link(QStringLiteral("scoreboard.pool"), device.port(), 20ms, resolver.lookup());
    QStringList errors;
    link.OnError = [&](TByteLink::ErrorKind kind, const QString& message) {
        EXPECT_EQ(kind, TByteLink::ErrorKind::NotFound);
        errors << message;
    };
    ASSERT_TRUE(link.Open());
    // Bytes written before the address is known are dropped, not queued: the final list holds
    // "found" alone.
    EXPECT_EQ(link.Write("early"), 0);
    ASSERT_TRUE(waitFor([&] { return !link.Address().isNull(); }));
    // Three failures and the success make four lookups, yet the three failures produce one error.
    EXPECT_EQ(resolver.lookups, 4);
    EXPECT_EQ(resolver.hosts, QStringList(4, QStringLiteral("scoreboard.pool")));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("The host \"scoreboard.pool\" cannot be found: nothing is sent to "
                                                    "UDP scoreboard.pool:%1 until it is found")
                                         .arg(device.port())))
        << errors[0].toStdString();

    EXPECT_EQ(link.Write("found"), 5);
    ASSERT_TRUE(device.waitForDatagrams(1));
    EXPECT_EQ(device.datagrams, QList<QByteArray> { "found" });
}

// A link made before it is opened looks the host up once; after a failure it
// waits for the next open.
TEST(UdpLinkTest, AClosedLinkLooksTheHostUpAgainAtTheNextOpen)
{
    ScriptedLookup resolver { 1, 0, {} };
    // With an interval of one hour, a second lookup during the test can only come from Open().
    TUdpLink link(QStringLiteral("scoreboard.pool"), 9, 1h, resolver.lookup());
    int errors = 0;
    // Setting the handler after construction is early enough, because the resolver answers from
    // the event loop.
    link.OnError = [&](TByteLink::ErrorKind, const QString&) { ++errors; };
    ASSERT_TRUE(waitFor([&] { return errors == 1; }));
    EXPECT_EQ(resolver.lookups, 1);
    ASSERT_TRUE(link.Open());
    ASSERT_TRUE(waitFor([&] { return !link.Address().isNull(); }));
    EXPECT_EQ(resolver.lookups, 2);
    EXPECT_EQ(errors, 1);
}

// The system's resolver: a name that never resolves is reported as not found.
TEST(UdpLinkTest, TheSystemResolverReportsANameThatCannotBeFound)
{
    // The top-level domain "invalid" is reserved for names that must not resolve.
    TUdpLink link(QStringLiteral("board.invalid"), 9);
    QList<TByteLink::ErrorKind> errors;
    link.OnError = [&](TByteLink::ErrorKind kind, const QString&) { errors << kind; };
    ASSERT_TRUE(link.Open());
    ASSERT_TRUE(waitFor([&] { return !errors.isEmpty(); }, 60000));
    EXPECT_EQ(errors, QList<TByteLink::ErrorKind> { TByteLink::ErrorKind::NotFound });
    EXPECT_TRUE(link.Address().isNull());
    EXPECT_EQ(link.Write("lost"), 0);
}

} // namespace

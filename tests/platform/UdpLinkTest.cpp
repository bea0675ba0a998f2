#include "platform/UdpLink.h"
#include "tests/support/UdpListener.h"

#include <gtest/gtest.h>

namespace {

TEST(UdpLinkTest, EachWriteIsOneDatagramToTheHostAndPort)
{
    testsupport::UdpListener device;
    TUdpLink link(QStringLiteral("127.0.0.1"), device.port());
    EXPECT_EQ(link.Write("JW"), -1) << "a closed link takes nothing";
    ASSERT_TRUE(link.Open()) << link.ErrorText().toStdString();
    EXPECT_TRUE(link.Open());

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
    for (const QString& host : { QString(), QStringLiteral("   ") }) {
        TUdpLink link(host, device.port());
        ASSERT_TRUE(link.Open());
        EXPECT_TRUE(link.Address().isNull());
        EXPECT_EQ(link.Write("JW"), 0);
    }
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
    device.settle();
    EXPECT_EQ(device.datagrams, QList<QByteArray> { "kept" });
}

} // namespace

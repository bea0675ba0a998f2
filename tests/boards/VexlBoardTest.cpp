/*
 * Checks what a text board is sent over UDP, datagram by datagram. KeVEXL turns texts and control
 * values into datagrams on two ports; TVEXL adds a grid of lines that a refresh timer sends
 * repeatedly while the board is enabled. Memory links record the writes, except in the last test,
 * which uses real sockets. Where a timer is involved, the tests on memory links call its handler
 * themselves and so do not depend on timing.
 */
#include "boards/KeVEXL.h"
#include "boards/VexlBoard.h"

#include "platform/AppException.h"
#include "tests/support/MemoryLink.h"
#include "tests/support/UdpListener.h"

#include <QMap>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The links a board's transport makes, as memory links: each write is one
// datagram, kept per port.
struct MadeLinks {
    // The returned functions keep a pointer to this object, so it has to stay in place and outlive
    // the sender or board. The tests declare it first, which destroys it last.
    KeVEXL::LinkMaker maker()
    {
        return [this](const QString& host, quint16 port) -> std::unique_ptr<TByteLink> {
            auto link = std::make_unique<testsupport::MemoryLink>();
            made << QStringLiteral("%1:%2").arg(host).arg(port);
            link->OnWrite = [this, port](const QByteArray& bytes) { datagrams[port] << bytes; };
            return link;
        };
    }
    // value() gives an empty list for a port without writes and adds no entry, so
    // datagrams.isEmpty() still tells whether anything was sent.
    QList<QByteArray> text() const { return datagrams.value(KeVEXL::TextPort); }
    QList<QByteArray> control() const { return datagrams.value(KeVEXL::ControlPort); }
    void clear() { datagrams.clear(); }

    QStringList made;
    QMap<quint16, QList<QByteArray>> datagrams;
};

// Two letters, the offset as high and low byte, the text and a closing zero: 52 characters make 2
// + 2 + 52 + 1 = 57 bytes, and offset 104 is written as 0x00 0x68.
QByteArray textDatagram(int offset, const QByteArray& text)
{
    return QByteArray("JW") + char(offset / 256) + char(offset % 256) + text + '\0';
}

QString grid(int rows, int columns, QChar fill)
{
    QString text;
    for (int row = 0; row < rows; ++row)
        text += QString(columns, fill) + QStringLiteral("\r\n");
    return text;
}

TEST(KeVexlTest, TextsGoOutWholeOrInTwoHalves)
{
    MadeLinks links;
    KeVEXL sender(links.maker());
    sender.SetHost(QStringLiteral("10.0.0.5"));
    EXPECT_EQ(links.made, (QStringList { "10.0.0.5:51702", "10.0.0.5:51700" }));

    // Two lines of 26: one datagram of 57 bytes, the line ends gone.
    sender.SendText(grid(2, 26, 'a'));
    ASSERT_EQ(links.text().size(), 1);
    EXPECT_EQ(links.text().at(0), textDatagram(0, QByteArray(52, 'a')));
    EXPECT_EQ(links.text().at(0).size(), 57);
    EXPECT_FALSE(sender.SecondHalfTimer().isActive());

    // Eight lines of 26: offsets 0 and 104 (0x68), the second after the 50 ms wait.
    links.clear();
    sender.SendText(grid(4, 26, 'b') + grid(4, 26, 'c'));
    ASSERT_EQ(links.text().size(), 1);
    EXPECT_EQ(links.text().at(0), textDatagram(0, QByteArray(104, 'b')));
    EXPECT_TRUE(sender.SecondHalfTimer().isActive());
    EXPECT_EQ(sender.SecondHalfTimer().interval(), 50);
    // Calling the handler directly replaces the 50 ms wait; the timer must be idle afterwards.
    sender.SecondHalfTimerTimer();
    ASSERT_EQ(links.text().size(), 2);
    // The length is given because the literal holds a zero byte, at which it would otherwise be
    // cut.
    EXPECT_EQ(links.text().at(1).left(4), QByteArray("JW\x00\x68", 4));
    EXPECT_EQ(links.text().at(1), textDatagram(104, QByteArray(104, 'c')));
    EXPECT_FALSE(sender.SecondHalfTimer().isActive());

    // 201 characters: a blank makes 202, two halves of 101 at 0 and 101.
    links.clear();
    sender.SendText(QString(200, 'd') + QLatin1Char('e'));
    sender.SecondHalfTimerTimer();
    ASSERT_EQ(links.text().size(), 2);
    EXPECT_EQ(links.text().at(0), textDatagram(0, QByteArray(101, 'd')));
    EXPECT_EQ(links.text().at(1), textDatagram(101, QByteArray(99, 'd') + "e "));

    // A long text within the wait replaces the pending half.
    links.clear();
    // Three datagrams result: the first half of the f text, the first half of the g text and its
    // second half. The second half of the f text is dropped.
    sender.SendText(QString(202, 'f'));
    sender.SendText(QString(202, 'g'));
    sender.SecondHalfTimerTimer();
    ASSERT_EQ(links.text().size(), 3);
    EXPECT_EQ(links.text().at(2), textDatagram(101, QByteArray(101, 'g')));
}

TEST(KeVexlTest, TextIsLatin1WithoutControlCharacters)
{
    MadeLinks links;
    KeVEXL sender(links.maker());
    sender.SetHost(QStringLiteral("10.0.0.5"));
    // The tab and the zero character become blanks, the line end goes, the letter outside Latin-1
    // turns into a question mark, and ë and ß take one byte each.
    sender.SendText(QStringLiteral("Zoë\tΩ\r\n") + QChar(0) + QStringLiteral("ß"));
    ASSERT_EQ(links.text().size(), 1);
    EXPECT_EQ(links.text().at(0), textDatagram(0, QByteArray("Zo\xEB ? \xDF", 7)));
}

TEST(KeVexlTest, ControlDatagramsAndTheirRanges)
{
    MadeLinks links;
    TVEXL board(links.maker());
    EXPECT_EQ(board.GetIP(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(board.GetRaceMode(), 0);

    // Nine calls lead to five datagrams. Repeating mode 2 sends nothing, and brightness 150 and -1
    // and race mode 32 are out of range. The setters return the value they were given even when it
    // is not sent.
    EXPECT_EQ(board.SetRaceMode(2), 2);
    EXPECT_EQ(board.SetRaceMode(2), 2);
    EXPECT_EQ(board.SetRaceMode(1), 1);
    EXPECT_EQ(board.SetRaceMode(7), 7);
    EXPECT_EQ(board.SetBrightness(150), 150);
    EXPECT_EQ(board.SetBrightness(-1), -1);
    EXPECT_EQ(board.SetBrightness(99), 99);
    board.Sender().SendRaceMode(32);
    board.Sender().SendRaceMode(31);
    EXPECT_EQ(links.control(), (QList<QByteArray> {
                                   QByteArray("0\x01\x08\x0D\x00\x01", 6), // mode 2: race
                                   QByteArray("0\x01\x08\x0D\x00\x00", 6), // mode 1: advertising
                                   QByteArray("0\x01\x08\x0D\x00\x01", 6), // any other: race
                                   QByteArray("0\x01\x08\x15\x00\x63", 6), // brightness 99
                                   QByteArray("0\x01\x08\x0D\x00\x1F", 6),
                               }));
    EXPECT_TRUE(links.text().isEmpty());
}

TEST(KeVexlTest, WithoutAHostNothingIsSent)
{
    MadeLinks links;
    TVEXL board(links.maker());
    EXPECT_EQ(board.SetIP(QString()), QString());
    board.SetDisplayType(5);
    board.SetColumns(26);
    board.SetRows(2);
    board.Enabled = true;
    board.SetRaceMode(2);
    board.SendTimerTimer();
    EXPECT_TRUE(links.datagrams.isEmpty());
    EXPECT_EQ(links.made.size(), 2) << "only the links of the first host were made";
}

TEST(VexlBoardTest, TheLinesAndTheirRefresh)
{
    MadeLinks links;
    TVEXL board(links.maker());
    EXPECT_TRUE(board.SendTimer().isActive());
    EXPECT_EQ(board.SendTimer().interval(), 100);

    // No lines until the type is set; then rows of blanks as wide as the board.
    board.SetColumns(16);
    board.SetRows(2);
    EXPECT_EQ(board.LineCount(), 0);
    EXPECT_EQ(board.SetDisplayType(2), 2);
    EXPECT_EQ(board.Lines(), QStringList(2, QString(16, ' ')));

    // A disabled board sends nothing, even after its lines changed.
    board.SetLine(0, QStringLiteral("Ev5  100m Freest"));
    board.SendTimerTimer();
    EXPECT_TRUE(links.text().isEmpty());

    board.Enabled = true;
    board.SendTimerTimer();
    // The second tick sends the same grid although no line changed, so sending does not wait for a
    // change.
    board.SendTimerTimer();
    EXPECT_EQ(links.text(), QList<QByteArray>(2, textDatagram(0, "Ev5  100m Freest" + QByteArray(16, ' '))));

    // Lines are written only within the list.
    for (int index : {-1, 2})
        EXPECT_THROW(board.SetLine(index, QStringLiteral("x")), AppException) << index;
    EXPECT_THROW(board.Line(2), AppException);
    EXPECT_EQ(board.LineCount(), 2);

    board.Stop();
    EXPECT_FALSE(board.SendTimer().isActive());
}

// The real datagrams on 127.0.0.1, at the boards' own ports.
TEST(VexlBoardTest, AnEnabledBoardSendsItsGridOverUdp)
{
    // Bound before the board exists, because a UDP datagram to a port without a listener is lost.
    // The ports are fixed, so another program holding one leads to a skip and not to a failure.
    testsupport::UdpListener textPort(KeVEXL::TextPort);
    testsupport::UdpListener controlPort(KeVEXL::ControlPort);
    if (!textPort.bound() || !controlPort.bound())
        GTEST_SKIP() << "the board ports are taken on this machine";

    TVEXL board;
    board.SetDisplayType(5);
    board.SetColumns(26);
    board.SetRows(2);
    board.SetRaceMode(2);
    // The race mode goes out although the board is still disabled; Enabled holds back the grid of
    // lines.
    ASSERT_TRUE(controlPort.waitForDatagrams(1));
    EXPECT_EQ(controlPort.datagrams.at(0), QByteArray("0\x01\x08\x0D\x00\x01", 6));

    board.SendTimerTimer();
    textPort.settle();
    EXPECT_TRUE(textPort.datagrams.isEmpty()) << "a disabled board sends nothing";

    board.Enabled = true;
    ASSERT_TRUE(textPort.waitForDatagrams(2)) << "the board's own refresh sends";
    EXPECT_EQ(textPort.datagrams.at(0), textDatagram(0, QByteArray(52, ' ')));
    EXPECT_EQ(textPort.datagrams.at(0).size(), 57);
}

} // namespace

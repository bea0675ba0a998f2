// The hand-held timer's transport and control on a USB link in memory: how
// texts go out in packets, how packets come in, the start of the link and
// what a plugged or unplugged timer changes.

#include "foundations/MachineRegistry.h"
#include "platform/PumpingWait.h"
#include "tests/support/MemoryUsbLink.h"
#include "tests/support/ScriptedMessageBox.h"
#include "timing/QuibControl.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::MemoryUsbLink;

// Fixture that puts a TQuibControl on a MemoryUsbLink and turns its callbacks into plain lists the
// tests compare. Written packets land in packets, messages in reports with their severity in
// front, clock lines in rawLines and decoded times in times. The control is built but not opened,
// so each test chooses between open() and Init().
class QuibOnMemory : public ::testing::Test {
protected:
    QuibOnMemory()
    {
        auto link = std::make_unique<MemoryUsbLink>();
        // The raw pointer is taken before the move, because the control owns the link from then
        // on. It is valid only as long as quib lives.
        usb = link.get();
        usb->devices = 1;
        usb->device.OnWrite = [this](const QByteArray& packet) { packets << packet; };
        quib = std::make_unique<TQuibControl>(std::move(link));
        quib->OnError = [this](const QString& text) { reports << QStringLiteral("ERROR ") + text; };
        quib->OnWarning = [this](const QString& text) { reports << QStringLiteral("WARNING ") + text; };
        quib->OnInfo = [this](const QString& text) { reports << QStringLiteral("INFO ") + text; };
        quib->OnRawLine = [this](const QByteArray& line) { rawLines << line; };
        // A time event becomes one string of lane, channel, source, valid and time, with valid as
        // 1 or 0. An invalid touch on lane 1 at 12:34:56.7891 reads "1 0 S 0 452967891".
        quib->OnTimeEvent = [this](int lane, int channel, char source, bool valid, int time) {
            times << QStringLiteral("%1 %2 %3 %4 %5").arg(lane).arg(channel).arg(QLatin1Char(source)).arg(valid).arg(time);
        };
    }

    // Opens and starts reading without Init(), so no version or program question is in packets
    // when the test begins. A failed ASSERT leaves only this helper, not the test that called it.
    void open()
    {
        ASSERT_EQ(quib->Open(0), QuibStatus::Success);
        ASSERT_EQ(quib->StartReading(false), QuibStatus::Success);
    }
    // Packets of 16 bytes as the timer sends them, zero-padded.
    void feed(const QByteArray& text)
    {
        QByteArray packet = text;
        // The text must not be longer than 16 bytes. One of exactly 16, such as "?0012 C1
        // 12:34:", gets no zero at all and so counts as a full packet whose line goes on in the
        // next.
        packet.append(16 - packet.size(), '\0');
        usb->device.Feed(packet);
    }

    testsupport::ScriptedMessageBox boxes;
    MemoryUsbLink* usb = nullptr;
    std::unique_ptr<TQuibControl> quib;
    QList<QByteArray> packets;
    QStringList reports;
    QList<QByteArray> rawLines;
    QStringList times;
};

TEST_F(QuibOnMemory, TextsGoOutInZeroPaddedPacketsOfSixteenBytes)
{
    open();
    EXPECT_EQ(quib->SendString("USB-Quib:NSF?!!"), QuibStatus::Success);
    ASSERT_EQ(packets.size(), 1);
    // The text has 15 bytes, so one zero fills the packet. The explicit size keeps that zero,
    // which a plain C string would lose.
    EXPECT_EQ(packets[0], QByteArray("USB-Quib:NSF?!!\0", 16));

    packets.clear();
    // 33 bytes make two full packets and a third with one byte and 15 zeros.
    const QByteArray text = QByteArray(16, 'a') + QByteArray(16, 'b') + 'c';
    EXPECT_EQ(quib->SendString(text), QuibStatus::Success);
    ASSERT_EQ(packets.size(), 3);
    EXPECT_EQ(packets[0], QByteArray(16, 'a'));
    EXPECT_EQ(packets[1], QByteArray(16, 'b'));
    EXPECT_EQ(packets[2], QByteArray("c") + QByteArray(15, '\0'));

    packets.clear();
    // An empty text succeeds without a write; no packet of zeros goes out.
    EXPECT_EQ(quib->SendString(QByteArray()), QuibStatus::Success);
    EXPECT_TRUE(packets.isEmpty());
}

TEST_F(QuibOnMemory, APacketNotConfirmedInTimeEndsTheSendAndIsAborted)
{
    open();
    usb->device.Stall(true);
    // 20 bytes need two packets. The second is held back until the first is confirmed, which a
    // stalled device never does, so SendString gives up with WriteTimeout.
    EXPECT_EQ(quib->SendString(QByteArray(20, 'x')), QuibStatus::WriteTimeout);
    // The first packet was taken, the second never went; the queue is dropped.
    EXPECT_EQ(usb->device.Written().size(), 16);
    // Nothing may stay queued, or the remains of the failed text would go out in front of the next
    // one.
    EXPECT_EQ(usb->BytesToWrite(), 0);
    EXPECT_FALSE(quib->ErrorText(QuibStatus::WriteTimeout).isEmpty());
    // The link is usable again once the device answers.
    usb->device.Stall(false);
    EXPECT_EQ(quib->SendString("A"), QuibStatus::Success);
}

TEST_F(QuibOnMemory, ATextSentFromInsideTheWaitGoesAfterTheRunningOne)
{
    open();
    bool sentInside = false;
    // This replaces the fixture's handler, so it has to record the packets itself. The flag lets
    // only the first packet start the inner send; otherwise the packet of "INSIDE" would start
    // another one, and so on.
    usb->device.OnWrite = [&](const QByteArray& packet) {
        packets << packet;
        if (!sentInside) {
            sentInside = true;
            // Runs inside the wait for the first packet's confirmation.
            QTimer::singleShot(0, [&] { quib->SendString("INSIDE"); });
        }
    };
    // The wait for confirmation runs the event loop, so the inner SendString starts while this one
    // has sent only its first half. Its packet must not get between the two halves, and it is out
    // by the time the outer call returns.
    EXPECT_EQ(quib->SendString(QByteArray(16, '1') + QByteArray(16, '2')), QuibStatus::Success);
    ASSERT_EQ(packets.size(), 3);
    EXPECT_EQ(packets[0], QByteArray(16, '1'));
    EXPECT_EQ(packets[1], QByteArray(16, '2'));
    EXPECT_EQ(quib::PacketText(packets[2]), QByteArray("INSIDE"));
}

TEST_F(QuibOnMemory, OpeningTwiceAndOpeningWithoutAccess)
{
    open();
    EXPECT_EQ(quib->Open(0), QuibStatus::AlreadyOpen);
    EXPECT_TRUE(quib->DeviceOpen());
    // The second Open is answered from the control's own state; the device was opened just once.
    EXPECT_EQ(usb->device.opens, 1);

    // Without the Close, the next Open would again return AlreadyOpen and not reach the refusal.
    quib->Close();
    usb->device.refuseOpen = QStringLiteral("LIBUSB_ERROR_ACCESS");
    usb->openFailure = TByteLink::ErrorKind::Permission;
    // Only a refusal for lack of permission shows the driver box, so one answer is scripted. The
    // NotFound failure further down returns OpenFailed without a box.
    boxes.expect(platform::IDOK);
    EXPECT_EQ(quib->Open(0), QuibStatus::NoAccess);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Driver Error!"));
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Please be shure to have latest driver installed!"));

    usb->openFailure = TByteLink::ErrorKind::NotFound;
    EXPECT_EQ(quib->Open(0), QuibStatus::OpenFailed);
    EXPECT_FALSE(quib->DeviceOpen());
    // For a failed open the text is the one the link reported, not a fixed one.
    EXPECT_EQ(quib->ErrorText(QuibStatus::OpenFailed), QStringLiteral("LIBUSB_ERROR_ACCESS"));
    EXPECT_EQ(quib->ErrorText(0), QStringLiteral("Success!"));
}

TEST_F(QuibOnMemory, PacketsAreCutAtTheirFirstZero)
{
    QList<QByteArray> texts;
    quib->OnReceivedText = [&](const QByteArray& text) { texts << text; };
    open();
    // Two packets arrive in one piece and are handed on as two texts. The sizes are given because
    // the zeros inside would otherwise end the literals early. What follows the first zero, here
    // FGHIJKLMNOP, is dropped.
    usb->device.Feed(QByteArray("ABCD\0FGHIJKLMNOP", 16) + QByteArray("second\0\0\0\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(texts, (QList<QByteArray>{"ABCD", "second"}));
    // Nothing is handed on once reading stopped.
    quib->StopReading();
    usb->device.Feed("late");
    EXPECT_EQ(texts.size(), 2);
}

TEST_F(QuibOnMemory, TheStartAsksForVersionAndProgramAndTakesTheAnswers)
{
    // Init opens the link, starts reading and sends both questions before it returns, so the
    // packets can be checked at once.
    quib->Init();
    ASSERT_EQ(packets.size(), 2);
    EXPECT_EQ(packets[0], QByteArray("USB-Quib:NSF?!!\0", 16));
    EXPECT_EQ(packets[1], QByteArray("PROG?\r") + QByteArray(10, '\0'));
    EXPECT_EQ(reports, (QStringList{QStringLiteral("INFO PnPNotification enabled"),
                                    QStringLiteral("INFO Quib connection open"),
                                    QStringLiteral("INFO Quib connection open"),
                                    QStringLiteral("INFO Ask for version sent")}));

    reports.clear();
    // The version is what follows NSFF, without the closing carriage return. Both answers are
    // shorter than 16 bytes, so each is a line of its own.
    feed("NSFF2.10a\r");
    feed("PROG: KORVO\r");
    EXPECT_EQ(quib->Version, QByteArray("2.10a"));
    EXPECT_EQ(quib->ProgramMode, quib::Korvo);
    EXPECT_EQ(reports, (QStringList{QStringLiteral("INFO NSFF2.10a"),
                                    QStringLiteral("INFO Quib Program: PROG: KORVO")}));

    // A time line in two packets, and the timer's clock.
    feed("?0012 C1  12:34:");
    // The first half filled its packet and had no carriage return, so it waited for this one.
    // Together they are the 27 characters of a time line; the '?' in front makes the time invalid,
    // but it is still reported.
    feed("56.7891 00\r");
    EXPECT_EQ(times, QStringList{QStringLiteral("1 0 S 0 452967891")});
    // The nine digits count ten-thousandths of a second, so 000010000 is one second. The clock is
    // passed on through OnRawLine in the console's own form.
    usb->device.Feed("QUIB: 000010000x");
    EXPECT_EQ(rawLines, QList<QByteArray>{"TAW00:00:01.0000\r"});

    feed("PROG: RUNDO\r");
    // An unknown program also ends the KORVO mode set before. The time line that follows is then
    // answered with an error instead of being read by the old program's rules.
    EXPECT_EQ(quib->ProgramMode, quib::NoProgram);
    EXPECT_EQ(reports.last(), QStringLiteral("ERROR 'Unsupported Quib Program: PROG: RUNDO"));
    feed("?0012 C1  12:34:");
    feed("56.7891 00\r");
    EXPECT_EQ(reports.last(), QStringLiteral("ERROR Quib Program not supported!"));
    EXPECT_EQ(times.size(), 1);
}

TEST_F(QuibOnMemory, AClockMessageEmptiesTheCollector)
{
    open();
    feed("PROG: OVALO\r");
    feed("0123456789ABCDEF"); // waits for the rest of its line
    // A timer message is no part of a line, even with an unreadable number. It discards the 16
    // bytes still waiting, which would otherwise be put in front of the next time line and spoil
    // it.
    usb->device.Feed("QUIB: 00001000?x"); // no number: no clock line
    EXPECT_TRUE(rawLines.isEmpty());
    feed(" 0012 C1  10:00:");
    feed("00.0000   \r");
    EXPECT_EQ(times, QStringList{QStringLiteral("1 0 S 1 360000000")});
}

TEST_F(QuibOnMemory, WithoutATimerOrLibraryTheStartSaysSoAndSendsNothing)
{
    usb->devices = 0;
    quib->Init();
    EXPECT_EQ(reports.last(),
              QStringLiteral("WARNING No Quib detected, be shure Quib is connected and latest driver is installed!!"));
    EXPECT_TRUE(packets.isEmpty());
    EXPECT_FALSE(quib->DeviceOpen());

    reports.clear();
    // A failure to set up the library is the only thing reported; the start ends before it
    // announces notifications or looks for a timer.
    usb->setupError = QStringLiteral("LIBUSB_ERROR_OTHER");
    quib->Init();
    EXPECT_EQ(reports, QStringList{QStringLiteral("ERROR Exception occured: LIBUSB_ERROR_OTHER")});
}

TEST_F(QuibOnMemory, NoAccessNamesTheUdevRule)
{
    usb->device.refuseOpen = QStringLiteral("LIBUSB_ERROR_ACCESS");
    usb->openFailure = TByteLink::ErrorKind::Permission;
    // The refused open shows its driver box first; after that Init reports the error that names
    // the rule file.
    boxes.expect(platform::IDOK);
    quib->Init();
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_TRUE(reports.last().startsWith(QStringLiteral("ERROR No access")));
    EXPECT_TRUE(reports.last().contains(QLatin1String(kHandTimerUdevRule)));
    EXPECT_TRUE(packets.isEmpty());
}

TEST_F(QuibOnMemory, UnpluggedTheProgramIsForgottenPluggedInTheStartRunsAgain)
{
    int removed = 0;
    int added = 0;
    quib->OnRemoved = [&] { ++removed; };
    quib->OnAdded = [&] { ++added; };
    quib->Init();
    feed("PROG: PELAGO\r");
    ASSERT_EQ(quib->ProgramMode, quib::Pelago);

    reports.clear();
    // Losing the device must also clear the program and stop reading, since the timer plugged in
    // next may run another program.
    usb->device.Lose();
    usb->devices = 0;
    EXPECT_EQ(quib->ProgramMode, quib::NoProgram);
    EXPECT_FALSE(quib->Reading());
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(reports.first(), QStringLiteral("INFO Quib PnP remove Notification"));

    packets.clear();
    reports.clear();
    // Arrival runs the same start as Init: the link is opened and both questions go out again,
    // without a call from the test.
    usb->Arrive();
    EXPECT_EQ(added, 1);
    EXPECT_EQ(reports.first(), QStringLiteral("INFO Quib PnP add Notification"));
    EXPECT_TRUE(quib->DeviceOpen());
    ASSERT_EQ(packets.size(), 2);
    EXPECT_EQ(quib::PacketText(packets[1]), QByteArray("PROG?\r"));
}

} // namespace

namespace {

// The udev rule names the ids the program opens, and gives access to the seat's user.
TEST(HandTimerUdevRule, NamesTheTimersIdsAndGrantsTheSeatsUser)
{
    QFile file(QStringLiteral(HAND_TIMER_UDEV_RULE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The error text for a refused open tells the user this file name, so the rule file and the
    // constant have to change together.
    EXPECT_TRUE(QFileInfo(file).fileName() == QLatin1String(kHandTimerUdevRule));
    QStringList rules;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith('#'))
            rules << QString::fromUtf8(line);
    // Blank lines and comments are skipped. Exactly one rule may remain, because the checks below
    // look at the first one only.
    ASSERT_EQ(rules.size(), 1);
    // udev compares the id as text: four hexadecimal digits, lower case, with leading zeros. An id
    // of 0x4d8 has to appear as 04d8.
    EXPECT_TRUE(rules[0].contains(QStringLiteral("ATTR{idVendor}==\"%1\"")
                                      .arg(machine::kQuibVendorId, 4, 16, QLatin1Char('0'))))
        << qPrintable(rules[0]);
    EXPECT_TRUE(rules[0].contains(QStringLiteral("ATTR{idProduct}==\"%1\"")
                                      .arg(machine::kQuibProductId, 4, 16, QLatin1Char('0'))))
        << qPrintable(rules[0]);
    EXPECT_TRUE(rules[0].contains(QLatin1String("TAG+=\"uaccess\"")));
}

} // namespace

/*
 * Drives a TKComThread port against a simulated console and checks line delivery, file sending,
 * refusals and loss of the device. The fixture opens the port on the simulator's terminal, and
 * each received line lands in a shared list that the tests compare. Results come through callbacks
 * while the message loop is pumped, so the tests wait with a condition before they check. File
 * tests collect progress and abort reports in a Progress record, which watch connects before the
 * transfer starts. The last test needs no console and covers a port that never opens.
 */
#include "timing/KeCom.h"

#include "platform/PumpingWait.h"
#include "tests/support/ConsoleSimulator.h"
#include "tests/support/Patience.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTimer>

#include <gtest/gtest.h>

using testsupport::ConsoleSimulator;

namespace {

// A port opened on a simulator's terminal.
class SerialPortOnTerminal : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only number 3 leads to the terminal; the resolver, number and handler are all in place
        // before Open.
        port.SetDeviceResolver([this](int number) { return number == 3 ? console.devicePath() : QString(); });
        port.SetPort(3);
        port.SetBaud(38400);
        port.OnStringReceived = [this](TKComThread*, const QByteArray& line) { lines << line; };
        ASSERT_TRUE(port.Open()) << port.ErrorText().toStdString();
        // The simulator notices the opened port on its own side, so the tests begin only once it
        // has.
        ASSERT_TRUE(testsupport::eventually([this] { return console.peerOpen(); }));
    }

    // WriteOnly truncates, so a name can be used again with shorter content. Leaving the function
    // closes the file and flushes it, so the path can be sent at once.
    QString writeFile(const QString& name, const QByteArray& content)
    {
        const QString path = testsupport::testRoot() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // Declared before the port, so it is destroyed after it and the terminal outlasts the port.
    ConsoleSimulator console;
    TKComThread port;
    QList<QByteArray> lines;
};

TEST_F(SerialPortOnTerminal, LinesTravelBothWays)
{
    port.WriteString("NSF?\r");
    ASSERT_TRUE(console.waitForLine("NSF?"));

    // The line in three pieces, a little apart, as a slow console sends it.
    console.inject("NSF");
    platform::waitPumping(20);
    console.inject("F 08");
    platform::waitPumping(20);
    console.inject("A1\r");
    ASSERT_TRUE(testsupport::eventually([this] { return !lines.isEmpty(); }));
    // The pause lets a surplus line show up before the exact comparison.
    testsupport::settle();
    EXPECT_EQ(lines, QList<QByteArray>{"NSFF 08A1\r"});
    EXPECT_EQ(port.DeviceName(), QStringLiteral("COM3"));
}

// A handler that waits while pumping the message loop still gets the lines
// that arrive during its wait: the echo a printer line waits for.
TEST_F(SerialPortOnTerminal, HandlerWaitingInANestedLoopReceivesLaterLines)
{
    bool echoSeenInsideWait = false;
    port.OnStringReceived = [&](TKComThread*, const QByteArray& line) {
        lines << line;
        if (line == "WAIT\r") {
            // The timer can fire only once the wait below pumps the loop, so the echo is sent
            // while this handler is still running. The nested call of the handler appends it to
            // the list that the outer call is watching.
            QTimer::singleShot(20, [&] { console.injectLine("ECHO"); });
            echoSeenInsideWait = testsupport::eventually([&] { return lines.contains("ECHO\r"); });
        }
    };
    console.injectLine("WAIT");
    ASSERT_TRUE(testsupport::eventually([&] { return lines.size() >= 2; }));
    EXPECT_TRUE(echoSeenInsideWait);
    EXPECT_EQ(lines, (QList<QByteArray>{"WAIT\r", "ECHO\r"}));
}

struct Progress {
    QList<int> percents;
    QList<int> bytes;
    // -1 means no abort was reported; an abort before the first byte would give 0.
    int aborted = -1;
};

// The handlers hold the record by reference, so it must live as long as they can be called. A
// further call replaces both handlers.
void watch(TKComThread& port, Progress& progress)
{
    port.OnSendFileComplete = [&progress](TKComThread*, int percent, int bytes) {
        progress.percents << percent;
        progress.bytes << bytes;
    };
    port.OnSendFileAborted = [&progress](TKComThread*, int bytes) { progress.aborted = bytes; };
}

TEST_F(SerialPortOnTerminal, LargeFileArrivesByteExactWithOneCompletionAfterTheLastByte)
{
    QByteArray content(1'000'000, '\0');
    // The fixed seed gives the same bytes on each run, drawn from the whole range 0 to 255,
    // control characters included.
    QRandomGenerator generator(42);
    for (char& c : content)
        c = static_cast<char>(generator.bounded(256));
    const QString path = writeFile(QStringLiteral("image.bin"), content);

    Progress progress;
    watch(port, progress);
    port.SendFile(path);
    EXPECT_TRUE(port.SendFileInProgress());
    ASSERT_TRUE(testsupport::eventually([&] { return !port.SendFileInProgress(); }));
    // The port can be finished before the console has read everything.
    console.waitForBytes(content.size());

    EXPECT_EQ(console.bytes().size(), content.size());
    EXPECT_TRUE(console.bytes() == content);
    // Each percentage from 0 to 100 must come exactly once and in order, 101 reports in all.
    QList<int> expected;
    for (int percent = 0; percent <= 100; ++percent)
        expected << percent;
    EXPECT_EQ(progress.percents, expected);
    EXPECT_EQ(progress.bytes.value(1), 10000); // steps of one hundredth
    EXPECT_EQ(progress.bytes.last(), 1'000'000);
    EXPECT_EQ(progress.aborted, -1);
}

TEST_F(SerialPortOnTerminal, FilesShorterThanOneHundredBytesComplete)
{
    // With whole numbers a hundredth of either size is 0 bytes, the edge case for progress steps.
    for (const int size : {1, 99}) {
        console.clearReceived();
        const QByteArray content(size, 'x');
        Progress progress;
        watch(port, progress);
        port.SendFile(writeFile(QStringLiteral("small.bin"), content));
        ASSERT_TRUE(testsupport::eventually([&] { return !port.SendFileInProgress(); })) << size;
        ASSERT_TRUE(console.waitForBytes(size)) << size;
        EXPECT_EQ(console.bytes(), content);
        EXPECT_EQ(progress.percents.first(), 0);
        EXPECT_EQ(progress.percents.count(100), 1) << size;
        EXPECT_EQ(progress.percents.last(), 100);
        EXPECT_EQ(progress.bytes.last(), size);
    }
}

TEST_F(SerialPortOnTerminal, AbortIsReportedAsAbortNeverAsCompletion)
{
    const QString path = writeFile(QStringLiteral("image.bin"), QByteArray(1'000'000, 'a'));
    Progress progress;
    watch(port, progress);
    port.SendFile(path);
    port.AbortSendFile();
    EXPECT_TRUE(testsupport::eventually([&] { return !port.SendFileInProgress(); }));
    // Any count from 0 up proves that the abort handler ran.
    EXPECT_GE(progress.aborted, 0);
    EXPECT_FALSE(progress.percents.contains(100));
}

TEST_F(SerialPortOnTerminal, SendFileRefusals)
{
    const QString path = writeFile(QStringLiteral("image.bin"), QByteArray(500'000, 'a'));
    Progress progress;
    watch(port, progress);

    // Returns the message of the EComError thrown, or an empty string if the call went through, so
    // a missing refusal fails the comparison.
    auto messageOf = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const EComError& error) {
            return error.message();
        }
        return QString();
    };
    EXPECT_EQ(messageOf([&] { port.SendFile(path + QStringLiteral(".missing")); }),
              QStringLiteral("File does not exist or send file already in progress"));

    port.SendFile(path);
    EXPECT_EQ(messageOf([&] { port.SendFile(path); }),
              QStringLiteral("File does not exist or send file already in progress"));
    // The running transfer goes on untouched.
    ASSERT_TRUE(testsupport::eventually([&] { return !port.SendFileInProgress(); }));
    EXPECT_EQ(progress.percents.last(), 100);
    EXPECT_EQ(progress.aborted, -1);

    port.Close();
    // The file exists and no transfer is running, so only the closed port can be the reason for
    // this refusal.
    EXPECT_EQ(messageOf([&] { port.SendFile(path); }), QStringLiteral("Can't perform this operation on a closed port"));
    EXPECT_EQ(messageOf([&] { port.SetHWHandshake(true); }),
              QStringLiteral("Can't perform this operation on a closed port"));
}

TEST_F(SerialPortOnTerminal, UnpluggedDeviceIsReportedOnceAndThePortClosed)
{
    QList<TKComThread::ErrorKind> errors;
    bool openDuringHandler = false;
    port.OnError = [&](TKComThread* sender, TKComThread::ErrorKind kind, const QString&) {
        errors << kind;
        // Records that the port still counts as open while the handler runs; it is closed by the
        // time of the last check.
        openDuringHandler = sender->ok();
    };
    console.closeSide();
    ASSERT_TRUE(testsupport::eventually([&] { return !errors.isEmpty(); }));
    testsupport::settle();
    EXPECT_EQ(errors, QList<TKComThread::ErrorKind>{TKComThread::ErrorKind::Lost});
    EXPECT_TRUE(openDuringHandler);
    EXPECT_FALSE(port.ok());
}

TEST(SerialPort, PortWithoutDeviceAndClosedPortWrites)
{
    TKComThread port;
    port.SetDeviceResolver([](int) { return QString(); });
    port.SetPort(12);
    // The name follows from the number alone, even when no device is behind it.
    EXPECT_EQ(port.DeviceName(), QStringLiteral("COM12"));
    EXPECT_EQ(port.GetPort(), 12);
    EXPECT_THROW(port.Open(), EComError);
    EXPECT_FALSE(port.ok());
    EXPECT_THROW(port.WriteString("NSF?\r"), EComError);
}

} // namespace

// The serial port class on a link in memory: the decoders, file sending and
// the failures of a link, without a device.

#include "tests/support/MemoryLink.h"
#include "tests/support/Patience.h"
#include "tests/support/TestEnvironment.h"
#include "timing/KeCom.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::MemoryLink;

class PortOnMemory : public ::testing::Test {
protected:
    PortOnMemory()
    {
        auto memory = std::make_unique<MemoryLink>();
        link = memory.get();
        port = std::make_unique<TKComThread>(nullptr, std::move(memory));
        port->OnStringReceived = [this](TKComThread*, const QByteArray& line) { lines << line; };
        port->OnSendFileComplete = [this](TKComThread*, int percent, int) { percents << percent; };
        port->OnSendFileAborted = [this](TKComThread*, int bytes) { aborted = bytes; };
        EXPECT_TRUE(port->Open());
    }

    QString writeFile(const QByteArray& content)
    {
        const QString path = testsupport::testRoot() + QStringLiteral("/image.bin");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    MemoryLink* link = nullptr;
    std::unique_ptr<TKComThread> port;
    QList<QByteArray> lines;
    QList<int> percents;
    int aborted = -1;
};

TEST_F(PortOnMemory, LinesComeFromChunksAndGoOutWhole)
{
    link->Feed("NSF");
    link->Feed("F 08A1\rTAW");
    link->Feed("12:00:00.0000\r");
    testsupport::settle();
    EXPECT_EQ(lines, (QList<QByteArray>{"NSFF 08A1\r", "TAW12:00:00.0000\r"}));
    port->WriteString("NSF?\r");
    EXPECT_EQ(link->Written(), QByteArray("NSF?\r"));
    EXPECT_EQ(port->LinkName(), QStringLiteral("memory link"));
    // No serial lines on this link.
    EXPECT_FALSE(port->CTS());
}

// The handler of a line may take the lines already received behind it, as
// far as they suit it: those are not handed on again, the rest follow in order.
TEST_F(PortOnMemory, AHandlerTakesTheLinesWaitingBehindItsOwn)
{
    QList<QList<QByteArray>> taken;
    port->OnStringReceived = [this, &taken](TKComThread*, const QByteArray& line) {
        lines << line;
        if (line.startsWith("TIM"))
            taken << port->TakeWaitingLines([](const QByteArray& next) { return next.startsWith("TIM"); }, 2);
    };
    link->Feed("TIM1\rTIM2\rTIM3\rTIM4\rAUS\rTIM5\r");
    ASSERT_TRUE(testsupport::eventually([this] { return lines.size() == 4; }));
    testsupport::settle();
    EXPECT_EQ(lines, (QList<QByteArray>{"TIM1\r", "TIM4\r", "AUS\r", "TIM5\r"}));
    EXPECT_EQ(taken, (QList<QList<QByteArray>>{{"TIM2\r", "TIM3\r"}, {}, {}}));
}

// A link that takes bytes but sends none holds the transfer at its first
// step; once the bytes leave, it runs to its one completion.
TEST_F(PortOnMemory, StalledTransferWaitsThenCompletes)
{
    link->Stall(true);
    port->SendFile(writeFile(QByteArray(1000, 'x')));
    testsupport::settle();
    EXPECT_TRUE(port->SendFileInProgress());
    EXPECT_EQ(percents, (QList<int>{0, 1})); // the first hundredth is written, no more
    EXPECT_EQ(link->Written().size(), 10);

    link->Stall(false);
    ASSERT_TRUE(testsupport::eventually([&] { return !port->SendFileInProgress(); }));
    EXPECT_EQ(link->Written(), QByteArray(1000, 'x'));
    EXPECT_EQ(percents.count(100), 1);
    EXPECT_EQ(percents.last(), 100);
    EXPECT_EQ(aborted, -1);
}

// The device goes away: one Lost error while the port still counts as open,
// then the port is closed, a running transfer ends as aborted, and the port
// cannot be opened until the device is back. Other errors leave it open.
TEST_F(PortOnMemory, LossClosesThePortUntilTheDeviceIsBack)
{
    QList<TKComThread::ErrorKind> errors;
    bool openDuringHandler = false;
    port->OnError = [&](TKComThread* sender, TKComThread::ErrorKind kind, const QString&) {
        errors << kind;
        openDuringHandler = sender->ok();
    };
    link->InjectError(TKComThread::ErrorKind::Permission, QStringLiteral("busy"));
    EXPECT_TRUE(port->ok());

    link->Stall(true);
    port->SendFile(writeFile(QByteArray(1000, 'x')));
    link->Lose();
    EXPECT_EQ(errors, (QList<TKComThread::ErrorKind>{TKComThread::ErrorKind::Permission, TKComThread::ErrorKind::Lost}));
    EXPECT_TRUE(openDuringHandler);
    EXPECT_FALSE(port->ok());
    EXPECT_FALSE(port->SendFileInProgress());
    EXPECT_EQ(aborted, 10);
    EXPECT_THROW(port->WriteString("NSF?\r"), EComError);

    EXPECT_FALSE(port->Open());
    EXPECT_EQ(port->ErrorText(), QStringLiteral("No such device"));
    link->Restore();
    EXPECT_TRUE(port->Open());
    link->Feed("NSFF 08A1\r");
    testsupport::settle();
    EXPECT_EQ(lines, QList<QByteArray>{"NSFF 08A1\r"});
}

} // namespace

/*
 * Plays the far end of a serial line on the master side of a pseudo-terminal. Two watchers take
 * turns: a timer polls until a program has the device open, then a socket notifier reads what
 * arrives, and a hang-up hands back to the timer. Received bytes are recorded, cut into lines at
 * CR and passed to handleLine, whose replies go out through inject. Reading runs on the Qt event
 * loop, so nothing arrives until the test pumps events. A master descriptor of -1 marks a closed
 * line.
 */
#include "tests/support/ConsoleSimulator.h"
#include "tests/support/TimeRecordLines.h"

#include "foundations/MachineRegistry.h"
#include "foundations/RegTools.h"
#include "platform/PumpingWait.h"
#include "tests/support/Patience.h"

#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

ConsoleSimulator::ConsoleSimulator(QObject* parent)
    : QObject(parent)
{
    termios raw{};
    // Raw mode keeps the terminal from echoing, holding back input or turning CR into LF;
    // readMaster splits at CR and needs it unchanged.
    cfmakeraw(&raw);
    int slave = -1;
    char name[128] = {};
    if (::openpty(&master_, &slave, name, &raw, nullptr) != 0) {
        ADD_FAILURE() << "no pseudo-terminal: " << strerror(errno);
        master_ = -1;
        return;
    }
    devicePath_ = QString::fromLocal8Bit(name);
    // The program opens the device itself; the simulator keeps only its side,
    // so it sees when the program closes the port.
    ::close(slave);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);

    notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ConsoleSimulator::readMaster);
    // Without a program on the other side the terminal reads as hung up; the
    // timer looks for the program instead of spinning on the notifier.
    peerTimer_ = new QTimer(this);
    peerTimer_->setInterval(5);
    connect(peerTimer_, &QTimer::timeout, this, &ConsoleSimulator::watchForPeer);
    notifier_->setEnabled(false);
    peerTimer_->start();
}

ConsoleSimulator::~ConsoleSimulator()
{
    closeSide();
}

void ConsoleSimulator::mapToPort(TRegTools& reg, int number) const
{
    reg.WriteString(machine::kPortsKey, QStringLiteral("COM%1").arg(number), devicePath_);
}

void ConsoleSimulator::answer(const QByteArray& request, const QList<QByteArray>& replies)
{
    // Scripting the same request again replaces its earlier replies.
    answers_[request] = replies;
}

void ConsoleSimulator::answerPrefix(const QByteArray& prefix, const QList<QByteArray>& replies)
{
    // Prefixes are tried in the order added, so a longer one must come before a shorter one that
    // also matches.
    prefixAnswers_.append({prefix, replies});
}

void ConsoleSimulator::clearAnswers()
{
    answers_.clear();
    prefixAnswers_.clear();
    responder_ = nullptr;
    echo_ = false;
}

void ConsoleSimulator::actAsZrcConsole(int lanes)
{
    // Two digits of lane count, then a 1: 8 lanes give "081", so the reply below is "ZRCINIT 081
    // 081".
    const QByteArray bus = QByteArray::number(lanes).rightJustified(2, '0') + '1';
    answer("NSF?", {"NSFF 08A1"});
    answer("SST?", {"SSTS"});
    answer("ZRCINIT", {"ZRCINIT " + bus + ' ' + bus});
    setEcho(true);
}

void ConsoleSimulator::startLifeTick(int intervalMs, std::function<int()> dayTime)
{
    lifeTickTime_ = std::move(dayTime);
    // The timer is connected once; a restart swaps the time source and the interval without
    // doubling the ticks.
    if (!lifeTick_) {
        lifeTick_ = new QTimer(this);
        connect(lifeTick_, &QTimer::timeout, this, [this] {
            if (master_ >= 0 && peerOpen())
                injectLine("TAW" + dayTimeText(lifeTickTime_()));
        });
    }
    lifeTick_->start(intervalMs);
}

void ConsoleSimulator::stopLifeTick()
{
    if (lifeTick_)
        lifeTick_->stop();
}

QByteArray ConsoleSimulator::timeRecord(int lane, int channel, char source, int touch, bool valid, int dayTime)
{
    return timeRecordLine(lane, channel, source, touch, valid, dayTime);
}

void ConsoleSimulator::inject(const QByteArray& bytes)
{
    if (master_ < 0)
        return;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) {
            // A write may take just part of the bytes; the next one resumes at done.
            done += n;
        } else if (n < 0 && errno == EAGAIN) {
            platform::waitPumping(1);
        } else if (n < 0 && errno == EIO) {
            return;  // the program has closed the line (or died): the rest is lost, as on a real line
        } else {
            ADD_FAILURE() << "console simulator could not write: " << strerror(errno);
            return;
        }
    }
}

void ConsoleSimulator::clearReceived()
{
    // partial_ stays, so a line half received now is still recorded whole once its CR comes.
    lines_.clear();
    bytes_.clear();
}

bool ConsoleSimulator::waitForLine(const QByteArray& line)
{
    return eventually([&] { return lines_.contains(line); });
}

bool ConsoleSimulator::waitForBytes(qsizetype count)
{
    return eventually([&] { return bytes_.size() >= count; });
}

bool ConsoleSimulator::peerOpen() const
{
    if (master_ < 0)
        return false;
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, 0) < 0)
        return false;
    // poll reports POLLHUP unasked; the master side shows it while no program holds the device.
    return (fd.revents & POLLHUP) == 0;
}

void ConsoleSimulator::closeSide()
{
    if (master_ < 0)
        return;
    // The notifier goes before the descriptor it watches is closed.
    delete notifier_;
    notifier_ = nullptr;
    if (lifeTick_)
        lifeTick_->stop();
    peerTimer_->stop();
    ::close(master_);
    master_ = -1;
}

void ConsoleSimulator::watchForPeer()
{
    if (!peerOpen())
        return;
    peerTimer_->stop();
    notifier_->setEnabled(true);
    readMaster();
}

void ConsoleSimulator::readMaster()
{
    if (master_ < 0)
        return;
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            const QByteArray chunk(buffer, n);
            bytes_.append(chunk);
            for (const char c : chunk) {
                if (c == '\r') {
                    const QByteArray line = partial_;
                    // Emptied before the line is handled, because a reply can pump the event loop
                    // and re-enter readMaster. Chunks "NS" and "F?\rSS" give the line "NSF?" and
                    // leave "SS" here.
                    partial_.clear();
                    lines_.append(line);
                    handleLine(line);
                    // A responder may have called closeSide, which ends reading at once.
                    if (master_ < 0)
                        return;
                } else {
                    partial_.append(c);
                }
            }
            continue;
        }
        if (n < 0 && errno == EAGAIN)
            return;
        // EIO: the program closed the port. Wait for it to open it again.
        notifier_->setEnabled(false);
        peerTimer_->start();
        return;
    }
}

void ConsoleSimulator::handleLine(const QByteArray& line)
{
    QList<QByteArray> replies;
    if (responder_)
        replies = responder_(line);
    if (replies.isEmpty()) {
        if (const auto it = answers_.find(line); it != answers_.end()) {
            replies = it->second;
        } else {
            // Kept apart from replies because a matching prefix with an empty list means silence,
            // not an echo. An exact answer with an empty list silences its line too.
            bool found = false;
            for (const auto& [prefix, prefixReplies] : prefixAnswers_)
                if (line.startsWith(prefix)) {
                    replies = prefixReplies;
                    found = true;
                    break;
                }
            if (!found && echo_)
                replies = {line};
        }
    }
    for (const QByteArray& reply : replies)
        injectLine(reply);
}

} // namespace testsupport

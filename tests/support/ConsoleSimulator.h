#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <map>

class QSocketNotifier;
class TRegTools;
class QTimer;

// A timing console for tests, on the far side of a pseudo-terminal. The
// program opens the terminal's device as its serial port (mapToPort puts it
// into the settings' port map); the simulator records every line the program
// sends, answers what the test scripts, and can send any bytes of its own.
// It runs in the test's thread: it reacts while the test pumps the event
// loop (waitForLine, platform::waitPumping, a QEventLoop, ...).
//
//   testsupport::ConsoleSimulator console;
//   console.mapToPort(reg, 1);                 // "Timing Com Port" 1 is this console
//   console.answer("NSF?", {"NSFF 08A1"});     // scripted reply, CR added
//   console.setEcho(true);                     // echo every other line
//   ... start the program part under test ...
//   ASSERT_TRUE(console.waitForLine("NSF?"));
//   console.injectLine("TAW12:00:00.0000");    // a line of the console's own
//   console.closeSide();                       // unplug the console

namespace testsupport {

class ConsoleSimulator : public QObject {
    Q_OBJECT
public:
    // Opens a fresh pseudo-terminal pair; fails the test when none can be had.
    explicit ConsoleSimulator(QObject* parent = nullptr);
    ~ConsoleSimulator() override;

    // The device the program opens ("/dev/pts/5").
    QString devicePath() const { return devicePath_; }
    // Writes Ports\COM<number> = devicePath() into the settings store.
    void mapToPort(TRegTools& reg, int number) const;

    // --- answers ------------------------------------------------------------------
    // Each time the program sends exactly this line (given without its CR),
    // the replies are sent back in order, each with a CR appended.
    void answer(const QByteArray& request, const QList<QByteArray>& replies);
    // Replies for every line that starts with prefix (exact answers win).
    void answerPrefix(const QByteArray& prefix, const QList<QByteArray>& replies);
    // Forgets every scripted answer, the responder and the echo.
    void clearAnswers();
    // Echo every line that has no scripted answer, as the console echoes its
    // settings commands.
    void setEcho(bool on) { echo_ = on; }
    // Full control: called with every received line (without CR) before the
    // scripted answers; returns the replies (CR appended), or nothing to fall
    // back to the scripted answers and the echo.
    void setResponder(std::function<QList<QByteArray>(const QByteArray& line)> responder)
    {
        responder_ = std::move(responder);
    }

    // --- sending --------------------------------------------------------------------
    // Sends bytes as they stand (no CR added): split lines, bad bytes, anything.
    void inject(const QByteArray& bytes);
    // Sends one line with a CR appended.
    void injectLine(const QByteArray& line) { inject(line + '\r'); }

    // --- what arrived -------------------------------------------------------------
    // Every line received so far, without its CR, in order.
    const QList<QByteArray>& lines() const { return lines_; }
    // Every byte received so far, exactly as it came.
    const QByteArray& bytes() const { return bytes_; }
    void clearReceived();
    // Pumps the event loop until a line equal to this one (without CR) has
    // arrived since the last clearReceived, or the patience runs out
    // (tests/support/Patience.h).
    bool waitForLine(const QByteArray& line);
    // Pumps until the program has sent at least this many bytes.
    bool waitForBytes(qsizetype count);

    // --- a whole console ---------------------------------------------------------
    // Answers the handshake as a ZRC console with firmware 08A1 and a race
    // that stands stopped: the version, the race state, a bus report of
    // `lanes` touch pads with their END on both ends; every other line is
    // echoed, so the settings and the race information are taken and a race
    // command ("SSTR", "SSTS") comes back as the race-state notice.
    void actAsZrcConsole(int lanes);
    // Sends the life tick ("TAW" + the time of day from dayTime) every
    // intervalMs until stopLifeTick.
    void startLifeTick(int intervalMs, std::function<int()> dayTime);
    void stopLifeTick();
    // A time record as the console sends it, without its CR: lane, channel
    // number, source letter, touch number, valid flag and the time of day in
    // 1/10000 s.
    static QByteArray timeRecord(int lane, int channel, char source, int touch, bool valid, int dayTime);

    // --- the line itself --------------------------------------------------------
    // True while the program holds the port open.
    bool peerOpen() const;
    // Unplugs the console: its side of the terminal closes, so the program's
    // next read fails and the device path stops working.
    void closeSide();
    bool closed() const { return master_ < 0; }

private:
    void readMaster();
    void watchForPeer();
    void handleLine(const QByteArray& line);

    int master_ = -1;
    QString devicePath_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* peerTimer_ = nullptr;
    QTimer* lifeTick_ = nullptr;
    std::function<int()> lifeTickTime_;
    QByteArray partial_;
    QByteArray bytes_;
    QList<QByteArray> lines_;
    std::map<QByteArray, QList<QByteArray>> answers_;
    QList<std::pair<QByteArray, QList<QByteArray>>> prefixAnswers_;
    std::function<QList<QByteArray>(const QByteArray&)> responder_;
    bool echo_ = false;
};

} // namespace testsupport

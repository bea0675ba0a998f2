#pragma once

#include "foundations/TimeValue.h"
#include "timing/QuibLines.h"
#include "timing/QuibUSBinterface.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// The hand-held timer in place of the timing console: finds and opens it,
// asks for its identification and the program it runs, and turns each line
// it sends into a version or program report, a time for race control, or the
// console's clock line. Reports go to the owner's events, each only when set.
class TQuibControl : public TQuibUSBinterface {
public:
    explicit TQuibControl(std::unique_ptr<TUsbByteLink> link);
    ~TQuibControl() override;

    // Starts the link: looks for the timer, opens it and sends the two
    // questions. Runs again on every timer plugged in.
    void Init();
    // One received packet (at most 16 bytes) as text.
    void OnUsbData(const QByteArray& packet);

    // What the timer told: its version text (five characters of the
    // identification answer), the program it runs (quib::ProgramMode, 0 none)
    // and the last start of its own run clock.
    QByteArray Version;
    int ProgramMode = quib::NoProgram;
    TTimeValue StoredStartTime = 0;

    // --- owner events ------------------------------------------------------------
    std::function<void(int lane, int channel, char source, bool valid, int time)> OnTimeEvent;
    std::function<void(const QString& text)> OnError;
    std::function<void(const QString& text)> OnWarning;
    std::function<void(const QString& text)> OnInfo;
    std::function<void()> OnRemoved;
    std::function<void()> OnAdded;
    // A line in the console's protocol (the timer's clock).
    std::function<void(const QByteArray& line)> OnRawLine;

private:
    void start();
    void deviceRemoved();
    void deviceAdded();
    void lineReceived(const QByteArray& line);
    void error(const QString& text) const;
    void warning(const QString& text) const;
    void info(const QString& text) const;

    quib::TLineCollector collector_;
};

// The link the program opens the timer with: libusb on the timer's ids,
// unless a test installed a maker of its own.
std::unique_ptr<TUsbByteLink> MakeHandTimerLink();
void SetHandTimerLinkMaker(std::function<std::unique_ptr<TUsbByteLink>()> maker);

// The udev rule file that gives the logged-in user access to the timer.
inline constexpr const char* kHandTimerUdevRule = "60-tarvelon-hand-timer.rules";

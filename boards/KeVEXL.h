#pragma once

#include "platform/ByteLink.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QTimer;

// The transport of one network text board: a text link to the board's text
// port and a control link to its control port, both to the same host. A text
// longer than a datagram of the board holds goes out in two halves, the
// second 50 ms after the first.
//
// Text datagram: 'J' 'W', the grid offset (high byte, low byte), the text in
// ISO 8859-1 ('?' for what it lacks, control characters as blanks), NUL.
// Mode datagram: '0' SOH BS CR NUL and the mode byte (0 advertising, 1 race).
// Brightness datagram: '0' SOH BS NAK NUL and the brightness 0 to 100.
class KeVEXL {
public:
    static constexpr quint16 TextPort = 51702;
    static constexpr quint16 ControlPort = 51700;
    // Longer texts are sent in two halves.
    static constexpr int MaxTextLength = 200;

    // Makes the link to a host and port; the program's makes UDP links.
    using LinkMaker = std::function<std::unique_ptr<TByteLink>(const QString& host, quint16 port)>;
    static LinkMaker UdpLinks();

    explicit KeVEXL(LinkMaker makeLink = UdpLinks());
    ~KeVEXL();
    KeVEXL(const KeVEXL&) = delete;
    KeVEXL& operator=(const KeVEXL&) = delete;

    // Both links now lead to this host (a name is looked up until it is
    // found); an empty host sends nothing. Returns the host the links lead to.
    QString SetHost(const QString& host);
    QString GetHost() const { return host_; }
    // Raised once per host when its name cannot be found, with the link's reason.
    std::function<void(const QString& reason)> OnHostNotFound;

    // 0 <= mode < 32; other values send nothing.
    void SendRaceMode(int mode);
    // 0 <= value <= 100; other values send nothing.
    void SendBrightness(int value);
    // The whole grid: CR and LF removed; over 200 characters in two halves
    // (an odd length made even with a blank), the second half at the offset
    // of its own length, 50 ms later. A new long text within those 50 ms
    // replaces the pending half.
    void SendText(const QString& text);
    void SendTextAt(int offset, const QString& text);

    // The 50 ms wait for the second half, and its end.
    QTimer& SecondHalfTimer() { return *secondHalfTimer_; }
    void SecondHalfTimerTimer();
    const QString& PendingText() const { return pendingText_; }

    // The datagrams, byte for byte.
    static QByteArray TextDatagram(int offset, const QString& text);
    static QByteArray ModeDatagram(int mode);
    static QByteArray BrightnessDatagram(int value);

private:
    LinkMaker makeLink_;
    std::unique_ptr<TByteLink> textLink_;
    std::unique_ptr<TByteLink> controlLink_;
    std::unique_ptr<QTimer> secondHalfTimer_;
    QString pendingText_;
    QString host_;
    bool hostNotFound_ = false;
};

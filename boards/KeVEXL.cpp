/*
 * Sends text, mode and brightness datagrams to a network board over two links that SetHost creates
 * and opens. Until a host is set, the senders drop what they are given. SendText passes a short
 * grid straight to SendTextAt; of a long one it sends the first half and leaves the second in
 * pendingText_ for the timer's handler.
 */
#include "boards/KeVEXL.h"

#include "platform/UdpLink.h"

#include <QTimer>

KeVEXL::LinkMaker KeVEXL::UdpLinks()
{
    return [](const QString& host, quint16 port) -> std::unique_ptr<TByteLink> {
        return std::make_unique<TUdpLink>(host, port);
    };
}

KeVEXL::KeVEXL(LinkMaker makeLink)
    : makeLink_(std::move(makeLink))
    , secondHalfTimer_(std::make_unique<QTimer>())
{
    secondHalfTimer_->setInterval(50);
    // The timer is also the context object, so the connection ends with the timer this object
    // owns.
    QObject::connect(secondHalfTimer_.get(), &QTimer::timeout, secondHalfTimer_.get(),
                     [this] { SecondHalfTimerTimer(); });
}

KeVEXL::~KeVEXL()
{
    secondHalfTimer_->stop();
}

QString KeVEXL::SetHost(const QString& host)
{
    host_ = host;
    textLink_.reset();
    controlLink_.reset();
    // Both links are already gone here, so a blank host leaves them null and the senders' null
    // tests stop all output.
    if (host.trimmed().isEmpty())
        return host_;
    textLink_ = makeLink_(host, TextPort);
    controlLink_ = makeLink_(host, ControlPort);
    hostNotFound_ = false;
    // Both links look the same name up: the board hears of it once.
    for (TByteLink* link : {textLink_.get(), controlLink_.get()}) {
        // The handlers are set before Open, so an error raised while opening is reported too.
        link->OnError = [this](TByteLink::ErrorKind kind, const QString& message) {
            if (kind != TByteLink::ErrorKind::NotFound || hostNotFound_)
                return;
            hostNotFound_ = true;
            if (OnHostNotFound)
                OnHostNotFound(message);
        };
    }
    textLink_->Open();
    controlLink_->Open();
    return host_;
}

QByteArray KeVEXL::TextDatagram(int offset, const QString& text)
{
    QByteArray bytes = text.toLatin1();
    for (char& byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        // Each control character becomes one blank instead of being removed, so the characters
        // behind it keep their grid positions.
        if (code < 0x20 || (code >= 0x7F && code < 0xA0))
            byte = ' ';
    }
    QByteArray datagram("JW");
    // The high byte goes first: offset 300 is sent as 1 and 44.
    datagram += static_cast<char>((offset / 256) & 0xFF);
    datagram += static_cast<char>(offset % 256);
    datagram += bytes;
    datagram += '\0';
    return datagram;
}

QByteArray KeVEXL::ModeDatagram(int mode)
{
    // The explicit length 5 keeps the NUL at the end of the prefix; the mode follows as the sixth
    // byte.
    return QByteArray("0\x01\x08\x0D\x00", 5) + static_cast<char>(mode);
}

QByteArray KeVEXL::BrightnessDatagram(int value)
{
    return QByteArray("0\x01\x08\x15\x00", 5) + static_cast<char>(value);
}

void KeVEXL::SendRaceMode(int mode)
{
    if (mode >= 0 && mode < 32 && controlLink_)
        controlLink_->Write(ModeDatagram(mode));
}

void KeVEXL::SendBrightness(int value)
{
    if (value >= 0 && value <= 100 && controlLink_)
        controlLink_->Write(BrightnessDatagram(value));
}

void KeVEXL::SendText(const QString& text)
{
    QString grid = text;
    // Line breaks go before the length is measured, as they take no place in the grid.
    grid.remove(QLatin1Char('\n'));
    grid.remove(QLatin1Char('\r'));
    if (grid.size() > MaxTextLength) {
        // Equal halves let the handler use the pending half's length as its offset: 201 characters
        // become 202, and the second 101 go to offset 101.
        if (grid.size() % 2 != 0)
            grid += QLatin1Char(' ');
        const qsizetype half = grid.size() / 2;
        pendingText_ = grid.mid(half);
        secondHalfTimer_->start();
        grid.truncate(half);
    }
    SendTextAt(0, grid);
}

// A text that cannot go out is dropped: the board gets the whole grid again
// with the next refresh.
void KeVEXL::SendTextAt(int offset, const QString& text)
{
    if (textLink_)
        textLink_->Write(TextDatagram(offset, text));
}

void KeVEXL::SecondHalfTimerTimer()
{
    // The timer repeats by default; without the stop it would fire again every 50 ms.
    secondHalfTimer_->stop();
    SendTextAt(static_cast<int>(pendingText_.size()), pendingText_);
    pendingText_.clear();
}

#pragma once

#include "platform/ByteLink.h"

#include <QObject>

#include <functional>
#include <memory>

class QSerialPort;
class QTimer;

// A serial port as a byte link. The port is a plain number ("COM n"), led to
// a device by the resolver the owner gives (the program's is the settings'
// port map, foundations/SerialPortMap.h); 8 data bits, no parity, one stop bit. Opening
// raises nothing of the modem lines itself (see SetDTR); while the port is
// open its modem lines are watched.
class TSerialLink final : public QObject, public TByteLink {
public:
    explicit TSerialLink(std::function<QString(int number)> resolver);
    ~TSerialLink() override;

    // --- the port ---------------------------------------------------------------
    void SetPort(int number) { port_ = number; }
    int Port() const { return port_; }
    // "COM<n>" as the settings and the operator know the port.
    QString PortName() const;
    // The device the port number leads to now ("/dev/ttyUSB0"); empty when none.
    QString SystemDevice() const;
    // Where port numbers lead from now on.
    void SetDeviceResolver(std::function<QString(int number)> resolver);
    // The baud rate (0: 9600 when opened); applied at once to an open port.
    void SetBaud(int baud);

    // --- serial lines -------------------------------------------------------------
    // A device without modem lines (a pseudo-terminal) refuses these quietly:
    // that is no failure of the port.
    void SetDTR(bool on);
    // The CTS line now; false when the device cannot tell.
    bool CTS() const;
    // Hardware flow control (CTS/RTS) on or off.
    void SetHardwareFlow(bool on);
    // Any of CTS, DSR, ring and carrier changed (polled while the port is open).
    std::function<void(bool cts, bool dsr, bool ring, bool rlsd)> OnModemLinesChanged;

    // --- TByteLink ------------------------------------------------------------------
    bool Open() override;
    void Close() override;
    bool IsOpen() const override;
    QString ErrorText() const override { return errorText_; }
    // "COM3 (/dev/ttyUSB0)", or "COM3" while the number leads to no device.
    QString Name() const override;
    qint64 Write(const QByteArray& bytes) override;
    void Flush() override;
    void ClearOutput() override;
    qint64 BytesToWrite() const override;
    bool OutputDrained() const override;

private:
    void onPortError(int error);
    void pollModemLines();

    std::unique_ptr<QSerialPort> serial_;
    std::function<QString(int)> resolver_;
    int port_ = 0;
    int baud_ = 0;
    QString errorText_;
    bool quietPinErrors_ = false;
    bool reportingError_ = false;
    QTimer* modemTimer_ = nullptr;
    int lastLines_ = -1;
};

#include "shell/Unit1.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <exception>

namespace {

// One device the main window talks to, with what the window does with it at
// each turn of its life: create it from the settings (first start-up stage),
// open its port (second stage), blank its display once the database is open
// (end of the second stage), stop its input (first thing on close, before the
// lane panels go) and release it. A turn a device has nothing for is null.
struct TDeviceSteps {
    const char* name;
    void (TForm1::*create)();
    void (TForm1::*open)();
    void (TForm1::*clear)();
    void (TForm1::*close)();
    void (TForm1::*release)();
};

// The devices in the order in which they are created, opened, blanked and
// released. Adding a device is adding its line here.
constexpr TDeviceSteps kDevices[] = {
    // The console: its port is chosen and opened, and the handshake started,
    // by ComPortChanged; on close the port is closed and freed at once.
    {"COMOxel", &TForm1::CreateConsolePort, &TForm1::ComPortChanged, nullptr, &TForm1::ReleaseConsolePort, nullptr},
    {"Skorvid", &TForm1::StartSkorvid, nullptr, nullptr, nullptr, &TForm1::ReleaseSkorvid},
    {"Euroconsult", &TForm1::CreateEuroconsultSockets, nullptr, nullptr, nullptr, &TForm1::ReleaseEuroconsultSockets},
    // The finish cameras: read from the settings, connected once the console link is operational.
    {"Fotraks", &TForm1::CreateCameras, nullptr, nullptr, &TForm1::CloseCameras, &TForm1::ReleaseCameras},
    {"Video", &TForm1::CreateVideoPort, &TForm1::OpenVideoPort, nullptr, &TForm1::CloseVideoPort, &TForm1::ReleaseVideoPort},
    // The hand-held timer: looked for and started at once; on close its input
    // stops with the console's, and it is released after the console's port.
    {"Quib", &TForm1::CreateHandTimer, nullptr, nullptr, &TForm1::CloseHandTimer, &TForm1::ReleaseHandTimer},
    {"VEXL", &TForm1::CreateVEXLBoards, &TForm1::OpenVEXLBoards, &TForm1::ClearVEXLBoards, &TForm1::StopVEXLBoards,
     &TForm1::ReleaseVEXLBoards},
    // The serial boards: set up from the settings, their ports opened, every
    // shown lane blanked; on close the ports are closed.
    {"Calypso", &TForm1::SetUpCalypso, &TForm1::OpenCalypso, &TForm1::ClearCalypso, nullptr, &TForm1::ReleaseCalypso},
    {"Colorado", &TForm1::SetUpColorado, &TForm1::OpenColorado, &TForm1::ClearColorado, nullptr,
     &TForm1::ReleaseColorado},
};

} // namespace

void TForm1::CreateDevices()
{
    for (const TDeviceSteps& device : kDevices)
        if (device.create)
            (this->*device.create)();
}

void TForm1::OpenDevices()
{
    for (const TDeviceSteps& device : kDevices) {
        if (!device.open)
            continue;
        try {
            (this->*device.open)();
        } catch (const std::exception& error) {
            DebugLog(QStringLiteral("Error while opening ") + QLatin1String(device.name) + QStringLiteral(": ")
                     + QString::fromLocal8Bit(error.what()));
        }
    }
}

void TForm1::ClearDevicesAtStart()
{
    for (const TDeviceSteps& device : kDevices) {
        if (!device.clear)
            continue;
        try {
            (this->*device.clear)();
        } catch (const std::exception& error) {
            DebugLog(QStringLiteral("Error while clearing ") + QLatin1String(device.name) + QStringLiteral(": ")
                     + QString::fromLocal8Bit(error.what()));
        }
    }
}

void TForm1::CloseDevices()
{
    for (const TDeviceSteps& device : kDevices)
        if (device.close)
            RunReleaseStep(QLatin1String(device.name), [this, &device] { (this->*device.close)(); });
}

void TForm1::ReleaseDevices()
{
    for (const TDeviceSteps& device : kDevices)
        if (device.release)
            RunReleaseStep(QLatin1String(device.name), [this, &device] { (this->*device.release)(); });
}

void TForm1::RunReleaseStep(const QString& what, const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& error) {
        DebugLog(QStringLiteral("FormClose: ") + what + QStringLiteral(": ") + QString::fromLocal8Bit(error.what()));
    } catch (...) {
        DebugLog(QStringLiteral("FormClose: ") + what + QStringLiteral(" failed"));
    }
}

// The Euroconsult exchange: a client that sends (broadcasts allowed) and a
// server on a port the system assigns. Nothing is sent here; the address the
// client sends to was chosen with the settings.
void TForm1::CreateEuroconsultSockets()
{
    EuroconsultUDPClient = std::make_unique<QUdpSocket>();
    EuroconsultUDPClient->setReadBufferSize(65535);
    EuroconsultUDPClient->bind(QHostAddress::AnyIPv4, 0);

    EuroconsultUDPServer = std::make_unique<QUdpSocket>();
    EuroconsultUDPServer->bind(QHostAddress::AnyIPv4, 0);
    connect(EuroconsultUDPServer.get(), &QUdpSocket::readyRead, this,
            [this] { EuroconsultUDPRead(EuroconsultUDPServer.get()); });
}

void TForm1::ReleaseEuroconsultSockets()
{
    EuroconsultUDPClient.reset();
    EuroconsultUDPServer.reset();
}

// Takes the datagrams off the server socket. The exchange that reads them is
// not part of this program yet, so they are dropped.
void TForm1::EuroconsultUDPRead(QObject* Sender)
{
    auto* socket = qobject_cast<QUdpSocket*>(Sender);
    while (socket && socket->hasPendingDatagrams())
        socket->receiveDatagram();
}

// The main window's devices: the device objects, listed in the program core
// in the order of their turns, each given the window's parts it works on.
#include "shell/Unit1.h"

#include "boards/DisplayLibraryDevice.h"
#include "boards/SerialBoardDevices.h"
#include "boards/VexlBoardsDevice.h"
#include "foundations/Constants.h"
#include "settings/EuroconsultDevice.h"
#include "settings/NetworkSettingsUnit.h"
#include "settings/SettingValues.h"
#include "shell/MainWindowConsoleLink.h"
#include "shell/MainWindowHandTimer.h"
#include "timing/CamerasDevice.h"
#include "timing/ConsoleLinkController.h"
#include "timing/ConsoleLinkDevice.h"
#include "timing/KeCom.h"
#include "timing/VideoPortDevice.h"

#include <QUdpSocket>

// The devices in the order in which they are created, opened, blanked,
// closed and released. Adding a device is adding its line here.
void TForm1::listDevices()
{
    TDeviceList& devices = core_.Devices;
    devices.RemoveAll();
    // The console: its port is chosen and opened, and the handshake started,
    // by the second stage; on close the port is closed and freed at once.
    devices.Add(std::make_unique<TConsoleLinkDevice>(LinkController, [this] { return MakeConsoleLinkController(*this); }));
    devices.Add(std::make_unique<TDisplayLibraryDevice>(*DisplayLibrary, SkorvidFileName));
    devices.Add(std::make_unique<TEuroconsultDevice>(EuroconsultUDPClient, EuroconsultUDPServer,
                                                     [this](QObject* server) { EuroconsultUDPRead(server); }));
    // The finish cameras: read from the settings, connected once the console link is operational.
    devices.Add(std::make_unique<TCamerasDevice>(Cameras, LinkController, Tools, Settings));
    devices.Add(std::make_unique<TVideoPortDevice>(
        TVideoPortDevice::Parts{ComVideo, this, VideoLogFile, VideoRTime},
        [this] { return core_.Values().readInteger(kVideoComPort); }, Settings,
        [this](TKComThread* sender, const QByteArray& line) { OnVideoLineReceived(sender, line); }, core_.Logger()));
    // The hand-held timer: looked for and started at once; on close its input
    // stops with the console's, and it is released after the console's port.
    devices.Add(MakeHandTimerDevice(*this));
    devices.Add(std::make_unique<TVexlBoardsDevice>(*VEXLBoards, Tools, [](const TVexlBoardsDevice::DialogBoards& boards) {
        if (NetworkSettingsForm)
            NetworkSettingsForm->setBoards(boards);
    }));
    devices.Add(std::make_unique<TCalypsoDevice>(*ARES, Settings, core_.Logger()));
    devices.Add(std::make_unique<TColoradoDevice>(*Colorado, Settings, core_.Logger()));
}

void TForm1::EuroconsultUDPRead(QObject* Sender) { TEuroconsultDevice::DropDatagrams(Sender); }

// Choosing, opening and watching the console's serial port.

#include "shell/Unit1.h"

#include "foundations/Constants.h"
#include "platform/AppException.h"
#include "platform/BeepService.h"
#include "platform/KeepAwake.h"
#include "platform/MessageBoxService.h"
#include "platform/StatusBar.h"
#include "shell/StatusPanels.h"
#include "settings/SettingValues.h"
#include "timing/ComState.h"
#include "timing/CommDialogUnit.h"
#include "timing/ConsoleCommands.h"
#include "timing/KeCom.h"

#include <QAction>
#include <QTimer>

// The console's port object, closed, with the line settings the link always
// uses; the port number is chosen by ComPortChanged.
void TForm1::CreateConsolePort()
{
    COMOxel = std::make_unique<TKComThread>();
    COMOxel->setObjectName(QStringLiteral("COMOxel"));
    COMOxel->SetPacketSize(1);
    COMOxel->SetBaud(Settings.TimingComBaudrate);
    COMOxel->OnStringReceived = [this](TKComThread* sender, const QByteArray& line) {
        ComOXELStringReceived(sender, line);
    };
    COMOxel->OnError = [this](TKComThread* sender, TKComThread::ErrorKind kind, const QString& message) {
        OnConsolePortError(sender, static_cast<int>(kind), message);
    };
    COMOxel->OnCTSChange = [this](TKComThread* sender) { OnConsoleCTSChange(sender); };
    RenewKeepAwake = [] {
        QString reason;
        platform::keepAwakeService().hold(reason);
    };
}

void TForm1::ReleaseConsolePort()
{
    ReleaseKeepAwake();
    if (!COMOxel)
        return;
    COMOxel->SetDTR(false);
    COMOxel->Close();
    COMOxel.reset();
}

bool TForm1::ConsolePortOpen() const
{
    return COMOxel && COMOxel->ok();
}

// "COM3 (/dev/ttyUSB0)": the number the settings know and the device it leads to.
QString TForm1::ConsolePortName() const
{
    if (!COMOxel)
        return {};
    const QString device = COMOxel->SystemDevice();
    return device.isEmpty() ? COMOxel->DeviceName() : COMOxel->DeviceName() + QStringLiteral(" (") + device + ')';
}

// (Re)opens the console port: a fixed port number, or in automatic mode the
// first console found on the USB bus, else the hand-held timer, else the
// search goes on once a second. An open port starts the handshake with the
// version query.
void TForm1::ComPortChanged()
{
    DebugLog(QStringLiteral("TForm1::ComPortChanged"));
    try {
        CheckTaktorConnected->stop();
        DeviceType = 0;
        if (!COMOxel)
            CreateConsolePort();
        if (COMOxel->ok()) {
            COMOxel->SetDTR(false);
            COMOxel->Close();
        }

        const int setting = Settings.TimingComPort;
        bool usbPortPresent = false;
        if (setting > 0) {
            COMOxel->SetPort(setting);
        } else if (setting < 0) {
            StatusBar1->setPanelText(TimingStatusPanel, Messages[4]);
        } else if (Tools && Tools->CountUsbComPorts() > 0) {
            usbPortPresent = true;
            COMOxel->SetPort(Tools->GetUsbComPort(1));
        } else if (Tools && Tools->CountQuibDevices() > 0) {
            // The hand-held timer carries the console's lines.
            StatusBar1->setPanelText(TimingStatusPanel, Messages[192]);
            COMOxel->SetPort(0);
            DeviceType = 3;
            SearchForHardwareTimeoutTimer->stop();
            return;
        } else {
            StatusBar1->setPanelText(TimingStatusPanel, Messages[4]);
            COMOxel->SetPort(0);
        }

        SearchForHardwareTimeoutTimer->stop();
        LifeTickTimeout->stop();

        if (setting < 0 || COMOxel->GetPort() < 1) {
            if (setting == 0 && !usbPortPresent) {
                CheckTaktorConnected->start();
                StatusBar1->setPanelText(TimingStatusPanel, Messages[5]);
            }
            return;
        }

        try {
            if (COMOxel->Open()) {
                COMOxel->SetDTR(true);
                const int handshake = Tools ? settings::SettingValues(*Tools, {}, Settings)
                                                  .readInteger(kTimingComHardwareHandshake)
                                            : 1;
                COMOxel->SetHWHandshake(handshake != 0);
                StatusBar1->setPanelText(TimingStatusPanel,
                                         Messages[3] + QLatin1Char(' ') + QString::number(COMOxel->GetPort()));
                if (Tools)
                    Tools->WriteInteger(kSettingsKey, kTimingComPort, setting);
                DebugLog(QStringLiteral("Serial Port opend: ") + ConsolePortName());
                if (setting == 0 && Tools)
                    DebugLog(QStringLiteral("Taktor found: bus driver version:") + Tools->GetUsbDriverVersion()
                             + QStringLiteral(" port driver version:") + Tools->GetFtdiDriverVersion());
                FirmwareWarningShown = false;
                SetComState(TComState::WaitingForVersion);
                SendConsoleCommand(ConsoleCommands::VersionQuery());
                CheckTaktorConnected->stop();
                SearchForHardwareTimeoutTimer->start();
                ShowHandshakeWindow(Messages[63]);
            } else {
                StatusBar1->setPanelText(TimingStatusPanel, Messages[4] + QLatin1Char(' ') + ConsolePortName());
                DebugLog(QStringLiteral("Could not open Serial Port: ") + ConsolePortName() + QStringLiteral(" ")
                         + COMOxel->ErrorText());
                Flashupdate1->setEnabled(false);
            }
            OnConsoleCTSChange(COMOxel.get());
        } catch (const EComError& error) {
            // A port number that leads nowhere: automatic search from now on.
            const QString name = ConsolePortName();
            platform::messageBoxService().show(Messages[4] + QLatin1Char(' ') + name, Messages[2], platform::MB_OK);
            StatusBar1->setPanelText(TimingStatusPanel, Messages[4] + QLatin1Char(' ') + name);
            Settings.TimingComPort = 0;
            DebugLog(QStringLiteral("Serial Port not found: ") + name);
            Flashupdate1->setEnabled(false);
            ErrorText = error.standardText();
            DebugLog(ErrorText);
        }
    } catch (const std::exception& error) {
        ErrorText = standardErrorText(error, QStringLiteral("TForm1::ComPortChanged"));
        DebugLog(ErrorText);
        platform::messageBoxService().show(ErrorText, windowTitle(), platform::MB_OK);
    }
}

// Once a second while no console is found: opens the console as soon as one
// is plugged in, else blinks the status text and beeps.
void TForm1::CheckTaktorConnectedTimer()
{
    if (Settings.TimingComPort == 0 && Tools && Tools->CountUsbComPorts() > 0) {
        CheckTaktorConnected->stop();
        ComPortChanged();
        return;
    }
    const bool shown = !StatusBar1->panelText(TimingStatusPanel).isEmpty();
    StatusBar1->setPanelText(TimingStatusPanel, shown ? QString() : Messages[5]);
    if (Settings.BeepIfTaktorNotConnected)
        platform::beep(platform::BeepKind::Warning);
    DebugLog(QStringLiteral("Taktor not connected"));
}

// A failure of the console port. A port that went away (unplugged) is closed
// and, in automatic mode, looked for again; the program goes on without it.
void TForm1::OnConsolePortError(TKComThread* Port, int Kind, const QString& Message)
{
    DebugLog(QStringLiteral("Error on Com Port occured: ") + Message);
    if (static_cast<TKComThread::ErrorKind>(Kind) != TKComThread::ErrorKind::Lost || !Port || !Port->ok())
        return;
    Port->SetDTR(false);
    Port->Close();
    ReleaseKeepAwake();
    StatusBar1->setPanelText(TimingStatusPanel, Messages[7] + QLatin1Char(' ') + ConsolePortName());
    DebugLog(QStringLiteral("Serial Port lost: ") + ConsolePortName());
    if (Settings.TimingComPort == 0)
        CheckTaktorConnected->start();
    platform::beep(platform::BeepKind::Warning);
    Flashupdate1->setEnabled(false);
}

void TForm1::OnConsoleCTSChange(TKComThread* Port)
{
    if (Commdialog && Port)
        Commdialog->SetCTS(Port->CTS());
}

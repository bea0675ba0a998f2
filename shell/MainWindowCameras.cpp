// The main window's finish cameras, video port and firmware update: the
// devices are created, opened and closed through the device table
// (MainWindowDevices.cpp); the logic is timing/Fotrak, timing/VideoLineCheck
// and the console link's firmware update.
#include "database/CompetitionDatabase.h"
#include "foundations/Constants.h"
#include "foundations/KeFunctions.h"
#include "foundations/KeTools.h"
#include "platform/MessageBoxService.h"
#include "settings/CameraSettings.h"
#include "settings/SettingValues.h"
#include "shell/ProgramCore.h"
#include "shell/Unit1.h"
#include "timing/ConsoleLinkController.h"
#include "timing/Fotrak.h"
#include "timing/KeCom.h"
#include "timing/VideoLineCheck.h"

#include <QDir>

TFotraks* TForm1::CameraList() const { return dynamic_cast<TFotraks*>(Cameras.get()); }

// The camera list as the settings hold it; nothing connects yet.
void TForm1::CreateCameras()
{
    auto cameras = std::make_unique<TFotraks>();
    if (Tools)
        cameras->Configure(settings::readCameraList(*Tools, Settings));
    Cameras = std::move(cameras);
    if (LinkController)
        LinkController->SetCameras(Cameras.get());
}

void TForm1::CloseCameras()
{
    if (TFotraks* cameras = CameraList())
        cameras->DisconnectAll();
}

void TForm1::ReleaseCameras()
{
    if (LinkController)
        LinkController->SetCameras(nullptr);
    Cameras = std::make_unique<TCamerasStandIn>();
}

// The new heat's name as the cameras file their images under.
void TForm1::SendHeatToCameras()
{
    if (!Database || !Database->isOpen())
        return;
    const auto text = [](const platform::DataSet& table, const char* field) {
        return table.isActive() && !table.isEmpty() ? table.field(QString::fromLatin1(field)).asString() : QString();
    };
    Cameras->NewCompetition(CameraLines::CompetitionName(
        text(Database->MeetADOTable, "Name"), text(Database->SessionADOTable, "SessionName"),
        text(Database->EventADOTable, "SwimStyleName"), text(Database->EventADOTable, "EventNr"),
        text(Database->HeatADOTable, "Name"), text(Database->HeatADOTable, "HeatNumber")));
}

// --- the video interface -------------------------------------------------------------

// Only when "Video Com Port" is set: its port (8 data bits, no parity, the
// video baud rate) and its log in the temp folder.
void TForm1::CreateVideoPort()
{
    const int port = Core().Values().readInteger(kVideoComPort);
    if (port <= 0)
        return;
    ComVideo = std::make_unique<TKComThread>(this);
    ComVideo->setObjectName(QStringLiteral("ComVideo"));
    ComVideo->SetPacketSize(1);
    ComVideo->SetBaud(Settings.VideoBaudrate);
    ComVideo->SetPort(port);
    ComVideo->OnStringReceived = [this](TKComThread* sender, const QByteArray& line) { OnVideoLineReceived(sender, line); };
    VideoRTime = 0;
    VideoLogFile.Open(QDir(KeTools::GetTempDir()).filePath(QStringLiteral("TarvelonVideoLog.txt")));
}

// Not on a port that the console or a board uses.
void TForm1::OpenVideoPort()
{
    if (!ComVideo)
        return;
    const int port = ComVideo->GetPort();
    if (port < 1 || port == Settings.TimingComPort || port == Settings.CalypsoComPort || port == Settings.ColoradoComPort)
        return;
    DebugLog(QStringLiteral("Try to open Video Com Port:") + QString::number(port));
    QString failure;
    try {
        if (ComVideo->Open())
            return;
        failure = ComVideo->ErrorText();
    } catch (const EComError& error) {
        failure = error.message();
    }
    DebugLog(QStringLiteral("Could not open Video Com Port: %1 ").arg(port) + failure);
    DebugLog(QStringLiteral("Error while opening ComVideo "));
}

void TForm1::CloseVideoPort()
{
    if (ComVideo)
        ComVideo->Close();
}

void TForm1::ReleaseVideoPort() { ComVideo.reset(); }

// Every warning goes to the video log and waits for the operator.
void TForm1::OnVideoLineReceived(QObject*, const QByteArray& line)
{
    for (const QString& warning : CheckVideoLine(line, Runs, VideoRTime)) {
        VideoLogFile.Write(warning);
        ShowMessageBox(warning, QStringLiteral("Warning from Video Interface"), platform::MB_ICONWARNING);
    }
}

// --- the firmware update -------------------------------------------------------------

void TForm1::Flashupdate1Click(QObject*) { Link().Flashupdate1Click(); }
void TForm1::BWFTimeoutTimer(QObject*) { Link().BWFTimeoutTimer(); }

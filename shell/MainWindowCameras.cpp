// The main window's finish cameras, video port and firmware update: the
// devices are created, opened and closed as the program core's devices
// (timing/CamerasDevice.h, timing/VideoPortDevice.h); the logic is
// timing/Fotrak, timing/VideoLineCheck and the console link's firmware update.
#include "database/CompetitionDatabase.h"
#include "foundations/KeFunctions.h"
#include "platform/MessageBoxService.h"
#include "shell/Unit1.h"
#include "timing/ConsoleLinkController.h"
#include "timing/Fotrak.h"
#include "timing/VideoLineCheck.h"

TFotraks* TForm1::CameraList() const { return dynamic_cast<TFotraks*>(Cameras.get()); }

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

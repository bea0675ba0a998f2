// The console's firmware update: the request, its repeat, the console's
// answer and the image sent over the console port.

#include "timing/ConsoleLinkController.h"

#include "foundations/KeTools.h"
#include "platform/BeepService.h"
#include "platform/MessageBoxService.h"
#include "timing/ConsoleCommands.h"
#include "timing/ConsoleNoticeSink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

// Texts of the main window's table.
constexpr int ReprogramQuestionText = 59;
constexpr int UpdateCaptionText = 60;
constexpr int UpdateRefusedText = 61;
constexpr int ErasingFlashText = 62;
constexpr int SendingImageText = 64;
constexpr int ExtractErrorText = 112;

} // namespace

// Runs the operator's side of the update up to the first request. Each early return comes before
// the state changes, so a refusal or cancelled choice leaves the link as it was. The image itself
// goes out later, from FirmwareReadyAnswered.
void TConsoleLinkController::Flashupdate1Click()
{
    auto& boxes = platform::messageBoxService();
    if (race_.RaceState() == TControllerState::RunningHeat || deviceType_ == TDeviceType::None
        || comState_ != TComState::Operational) {
        boxes.show(text(UpdateRefusedText), text(UpdateCaptionText), platform::MB_ICONWARNING);
        return;
    }
    if (boxes.show(text(ReprogramQuestionText), text(UpdateCaptionText), platform::MB_ICONQUESTION | platform::MB_YESNO)
        != platform::IDYES)
        return;

    // TDeviceType::None was turned away above, so whatever is not a ZRC gets the BRQ names.
    const bool zrc = deviceType_ == TDeviceType::ZrcController;
    const QString filter = zrc ? QStringLiteral("ZRC Firmware|zrc.exe; zrc.bin") : QStringLiteral("BRQ Firmware|brq.exe; brq.bin");
    FirmwareFileName = QDir(KeTools::GetTempDir()).filePath(zrc ? QStringLiteral("zrc.bin") : QStringLiteral("brq.bin"));
    // An image left from an earlier update is never sent by mistake.
    if (QFile::exists(FirmwareFileName) && !QFile::remove(FirmwareFileName))
        return;

    const QString chosen = view_->ChooseFirmwareFile(filter);
    if (chosen.isEmpty())
        return;
    // suffix() takes what follows the last dot, so "brq.v2.BIN" gives "BIN" and passes the
    // caseless test below, while a name without a dot gives an empty suffix and ends the update
    // silently.
    const QString suffix = QFileInfo(chosen).suffix();
    if (suffix.compare(QStringLiteral("exe"), Qt::CaseInsensitive) == 0) {
        // A self-extracting image is a Windows program: nothing runs it here.
        log(QStringLiteral("Firmware update refused: self-extracting image ") + chosen);
        boxes.show(QStringLiteral("This firmware file is a Windows program (.exe) that cannot be run on this system. "
                                  "Choose the firmware image itself (.bin)."),
                   text(ExtractErrorText), platform::MB_ICONWARNING);
        return;
    }
    if (suffix.compare(QStringLiteral("bin"), Qt::CaseInsensitive) != 0)
        return;
    FirmwareFileName = chosen;
    if (!QFile::exists(FirmwareFileName))
        return;

    SendConsoleCommand(ConsoleCommands::FirmwareRequest());
    // This state lets BWFTimeoutTimer repeat the request and FirmwareReadyAnswered send the image;
    // leaving Operational also releases the keep-awake hold.
    SetComState(TComState::FirmwareUpdate);
    view_->SetCommStateText(text(ErasingFlashText));
    view_->ShowCommWindow();
    view_->RaiseCommWindow();
    BWFTimeout->start();
    LifeTickTimeout->stop();
}

// Every 5 s until the console answers: the request once more.
void TConsoleLinkController::BWFTimeoutTimer()
{
    if (comState_ != TComState::FirmwareUpdate) {
        BWFTimeout->stop();
        return;
    }
    log(QStringLiteral("Resend BWF"));
    SendConsoleCommand(ConsoleCommands::FirmwareRequest());
    platform::beep(platform::BeepKind::Warning);
    view_->SetCommStateText(text(ErasingFlashText));
}

void TConsoleLinkController::FirmwareReadyAnswered()
{
    // Stopped ahead of the checks, so an answer ends the repeats even when no image can follow.
    BWFTimeout->stop();
    if (comState_ != TComState::FirmwareUpdate || !QFile::exists(FirmwareFileName))
        return;
    view_->SetCommStateText(text(SendingImageText));
    // A repeated request can bring a second answer; it must not start another transfer over the
    // running one.
    if (port_->SendFileInProgress())
        return;
    view_->ShowFirmwareProgress(true, 0);
    // Set before SendFile, because progress and abort reports are dropped while it is false.
    firmwareTransfer_ = true;
    try {
        port_->SendFile(FirmwareFileName);
    } catch (const EComError& error) {
        firmwareTransfer_ = false;
        view_->ShowFirmwareProgress(false, 0);
        view_->ReportError(QStringLiteral("Firmware update: the image could not be sent: ") + error.message(), true);
        // The console waits for an image: it is asked again until it answers.
        BWFTimeout->start();
    }
}

// Below 100 percent only the display moves: 40 shows 40 and returns. At 100 the update is closed
// and the link is set up anew.
void TConsoleLinkController::OnFirmwareSendProgress(int PercentComplete, int)
{
    if (!firmwareTransfer_)
        return;
    view_->ShowFirmwareProgress(true, PercentComplete);
    if (PercentComplete < 100)
        return;
    // Cleared first, so a further report of 100 cannot reopen the port a second time.
    firmwareTransfer_ = false;
    if (comState_ != TComState::FirmwareUpdate)
        return;
    log(QStringLiteral("Firmware update: image sent"));
    view_->ShowFirmwareProgress(false, PercentComplete);
    view_->HideCommWindow();
    // From ComUndefined the handshake can begin again with the version query, so the console's
    // version is read afresh.
    SetComState(TComState::ComUndefined);
    ComPortChanged();
}

void TConsoleLinkController::OnFirmwareSendAborted(int BytesSent)
{
    if (!firmwareTransfer_)
        return;
    firmwareTransfer_ = false;
    view_->ShowFirmwareProgress(false, 0);
    view_->ReportError(QStringLiteral("Firmware update: the transfer was aborted after %1 bytes").arg(BytesSent), true);
    // The next timeout repeats the request, and the console's answer starts SendFile again. If the
    // state has changed meanwhile, the update is not resumed.
    if (comState_ == TComState::FirmwareUpdate)
        BWFTimeout->start();
}

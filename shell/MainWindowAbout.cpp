// The main window's Help items "&About" and "&Update Tarvelon", and the
// update check that ends the window's showing.

#include "shell/Unit1.h"

#include "foundations/KeTools.h"
#include "platform/DialogPlacement.h"
#include "platform/MessageBoxService.h"
#include "shell/AboutTexts.h"
#include "shell/AboutUnit.h"
#include "shell/HandTimerInfo.h"
#include "shell/UpdateCheck.h"

#include <QGuiApplication>
#include <QLabel>

namespace {

const QString kUpdateFailedText = QStringLiteral("Softwarecheck failed: Check Internet connection");
const QString kPackageManagerText =
    QStringLiteral("Updates of Tarvelon come through the package manager of the system.");

// Starts the updater without waiting for it; its exit code is judged when it
// ends. A check that still runs is left alone and nothing new is started.
void startUpdateCheck(TForm1& form, bool checkOnly)
{
    const QString prefix =
        checkOnly ? QStringLiteral("StartupCheckForUpdates: ") : QStringLiteral("CheckForUpdatesMClick: ");
    TUpdateCheck& check = form.UpdateChecker();
    if (check.Running()) {
        form.DebugLogFile.Write(prefix + QStringLiteral("a check is still running"));
        return;
    }
    if (!check.UpdaterPresent()) {
        form.DebugLogFile.Write(prefix + QStringLiteral("no updater ") + check.UpdaterPath
                                + QStringLiteral("; updates come through the package manager"));
        if (!checkOnly)
            platform::messageBoxService().show(kPackageManagerText, QGuiApplication::applicationDisplayName(),
                                               platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    check.OnFinished = [&form, prefix](int exitCode) {
        form.DebugLogFile.Write(prefix + QStringLiteral("Result of Softwarecheck: ") + QString::number(exitCode));
        if (TUpdateCheck::Failed(exitCode))
            platform::messageBoxService().show(kUpdateFailedText, QGuiApplication::applicationDisplayName(),
                                               platform::MB_OK);
    };
    form.DebugLogFile.Write(prefix + QStringLiteral("Start ") + check.UpdaterPath);
    if (!check.Start(KeTools::GetExeVersion(), checkOnly))
        form.DebugLogFile.Write(prefix + QStringLiteral("Result of Softwarecheck: -1"));
}

} // namespace

void TForm1::About1Click(QObject* Sender)
{
    Q_UNUSED(Sender);
    if (!AboutForm)
        return;
    AboutForm->SWVL->setText(ProgramCaption);
    // With the console port closed and the port searched automatically, the
    // hand-held timer may be the timing device; otherwise the labels keep
    // what the console handshake wrote into them.
    if (!ConsolePortOpen() && Settings.TimingComPort == 0) {
        const int program = HandTimerInfo ? HandTimerInfo->ProgramNumber() : 0;
        if (program != 0) {
            AboutForm->HWVL->setText(QStringLiteral("Version ") + HandTimerInfo->ProgramVersion());
            AboutForm->HWTL->setText(about::handTimerProgramName(program));
        } else {
            AboutForm->HWTL->setText(Messages[6]);
            AboutForm->HWVL->setText(Messages[7]);
        }
    }
    AboutForm->LogFileName = DebugLogFile.GetFileName();
    AboutForm->Log = [this](const QString& line) { DebugLog(line); };
    platform::centreOnOwner(*AboutForm, this);
    AboutForm->exec();
}

TUpdateCheck& TForm1::UpdateChecker()
{
    auto* check = findChild<TUpdateCheck*>(QStringLiteral("UpdateCheck"), Qt::FindDirectChildrenOnly);
    if (!check) {
        check = new TUpdateCheck(this);
        check->setObjectName(QStringLiteral("UpdateCheck"));
    }
    return *check;
}

void TForm1::StartupCheckForUpdates()
{
    startUpdateCheck(*this, true);
}

void TForm1::CheckForUpdatesMClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    startUpdateCheck(*this, false);
}

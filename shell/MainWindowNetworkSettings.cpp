// The main window's menu command Options, Network settings: the network
// settings dialog is filled from the program's record, the store and the
// running devices, and its OK is applied to them and stored.
#include "shell/Unit1.h"

#include "boards/VexlBoard.h"
#include "boards/VexlBoards.h"
#include "platform/DialogPlacement.h"
#include "platform/FileDialogs.h"
#include "settings/NetworkSettingsApply.h"
#include "settings/NetworkSettingsUnit.h"
#include "shell/GlobalSettingsFile.h"
#include "timing/Fotrak.h"

#include <QAction>
#include <QFileInfo>
#include <QTimer>

namespace {

// The main window as the network settings' OK sees it.
class MainWindowNetworkHost final : public settings::NetworkSettingsHost {
public:
    explicit MainWindowNetworkHost(TForm1& form)
        : form_(form)
    {
    }

    bool setSplashFolder(const QString& folder) override
    {
        const QString resolved = resolveSettingsPath(folder, form_.Core().CommonDocumentsDir);
        form_.Core().SplashExchange.SetFolder(resolved);
        return !resolved.isEmpty() && QFileInfo(resolved).isDir();
    }
    void setSplashExchangeRunning(bool running) override
    {
        if (form_.AskSplashForNames)
            form_.AskSplashForNames->setEnabled(running);
        if (form_.SplashLiveTick)
            running ? form_.SplashLiveTick->start() : form_.SplashLiveTick->stop();
    }
    void setHyTekAutoImport(bool running) override
    {
        if (form_.HyTekAutoImportTimer)
            running ? form_.HyTekAutoImportTimer->start() : form_.HyTekAutoImportTimer->stop();
    }
    void setScoreboardStartListFile(const QString& fileName) override
    {
        if (form_.OpenGenericScoreboardStartlistDlg)
            form_.OpenGenericScoreboardStartlistDlg->FileName = fileName;
    }

    void switchDisplayLibrary(bool on) override { form_.SwitchSkorvid(on); }
    void sendDisplayLibraryDestination() override { form_.SendSkorvidDestination(); }

    // The cameras take the new list at once; each connect is started and not
    // waited for, and one that fails stays disconnected.
    void rebuildCameras(const settings::CameraList& list) override
    {
        if (TFotraks* cameras = form_.CameraList()) {
            cameras->Configure(list);
            cameras->ConnectAll();
        }
    }

    // The live network text boards, in the dialog's order; none before the
    // devices made them.
    std::optional<settings::TextBoardSetting> textBoard(int board) override
    {
        const TVEXL* vexl = dialogBoard(board);
        if (!vexl)
            return std::nullopt;
        return settings::TextBoardSetting { vexl->Enabled, vexl->GetIP(), vexl->GetRaceMode() };
    }
    std::optional<settings::TextBoardSetting> applyTextBoard(int board, const settings::TextBoardSetting& setting) override
    {
        TVEXL* vexl = dialogBoard(board);
        if (!vexl)
            return std::nullopt;
        vexl->Enabled = setting.enabled;
        vexl->SetIP(setting.address);
        vexl->setRaceMode(setting.raceMode);
        return textBoard(board);
    }
    std::array<settings::VexlBoardControl*, TNetworkSettingsForm::BoardCount> boardsForDialog()
    {
        if (!form_.VEXLBoards)
            return {};
        return form_.VEXLBoards->DialogOrder();
    }

private:
    TVEXL* dialogBoard(int board) const
    {
        if (!form_.VEXLBoards || board < 0 || board >= TNetworkSettingsForm::BoardCount)
            return nullptr;
        return dynamic_cast<TVEXL*>(form_.VEXLBoards->DialogOrder()[static_cast<size_t>(board)]);
    }

    TForm1& form_;
};

} // namespace

void TForm1::NetworkSettingsClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    TNetworkSettingsForm* dialog = NetworkSettingsForm;
    if (!dialog)
        return;
    MainWindowNetworkHost host(*this);
    const settings::NetworkSettingsChoice shown = settings::currentNetworkSettings(host, *Tools, Settings);
    dialog->setBoards(host.boardsForDialog());
    dialog->setShareCreator([this](const QString& name, const QString& folder) { CreateSplashShare(name, folder); });
    dialog->SetNetworkSettings(shown, Settings.CountLanesFrom, Settings.NumberOfLanes);
    platform::centreOnOwner(*dialog, this);
    if (dialog->exec() != QDialog::Accepted)
        return;
    settings::applyNetworkSettings(host, *Tools, Settings, dialog->GetNetworkSettings(shown));
}

#pragma once

#include "settings/NetworkSettingsApply.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTableWidget;
class TRegTools;

namespace platform {
class TNumberEntry;
class TOpenDialog;
class TRadioGroup;
}
namespace settings {
class VexlBoardControl;
}

// The network settings dialog: the Splash exchange, the network display, the
// finish cameras, the VEXL text boards and the Hy-Tek exchange. It holds only
// its controls; the main window fills them and reads them back after OK. Its
// own handlers keep the controls consistent, and a VEXL board's switch, mode
// and brightness act on the live board at once.
class TNetworkSettingsForm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int FotrakCount READ GET_FotrakCount WRITE SET_FotrakCount)
public:
    explicit TNetworkSettingsForm(QWidget* parent = nullptr);
    ~TNetworkSettingsForm() override;

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);

    // Camera rows of the grid; 0 for the empty placeholder row.
    int GET_FotrakCount() const;
    // n > 0: n camera rows; otherwise one emptied placeholder row. Rows 1 to
    // n are labelled "PC n"; their other cells are left as they are.
    void SET_FotrakCount(int count);

    // The live boards, in the order 16x2, 21x2, 26x2, 26x5, 26x8 (a null
    // entry is a board the program has not set up).
    static constexpr int BoardCount = 5;
    enum Board { VEXL16x2, VEXL21x2, VEXL26x2, VEXL26x5, VEXL26x8 };
    void setBoards(const std::array<settings::VexlBoardControl*, BoardCount>& boards) { boards_ = boards; }

    // The machine's share names; the dialog's store answers unless replaced.
    void setShareSource(std::function<QStringList()> source) { shareSource_ = std::move(source); }
    // Publishes a folder under a share name (the hidden "Create share").
    void setShareCreator(std::function<void(const QString& name, const QString& folder)> creator)
    {
        shareCreator_ = std::move(creator);
    }

    // Shows the values, with the enabling rules applied to them, and the
    // lanes of the pool for the camera cells.
    void SetNetworkSettings(const settings::NetworkSettingsChoice& shown, int countLanesFrom, int numberOfLanes);
    // The values as the operator leaves them. A camera keeps from `shown`
    // what the grid does not show, and a lane whose cell is no number; a
    // camera added here has the defaults of a new camera.
    settings::NetworkSettingsChoice GetNetworkSettings(const settings::NetworkSettingsChoice& shown) const;

    // Handlers
    void EnableSplashExchangeCBClick(QObject* Sender);
    void SplashAutoImportCBClick(QObject* Sender);
    void SplashShareCBChange(QObject* Sender);
    void SplashExchangeDirBClick(QObject* Sender);
    void EnableSkorvidCBClick(QObject* Sender);
    void EnableEuroconsultExchangeCBClick(QObject* Sender);
    void AddFotrakBClick(QObject* Sender);
    void DelFotrakBClick(QObject* Sender);
    void FotrakRecordingEnabledClick(QObject* Sender);
    void FotrakStringGridSetEditText(int column, int row, QString& value);
    void HyTekExchangeDirBClick(QObject* Sender);
    void HyTekExchangeDirEChange(QObject* Sender);
    void HyTekScheduleFileSearchBClick(QObject* Sender);
    void HyTekScoreBoardFileSearchBClick(QObject* Sender);
    void CreateShareBClick(QObject* Sender);
    // The board handlers, by board.
    void EnableVEXLCBClick(Board board);
    void VEXLModeGBClick(Board board);
    void Brightness_VEXLTBChange(Board board);
    void IP_VEXLEKeyUp(Board board);

    std::array<QString, 10> Messages;
    QString SplashShareName;
    int CountLanesFrom = 0;
    int NumberOfLanes = 0;
    std::unique_ptr<TRegTools> Tools;

    QTabWidget* PageControl1 = nullptr;
    QPushButton* OKB = nullptr;
    QPushButton* CancelB = nullptr;

    QWidget* Splash = nullptr;
    QCheckBox* EnableSplashExchangeCB = nullptr;
    QGroupBox* SplashExchangeGB = nullptr;
    QLabel* SplashExchangeDirL = nullptr;
    QLineEdit* SplashExchangeDirE = nullptr;
    QPushButton* SplashExchangeDirB = nullptr;
    QLabel* SplashShareL = nullptr;
    QComboBox* SplashShareCB = nullptr;
    QCheckBox* SplashAutoImportCB = nullptr;
    QCheckBox* SplashAskForAllNamesAutoCB = nullptr;
    QCheckBox* SplashSendStatusAutomaticCB = nullptr;
    QPushButton* CreateShareB = nullptr;

    QWidget* Skorvid = nullptr;
    QCheckBox* EnableSkorvidCB = nullptr;
    QGroupBox* SkorvidNetworkSettingsGB = nullptr;
    QRadioButton* BroadcastSkorvidRB = nullptr;
    QRadioButton* SendOnlyLocalSkorvidRB = nullptr;
    QGroupBox* SkorvidDisplaySettingsGB = nullptr;
    QLabel* SkorvidDisplayTimeL = nullptr;
    platform::TNumberEntry* SkorvidDisplayTime = nullptr;
    QLabel* SkorvidReactionTimeL = nullptr;
    platform::TNumberEntry* SkorvidReactionTime = nullptr;

    QWidget* EuroconsultTS = nullptr;
    QCheckBox* EnableEuroconsultExchangeCB = nullptr;
    QGroupBox* EuroconsultExchangeGB = nullptr;
    QLabel* EuroconsultUDPReceivePortL = nullptr;
    platform::TNumberEntry* EuroconsultUDPReceivePort = nullptr;
    QLabel* EuroconsultUDPSendPortL = nullptr;
    platform::TNumberEntry* EuroconsultUDPSendPort = nullptr;
    QCheckBox* EuroconsultAutoImportCB = nullptr;
    QCheckBox* EuroconsultSendStatusAutomaticCB = nullptr;

    QWidget* FotrakTS = nullptr;
    QTableWidget* FotrakStringGrid = nullptr;
    QPushButton* AddFotrakB = nullptr;
    QPushButton* DelFotrakB = nullptr;
    QCheckBox* FotrakRecordingEnabled = nullptr;
    QCheckBox* FotrakRecordOnlyLastTouch = nullptr;

    QWidget* VEXLTS = nullptr;
    struct VexlRow {
        QCheckBox* enable = nullptr;
        QLabel* addressLabel = nullptr;
        QLineEdit* address = nullptr;
        platform::TRadioGroup* mode = nullptr;
        QLabel* brightnessLabel = nullptr;
        QSlider* brightness = nullptr;
    };
    std::array<VexlRow, BoardCount> VEXLRows;

    QWidget* HyTekTS = nullptr;
    QGroupBox* HyTekExchangeGB = nullptr;
    QCheckBox* HyTekAutoImportCB = nullptr;
    QCheckBox* HyTekAutoResultCB = nullptr;
    QLabel* HyTekExchangeDirL = nullptr;
    QLineEdit* HyTekExchangeDirE = nullptr;
    QPushButton* HyTekExchangeDirB = nullptr;
    QLabel* HyTekScheduleFileL = nullptr;
    QLineEdit* HyTekScheduleFileE = nullptr;
    QPushButton* HyTekScheduleFileSearchB = nullptr;
    QLabel* HyTekScoreBoardFileL = nullptr;
    QLineEdit* HyTekScoreBoardFileE = nullptr;
    QPushButton* HyTekScoreBoardFileSearchB = nullptr;
    platform::TRadioGroup* HyTekGenericFormatGB = nullptr;
    platform::TOpenDialog* HyTekScheduleFileOpenDialog = nullptr;
    platform::TOpenDialog* HyTekScoreboardleFileOpenDialog = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* createSplashPage();
    QWidget* createSkorvidPage();
    QWidget* createEuroconsultPage();
    QWidget* createFotrakPage();
    QWidget* createVexlPage();
    QWidget* createHyTekPage();
    void setCameraRowLabel(int row);
    void setCell(int row, int column, const QString& text);
    QString cell(int row, int column) const;

    std::array<settings::VexlBoardControl*, BoardCount> boards_{};
    std::function<QStringList()> shareSource_;
    std::function<void(const QString&, const QString&)> shareCreator_;
};

extern TNetworkSettingsForm* NetworkSettingsForm;

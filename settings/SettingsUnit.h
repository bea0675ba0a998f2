#pragma once

#include "settings/Settings.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TRegTools;

namespace platform {
class TNumberEntry;
class TRadioGroup;
class TUpDown;
}

// The settings dialog: limit times, the console's hardware settings and the
// display boards. It edits its own copy of the settings record; every control
// writes its field of the copy the moment the operator changes it, and the
// caller takes the copy back after OK.
class TSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TSettingsForm(QWidget* parent = nullptr);
    ~TSettingsForm() override;

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
    void FormDestroy(QObject* Sender);

    // Fills every control that shows a field, then takes the whole record as
    // the copy (values that the controls cannot show are kept as they are).
    // The port boxes are the caller's.
    TSettings SetSettings(TSettings settings);
    TSettings GetSettings() const { return Settings; }

    // What the console port box asks of the machine for its warnings on the
    // automatic entry; the dialog's own store answers unless replaced.
    struct UsbProbe {
        std::function<int()> countUsbDevices;
        std::function<int()> countUsbComPorts;
        std::function<int()> countQuibDevices;
        std::function<int()> countSerialPorts;  // serial devices of any kind
    };
    void setUsbProbe(UsbProbe probe) { usbProbe_ = std::move(probe); }

    // Handlers
    void PortCBChange(QObject* Sender);
    void CalypsoPortCBChange(QObject* Sender);
    void ColoradoPortCBChange(QObject* Sender);
    void FinishFirstLaneCBChange(QObject* Sender);
    void FinishFirstLaneRBClick(QObject* Sender);
    void TurnFirstLaneRBClick(QObject* Sender);
    void LumarModeCBChange(QObject* Sender);
    void AdvancedSettingsBClick(QObject* Sender);

    TSettings Settings;
    std::unique_ptr<TRegTools> RegTools;
    std::array<QString, 6> Messages;
    QStringList PortFriendlyNames;

    QTabWidget* SettingsPC = nullptr;
    QWidget* LimitTimesTS = nullptr;
    QWidget* HardwareTS = nullptr;
    QWidget* DisplayBoardTS = nullptr;
    QPushButton* AdvancedSettingsB = nullptr;
    QPushButton* CancelB = nullptr;
    QPushButton* OKB = nullptr;

    // Limit times
    QGroupBox* BlockTimesGB = nullptr;
    QLabel* BlockTimeStartL = nullptr;
    platform::TNumberEntry* BlockTimeStart = nullptr;
    QLabel* BlockTimeFinishL = nullptr;
    platform::TNumberEntry* BlockTimeFinish = nullptr;
    QGroupBox* RelayRacesGB = nullptr;
    QLabel* BlockOffTimeL = nullptr;
    platform::TNumberEntry* BlockOffTime = nullptr;
    QGroupBox* TimeMonitoringGB = nullptr;
    QCheckBox* MonitorLapTimesCB = nullptr;
    platform::TNumberEntry* MonitorLapTimes = nullptr;
    QCheckBox* MonitorDiffTP_MBCB = nullptr;
    platform::TNumberEntry* DiffTP_MB = nullptr;
    QCheckBox* TakeManualAutomaticCB = nullptr;
    platform::TNumberEntry* TakeManualAutomatic = nullptr;

    // Hardware
    QGroupBox* SerialPortGB = nullptr;
    QComboBox* PortCB = nullptr;
    QRadioButton* SyncWithPC = nullptr;
    QRadioButton* SyncWithC0 = nullptr;
    QGroupBox* PrecisionGB = nullptr;
    QLabel* PrecTouchPadL = nullptr;
    QLabel* PrecManualButtonsL = nullptr;
    QLabel* PrecStartblockL = nullptr;
    QComboBox* PrecTouchPadCB = nullptr;
    QComboBox* PrecManualButtonsCB = nullptr;
    QComboBox* PrecStartBlockCB = nullptr;
    QGroupBox* FinishLaneGB = nullptr;
    QRadioButton* FinishFirstLaneRB = nullptr;
    QComboBox* FinishFirstLaneCB = nullptr;
    QRadioButton* FinishLastLaneRB = nullptr;
    QCheckBox* InversViewCB = nullptr;
    QGroupBox* TurnLaneGB = nullptr;
    QRadioButton* TurnFirstLaneRB = nullptr;
    QRadioButton* TurnLastLaneRB = nullptr;
    QComboBox* BeepControlCB = nullptr;
    QLabel* PoolLengthL = nullptr;
    QComboBox* PoolLengthCB = nullptr;
    QLabel* NumberOfLanesL = nullptr;
    platform::TNumberEntry* NumberOfLanes = nullptr;

    // Display board
    QGroupBox* LumarGB = nullptr;
    QLabel* LumarBrightnessL = nullptr;
    QComboBox* LumarBrightnessCB = nullptr;
    QLabel* LumarModeL = nullptr;
    QComboBox* LumarModeCB = nullptr;
    QLabel* LumarNrDigitsL = nullptr;
    QComboBox* LumarNrDigitsCB = nullptr;
    QLabel* LumarDisplayTimeL = nullptr;
    platform::TNumberEntry* LumarDisplayTime = nullptr;
    QLabel* ShowReactionTimeL = nullptr;
    QComboBox* DisplayReactionTimeCB = nullptr;
    QCheckBox* ShowRankingCB = nullptr;
    QCheckBox* ShowTeamPointsCB = nullptr;
    QComboBox* AddressTeamPointsCB = nullptr;
    platform::TRadioGroup* EventinfoRG = nullptr;
    QGroupBox* CalypsoGB = nullptr;
    QLabel* CalypsoPortL = nullptr;
    QComboBox* CalypsoPortCB = nullptr;
    QGroupBox* ColoradoGB = nullptr;
    QLabel* ColoradoPortL = nullptr;
    QComboBox* ColoradoPortCB = nullptr;

    // The advanced dialog that the button opens; the program's own unless set.
    void setAdvancedDialog(class TAdvancedSettings* dialog) { advanced_ = dialog; }

private:
    void createControls();
    QWidget* createLimitTimesPage();
    QWidget* createHardwarePage();
    QWidget* createDisplayBoardPage();
    void connectHandlers();
    void applyCheckRules();
    void boardPortChanged(QComboBox* box, int TSettings::*field, int otherBoardPort);

    UsbProbe usbProbe_;
    class TAdvancedSettings* advanced_ = nullptr;
    bool created_ = false;
};

extern TSettingsForm* SettingsForm;

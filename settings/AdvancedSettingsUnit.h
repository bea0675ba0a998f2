#pragma once

#include "settings/Settings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace platform {
class TNumberEntry;
}

// The advanced settings dialog, opened from the settings dialog: the
// console's channel delays and trigger directions, the start signal, the
// serial settings of its display, video and printer outputs, the event-info
// board's address and four switches. Like the settings dialog it edits a copy
// of the record, each control writing its field at once; fields it does not
// show pass through unchanged.
class TAdvancedSettings : public QDialog {
    Q_OBJECT
public:
    explicit TAdvancedSettings(QWidget* parent = nullptr);
    ~TAdvancedSettings() override;

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);

    // Fills the controls, then takes the record, with the channel delays cut
    // to what the arrows reach, as the copy.
    TSettings SetSettings(TSettings settings);
    TSettings GetSettings() const { return Settings; }

    void DefaultBClick(QObject* Sender);

    TSettings Settings;

    QPushButton* DefaultB = nullptr;
    QPushButton* CancelB = nullptr;
    QPushButton* OKB = nullptr;

    QGroupBox* VideoGB = nullptr;
    QLabel* VideoBaudL = nullptr;
    QComboBox* VideoBaudCB = nullptr;
    QLabel* VideoModeL = nullptr;
    QComboBox* VideoModeCB = nullptr;
    QLabel* VideoDisplayTimeL = nullptr;
    platform::TNumberEntry* VideoDisplayTime = nullptr;

    QGroupBox* PrinterGB = nullptr;
    QLabel* PrinterBaudL = nullptr;
    QComboBox* PrinterBaudCB = nullptr;
    QLabel* PrinterModeL = nullptr;
    QComboBox* PrinterModeCB = nullptr;
    QCheckBox* PrinterHandshakeCB = nullptr;

    QGroupBox* DelayTimesGB = nullptr;
    QLabel* DelayTimeTPL = nullptr;
    QLabel* DelayTimeMBL = nullptr;
    QLabel* DelayTimeSBL = nullptr;
    QLabel* DelayTimeC0L = nullptr;
    platform::TNumberEntry* DelayTimeTP = nullptr;
    platform::TNumberEntry* DelayTimeMB = nullptr;
    platform::TNumberEntry* DelayTimeSB = nullptr;
    platform::TNumberEntry* DelayTimeC0 = nullptr;

    QGroupBox* InversDelayTimesGB = nullptr;
    QLabel* InversDelayTimeTPL = nullptr;
    QLabel* InversDelayTimeMBL = nullptr;
    QLabel* InversDelayTimeSBL = nullptr;
    platform::TNumberEntry* InversDelayTimeTP = nullptr;
    platform::TNumberEntry* InversDelayTimeMB = nullptr;
    platform::TNumberEntry* InversDelayTimeSB = nullptr;

    QGroupBox* TriggerDirectionGB = nullptr;
    QLabel* TriggerDirectionTPL = nullptr;
    QLabel* TriggerDirectionMBL = nullptr;
    QLabel* TriggerDirectionSBL = nullptr;
    QComboBox* TriggerDirectionTPCB = nullptr;
    QComboBox* TriggerDirectionMBCB = nullptr;
    QComboBox* TriggerDirectionSBCB = nullptr;

    QLabel* StartsignalHeadsetL = nullptr;
    platform::TNumberEntry* StartsignalHeadset = nullptr;
    QLabel* StartSoundLengthL = nullptr;
    platform::TNumberEntry* StartSoundLength = nullptr;
    QLabel* TimingWindowStartBlocksL = nullptr;
    platform::TNumberEntry* TimingWindowStartBlocks = nullptr;
    QLabel* FrequencyStartSignalL = nullptr;
    platform::TNumberEntry* FrequencyStartSignal = nullptr;
    QLabel* DisplayBaudL = nullptr;
    QComboBox* DisplayBaudCB = nullptr;
    QLabel* EventInfoAddressL = nullptr;
    platform::TNumberEntry* EventInfoAddress = nullptr;
    QCheckBox* EnableSimulatorCB = nullptr;
    QCheckBox* EnableManualStartButtonCB = nullptr;
    QCheckBox* PrintResultAfterEndHeatCB = nullptr;
    QCheckBox* ShowNewRecordCB = nullptr;

private:
    void createControls();
    void connectHandlers();
};

extern TAdvancedSettings* AdvancedSettings;

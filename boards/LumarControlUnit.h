#pragma once

#include "boards/LumarCommands.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class TRegTools;

// The intermission control: between heats the operator blanks the lane
// boards, sends a custom text or the day time to one board or to all, or
// shows any heat's result. The dialog builds no board line: "Send now" hands
// the checked command to OnSend, and choosing an event asks OnEventChange for
// the event's heats. Both are set only while an intermission runs.
class TLumarControl : public QDialog {
    Q_OBJECT
public:
    // The entries of the heat list that keep a heat's id.
    static constexpr int MaxNavigationEntries = 36863;

    using SendHandler = std::function<void(TLumarCommand Sender, char AddressChar, int HeatID, bool ClearFirst,
                                           const QByteArray& Text)>;
    using EventChangeHandler = std::function<void(QObject* Sender, int EventIndex)>;

    explicit TLumarControl(QWidget* parent = nullptr);
    ~TLumarControl() override;

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
    void FormDestroy(QObject* Sender);

    // What the main window gives for one intermission.
    struct TIntermission {
        TLumarCommands& commands;
        SendHandler send;
        EventChangeHandler eventChange;
        const QComboBox& events;   // the main window's event list
        const QComboBox& heats;    // and its heat list
        const std::vector<int>& heatIds;
        QTimer* runningTime = nullptr; // stopped while the dialog is open
    };
    // One whole intermission: nothing at all without an operational console
    // link; otherwise the lists of the main window, the dialog until it is
    // closed, and the boards blank again afterwards.
    void RunIntermission(const TIntermission& intermission);

    // Fills the heat list: "1. " and the first heat's name, and so on, and
    // keeps their ids; selects the first row.
    void FillHeatList(const std::vector<HeatResultQuery::THeatItem>& heats);

    // --- handlers -----------------------------------------------------------
    void SendDataBClick(QObject* Sender);
    void EventCBChange(QObject* Sender);
    void HeatCBChange(QObject* Sender);
    void FixTextCBChange(QObject* Sender);
    // Enter (13) adds the typed text as an item, Delete (46) removes the
    // chosen item; both store the list.
    void FixTextCBKeyDown(QObject* Sender, int Key);
    void NumberMEChange(QObject* Sender);
    void TimeMEChange(QObject* Sender);
    void ShowDPCBClick(QObject* Sender);
    void ClearLumarRBClick(QObject* Sender);
    void SendTextRBClick(QObject* Sender);
    void ShowDayTimeRBClick(QObject* Sender);
    void ShowResultRBClick(QObject* Sender);
    void OnlyFirst3CBClick(QObject* Sender);

    // A mask edit's text: a blank for each empty position, its literals kept.
    static QByteArray MaskEditText(const QLineEdit& edit);

    SendHandler OnSend;
    EventChangeHandler OnEventChange;
    std::unique_ptr<TRegTools> Tools;
    // 0 "no address", 1 "all addresses", 2 from the language file only.
    std::array<QString, 3> Messages;
    std::vector<int> HeatIDs;

    QPushButton* StopB = nullptr;
    QGroupBox* DisplayBoardControlGB = nullptr;
    QRadioButton* ShowDayTimeRB = nullptr;
    QComboBox* AddressCB = nullptr;
    QRadioButton* ShowResultRB = nullptr;
    QComboBox* EventCB = nullptr;
    QComboBox* HeatCB = nullptr;
    QPushButton* SendDataB = nullptr;
    QRadioButton* ClearLumarRB = nullptr;
    QRadioButton* SendTextRB = nullptr;
    QLineEdit* NumberME = nullptr;
    QLineEdit* TimeME = nullptr;
    QComboBox* FixTextCB = nullptr;
    QCheckBox* ShowDPCB = nullptr;
    QCheckBox* OnlyFirst3CB = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void storeFixedTexts();
    void updateAddressEnabled();
};

extern TLumarControl* LumarControl;

// The main window's menu command Options, Settings: the settings dialog is
// prepared from the program's record and the machine's ports, and its OK is
// applied to the running program and stored.
#include "shell/Unit1.h"

#include "boards/SerialBoardDevices.h"
#include "boards/DisplayOutputs.h"
#include "boards/LaneBoards.h"
#include "foundations/SerialPortMap.h"
#include "platform/ApplicationTitle.h"
#include "platform/DialogPlacement.h"
#include "platform/MessageBoxService.h"
#include "platform/UpDownEdit.h"
#include "race/LaneUnit.h"
#include "shell/MainWindowLayout.h"
#include "settings/DialogRules.h"
#include "settings/SettingsApply.h"
#include "settings/SettingsUnit.h"
#include "timing/ConsoleLink.h"
#include "timing/SettingsChangeLines.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace {

// The main window as the settings' OK sees it.
class MainWindowSettingsHost final : public settings::SettingsApplyHost {
public:
    explicit MainWindowSettingsHost(TForm1& form)
        : form_(form)
        , calypso_(*form.Core().Devices.Find<TCalypsoDevice>(QStringLiteral("Calypso")))
        , colorado_(*form.Core().Devices.Find<TColoradoDevice>(QStringLiteral("Colorado")))
    {
    }

    bool consoleOperational() override { return form_.ConsoleLink->Operational(); }
    bool heatRunning() override { return form_.ControllerState == TControllerState::RunningHeat; }
    QString message(int index) override { return form_.Messages.at(index); }
    void showMessage(const QString& text, const QString& caption) override
    {
        platform::messageBoxService().show(text, caption, platform::MB_OK);
    }
    void reportError(const QString& text) override
    {
        form_.ErrorText = text;
        form_.DebugLog(text);
        platform::messageBoxService().show(text, platform::applicationTitle(),
                                           platform::MB_OK | platform::MB_ICONERROR);
    }

    void applyNumberOfLanes() override { form_.ApplyNumberOfLanes(); }
    void layOutLanes() override { form_.FormResize(&form_); }

    void sendBusConfiguration() override { form_.SendBusConfiguration(); }
    // One line at a time through the console link. With the port closed
    // nothing is written or reported: the console takes the values with the
    // settings chain of its next handshake.
    void sendConsoleSettings(settings::ConsoleSettingsStep step, const TSettings& before,
                             const TSettings& chosen) override
    {
        if (!form_.ConsolePortOpen())
            return;
        const SettingsChangeLines::ConsoleState state{[this](int lane) {
                                                          const TLane* panel = lane >= 0 && lane < RunLaneCount
                                                                                   ? form_.LanePanels[lane]
                                                                                   : nullptr;
                                                          return panel && panel->GetLaneEnabled();
                                                      },
                                                      form_.Runs.Touches, form_.ConsoleLink->Operational()};
        for (const QByteArray& line : SettingsChangeLines::LinesFor(step, before, chosen, state))
            form_.SendConsoleCommand(line);
    }
    void changeConsolePort() override { form_.ComPortChanged(); }

    void writeSessionCourse(const QString& course) override
    {
        // Without an open database there is no session to change.
        if (!form_.Database || !form_.Database->SessionADOTable.isActive() || form_.Database->SessionADOTable.isEmpty())
            return;
        platform::DataSet& sessions = form_.Database->SessionADOTable;
        sessions.edit();
        sessions.setField(QStringLiteral("Course"), course);
        sessions.post();
    }
    void reloadSessionAndHeat() override
    {
        if (!form_.Database || !form_.Database->SessionADOTable.isActive())
            return;
        form_.CurrentSessionID = -1;
        form_.Database->SessionADOTable.close();
        form_.Database->SessionADOTable.open();
        form_.LoadedLanesHeatID = -1;
        if (form_.Database->LanesADOTable.isActive())
            form_.Database->LanesADOTable.refresh();
    }

    // The serial boards' devices take the first lane, display time, rank
    // order and port; the display library takes the new layout.
    void setCalypsoFirstLane(int lane) override { calypso_.SetFirstLane(lane); }
    void applyBoardDisplay(int displayTime, bool rankOrdered) override
    {
        calypso_.ShowFor(displayTime, rankOrdered);
        colorado_.ShowFor(displayTime, rankOrdered);
        form_.UpdateSkorvidLayout();
    }
    void moveCalypsoPort(int port) override { calypso_.MovePort(port); }
    void moveColoradoPort(int port) override { colorado_.MovePort(port); }
    void sendHeatToDevices() override { form_.DisplayOutputs->SendHeatToDevices(); }
    void showTeamPoints(bool shown) override
    {
        for (QWidget* control : std::initializer_list<QWidget*>{form_.TeamPointsHomeL, form_.TeamPointsGuestL,
                                                                 form_.TeamPointsHomeE, form_.TeamPointsHomeUD,
                                                                 form_.TeamPointsGuestE, form_.TeamPointsGuestUD})
            if (control)
                control->setVisible(shown);
        if (shown)
            form_.LaneBoards->SendTeamPoints(form_.TeamPointsHomeUD->value(), form_.TeamPointsGuestUD->value());
    }

    void setMonitorLapTimes(bool monitor, int lapOverTime) override
    {
        forEachLane([&](TLane& lane) {
            lane.SetMonitorLapTimes(monitor);
            lane.LapOverTime = lapOverTime;
        });
    }
    void setTouchpadPrecision(int precision) override
    {
        forEachLane([&](TLane& lane) {
            lane.PrecisionTouchpads = precision;
            lane.SetTotalTime(lane.GetTotalTime());
            lane.SetLapTime(lane.GetLapTime());
        });
    }
    void setManualPrecision(int precision) override
    {
        forEachLane([&](TLane& lane) {
            lane.PrecisionManualButtons = precision;
            lane.SetManualTime(lane.GetManualTime());
        });
    }
    void setStartblockPrecision(int precision) override
    {
        forEachLane([&](TLane& lane) {
            lane.PrecisionStartblock = precision;
            lane.SetStartDiffMain(lane.GetStartDiffMain());
            lane.SetStartDiffTurn(lane.GetStartDiffTurn());
        });
    }
    void setSimulatorEnabled(bool enabled) override
    {
        forEachLane([&](TLane& lane) { lane.SetSimulatorEnabled(enabled); });
    }
    void setTakeManualAutomatic(bool take) override
    {
        forEachLane([&](TLane& lane) { lane.SetTakeManualAutomatic(take); });
    }
    void setTakeManualAutomaticTime(int milliseconds) override
    {
        forEachLane([&](TLane& lane) { lane.SetTakeManualAutomaticTime(milliseconds); });
    }
    void setShowNewRecord(bool show) override
    {
        forEachLane([&](TLane& lane) { lane.ShowNewRecord = show; });
    }
    void setManualStartVisible(bool visible) override
    {
        if (form_.ManualStartB)
            form_.ManualStartB->setVisible(visible);
    }

private:
    template <typename F>
    void forEachLane(F&& f)
    {
        for (TLane* lane : form_.LanePanels)
            if (lane)
                f(*lane);
    }

    TForm1& form_;
    TCalypsoDevice& calypso_;
    TColoradoDevice& colorado_;
};

// A port box's entries after its first: one per port, "COMn" with its device
// and description, the device as the entry's data.
void addPortEntries(QComboBox* box, const QList<machine::ComPort>& ports)
{
    for (const machine::ComPort& port : ports)
        box->addItem(machine::comPortLabel(port), port.device);
}

QStringList entriesOf(const QComboBox* box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

// Fills a board's port box with "none" and the ports and selects its port
// (none when it is not listed).
void fillBoardPortBox(QComboBox* box, const QString& none, const QList<machine::ComPort>& ports, int port)
{
    box->clear();
    box->addItem(none);
    addPortEntries(box, ports);
    box->setCurrentIndex(port < 1 ? 0 : settings::portEntryIndex(entriesOf(box), port));
}

// The device of the port chosen in a port box stays the port's device for
// good, so that a number chosen here never needs the settings file edited.
void keepChosenDevice(TRegTools& tools, const QComboBox* box)
{
    if (box->currentIndex() > 0)
        machine::setComPortDevice(tools, settings::portNumberOfEntry(box->currentText()),
                                  box->currentData().toString());
}

// The settings dialog on a copy of the program's record, with the machine's
// ports; OK applies it to the running program and stores it.
void editSettings(TForm1& form)
{
    TSettingsForm* dialog = SettingsForm;
    if (!dialog)
        return;
    TSettings& record = form.Settings;
    const TMainTexts& texts = form.Messages;

    // The machine's ports, sorted as text (COM10 before COM2).
    QList<machine::ComPort> ports = machine::comPorts(*form.Tools);
    QStringList friendlyNames;
    for (const machine::ComPort& port : ports) {
        const QString description = port.description.isEmpty() ? port.device : port.description;
        friendlyNames << QStringLiteral("%1 (COM%2)").arg(description).arg(port.number);
    }
    std::sort(ports.begin(), ports.end(), [](const machine::ComPort& a, const machine::ComPort& b) {
        return machine::comPortLabel(a) < machine::comPortLabel(b);
    });

    dialog->PortCB->clear();
    dialog->PortCB->addItem(texts.at(0));
    addPortEntries(dialog->PortCB, ports);
    dialog->PortFriendlyNames = friendlyNames;
    const int consolePortEntry =
        record.TimingComPort >= 1 ? settings::portEntryIndex(entriesOf(dialog->PortCB), record.TimingComPort) : -1;
    dialog->PortCB->setCurrentIndex(consolePortEntry >= 1 ? consolePortEntry : 0);
    dialog->PortCBChange(dialog->PortCB);

    settings::freeBoardPortsFromConsole(record);
    fillBoardPortBox(dialog->CalypsoPortCB, texts.at(176), ports, record.CalypsoComPort);
    fillBoardPortBox(dialog->ColoradoPortCB, texts.at(176), ports, record.ColoradoComPort);

    dialog->SetSettings(record);
    // While the console is operational its bus report sets the lane count.
    const bool operational = form.ConsoleLink->Operational();
    dialog->NumberOfLanesL->setEnabled(!operational);
    dialog->NumberOfLanes->setEnabled(!operational);
    if (!settings::beeperSwitchable(form.ConsoleLink->ConsoleVersion()))
        dialog->BeepControlCB->setEnabled(false);

    platform::centreOnOwner(*dialog, &form);
    if (dialog->exec() != QDialog::Accepted) {
        dialog->SetSettings(record);
        return;
    }
    for (const QComboBox* box : {dialog->PortCB, dialog->CalypsoPortCB, dialog->ColoradoPortCB})
        keepChosenDevice(*form.Tools, box);
    TSettings chosen = dialog->GetSettings();
    const TSettings asChosen = chosen;
    MainWindowSettingsHost host(form);
    settings::applySettingsDialog(host, *form.Tools, record, chosen);
    // A refused port or pool length goes back to the dialog too.
    if (!(chosen == asChosen))
        dialog->SetSettings(chosen);
}

} // namespace

void TForm1::Settings1Click(QObject*) { editSettings(*this); }

/*
 * Drives the settings dialog as an operator would and checks three places against each other: the
 * controls while it is open, the program's settings record, and the store after it closes. Most
 * tests set the record first, since opening the dialog loads the controls from it, then act inside
 * `runSettings` and close with OK, Cancel or a key. The port tests partly work on the dialog
 * without opening it, filling the boxes by hand, and replace the USB probe or the machine's device
 * list so that results do not depend on the hardware present.
 */
#include "foundations/MachineDevices.h"
#include "foundations/MachineRegistry.h"
#include "foundations/SerialPortMap.h"
#include "platform/RadioGroup.h"
#include "platform/UpDownEdit.h"
#include "tests/settings/SettingsDialogFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using SettingsDialog = SettingsDialogFixture;

// Numbers typed by the operator reach the store as the entry keeps them:
// whole numbers clamped to the arrows' range, the edit showing what is kept.
TEST_F(SettingsDialog, TypedNumbersAreStoredAsShown)
{
    // The cases share one fixture and run in order, so each opening starts from the record the
    // previous case left. The stored unit depends on the field: 1.25 becomes 12500 in
    // `MaxBlockOffTime` (ten-thousandths) but 1250 in `TakeManualAutomaticTime` (thousandths).
    // Clamping shows in 150, which turns into 99 and is stored as 990000.
    const struct {
        const char* entry;
        const char* typed;
        const char* shown;
        int TSettings::*field;
        int stored;
    } cases[] = {
        {"NumberOfLanesE", "40", "32", &TSettings::NumberOfLanes, 32},
        // Below the range the text may still grow into a number inside it.
        {"NumberOfLanesE", "0", "0", &TSettings::NumberOfLanes, 1},
        {"NumberOfLanesE", "ab", "10", &TSettings::NumberOfLanes, 10},
        {"BlockTimeStartE", "150", "99", &TSettings::BlockTimeForStart, 990000},
        {"BlockTimeFinishE", "5", "5", &TSettings::BlockTimeForFinish, 50000},
        {"LumarDisplayTimeE", "8", "8", &TSettings::DisplayTime, 80000},
        {"BlockOffTimeE", "1.25", "1.25", &TSettings::MaxBlockOffTime, 12500},
        {"TakeManualAutomaticE", "0.000", "0.000", &TSettings::TakeManualAutomaticTime, 0},
        {"TakeManualAutomaticE", "1.25", "1.250", &TSettings::TakeManualAutomaticTime, 1250},
    };
    form->Settings.NumberOfLanes = 8;
    form->Settings.TakeManualAutomatic = true;
    for (const auto& c : cases) {
        QString shown;
        runSettings([&](TSettingsForm& d) {
            // Entries are found by object name, so renaming a control in the dialog breaks the
            // lookup at run time, not at compile time.
            auto* edit = d.findChild<QLineEdit*>(QString::fromLatin1(c.entry));
            type(edit, QString::fromLatin1(c.typed));
            // Taken before Enter closes the dialog, so it is the text the operator sees while
            // typing. For a typed 0 it differs from the stored value, 1.
            shown = edit->displayText();
            // Enter in the field closes the dialog as OK.
            key(edit, Qt::Key_Return);
        });
        EXPECT_EQ(shown, QString::fromLatin1(c.shown)) << c.entry << " " << c.typed;
        EXPECT_EQ(storedInteger(c.field), c.stored) << c.entry << " " << c.typed;
        EXPECT_EQ(form->Settings.*c.field, c.stored) << c.entry << " " << c.typed;
    }
}

// Mode 5 forces the digits box to show "7 digits" and disables it, while the record holds 8. OK
// must not write that forced display back, so the store still reads 8. The ranking flag is treated
// differently: its box is unchecked and the store does become 0.
TEST_F(SettingsDialog, NarrowBoardModesDisableRankingAndDigitsButKeepTheStoredDigits)
{
    form->Settings.DisplayMode = 0;
    form->Settings.DisplayDigits = 8;
    form->Settings.ShowRankingAfterHeatFinished = true;
    runSettings([&](TSettingsForm& d) {
        EXPECT_TRUE(d.ShowRankingCB->isEnabled());
        EXPECT_TRUE(d.ShowRankingCB->isChecked());
        choose(d.LumarModeCB, 5); // "2x 6 digit Lumar"
        EXPECT_FALSE(d.ShowRankingCB->isChecked());
        EXPECT_FALSE(d.ShowRankingCB->isEnabled());
        EXPECT_FALSE(d.LumarNrDigitsCB->isEnabled());
        EXPECT_FALSE(d.LumarNrDigitsL->isEnabled());
        EXPECT_EQ(d.LumarNrDigitsCB->currentText(), QStringLiteral("7 digits"));
        click(d.OKB);
    });
    EXPECT_EQ(storedInteger(&TSettings::DisplayMode), 5);
    EXPECT_EQ(storedBool(&TSettings::ShowRankingAfterHeatFinished), 0);
    EXPECT_EQ(storedInteger(&TSettings::DisplayDigits), 8);
}

// The coupling runs one way. Choosing the last lane for the finish bus moves the turn bus too, but
// a later click on the turn bus leaves the finish bus where it is. The first opening therefore
// ends with 0 and 0 in the store, the second with 0 and 1.
TEST_F(SettingsDialog, TheFinishBusLeadsTheTurnBus)
{
    form->Settings.FinishBusOnFirstLane = true;
    form->Settings.TurnBusOnFirstLane = true;
    form->Settings.CountLanesFrom = 1;
    runSettings([&](TSettingsForm& d) {
        EXPECT_EQ(d.TurnFirstLaneRB->text(), QStringLiteral("Lane 1"));
        click(d.FinishLastLaneRB);
        EXPECT_TRUE(d.TurnLastLaneRB->isChecked());
        // The first-lane box also relabels the turn bus buttons at once: entry 0 means counting
        // from lane 0, so "Lane 1" becomes "Lane 0".
        choose(d.FinishFirstLaneCB, 0);
        EXPECT_EQ(d.TurnFirstLaneRB->text(), QStringLiteral("Lane 0"));
        click(d.OKB);
    });
    EXPECT_EQ(storedBool(&TSettings::FinishBusOnFirstLane), 0);
    EXPECT_EQ(storedBool(&TSettings::TurnBusOnFirstLane), 0);
    EXPECT_EQ(storedInteger(&TSettings::CountLanesFrom), 0);

    // The turn bus can then change by itself.
    runSettings([&](TSettingsForm& d) {
        click(d.TurnFirstLaneRB);
        EXPECT_TRUE(d.FinishLastLaneRB->isChecked());
        click(d.OKB);
    });
    EXPECT_EQ(storedBool(&TSettings::FinishBusOnFirstLane), 0);
    EXPECT_EQ(storedBool(&TSettings::TurnBusOnFirstLane), 1);
}

TEST_F(SettingsDialog, CheckBoxesEnableTheirEntries)
{
    form->Settings.MonitorLapTimes = false;
    form->Settings.ShowTeamPoints = false;
    runSettings([&](TSettingsForm& d) {
        // The entry is an edit with its arrows, and both parts have to follow the check box.
        EXPECT_FALSE(d.MonitorLapTimes->edit()->isEnabled());
        EXPECT_FALSE(d.AddressTeamPointsCB->isEnabled());
        click(d.MonitorLapTimesCB);
        click(d.ShowTeamPointsCB);
        EXPECT_TRUE(d.MonitorLapTimes->edit()->isEnabled());
        EXPECT_TRUE(d.MonitorLapTimes->upDown()->isEnabled());
        EXPECT_TRUE(d.AddressTeamPointsCB->isEnabled());
        choose(d.AddressTeamPointsCB, 0);
        click(d.OKB);
    });
    EXPECT_EQ(storedBool(&TSettings::MonitorLapTimes), 1);
    EXPECT_EQ(storedBool(&TSettings::ShowTeamPoints), 1);
    EXPECT_EQ(storedInteger(&TSettings::ShowTeamPointsAddress), 0);
    // `isVisibleTo` asks whether the field would appear if the main window were shown, so the
    // window itself need not be on screen. It proves that OK also updates the main window, not
    // just the store.
    EXPECT_TRUE(form->TeamPointsHomeE->isVisibleTo(form.get()));
}

// Escape anywhere, a combo box or an edit included, cancels: neither the
// record nor a byte of the store changes, and the next opening shows the
// program's values again.
TEST_F(SettingsDialog, EscapeAndCtrlBreakChangeNothing)
{
    // Both are taken once, before the loop, so the second key is also compared with the untouched
    // state and would reveal anything the first one left behind.
    const QByteArray before = storeBytes();
    const TSettings record = form->Settings;
    for (const auto& [keyCode, modifiers] : {std::pair{Qt::Key_Escape, Qt::NoModifier},
                                             std::pair{Qt::Key_Pause, Qt::ControlModifier}}) {
        runSettings([&](TSettingsForm& d) {
            type(d.NumberOfLanes->edit(), QStringLiteral("20"));
            choose(d.PoolLengthCB, 0);
            choose(d.PrecTouchPadCB, 3);
            click(d.InversViewCB);
            // The key goes to a combo box, not to the dialog, because a focused control could
            // otherwise swallow it.
            key(d.PrecTouchPadCB, keyCode, modifiers);
        });
        EXPECT_EQ(storeBytes(), before);
        EXPECT_EQ(form->Settings, record);
        // The dialog works on its own copy of the record, so that copy and the edit text must be
        // back at the program's values as well; the typed 20 must not survive.
        EXPECT_EQ(dialog->GetSettings(), record);
        EXPECT_EQ(dialog->NumberOfLanes->edit()->text(), QString::number(record.NumberOfLanes));
    }
}

// The pool length box has no entry for 20, so it shows "50m". Pressing OK without touching it must
// keep 20 and not store the 50 on display.
TEST_F(SettingsDialog, AValueTheControlsCannotShowIsKept)
{
    form->Settings.PoolLength = 20.0f;
    runSettings([&](TSettingsForm& d) {
        EXPECT_EQ(d.PoolLengthCB->currentText(), QStringLiteral("50m"));
        click(d.OKB);
    });
    EXPECT_FLOAT_EQ(form->Settings.PoolLength, 20.0f);
    EXPECT_FLOAT_EQ(storedFloat(&TSettings::PoolLength), 20.0f);
}

TEST_F(SettingsDialog, BeforeItIsFirstGivenARecordTheCopyHoldsNoPoolLength)
{
    // Built without `FormCreate` or a record. The port starts at -1, which differs from 0, the
    // value for automatic search.
    TSettingsForm fresh;
    EXPECT_EQ(fresh.GetSettings().PoolLength, 0.0f);
    EXPECT_EQ(fresh.GetSettings().TimingComPort, -1);
}

// The console port box: automatic search asks about the USB driver on a
// machine without any serial device, and warns when no timing device is
// present and no hand-held timer is attached.
TEST_F(SettingsDialog, AutomaticPortWarnsWithoutATimingDevice)
{
    // `warning` is the index of the text in `Messages`, and its caption is the next entry. With no
    // serial ports and no hand-held timer the text is 0. With serial ports but no timing device
    // port it is 2, even if a USB device is counted, as in the third row. A hand-held timer
    // (fourth row) or a present port (fifth row) silences the warning.
    const struct {
        int devices, ports, handTimers, serialPorts;
        int warning; // -1 none
    } cases[] = {{0, 0, 0, 0, 0}, {0, 0, 0, 2, 2}, {1, 0, 0, 1, 2}, {1, 0, 1, 0, -1}, {1, 1, 0, 1, -1}};
    for (const auto& c : cases) {
        dialog->setUsbProbe({[&] { return c.devices; }, [&] { return c.ports; }, [&] { return c.handTimers; },
                             [&] { return c.serialPorts; }});
        dialog->PortCB->clear();
        dialog->PortCB->addItems({QStringLiteral("automatic"), QStringLiteral("COM3")});
        dialog->PortFriendlyNames = {QStringLiteral("USB serial (COM3)")};
        // Leaves "automatic" first, so that the later choice of entry 0 is a real change. It also
        // shows that the port number comes from the entry's text: index 1 is "COM3" and gives 3.
        choose(dialog->PortCB, 1);
        EXPECT_EQ(dialog->GetSettings().TimingComPort, 3);
        EXPECT_EQ(dialog->PortCB->toolTip(), QStringLiteral("USB serial (COM3)"));
        if (c.warning >= 0)
            boxes.expect(platform::IDOK);
        choose(dialog->PortCB, 0);
        EXPECT_EQ(dialog->GetSettings().TimingComPort, 0);
        EXPECT_EQ(dialog->PortCB->toolTip(), QStringLiteral("Taktor automatic"));
        if (c.warning >= 0) {
            ASSERT_FALSE(boxes.shown().empty());
            EXPECT_EQ(boxes.shown().back().text, dialog->Messages[static_cast<std::size_t>(c.warning)]);
            EXPECT_EQ(boxes.shown().back().caption, dialog->Messages[static_cast<std::size_t>(c.warning) + 1]);
        }
    }
    // Three of the five rows warn, one box each, so a warning in the other two or a second box
    // would show up in the count.
    EXPECT_EQ(boxes.shown().size(), 3u);
}

// Serial devices that exist for the test only.
class TestSerialDevices final : public machine::MachineDevices {
public:
    // Registers itself as the program's device source for as long as it lives. Only one may exist
    // at a time, since the destructor clears the registration whatever it holds.
    TestSerialDevices() { machine::setMachineDevices(this); }
    ~TestSerialDevices() override { machine::setMachineDevices(nullptr); }
    QList<machine::SerialPortDevice> serialPorts() const override { return ports; }
    int countUsbDevices(quint16, quint16) const override { return 0; }
    QString serialDriverVersion(const machine::SerialPortDevice&) const override { return {}; }
    QString usbDriverVersion(const machine::SerialPortDevice&) const override { return {}; }
    void add(const QString& name, const QString& description)
    {
        // The device path is built from the name, so "ttyS0" is listed as "/dev/ttyS0".
        ports.append({name, QStringLiteral("/dev/") + name, description, QString(), false, 0, 0});
    }
    QList<machine::SerialPortDevice> ports;
};

QStringList entries(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// The port lists name each port's device; the port chosen keeps its device
// in the store, so that a device plugged in later does not take its number.
TEST_F(SettingsDialog, PortListsNameTheirDevicesAndAChosenPortKeepsItsDevice)
{
    // Has to exist before the dialog opens, because the port lists are filled from it. The devices
    // are added out of order on purpose of the check below: numbers follow the sorted names, so
    // ttyS0 is COM1 and ttyTEST5 is COM2.
    TestSerialDevices devices;
    devices.add("ttyTEST5", "FT232R USB UART");
    devices.add("ttyS0", "ttyS0");
    form->Settings.TimingComPort = 0;
    runSettings([&](TSettingsForm& d) {
        const QStringList ports{"COM1 (/dev/ttyS0, ttyS0)", "COM2 (/dev/ttyTEST5, FT232R USB UART)"};
        // The two boxes differ only in their first entry, the one for no fixed port, so a port's
        // index in either box equals its COM number here.
        EXPECT_EQ(entries(d.PortCB), QStringList{form->Messages.at(0)} + ports);
        EXPECT_EQ(entries(d.ColoradoPortCB), QStringList{form->Messages.at(176)} + ports);
        choose(d.PortCB, 2);
        EXPECT_EQ(d.GetSettings().TimingComPort, 2);
        EXPECT_EQ(d.PortCB->toolTip(), "FT232R USB UART (COM2)");
        choose(d.ColoradoPortCB, 1);
        click(d.OKB);
    });
    EXPECT_EQ(storedInteger(&TSettings::TimingComPort), 2);
    EXPECT_EQ(storedInteger(&TSettings::ColoradoComPort), 1);
    TRegTools store;
    // Saving a port number also saves the device behind it under that COM name.
    EXPECT_EQ(store.ReadString(machine::kPortsKey, "COM2", QString()), "/dev/ttyTEST5");
    EXPECT_EQ(store.ReadString(machine::kPortsKey, "COM1", QString()), "/dev/ttyS0");

    devices.add("ttyACM0", "another adapter");  // sorts first
    // Numbering by sorted names alone would now make ttyACM0 COM1 and move ttyTEST5 to COM3. The
    // stored device takes precedence, so COM2 still leads to ttyTEST5.
    EXPECT_EQ(machine::comPortDevice(store, 2), "/dev/ttyTEST5");

    // The next showing selects the ports by their numbers.
    runSettings([&](TSettingsForm& d) {
        EXPECT_EQ(d.PortCB->currentText(), "COM2 (/dev/ttyTEST5, FT232R USB UART)");
        EXPECT_EQ(d.ColoradoPortCB->currentText(), "COM1 (/dev/ttyS0, ttyS0)");
        click(d.CancelB);
    });
}

TEST_F(SettingsDialog, TheDialogOpensCentredOnTheMainWindow)
{
    form->setGeometry(120, 80, 1000, 700);
    form->show();
    runSettings([&](TSettingsForm& d) {
        // The offset is the sum of the horizontal and vertical distances between the two frame
        // centres; up to 4 pixels are tolerated.
        const QPoint off = d.frameGeometry().center() - form->frameGeometry().center();
        EXPECT_LE(off.manhattanLength(), 4) << off.x() << "," << off.y();
        click(d.CancelB);
    });
}

TEST_F(SettingsDialog, ABoardCannotTakeAPortInUse)
{
    TSettings record = form->Settings;
    record.TimingComPort = 7;
    record.ColoradoComPort = 5;
    // Hands the record straight to the dialog, which is never opened here. The lists are then
    // filled by hand, so COM5 to COM7 need not exist on the machine.
    dialog->SetSettings(record);
    for (QComboBox* box : {dialog->CalypsoPortCB, dialog->ColoradoPortCB}) {
        box->clear();
        box->addItems({QStringLiteral("none"), QStringLiteral("COM5"), QStringLiteral("COM6"), QStringLiteral("COM7")});
    }
    // A refused choice puts the box back to "none" and sets the port to 0.
    choose(dialog->CalypsoPortCB, 3); // the console's port
    EXPECT_EQ(dialog->CalypsoPortCB->currentIndex(), 0);
    EXPECT_EQ(dialog->GetSettings().CalypsoComPort, 0);
    choose(dialog->CalypsoPortCB, 1); // the Colorado board's port
    EXPECT_EQ(dialog->CalypsoPortCB->currentIndex(), 0);
    // COM6 is free, so it is accepted: index 2 gives port 6, read from the entry's text.
    choose(dialog->CalypsoPortCB, 2);
    EXPECT_EQ(dialog->GetSettings().CalypsoComPort, 6);
    // COM6 now belongs to the Calypso box, so the check works in both directions. The refusal also
    // gives up the Colorado board's earlier port: it goes from 5 to 0, not back to 5.
    choose(dialog->ColoradoPortCB, 2);
    EXPECT_EQ(dialog->ColoradoPortCB->currentIndex(), 0);
    EXPECT_EQ(dialog->GetSettings().ColoradoComPort, 0);
}

} // namespace

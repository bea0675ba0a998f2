/*
 * Holds the decisions of the settings dialogs as plain functions: values come in as parameters and
 * the answer goes back as a return value, with no window or store involved. The record functions
 * take or build a TSettings and return the changed copy, so the caller's own record changes only
 * when it assigns the result. The rest turn list entries, port counts, typed cells and board
 * addresses into an index, a warning, a corrected text or a list of boards. Unusable input gets a
 * fixed answer such as 0, -1 or an empty list.
 */
#include "settings/DialogRules.h"

#include "settings/SettingsTable.h"

#include <cmath>

namespace settings {

// Walks the settings table, where a row names its field as a pointer to a member, and picks the
// zero value by that pointer's type. A field without a row keeps what TSettings itself gives it,
// and a new field type in the table needs its own branch here.
TSettings clearedSettings()
{
    TSettings record;
    for (const SettingDefinition& row : settingsTable()) {
        std::visit(
            [&record](auto field) {
                using F = decltype(field);
                if constexpr (std::is_same_v<F, int TSettings::*>)
                    record.*field = 0;
                else if constexpr (std::is_same_v<F, bool TSettings::*>)
                    record.*field = false;
                else if constexpr (std::is_same_v<F, float TSettings::*>)
                    record.*field = 0.0f;
                else if constexpr (std::is_same_v<F, QString TSettings::*>)
                    (record.*field).clear();
                else if constexpr (std::is_same_v<F, std::array<QString, 3> TSettings::*>)
                    (record.*field).fill(QString());
            },
            row.field);
    }
    return record;
}

TSettings initialSettingsDialogRecord()
{
    TSettings record = clearedSettings();
    record.TimingComPort = -1;
    record.TimingComBaudrate = 38400;
    record.CalypsoComPort = -1;
    record.ColoradoComPort = -1;
    return record;
}

// The cast cuts the fraction off, so the thirds need no exact float comparison: 50/3 is 16.67,
// becomes 16 and gives entry 1; 100/3 becomes 33 and gives entry 4. 50 has no case of its own and
// comes out of the default.
int poolLengthEntry(float poolLength)
{
    switch (static_cast<int>(poolLength)) {
    case 12:
        return 0;
    case 16:
        return 1;
    case 25:
        return 2;
    case 27:
        return 3;
    case 33:
        return 4;
    default:
        return 5;
    }
}

// The first three characters are skipped without a look at them. For "COM12 (/dev/ttyUSB0)" end
// stops at 5 and the two characters from position 3 give 12. A shorter text, or digits too large
// for an int, fails the conversion and gives 0.
int portNumberOfEntry(const QString& entry)
{
    qsizetype end = 3;
    while (end < entry.size() && entry.at(end).isDigit())
        ++end;
    bool ok = false;
    const int number = entry.mid(3, end - 3).toInt(&ok);
    return ok ? number : 0;
}

int portEntryIndex(const QStringList& entries, int port)
{
    // The prefix is tested here because portNumberOfEntry does not check it; the first matching
    // entry wins.
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries.at(i).startsWith(QLatin1String("COM")) && portNumberOfEntry(entries.at(i)) == port)
            return static_cast<int>(i);
    return -1;
}

// The driver question comes first and ends the check. A machine with one serial port but no timing
// device or hand-held timer passes it and gets NoTimingDevice.
AutomaticPortWarning automaticPortWarning(const MachinePorts& machine)
{
    if (machine.usbTimingDevices <= 0 && machine.serialPorts <= 0)
        return AutomaticPortWarning::NoUsbDriver;
    if (machine.usbTimingPorts <= 0 && machine.handTimers == 0)
        return AutomaticPortWarning::NoTimingDevice;
    return AutomaticPortWarning::None;
}

bool beeperSwitchable(const QByteArray& consoleVersion)
{
    bool ok = false;
    // Both characters must form a number: "14" gives 14, while "9.1" is cut to "9.", fails to
    // convert and counts as 0, which is below 14 as well.
    const int number = QString::fromLatin1(consoleVersion.left(2)).toInt(&ok, 10);
    return (ok ? number : 0) >= 14;
}

// The three delays that withDelaysCut limits are set to 20000, 3000 and 1500 here, all below its
// limit of 25500, so the defaults pass through it unchanged.
TSettings withAdvancedDefaults(TSettings record)
{
    record.VideoBaudrate = 19200;
    record.VideoMode = 0;
    record.VideoDisplayTime = 50000;
    record.PrinterBaudrate = 2400;
    record.PrinterRacetime = 1;
    record.PrinterHandshake = 0;
    record.TriggerDirectionTouchpads = 2;
    record.TriggerDirectionManualButtons = 0;
    record.TriggerDirectionStartBlocks = 3;
    record.StartsignalHeadset = 5000;
    record.StartSoundLength = 2000;
    record.TimingWindowStartBlocks = 20000;
    record.FrequencyOfStartSignal = 1800;
    record.EnableSimulator = false;
    record.EnableStartButton = false;
    record.EventInfoAddress = 0;
    record.DisplayBaudrate = 2400;
    record.DelayTimeTouchpads = 20000;
    record.DelayTimeManualButtons = 3000;
    record.DelayTimeStartBlocks = 1500;
    record.DelayTimeC0 = 5000;
    record.DelayTimeTouchpadsInvers = 1500;
    record.DelayTimeManualButtonsInvers = 3000;
    record.DelayTimeStartBlocksInvers = 1500;
    record.PrintProtocolAfterEndHeat = false;
    record.ShowNewRecord = true;
    return record;
}

TSettings withDelaysCut(TSettings record)
{
    // Only an upper limit applies: 30000 becomes 25500 and 20000 stays. The inverse delays are
    // left alone.
    for (int TSettings::*field :
         {&TSettings::DelayTimeTouchpads, &TSettings::DelayTimeManualButtons, &TSettings::DelayTimeStartBlocks})
        record.*field = std::min(record.*field, kMaxChannelDelay);
    return record;
}

QString correctedCameraCell(int column, const QString& text, int countLanesFrom, int numberOfLanes)
{
    if (text.isEmpty())
        return text;
    switch (column) {
    case 1: {
        const QString upper = text.toUpper();
        return upper == QLatin1String("M") || upper == QLatin1String("T") ? upper : QStringLiteral("M");
    }
    case 2:
    case 3: {
        bool ok = false;
        int lane = text.toInt(&ok);
        // A failed toInt gives 0, which would pass the range test as lane 0; -1 makes it fail.
        if (!ok)
            lane = -1;
        if (lane >= 0 && lane <= 32)
            return text;
        // With lanes counted from 1 and eight lanes, a bad cell becomes 1 in column 2 and 1 + 8 -
        // 1 = 8 in column 3.
        return QString::number(column == 2 ? countLanesFrom : countLanesFrom + numberOfLanes - 1);
    }
    default:
        return text;
    }
}

QList<int> duplicateAddressBoards(const QList<BoardAddress>& boards, int checked)
{
    QList<int> red;
    // The range is tested first, so that the index is valid when the board's switch is read.
    if (checked < 0 || checked >= boards.size() || !boards[checked].enabled)
        return red;
    for (int i = 0; i < boards.size(); ++i) {
        if (i != checked && boards[i].enabled && boards[i].address == boards[checked].address)
            red << i;
    }
    // The checked board goes in last, and only when another one matched: if boards 0, 2 and 4
    // share an address and 2 is checked, the result is 0, 4, 2.
    if (!red.isEmpty())
        red << checked;
    return red;
}

} // namespace settings

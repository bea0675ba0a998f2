/*
 * Translates between the port numbers of the settings and device paths, in both directions.
 * explicitPorts reads the assignments from the settings and sortedPorts lists the present devices;
 * comPorts merges the two, and an assignment wins over the position in the list. comPortNumber
 * searches that merged list, so it agrees with what comPortDevice answers. Nothing is cached: a
 * lookup reads settings and devices anew, so a device assigned by setComPortDevice counts from the
 * next call on.
 */
#include "foundations/SerialPortMap.h"

#include "foundations/MachineDevices.h"
#include "foundations/MachineRegistry.h"
#include "foundations/RegTools.h"

#include <QMap>

#include <algorithm>

namespace machine {

namespace {

// "ttyS0" and " /dev/ttyS0 " both become "/dev/ttyS0", so later comparisons can be plain string
// equality. Blank input stays empty, which the callers take as no device.
QString fullDevice(const QString& device)
{
    const QString trimmed = device.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('/')))
        return trimmed;
    return QStringLiteral("/dev/") + trimmed;
}

// Compares names with their digit runs as numbers.
bool naturalLess(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a.at(endA).isDigit())
                ++endA;
            while (endB < b.size() && b.at(endB).isDigit())
                ++endB;
            const qulonglong numberA = a.mid(i, endA - i).toULongLong();
            const qulonglong numberB = b.mid(j, endB - j).toULongLong();
            if (numberA != numberB)
                return numberA < numberB;
            // Equal numbers can have different lengths ("02" and "2"), so each index jumps to the
            // end of its own run.
            i = endA;
            j = endB;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j);
        ++i;
        ++j;
    }
    // One name is used up: the one with less left comes first, "ttyS" before "ttyS1".
    return a.size() - i < b.size() - j;
}

QList<SerialPortDevice> sortedPorts()
{
    QList<SerialPortDevice> ports = machineDevices().serialPorts();
    std::sort(ports.begin(), ports.end(), [](const SerialPortDevice& a, const SerialPortDevice& b) {
        return naturalLess(a.systemLocation, b.systemLocation);
    });
    return ports;
}

// The numbers the settings give to devices: COM<n> values with n above 0.
QMap<int, QString> explicitPorts(TRegTools& reg)
{
    QMap<int, QString> ports;
    QStringList names;
    reg.GetValueNames(HKEY_CURRENT_USER, kPortsKey, names);
    for (const QString& name : names) {
        if (!name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
            continue;
        bool ok = false;
        // The whole rest must be a number: "COM3" gives 3, while "COM" and "COM3x" are skipped.
        const int number = name.mid(3).toInt(&ok);
        if (!ok || number < 1)
            continue;
        // Caught per value, so that one unreadable entry does not cost the others.
        try {
            const QString device = fullDevice(reg.ReadString(kPortsKey, name, QString()));
            if (!device.isEmpty())
                ports.insert(number, device);
        } catch (const ERegistryException&) {
            // A value that is no text names no device.
        }
    }
    return ports;
}

} // namespace

QString comPortDevice(TRegTools& reg, int number)
{
    if (number < 1)
        return {};
    const QMap<int, QString> explicitMap = explicitPorts(reg);
    if (explicitMap.contains(number))
        return explicitMap.value(number);
    const QList<SerialPortDevice> ports = sortedPorts();
    // Numbers count from 1, the list from 0. A number past the present ports has no device.
    return number <= ports.size() ? ports.at(number - 1).systemLocation : QString();
}

int comPortNumber(TRegTools& reg, const QString& device)
{
    const QString wanted = fullDevice(device);
    if (wanted.isEmpty())
        return 0;
    // The list ascends by number, so the first hit is the smallest.
    for (const ComPort& port : comPorts(reg))
        if (port.device == wanted)
            return port.number;
    return 0;
}

QList<ComPort> comPorts(TRegTools& reg)
{
    const QMap<int, QString> explicitMap = explicitPorts(reg);
    const QList<SerialPortDevice> ports = sortedPorts();
    const auto descriptionOf = [&](const QString& device) {
        for (const SerialPortDevice& port : ports)
            if (port.systemLocation == device)
                return port.description;
        return QString();
    };

    QMap<int, ComPort> numbered;
    for (qsizetype i = 0; i < ports.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        numbered.insert(number, ComPort{number, ports.at(i).systemLocation, ports.at(i).description});
    }
    // Inserted second to replace the positional entry. With ttyS0 and ttyS1 present and COM1 set
    // to ttyS1, numbers 1 and 2 both lead to ttyS1.
    for (auto it = explicitMap.begin(); it != explicitMap.end(); ++it)
        numbered.insert(it.key(), ComPort{it.key(), it.value(), descriptionOf(it.value())});
    return numbered.values();
}

void setComPortDevice(TRegTools& reg, int number, const QString& device)
{
    const QString full = fullDevice(device);
    if (number < 1 || full.isEmpty())
        return;
    reg.WriteString(kPortsKey, QStringLiteral("COM%1").arg(number), full);
}

QString comPortLabel(const ComPort& port)
{
    QString label = QStringLiteral("COM%1 (%2").arg(port.number).arg(port.device);
    if (!port.description.isEmpty())
        label += QStringLiteral(", ") + port.description;
    return label + QLatin1Char(')');
}

} // namespace machine

// The machine queries of the settings store.

#include "foundations/MachineDevices.h"
#include "foundations/MachineRegistry.h"
#include "foundations/RegTools.h"
#include "foundations/SerialPortMap.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include <algorithm>
#include <optional>

namespace {

bool isTaktor(const machine::SerialPortDevice& port)
{
    return port.hasUsbIds && port.vendorId == machine::kTaktorVendorId && port.productId == machine::kTaktorProductId;
}

// The Taktors present now, in the order of their device names.
QList<machine::SerialPortDevice> presentTaktors()
{
    // The ports are listed anew at each call, so two queries in a row may differ when a device is
    // plugged in or removed between them.
    QList<machine::SerialPortDevice> ports = machine::machineDevices().serialPorts();
    ports.removeIf([](const machine::SerialPortDevice& port) { return !isTaktor(port); });
    std::sort(ports.begin(), ports.end(), [](const auto& a, const auto& b) { return a.systemLocation < b.systemLocation; });
    return ports;
}

// The COM numbers of the present Taktors that have one, smallest first.
QList<int> taktorPortNumbers(TRegTools& reg)
{
    QList<int> numbers;
    for (const machine::SerialPortDevice& port : presentTaktors()) {
        const int number = machine::comPortNumber(reg, port.systemLocation);
        // A number of 0 or less means that the port has none. Such a Taktor is left out, so
        // CountUsbComPorts can be smaller than CountUsbDevices.
        if (number > 0)
            numbers.append(number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The Taktor whose driver versions are reported: the one with the maker's
// serial number first, else the first one present.
std::optional<machine::SerialPortDevice> versionedTaktor()
{
    const QList<machine::SerialPortDevice> ports = presentTaktors();
    if (ports.isEmpty())
        return std::nullopt;
    for (const machine::SerialPortDevice& port : ports)
        if (port.serialNumber == machine::kTaktorSerial)
            return port;
    return ports.first();
}

QString withoutTrailingSeparator(QString folder)
{
    // A lone "/" is kept, as removing it would leave no folder. Only one separator goes: "/data//"
    // becomes "/data/".
    if (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

} // namespace

int TRegTools::CountUsbDevices()
{
    return static_cast<int>(presentTaktors().size());
}

int TRegTools::CountUsbComPorts()
{
    return static_cast<int>(taktorPortNumbers(*this).size());
}

// Counts from 1 in ascending COM numbers, not in device order. With Taktors on COM7 and COM3, n =
// 1 gives 3, n = 2 gives 7, and n = 3 or n = 0 gives 0.
int TRegTools::GetUsbComPort(int n)
{
    if (n < 1)
        return 0;
    const QList<int> numbers = taktorPortNumbers(*this);
    return n <= numbers.size() ? numbers.at(n - 1) : 0;
}

QString TRegTools::GetFtdiDriverVersion()
{
    const auto port = versionedTaktor();
    return port ? machine::machineDevices().serialDriverVersion(*port) : QString();
}

QString TRegTools::GetUsbDriverVersion()
{
    const auto port = versionedTaktor();
    return port ? machine::machineDevices().usbDriverVersion(*port) : QString();
}

int TRegTools::CountQuibDevices()
{
    return std::max(0, machine::machineDevices().countUsbDevices(machine::kQuibVendorId, machine::kQuibProductId));
}

// Returns 0 after storing the folder without its trailing separator, or -1 when the folder is
// empty or does not exist, and then the stored value stays as it was.
int TRegTools::SetCommonDocumentsDir(const QString& folder)
{
    const QString stored = withoutTrailingSeparator(folder);
    if (stored.isEmpty() || !QFileInfo(stored).isDir())
        return -1;
    WriteRootString(HKEY_LOCAL_MACHINE, machine::kShellFoldersKey, machine::kCommonDocumentsValue, stored);
    return 0;
}

QString TRegTools::GetCommonDocumentsDir()
{
    QString stored;
    try {
        stored = withoutTrailingSeparator(
            ReadRootString(HKEY_LOCAL_MACHINE, machine::kShellFoldersKey, machine::kCommonDocumentsValue, QString()));
    } catch (const ERegistryException&) {
        // A value of another type names no folder.
    }
    // The folder is tested again on reading, since it may have been removed after it was stored.
    // Without a usable value the user's documents folder takes over, or the home folder when the
    // system names none, and it is created if needed.
    if (!stored.isEmpty() && QFileInfo(stored).isDir())
        return stored;

    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    QDir().mkpath(documents);
    return withoutTrailingSeparator(documents);
}

QString TRegTools::GetComputerName()
{
    return QSysInfo::machineHostName();
}

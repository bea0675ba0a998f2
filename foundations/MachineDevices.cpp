/*
 * Answers which serial ports and USB devices the machine has and which driver versions serve them.
 * Ports come from Qt, the USB count from libusb, and the versions from files below the sysfs root,
 * found by following a port's device link. Callers reach all this through machineDevices, which
 * returns the replacement set with setMachineDevices or else one shared system object.
 */
#include "foundations/MachineDevices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <libusb.h>

namespace machine {

namespace {

MachineDevices* installedDevices = nullptr;

QString readFirstLine(const QString& fileName)
{
    QFile file(fileName);
    // A driver without a version file is no error; it gives an empty version.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readLine()).trimmed();
}

// The version a loaded module declares, for the driver bound to a sysfs device folder.
QString driverVersionOf(const QString& deviceFolder)
{
    if (deviceFolder.isEmpty())
        return {};
    return readFirstLine(deviceFolder + QStringLiteral("/driver/module/version"));
}

} // namespace

SystemMachineDevices::SystemMachineDevices(QString sysfsRoot) : sysfsRoot_(std::move(sysfsRoot)) {}

QList<SerialPortDevice> SystemMachineDevices::serialPorts() const
{
    QList<SerialPortDevice> ports;
    const QList<QSerialPortInfo> available = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : available) {
        SerialPortDevice port;
        port.portName = info.portName();
        port.systemLocation = info.systemLocation();
        port.description = info.description();
        port.serialNumber = info.serialNumber();
        // Both ids must be present; a port with only one of them does not count as having USB ids.
        port.hasUsbIds = info.hasVendorIdentifier() && info.hasProductIdentifier();
        port.vendorId = info.vendorIdentifier();
        port.productId = info.productIdentifier();
        ports.append(port);
    }
    return ports;
}

int SystemMachineDevices::countUsbDevices(quint16 vendorId, quint16 productId) const
{
    libusb_context* context = nullptr;
    if (libusb_init(&context) != 0)
        return 0;
    libusb_device** list = nullptr;
    const ssize_t size = libusb_get_device_list(context, &list);
    int count = 0;
    for (ssize_t i = 0; i < size; ++i) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(list[i], &descriptor) == 0 && descriptor.idVendor == vendorId
            && descriptor.idProduct == productId)
            ++count;
    }
    // A negative size is an error code, and then there is no list to free. The 1 also drops the
    // list's device references, which must happen before libusb_exit ends the context.
    if (size >= 0)
        libusb_free_device_list(list, 1);
    libusb_exit(context);
    return count;
}

// /sys/class/tty/<port>/device: the serial port's device; empty when absent.
QString SystemMachineDevices::portDeviceFolder(const SerialPortDevice& port) const
{
    return QFileInfo(sysfsRoot_ + QStringLiteral("/class/tty/") + port.portName + QStringLiteral("/device"))
        .canonicalFilePath();
}

QString SystemMachineDevices::serialDriverVersion(const SerialPortDevice& port) const
{
    // The driver of the port's device belongs to the module that runs the chip.
    return driverVersionOf(portDeviceFolder(port));
}

QString SystemMachineDevices::usbDriverVersion(const SerialPortDevice& port) const
{
    // The USB interface that carries the port is the parent of the port's device.
    const QString device = portDeviceFolder(port);
    if (device.isEmpty())
        return {};
    // The parent step works because portDeviceFolder returns the path with links resolved; the
    // parent of the unresolved link would be the tty's own folder.
    return driverVersionOf(QFileInfo(device).absolutePath());
}

MachineDevices& machineDevices()
{
    static SystemMachineDevices system;
    return installedDevices ? *installedDevices : system;
}

// The pointer is kept as it is, so the replacement must outlive its use, or be taken out with
// nullptr before it is destroyed.
void setMachineDevices(MachineDevices* devices)
{
    installedDevices = devices;
}

} // namespace machine

#pragma once

#include <QList>
#include <QString>

// The serial ports and USB devices of this machine, behind a seam that tests
// replace with a fixed list.
namespace machine {

struct SerialPortDevice {
    QString portName;       // "ttyUSB0"
    QString systemLocation; // "/dev/ttyUSB0"
    QString description;
    QString serialNumber;
    bool hasUsbIds = false;
    quint16 vendorId = 0;
    quint16 productId = 0;
};

class MachineDevices {
public:
    virtual ~MachineDevices() = default;
    // The serial ports present now.
    virtual QList<SerialPortDevice> serialPorts() const = 0;
    // How many devices with these ids are on the USB bus now; 0 when the bus cannot be read.
    virtual int countUsbDevices(quint16 vendorId, quint16 productId) const = 0;
    // Versions of the serial driver of a port and of the USB driver of its
    // device; empty when the system does not tell.
    virtual QString serialDriverVersion(const SerialPortDevice& port) const = 0;
    virtual QString usbDriverVersion(const SerialPortDevice& port) const = 0;
};

// The real machine: Qt's serial port list, sysfs for drivers, libusb for the bus.
class SystemMachineDevices final : public MachineDevices {
public:
    explicit SystemMachineDevices(QString sysfsRoot = QStringLiteral("/sys"));
    QList<SerialPortDevice> serialPorts() const override;
    int countUsbDevices(quint16 vendorId, quint16 productId) const override;
    QString serialDriverVersion(const SerialPortDevice& port) const override;
    QString usbDriverVersion(const SerialPortDevice& port) const override;

private:
    QString portDeviceFolder(const SerialPortDevice& port) const;

    QString sysfsRoot_;
};

// The installed devices; the system's unless a replacement was set.
MachineDevices& machineDevices();
// Installs a replacement (not owned); nullptr restores the system's.
void setMachineDevices(MachineDevices* devices);

} // namespace machine

/*
 * Stands in for the machine's serial and USB devices, so that a test decides what is plugged in by
 * filling the two public fields. With the defaults no device is found, and the driver versions are
 * fixed texts whatever port is asked about.
 */
#pragma once

#include "foundations/MachineDevices.h"
#include "foundations/MachineRegistry.h"

#include <QList>
#include <QString>

namespace linkwindow {

// No serial port and no USB device but what a test adds.
class FakeDevices final : public machine::MachineDevices {
public:
    QList<machine::SerialPortDevice> serialPorts() const override { return ports; }
    int countUsbDevices(quint16 vendorId, quint16 productId) const override
    {
        // Both ids must match; another vendor or product counts 0 even when handTimers is set.
        return vendorId == machine::kQuibVendorId && productId == machine::kQuibProductId ? handTimers : 0;
    }
    QString serialDriverVersion(const machine::SerialPortDevice&) const override { return QStringLiteral("2.12"); }
    QString usbDriverVersion(const machine::SerialPortDevice&) const override { return QStringLiteral("2.08"); }

    QList<machine::SerialPortDevice> ports;
    int handTimers = 0;
};

} // namespace linkwindow

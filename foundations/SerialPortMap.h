#pragma once

#include <QList>
#include <QString>

class TRegTools;

// Serial ports keep the numbers of the settings ("COM n"). Port n is the device
// named by the settings value Ports\COM<n> when there is one, else the n-th of
// the present serial ports sorted by device name (ttyS2 before ttyS10).
namespace machine {

struct ComPort {
    int number = 0;
    QString device;      // "/dev/ttyUSB0"
    QString description; // empty for a device that is not in the list of present ports
};

// The device of port n; empty when n names no device.
QString comPortDevice(TRegTools& reg, int number);
// The smallest port number that leads to the device ("/dev/ttyUSB0" or
// "ttyUSB0"); 0 when none does.
int comPortNumber(TRegTools& reg, const QString& device);
// Every numbered port, in the order of the numbers.
QList<ComPort> comPorts(TRegTools& reg);
// "COM3 (/dev/ttyUSB0, FT232R USB UART)" for port lists.
QString comPortLabel(const ComPort& port);
// Gives port n its device for good (the settings value Ports\COM<n>), so that
// the number keeps naming that device when other serial devices come and go.
// Nothing happens for n below 1 or without a device.
void setComPortDevice(TRegTools& reg, int number, const QString& device);

} // namespace machine

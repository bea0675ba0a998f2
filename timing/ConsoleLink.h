#pragma once

#include "foundations/TimeValue.h"
#include "timing/DeviceType.h"

#include <QByteArray>

// What the navigation, the heat load and race control use of the link to the
// timing console and of the hand-held timer.
class TConsoleLink {
public:
    virtual ~TConsoleLink() = default;

    // The console's port is open and the link has reached its operational state.
    virtual bool Operational() const = 0;
    // The hand-held timer runs one of its programs (it then stands in for the console).
    virtual bool HandTimerRunsProgram() const = 0;
    // Sends one line (built by ConsoleCommands, ending in CR) while the port is open.
    virtual void SendConsoleCommand(const QByteArray& line) = 0;
    // The device at the far end; None while no console is known.
    virtual TDeviceType DeviceType() const = 0;
    // The console's clock minus the PC's, in 1/10000 s, from its last life tick.
    virtual qint32 ConsoleTimeOffset() const = 0;
    // The console's time of day now (the PC's time and the offset); the link
    // keeps it as the console's day time until the next life tick.
    virtual TTimeValue ConsoleDayTimeNow() = 0;
    // The firmware version text of the console's last version answer.
    virtual QByteArray ConsoleVersion() const = 0;
};

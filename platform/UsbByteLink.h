#pragma once

#include "platform/ByteLink.h"

#include <functional>

// A byte link to one device on the USB bus, found by its ids. Beyond the
// byte link it counts the devices present, tells why an open failed, and
// reports a device plugged in. A device unplugged while open is an error
// Lost of the byte link.
//
// Each received chunk is one transfer from the device; each write is one
// transfer to it, and the bytes-written event is its completion.
// ClearOutput aborts the transfer in flight.
class TUsbByteLink : public TByteLink {
public:
    // Why the link cannot be used at all (the USB library did not start);
    // empty when it can.
    virtual QString SetupError() const = 0;
    // How many devices with the link's ids are on the bus now.
    virtual int CountDevices() = 0;
    // Starts reporting devices plugged in (OnDeviceArrived); false when the
    // system cannot tell. Asking again changes nothing.
    virtual bool WatchDevices() = 0;
    // Why the last Open failed.
    virtual ErrorKind OpenFailure() const = 0;

    // A device with the link's ids was plugged in.
    std::function<void()> OnDeviceArrived;
};

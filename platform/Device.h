#pragma once

#include <QString>

// One device of the program through its life, as the program core lists it:
// made from the settings in the first start-up stage (no port opens then),
// its port opened in the second, its display blanked once the database is
// open, its input stopped first thing on close (before the lane panels go)
// and then released. A change of language runs the whole life again on the
// same object. A turn the device has nothing for does nothing.
//
// Each device object lives beside its driver and is given what it works on;
// it never reaches for the main window.
class TDevice {
public:
    virtual ~TDevice() = default;

    // How the log names the device ("COMOxel", "Calypso").
    virtual QString Name() const = 0;

    virtual void Create() {}
    virtual void Open() {}
    virtual void Clear() {}
    virtual void Close() {}
    virtual void Release() {}
};

/*
 * Connects the device list to the display library driver: creating the device starts the library,
 * releasing it unloads it.
 */
#include "boards/DisplayLibraryDevice.h"

#include "boards/DisplayLibraryDriver.h"

TDisplayLibraryDevice::TDisplayLibraryDevice(TDisplayLibraryDriver& driver, const QString& fileName)
    : driver_(driver)
    , fileName_(fileName)
{
}

void TDisplayLibraryDevice::Create() { driver_.StartSkorvid(fileName_); }

void TDisplayLibraryDevice::Release() { driver_.ReleaseSkorvid(); }

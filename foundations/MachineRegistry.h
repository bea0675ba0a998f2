#pragma once

#include "foundations/Constants.h"

#include <QString>

// Constants of the machine queries: the USB ids of the maker's devices, the
// machine key that may hold the common documents folder, and the key of the
// serial port numbering.
namespace machine {

// The Taktor timing console's USB-serial chip.
inline constexpr quint16 kTaktorVendorId = 0x0403;
inline constexpr quint16 kTaktorProductId = 0xE8D4;
// The fixed serial number the maker programs into every Taktor.
inline const QString kTaktorSerial = QStringLiteral("OXTAKTOR1");

// The hand-held timer.
inline constexpr quint16 kQuibVendorId = 0x16D0;
inline constexpr quint16 kQuibProductId = 0x0F3A;

// Below HKEY_LOCAL_MACHINE.
inline const QString kShellFoldersKey =
    QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
inline const QString kCommonDocumentsValue = QStringLiteral("Common Documents");

// Below HKEY_CURRENT_USER: value "COM<n>" names the device of serial port n
// ("/dev/ttyUSB0", or "ttyUSB0" for a device in /dev).
inline const QString kPortsKey = kSettingsKey + QStringLiteral("\\Ports");

} // namespace machine

#pragma once

#include "platform/AppException.h"

#include <QString>
#include <QStringList>

#include <functional>

// The program's settings store. It keeps the registry's rules on a typed
// per-user file: every read names the default the caller wants and writes it
// back when the value is missing (an empty text default is not written), and
// every read sees the file as it is now.
//
// A file that cannot be read, does not decode or cannot be written is never
// overwritten: the store tells the fault handler once and goes on in memory
// for the rest of the session (RegStoreFile.h).
//
// Keys are backslash paths below a root ("Software\\Orsk-Timing\\Tarvelon\\Settings").

// The registry roots the program uses.
using HKEY = int;
inline constexpr HKEY HKEY_CURRENT_USER = 1;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 2;

class ERegistryException : public AppException {
public:
    explicit ERegistryException(QString message, std::source_location where = std::source_location::current())
        : AppException(std::move(message), "ERegistryException", where)
    {
    }
};

class TRegTools {
public:
    TRegTools() = default;

    QString ReadString(const QString& key, const QString& name, const QString& defaultValue);
    int ReadInteger(const QString& key, const QString& name, int defaultValue);
    float ReadFloat(const QString& key, const QString& name, float defaultValue);
    void WriteString(const QString& key, const QString& name, const QString& value);
    void WriteInteger(const QString& key, const QString& name, int value);
    void WriteFloat(const QString& key, const QString& name, float value);

    QString ReadRootString(HKEY root, const QString& key, const QString& name, const QString& defaultValue);
    void WriteRootString(HKEY root, const QString& key, const QString& name, const QString& value);
    bool KeyExists(HKEY root, const QString& key);
    bool ValueExists(HKEY root, const QString& key, const QString& name);
    bool DeleteValue(const QString& key, const QString& name);
    void GetValueNames(HKEY root, const QString& key, QStringList& names);
    void GetKeyNames(HKEY root, const QString& key, QStringList& names);

    // What the program needs to know of the machine. The maker's USB-serial
    // timing devices are found among the present serial ports by their USB ids,
    // the hand-held timer on the USB bus; a device that is absent now counts as
    // absent. Port numbers follow the serial port numbering of SerialPortMap.h.
    int CountUsbDevices();
    int CountUsbComPorts();
    int GetUsbComPort(int n);
    QString GetFtdiDriverVersion();
    QString GetUsbDriverVersion();
    int CountQuibDevices();
    // 0 when stored; -1 when the folder does not exist.
    int SetCommonDocumentsDir(const QString& folder);
    // The stored folder when it exists, else the user's documents folder;
    // never empty, without a trailing separator.
    QString GetCommonDocumentsDir();
    QString GetComputerName();

    // The .reg text of a key and everything below it, for the support archive;
    // ExportKey writes it to a file and is false when the key does not exist or
    // the file cannot be written.
    QString ExportText(HKEY root, const QString& key);
    bool ExportKey(HKEY root, const QString& key, const QString& fileName);

    // The file that holds the store: "Tarvelon.reg" in the folder Orsk-Timing of
    // the user's configuration folder, unless a file was set (tests).
    static QString StoreFileName();
    // Points every instance at another file; an empty name restores the default.
    static void SetStoreFileName(const QString& fileName);
    // Who tells the operator, once, that the store's file cannot be used; a
    // fault found before a handler is set reaches the next one set.
    static void SetStoreFaultHandler(std::function<void(const QString& text)> handler);
};

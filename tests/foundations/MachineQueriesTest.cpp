/*
 * Checks what the TRegTools queries make of two sources, the port settings stored under kPortsKey
 * and a fake list of devices, and then checks the real device class against a small sysfs tree.
 * The fixture points the store at a file in a temporary folder and installs the fake with
 * setMachineDevices. Both settings are global, so TearDown resets them before the next test. The
 * sysfs test needs neither and runs without the fixture.
 */
#include "foundations/MachineDevices.h"
#include "foundations/MachineRegistry.h"
#include "foundations/RegTools.h"
#include "foundations/SerialPortMap.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace machine;

namespace {

class FakeDevices final : public MachineDevices {
public:
    QList<SerialPortDevice> serialPorts() const override { return ports; }
    int countUsbDevices(quint16 vendorId, quint16 productId) const override
    {
        // The key holds the vendor in the upper 16 bits and the product in the lower: 0x1234 and
        // 0x5678 give 0x12345678. A pair that was not inserted counts as 0.
        return usbCounts.value((vendorId << 16) | productId);
    }
    // The prefix shows which of the two queries was asked and the port name shows which port it
    // was asked about, so one comparison checks both.
    QString serialDriverVersion(const SerialPortDevice& port) const override { return QStringLiteral("serial ") + port.portName; }
    QString usbDriverVersion(const SerialPortDevice& port) const override { return QStringLiteral("usb ") + port.portName; }

    void add(const QString& name, quint16 vendor = 0, quint16 product = 0, const QString& serial = QString())
    {
        // The flag before the ids is true only for a nonzero vendor, so a port added by name alone
        // is no USB device.
        ports.append(SerialPortDevice{name, QStringLiteral("/dev/") + name, QStringLiteral("port ") + name, serial,
                                      vendor != 0, vendor, product});
    }

    QList<SerialPortDevice> ports;
    QMap<quint32, int> usbCounts;
};

class MachineQueriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TRegTools::SetStoreFileName(dir.filePath(QStringLiteral("Tarvelon.reg")));
        setMachineDevices(&devices);
    }
    void TearDown() override
    {
        // The fake is a member of the fixture, so its pointer has to be withdrawn before the
        // fixture is destroyed.
        setMachineDevices(nullptr);
        TRegTools::SetStoreFileName(QString());
    }

    QTemporaryDir dir;
    FakeDevices devices;
    TRegTools reg;
};

TEST_F(MachineQueriesTest, PortNumbersComeFromTheSettingsElseFromTheSortedPortList)
{
    devices.add(QStringLiteral("ttyUSB0"));
    devices.add(QStringLiteral("ttyS10"));
    devices.add(QStringLiteral("ttyS2"));
    reg.WriteString(kPortsKey, QStringLiteral("COM2"), QStringLiteral("/dev/pts/7"));
    reg.WriteString(kPortsKey, QStringLiteral("COM9"), QStringLiteral("ttyUSB0"));
    reg.WriteString(kPortsKey, QStringLiteral("Comment"), QStringLiteral("not a port"));

    struct Case {
        int number;
        const char* device;
    };
    // The ports sort by number within the name, so ttyS2, ttyS10 and ttyUSB0 would be 1, 2 and 3.
    // The settings then take 2 for /dev/pts/7 and add 9, whose bare name gains the /dev/ prefix. 0
    // and 4 have neither a setting nor a place in the list.
    const Case cases[] = {
        {0, ""}, {1, "/dev/ttyS2"}, {2, "/dev/pts/7"}, {3, "/dev/ttyUSB0"}, {4, ""}, {9, "/dev/ttyUSB0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(comPortDevice(reg, c.number), QString::fromLatin1(c.device)) << c.number;

    EXPECT_EQ(comPortNumber(reg, QStringLiteral("/dev/ttyUSB0")), 3) << "the smallest number wins";
    EXPECT_EQ(comPortNumber(reg, QStringLiteral("pts/7")), 2);
    EXPECT_EQ(comPortNumber(reg, QStringLiteral("/dev/ttyS10")), 0) << "its place in the list is taken by the settings";

    QStringList labels;
    for (const ComPort& port : comPorts(reg))
        labels.append(comPortLabel(port));
    // COM2 has no description because pts/7 is not among the listed ports. The value named
    // "Comment" yields no entry, although it begins with the same letters in another case.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("COM1 (/dev/ttyS2, port ttyS2)"), QStringLiteral("COM2 (/dev/pts/7)"),
                                   QStringLiteral("COM3 (/dev/ttyUSB0, port ttyUSB0)"),
                                   QStringLiteral("COM9 (/dev/ttyUSB0, port ttyUSB0)")}));
}

TEST_F(MachineQueriesTest, TaktorsAreFoundByTheirUsbIds)
{
    EXPECT_EQ(reg.CountUsbDevices(), 0);
    EXPECT_EQ(reg.GetUsbComPort(1), 0);
    EXPECT_EQ(reg.GetFtdiDriverVersion(), QString());
    EXPECT_EQ(reg.GetUsbDriverVersion(), QString());

    devices.add(QStringLiteral("ttyS0"));
    devices.add(QStringLiteral("ttyUSB2"), kTaktorVendorId, kTaktorProductId);
    devices.add(QStringLiteral("ttyUSB0"), kTaktorVendorId, 0x6001); // another device with the same chip
    devices.add(QStringLiteral("ttyUSB1"), kTaktorVendorId, kTaktorProductId, kTaktorSerial);
    // ttyUSB2 would be COM4 by the list, but COM4 is given to another device.
    reg.WriteString(kPortsKey, QStringLiteral("COM4"), QStringLiteral("/dev/pts/3"));
    reg.WriteString(kPortsKey, QStringLiteral("COM7"), QStringLiteral("/dev/ttyUSB2"));

    EXPECT_EQ(reg.CountUsbDevices(), 2);
    EXPECT_EQ(reg.CountUsbComPorts(), 2);
    // Taktors are numbered from 1 in the order of their COM numbers, here 3 and 7, so 0 and 3 lie
    // outside and give 0.
    EXPECT_EQ(reg.GetUsbComPort(0), 0);
    EXPECT_EQ(reg.GetUsbComPort(1), 3); // ttyS0, ttyUSB0, ttyUSB1
    EXPECT_EQ(reg.GetUsbComPort(2), 7);
    EXPECT_EQ(reg.GetUsbComPort(3), 0);
    // The versions are those of the Taktor with the maker's serial number.
    EXPECT_EQ(reg.GetFtdiDriverVersion(), QStringLiteral("serial ttyUSB1"));
    EXPECT_EQ(reg.GetUsbDriverVersion(), QStringLiteral("usb ttyUSB1"));

    EXPECT_EQ(reg.CountQuibDevices(), 0);
    // Quib devices are not looked up among the serial ports: the count changes with usbCounts
    // alone.
    devices.usbCounts.insert((kQuibVendorId << 16) | kQuibProductId, 1);
    EXPECT_EQ(reg.CountQuibDevices(), 1);
}

TEST_F(MachineQueriesTest, TheCommonDocumentsFolderIsAlwaysThere)
{
    const QString documents = reg.GetCommonDocumentsDir();
    EXPECT_FALSE(documents.isEmpty());
    EXPECT_FALSE(documents.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(documents).isDir());

    // A folder that does not exist is refused with -1 before anything is stored.
    EXPECT_EQ(reg.SetCommonDocumentsDir(dir.filePath(QStringLiteral("missing"))), -1);
    EXPECT_FALSE(reg.ValueExists(HKEY_LOCAL_MACHINE, kShellFoldersKey, kCommonDocumentsValue));

    const QString shared = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(shared));
    // The trailing slash is dropped, as the next read shows.
    EXPECT_EQ(reg.SetCommonDocumentsDir(shared + QLatin1Char('/')), 0);
    EXPECT_EQ(reg.GetCommonDocumentsDir(), shared);
    // A stored folder that has gone falls back to the user's documents.
    ASSERT_TRUE(QDir(shared).removeRecursively());
    EXPECT_EQ(reg.GetCommonDocumentsDir(), documents);
}

TEST(SystemMachineDevices, DriverVersionsComeFromTheModulesOfTheSysfsDevices)
{
    QTemporaryDir sys;
    ASSERT_TRUE(sys.isValid());
    const QString root = sys.path();
    const QString interface = root + QStringLiteral("/devices/usb1/1-1/1-1:1.0");
    // Links a device folder to its driver and the driver to its module, whose version file holds
    // the number. The folders are made before the links because QFile::link creates no parent
    // folders.
    const auto makeDriver = [&](const QString& folder, const QString& module, const QByteArray& version) {
        const QString moduleFolder = root + QStringLiteral("/module/") + module;
        QDir().mkpath(moduleFolder);
        QFile file(moduleFolder + QStringLiteral("/version"));
        if (!version.isEmpty() && file.open(QIODevice::WriteOnly))
            file.write(version + "\n");
        const QString driver = root + QStringLiteral("/bus/drivers/") + module + QLatin1Char('/') + folder.section('/', -1);
        QDir().mkpath(driver);
        QFile::link(moduleFolder, driver + QStringLiteral("/module"));
        QFile::link(driver, folder + QStringLiteral("/driver"));
    };
    ASSERT_TRUE(QDir().mkpath(interface + QStringLiteral("/ttyUSB0")));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/class/tty/ttyUSB0")));
    QFile::link(interface + QStringLiteral("/ttyUSB0"), root + QStringLiteral("/class/tty/ttyUSB0/device"));
    // The serial driver hangs on the port's own folder and the USB driver on the interface one
    // level above, so the two queries must end at different modules: 2.3 and 1.7, without the
    // newline in the files.
    makeDriver(interface + QStringLiteral("/ttyUSB0"), QStringLiteral("chip_serial"), "2.3");
    makeDriver(interface, QStringLiteral("chip_usb"), "1.7");

    SystemMachineDevices system(root);
    SerialPortDevice port;
    port.portName = QStringLiteral("ttyUSB0");
    EXPECT_EQ(system.serialDriverVersion(port), QStringLiteral("2.3"));
    EXPECT_EQ(system.usbDriverVersion(port), QStringLiteral("1.7"));
    // This port has no entry in the tree, so both lookups end without a version.
    port.portName = QStringLiteral("ttyS0");
    EXPECT_EQ(system.serialDriverVersion(port), QString());
    EXPECT_EQ(system.usbDriverVersion(port), QString());
}

} // namespace

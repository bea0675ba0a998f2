/*
 * Checks that TDeviceList gives each turn to its devices in the order they were added, and what it
 * does when a device throws. JournalDevice writes completed turns into the rig's journal, while
 * the list reports errors through a callback that fills the rig's log. A test adds its devices,
 * runs a walk such as OpenAll, and then compares the two string lists.
 */
#include "platform/DeviceList.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A device that writes each turn it is given into a shared journal, and
// fails the turn named in `fails` (with a std::exception, or with anything
// else when `failsOddly`).
class JournalDevice final : public TDevice {
public:
    JournalDevice(QString name, QStringList& journal, QString fails = {}, bool failsOddly = false)
        : name_(std::move(name)), journal_(journal), fails_(std::move(fails)), failsOddly_(failsOddly)
    {
    }
    QString Name() const override { return name_; }
    void Create() override { turn(QStringLiteral("create")); }
    void Open() override { turn(QStringLiteral("open")); }
    void Clear() override { turn(QStringLiteral("clear")); }
    void Close() override { turn(QStringLiteral("close")); }
    void Release() override { turn(QStringLiteral("release")); }

private:
    // The throw comes before the journal line, so a failed turn leaves no entry.
    void turn(const QString& what)
    {
        if (what == fails_) {
            // An int carries no message, so the list can log only that the device failed.
            if (failsOddly_)
                throw 42;
            throw std::runtime_error("port gone");
        }
        journal_ << name_ + QLatin1Char(' ') + what;
    }

    QString name_;
    QStringList& journal_;
    QString fails_;
    bool failsOddly_;
};

// Members are destroyed in reverse order: `devices` must stay last, so that it goes before the
// journal its devices refer to and the log its callback writes to.
struct DeviceListRig {
    QStringList journal;
    QStringList log;
    TDeviceList devices{[this](const QString& line) { log << line; }};

    void add(const QString& name, const QString& fails = {}, bool failsOddly = false)
    {
        devices.Add(std::make_unique<JournalDevice>(name, journal, fails, failsOddly));
    }
};

TEST(DeviceList, EveryTurnWalksTheDevicesInTheirOrder)
{
    DeviceListRig rig;
    rig.add("COMOxel");
    rig.add("Video");
    rig.devices.CreateAll();
    rig.devices.OpenAll();
    rig.devices.ClearAll();
    rig.devices.CloseAll();
    rig.devices.ReleaseAll();
    EXPECT_EQ(rig.journal, QStringList({"COMOxel create", "Video create", "COMOxel open", "Video open", "COMOxel clear",
                                        "Video clear", "COMOxel close", "Video close", "COMOxel release",
                                        "Video release"}));
    EXPECT_TRUE(rig.log.isEmpty());
    EXPECT_EQ(rig.devices.Find("Video"), rig.devices.Find<JournalDevice>("Video"));
    EXPECT_EQ(rig.devices.Find("Calypso"), nullptr);

    // The journal is emptied after RemoveAll, so a line in it after CreateAll could only come from
    // a device still in the list.
    rig.devices.RemoveAll();
    rig.journal.clear();
    rig.devices.CreateAll();
    EXPECT_TRUE(rig.journal.isEmpty());
}

// A device that cannot be made stops the start-up's first stage, whose guard
// reports it; one that fails later is logged and the others still get their turn.
TEST(DeviceList, AFailingDeviceIsLoggedAndTheOthersGoOn)
{
    // `turn` is the turn that Video fails and `walk` the list method that gives it. Closing and
    // releasing share the prefix "FormClose: ".
    struct Case {
        const char* turn;
        void (TDeviceList::*walk)();
        bool oddly;
        const char* logged;
    };
    const Case cases[] = {
        {"open", &TDeviceList::OpenAll, false, "Error while opening Video: port gone"},
        {"clear", &TDeviceList::ClearAll, false, "Error while clearing Video: port gone"},
        {"close", &TDeviceList::CloseAll, false, "FormClose: Video: port gone"},
        {"release", &TDeviceList::ReleaseAll, false, "FormClose: Video: port gone"},
        {"release", &TDeviceList::ReleaseAll, true, "FormClose: Video failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        DeviceListRig rig;
        rig.add("COMOxel");
        rig.add("Video", c.turn, c.oddly);
        rig.add("Calypso");
        (rig.devices.*c.walk)();
        // For "open" the journal holds "COMOxel open" and "Calypso open": the walk passes Video
        // and reaches the device behind it.
        EXPECT_EQ(rig.journal, QStringList({QStringLiteral("COMOxel ") + c.turn, QStringLiteral("Calypso ") + c.turn}));
        EXPECT_EQ(rig.log, QStringList{c.logged});
    }

    DeviceListRig rig;
    rig.add("COMOxel");
    rig.add("Video", "create");
    rig.add("Calypso");
    // CreateAll lets the exception out to its caller, so Calypso, which stands after Video, is not
    // created.
    EXPECT_THROW(rig.devices.CreateAll(), std::runtime_error);
    EXPECT_EQ(rig.journal, QStringList{"COMOxel create"});
}

} // namespace

// The hand-held timer in place of the console, on the main window with a
// heat file: a timer in memory that answers as a KORVO timer does.

#include "RaceWindowFixture.h"

#include "shell/AboutUnit.h"
#include "shell/HandTimerInfo.h"
#include "tests/support/MemoryUsbLink.h"
#include "tests/support/Patience.h"
#include "tests/support/ScopedServices.h"
#include "timing/QuibControl.h"
#include "timing/SyncUnit.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace racewindow;

// Pads a text with NUL bytes to the 16 bytes of a packet: "PROG?\r" has 6 and gets 10 more. The
// text must not be longer than 16 bytes; a text of exactly 16 stays as it is.
QByteArray packet(const QByteArray& text)
{
    return text + QByteArray(16 - text.size(), '\0');
}

// The window of a Race whose hand-held timer is in memory. The timer
// answers the version and program questions; the test plays its lines.
struct HandTimerRace {
    testsupport::ScopedClock clock;
    // Borrowed: the link belongs to whoever received it from the maker, so this pointer is good
    // only while that owner keeps it. It is null until the maker has run.
    testsupport::MemoryUsbLink* usb = nullptr;
    // Everything the program wrote to the timer, in order. Tests check it by index, so an
    // additional packet in the opening exchange shifts all later positions.
    QList<QByteArray> packets;
    // How many timers the link reports; 0 plays a missing one. The maker copies it into the link,
    // so it has to be set before the link is made.
    int devices;
    HeatFile file;
    std::unique_ptr<Race> race;

    explicit HandTimerRace(const QTime& now, int timers = 1, const char* stroke = "FREE")
        : clock(QDateTime(QDate(2026, 6, 1), now))
        , devices(timers)
        , file(50, 1, stroke, 2)
    {
        // Installed before the window and its devices are created, so that a link requested at any
        // point of the setup is the one in memory. The lambda keeps this object's address, which
        // must therefore stay the same.
        SetHandTimerLinkMaker([this] {
            auto link = std::make_unique<testsupport::MemoryUsbLink>();
            usb = link.get();
            usb->devices = devices;
            usb->device.OnWrite = [this](const QByteArray& bytes) { heard(bytes); };
            return link;
        });
        race = std::make_unique<Race>(file, 2);
        form().Settings.TimingComPort = 0;
        form().Core().Devices.Find("COMOxel")->Create();
        form().Core().Devices.Find("Quib")->Create();
    }
    ~HandTimerRace()
    {
        // The window goes first, while the link maker, clock and file it was built on still exist.
        // The maker is then cleared, because it would otherwise keep a pointer to this destroyed
        // object.
        race.reset();
        SetHandTimerLinkMaker({});
    }

    TForm1& form() { return *race->form; }
    // Records every packet but answers only the two questions. The clock, the bib number and
    // printer lines get no reply.
    void heard(const QByteArray& bytes)
    {
        packets << bytes;
        const QByteArray text = quib::PacketText(bytes);
        if (text == "USB-Quib:NSF?!!")
            reply("NSFF2.10a\r");
        else if (text == "PROG?\r")
            reply("PROG: KORVO\r");
    }
    // The timer's answer comes later, from the event loop.
    void reply(const QByteArray& line)
    {
        // The zero delay lets the program's write return before the answer arrives, so the answer
        // is not handled in the middle of the call that asked for it.
        QTimer::singleShot(0, [this, line] { send(line); });
    }
    // A line of the timer in packets of 16 bytes, as it sends them.
    void send(const QByteArray& line)
    {
        // The last piece is padded by packet(). A time line such as " 0001 C0  10:00:00.0000 00\r"
        // has 27 bytes, so it arrives as one full packet and one with 11 bytes of text and 5 NULs.
        for (qsizetype at = 0; at < line.size(); at += 16)
            usb->device.Feed(packet(line.mid(at, 16)));
    }
    // A KORVO time line of input C<input> (0 the start) at a time of day.
    void timerLine(char input, const char* time, char first = ' ')
    {
        send(QByteArray(1, first) + "0001 C" + input + "  " + time + " 00\r");
    }
    bool ready()
    {
        // Five packets are the two questions, the clock in two parts and the bib number. The
        // printer header may still be on its way when this returns true.
        return testsupport::eventually([this] { return form().HandTimerRunsProgram() && packets.size() >= 5; });
    }
    // Read back from the competition file, so the tests see what was really stored and not what
    // the window holds in memory.
    QStringList times() { return storedRows(file.f.path()); }
};

TEST(HandTimerWindow, TheTimerIsSetToThePcsClockAndItsTimesAreStored)
{
    HandTimerRace timer(QTime(9, 59, 30));
    ASSERT_TRUE(timer.ready());
    TForm1& form = timer.form();
    // The questions, the clock in two packets, the bib number of event 1, heat
    // 1, then the heat's printer header of four lines.
    const auto header = [&timer] {
        // Joins the packets after the first five and strips their NUL padding, so the checks
        // depend on the lines and not on where they were cut.
        QByteArray text;
        for (qsizetype i = 5; i < timer.packets.size(); ++i) {
            QByteArray chunk = timer.packets[i];
            while (chunk.endsWith('\0'))
                chunk.chop(1);
            text += chunk;
        }
        return text;
    };
    // ready() does not wait for the header, so its four line ends are awaited here before anything
    // is compared.
    ASSERT_TRUE(testsupport::eventually([&] { return header().count('\r') >= 4; })) << header().toStdString();
    EXPECT_EQ(timer.packets[0], packet("USB-Quib:NSF?!!"));
    EXPECT_EQ(timer.packets[1], packet("PROG?\r"));
    // The clock line "SYNA09:59:30.0000\r" has 18 bytes. The first 16 fill a packet without
    // padding, and the last decimal and the line end follow in the next one.
    EXPECT_EQ(timer.packets[2], QByteArray("SYNA09:59:30.000"));
    EXPECT_EQ(timer.packets[3], packet("0\r"));
    EXPECT_EQ(timer.packets[4], packet("#0101\r"));
    EXPECT_TRUE(header().startsWith("DTPID:")) << header().toStdString();
    EXPECT_EQ(header().count('\r'), 4);
    EXPECT_TRUE(timer.race->logged("Quib INFO: Quib Program: PROG: KORVO"));

    timer.timerLine('0', "10:00:00.0000");
    timer.timerLine('1', "10:00:31.2500");
    timer.timerLine('2', "10:00:32.5000", '?');
    EXPECT_TRUE(timer.race->logged("Quib Event: start "));
    EXPECT_TRUE(timer.race->logged("Quib Time Event on Lane: 1 Channel:0 Source:S Touchnumber:1 Valid: 1 Time:360312500"));
    // 10:00:31.25 is T0 + 312500 and 10:00:32.5 is T0 + 325000. The start is stored for lane 1
    // with relay number 0, and the '?' line gives lane 2 its invalid row.
    EXPECT_EQ(timer.times(), QStringList({row(timer.file.lane1, 0, T0, "ERNV"), row(timer.file.lane1, 1, 360312500, "TSNV"),
                                          row(timer.file.lane2, 1, 360325000, "TSNI")}));
    EXPECT_EQ(form.Runs.StartTime, T0);

    // The timer's clock keeps the console's life tick.
    timer.usb->device.Feed("QUIB: 360400000x");
    EXPECT_EQ(form.Link().ConsoleDayTime(), 360400000);
}

TEST(HandTimerWindow, WithoutThePcsClockTheTimeTheOperatorEntersGoesOut)
{
    HandTimerRace timer(QTime(9, 59, 30));
    timer.form().Settings.SyncTimingWithPC = false;
    TSyncForm dialog;
    dialog.FormCreate(&dialog, QString());
    // The program reaches the dialog through this global pointer, so the test's own dialog must be
    // in place before the event loop runs in ready().
    SyncForm = &dialog;
    // Runs once the program answer has opened the dialog.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
    const bool ready = timer.ready();
    // Cleared before the assertion, because a failed ASSERT leaves the function at once and the
    // pointer would then outlast the local dialog.
    SyncForm = nullptr;
    ASSERT_TRUE(ready);
    // The test accepts the dialog without entering anything, so 10:00:00 is the time the dialog
    // itself held. SYNM takes the place of the SYNA sent with the PC's clock.
    EXPECT_EQ(timer.packets[2], QByteArray("SYNM10:00:00.000"));
    EXPECT_EQ(timer.packets[3], packet("0\r"));
    EXPECT_EQ(timer.packets[4], packet("#0101\r"));
    EXPECT_TRUE(timer.race->logged("Sync Dialog: MR ok"));
}

TEST(HandTimerWindow, ASecondStartWithinFiveSecondsIsAFalseStart)
{
    // The second start time takes the later starts across midnight: 23:59:58 plus 3 s is 00:00:01,
    // and plus 6 s is 00:00:04.
    for (const QTime& first : {QTime(10, 0), QTime(23, 59, 58)}) {
        HandTimerRace timer(first.addSecs(-30));
        ASSERT_TRUE(timer.ready());
        // The timer's lines carry four decimals but zzz gives only three, so the format adds a
        // literal 0.
        const QByteArray start = first.toString("hh:mm:ss.zzz0").toLatin1();
        const QByteArray three = first.addSecs(3).toString("hh:mm:ss.zzz0").toLatin1();
        const QByteArray six = first.addSecs(6).toString("hh:mm:ss.zzz0").toLatin1();
        timer.timerLine('0', start.constData());
        ASSERT_EQ(timer.times().size(), 1) << qPrintable(first.toString());

        // The question about the false start is answered with No, after which the first start
        // remains the only stored time.
        timer.race->boxes.expect(platform::IDNO);
        timer.timerLine('0', three.constData());
        EXPECT_EQ(timer.race->boxes.shown().size(), 1u) << qPrintable(first.toString());
        EXPECT_TRUE(timer.race->logged("Quib Event: False start"));

        // Six seconds after the first start is only three after the refused one. That no further
        // box appears shows that the refused start did not become the new reference.
        timer.timerLine('0', six.constData());
        EXPECT_EQ(timer.race->boxes.shown().size(), 1u) << qPrintable(first.toString());
        EXPECT_EQ(timer.race->log().filter("Quib Event: False start").size(), 1);
        EXPECT_EQ(timer.times().size(), 1);
    }
}

TEST(HandTimerWindow, TheEndOfHeatsPrinterLinesGoToTheTimerInPackets)
{
    HandTimerRace timer(QTime(9, 59, 30));
    ASSERT_TRUE(timer.ready());
    TForm1& form = timer.form();
    timer.timerLine('0', "10:00:00.0000");
    timer.timerLine('1', "10:00:31.2500");
    timer.timerLine('2', "10:00:32.5000");
    // Drops the opening exchange and header, so that index 0 is the first packet sent by the end
    // of the heat.
    timer.packets.clear();

    form.EndHeatBClick(form.EndHeatB);
    ASSERT_GE(timer.packets.size(), 4);
    // The line of dashes is longer than a packet: its first 16 bytes go without padding and its
    // line end comes in the next one. Only the first four packets are compared; more may follow.
    EXPECT_EQ(timer.packets.mid(0, 4), QList<QByteArray>({packet("DTP \r"), packet("DTP \r"),
                                                           QByteArray("DTP-------------"), packet("----------\r")}));
}

// The reaction at a backstroke start goes to the printer, through the timer
// while it stands in for the console.
TEST(HandTimerWindow, ABackstrokeReactionIsPrintedThroughTheTimer)
{
    HandTimerRace timer(QTime(9, 59, 30), 1, "BACK");
    ASSERT_TRUE(timer.ready());
    TForm1& form = timer.form();
    timer.timerLine('0', "10:00:00.0000");
    ASSERT_EQ(form.Runs.StartTime, T0);
    // 6570 is 0.657 s after the start. The printout shows +0.65, so the hundredths are cut off,
    // not rounded.
    TRunLane::SetChangeover(form.Runs.Lane(1)->BlockTime, 0, T0 + 6570);
    timer.packets.clear();

    // Calls the timer's handler directly instead of waiting for the lane's timer to run out. The
    // start must be stored by then, since the reaction is measured from it.
    form.OnStartDiffTimeMainTimer(timer.race->lane(1).StartDiffTimeMainTimer);
    EXPECT_EQ(timer.packets, (QList<QByteArray>{QByteArray("DTP01 SBs       "), packet("   +0.65\r")}));
}

TEST(HandTimerWindow, TheAboutBoxShowsTheTimersProgramAndVersion)
{
    HandTimerRace timer(QTime(9, 59, 30));
    ASSERT_TRUE(timer.ready());
    TAboutForm about;
    about.FormCreate(&about, QString());
    AboutForm = &about;
    // Queued before the click, so that the opened dialog is closed from the event loop without a
    // user.
    QTimer::singleShot(0, &about, [&about] { about.reject(); });
    timer.form().About1Click(nullptr);
    AboutForm = nullptr;
    // Both labels come from the answers given in heard(): the program name from "PROG: KORVO" and
    // the version from "NSFF2.10a".
    EXPECT_EQ(about.HWTL->text(), QStringLiteral("Quib Korvo"));
    EXPECT_EQ(about.HWVL->text(), QStringLiteral("Version 2.10a"));
}

TEST(HandTimerWindow, WithoutATimerTheLogSaysSoAndTheProgramRunsOn)
{
    HandTimerRace timer(QTime(9, 59, 30), 0);
    TForm1& form = timer.form();
    EXPECT_TRUE(timer.race->logged(
        "Quib WARNING: No Quib detected, be shure Quib is connected and latest driver is installed!!"));
    EXPECT_TRUE(timer.packets.isEmpty());
    EXPECT_FALSE(form.HandTimerRunsProgram());
    // Times still come from elsewhere; the timer's close and release change nothing.
    EXPECT_TRUE(timer.race->feed(0, 0, 'E', 0, 1, T0));
    // Close and Release must both cope with a device that never found its timer, and leave the
    // form without its control and info objects.
    form.Core().Devices.Find("Quib")->Close();
    form.Core().Devices.Find("Quib")->Release();
    EXPECT_EQ(form.QuibControl, nullptr);
    EXPECT_EQ(form.HandTimerInfo, nullptr);
}

} // namespace

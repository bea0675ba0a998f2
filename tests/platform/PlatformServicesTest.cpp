/*
 * Checks a group of small platform services: code page conversion, default message box answers,
 * the test doubles for boxes and dialogs, error texts, the system clock and waits that pump
 * events. Boxes, dialogs and the clock are reached through accessor functions, and a scripted
 * double stands in for a service only while it lives. The clock test changes the time zone of the
 * whole process, so it has to put it back before it ends.
 */
#include "platform/AppException.h"
#include "platform/ClockService.h"
#include "platform/CodePages.h"
#include "platform/FileDialogService.h"
#include "platform/MessageBoxService.h"
#include "platform/PumpingWait.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimeZone>
#include <QTimer>

#include <cstdlib>
#include <ctime>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace platform;

TEST(CodePages, RoundTripsTheCharactersOfBothPages)
{
    const QString text = QStringLiteral("Müller €5 Ærø ß");
    EXPECT_EQ(fromWindows1252(toWindows1252(text)), text);
    // The euro sign is byte 80 in Windows-1252 but has no place in Latin-1, so a plain Latin-1
    // conversion would not pass here.
    EXPECT_EQ(toWindows1252(QStringLiteral("ä€")), QByteArray("\xE4\x80"));
    EXPECT_EQ(toCp850(QStringLiteral("äÖü")), QByteArray("\x84\x99\x81"));
    EXPECT_EQ(fromCp850(QByteArray("\x84\x99\x81")), QStringLiteral("äÖü"));
    // A character outside the page becomes a question mark, never a second byte.
    EXPECT_EQ(toWindows1252(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
    // The character ä stays the same while its byte changes from E4 to 84.
    EXPECT_EQ(windows1252ToCp850(QByteArray("\xE4")), QByteArray("\x84"));
}

TEST(MessageBox, DefaultAnswerFollowsTheDefaultButtonFlag)
{
    struct Case {
        unsigned flags;
        int answer;
    };
    // The flag picks a button by its position: MB_YESNO with MB_DEFBUTTON2 gives IDNO.
    // Retry/Cancel has no third button, so MB_DEFBUTTON3 falls back to the first one, IDRETRY.
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, IDCANCEL},
        {MB_RETRYCANCEL | MB_DEFBUTTON3, IDRETRY},
    };
    for (const auto& c : cases)
        EXPECT_EQ(defaultButtonOf(c.flags), c.answer) << c.flags;
}

// The test programs' own boxes and dialogs: whatever no test scripted fails it.
TEST(MessageBox, UnscriptedBoxesAndDialogsAndUnusedAnswersFailTheTest)
{
    // EXPECT_NONFATAL_FAILURE passes only if its statement raises exactly one non-fatal failure
    // whose message contains the given text.
    EXPECT_NONFATAL_FAILURE(messageBoxService().show(QStringLiteral("Delete the heat?"), QStringLiteral("Tarvelon"),
                                                     MB_YESNO),
                            "unexpected message box: [Tarvelon] Delete the heat?");
    EXPECT_NONFATAL_FAILURE(fileDialogService().getOpenFileName(QStringLiteral("open"), QStringLiteral("/meets"),
                                                                QStringLiteral("*.tdb")),
                            "unexpected open dialog: [open] at /meets");
    // The inner block ends the double's life within the checked statement, because the unused
    // answer is reported when the double is destroyed.
    EXPECT_NONFATAL_FAILURE(
        {
            testsupport::ScriptedMessageBox boxes;
            boxes.expect(IDOK);
        },
        "1 scripted message box answer(s) left unused");
    EXPECT_NONFATAL_FAILURE(
        {
            testsupport::ScriptedFileDialogs dialogs;
            dialogs.expect(QStringLiteral("/meets/a.tdb"));
        },
        "1 scripted file dialog answer(s) left unused");
    // Once a scripted double is gone, the failing ones stand again.
    EXPECT_NONFATAL_FAILURE(messageBoxService().show(QStringLiteral("again"), QStringLiteral("c"), MB_OK),
                            "unexpected message box");
}

TEST(AppException, BuildsTheStandardErrorText)
{
    try {
        throw AppException(QStringLiteral("Something failed"), "EDatabaseError");
    } catch (const std::exception& error) {
        const QString text = standardErrorText(error, QStringLiteral("TForm1::X"));
        // Only the start is compared, which leaves the line number open. This source file's name
        // is part of the expected text, so renaming the file means changing the string too.
        EXPECT_TRUE(text.startsWith(QStringLiteral("EDatabaseError: PlatformServicesTestSomething failed PlatformServicesTest.cpp Line: ")))
            << text.toStdString();
    }
    // A plain exception has no class name or source position to offer, so its text is built from
    // the place passed in and what().
    const std::runtime_error plain("bad");
    EXPECT_EQ(standardErrorText(plain, QStringLiteral("TForm1::X")), QStringLiteral("Exception occured at TForm1::X: bad"));
    EXPECT_EQ(unknownErrorText(QStringLiteral("TForm1::ProcessTimes")), QStringLiteral("Exception occured: TForm1::ProcessTimes"));
}

// The system clock reads the local time from the C library's zone: its date,
// time of day and offset are those of the zone, also in zones a half hour off
// and across their summer time.
TEST(SystemClock, TellsTheLocalTimeOfTheZone)
{
    // qgetenv gives an empty array for an unset variable as well as for an empty one, so whether
    // TZ was set is kept separately for the restore.
    const bool zoneSet = qEnvironmentVariableIsSet("TZ");
    const QByteArray savedZone = qgetenv("TZ");
    for (const char* zone : {"UTC", "Europe/Oslo", "America/St_Johns", "Australia/Lord_Howe"}) {
        qputenv("TZ", zone);
        // The C library may go on using the zone it loaded earlier until tzset reads TZ again.
        tzset();
        const QDateTime own = platform::clockService().now();
        // This value comes from Qt's own zone lookup by name, so it does not depend on TZ.
        const QDateTime expected = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(zone));
        EXPECT_EQ(own.offsetFromUtc(), expected.offsetFromUtc()) << zone;
        // secsTo between two QDateTime values compares instants and would not notice a wrong zone,
        // which is why offset, time of day and date are checked as well. The margin allows for the
        // clock moving on between the two readings.
        EXPECT_LT(std::abs(own.secsTo(expected)), 2) << zone;
        EXPECT_LT(std::abs(own.time().secsTo(expected.time())), 2) << zone;
        EXPECT_EQ(own.date(), expected.date()) << zone;
    }
    if (zoneSet)
        qputenv("TZ", savedZone);
    else
        qunsetenv("TZ");
    tzset();
}

TEST(PumpingWait, DeliversTimerEventsAndRespectsTheLimit)
{
    bool fired = false;
    // The timer can fire only if waitPumping runs the event loop, and the condition then ends the
    // wait long before its 2000 ms limit.
    QTimer::singleShot(20, [&] { fired = true; });
    EXPECT_TRUE(waitPumping(2000, [&] { return fired; }));

    QElapsedTimer elapsed;
    elapsed.start();
    // The condition stays false, so the result false means the limit ran out, and no less than the
    // full 50 ms may have passed.
    EXPECT_FALSE(waitPumping(50, [] { return false; }));
    EXPECT_GE(elapsed.elapsed(), 50);
    EXPECT_TRUE(pumpRounds(3));
}

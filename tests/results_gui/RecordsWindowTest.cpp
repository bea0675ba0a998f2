/*
 * Drives the race window through its record lists, the classification window, the heat printout
 * and the record import, and checks what arrives in labels, tables, settings, the display library,
 * the console or the hand-held timer. Except for the first test, which uses a bare test main
 * window, each test builds a HeatFile, opens a Race on it and works on race.form. Record times
 * count ten-thousandths of a second, so 251000 reads 25.10. Windows that are found through a
 * global pointer are local objects here: the pointer is set before the action and cleared before
 * the object is destroyed.
 */
#include "RaceWindowFixture.h"

#include "boards/DisplayLibraryDriver.h"
#include "boards/SkorvidLibrary.h"
#include "database/ui/EditRecordListsUnit.h"
#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "platform/DataGrid.h"
#include "platform/BeepService.h"
#include "race/EndOfHeatRules.h"
#include "results/ClassFormUnit.h"
#include "tests/shell/RecordingLibrary.h"
#include "tests/support/ConsoleSimulator.h"
#include "tests/support/RecordingNeighbours.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/TestMainWindow.h"
#include "timing/HandTimerLink.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace racewindow;

// Only list, type and time vary between records. The fixed date and athlete let the expected
// strings of the display calls be written out in full.
TRecord record(const char* list, const char* type, int time)
{
    TRecord r;
    r.RecordListName = list;
    r.RecordListType = type;
    r.RecordTime = time;
    r.MeetDate = QDateTime(QDate(2019, 7, 21), QTime(0, 0));
    r.AthleteLastName = "Muster";
    r.AthleteFirstName = "Anna";
    r.AthleteNation = "GER";
    r.ClubName = "SV Musterstadt";
    return r;
}

TEST(RecordsWindow, RecordsReachTheDisplayAndANewRecordIsAnnounced)
{
    // The test and the window load the same library path, so the calls the window makes can be
    // read through this object. It is declared before the window and therefore outlives it.
    RecordingLibrary recording{QStringLiteral(RECORDING_SKORVID_PATH)};
    ASSERT_TRUE(recording.isLoaded());
    testsupport::ScopedBeepRecorder beeps;
    testsupport::TestMainWindow window;
    auto messages = std::make_unique<testsupport::RecordingCurrentMessages>();
    // The reference is taken before the move, since the window owns the messages object
    // afterwards.
    testsupport::RecordingCurrentMessages& shown = *messages;
    window.CurrentMessages = std::move(messages);
    ASSERT_TRUE(window.LoadSkorvid(QStringLiteral(RECORDING_SKORVID_PATH)));
    window.DisplayLibrary->SetUseSkorvid(true);
    window.Settings.ShowNewRecord = true;
    window.Core().CreateRecords();
    *window.CurrentRecords[0] = record("Club", "CR", 251000);
    *window.CurrentRecords[2] = record("National", "NR", 248000);
    // Drops the calls made while loading and switching on the library, so that the comparison
    // below sees only those of SendRecordsToSkorvid.
    recording.clear();

    window.SendRecordsToSkorvid();
    // The date is packed as year * 65536 + month * 256 + day: 2019-07-21 gives 132317184 + 1792 +
    // 21 = 132318997. Slot 1 was left as created and is still sent, with empty texts, time 0 and
    // 124455966, which unpacks the same way to 1899-12-30. An empty slot thus overwrites whatever
    // the display held for it.
    EXPECT_EQ(recording.calls(),
              QStringList({"SetRecordData|0|CR|Club|132318997|Muster|Anna|GER|SV Musterstadt|251000",
                           "SetRecordData|1|||124455966|||||0",
                           "SetRecordData|2|NR|National|132318997|Muster|Anna|GER|SV Musterstadt|248000"}));

    recording.clear();
    // The second argument is the lane and the third the slot in CurrentRecords: 0 names the Club
    // list and 2 the National list in the messages below.
    window.OnNewRecordEvent(nullptr, 3, 0);
    window.OnNewRecordEvent(nullptr, 3, 2);
    // Two records in a row cause one layout call only, while the warning beep and the message come
    // once per record.
    EXPECT_EQ(recording.calls(), QStringList{"SetNewLayout|34"});
    EXPECT_EQ(window.DisplayLibrary->Layout(), 34);
    EXPECT_EQ(beeps.beeps, QList<platform::BeepKind>(2, platform::BeepKind::Warning));
    EXPECT_EQ(shown.texts, QStringList({"New Record on Lane 3 for the record list: Club",
                                        "New Record on Lane 3 for the record list: National"}));
    window.DisplayLibrary->ReleaseSkorvid();
}

// The current records of the heat file's event (100 m free, men, LCM).
TEST(RecordsWindow, TheEventsRecordsGoToTheLabelAndTheLanes)
{
    HeatFile file(100, 1, "FREE", 2);
    Race race(file, 2);
    TForm1& form = *race.form;
    // Inserts one stored record that matches the event of the heat file; the time goes into the
    // Tarvelon column. List, type and time are the parts that differ between the calls.
    const auto add = [&](const char* list, const char* type, int time) {
        EXPECT_TRUE(form.SendSQLCmd("INSERT INTO Records (RecordListName, RecordListType, Tarvelon, Course, "
                                    "Distance, RelayCount, Stroke, Gender) VALUES (?, ?, ?, 'LCM', 100, 1, 'FREE', "
                                    "'M')",
                                    {list, type, time}));
    };
    add("Club", "", 251000);
    add("National", "National record", 248000);
    // World is in none of the three slots chosen below, so it must not show up in the label or the
    // tooltip.
    add("World", "WR", 300000);

    form.Settings.RecordList = {"Club", "National", ""};
    form.LoadCurrentRecords();
    // The label shows the faster of the two records found, 248000 against 251000, although it sits
    // in slot 1. Its text starts with the record type, not with the list name.
    EXPECT_EQ(form.RecordL->text(), "National record: 24.80");
    // The tooltip has one line per slot in slot order, and the unused third slot still takes a
    // line with an empty name and 0.00.
    EXPECT_EQ(form.RecordL->toolTip(), "Club: 25.10\nNational: 24.80\n: 0.00");
    EXPECT_EQ(form.CurrentRecords[1]->RecordTime, 248000);

    // Clearing the choice has to reset the records loaded before; otherwise slot 1 would keep its
    // 248000 and the label would go on showing it.
    form.Settings.RecordList = {"", "", ""};
    form.LoadCurrentRecords();
    EXPECT_EQ(form.RecordL->text(), "No Record");
    EXPECT_EQ(form.RecordL->toolTip(), "There is no record for this event");
    EXPECT_EQ(form.CurrentRecords[1]->RecordTime, 0);
}

// The operator picks the lists in the dialog over the stored records; OK
// stores the choice and the current records follow it.
TEST(RecordsWindow, TheRecordListsDialogChoosesTheListsOfTheThreeSlots)
{
    HeatFile file(100, 1, "FREE", 2);
    Race race(file, 2);
    TForm1& form = *race.form;
    // The rows are inserted out of alphabetical order on purpose of the check below: the combo box
    // has to offer Club, National, World.
    for (const auto& [list, type, time] : {std::tuple("National", "National record", 248000),
                                           std::tuple("Club", "", 251000), std::tuple("World", "WR", 300000)})
        ASSERT_TRUE(form.SendSQLCmd("INSERT INTO Records (RecordListName, RecordListType, Tarvelon, Course, "
                                    "Distance, RelayCount, Stroke, Gender) VALUES (?, ?, ?, 'LCM', 100, 1, 'FREE', 'M')",
                                    {list, type, time}));
    // "Gone" has no row in Records. Such a stored name must leave its combo box without a
    // selection, index -1, instead of selecting some other list.
    form.Settings.RecordList = {"Club", "Gone", ""};
    TEditRecordListsForm dialog;
    dialog.FormCreate(&dialog);
    // RecordLists1Click takes no dialog argument; it reaches this one through the global pointer.
    EditRecordListsForm = &dialog;

    QStringList items;
    QString chosenBefore;
    int chosenMissing = 0;
    int gridRows = -1;
    // The click below does not return until the dialog is closed, so the dialog is operated from a
    // timer that fires once its event loop runs. The lambda copies what it sees into the locals
    // above and checks nothing itself; the expectations follow after the click.
    QTimer::singleShot(0, &dialog, [&] {
        for (int i = 0; i < dialog.RecordType2CB->count(); ++i)
            items << dialog.RecordType2CB->itemText(i);
        chosenBefore = dialog.GetRecordType(0);
        chosenMissing = dialog.RecordType1CB->currentIndex();
        // Has to be read while the dialog is open, because the grid has lost its data set after
        // closing. A result of -1 means there was no data set, as distinct from an empty one.
        gridRows = dialog.EditRecordsDBGrid->dataSet() ? dialog.EditRecordsDBGrid->dataSet()->recordCount() : -1;
        dialog.SetRecordType(0, "National");
        dialog.SetRecordType(1, "Club");
        // Ends the dialog with OK. Without this click the call that opened it would never come
        // back and the test would hang.
        dialog.BOK->click();
    });
    form.RecordLists1Click(form.RecordLists1);
    // Cleared before the dialog goes out of scope, so that the global does not point to a
    // destroyed object.
    EditRecordListsForm = nullptr;

    EXPECT_EQ(items, QStringList({"Club", "National", "World"}));
    EXPECT_EQ(chosenBefore, "Club");
    EXPECT_EQ(chosenMissing, -1);
    EXPECT_EQ(gridRows, 3);
    // Slots 0 and 1 take the new choice, and slot 2, which the lambda did not touch, stays empty.
    EXPECT_EQ(form.Settings.RecordList, (std::array<QString, 3>{"National", "Club", ""}));
    EXPECT_EQ(form.Tools->ReadString(kSettingsKey, kRecordList0, QString()), "National");
    // The default "unset" tells a stored empty string from a missing key: only a value that was
    // really written comes back as "".
    EXPECT_EQ(form.Tools->ReadString(kSettingsKey, kRecordList2, QStringLiteral("unset")), "");
    EXPECT_EQ(form.RecordL->text(), "National record: 24.80");
    // Closing takes the data set off the grid and closes the records table, so nothing stays open
    // behind the dialog.
    EXPECT_EQ(dialog.EditRecordsDBGrid->dataSet(), nullptr);
    EXPECT_FALSE(form.Database->RecordsADOTable.isActive());
}

// A touch during the race shows in the classification window's rows.
TEST(ClassificationWindow, ATouchReachesTheRowOfItsPlace)
{
    HeatFile file(100, 1, "FREE", 3);
    Race race(file, 3);
    TForm1& form = *race.form;
    TClassForm window;
    window.FormCreate(&window);
    // Set before ApplyNumberOfLanes, which sizes the rows of the window found through this
    // pointer: three lanes give three rows.
    ClassForm = &window;
    form.ApplyNumberOfLanes();
    EXPECT_EQ(window.RowCount(), 3);

    // One touch per lane is set both for the run and for each lane, so the single 'T' fed below is
    // enough to place a lane.
    form.Runs.Touches = 1;
    for (int lane = 1; lane <= 3; ++lane)
        race.lane(lane).SetMaxTouches(1);
    // The 'E' feed on lane 0 sets the start at T0. The touches are given relative to it, so T0 +
    // 58200 ms reads 00:58.20.
    ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
    ASSERT_TRUE(race.feed(3, 0, 'T', 1, 1, T0 + ms(58200)));
    ASSERT_TRUE(race.feed(1, 0, 'T', 1, 1, T0 + ms(59870)));
    ClassForm = nullptr;

    // The row of a label is the place and its column 1 the lane: lane 3 touched first and stands
    // in row 1, lane 1 follows in row 2. Lane 2 has no touch, so row 3 stays empty.
    EXPECT_EQ(window.Label(1, 1)->text(), "3");
    EXPECT_EQ(window.Label(1, 2)->text(), "00:58.20");
    EXPECT_EQ(window.Label(2, 1)->text(), "1");
    EXPECT_EQ(window.Label(2, 2)->text(), "00:59.87");
    EXPECT_EQ(window.Label(3, 1)->text(), "");
}

// Stands in for the hand-held timer and keeps the lines as the exact bytes it was given, so that
// the encoding and the line end can be compared.
class RecordingHandTimer final : public THandTimerLink {
public:
    void SendString(const QByteArray& line) override { lines << line; }
    QList<QByteArray> lines;
};

// A heat of event 5 on the console simulator: lane 2 first, lane 1 second.
TEST(K7Window, TheHeatGoesToTheConsolesPrinterOrTheHandHeldTimer)
{
    HeatFile file(100, 1, "FREE", 2);
    Race race(file, 2);
    TForm1& form = *race.form;
    auto timer = std::make_unique<RecordingHandTimer>();
    RecordingHandTimer& handTimer = *timer;
    form.HandTimer = std::move(timer);
    EXPECT_TRUE(form.SendSQLCmd("UPDATE Event SET EventNr=5"));
    // The UPDATE goes past the open event table, which has to be read again before the printout
    // can show event 5.
    form.Database->EventADOTable.refresh();
    form.Runs.Touches = 1;
    for (int lane = 1; lane <= 2; ++lane)
        race.lane(lane).SetMaxTouches(1);
    ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
    ASSERT_TRUE(race.feed(2, 0, 'T', 1, 1, T0 + ms(58200)));
    ASSERT_TRUE(race.feed(1, 0, 'T', 1, 1, T0 + ms(59870)));
    // The expected lines below rely on this order, with lane 2 printed before lane 1.
    ASSERT_EQ(race.lane(2).GetRank(), 1);

    // Nowhere to print: nothing is sent.
    form.Settings.TimingComPort = 1;
    // A COM port is set but no console is attached yet, and in this state the hand-held timer must
    // not step in either.
    form.CurrentHeatK7Click(form.CurrentHeatK7);
    EXPECT_TRUE(handTimer.lines.isEmpty());

    testsupport::ConsoleSimulator console;
    ASSERT_NO_FATAL_FAILURE(attachOperational(form, console));
    // The printout waits for an answer to its DTP lines. With this prefix rule the simulator gives
    // one, and the timeout message checked below is not logged.
    console.answerPrefix("DTP", {"DTP"});
    form.GermanPrinterText = true;
    form.Messages.set(179, QString::fromUtf8("Ergebnis f\u00fcr:"));
    // A finished run is headed by message 179, while the next test, whose run is not finished,
    // gets message 178.
    form.Runs.Finished = true;

    form.CurrentHeatK7Click(form.CurrentHeatK7);
    const QList<QByteArray> lines = console.lines();
    // Guards the fixed indexes below, which would otherwise reach past the end of a short
    // printout.
    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ(lines[2], QByteArray("DTPErgebnis f\x81r:   5/1")); // CP850
    EXPECT_EQ(lines[4], "DTPRank|Lane| Time");
    // Each lane takes a result line, and the line after the first one reports the missing backup
    // time. The second place therefore starts at index 8, not directly after index 5.
    EXPECT_EQ(lines[5], "DTP  1.|  2 | " + race.lane(2).GetTotalTimeText().toLatin1());
    EXPECT_EQ(lines[6], "DTP no Backup");
    EXPECT_EQ(lines[8], "DTP  2.|  1 | " + race.lane(1).GetTotalTimeText().toLatin1());
    // The printout closes with three lines that hold nothing after the command.
    EXPECT_EQ(lines.mid(lines.size() - 3), QList<QByteArray>(3, "DTP "));
    EXPECT_FALSE(race.logged("Timeout: Did not receive DTP Answer"));

    // A second printout while the first one waits for the console is ignored.
    console.clearReceived();
    // Clicks the menu item again from inside the console's reply to the Rank line, when the first
    // printout is certain to be under way. A click after the outer call had returned would just
    // print the heat a second time.
    console.setResponder([&](const QByteArray& line) {
        if (line.startsWith("DTPRank"))
            form.CurrentHeatK7Click(form.CurrentHeatK7);
        return QList<QByteArray>();
    });
    form.CurrentHeatK7Click(form.CurrentHeatK7);
    // The same number of lines as in the first printout shows that the nested click added none.
    EXPECT_EQ(console.lines().size(), lines.size());
    EXPECT_TRUE(race.logged("Heat printout on the console printer ignored"));
    EXPECT_TRUE(handTimer.lines.isEmpty());
}

// Without the console, the hand-held timer takes the same lines, unconverted.
TEST(K7Window, TheHandHeldTimerStandsInForTheConsole)
{
    HeatFile file(100, 1, "FREE", 2);
    testsupport::RecordingConsoleLink* link = nullptr;
    Race race(file, 2, [&](TForm1& form) {
        auto fake = std::make_unique<testsupport::RecordingConsoleLink>();
        // The raw pointer is kept because the form owns the link from the next line on; it is
        // valid as long as the race lives.
        link = fake.get();
        form.ConsoleLink = std::move(fake);
    });
    TForm1& form = *race.form;
    auto timer = std::make_unique<RecordingHandTimer>();
    RecordingHandTimer& handTimer = *timer;
    form.HandTimer = std::move(timer);
    form.GermanPrinterText = true;
    form.Messages.set(178, QString::fromUtf8("Zwischenstand f\u00fcr:"));
    form.Settings.TimingComPort = 0;

    link->handTimerProgram = false; // neither console nor hand-held timer
    form.CurrentHeatK7Click(form.CurrentHeatK7);
    EXPECT_TRUE(handTimer.lines.isEmpty());
    EXPECT_TRUE(link->lines.isEmpty());

    // With TimingComPort at 0, this flag alone decides whether the hand-held timer gets the
    // printout: the same click sent nothing a moment ago.
    link->handTimerProgram = true;
    form.CurrentHeatK7Click(form.CurrentHeatK7);
    ASSERT_GE(handTimer.lines.size(), 8);
    // Here the umlaut stays the Latin-1 byte FC, where the console got the CP850 byte 81, and each
    // line carries its own carriage return.
    EXPECT_EQ(handTimer.lines[2], QByteArray("DTPZwischenstand f\xfcr:   1/1\r"));
    EXPECT_TRUE(link->lines.isEmpty());
}

// The menu item reads the chosen file into the open database and says why a
// file could not be read.
TEST(RecordsWindow, TheHyTekImportTellsWhatItCouldNotRead)
{
    HeatFile file(100, 1, "FREE", 2);
    Race race(file, 2);
    TForm1& form = *race.form;
    testsupport::ScriptedFileDialogs dialogs;
    // Builds a record file from a 120-byte header and `blocks` blocks of 120 bytes, and returns
    // its path. The count field in the header is passed separately, so it can disagree with the
    // blocks that follow. The file is closed when the lambda returns, which puts all bytes on disk
    // before the import reads them.
    const auto write = [&](const char* name, const QByteArray& count, int blocks) {
        QByteArray bytes(120, ' ');
        bytes.replace(3, 4, count);
        bytes.replace(14, 5, "LClub");
        for (int i = 0; i < blocks; ++i) {
            QByteArray block(120, ' ');
            const auto put = [&block](int at, const QByteArray& text) { block.replace(at, text.size(), text); };
            put(0, "11 50     I");
            put(11, "Eva Muster");
            put(91, "072119");
            put(97, QByteArray::fromHex("e17a6f86"));
            put(109, "20");
            // Numbers the blocks in their first byte, so that two blocks of one file are not
            // identical.
            block[0] = char('0' + i);
            bytes += block;
        }
        const QString path = race.folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    };
    const auto records = [&] { return form.SendSQLQry("SELECT COUNT(*) FROM Records").value(0, 0).asInteger(); };

    // The count in the header is one higher than the number of records: "   3" announces two, and
    // two blocks follow, so the import is complete and shows no box.
    dialogs.expect(write("good.rec", "   3", 2));
    form.HyTekRecordImportClick(form.HyTekRecordImport);
    EXPECT_EQ(records(), 2);
    EXPECT_TRUE(race.boxes.texts().isEmpty());

    // The digit stands at the left of the field with blanks after it, which the import refuses to
    // read as a number although two good blocks follow.
    dialogs.expect(write("count.rec", "3   ", 2));
    race.boxes.expect(platform::IDOK);
    form.HyTekRecordImportClick(form.HyTekRecordImport);
    EXPECT_EQ(race.boxes.texts().value(0),
              "The record file was not imported.\nThe record count of the file cannot be read.");

    // Three announced, one present: it is imported and the short file is told.
    dialogs.expect(write("cut.rec", "   4", 1));
    race.boxes.expect(platform::IDOK);
    form.HyTekRecordImportClick(form.HyTekRecordImport);
    // "   4" announces three records and the file has one block. That block repeats the first one
    // of good.rec, and the table still holds two rows afterwards instead of three.
    EXPECT_TRUE(race.boxes.texts().value(1).startsWith("The file ends early: it holds 1 of the 3 records"));
    EXPECT_EQ(records(), 2);

    // An empty path is what a cancelled file dialog returns; no third box may appear.
    dialogs.expect(QString()); // cancelled
    form.HyTekRecordImportClick(form.HyTekRecordImport);
    EXPECT_EQ(race.boxes.texts().size(), 2);
}

} // namespace

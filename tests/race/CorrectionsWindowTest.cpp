/*
 * Drives the race window as an operator would, with lane panel clicks, menu handlers, keys and
 * dialogs, and checks the outcome in the heat's database file, on the lane panels and in the log.
 * Times enter either through the lane simulator or through race.feed(). The editor dialogs are
 * reached through global pointers, so a test points the global at its local editor before the
 * window needs it and clears it at the end. Work inside an open dialog is handed to whenShown()
 * before the call that opens it, and has to close the dialog for that call to return.
 */
#include "RaceWindowFixture.h"

#include "database/ui/EditCompetitorsUnit.h"
#include "database/ui/EditRelayTeamUnit.h"
#include "database/ui/EditTimesUnit.h"
#include "race/LaneUnit.h"
#include "shell/Unit1.h"
#include "tests/support/OperatorInput.h"
#include "tests/support/Patience.h"
#include "tests/support/RecordingNeighbours.h"
#include "tests/support/ScopedServices.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace racewindow;

// The window shown and active, as the operator has it in front of him.
void activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    // An ASSERT in a helper leaves only the helper, so the calling test goes on after a failure
    // here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The offscreen platform leaves a dialog's parent the active window.
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::activeWindow(), &window);
}

// A left press and release in the bus zone of the left end of a lane panel.
int leftBusZone(const TLane& lane)
{
    // Scales a position of 115 on a panel 1008 wide to the present width: 504 gives 57.
    // Multiplying first matters, since 115 / 1008 is 0 in whole numbers.
    return lane.width() * 115 / 1008;
}
void pressBus(TLane& lane)
{
    // The handler is called directly, so the position is relative to the image and no real mouse
    // event is involved.
    lane.FormMouseDown(lane.LaneImageEnabled, Qt::LeftButton, leftBusZone(lane), 10);
}
void releaseBus(TLane& lane)
{
    lane.FormMouseUp(lane.LaneImageEnabled, Qt::LeftButton, leftBusZone(lane), 10);
}

QStringList timesOf(const HeatFile& file)
{
    // One line per stored row in order of insertion. "1TTNV" reads as RelayNr 1, Channel T, Side
    // T, Invers N, Status V.
    return testsupport::sqliteLines(file.f.path(),
                                    "SELECT RelayNr || Channel || Side || Invers || Status FROM Times ORDER BY ID");
}

TEST(CorrectionsWindow, LaneSimulatorWithoutConsole)
{
    // The simulator's times come from this clock. It stands at 10:00, so the start below must be
    // exactly 10 hours, and time moves on only through advanceMs().
    testsupport::ScopedClock clock(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    HeatFile file(100, 1, "FREE");
    Race race(file);
    TForm1& form = *race.form;
    form.Settings.EnableSimulator = true;
    form.Runs.Touches = 2;
    TLane& lane = race.lane(1);
    lane.SetMaxTouches(2);
    lane.SetSimulatorEnabled(true);
    activate(form);
    // The side decides the third letter of the expected rows, so the test stops here if the layout
    // is the other way round.
    ASSERT_FALSE(lane.GetMainSideLeft());  // as the window lays it out: the left end is the turn end ('T')

    pressBus(lane);  // before the start: nothing
    EXPECT_TRUE(timesOf(file).isEmpty());

    QTest::keyClick(&form, Qt::Key_M, Qt::ControlModifier);
    ASSERT_EQ(form.Runs.StartTime, 10 * kTimeHour);
    EXPECT_EQ(timesOf(file), QStringList { "0ERNV" });
    // The gauges must hold something, or the press that empties them would prove nothing.
    ASSERT_NE(lane.GetBlockTimeMain(), 0);

    clock.clock().advanceMs(2000);
    pressBus(lane);  // the first press only empties the start-block gauges
    EXPECT_EQ(lane.GetBlockTimeMain(), 0);
    EXPECT_EQ(timesOf(file).size(), 1);

    // After the 2 s above, this press comes at 32.0 s and its release at 32.2 s. The manual button
    // follows at 61.2 s and the second press at 62.2 s, which is the total time of 62200 ms.
    clock.clock().advanceMs(30000);
    pressBus(lane);
    clock.clock().advanceMs(200);
    releaseBus(lane);
    clock.clock().advanceMs(29000);
    lane.MBRClick(lane.MBR1);  // a button of the start end
    clock.clock().advanceMs(1000);
    pressBus(lane);
    clock.clock().advanceMs(200);
    releaseBus(lane);
    pressBus(lane);  // a third touch the event does not have
    // A press stores a row with Invers N and its release one with Invers I. The manual button
    // stores Channel 1 and does not raise the touch count, which stays at 2 after the third press
    // as well.
    EXPECT_EQ(timesOf(file), QStringList({ "0ERNV", "1TTNV", "1TTIV", "21SNV", "2TTNV", "2TTIV" }));
    EXPECT_EQ(lane.GetTouches(), 2);
    EXPECT_EQ(lane.GetTotalTime(), ms(62200));
    EXPECT_TRUE(race.logged("Timesimulator Event on Lane: 1 Channel:1 Source:S Touchnumber:2"));
}

// Touch 2 passes through three stages: the raised counter fills it from the manual time, a late
// pad time takes over, and replacing followed by restoring must end at the pad time. The sequence
// runs once with the heat running and once with it stopped.
TEST(CorrectionsWindow, RaisedCounterTakesTheManualTimeAndRestoreUndoesIt)
{
    for (const TControllerState state : { TControllerState::RunningHeat, TControllerState::RaceStopped }) {
        HeatFile file(200, 1, "FREE");
        Race race(file);
        TForm1& form = *race.form;
        form.Settings.EnableSimulator = true;
        form.Runs.Touches = 4;
        TLane& lane = race.lane(1);
        lane.SetMaxTouches(4);
        ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
        ASSERT_TRUE(race.feed(1, 0, 'T', 1, 1, T0 + ms(30000)));
        ASSERT_TRUE(race.feed(1, 1, 'S', 2, 1, T0 + ms(61000)));  // the pad missed touch 2

        // Raising the counter from 1 to 2 needs a time for touch 2, and the stored manual time of
        // 61000 ms supplies it. A new row with Channel T is added while the manual row "21SNV"
        // stays.
        lane.SetTouches(2);
        EXPECT_EQ(lane.GetTouches(), 2);
        EXPECT_EQ(lane.GetTotalTime(), ms(61000));
        // Touch 2 of a race started at the start end is made there.
        EXPECT_EQ(timesOf(file), QStringList({ "0ERNV", "1TTNV", "21SNV", "2TSNV" }));

        // A pad time that came late is taken for the touch, then replaced by the manual time again.
        ASSERT_TRUE(race.feed(1, 0, 'S', 2, 1, T0 + ms(61500)));
        // The state is set only now, after the times are in, so that both rounds store them under
        // the same conditions.
        form.ControllerState = state;
        form.OnReplaceWithManualEvent(lane.Replacewithm1, 1);
        form.OnRestoreLastTimeEvent(lane.Restorelasttime1, 1);
        // Picks the rows that count as touch times. If the restore left both the replaced and the
        // restored time valid, touch 2 would appear twice and the comparison would fail.
        const QStringList valid = testsupport::sqliteLines(
            file.f.path(), "SELECT RelayNr || '|' || DayTime FROM Times WHERE Status='V' AND Invers='N' "
                           "AND Channel IN ('T','C') ORDER BY RelayNr");
        EXPECT_EQ(valid, QStringList({ QStringLiteral("1|%1").arg(T0 + ms(30000)),
                                       QStringLiteral("2|%1").arg(T0 + ms(61500)) }))
            << static_cast<int>(state);
        EXPECT_EQ(lane.GetTotalTime(), ms(61500)) << static_cast<int>(state);
    }
}

TEST(CorrectionsWindow, TimesEditorOnTheStartRowsAndItsChangesComeBack)
{
    // Fixes the time and decimal separators, so that the editor's time texts don't depend on the
    // machine's locale.
    testsupport::ScopedLocale locale { QLatin1Char(':'), QLatin1Char('.') };
    HeatFile file(100, 1, "FREE");
    Race race(file);
    TForm1& form = *race.form;
    TEditTimes editor;
    EditTimes = &editor;
    editor.FormCreate(&editor);
    ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
    // A touch on the same lane, there to be filtered out: the editor opened for the start must
    // list "E" alone.
    ASSERT_TRUE(race.feed(1, 0, 'S', 1, 1, T0 + ms(30000)));

    QStringList sources;
    // The list is read while the dialog is up, and reject() then lets the click handler return.
    testsupport::whenShown(&editor, [&] {
        for (int i = 0; i < editor.TimesListView->topLevelItemCount(); ++i)
            sources << editor.TimesListView->topLevelItem(i)->text(TEditTimes::SourceColumn);
        editor.reject();
    });
    form.CorrectStarttime1Click(form.CorrectStarttime1);
    EXPECT_EQ(sources, QStringList { "E" });
    EXPECT_TRUE(editor.FilterSourceCB->isChecked());
    // The handler remains set after the dialog has closed, which lets the test call it below as
    // the editor would.
    ASSERT_TRUE(editor.OnTimeChanged);

    // The start moved back by a second while the heat runs, no console: written at once.
    const int startId = testsupport::valueOnFile(file.f.path(), "SELECT ID FROM Times WHERE Channel='E'").toInt();
    // The row is marked 'I' first, so the 'V' expected below shows that the change writes the
    // status as well as the time.
    form.SendSQLCmd("UPDATE Times SET Status='I' WHERE ID=?", { startId });
    editor.OnTimeChanged(&editor, T0 - ms(1000), startId, true, true, 'E', 1, file.lane1, 0);
    EXPECT_EQ(timesOf(file), QStringList({ "0ERNV", "1TSNV" }));
    EXPECT_EQ(testsupport::valueOnFile(file.f.path(), "SELECT DayTime FROM Times WHERE Channel='E'").toInt(),
              T0 - ms(1000));
    EXPECT_TRUE(race.logged("Could not send change to controller: changed in database."));
    EditTimes = nullptr;
}

// The times editor open on lane 2 while times arrive: its list follows each
// time of its lane and each start (stored on lane 1's row), and every build
// selects the first item, the newest time. A time of lane 1 leaves the list,
// and what the operator typed, alone.
TEST(CorrectionsWindow, TimesEditorListFollowsTheTimesStoredWhileItIsOpen)
{
    testsupport::ScopedLocale locale { QLatin1Char(':'), QLatin1Char('.') };
    HeatFile file(100, 1, "FREE");
    Race race(file);
    TForm1& form = *race.form;
    form.Runs.Touches = 2;
    race.lane(1).SetMaxTouches(2);
    race.lane(2).SetMaxTouches(2);
    TEditTimes editor;
    EditTimes = &editor;
    editor.FormCreate(&editor);
    ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));

    // Reads the list from top to bottom as relay number plus source, so "1T" above "0E" also
    // checks the order.
    const auto items = [&editor] {
        QStringList texts;
        for (int i = 0; i < editor.TimesListView->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = editor.TimesListView->topLevelItem(i);
            texts << item->text(TEditTimes::RelayColumn) + item->text(TEditTimes::SourceColumn);
        }
        return texts;
    };
    // An empty list counts as not selected. The item must be both current and selected, as Qt
    // tracks the two separately.
    const auto firstSelected = [&editor] {
        const QTreeWidgetItem* first = editor.TimesListView->topLevelItem(0);
        return first && editor.TimesListView->currentItem() == first && first->isSelected();
    };
    QStringList afterTouch;
    QStringList afterCorrectedStart;
    QString typedBefore;
    QString typed;
    // Collects the result of both list builds; one miss keeps it false until it is checked after
    // the dialog.
    bool selected = true;
    // The times are fed from inside the dialog's callback because OnEditTimesEvent() below does
    // not return until the editor closes. The findings are copied to locals and compared
    // afterwards.
    testsupport::whenShown(&editor, [&] {
        race.feed(2, 0, 'T', 1, 1, T0 + ms(30000));
        // The list follows a stored time through the event loop, so the new length is waited for
        // rather than expected at once.
        testsupport::eventually([&] { return items().size() == 2; });
        afterTouch = items();
        selected = selected && firstSelected();

        editor.TimeME->setText(QStringLiteral("00:00:29.9000"));
        // Read back before the next time arrives, so the later comparison shows whether that time
        // disturbed the field.
        typedBefore = editor.TimeME->displayText();
        race.feed(1, 0, 'T', 1, 1, T0 + ms(31000));
        // Nothing should change for a time of lane 1, so there is no condition to wait for;
        // pending events are run to let a wrong rebuild happen.
        QCoreApplication::processEvents();
        typed = editor.TimeME->displayText();

        race.feed(0, 5, 'C', 1, 1, T0 + ms(100));  // the corrected start, as the console sends it back
        testsupport::eventually([&] { return items().size() == 3; });
        afterCorrectedStart = items();
        selected = selected && firstSelected();
        editor.reject();
    });
    form.OnEditTimesEvent(&race.lane(2), 2);

    EXPECT_EQ(afterTouch, QStringList({ "1T", "0E" }));
    EXPECT_EQ(typed, typedBefore);
    EXPECT_EQ(typed, QStringLiteral("00:00:29.9000"));
    // The corrected start, 100 ms after the first one, is listed between the touch and the
    // original start, which is kept.
    EXPECT_EQ(afterCorrectedStart, QStringList({ "1T", "0I", "0E" }));
    EXPECT_TRUE(selected);
    EditTimes = nullptr;
}

TEST(CorrectionsWindow, EditCompetitorChoosesAnotherEntryForTheLane)
{
    HeatFile file(100, 1, "FREE", 3);
    // Lane 3 gets its competitor by name through a subquery, so the test does not rely on the ids
    // the database hands out.
    ASSERT_TRUE(testsupport::runOnFile(
        file.f.path(), { "INSERT INTO Competitors (FirstName, LastName) VALUES ('Kari', 'Nordmann')",
                         "INSERT INTO Competitors (FirstName, LastName) VALUES ('Ola', 'Hansen')",
                         "UPDATE Lanes SET CompetitorID=(SELECT ID FROM Competitors WHERE FirstName='Kari') "
                         "WHERE LaneNr=3" }));
    const auto idOf = [&](const char* firstName) {
        return testsupport::valueOnFile(file.f.path(),
                                        QStringLiteral("SELECT ID FROM Competitors WHERE FirstName='%1'").arg(firstName))
            .toInt();
    };
    const int kari = idOf("Kari");
    const int ola = idOf("Ola");
    Race race(file, 3);
    TForm1& form = *race.form;
    TEditCompetitors editor;
    EditCompetitors = &editor;
    editor.FormCreate(&editor);
    // Reads the file again at each call, so it sees what was stored and not what the window
    // remembers.
    const auto lane3 = [&] {
        return testsupport::valueOnFile(file.f.path(), "SELECT CompetitorID FROM Lanes WHERE LaneNr=3").toInt();
    };

    int shownFirst = 0;
    // First round: the editor must open on the lane's present competitor, and cancelling must
    // leave the lane as it was and the table closed.
    testsupport::whenShown(&editor, [&] {
        shownFirst = editor.ADOTable1.field("ID").asInteger();
        editor.reject();
    });
    form.OnEditCompetitorEvent(race.lane(3).EditCompetitor, 3);
    EXPECT_EQ(shownFirst, kari);
    EXPECT_EQ(lane3(), kari);
    EXPECT_FALSE(editor.ADOTable1.isActive());

    // Second round: the record the table stands on when the dialog is accepted becomes the lane's
    // competitor, so moving the cursor is the whole choice.
    testsupport::whenShown(&editor, [&] {
        editor.ADOTable1.locate("ID", ola);
        editor.accept();
    });
    form.OnEditCompetitorEvent(race.lane(3).EditCompetitor, 3);
    EXPECT_EQ(lane3(), ola);
    // The lane panel must show the new name too, not only the file.
    EXPECT_TRUE(race.lane(3).GetCompetitorName().contains("Hansen"));
    EditCompetitors = nullptr;
}

TEST(CorrectionsWindow, EditCompetitorOfARelayChoosesTheTeam)
{
    HeatFile file(400, 4, "FREE", 2);
    ASSERT_TRUE(testsupport::runOnFile(file.f.path(), { "INSERT INTO RelayTeam (TeamName) VALUES ('Bergen')",
                                                        "INSERT INTO RelayTeam (TeamName) VALUES ('Oslo')" }));
    const int oslo = testsupport::valueOnFile(file.f.path(), "SELECT ID FROM RelayTeam WHERE TeamName='Oslo'").toInt();
    Race race(file);
    TEditRelayTeam editor;
    EditRelayTeam = &editor;
    editor.FormCreate(&editor);
    testsupport::whenShown(&editor, [&] {
        editor.ADOTable1.locate("ID", oslo);
        editor.accept();
    });
    race.form->OnEditCompetitorEvent(race.lane(2).EditCompetitor, 2);
    // IFNULL is needed because joining NULL to a text gives NULL in SQLite. The '-' shows that a
    // relay stores its team and leaves the competitor empty.
    EXPECT_EQ(testsupport::sqliteLines(file.f.path(), "SELECT RelayTeamID || '|' || IFNULL(CompetitorID, '-') FROM Lanes "
                                                      "WHERE LaneNr=2"),
              QStringList { QStringLiteral("%1|-").arg(oslo) });
    // The lane had no team, so the editor looks for id 0 and logs that it is not there. The dialog
    // can still be used and its choice is stored.
    EXPECT_TRUE(race.logged("Error: Could not locate EditRelayTeam: 0"));
    EditRelayTeam = nullptr;
}

// The window with ten lanes from 1 and a console link that records what it is sent.
struct KeyRace {
    // Must be declared before race: the setup function run by race's initializer fills it, and a
    // later member would be reset to null afterwards. The form owns the link, so this pointer is
    // valid only while the form keeps it.
    testsupport::RecordingConsoleLink* console = nullptr;
    HeatFile file { 100, 1, "FREE", 10 };
    Race race { file, 10, [this](TForm1& form) {
                   auto link = std::make_unique<testsupport::RecordingConsoleLink>();
                   console = link.get();
                   form.ConsoleLink = std::move(link);
               } };
    TForm1& form = *race.form;
};

TEST(CorrectionsWindow, KeysActOnTheActiveMainWindowAheadOfItsControls)
{
    KeyRace keys;
    TForm1& form = keys.form;
    auto* edit = new QLineEdit(&form);
    int menuBeeps = 0;
    // Competes for Ctrl+B with the window's own key handling; the counter tells which of the two
    // got the key.
    auto* beepItem = new QAction(&form);
    beepItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    form.addAction(beepItem);
    QObject::connect(beepItem, &QAction::triggered, [&] { ++menuBeeps; });
    activate(form);
    edit->setFocus();

    keys.race.lane(10).SetBlockTimeMain(50000);
    // Keypad 0 stands for lane 10. The key is sent to the edit but taken by the window, so no "0"
    // turns up in the text checked below.
    QTest::keyClick(edit, Qt::Key_0, Qt::KeypadModifier);
    EXPECT_EQ(keys.race.lane(10).GetBlockTimeMain(), 0);
    QTest::keyClick(edit, Qt::Key_5, Qt::KeypadModifier);  // no gauge: the edit has it
    EXPECT_EQ(edit->text(), "5");

    // The same key switches all ten lanes off at the first press and on again at the second.
    for (const bool enabled : { false, true }) {
        QTest::keyClick(edit, Qt::Key_Period, Qt::ControlModifier | Qt::KeypadModifier);
        for (int lane = 1; lane <= 10; ++lane)
            EXPECT_EQ(keys.race.lane(lane).GetLaneEnabled(), enabled) << lane;
    }

    QTest::keyClick(edit, Qt::Key_B, Qt::ControlModifier);  // no console: the menu has it
    EXPECT_EQ(menuBeeps, 1);
    // Once the console is operational, the same key goes out as a console line and no longer
    // reaches the menu, whose count stays at 1.
    keys.console->operational = true;
    QTest::keyClick(edit, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(menuBeeps, 1);
    EXPECT_EQ(keys.console->lines, QList<QByteArray> { "FSB\r" });

    // A dialog in front of the window keeps its keys.
    QDialog dialog(&form);
    // The dialog is a child of the form, so its keys could reach the form's handling. Lane 1
    // staying enabled and the console still having one line show that they don't.
    auto* dialogEdit = new QLineEdit(&dialog);
    activate(dialog);
    dialogEdit->setFocus();
    QTest::keyClick(dialogEdit, Qt::Key_Period, Qt::ControlModifier | Qt::KeypadModifier);
    QTest::keyClick(dialogEdit, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(keys.race.lane(1).GetLaneEnabled());
    EXPECT_EQ(keys.console->lines.size(), 1);
}

} // namespace

/*
 * Runs the competition data editors as real dialogs on a temporary database and checks what they
 * show, store and hand on. A rig fills the database, sets up an editor and records message boxes,
 * log lines and callbacks. For a modal editor the test registers a callback with whenShown, calls
 * exec(), and reads the captured results once the dialog has closed; other steps use show() or
 * call the editor's methods directly. Stored rows are read back with plain SQL, independently of
 * the widgets. The last test loads numbered language files instead and checks which line lands in
 * which control.
 */
#include "database/ui/EditCompetitorsUnit.h"
#include "database/ui/EditRecordListsUnit.h"
#include "database/ui/EditRelayTeamUnit.h"
#include "database/ui/EditTimesUnit.h"
#include "language/EditorSections.h"
#include "language/LanguageFile.h"
#include "platform/DataGrid.h"
#include "tests/support/NumberedLanguageFile.h"
#include "tests/support/OperatorInput.h"
#include "tests/support/RecordingNeighbours.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TemporaryCompetitionDb.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Times of day are sums of these units: 10 * H + M + 31 * S + 4500 is 10:01:31.4500, so a bare
// number counts ten-thousandths of a second.
constexpr TTimeValue H = kTimeHour;
constexpr TTimeValue M = kTimeMinute;
constexpr TTimeValue S = kTimeSecond;

using testsupport::press;
using testsupport::type;
using testsupport::whenShown;

// Saves a picture of the form under its object name, but does so only when the environment
// variable names a directory; an ordinary test run returns early. Two forms with the same object
// name would write to the same file.
void screenshot(QWidget* form)
{
    const QString shots = qEnvironmentVariable("TARVELON_SCREENSHOTS");
    if (shots.isEmpty())
        return;
    // The form takes its preferred size first, because grab() renders the widget at whatever size
    // it has at that moment.
    form->adjustSize();
    form->grab().save(QDir(shots).filePath(form->objectName() + QStringLiteral(".png")));
}

// The editors' view of the main window, on a fixture database.
struct DataEditorRig {
    // Members are built in this order and destroyed in reverse. The separators are therefore set
    // before a derived rig constructs its editor, and the database outlives that editor.
    testsupport::ScopedLocale locale { QLatin1Char(':'), QLatin1Char('.') };
    testsupport::ScriptedMessageBox boxes;
    testsupport::TemporaryCompetitionDb f;
    testsupport::RecordingEditorHost host;
    // Another name for host.log, so host has to stay declared above it.
    QStringList& log = host.log;

    DataEditorRig()
    {
        host.connectionName = f.db().connectionName();
        host.sql = &f.sql();
        // Saving a time inserts a plain row. The chars are turned into one-letter strings so that
        // the columns hold text such as 'C', which the tests compare. The lambda keeps this, so a
        // rig must stay where it was built.
        host.onSaveTime = [this](int laneId, int relayNr, int dayTime, char channel, char side, char invers,
                                 char status) {
            f.Exec("INSERT INTO Times (LaneID, RelayNr, DayTime, Channel, Side, Invers, Status) VALUES "
                   "(?, ?, ?, ?, ?, ?, ?)",
                   { laneId, relayNr, dayTime, QString(QChar(channel)), QString(QChar(side)), QString(QChar(invers)),
                     QString(QChar(status)) });
        };
    }
};

// --- times editor -----------------------------------------------------------------------

struct TimesCall {
    // The arguments of one OnTimeChanged call, kept so that a test can check them after the dialog
    // has closed.
    TTimeValue dayTime;
    int timeId;
    bool valid, wasValid;
    char channel;
    int laneNr, laneId, touches;
};

// A heat with a valid internal start at 10:00:00 on lane 1 and touches 1-3
// of lane 3, the editor open on lane 3 with a recording receiver.
struct TimesRig : DataEditorRig {
    int heat = 0, lane1 = 0, lane3 = 0, start = 0;
    // Indexed by touch number, so touch[3] is the row of touch 3 and element 0 stays unused.
    int touch[4] {};
    TEditTimes editor;
    QList<TimesCall> calls;

    // The rows are inserted before the editor is given its lane. The nested calls build meet,
    // session, event and heat from the inside out, each taking the ID of the one before.
    TimesRig()
    {
        heat = f.AddHeat(f.AddEvent(f.AddSession(f.AddMeet("Alpha"), 1), 1), 1);
        lane1 = f.AddLane(heat, 1);
        lane3 = f.AddLane(heat, 3);
        start = f.AddTime(lane1, 0, 10 * H, "I", "R");
        // Touches are 30 seconds apart: 10:00:30, 10:01:00 and 10:01:30, which are race times of
        // 0:30, 1:00 and 1:30 after the start.
        for (int t = 1; t <= 3; ++t)
            touch[t] = f.AddTime(lane3, t, 10 * H + t * 30 * S, "T", "T");
        editor.FormCreate(&editor);
        // This receiver only records and writes no row. Whatever changes in Times during a
        // correction is therefore the editor's own doing.
        editor.OnTimeChanged = [this](QObject* sender, TTimeValue dayTime, int timeId, bool valid, bool wasValid,
                                      char channel, int laneNr, int laneId, int touches) {
            EXPECT_EQ(sender, &editor);
            calls << TimesCall { dayTime, timeId, valid, wasValid, channel, laneNr, laneId, touches };
        };
        editor.SetPrecision(4);
        editor.SetLaneNr(3);
        editor.SetLaneID(lane3);
    }
    // Yields null for an index outside the list, so callers stay within topLevelItemCount().
    QTreeWidgetItem* Item(int i) { return editor.TimesListView->topLevelItem(i); }
    QString Status(int id) { return f.Text("SELECT Status FROM Times WHERE ID = ?", { id }); }
};

TEST(TimesEditor, EnterStoresTheTypedTimeAndHandsItToRaceControl)
{
    TimesRig rig;
    TEditTimes& editor = rig.editor;
    QStringList shown;
    // Registered before exec(), because exec() does not return until the dialog is closed. The
    // callback runs while the dialog is open and its last key press ends it.
    whenShown(&editor, [&] {
        for (int i = 0; i < editor.TimesListView->topLevelItemCount(); ++i)
            shown << rig.Item(i)->text(0) + "|" + rig.Item(i)->text(2) + "|" + rig.Item(i)->text(3);
        EXPECT_EQ(editor.TimeME->displayText(), "00:01:30.0000");
        EXPECT_EQ(editor.TimeL->text(), "Touchpad time");
        EXPECT_FALSE(editor.UpdateB->isEnabled());
        screenshot(&editor);
        // Only digits are typed and the field supplies the separators: 0001314500 becomes
        // 00:01:31.4500.
        type(editor.TimeME, "0001314500");
        press(editor.TimeME, Qt::Key_Return);
    });
    EXPECT_EQ(editor.exec(), QDialog::Accepted);
    // The latest touch comes first and the start last. Touches are shown relative to the start,
    // the start itself as a time of day. Touch 1 at 0:30 is absent because the list is limited to
    // the last two touches.
    EXPECT_EQ(shown, (QStringList { "    1:30.0000|T|valid", "    1:00.0000|T|valid", "10:00:00.0000|I|valid" }));
    // The old row is marked invalid rather than overwritten; the corrected time travels in the
    // call checked next.
    EXPECT_EQ(rig.Status(rig.touch[3]), "I");
    ASSERT_EQ(rig.calls.size(), 1);
    const TimesCall& call = rig.calls[0];
    // The typed race time is added to the start: 10:00:00 plus 1:31.4500 gives 10:01:31.4500.
    EXPECT_EQ(call.dayTime, 10 * H + M + 31 * S + 4500);
    EXPECT_EQ(call.timeId, rig.touch[3]);
    EXPECT_TRUE(call.valid);
    EXPECT_TRUE(call.wasValid);
    EXPECT_EQ(call.channel, 'T');
    EXPECT_EQ(call.laneNr, 3);
    EXPECT_EQ(call.laneId, rig.lane3);
    EXPECT_EQ(call.touches, 3);
}

TEST(TimesEditor, CorrectingTheStartLeavesNoOtherValidStartAndEscWritesNothing)
{
    TimesRig rig;
    TEditTimes& editor = rig.editor;
    // A second valid start, external and two seconds after the internal one, so that correcting
    // one start has another to invalidate.
    const int second = rig.f.AddTime(rig.lane1, 0, 10 * H + 2 * S, "E", "R");
    // A snapshot of the status, time and lane of the rows in Times; comparing two of them shows
    // whether anything was written in between.
    const auto before = [&] { return rig.f.Text("SELECT GROUP_CONCAT(Status || DayTime || LaneID) FROM Times"); };

    // Esc after typing: nothing written, nobody told.
    const QString untouched = before();
    whenShown(&editor, [&] {
        type(editor.TimeME, "0002000000");
        press(editor.TimeME, Qt::Key_Escape);
    });
    EXPECT_EQ(editor.exec(), QDialog::Rejected);
    EXPECT_EQ(before(), untouched);
    EXPECT_TRUE(rig.calls.isEmpty());

    whenShown(&editor, [&] {
        // The start is the last row of the list. The call checked below carries rig.start, so this
        // row is the internal start and not the external one.
        QTreeWidgetItem* startItem = rig.Item(editor.TimesListView->topLevelItemCount() - 1);
        editor.TimesListView->setCurrentItem(startItem);
        EXPECT_EQ(editor.TimeL->text(), "Start time internal");
        // With a start selected the field holds a time of day, not a race time: 1000010000 is
        // 10:00:01.0000. The keypad's Enter has its own key code in Qt, so this also covers that
        // key besides Return.
        type(editor.TimeME, "1000010000");
        press(editor.TimeME, Qt::Key_Enter);
    });
    EXPECT_EQ(editor.exec(), QDialog::Accepted);
    // Both old starts are invalid now. The count is 0 and not 1 because the recording receiver
    // does not store the corrected start.
    EXPECT_EQ(rig.f.Int("SELECT COUNT(*) FROM Times WHERE Channel IN ('I','E') AND Status = 'V'"), 0);
    EXPECT_EQ(rig.Status(second), "I");
    ASSERT_EQ(rig.calls.size(), 1);
    EXPECT_EQ(rig.calls[0].timeId, rig.start);
    EXPECT_EQ(rig.calls[0].dayTime, 10 * H + S);
    EXPECT_EQ(rig.calls[0].channel, 'I');
}

TEST(TimesEditor, RefusedTimesAndFailedStatementsNeverReachRaceControl)
{
    TimesRig rig;
    TEditTimes& editor = rig.editor;
    const auto statuses = [&] { return rig.f.Text("SELECT GROUP_CONCAT(Status || DayTime) FROM Times"); };
    const QString untouched = statuses();
    // Shown without exec(), so the test keeps control and can look at the editor between key
    // presses.
    editor.show();

    // A time that is no time of day: told, nothing written, still open.
    rig.boxes.expect(platform::IDOK);
    // The digits make 25:00:00.0000. They fit the field, so the refusal has to come from checking
    // the value.
    type(editor.TimeME, "2500000000");
    press(editor.TimeME, Qt::Key_Return);
    EXPECT_TRUE(editor.isVisible());
    ASSERT_EQ(rig.boxes.texts().size(), 1);
    EXPECT_TRUE(rig.boxes.texts()[0].contains("25:00:00.0000 is no time of day")) << rig.boxes.texts()[0].toStdString();

    // A refused statement: shown, kept in LastError, and no call.
    rig.f.Exec("CREATE TRIGGER NoChange BEFORE UPDATE ON Times BEGIN SELECT RAISE(ABORT, 'times are locked'); END");
    // The answer is queued before the key press, since the box appears and is answered while
    // press() is still running. The trigger makes SQLite abort any update of Times with the given
    // text.
    rig.boxes.expect(platform::IDOK);
    type(editor.TimeME, "0001310000");
    press(editor.TimeME, Qt::Key_Return);
    EXPECT_TRUE(editor.LastError.contains("times are locked"));
    EXPECT_TRUE(rig.calls.isEmpty());

    // Without a receiver nothing is written and the log says so.
    rig.f.Exec("DROP TRIGGER NoChange");
    // The trigger has been dropped, so an update would now succeed; only the absent receiver can
    // keep the row from changing.
    editor.OnTimeChanged = nullptr;
    editor.FillTimesList();
    type(editor.TimeME, "0001310000");
    press(editor.TimeME, Qt::Key_Return);
    // Compared with the snapshot from the beginning, so this one check covers the three refusals
    // together.
    EXPECT_EQ(statuses(), untouched);
    EXPECT_EQ(rig.log.filter("no receiver for changed times").size(), 1);
    editor.hide();
}

TEST(TimesEditor, NewTimeIsStoredAtTheClockAndShownDespiteTheValidFilter)
{
    TimesRig rig;
    TEditTimes& editor = rig.editor;
    // Two minutes after the start at 10:00:00. The new time is therefore stored as 10 * H + 2 * M
    // and listed as 2:00.0000.
    testsupport::ScopedClock clock(QDateTime(QDate(2026, 12, 17), QTime(10, 2, 0)));
    editor.show();
    // A new time has touch number 1, which the last-two filter would hide here.
    editor.FilterLastRelayCB->setChecked(false);
    editor.FilterValidityCB->setChecked(true);
    editor.ValidCB->setCurrentIndex(0);
    // Three touches and the start, valid without exception, so the validity filter hides none of
    // them yet.
    EXPECT_EQ(editor.TimesListView->topLevelItemCount(), 4);
    editor.NewTime1Click();
    // The highest ID is the row just added. It has touch number 1, the clock's time, and status I,
    // so a filter for valid times would hide it.
    EXPECT_EQ(rig.f.Text("SELECT LaneID || '|' || RelayNr || '|' || DayTime || '|' || Channel || Side || Invers || Status "
                         "FROM Times ORDER BY ID DESC LIMIT 1"),
              QString("%1|1|%2|CUNI").arg(rig.lane3).arg(10 * H + 2 * M));
    // The editor has cleared the filter itself, which is what lets the new invalid row appear and
    // take the focus.
    EXPECT_FALSE(editor.FilterValidityCB->isChecked());
    QTreeWidgetItem* focused = editor.TimesListView->currentItem();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text(0), "    2:00.0000");
    EXPECT_EQ(focused->text(2), "C");
    editor.hide();
}

// --- competitor editor -------------------------------------------------------------------

struct CompetitorRig : DataEditorRig {
    // The competitor editor is also published through the global EditCompetitors, which the
    // relay-team test relies on. Only one such rig should exist at a time, since a second would
    // replace the pointer and clear it on leaving.
    TEditCompetitors editor;
    int kari = 0;

    CompetitorRig()
    {
        kari = f.Exec("INSERT INTO Competitors (FirstName, LastName, Gender, Nation) VALUES ('Kari', 'Nordmann', 'F', "
                      "'NOR')");
        f.Exec("INSERT INTO Competitors (FirstName, LastName, Gender) VALUES ('Ola', 'Unknown', 'U')");
        EditCompetitors = &editor;
        editor.FormCreate(&editor);
        editor.NationADOTable.open();
        editor.ADOTable1.open();
    }
    // The destructor body runs before the members are destroyed, so the global is cleared while
    // the editor still exists.
    ~CompetitorRig() { EditCompetitors = nullptr; }
};

TEST(CompetitorEditor, ANewRowTakesTheShownGenderAndNationAndTheCallerReadsItsId)
{
    CompetitorRig rig;
    TEditCompetitors& editor = rig.editor;
    // Kari becomes the shown row. Her gender F and nation NOR are what the inserted row is
    // expected to take over.
    ASSERT_TRUE(editor.ADOTable1.locate("ID", rig.kari));
    QString gender, nation, genderShown;
    whenShown(&editor, [&] {
        screenshot(&editor);
        // The fields are read straight after Insert, before a name is typed or the row posted, so
        // the values must have been filled in at insertion.
        editor.DBNavigator->btnClick(platform::TDBNavigator::Insert);
        gender = editor.ADOTable1.field("Gender").asString();
        nation = editor.ADOTable1.field("Nation").asString();
        genderShown = editor.GenderCB->currentText();
        auto* last = editor.findChild<QLineEdit*>("EditLastName");
        type(last, "Larsen");
        press(last, Qt::Key_Return);
    });
    ASSERT_EQ(editor.exec(), QDialog::Accepted);
    EXPECT_EQ(gender, "F");
    EXPECT_EQ(nation, "NOR");
    EXPECT_EQ(genderShown, "female");
    // The table still stands on the new row after the dialog has closed; this is how a caller
    // learns which competitor was entered.
    const int id = editor.ADOTable1.field("ID").asInteger();
    EXPECT_EQ(rig.f.Text("SELECT LastName || Gender || Nation FROM Competitors WHERE ID = ?", { id }), "LarsenFNOR");

    // An unknown gender shows as such and is not remembered.
    ASSERT_TRUE(editor.ADOTable1.locate("LastName", "Unknown"));
    EXPECT_EQ(editor.GenderCB->currentText(), "unknown");
    EXPECT_EQ(editor.LastGender, "F");
}

TEST(CompetitorEditor, EscWithTheNationListOpenOnlyClosesTheList)
{
    CompetitorRig rig;
    TEditCompetitors& editor = rig.editor;
    bool listClosed = false, stillOpen = false;
    whenShown(&editor, [&] {
        editor.NationCB->showPopup();
        QWidget* list = editor.NationCB->view();
        ASSERT_TRUE(list->isVisible());
        // The key goes to the open list, as it would from the keyboard. The second Escape below
        // goes to the closed box and ends the dialog.
        press(list, Qt::Key_Escape);
        listClosed = !list->isVisible();
        stillOpen = editor.isVisible();
        press(editor.NationCB, Qt::Key_Escape);
    });
    EXPECT_EQ(editor.exec(), QDialog::Rejected);
    EXPECT_TRUE(listClosed);
    EXPECT_TRUE(stillOpen);
}

// --- relay-team editor -------------------------------------------------------------------

TEST(RelayTeamEditor, MembersFollowTheHighestExistingPositionAndNewTeamsArePostedFirst)
{
    CompetitorRig rig;
    TEditRelayTeam editor;
    editor.FormCreate(&editor);
    // The competitor editor's tables start closed. The callback that picks Anna can only locate
    // her if they have been opened again by the time that editor is shown.
    rig.editor.ADOTable1.close();
    rig.editor.NationADOTable.close();
    const int anna = rig.f.Exec("INSERT INTO Competitors (FirstName, LastName, Nation) VALUES ('Anna', 'Berg', 'SWE')");
    const int team = rig.f.Exec("INSERT INTO RelayTeam (TeamName, Gender) VALUES ('Bergen', 'X')");
    // Position 3 is a gap, and the member at 7 refers to competitor 999, who does not exist.
    rig.f.Exec("INSERT INTO RelaySet (RelayID, CompID, RelayPosition) VALUES (?, ?, 1), (?, ?, 2), (?, ?, 4), "
               "(?, 999, 7)",
               { team, rig.kari, team, anna, team, rig.kari, team });
    for (platform::DataSet* table : { &editor.ADOTable1, &editor.RelaySetADOTable, &editor.CompetitorsADOTable })
        table->open();
    ASSERT_TRUE(editor.ADOTable1.locate("ID", team));
    // Lists a team's stored members as competitor:position, in the order they were inserted,
    // including those without a competitor row.
    const auto members = [&](int relay) {
        return rig.f.Text("SELECT GROUP_CONCAT(CompID || ':' || RelayPosition) FROM (SELECT * FROM RelaySet WHERE "
                          "RelayID = ? ORDER BY ID)",
                          { relay });
    };

    QStringList listed;
    QString genderShown, afterInsert;
    int newTeamRows = -1;
    whenShown(&editor, [&] {
        const platform::DataSetModel* model = editor.MemberListDBGrid->dataModel();
        for (int r = 0; r < model->rowCount(); ++r)
            listed << model->index(r, 0).data().toString() + " " + model->index(r, 1).data().toString();
        genderShown = editor.GenderCB->currentText();
        EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Relay position");
        EXPECT_EQ(model->columnCount(), 3);
        screenshot(&editor);

        // Picking Anna: the next position after 1, 2 and 4.
        whenShown(&rig.editor, [&] {
            ASSERT_TRUE(rig.editor.ADOTable1.locate("ID", anna));
            press(rig.editor.BOK, Qt::Key_Return);
        });
        // Returns after the competitor editor has closed, so the new member can be read on the
        // next line.
        editor.AddCompBClick();
        afterInsert = members(team);

        // A new team: no members, posted by "Add comp.", its first member at 1.
        editor.DBNavigator->btnClick(platform::TDBNavigator::Insert);
        newTeamRows = model->rowCount();
        // No row is located this time; whichever competitor the editor stands on is taken, and the
        // check below looks at the position alone.
        whenShown(&rig.editor, [&] { press(rig.editor.BOK, Qt::Key_Return); });
        editor.AddCompBClick();
        press(editor.AddCompB, Qt::Key_Return);
    });
    ASSERT_EQ(editor.exec(), QDialog::Accepted);
    EXPECT_EQ(listed, (QStringList { "1 Kari  Nordmann", "2 Anna  Berg", "4 Kari  Nordmann" }));
    EXPECT_EQ(genderShown, "mixed");
    // Anna is added at 5: the highest listed position is 4, the gap at 3 is not filled, and 999 at
    // 7 is not counted, which would have given 8.
    EXPECT_EQ(afterInsert, QString("%1:1,%2:2,%1:4,999:7,%2:5").arg(rig.kari).arg(anna));
    EXPECT_EQ(newTeamRows, 0);
    const int newTeam = editor.ADOTable1.field("ID").asInteger();
    EXPECT_NE(newTeam, team);
    // The text after the first colon is exactly 1 only if the team has a single member; a second
    // would add a comma and more.
    EXPECT_EQ(members(newTeam).section(':', 1), "1");

    // "Del. comp." removes the marked member, the others keep their places.
    ASSERT_TRUE(editor.ADOTable1.locate("ID", team));
    // Record numbers start at 1, so this marks Anna at position 2. Her other entry at 5 must
    // survive, which shows that the row is deleted and not the competitor.
    editor.MemberListSQLADOQuery.setRecNo(2);
    editor.DeleteCompBClick();
    EXPECT_EQ(members(team), QString("%1:1,%1:4,999:7,%2:5").arg(rig.kari).arg(anna));
}

// --- record-list editor -------------------------------------------------------------------

TEST(RecordListEditor, ChoicesAreListItemsOnlyAndCtrlDeleteAsksFirst)
{
    DataEditorRig rig;
    TEditRecordListsForm editor;
    editor.FormCreate(&editor);
    for (QComboBox* box : { editor.RecordType0CB, editor.RecordType1CB, editor.RecordType2CB })
        box->addItems({ "EUR", "NAT", "CLUB" });
    // The return value is the choice that was made, or an empty string when the text is not in the
    // list, as with WORLD.
    EXPECT_EQ(editor.SetRecordType(1, "NAT"), "NAT");
    EXPECT_EQ(editor.GetRecordType(1), "NAT");
    EXPECT_EQ(editor.SetRecordType(2, "WORLD"), "");
    EXPECT_EQ(editor.SetRecordType(0, "EUR"), "EUR");
    // Typed text that merely begins like an item does not count as a choice.
    editor.RecordType0CB->lineEdit()->setText("EURO");
    EXPECT_EQ(editor.GetRecordType(0), "");

    for (int i = 0; i < 3; ++i)
        rig.f.Exec("INSERT INTO Records (RecordListName, Tarvelon, Distance, RelayCount) VALUES ('NAT', 1, ?, 1)",
                   { 50 * (i + 1) });
    platform::DataSet records;
    records.setConnectionName(rig.f.db().connectionName());
    records.setTableName("Records");
    records.open();
    editor.SetRecordsDataSet(&records);
    int widthOfFirst = 0;
    whenShown(&editor, [&] {
        widthOfFirst = editor.EditRecordsDBGrid->columnWidth(0);
        screenshot(&editor);
        // The same keys are pressed twice, answered No and then Yes, so one of the three records
        // goes and two remain.
        rig.boxes.expect(platform::IDNO);
        press(editor.EditRecordsDBGrid, Qt::Key_Delete, Qt::ControlModifier);
        rig.boxes.expect(platform::IDYES);
        press(editor.EditRecordsDBGrid, Qt::Key_Delete, Qt::ControlModifier);
        press(editor.EditRecordsDBGrid, Qt::Key_Return);
    });
    EXPECT_EQ(editor.exec(), QDialog::Accepted);
    EXPECT_EQ(widthOfFirst, 100);
    EXPECT_EQ(rig.boxes.texts(), QStringList({ "Delete record?", "Delete record?" }));
    EXPECT_EQ(rig.f.Int("SELECT COUNT(*) FROM Records"), 2);
    // The data set was declared after the editor and is destroyed before it, so the editor has to
    // let go of it here.
    editor.SetRecordsDataSet(nullptr);
}

// --- language file --------------------------------------------------------------------------

TEST(DataEditorSections, AFileOf1800LinesLoadsAllButTheRecordListBlock)
{
    QTemporaryDir dir;
    const auto numbered = [&](int count) { return testsupport::writeNumberedLanguageFile(dir.path(), count, "L"); };
    const QString file1800 = numbered(1800);
    TEditCompetitors competitors;
    TEditRelayTeam relay;
    TEditTimes times;
    TEditRecordListsForm recordLists;
    // A loader returns a positive line position when its block was read, and -1 when the file is
    // too short for it.
    EXPECT_EQ(language::LoadLanguageCodeEditCompetitors(&competitors, file1800), 862);
    EXPECT_EQ(language::LoadLanguageCodeEditRelayTeam(&relay, file1800), 1331);
    EXPECT_EQ(language::LoadLanguageCodeEditTimes(&times, times.Messages, file1800), 1445);
    EXPECT_EQ(language::LoadLanguageCodeEditRecordListsForm(&recordLists, file1800), -1);
    // A failed load leaves the built-in title in place.
    EXPECT_EQ(recordLists.windowTitle(), "Edit Record lists");

    EXPECT_EQ(competitors.windowTitle(), "L807");
    EXPECT_EQ(competitors.GenderCB->itemText(3), "L860");
    EXPECT_EQ(competitors.GenderCB->currentIndex(), -1);
    EXPECT_EQ(relay.MemberListDBGrid->property("columnTitles").toStringList(),
              (QStringList { "L1319", "L1320", "L1321" }));
    EXPECT_EQ(times.Messages[0], "L1369");
    EXPECT_EQ(times.Messages[14], "L1383");
    EXPECT_EQ(times.TimesListView->headerItem()->text(3), "L1400");
    EXPECT_EQ(times.SourceCB->itemText(4), "L1419");
    EXPECT_EQ(times.SourceCB->currentIndex(), 0);
    EXPECT_EQ(times.NewTime1->text(), "L1443");

    const QString file1801 = numbered(1801);
    EXPECT_EQ(language::LoadLanguageCodeEditRecordListsForm(&recordLists, file1801), 1801);
    EXPECT_EQ(recordLists.RecordType2CB->toolTip(), "L1800");
    EXPECT_EQ(recordLists.EditRecordsDBGrid->property("columnTitles").toStringList(), QStringList { "L1793" });
}

} // namespace

/*
 * Drives the meet, session, event, age group and heat editors and the add-heats dialog through a
 * main window on a temporary database, then compares stored rows, widgets, log lines and message
 * boxes with what is expected. A test that needs data fills the fixture first and then calls Open,
 * which hands the database file from the fixture to the window and makes the editors. An editor
 * blocks its caller until it closes, so the keys and checks meant for it are queued with whenShown
 * before the menu action is triggered, and they end with Return or Escape. The editors are also
 * reachable through global pointers, which the rig sets and clears. Field texts, the bare count
 * dialog and the language loaders are tested without opening a database.
 */
#include "tests/support/TemporaryCompetitionDb.h"

#include "database/CompetitionDatabase.h"
#include "database/ui/EditAddHeatsUnit.h"
#include "database/ui/EditAgeGroupUnit.h"
#include "database/ui/EditEventUnit.h"
#include "database/ui/EditHeatUnit.h"
#include "database/ui/EditMeetUnit.h"
#include "database/ui/EditSessionUnit.h"
#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "language/EditorSections.h"
#include "language/LanguageFile.h"
#include "platform/FieldText.h"
#include "platform/LocaleService.h"
#include "race/LaneUnit.h"
#include "settings/Settings.h"
#include "shell/DebugUnit.h"
#include "shell/Unit1.h"
#include "tests/support/MainWindowRig.h"
#include "tests/support/NumberedLanguageFile.h"
#include "tests/support/OperatorInput.h"
#include "tests/support/RecordingNeighbours.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::TDBNavigator;

// --- keys and the modal loop --------------------------------------------------------

using testsupport::press;
using testsupport::type;
using testsupport::whenShown;

// The lookup goes by type and name together, so a wrong Control type is reported just like a wrong
// name. EXPECT_NE lets the test go on, and the null pointer is still returned to the caller.
template <typename Control = QWidget>
Control* child(QWidget* form, const char* name)
{
    auto* found = form->findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The main window on a fixture database, with the lane panels, navigation and
// the editors as the start-up makes them, and the debug window's log.
struct EditorRig {
    // Declared first and so destroyed last: the settings file in it outlives the window and the
    // editors.
    QTemporaryDir dir;
    testsupport::ScriptedMessageBox boxes;
    testsupport::TemporaryCompetitionDb f;
    // Stands before the window in the member list, so the log is still there while the window is
    // being destroyed.
    std::unique_ptr<TDebugForm> debug;
    std::unique_ptr<TForm1> form;
    // Plain pointers copied from the window's LanePanels; the rig does not delete them.
    std::array<TLane*, 33> lanes{};
    std::unique_ptr<TEditMeet> meet;
    std::unique_ptr<TEditSession> session;
    std::unique_ptr<TEditEvent> event;
    std::unique_ptr<TEditAgeGroup> ageGroup;
    std::unique_ptr<TEditHeat> heat;
    std::unique_ptr<TEditAddHeats> addHeats;
    testsupport::InstalledNeighbours fakes;
    // In front of the window's own host, counting the warning sounds.
    std::unique_ptr<testsupport::RecordingEditorHost> host;

    EditorRig()
    {
        // The store is redirected before a form exists, so the settings used by a test stay in the
        // temporary directory.
        TRegTools::SetStoreFileName(dir.filePath("Tarvelon.reg"));
        debug = std::make_unique<TDebugForm>();
        // Set before the main window is built, so that log lines from its construction already
        // have somewhere to go.
        DebugForm = debug.get();
        form = std::make_unique<testsupport::TestMainWindow>();
        // The fakes are installed from inside the assembly and kept in the rig, because tests read
        // back what they recorded, as in fakes.boards->meets.
        testsupport::assembleMainWindow(*form, 4, [this] {
            fakes = testsupport::InstalledNeighbours::into(*form, testsupport::InstalledNeighbours::KeepLevelEditors);
        });
        lanes = form->LanePanels;
        // EditorHost() has to be read after the assembly: the recorder wraps whatever host is
        // installed at that moment.
        host = std::make_unique<testsupport::RecordingEditorHost>(&EditorHost());
    }
    ~EditorRig()
    {
        // The recorder refers to the window's host, so it has to go before the window does.
        host.reset();
        // The globals are cleared before the editors behind them are deleted, so that nothing
        // called during the teardown can reach a dead editor through them.
        EditMeet = nullptr;
        EditSession = nullptr;
        EditEvent = nullptr;
        EditAgeGroup = nullptr;
        EditHeat = nullptr;
        EditAddHeats = nullptr;
        heat.reset();
        ageGroup.reset();
        event.reset();
        session.reset();
        meet.reset();
        addHeats.reset();
        // The window goes after the editors but before DebugForm is cleared, so its own teardown
        // can still use the log.
        form.reset();
        DebugForm = nullptr;
    }

    // The editors made after the window, as the program makes them.
    void CreateEditors()
    {
        // Each global is set right after its editor is made, and FormCreate runs for the first
        // time when all six exist. An editor may therefore look up another one while it is being
        // set up.
        meet = std::make_unique<TEditMeet>();
        EditMeet = meet.get();
        session = std::make_unique<TEditSession>();
        EditSession = session.get();
        event = std::make_unique<TEditEvent>();
        EditEvent = event.get();
        ageGroup = std::make_unique<TEditAgeGroup>();
        EditAgeGroup = ageGroup.get();
        heat = std::make_unique<TEditHeat>();
        EditHeat = heat.get();
        addHeats = std::make_unique<TEditAddHeats>();
        EditAddHeats = addHeats.get();
        for (TDataEditor* editor : std::initializer_list<TDataEditor*>{meet.get(), session.get(), event.get(),
                                                                        ageGroup.get(), heat.get()})
            editor->FormCreate(editor);
        // Comes after the five data editors; with a short language file this order also decides
        // the order of the message boxes.
        addHeats->FormCreate(addHeats.get());
    }

    // Rows, triggers and settings have to be in place before this call, since the fixture's
    // connection is closed and the editors are set up here. A failed ASSERT_TRUE leaves this
    // method only, not the test that called it.
    void Open()
    {
        // Closed first, so that the window does not share the file with a second open connection.
        f.db().close();
        // The editors come before the load, so they are present for whatever the window does when
        // the data arrives.
        CreateEditors();
        ASSERT_TRUE(form->Database->LoadDatabase(f.path()));
    }

    QStringList Log() const { return debug->DebugMemo->toPlainText().split('\n'); }
    // Counts log lines that contain the part anywhere. A part ending in a number also matches
    // longer numbers: "Meet: 1" is found in "Meet: 12".
    int LogCount(const QString& part) const
    {
        return static_cast<int>(Log().filter(part).size());
    }
    int Id(platform::DataSet& table) { return table.field("ID").asInteger(); }
    // Reads the first column of the first row over the window's own connection, so it shows what
    // the window has stored.
    QString Text(const QString& sql, const QVariantList& values = {})
    {
        return RowText(form->Database->Query(sql, values), 0, 0);
    }
    // A separate question from Text, so that a NULL does not have to be judged by how it reads as
    // text.
    bool IsNull(const QString& sql, const QVariantList& values = {})
    {
        return RowIsNull(form->Database->Query(sql, values), 0, 0);
    }
};

// --- field texts ----------------------------------------------------------------------

TEST(FieldText, TypedTextsBecomeValuesOrAreRefused)
{
    using platform::FieldKind;
    // The cases rely on ':' in times and ',' in decimals, whatever the machine uses. The setting
    // is shared by the whole process and is therefore reset at the end.
    platform::setLocaleSeparators({QLatin1Char(':'), QLatin1Char(',')});
    struct Case {
        const char* typed;
        FieldKind kind;
        bool refused;
        QVariant stored;
    };
    // A fixed date in spite of the name, written in the machine's own short format, so the round
    // trip below holds under different locales.
    const QString today = QLocale().toString(QDate(2024, 5, 3), platform::shortDateFormat());
    // Blank text gives null and no error, also for numbers. "9:05" is filled up to "09:05:00",
    // while 31 February, hour 25 and trailing letters as in "12x" are refused.
    const Case cases[] = {
        {"", FieldKind::Date, false, QVariant()},
        {"   ", FieldKind::Integer, false, QVariant()},
        {"2024-05-03", FieldKind::Date, false, QString("2024-05-03")},
        {"31.02.2024", FieldKind::Date, true, {}},
        {"9:05", FieldKind::Time, false, QString("09:05:00")},
        {"23:59:59", FieldKind::Time, false, QString("23:59:59")},
        {"25:00", FieldKind::Time, true, {}},
        {"noon", FieldKind::Time, true, {}},
        {"12", FieldKind::Integer, false, qlonglong(12)},
        {"12x", FieldKind::Integer, true, {}},
        {"26,5", FieldKind::Float, false, 26.5},
        {"Open air", FieldKind::Text, false, QString("Open air")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.refused) {
            EXPECT_THROW(platform::fieldValueOfText(QString::fromLatin1(c.typed), c.kind), platform::EFieldTextError);
            continue;
        }
        const QVariant value = platform::fieldValueOfText(QString::fromLatin1(c.typed), c.kind);
        // Nullness is compared on its own, because a null QVariant and an empty text both turn
        // into an empty string.
        EXPECT_EQ(value.isNull(), c.stored.isNull());
        if (!c.stored.isNull()) {
            // Compared as text, so the number type inside the QVariant does not matter: 12 matches
            // "12" either way.
            EXPECT_EQ(value.toString(), c.stored.toString());
        }
    }
    // What is shown reads back as the same value.
    EXPECT_EQ(platform::fieldValueOfText(today, FieldKind::Date).toString(), "2024-05-03");
    // "nn" stands for minutes; the format drops the seconds, so 13:45:10 is shown as 13:45.
    EXPECT_EQ(platform::fieldText(platform::FieldValue(QString("13:45:10"), FieldKind::Time), "hh:nn"), "13:45");
    EXPECT_EQ(platform::fieldText(platform::FieldValue(26.5, FieldKind::Float)), "26,5");
    platform::resetLocaleSeparators();
}

// --- meet editor ------------------------------------------------------------------------

TEST(MeetEditor, EnterStoresTheTypedNameAndTheWindowFollows)
{
    EditorRig rig;
    const int alpha = rig.f.AddMeet("Alpha", "NOR", "2024-05-03");
    // Gives Alpha a session, an event and a heat, so the window has a current heat that could be
    // lost by a reload.
    rig.f.AddHeat(rig.f.AddEvent(rig.f.AddSession(alpha, 1), 1), 1);
    rig.f.AddMeet("Beta", "SWE", "2024-06-01");
    rig.Open();
    TForm1& form = *rig.form;
    const int heatId = form.CurrentHeatID;

    whenShown(rig.meet.get(), [&] {
        EXPECT_EQ(rig.meet->windowTitle(), "Edit meeting");
        auto* name = child<QLineEdit>(rig.meet.get(), "EditName");
        EXPECT_EQ(name->text(), "Alpha");
        EXPECT_EQ(rig.meet->NationDBLookupComboBox->currentText(), "Norway");
        type(name, "Alpha Open");
        press(name, Qt::Key_Return);
    });
    form.MeetEdit->trigger();
    EXPECT_EQ(form.MeetEdit->text(), "&Edit meeting");
    EXPECT_EQ(rig.Text("SELECT Name FROM Meet WHERE ID = ?", {alpha}), "Alpha Open");
    EXPECT_TRUE(form.MeetComboBox->currentText().startsWith("Alpha Open")) << form.MeetComboBox->currentText().toStdString();
    // Renaming the meet must leave the operator on the heat that was current before.
    EXPECT_EQ(form.CurrentHeatID, heatId);
    // One accepted edit sends the meet to the boards once. ASSERT is used because the next lines
    // read element 0.
    ASSERT_EQ(rig.fakes.boards->meets.size(), 1);
    EXPECT_EQ(rig.fakes.boards->meets[0].name, "Alpha Open");
    EXPECT_EQ(rig.fakes.boards->meets[0].nation, "NOR");
    EXPECT_EQ(rig.fakes.boards->meets[0].date, 132646147);
    EXPECT_EQ(rig.LogCount("Start Edit Meet: " + QString::number(alpha)), 1);
    EXPECT_EQ(rig.LogCount("End Edit Meet: " + QString::number(alpha)), 1);
}

TEST(MeetEditor, ARefusedPostKeepsTheDialogOpenInEditState)
{
    EditorRig rig;
    const int alpha = rig.f.AddMeet("Alpha");
    // Makes the database itself refuse the post with a known text. It is created before Open,
    // while the fixture's connection is still usable.
    rig.f.Exec("CREATE TRIGGER NoRename BEFORE UPDATE ON Meet BEGIN SELECT RAISE(ABORT, 'meet is locked'); END");
    rig.Open();
    // Queues the answer to the error box; without one the test would have no reply for it.
    rig.boxes.expect(platform::IDOK);
    // Has to be recorded while the dialog is up, because trigger() returns only after it has
    // closed.
    bool stillOpen = false;
    whenShown(rig.meet.get(), [&] {
        auto* name = child<QLineEdit>(rig.meet.get(), "EditName");
        type(name, "Renamed");
        press(name, Qt::Key_Enter);
        // After the refusal three things must hold together: the dialog is visible, the table is
        // still in Edit state, and the typed name has not been thrown away.
        stillOpen = rig.meet->isVisible() && rig.meet->ADOTable1.state() == platform::DataSetState::Edit
                    && name->text() == "Renamed";
        // Leaves by cancelling. The box count of one below shows that this brings up no second
        // error.
        press(name, Qt::Key_Escape);
    });
    rig.form->MeetEdit->trigger();
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(rig.boxes.shown().size(), 1u);
    EXPECT_TRUE(rig.boxes.shown()[0].text.contains("meet is locked"));
    EXPECT_EQ(rig.LogCount("TEditMeet Database Error: TADOTable"), 1);
    EXPECT_EQ(rig.Text("SELECT Name FROM Meet WHERE ID = ?", {alpha}), "Alpha");
}

// --- session editor --------------------------------------------------------------------------

TEST(SessionEditor, ChosenCourseIsStoredAndReloadsTheHeatOnlyWhenItChanged)
{
    EditorRig rig;
    const int meet = rig.f.AddMeet("Alpha");
    const int s1 = rig.f.AddSession(meet, 1, "Morning", "LCM");
    const int h1 = rig.f.AddHeat(rig.f.AddEvent(s1, 1), 1);
    for (int lane = 1; lane <= 4; ++lane)
        rig.f.AddLane(h1, lane);
    const int s2 = rig.f.AddSession(meet, 2, "Evening");
    rig.f.AddHeat(rig.f.AddEvent(s2, 1), 1);
    // Puts a real NULL in the column, so that the last part can tell an untouched NULL from a
    // course written by the editor.
    rig.f.Exec("UPDATE Sessions SET Course = NULL WHERE ID = ?", {s2});
    rig.Open();
    TForm1& form = *rig.form;
    // Baseline for the counts below; the loads caused by opening the database are already in it.
    const int loads = rig.LogCount("LanesDataSourceDataChange:");

    // Unchanged course: OK reloads nothing.
    whenShown(rig.session.get(), [&] { press(child<QLineEdit>(rig.session.get(), "EditSessionName"), Qt::Key_Return); });
    form.SessionEdit->trigger();
    EXPECT_EQ(rig.LogCount("LanesDataSourceDataChange:"), loads);

    whenShown(rig.session.get(), [&] {
        QComboBox* course = rig.session->CourseCB;
        EXPECT_EQ(course->currentText(), "50 m");
        // In Qt, setCurrentIndex does not emit activated, which is sent for a user's choice. The
        // signal is therefore emitted by hand, or code listening to it would not run.
        course->setCurrentIndex(8);
        emit course->activated(8);
        press(course, Qt::Key_Return);
    });
    form.SessionEdit->trigger();
    EXPECT_EQ(rig.Text("SELECT Course FROM Sessions WHERE ID = ?", {s1}), "SCY33");
    // Exactly one more load: the changed course reloads the heat once, not once for each step of
    // the post.
    EXPECT_EQ(rig.LogCount("LanesDataSourceDataChange:"), loads + 1);
    EXPECT_EQ(form.CurrentSessionID, s1);

    // A session without course shows "Open water" and keeps NULL.
    form.NSessionButton->click();
    EXPECT_EQ(form.CurrentSessionID, s2);
    whenShown(rig.session.get(), [&] {
        EXPECT_EQ(rig.session->CourseCB->currentText(), "Open water");
        press(rig.session->CourseCB, Qt::Key_Return);
    });
    form.SessionEdit->trigger();
    // Pressing Return on the displayed "Open water" must not turn the missing course into a stored
    // one.
    EXPECT_TRUE(rig.IsNull("SELECT Course FROM Sessions WHERE ID = ?", {s2}));
}

// The course is locked for the session being raced and free for the others, and the lock has to
// follow the navigator from row to row.
TEST(SessionEditor, RunningSessionKeepsItsCourseAndNoRowsComeOrGo)
{
    EditorRig rig;
    const int meet = rig.f.AddMeet("Alpha");
    rig.f.AddHeat(rig.f.AddEvent(rig.f.AddSession(meet, 1, "Morning"), 1), 1);
    rig.f.AddHeat(rig.f.AddEvent(rig.f.AddSession(meet, 2, "Evening"), 1), 1);
    rig.Open();
    TForm1& form = *rig.form;
    // Moves to the second session, so the running one has a neighbour before it to step to.
    form.NSessionButton->click();
    form.ControllerState = TControllerState::RunningHeat;
    // Each flag starts with the opposite of the expected value, so the test also fails if the
    // dialog is never shown.
    bool onRunning = true, onOther = false, insertShown = true, deleteShown = true;
    whenShown(rig.session.get(), [&] {
        TEditSession& editor = *rig.session;
        onRunning = editor.CourseCB->isEnabled();
        insertShown = editor.DBNavigator->isButtonVisible(TDBNavigator::Insert);
        deleteShown = editor.DBNavigator->isButtonVisible(TDBNavigator::Delete);
        editor.DBNavigator->btnClick(TDBNavigator::Prior);
        onOther = editor.CourseCB->isEnabled();
        editor.DBNavigator->btnClick(TDBNavigator::Next);
        // Keeps an earlier true, so the course must be locked both on opening and after coming
        // back from the other session.
        onRunning = onRunning || editor.CourseCB->isEnabled();
        press(editor.CourseCB, Qt::Key_Escape);
    });
    form.SessionEdit->trigger();
    EXPECT_FALSE(onRunning);
    EXPECT_TRUE(onOther);
    EXPECT_FALSE(insertShown);
    EXPECT_FALSE(deleteShown);
    // The running state was set by hand; it is taken back before the rig destroys the window.
    form.ControllerState = TControllerState::RaceStopped;
}

// --- event editor -------------------------------------------------------------------------

TEST(EventEditor, NameOverallDistanceAndTheDistanceLimit)
{
    EditorRig rig;
    const int session = rig.f.AddSession(rig.f.AddMeet("Alpha"), 1);
    const int eventId = rig.f.AddEvent(session, 1, 50, 1, "50m breaststroke all", "A", "BREAST");
    rig.f.AddHeat(eventId, 1);
    rig.Open();
    whenShown(rig.event.get(), [&] {
        TEditEvent& editor = *rig.event;
        // The name is built from the four inputs: distance 100, stroke entry 4, gender entry 1 and
        // relay count 4 give "4x100m freestyle male", and the overall distance reads 4x100=400.
        type(editor.DistanceCB->lineEdit(), "100");
        editor.StrokeCB->setCurrentIndex(4);
        emit editor.StrokeCB->activated(4);
        editor.GenderCB->setCurrentIndex(1);
        emit editor.GenderCB->activated(1);
        type(editor.EditRelayCount, "4");
        EXPECT_EQ(editor.EditSwimStyleName->text(), "4x100m freestyle male");
        EXPECT_EQ(editor.OverallDistanceL->text(), "4x100=400");
        // 30000 is above the limit, so the text is replaced by 25000 with a single warning sound.
        type(editor.DistanceCB->lineEdit(), "30000");
        EXPECT_EQ(rig.host->calls.count(QStringLiteral("WarningBeep")), 1);
        EXPECT_EQ(editor.DistanceCB->currentText(), "25000");
        // With a count of 1 there is no product to show: the overall label becomes empty and the
        // stored name has no "1x" in front.
        type(editor.EditRelayCount, "1");
        EXPECT_EQ(editor.OverallDistanceL->text(), "");
        press(editor.EditRelayCount, Qt::Key_Return);
    });
    rig.form->EventEdit->trigger();
    // Compared as a number, so it does not matter whether the column reads as 25000 or 25000.0.
    EXPECT_EQ(rig.Text("SELECT Distance FROM Event WHERE ID = ?", {eventId}).toDouble(), 25000);
    EXPECT_EQ(rig.Text("SELECT SwimStyleName FROM Event WHERE ID = ?", {eventId}), "25000m freestyle male");
    // The two columns are joined for one comparison: FREE and M.
    EXPECT_EQ(rig.Text("SELECT Stroke || Gender FROM Event WHERE ID = ?", {eventId}), "FREEM");
}

TEST(EventEditor, InsertAppendsTheNextEventWithTheHeatsAskedFor)
{
    EditorRig rig;
    const int session = rig.f.AddSession(rig.f.AddMeet("Alpha"), 1);
    // The only event has number 12, so the inserted one must become 13 and not 2.
    const int e12 = rig.f.AddEvent(session, 12, 200, 1, "200m backstroke all", "A", "BACK");
    rig.f.AddHeat(e12, 1);
    rig.Open();
    whenShown(rig.event.get(), [&] {
        // Insert opens the count dialog from within the event editor. Its keys must be queued
        // before the button is clicked, since btnClick does not return until the count has been
        // answered.
        whenShown(rig.addHeats.get(), [&] {
            type(rig.addHeats->AddHeatsE, "3");
            press(rig.addHeats->AddHeatsE, Qt::Key_Return);
        });
        rig.event->DBNavigator->btnClick(TDBNavigator::Insert);
        press(rig.event->EditSwimStyleName, Qt::Key_Return);
    });
    rig.form->EventEdit->trigger();
    // The new ID is not known beforehand, so the event is found by its number; the ASSERT stops
    // the test if there is none.
    const int e13 = RowInt(rig.form->Database->Query("SELECT ID FROM Event WHERE EventNr = 13"), 0, 0);
    ASSERT_GT(e13, 0);
    // The new event takes over style name, stroke, gender and timing from event 12, while its
    // order follows the new number. The middle part reads BACK, A, AUTOMATIC.
    EXPECT_EQ(rig.Text("SELECT SwimStyleName || '|' || Stroke || Gender || TimimgType || '|' || [Order] FROM Event "
                       "WHERE ID = ?",
                       {e13}),
              "200m backstroke all|BACKAAUTOMATIC|13");
    // The inner select sorts the rows, because this GROUP_CONCAT states no order of its own.
    EXPECT_EQ(rig.Text("SELECT GROUP_CONCAT(HeatNumber || ':' || Name, ',') FROM (SELECT * FROM Heat WHERE EventID = ? "
                       "ORDER BY HeatNumber)",
                       {e13}),
              "1:Heat 1,2:Heat 2,3:Heat 3");
    EXPECT_EQ(rig.form->CurrentEventID, e13);
}

// --- heat editor and the count dialog -------------------------------------------------------

TEST(HeatEditor, MoreHeatsFollowTheHighestNumberAndEscAddsNone)
{
    EditorRig rig;
    const int eventId = rig.f.AddEvent(rig.f.AddSession(rig.f.AddMeet("Alpha"), 1), 1);
    rig.f.AddHeat(eventId, 1);
    rig.f.AddHeat(eventId, 2);
    // The gap makes count and highest number differ: three heats, but 5 as the highest. New heats
    // must therefore start at 6 and not at 4.
    rig.f.AddHeat(eventId, 5);
    rig.Open();
    // Sorted by ID, so the text shows the order in which the heats were inserted.
    const auto numbers = [&] {
        return rig.Text("SELECT GROUP_CONCAT(HeatNumber, ',') FROM (SELECT * FROM Heat WHERE EventID = ? ORDER BY ID)",
                        {eventId});
    };
    TEditAddHeats& count = *rig.addHeats;
    whenShown(rig.heat.get(), [&] {
        TEditHeat& editor = *rig.heat;
        EXPECT_TRUE(editor.DBNavigator->isButtonVisible(TDBNavigator::Delete));
        // This label gives the number of heats, 3, and not the highest heat number, 5.
        EXPECT_EQ(editor.MaxHeatL->text(), "3");
        whenShown(&count, [&] {
            // The count dialog stands centred on the heat editor.
            const QPoint off = count.frameGeometry().center() - editor.frameGeometry().center();
            // A few pixels are allowed for rounding when the two centres are worked out.
            EXPECT_LE(off.manhattanLength(), 4) << off.x() << "," << off.y();
            type(count.AddHeatsE, "3");
            press(count.AddHeatsE, Qt::Key_Return);
        });
        // Called directly in place of a mouse click; the count dialog opens and closes inside this
        // call, so its keys are queued above.
        editor.AddMoreHeatsBClick();
        whenShown(&count, [&] { press(count.AddHeatsE, Qt::Key_Escape); });
        editor.AddMoreHeatsBClick();
        // The editor stands on the first of the added heats, and the cancelled second round has
        // not moved it.
        EXPECT_EQ(editor.CurrentHeatL->text(), "6");
        press(editor.AddMoreHeatsB, Qt::Key_Escape);
    });
    rig.form->HeatEdit->trigger();
    EXPECT_EQ(numbers(), "1,2,5,6,7,8");
    // Name "Heat 8" followed by order 8, which reads as "Heat 88".
    EXPECT_EQ(rig.Text("SELECT Name || [Order] FROM Heat WHERE EventID = ? AND HeatNumber = 8", {eventId}), "Heat 88");
    // The 3 typed earlier is not carried over; the count is back at 1.
    EXPECT_EQ(count.AddHeatsUD->position(), 1);

    // The count edit: nothing below 1, nothing above 999.
    for (const auto& [typed, shown, position] : {std::tuple{"0", "1", 1}, {"", "1", 1}, {"1000", "999", 999}}) {
        SCOPED_TRACE(typed);
        // setText produces no key event, so the key-up handler that corrects the count is called
        // by hand.
        count.AddHeatsE->setText(QString::fromLatin1(typed));
        count.AddHeatsEKeyUp();
        EXPECT_EQ(count.AddHeatsE->text(), shown);
        EXPECT_EQ(count.AddHeatsUD->position(), position);
    }
}

// Ctrl+A and a digit replace the count: the key releases in between leave the
// selection alone.
TEST(AddHeatsDialog, SelectAllAndADigitReplaceTheCount)
{
    TEditAddHeats count;
    count.FormCreate(&count);
    // As small as its label, edit and button let it be (scaled with the form),
    // not a default window of 640 x 480.
    EXPECT_LT(count.width(), 2 * count.sizeHint().width());
    EXPECT_LT(count.height(), 2 * count.sizeHint().height());
    count.show();
    QLineEdit* edit = count.AddHeatsE;
    edit->setFocus();
    // Clears a selection that setting the focus may have made, so that Ctrl+A alone has to select
    // the text.
    edit->deselect();
    edit->end(false);
    press(edit, Qt::Key_A, Qt::ControlModifier);
    // The release of Ctrl arrives between selecting and typing. If the text were rewritten at that
    // point the selection would be lost, and the 3 would be added to the old count instead of
    // replacing it.
    QKeyEvent controlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(edit, &controlUp);
    for (QEvent::Type kind : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent three(kind, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
        QApplication::sendEvent(edit, &three);
    }
    EXPECT_EQ(edit->text(), "3");
    EXPECT_EQ(count.AddHeatsUD->position(), 3);
    count.hide();
}

TEST(Editors, DeleteHidesForTheLastRowAndAdvancedFieldsFollowTheSetting)
{
    EditorRig rig;
    const int eventId = rig.f.AddEvent(rig.f.AddSession(rig.f.AddMeet("Alpha"), 1), 1);
    rig.f.AddHeat(eventId, 1);
    // No gender is given, and the editor is expected to show such a row as "all".
    rig.f.Exec("INSERT INTO AgeGroup (EventID, AgeGroupName) VALUES (?, 'Open')", {eventId});
    // Written before Open, because the editors are created there.
    TRegTools().WriteInteger(kSettingsKey, kEnableAdvancedEdit, 1);
    rig.Open();
    // Again the opposite of the expected values, so a dialog that does not appear is noticed.
    bool heatDelete = true, ageDelete = true, ageInsert = false;
    whenShown(rig.heat.get(), [&] {
        heatDelete = rig.heat->DBNavigator->isButtonVisible(TDBNavigator::Delete);
        press(rig.heat.get(), Qt::Key_Escape);
    });
    rig.form->HeatEdit->trigger();
    whenShown(rig.ageGroup.get(), [&] {
        ageDelete = rig.ageGroup->DBNavigator->isButtonVisible(TDBNavigator::Delete);
        ageInsert = rig.ageGroup->DBNavigator->isButtonVisible(TDBNavigator::Insert);
        EXPECT_EQ(rig.ageGroup->GenderCB->currentText(), "all");
        press(rig.ageGroup.get(), Qt::Key_Escape);
    });
    rig.form->EditAgeGroup1->trigger();
    EXPECT_FALSE(heatDelete);
    EXPECT_FALSE(ageDelete);
    EXPECT_TRUE(ageInsert);
    // isHidden is used and not isVisible, because some of these editors have not been shown, and
    // in Qt a child of an unshown window is not visible even when it has not been hidden.
    EXPECT_FALSE(child(rig.meet.get(), "EditPromoter")->isHidden());
    EXPECT_FALSE(child(rig.session.get(), "PoolTypeCB")->isHidden());
    EXPECT_FALSE(child(rig.ageGroup.get(), "CalculateL")->isHidden());
    EXPECT_FALSE(child(rig.event.get(), "TechniqueCB")->isHidden());

    // Written screenshots when asked for, to look at the forms.
    const QString shots = qEnvironmentVariable("TARVELON_SCREENSHOTS");
    if (!shots.isEmpty()) {
        for (QWidget* editor : std::initializer_list<QWidget*>{rig.meet.get(), rig.session.get(), rig.event.get(),
                                                               rig.ageGroup.get(), rig.heat.get(), rig.addHeats.get()}) {
            // Sized first, since some of the forms have not been shown and so may not be laid out
            // yet.
            editor->adjustSize();
            editor->grab().save(QDir(shots).filePath(editor->objectName() + ".png"));
        }
    }
}

// --- language file ---------------------------------------------------------------------

TEST(EditorSections, NumberedLinesLoadTheSixBlocksAndAShortFileLeavesTheRest)
{
    QTemporaryDir dir;
    // Line n of the file holds "L" and its number, so a loaded text tells which line it came from.
    const auto numbered = [&](int count) { return testsupport::writeNumberedLanguageFile(dir.path(), count, "L"); };
    const QString full = numbered(1801);
    TEditHeat heat;
    TEditSession session;
    TEditEvent event;
    TEditMeet meet;
    TEditAgeGroup ageGroup;
    TEditAddHeats addHeats;
    // The results agree with the number of the line after each block: the session gives 982 and
    // the event's messages start at L982; the meet gives 1247 and its last checked text is L1246.
    EXPECT_EQ(language::LoadLanguageCodeEditHeat(&heat, full), 905);
    EXPECT_EQ(language::LoadLanguageCodeEditSession(&session, full), 982);
    EXPECT_EQ(language::LoadLanguageCodeEditEvent(&event, event.Messages, full), 1148);
    EXPECT_EQ(language::LoadLanguageCodeEditMeet(&meet, full), 1247);
    EXPECT_EQ(language::LoadLanguageCodeEditAgeGroup(&ageGroup, full), 1286);
    EXPECT_EQ(language::LoadLanguageCodeEditAddHeats(&addHeats, full), 1722);
    EXPECT_EQ(heat.AddMoreHeatsB->text(), "L902");
    EXPECT_EQ(event.Messages[0], "L982");
    EXPECT_EQ(event.windowTitle(), "L993");
    EXPECT_EQ(event.StrokeCB->itemText(0), "L1057");
    EXPECT_EQ(event.AgeGroupEdit->text(), "L1146");
    EXPECT_EQ(meet.findChild<QLineEdit*>("EditState")->toolTip(), "L1246");
    EXPECT_EQ(addHeats.AddHeatsE->text(), "L1717");
    EXPECT_EQ(session.CourseCB->count(), 12);
    // Loading a second time must replace the combo entries. If they were appended, the stroke list
    // would grow beyond its ten items.
    EXPECT_EQ(language::LoadLanguageCodeEditEvent(&event, event.Messages, full), 1148);
    EXPECT_EQ(event.StrokeCB->count(), 10);

    // The editors' own creation with a file of 1247 lines.
    EditorRig rig;
    // Long enough for the meet block, whose loader returned 1247, but not for the age group, which
    // needs 1286, or the add-heats dialog, which needs 1722.
    const QString shortFile = numbered(1247);
    // Has to be set before CreateEditors, because the editors load their texts while they are
    // being set up.
    rig.form->LanguageFileName = shortFile;
    // One box for each of the two blocks that cannot be loaded, age group and add heats.
    rig.boxes.expect(platform::IDOK);
    rig.boxes.expect(platform::IDOK);
    rig.CreateEditors();
    EXPECT_EQ(rig.boxes.texts(), QStringList({"Wrong Language File, not completely loaded",
                                              "Wrong Language File, not completely loaded"}));
    EXPECT_EQ(rig.meet->windowTitle(), "L1149");
    // An editor whose block is cut off keeps its built-in English title.
    EXPECT_EQ(rig.ageGroup->windowTitle(), "Edit age group");
    EXPECT_EQ(rig.addHeats->windowTitle(), "Add heats");
}

} // namespace

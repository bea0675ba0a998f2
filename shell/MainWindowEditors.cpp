// The main window's side of the data editors: each menu item opens its
// editor modally on the window's current row and afterwards brings the
// window's tables and navigation in line with what was changed.
#include "database/CompetitionDatabase.h"
#include "database/ui/EditAgeGroupUnit.h"
#include "database/ui/EditEventUnit.h"
#include "database/ui/EditHeatUnit.h"
#include "database/ui/EditMeetUnit.h"
#include "database/ui/EditSessionUnit.h"
#include "database/RowId.h"
#include "shell/MainWindowLaneEntryEditor.h"
#include "shell/MainWindowLevelEditors.h"
#include "database/navigation/NavigationControl.h"
#include "boards/BoardHub.h"
#include "foundations/KeFunctions.h"
#include "platform/MessageBoxService.h"
#include "shell/Unit1.h"

#include <QAction>
#include <QApplication>

#include <array>
#include <optional>

using platform::DataSet;
using platform::DataSource;

namespace {


enum Texts {
    CourseRunningText = 108,
    CourseRunningCaption = 109,
    EventRunningText = 110,
    EventRunningCaption = 111,
    MeetRunningText = 118,
    MeetRunningCaption = 119,
    SessionRunningText = 120,
    SessionRunningCaption = 121,
};

const char* const TableNames[NavLevelCount] = {"MeetADOTable", "SessionADOTable", "EventADOTable", "HeatADOTable"};

// The window's navigation tables, their data sources and its lanes.
struct MainTables {
    CompetitionDatabase& db;

    DataSet& table(int level) const
    {
        DataSet* tables[NavLevelCount] = {&db.MeetADOTable, &db.SessionADOTable, &db.EventADOTable, &db.HeatADOTable};
        return *tables[level];
    }
    std::array<int, NavLevelCount> ids() const
    {
        std::array<int, NavLevelCount> result{};
        for (int l = 0; l < NavLevelCount; ++l)
            result[static_cast<std::size_t>(l)] = CurrentRowId(table(l));
        return result;
    }
};

// Switches the navigation's change handling off while the window's tables
// are re-read behind it.
struct QuietNavigation {
    explicit QuietNavigation(CompetitionDatabase& db)
        : meet(db.MeetDataSource), session(db.SessionDataSource), event(db.EventDataSource), heat(db.HeatDataSource),
          lanes(db.LanesDataSource), records(db.RecordsDataSource)
    {
    }
    DataSource::Silence meet, session, event, heat, lanes, records;
};

} // namespace

namespace {

// Runs the navigation's change handling of every level from `from` down and
// of the lanes, as if the rows had just been moved to.
void followLevels(TForm1& form, int from)
{
    if (form.Navigation) {
        for (int l = from; l < NavLevelCount; ++l)
            form.Navigation->DataChange(static_cast<TNavLevel>(l));
    }
    form.LanesDataSourceDataChange(nullptr, QString());
}

// Re-reads the window's table of a level (requery or refresh) and returns it
// and every level below to the rows they showed, without the navigation
// following the reload; then the levels take up their rows once. The running
// heat stays loaded as long as its row is still there. A forgotten level is
// treated as newly selected.
void reloadKeepingRows(TForm1& form, int level, bool requery, bool forget)
{
    if (!form.Database)
        return;
    const MainTables tables{*form.Database};
    const std::array<int, NavLevelCount> ids = tables.ids();
    {
        const QuietNavigation quiet(*form.Database);
        DataSet& table = tables.table(level);
        if (!table.isActive())
            return;
        if (requery)
            table.requery();
        else
            table.refresh();
        for (int l = level; l < NavLevelCount; ++l) {
            const int id = ids[static_cast<std::size_t>(l)];
            DataSet& rows = tables.table(l);
            if (id == 0 || !rows.isActive() || CurrentRowId(rows) == id)
                continue;
            if (!rows.locate(QStringLiteral("ID"), id)) {
                form.DebugLog(QStringLiteral("Error: Could not locate ") + QString::fromLatin1(TableNames[l])
                              + QStringLiteral(": ") + QString::number(id));
                break;
            }
        }
    }
    if (forget && form.Navigation)
        form.Navigation->Navigator().ForgetCurrentId(static_cast<TNavLevel>(level));
    followLevels(form, level);
}

// Re-reads the window's table of a level and moves it to another row, which
// the navigation then takes up as a selection. False (logged) when the row is
// not there; the levels then take up the rows the reload left.
bool requeryAndLocate(TForm1& form, int level, int id)
{
    DataSet& table = MainTables{*form.Database}.table(level);
    {
        const QuietNavigation quiet(*form.Database);
        table.requery();
    }
    if (table.locate(QStringLiteral("ID"), id))
        return true;
    form.DebugLog(QStringLiteral("Error: Could not locate ") + QString::fromLatin1(TableNames[level]) + QStringLiteral(": ")
                  + QString::number(id));
    followLevels(form, level);
    return false;
}

bool heatRunning(const TForm1& form)
{
    return form.ControllerState == TControllerState::RunningHeat;
}

void locateOrLog(TForm1& form, DataSet& table, int id, const QString& failure)
{
    if (!table.isActive() || !table.locate(QStringLiteral("ID"), id))
        form.DebugLog(failure + QString::number(id));
}

void showNavigatorButtons(const TForm1& form, platform::TDBNavigator* navigator)
{
    const bool allowed = !heatRunning(form);
    navigator->setButtonVisible(platform::TDBNavigator::Insert, allowed);
    navigator->setButtonVisible(platform::TDBNavigator::Delete, allowed);
}

void refuse(TForm1& form, int text, int caption)
{
    ShowMessageBox(form.Messages.at(text), form.Messages.at(caption), platform::MB_OK);
}

// The meet of the window's current row for the boards.
void sendMeetToDisplay(TForm1& form)
{
    if (!form.Database)
        return;
    const DataSet& meets = form.Database->MeetADOTable;
    if (!meets.isActive() || meets.isEmpty())
        return;
    TDisplayMeet meet;
    meet.name = meets.field(QStringLiteral("Name")).asString();
    meet.city = meets.field(QStringLiteral("City")).asString();
    meet.nation = meets.field(QStringLiteral("Nation")).asString();
    const QDate date = meets.field(QStringLiteral("EntryDate")).asDate();
    if (date.isValid())
        meet.date = date.year() * 65536 + date.month() * 256 + date.day();
    form.Boards->MeetChanged({ meet });
}

} // namespace

namespace {

// The main window as the editors' host; a child of the window, so it goes
// with it and is uninstalled then.
class MainWindowEditorHost final : public QObject, public TEditorHost {
public:
    explicit MainWindowEditorHost(TForm1& form)
        : QObject(&form), form_(form)
    {
        setObjectName(QStringLiteral("editorHost"));
    }
    ~MainWindowEditorHost() override
    {
        if (&EditorHost() == this)
            InstallEditorHost(nullptr);
    }

    QString ConnectionName() const override
    {
        return form_.Database ? form_.Database->connectionName() : QString();
    }
    QString LanguageFileName() const override { return form_.LanguageFileName; }
    TControllerState ControllerState() const override { return form_.ControllerState; }
    void Log(const QString& line) override { form_.DebugLog(line); }
    TSqlRunner* Sql() override { return form_.Database.get(); }
    QString Text(int index) const override { return form_.Messages.at(index); }
    void InsertNewMeet() override { form_.InsertNewMeet(); }
    void InsertNewSession() override { form_.InsertNewSession(); }
    void InsertNewHeat() override { form_.InsertNewHeat(); }
    void CancelMainHeat() override
    {
        if (form_.Database)
            form_.Database->HeatADOTable.cancel();
    }
    void HeatsAdded() override { reloadKeepingRows(form_, static_cast<int>(TNavLevel::Heat), true, false); }
    void WarningBeep() override { QApplication::beep(); }
    bool SaveTimeInDatabase(int laneId, int relayNr, int dayTime, char channel, char side, char invers,
                            char status) override
    {
        // The window is the store; a row it refuses it reports itself.
        form_.SaveTimeInDatabase(laneId, relayNr, dayTime, channel, side, invers, status);
        return true;
    }

private:
    TForm1& form_;
};

} // namespace

void TForm1::ConnectEditors()
{
    auto* host = findChild<QObject*>(QStringLiteral("editorHost"), Qt::FindDirectChildrenOnly);
    if (!host)
        host = new MainWindowEditorHost(*this);
    InstallEditorHost(static_cast<MainWindowEditorHost*>(host));
    LaneEntryEditorHook = [this](bool relay, int currentId) { return EditLaneEntry(*this, relay, currentId); };

    if (property("editorsWired").toBool())
        return;
    setProperty("editorsWired", true);
    const auto onItem = [this](QAction* item, void (TForm1::*handler)(QObject*)) {
        if (item)
            connect(item, &QAction::triggered, this, [this, item, handler] { (this->*handler)(item); });
    };
    onItem(MeetEdit, &TForm1::MeetEditClick);
    onItem(SessionEdit, &TForm1::SessionEditClick);
    onItem(EventEdit, &TForm1::EventEditClick);
    onItem(EditAgeGroup1, &TForm1::EditAgeGroup1Click);
    onItem(HeatEdit, &TForm1::HeatEditClick);
}

void TForm1::MeetEditClick(QObject*)
{
    if (!EditMeet || !Database)
        return;
    CompetitionDatabase& db = *Database;
    TEditMeet& editor = *EditMeet;
    const int startId = CurrentRowId(db.MeetADOTable);
    const int rows = db.MeetADOTable.recordCount();
    DebugLog(QStringLiteral("Start Edit Meet: ") + QString::number(startId));
    editor.CountryADOTable.open();
    editor.NationADOTable.open();
    editor.ADOTable1.open();
    editor.ADOTable1.setDisplayFormat(QStringLiteral("EntryDate"), QStringLiteral("ddddd"));
    editor.ADOTable1.setEditMask(QStringLiteral("EntryDate"), QStringLiteral("!99/99/0000;1;_"));
    locateOrLog(*this, editor.ADOTable1, startId, QStringLiteral("Error: Could not locate EditMeet: "));
    showNavigatorButtons(*this, editor.DBNavigator);

    if (editor.exec() == QDialog::Accepted) {
        const int endId = CurrentRowId(editor.ADOTable1);
        if (heatRunning(*this) && endId != startId) {
            refuse(*this, MeetRunningText, MeetRunningCaption);
        } else {
            if (endId != startId || db.MeetADOTable.recordCount() != rows)
                requeryAndLocate(*this, static_cast<int>(TNavLevel::Meet), endId);
            else
                reloadKeepingRows(*this, static_cast<int>(TNavLevel::Meet), true, true);
            sendMeetToDisplay(*this);
        }
    } else {
        reloadKeepingRows(*this, static_cast<int>(TNavLevel::Meet), false, false);
    }
    editor.ADOTable1.close();
    editor.NationADOTable.close();
    editor.CountryADOTable.close();
    DebugLog(QStringLiteral("End Edit Meet: ") + QString::number(CurrentRowId(db.MeetADOTable)));
}

void TForm1::SessionEditClick(QObject*)
{
    if (!EditSession || !Database)
        return;
    CompetitionDatabase& db = *Database;
    TEditSession& editor = *EditSession;
    const int startId = CurrentRowId(db.SessionADOTable);
    const QString course = startId ? db.SessionADOTable.field(QStringLiteral("Course")).asString() : QString();
    DebugLog(QStringLiteral("Start Edit Session: ") + QString::number(startId));
    editor.MeetADOTable.open();
    editor.ADOTable1.open();
    editor.ADOTable1.setDisplayFormat(QStringLiteral("Date"), QStringLiteral("ddddd"));
    editor.ADOTable1.setEditMask(QStringLiteral("Date"), QStringLiteral("!99/99/0000;1;_"));
    for (const char* column : {"DayTime", "OfficalMeeting", "TeamleaderMeeting", "WarmUpFrom", "WarmUpUntil"}) {
        editor.ADOTable1.setDisplayFormat(QString::fromLatin1(column), QStringLiteral("hh:nn"));
        editor.ADOTable1.setEditMask(QString::fromLatin1(column), QStringLiteral("!90:00;1;_"));
    }
    locateOrLog(*this, editor.MeetADOTable, CurrentRowId(db.MeetADOTable),
                QStringLiteral("Error: Could not locate EditSession->MeetADOTable: "));
    editor.RunningSessionID = heatRunning(*this) ? startId : 0;
    locateOrLog(*this, editor.ADOTable1, startId, QStringLiteral("Error: Could not locate EditSession->ADOTable1: "));
    showNavigatorButtons(*this, editor.DBNavigator);

    if (editor.exec() == QDialog::Accepted) {
        const int endId = CurrentRowId(editor.ADOTable1);
        if (endId == startId) {
            reloadKeepingRows(*this, static_cast<int>(TNavLevel::Session), true, true);
            const QString newCourse = CurrentRowId(db.SessionADOTable) ? db.SessionADOTable.field(QStringLiteral("Course")).asString()
                                                                : QString();
            if (newCourse != course) {
                if (heatRunning(*this)) {
                    refuse(*this, CourseRunningText, CourseRunningCaption);
                } else {
                    // The heat is loaded again with the pool length of the new course.
                    LoadedLanesHeatID = -1;
                    if (db.LanesADOTable.isActive())
                        db.LanesADOTable.requery();
                }
            }
        } else if (heatRunning(*this)) {
            refuse(*this, SessionRunningText, SessionRunningCaption);
        } else {
            requeryAndLocate(*this, static_cast<int>(TNavLevel::Session), endId);
        }
    } else {
        reloadKeepingRows(*this, static_cast<int>(TNavLevel::Session), false, false);
    }
    editor.ADOTable1.close();
    editor.MeetADOTable.close();
    DebugLog(QStringLiteral("End Edit Session: ") + QString::number(CurrentRowId(db.SessionADOTable)));
}

void TForm1::EventEditClick(QObject* Sender)
{
    if (!EditEvent || !Database)
        return;
    CompetitionDatabase& db = *Database;
    TEditEvent& editor = *EditEvent;
    const int startId = CurrentRowId(db.EventADOTable);
    DebugLog(QStringLiteral("Start Edit Event: ") + QString::number(startId));
    editor.CurrencyADOTable.open();
    editor.AgeGroupADOTable.open();
    editor.MeetADOTable.open();
    editor.SessionADOTable.open();
    editor.ADOTable1.open();
    editor.ADOTable1.setDisplayFormat(QStringLiteral("DayTime"), QStringLiteral("hh:nn"));
    editor.ADOTable1.setEditMask(QStringLiteral("DayTime"), QStringLiteral("!90:00;1;_"));
    locateOrLog(*this, editor.MeetADOTable, CurrentRowId(db.MeetADOTable),
                QStringLiteral("Error: Could not locate EditEvent->MeetADOTable: "));
    locateOrLog(*this, editor.SessionADOTable, CurrentRowId(db.SessionADOTable),
                QStringLiteral("Error: Could not locate EditEvent->SessionADOTable: "));
    editor.RunningEventID = heatRunning(*this) ? startId : 0;
    locateOrLog(*this, editor.ADOTable1, startId, QStringLiteral("Error: Could not locate EditEvent->ADOTable1: "));
    if (Sender && Sender == AddEventPopup)
        editor.AddHeatsOnShow = true;
    for (int n = 0; n < 3; ++n) {
        if (CurrentRecords[static_cast<std::size_t>(n)])
            editor.ShowRecords(n, *CurrentRecords[static_cast<std::size_t>(n)]);
    }
    showNavigatorButtons(*this, editor.DBNavigator);

    const bool accepted = editor.exec() == QDialog::Accepted;
    const int endId = CurrentRowId(editor.ADOTable1);
    bool kept = false;
    if (accepted && heatRunning(*this)) {
        refuse(*this, EventRunningText, EventRunningCaption);
    } else if (accepted && endId != startId) {
        // One requery round for an event the window's table did not have yet.
        if (!db.EventADOTable.locate(QStringLiteral("ID"), endId)) {
            DebugLog(QStringLiteral("Error: Could not locate EventADOTable: ") + QString::number(endId));
            requeryAndLocate(*this, static_cast<int>(TNavLevel::Event), endId);
        }
        kept = true;
    } else if (accepted && endId != 0) {
        const auto changed = [&](const char* column) {
            const QString name = QString::fromLatin1(column);
            return editor.ADOTable1.field(name).asFloat() != db.EventADOTable.field(name).asFloat();
        };
        if (CurrentRowId(db.EventADOTable) == endId && (changed("Distance") || changed("RelayCount"))) {
            // Touches and the heat are worked out again.
            reloadKeepingRows(*this, static_cast<int>(TNavLevel::Event), false, true);
            LoadedLanesHeatID = -1;
            if (db.LanesADOTable.isActive())
                db.LanesADOTable.refresh();
            kept = true;
        }
    }
    if (!kept)
        reloadKeepingRows(*this, static_cast<int>(TNavLevel::Event), false, false);
    editor.ADOTable1.close();
    editor.SessionADOTable.close();
    editor.MeetADOTable.close();
    editor.AgeGroupADOTable.close();
    editor.CurrencyADOTable.close();
    DebugLog(QStringLiteral("End Edit Event: ") + QString::number(CurrentRowId(db.EventADOTable)));
}

void TForm1::EditAgeGroup1Click(QObject*)
{
    if (!EditAgeGroup || !Database)
        return;
    CompetitionDatabase& db = *Database;
    TEditAgeGroup& editor = *EditAgeGroup;
    DebugLog(QStringLiteral("Start Edit Age Group: ") + QString::number(CurrentRowId(db.AgeGroupADOTable)));
    editor.EventADOTable.open();
    editor.ADOTable1.open();
    locateOrLog(*this, editor.EventADOTable, CurrentRowId(db.EventADOTable),
                QStringLiteral("Error: Could not locate EditAgeGroup->EventADOTable: "));
    editor.exec();
    editor.ADOTable1.close();
    editor.EventADOTable.close();
    if (db.AgeGroupADOTable.isActive())
        db.AgeGroupADOTable.requery();
    DebugLog(QStringLiteral("End Edit Age Group: ") + QString::number(CurrentRowId(db.AgeGroupADOTable)));
}

void TForm1::HeatEditClick(QObject*)
{
    if (!EditHeat || !Database)
        return;
    CompetitionDatabase& db = *Database;
    TEditHeat& editor = *EditHeat;
    const int startId = CurrentRowId(db.HeatADOTable);
    DebugLog(QStringLiteral("Start Edit Heat: ") + QString::number(startId));
    editor.EventADOTable.open();
    editor.ADOTable1.open();
    editor.ADOTable1.setDisplayFormat(QStringLiteral("DayTime"), QStringLiteral("hh:nn"));
    editor.ADOTable1.setEditMask(QStringLiteral("DayTime"), QStringLiteral("!90:00;1;_"));
    locateOrLog(*this, editor.EventADOTable, CurrentRowId(db.EventADOTable),
                QStringLiteral("Error: Could not locate EditHeat->EventADOTable: "));
    locateOrLog(*this, editor.ADOTable1, startId, QStringLiteral("Error: Could not locate EditHeat->ADOTable1: "));
    showNavigatorButtons(*this, editor.DBNavigator);

    if (editor.exec() == QDialog::Accepted) {
        const int endId = CurrentRowId(editor.ADOTable1);
        if (endId != startId && !heatRunning(*this))
            requeryAndLocate(*this, static_cast<int>(TNavLevel::Heat), endId);
        else
            reloadKeepingRows(*this, static_cast<int>(TNavLevel::Heat), false, false);
    } else {
        reloadKeepingRows(*this, static_cast<int>(TNavLevel::Heat), false, false);
    }
    editor.ADOTable1.close();
    editor.EventADOTable.close();
    DebugLog(QStringLiteral("End Edit Heat: ") + QString::number(CurrentRowId(db.HeatADOTable)));
}

TMainWindowLevelEditors::TMainWindowLevelEditors(TForm1& form)
    : form_(form)
{
}

void TMainWindowLevelEditors::EditLevel(TNavLevel level, QObject* sender)
{
    switch (level) {
    case TNavLevel::Meet:
        form_.MeetEditClick(sender);
        break;
    case TNavLevel::Session:
        form_.SessionEditClick(sender);
        break;
    case TNavLevel::Event:
        form_.EventEditClick(sender);
        break;
    case TNavLevel::Heat:
        form_.HeatEditClick(sender);
        break;
    }
}

#include "database/navigation/EditorSessions.h"

#include "boards/BoardEvents.h"
#include "database/CompetitionDatabase.h"
#include "database/HeatLoadQueries.h"
#include "database/RowId.h"
#include "foundations/MainTexts.h"
#include "platform/DataSet.h"

#include <array>

using platform::DataSet;
using platform::DataSource;

namespace {

// What the sessions of one editor are called in the log, and the name of its
// edited table in a failed locate (null: that table is not located).
struct TEditorNames {
    const char* log;
    const char* editor;
    const char* edited;
};

TEditorNames namesOf(TEditorKind kind)
{
    switch (kind) {
    case TEditorKind::Meet:
        return { "Meet", "EditMeet", "EditMeet" };
    case TEditorKind::Session:
        return { "Session", "EditSession", "EditSession->ADOTable1" };
    case TEditorKind::Event:
        return { "Event", "EditEvent", "EditEvent->ADOTable1" };
    case TEditorKind::AgeGroup:
        return { "Age Group", "EditAgeGroup", nullptr };
    case TEditorKind::Heat:
        return { "Heat", "EditHeat", "EditHeat->ADOTable1" };
    }
    return {};
}

TNavLevel levelOf(TEditorKind kind)
{
    switch (kind) {
    case TEditorKind::Session:
        return TNavLevel::Session;
    case TEditorKind::Event:
        return TNavLevel::Event;
    case TEditorKind::Heat:
        return TNavLevel::Heat;
    case TEditorKind::Meet:
    case TEditorKind::AgeGroup:
        break;
    }
    return TNavLevel::Meet;
}

const char* const WindowTableNames[NavLevelCount] = { "MeetADOTable", "SessionADOTable", "EventADOTable", "HeatADOTable" };

// The display format and edit mask of the edited table's dates and times.
void formatFields(TEditorKind kind, DataSet& edited)
{
    const auto date = [&](const char* column) {
        edited.setDisplayFormat(QString::fromLatin1(column), QStringLiteral("ddddd"));
        edited.setEditMask(QString::fromLatin1(column), QStringLiteral("!99/99/0000;1;_"));
    };
    const auto time = [&](const char* column) {
        edited.setDisplayFormat(QString::fromLatin1(column), QStringLiteral("hh:nn"));
        edited.setEditMask(QString::fromLatin1(column), QStringLiteral("!90:00;1;_"));
    };
    switch (kind) {
    case TEditorKind::Meet:
        date("EntryDate");
        break;
    case TEditorKind::Session:
        date("Date");
        for (const char* column : { "DayTime", "OfficalMeeting", "TeamleaderMeeting", "WarmUpFrom", "WarmUpUntil" })
            time(column);
        break;
    case TEditorKind::Event:
    case TEditorKind::Heat:
        time("DayTime");
        break;
    case TEditorKind::AgeGroup:
        break;
    }
}

std::vector<DataSet*> openingOrder(const TEditorTables& tables)
{
    std::vector<DataSet*> order = tables.lookups;
    for (DataSet* table : { tables.meet, tables.session, tables.event, tables.edited }) {
        if (table)
            order.push_back(table);
    }
    return order;
}

void closeEditorTables(const TEditorTables& tables)
{
    const std::vector<DataSet*> order = openingOrder(tables);
    for (auto table = order.rbegin(); table != order.rend(); ++table)
        (*table)->close();
}

QString sessionCourse(const DataSet& sessions)
{
    return sessions.fieldOrEmpty(QStringLiteral("Course")).asString();
}

// What the end of a session is measured against.
struct TEditStart {
    int id = 0;
    int meetRows = 0;
    QString course;
};

TEditStart startOf(TEditorKind kind, const DataSet& window)
{
    TEditStart start;
    start.id = CurrentRowId(window);
    if (kind == TEditorKind::Meet)
        start.meetRows = window.recordCount();
    if (kind == TEditorKind::Session)
        start.course = sessionCourse(window);
    return start;
}

// How a level editor ended, measured against its start; read before the
// window's tables are read again.
TEditEnd endOf(TEditorKind kind, const TEditStart& start, const DataSet& edited, const DataSet& window)
{
    TEditEnd end;
    end.startId = start.id;
    end.endId = CurrentRowId(edited);
    end.rowsChanged = kind == TEditorKind::Meet && window.recordCount() != start.meetRows;
    end.courseChanged = kind == TEditorKind::Session && end.endId == start.id && sessionCourse(edited) != start.course;
    if (kind == TEditorKind::Event && end.endId != 0 && CurrentRowId(window) == end.endId) {
        const auto changed = [&](const char* column) {
            const QString name = QString::fromLatin1(column);
            return edited.field(name).asFloat() != window.field(name).asFloat();
        };
        end.measureChanged = changed("Distance") || changed("RelayCount");
    }
    return end;
}

// Switches the navigation's change handling off while the window's tables
// are read again behind it.
struct QuietNavigation {
    explicit QuietNavigation(CompetitionDatabase& db)
        : meet(db.MeetDataSource)
        , session(db.SessionDataSource)
        , event(db.EventDataSource)
        , heat(db.HeatDataSource)
        , lanes(db.LanesDataSource)
        , records(db.RecordsDataSource)
    {
    }
    DataSource::Silence meet, session, event, heat, lanes, records;
};

} // namespace

TEditorSessions::TEditorSessions(std::unique_ptr<TEditorSessionView> view, CompetitionDatabase& database)
    : view_(std::move(view))
    , database_(database)
{
}

TEditorSessions::~TEditorSessions() = default;

void TEditorSessions::Edit(TEditorKind kind, bool addHeatsOnShow)
{
    const TEditorTables tables = view_->EditorTables(kind);
    if (!tables.edited)
        return;
    const TEditorNames names = namesOf(kind);
    DataSet& window = WindowTable(kind);
    const TEditStart start = startOf(kind, window);
    view_->Log(QStringLiteral("Start Edit ") + QString::fromLatin1(names.log) + QStringLiteral(": ")
        + QString::number(start.id));
    OpenOnWindowRows(kind, tables, start.id);

    const bool runningBefore = HeatRunning();
    TEditorSetup setup;
    setup.insertAndDelete = !runningBefore;
    if (kind == TEditorKind::Session || kind == TEditorKind::Event)
        setup.runningId = runningBefore ? start.id : 0;
    setup.addHeatsOnShow = kind == TEditorKind::Event && addHeatsOnShow;
    const bool accepted = view_->ShowEditor(kind, setup);

    if (kind == TEditorKind::AgeGroup) {
        // The editor's result is not used: the window's age groups are read again.
        closeEditorTables(tables);
        if (window.isActive())
            window.requery();
    } else {
        TEditEnd end = endOf(kind, start, *tables.edited, window);
        end.accepted = accepted;
        // The race state may have changed while the editor was open.
        end.heatRunning = HeatRunning();
        const TNavLevel level = levelOf(kind);
        Apply(level, DecideAfterEdit(level, end), end.endId);
        closeEditorTables(tables);
    }
    view_->Log(QStringLiteral("End Edit ") + QString::fromLatin1(names.log) + QStringLiteral(": ")
        + QString::number(CurrentRowId(window)));
}

// Opens the editor's tables, formats the edited table's dates and times and
// puts each table on the window's row of its level; a failed locate is logged.
void TEditorSessions::OpenOnWindowRows(TEditorKind kind, const TEditorTables& tables, int startId)
{
    for (DataSet* table : openingOrder(tables))
        table->open();
    formatFields(kind, *tables.edited);
    const TEditorNames names = namesOf(kind);
    const QString editor = QString::fromLatin1(names.editor);
    if (tables.meet)
        LocateOrLog(*tables.meet, CurrentRowId(database_.MeetADOTable), editor + QStringLiteral("->MeetADOTable"));
    if (tables.session)
        LocateOrLog(*tables.session, CurrentRowId(database_.SessionADOTable), editor + QStringLiteral("->SessionADOTable"));
    if (tables.event)
        LocateOrLog(*tables.event, CurrentRowId(database_.EventADOTable), editor + QStringLiteral("->EventADOTable"));
    if (names.edited)
        LocateOrLog(*tables.edited, startId, QString::fromLatin1(names.edited));
}

void TEditorSessions::HeatsAdded()
{
    ReloadKeepingRows(TNavLevel::Heat, true, false);
}

DataSet& TEditorSessions::WindowTable(TEditorKind kind) const
{
    return kind == TEditorKind::AgeGroup ? database_.AgeGroupADOTable : WindowTable(levelOf(kind));
}

DataSet& TEditorSessions::WindowTable(TNavLevel level) const
{
    DataSet* tables[NavLevelCount]
        = { &database_.MeetADOTable, &database_.SessionADOTable, &database_.EventADOTable, &database_.HeatADOTable };
    return *tables[static_cast<int>(level)];
}

bool TEditorSessions::HeatRunning() const
{
    return view_->ControllerState() == TControllerState::RunningHeat;
}

void TEditorSessions::LocateOrLog(DataSet& table, int id, const QString& name)
{
    if (!table.isActive() || !table.locate(QStringLiteral("ID"), id))
        view_->Log(QStringLiteral("Error: Could not locate ") + name + QStringLiteral(": ") + QString::number(id));
}

void TEditorSessions::Apply(TNavLevel level, const TAfterEdit& after, int editorRow)
{
    switch (after.level) {
    case TLevelUpdate::None:
        break;
    case TLevelUpdate::Refresh:
    case TLevelUpdate::Requery:
        ReloadKeepingRows(level, after.level == TLevelUpdate::Requery, after.forgetRow);
        break;
    case TLevelUpdate::MoveTo:
        RequeryAndLocate(level, editorRow);
        break;
    case TLevelUpdate::FindOrMoveTo:
        // One requery round for a row the window's table did not have yet.
        if (!WindowTable(level).locate(QStringLiteral("ID"), editorRow)) {
            LogLocateFailure(level, editorRow);
            RequeryAndLocate(level, editorRow);
        }
        break;
    }
    if (after.lanes != TLanesRead::None) {
        view_->ForgetLoadedHeat();
        DataSet& lanes = database_.LanesADOTable;
        if (lanes.isActive()) {
            if (after.lanes == TLanesRead::Requery)
                lanes.requery();
            else
                lanes.refresh();
        }
    }
    if (after.refusal >= 0)
        view_->ShowRefusal(view_->Texts().at(after.refusal), view_->Texts().at(after.refusal + 1));
    if (after.meetToBoards)
        ShowMeetOnBoards();
}

// Runs the navigation's change handling of every level from `from` down and
// of the lanes, as if the rows had just been moved to.
void TEditorSessions::FollowLevels(TNavLevel from)
{
    for (int l = static_cast<int>(from); l < NavLevelCount; ++l)
        view_->LevelChanged(static_cast<TNavLevel>(l));
    view_->LanesChanged();
}

// Reads the window's table of a level again (requery or refresh) and returns
// it and every level below to the rows they showed, without the navigation
// following the reload; then the levels take up their rows once. The running
// heat stays loaded as long as its row is still there. A forgotten level is
// treated as newly selected.
void TEditorSessions::ReloadKeepingRows(TNavLevel level, bool requery, bool forget)
{
    std::array<int, NavLevelCount> ids {};
    for (int l = 0; l < NavLevelCount; ++l)
        ids[static_cast<std::size_t>(l)] = CurrentRowId(WindowTable(static_cast<TNavLevel>(l)));
    {
        const QuietNavigation quiet(database_);
        DataSet& table = WindowTable(level);
        if (!table.isActive())
            return;
        if (requery)
            table.requery();
        else
            table.refresh();
        for (int l = static_cast<int>(level); l < NavLevelCount; ++l) {
            const int id = ids[static_cast<std::size_t>(l)];
            DataSet& rows = WindowTable(static_cast<TNavLevel>(l));
            if (id == 0 || !rows.isActive() || CurrentRowId(rows) == id)
                continue;
            if (!rows.locate(QStringLiteral("ID"), id)) {
                LogLocateFailure(static_cast<TNavLevel>(l), id);
                break;
            }
        }
    }
    if (forget)
        view_->ForgetCurrentId(level);
    FollowLevels(level);
}

// Reads the window's table of a level again and moves it to another row, which
// the navigation then takes up as a selection. A row that is not there is
// logged; the levels then take up the rows the reload left.
void TEditorSessions::RequeryAndLocate(TNavLevel level, int id)
{
    DataSet& table = WindowTable(level);
    {
        const QuietNavigation quiet(database_);
        table.requery();
    }
    if (table.locate(QStringLiteral("ID"), id))
        return;
    LogLocateFailure(level, id);
    FollowLevels(level);
}

void TEditorSessions::LogLocateFailure(TNavLevel level, int id)
{
    view_->Log(QStringLiteral("Error: Could not locate ") + QString::fromLatin1(WindowTableNames[static_cast<int>(level)])
        + QStringLiteral(": ") + QString::number(id));
}

// The meet of the window's current row for the boards.
void TEditorSessions::ShowMeetOnBoards()
{
    const DataSet& meets = database_.MeetADOTable;
    if (!meets.isActive() || meets.isEmpty())
        return;
    TDisplayMeet meet;
    meet.name = meets.field(QStringLiteral("Name")).asString();
    meet.city = meets.field(QStringLiteral("City")).asString();
    meet.nation = meets.field(QStringLiteral("Nation")).asString();
    meet.date = PackedDate(meets.field(QStringLiteral("EntryDate")).asDate());
    view_->ShowMeetOnBoards(meet);
}

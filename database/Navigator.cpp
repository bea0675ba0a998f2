/*
 * Keeps four combo boxes, four linked tables and the remembered ids in step. Control runs in a
 * circle: a pick moves a table to the chosen row, the move raises a change notification, and its
 * handler refills the list and selects the row's position. Through the master links a move also
 * reaches the levels below. The remembered id tells a newly selected row from a mere refresh.
 * Without a table set for a level, its notifications do nothing.
 */
#include "database/Navigator.h"

#include "database/LevelCreation.h"
#include "foundations/Constants.h"

#include <algorithm>

using platform::DataSet;

namespace {

int levelIndex(TNavLevel level)
{
    return static_cast<int>(level);
}

// The name serves the error line in Locate. Heat leaves the switch and is answered by the last
// return, so there is a result on every path.
const char* tableObjectName(TNavLevel level)
{
    switch (level) {
    case TNavLevel::Meet:
        return "MeetADOTable";
    case TNavLevel::Session:
        return "SessionADOTable";
    case TNavLevel::Event:
        return "EventADOTable";
    case TNavLevel::Heat:
        break;
    }
    return "HeatADOTable";
}

const char* comboHandlerName(TNavLevel level)
{
    switch (level) {
    case TNavLevel::Meet:
        return "MeetComboBoxChange";
    case TNavLevel::Session:
        return "SessionComboBoxChange";
    case TNavLevel::Event:
        return "EventComboBoxChange";
    case TNavLevel::Heat:
        break;
    }
    return "HeatComboBoxChange";
}

QString text(const DataSet* table, const char* column)
{
    return table->field(QString::fromLatin1(column)).asString();
}

} // namespace

const QString& LastIdSettingName(TNavLevel level)
{
    // The order must match TNavLevel, whose value is the index.
    static const QString* const names[] = { &kLastMeetID, &kLastSessionID, &kLastEventID, &kLastHeatID };
    return *names[levelIndex(level)];
}

TNavigator::TNavigator(TNavigationHost& host, TSqlRunner& sql, const TMainTexts& texts)
    : host_(host)
    , sql_(sql)
    , texts_(texts)
{
}

void TNavigator::SetTables(DataSet* meet, DataSet* session, DataSet* event, DataSet* heat)
{
    tables_ = { meet, session, event, heat };
}

// The value -1 differs from the 0 that RowId gives for an empty level, so even an empty level
// counts as new at its next notification.
void TNavigator::ResetCurrentIds()
{
    current_.fill(-1);
}

// The result 0 stands for no row, whether the table is unset, closed or empty.
int TNavigator::RowId(TNavLevel level) const
{
    const DataSet* table = Table(level);
    if (!table || !table->isActive() || table->isEmpty())
        return 0;
    return table->field(QStringLiteral("ID")).asInteger();
}

int TNavigator::ParentId(TNavLevel level) const
{
    // The master table's row, which the detail follows already while the
    // master's own handler has not run yet
    return level == TNavLevel::Meet ? 0 : RowId(static_cast<TNavLevel>(levelIndex(level) - 1));
}

// Uses the table without a null test; DataChange has made that test before it calls this.
QString TNavigator::LogLine(TNavLevel level) const
{
    const DataSet* t = Table(level);
    const QString id = QString::number(RowId(level));
    switch (level) {
    case TNavLevel::Meet:
        return "MeetDataSourceDataChange Name:" + text(t, "Name") + " MeetID:" + id;
    case TNavLevel::Session:
        return "SessionDataSourceDataChange SessionNumber:" + text(t, "SessionNumber") + " SessionName:"
            + text(t, "SessionName") + " SessionID:" + id;
    case TNavLevel::Event:
        return "EventDataSourceDataChange EventNr:" + text(t, "EventNr") + " SwimStyleName:" + text(t, "SwimStyleName")
            + " EventID:" + id;
    case TNavLevel::Heat:
        break;
    }
    return "HeatDataSourceDataChange HeatNumber:" + text(t, "HeatNumber") + " Name:" + text(t, "Name") + " HeatID:" + id;
}

// The default row of an empty level, then the level's table read again. The
// reload raises the level's notification for the new row.
bool TNavigator::InsertDefault(TNavLevel level)
{
    TNavigationQueries queries(sql_, texts_);
    const int parent = ParentId(level);
    switch (level) {
    case TNavLevel::Meet:
        if (!queries.InsertDefaultMeet())
            return false;
        break;
    case TNavLevel::Session:
        if (!queries.InsertDefaultSession(parent))
            return false;
        break;
    case TNavLevel::Event:
        if (!queries.InsertDefaultEvent(parent))
            return false;
        break;
    case TNavLevel::Heat: {
        DataSet* events = Table(TNavLevel::Event);
        if (parent == 0) {
            // A session without events gets its first event, and that event its heat
            const int session = RowId(TNavLevel::Session);
            const int event = TLevelCreation(sql_, texts_).InsertNewEventWithHeat(session);
            if (!event)
                return false;
            if (events && events->isActive()) {
                // Event and heat are both written by now, so once the new event is located, the
                // heat table follows it to a row that exists and no second default heat is made.
                events->requery();
                events->locate(QStringLiteral("ID"), event);
            }
            return true;
        }
        if (!queries.InsertDefaultHeat(parent))
            return false;
        DataSet* heats = Table(TNavLevel::Heat);
        heats->close();
        heats->open();
        return true;
    }
    }
    // Reached for meet, session and event; the heat case has returned above.
    Table(level)->requery();
    return true;
}

// Works in two parts. The first runs only when the row's id differs from the remembered one and
// does the work of a new selection. The second rebuilds the list even for an unchanged id, so that
// an edited name or number shows up in the combo box.
void TNavigator::DataChange(TNavLevel level)
{
    const int l = levelIndex(level);
    DataSet* table = Table(level);
    if (!table)
        return;
    const int id = RowId(level);
    bool treat = id != current_[l];
    if (treat) {
        // Must be set before InsertDefault, whose reload enters this method again. For an empty
        // session table the id goes from -1 to 0; the new row, say 12, then differs from 0, so the
        // nested call treats it in full.
        current_[l] = id;
        host_.Log(LogLine(level));
        if (table->isActive() && table->isEmpty()) {
            // For a heat an existing session is enough, because InsertDefault then creates the
            // missing event as well.
            const bool parentKnown = level == TNavLevel::Meet || ParentId(level) != 0
                || (level == TNavLevel::Heat && RowId(TNavLevel::Session) != 0);
            if (!parentKnown) {
                // The master is empty itself (its handler runs after this one):
                // the next notification, once the master has its row, treats
                // this level as new again.
                current_[l] = -1;
                treat = false;
            } else if (InsertDefault(level)) {
                // The reload's own notification has treated the new row
                return;
            }
        }
    }
    // When the default row could not be inserted, the level carries on here with id 0.
    if (treat) {
        if (level == TNavLevel::Event)
            host_.EventBecameCurrentBeforeStore();
        host_.StoreLastId(level, id);
        // Record numbers count from 1: on row 1 of 3 only next is enabled, on row 3 only prior. A
        // closed table gives 0 and 0, which disables both.
        const int position = table->isActive() ? table->recNo() : 0;
        const int count = table->isActive() ? table->recordCount() : 0;
        host_.SetMoveItems(level, position < count, position > 1);
        // These calls come before the list is rebuilt below, so they see the new current id but
        // still the level's previous list and index.
        switch (level) {
        case TNavLevel::Session:
            host_.SessionBecameCurrent(id);
            break;
        case TNavLevel::Event:
            host_.EventBecameCurrent();
            break;
        case TNavLevel::Heat:
            host_.HeatBecameCurrent();
            break;
        case TNavLevel::Meet:
            break;
        }
    }

    TNavigationQueries queries(sql_, texts_);
    TNavigationList& list = lists_[l];
    switch (level) {
    case TNavLevel::Meet:
        list = queries.Meets();
        break;
    case TNavLevel::Session:
        list = queries.Sessions(ParentId(level));
        break;
    case TNavLevel::Event:
        list = queries.Events(ParentId(level), genderEntries_);
        break;
    case TNavLevel::Heat:
        list = queries.Heats(ParentId(level));
        break;
    }
    host_.FillList(level, list.items);
    if (level == TNavLevel::Heat)
        host_.HeatCountChanged(list.Count());
    // An id that is not listed gives -1, which clears the selection.
    const int position = list.Find(current_[l]);
    host_.SelectPosition(level, position);
    // Read back from the control, so the index holds what the box really shows. ComboChange
    // returns to this position when a pick is refused.
    index_[l] = host_.SelectedPosition(level);
    if (level == TNavLevel::Event)
        host_.EventListed();
}

// Fails when no listed position is selected or the row cannot be found. A table already on the row
// counts as success and is not moved.
bool TNavigator::Locate(TNavLevel level)
{
    const int position = host_.SelectedPosition(level);
    const TNavigationList& list = lists_[levelIndex(level)];
    if (position < 0 || position >= list.Count())
        return false;
    // Copied before the move, because locate can run DataChange, which replaces the contents of
    // the list referred to here.
    const int id = list.ids[position];
    DataSet* table = Table(level);
    if (RowId(level) == id)
        return true;
    if (!table || !table->isActive() || !table->locate(QStringLiteral("ID"), id)) {
        host_.Log(QString("Error: Could not locate ") + tableObjectName(level) + " (" + comboHandlerName(level)
            + "): " + QString::number(id));
        return false;
    }
    return true;
}

// On entry the box shows the new pick while index_ still holds the old position, which is what a
// refusal puts back. Meet and session are refused while a heat runs; event and heat ask for its
// end first. A pick that is located selects the first row of the next level and repeats there, so
// picking a meet leads to the first heat of its first session's first event.
void TNavigator::ComboChange(TNavLevel level)
{
    const int l = levelIndex(level);
    switch (level) {
    case TNavLevel::Meet:
    case TNavLevel::Session:
        if (host_.HeatRunning()) {
            host_.SelectPosition(level, index_[l]);
        } else if (Locate(level)) {
            const TNavLevel next = static_cast<TNavLevel>(l + 1);
            host_.SelectPosition(next, 0);
            ComboChange(next);
        }
        break;
    case TNavLevel::Event:
        if (host_.HeatRunning())
            host_.EndHeat();
        if (!host_.HeatRunning() || host_.HeatEnded()) {
            if (Locate(level)) {
                host_.SelectPosition(TNavLevel::Heat, 0);
                ComboChange(TNavLevel::Heat);
            }
        } else {
            host_.SelectPosition(level, index_[l]);
        }
        break;
    case TNavLevel::Heat:
        if (host_.HeatRunning()) {
            // Ending the heat may change the selection, so the operator's pick is saved and
            // selected again before it is located.
            const int chosen = host_.SelectedPosition(level);
            host_.EndHeat();
            host_.SelectPosition(level, chosen);
            if (host_.HeatEnded())
                Locate(level);
            else
                host_.SelectPosition(level, index_[l]);
        } else {
            Locate(level);
        }
        break;
    }
    index_[l] = host_.SelectedPosition(level);
    host_.FocusRaceButton();
}

// Only the heat level crosses into its parent; the other levels stop at their first position.
void TNavigator::Previous(TNavLevel level)
{
    const int position = host_.SelectedPosition(level);
    if (level != TNavLevel::Heat) {
        if (position > 0) {
            host_.SelectPosition(level, position - 1);
            ComboChange(level);
        }
        return;
    }
    if (position > 0) {
        host_.SelectPosition(level, position - 1);
        ComboChange(level);
        return;
    }
    const int event = host_.SelectedPosition(TNavLevel::Event);
    if (event > 0) {
        host_.SelectPosition(TNavLevel::Event, event - 1);
        ComboChange(TNavLevel::Event);
        // The event change has selected heat position 0, but going backwards has to land on the
        // last heat: with 4 heats that is position 3.
        host_.SelectPosition(TNavLevel::Heat, host_.ItemCount(TNavLevel::Heat) - 1);
        ComboChange(TNavLevel::Heat);
    }
}

// After the last heat the next event is picked, and ComboChange selects its first heat. At the
// last event nothing moves, so the session is never left. With no selection, -1 leads to position
// 0 of a filled list.
void TNavigator::Next(TNavLevel level)
{
    const int position = host_.SelectedPosition(level);
    if (position < host_.ItemCount(level) - 1) {
        host_.SelectPosition(level, position + 1);
        ComboChange(level);
    } else if (level == TNavLevel::Heat) {
        Next(TNavLevel::Event);
    }
}

void TNavigator::ReturnTo(const std::array<int, NavLevelCount>& ids)
{
    static const char* const names[NavLevelCount] = { "Meet", "Session", "Event", "Heat" };
    // Comes before the moves, so that the notifications they raise are treated as new selections.
    ResetCurrentIds();
    // One unusable id rules out all four: with 4, 9, 0, 0 no table is moved and the present rows
    // are taken as selected.
    const bool usable = std::all_of(ids.begin(), ids.end(), [](int id) { return id >= 1; });
    // Has to run from the meet down, since a table holds only the rows of its master's current
    // row: a heat can be found only once its event is current.
    for (int l = 0; l < NavLevelCount; ++l) {
        DataSet* table = tables_[l];
        if (!table || !table->isActive())
            continue;
        // Moving a table runs the handlers of its level and of the levels below
        if (usable && !table->locate(QStringLiteral("ID"), ids[l]))
            host_.Log(QString("Error: Could not locate ") + names[l] + ": " + QString::number(ids[l]));
    }
    // Levels whose row did not move are treated as new here
    for (int l = 0; l < NavLevelCount; ++l)
        if (current_[l] == -1)
            DataChange(static_cast<TNavLevel>(l));
}

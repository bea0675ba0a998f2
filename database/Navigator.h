#pragma once

#include "database/NavLevel.h"
#include "database/NavigationQueries.h"
#include "platform/DataSet.h"

#include <array>

// The settings value that keeps a level's last id: "Last Meet ID" ... "Last Heat ID".
const QString& LastIdSettingName(TNavLevel level);

// What the navigation needs of the main window: its four combo boxes and
// popup menus, its log and settings, the race state, and the extra work each
// level does when its row becomes current.
class TNavigationHost {
public:
    virtual ~TNavigationHost() = default;

    // Combo box of a level
    virtual void FillList(TNavLevel level, const QStringList& items) = 0;
    virtual void SelectPosition(TNavLevel level, int position) = 0;  // -1: none
    virtual int SelectedPosition(TNavLevel level) const = 0;
    virtual int ItemCount(TNavLevel level) const = 0;
    // The popup's next and prior items
    virtual void SetMoveItems(TNavLevel level, bool nextEnabled, bool priorEnabled) = 0;

    virtual void Log(const QString& line) = 0;
    // "Last Meet ID" ... "Last Heat ID"
    virtual void StoreLastId(TNavLevel level, int id) = 0;

    // Race state: a heat is running; end it (the operator may decline); was it ended.
    virtual bool HeatRunning() const = 0;
    virtual void EndHeat() = 0;
    virtual bool HeatEnded() const = 0;
    // Focus to "False start", else "End heat", when enabled.
    virtual void FocusRaceButton() = 0;

    // Extra steps of the levels
    virtual void SessionBecameCurrent(int sessionId) = 0;  // timing buses from the stored times
    virtual void EventBecameCurrentBeforeStore() = 0;  // touches of the event
    virtual void EventBecameCurrent() = 0;  // records of the event
    virtual void EventListed() = 0;  // Splash names of the other heats
    virtual void HeatBecameCurrent() = 0;  // lane rows, Splash names, boards
    virtual void HeatCountChanged(int count) = 0;  // the number of heats label
};

// The navigation through meets, sessions, events and heats on the main
// window's four tables (a master/detail chain). The change handler of a level
// fills its list, creates the default row of an empty level and remembers the
// position; picking, previous and next move the tables, whose notifications
// refill the levels below.
class TNavigator {
public:
    TNavigator(TNavigationHost& host, TSqlRunner& sql, const TMainTexts& texts);

    void SetTables(platform::DataSet* meet, platform::DataSet* session, platform::DataSet* event,
        platform::DataSet* heat);
    platform::DataSet* Table(TNavLevel level) const { return tables_[static_cast<int>(level)]; }

    // Id of the row each level last treated as new; -1 after a database is opened.
    int CurrentId(TNavLevel level) const { return current_[static_cast<int>(level)]; }
    void ResetCurrentIds();
    // The level's row is treated as a new selection at its next change.
    void ForgetCurrentId(TNavLevel level) { current_[static_cast<int>(level)] = -1; }

    // Position i of a level's list stands for Ids(level)[i].
    const TNavigationList& List(TNavLevel level) const { return lists_[static_cast<int>(level)]; }
    // The selected position of a level; -1 none.
    int Index(TNavLevel level) const { return index_[static_cast<int>(level)]; }

    // The change notification of a level's data source.
    void DataChange(TNavLevel level);
    // The operator picked a row in the level's combo box.
    void ComboChange(TNavLevel level);
    void Previous(TNavLevel level);
    void Next(TNavLevel level);

    // Returns to the rows of the given ids (meet, session, event, heat), as
    // after a restart: used only when every id is 1 or more; a row that cannot
    // be found is logged and the next level is still searched. Every level is
    // then treated as newly selected.
    void ReturnTo(const std::array<int, NavLevelCount>& ids);

    // Editor gender entries used for the event items.
    void SetEditorGenderEntries(const QStringList& entries) { genderEntries_ = entries; }

private:
    int RowId(TNavLevel level) const;
    int ParentId(TNavLevel level) const;
    bool Locate(TNavLevel level);
    QString LogLine(TNavLevel level) const;
    bool InsertDefault(TNavLevel level);

    TNavigationHost& host_;
    TSqlRunner& sql_;
    const TMainTexts& texts_;
    std::array<platform::DataSet*, NavLevelCount> tables_ {};
    std::array<int, NavLevelCount> current_ { -1, -1, -1, -1 };
    std::array<int, NavLevelCount> index_ { -1, -1, -1, -1 };
    std::array<TNavigationList, NavLevelCount> lists_;
    QStringList genderEntries_ = DefaultEditorGenderEntries();
};

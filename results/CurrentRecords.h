#pragma once

#include "foundations/Record.h"
#include "platform/LogSink.h"
#include "platform/RowSet.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <functional>
#include <memory>

class CompetitionDatabase;
class TMainTexts;
struct TSettings;
namespace platform {
class DataSet;
}

// What a record must match to be the current event's record of a list.
struct TRecordEventKey {
    QString course; // the session's course, compared in capitals
    int distance = 0;
    int relayCount = 1;
    QString stroke;
    QString gender;
};

// The shared query: a statement with its bound values.
using TRecordQuery = std::function<platform::RowSet(const QString& sql, const QVariantList& values)>;

// The record of each of the three lists for the event: the first row of table
// Records (by ID) of that list that matches the event; a cleared record for a
// list without a match and for an empty list name.
std::array<TRecord, 3> LookUpCurrentRecords(const TRecordQuery& query, const std::array<QString, 3>& lists,
                                            const TRecordEventKey& key);

// One row of table Records as a record.
TRecord RecordFromRow(const platform::RowSet& rows, int row);

// The slot of the fastest record (a time above 0 and a list name), -1 when none has one.
int FastestRecordSlot(const std::array<TRecord, 3>& records);

// The caption and hint of the main window's record label: the fastest
// record's list type (its list name when it has none) and time, with every
// list's name and time in the hint; without a record the two given texts.
struct TRecordLabelTexts {
    QString caption;
    QString hint;
};
TRecordLabelTexts RecordLabelTexts(const std::array<TRecord, 3>& records,
                                   const std::function<QString(int time)>& timeText, const QString& noRecord,
                                   const QString& noRecordHint);

// The new-record line of the current-messages window.
QString NewRecordMessage(const QString& onLane, int lane, const QString& forList, const TRecord& record);

// The names of the record lists in table Records, one each, in the order the
// database returns them.
QStringList RecordListNames(const TRecordQuery& query);

// Where the current records are shown: every lane panel (which announces a
// new record) and the main window's record label.
class TRecordsView {
public:
    virtual ~TRecordsView() = default;

    // The record of record list `slot` (0 to 2), to every lane panel.
    virtual void ShowLaneRecord(int slot, const TRecord& record) = 0;
    virtual void ShowRecordLabel(const TRecordLabelTexts& texts) = 0;
};

// The dialog in which the operator chooses the three record lists.
class TRecordListsDialog {
public:
    virtual ~TRecordListsDialog() = default;

    // Offers the list names with the lists chosen now, and the rows of table
    // Records, open while the dialog is. True on OK, with the lists chosen.
    virtual bool ChooseLists(const QStringList& names, std::array<QString, 3>& lists, platform::DataSet& records) = 0;
};

// The current event's record of each of the three record lists: which lists
// they are (the settings' record lists), the record of each looked up for the
// event selected now, kept in the program's three slots and shown.
class TCurrentRecords {
public:
    struct Parts {
        CompetitionDatabase* database; // null while there is none
        TSettings& settings;
        const TMainTexts& texts;
        std::array<std::unique_ptr<TRecord>, 3>& kept; // the program's current records
        std::unique_ptr<TRecordsView> view;
        // Stores a settings value by name; empty: nothing is stored.
        std::function<void(const QString& name, const QString& value)> storeSetting;
        LogSink log;
    };

    explicit TCurrentRecords(Parts parts);

    // Looks the records up for the selected event and shows them; without an
    // open database or its table Records nothing changes. A failure is logged.
    void Load();
    // The operator chooses the lists in the dialog (none: nothing happens);
    // OK stores them (settings "Record List 0" to "Record List 2") and loads
    // the records of the lists chosen. True on OK.
    bool ChooseLists(TRecordListsDialog* dialog);

private:
    Parts parts_;
};

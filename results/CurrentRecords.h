#pragma once

#include "foundations/Record.h"
#include "platform/RowSet.h"

#include <QString>
#include <QVariantList>

#include <array>
#include <functional>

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

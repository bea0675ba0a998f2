/*
 * Gathers rows from the SQL database into named data sets for the report engine, and supplies the
 * rules that turn single cell values into colours or words. Both report builders first add the
 * selected meet, session, event and heat, then their own work tables, so the selection's data sets
 * have the same names in either report. The rules run later, cell by cell, and read neighbouring
 * values through the lookup they are given. Nothing here writes to the database.
 */
#include "results/ResultReports.h"

#include "foundations/KeTools.h"

#include <cstdlib>

namespace {

const QString kAqua = QStringLiteral("background-color:#00FFFF");
const QString kLightGrey = QStringLiteral("background-color:#D3D3D3");
const QString kRed = QStringLiteral("background-color:#FF0000");
const QString kLightRed = QStringLiteral("background-color:#FF9999");

// Times count in 1/10000 s, so 3000 units make the 0.3 s.
constexpr TTimeValue kBackupTolerance = 3000;  // 0.3 s

// The table name becomes part of the SQL text because a placeholder can only stand for a value, so
// pass fixed names only. The id is bound.
platform::RowSet single(TSqlRunner& sql, const QString& table, int id)
{
    return sql.Query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ID = ?"), {id});
}

} // namespace

platform::RowSet MeetWithItsDate(TSqlRunner& sql, int meetId)
{
    platform::RowSet meet = single(sql, QStringLiteral("Meet"), meetId);
    const int date = meet.fieldIndex(QStringLiteral("EntryDate"));
    // A missing meet, a table without the column and a date already set all leave the row as it
    // was read.
    if (meet.isEmpty() || date < 0 || !meet.value(0, date).isNull())
        return meet;
    const TSqlRows first =
        sql.Query(QStringLiteral("SELECT MIN(Date) FROM Sessions WHERE MeetID = ? AND Date IS NOT NULL"), {meetId});
    // MIN without GROUP BY gives one row even when no session matches, and that row holds NULL.
    // The null test is therefore what catches a meet without dated sessions.
    if (first.isEmpty() || RowIsNull(first, 0, 0))
        return meet;
    // The date is filled in on the fetched row set only; the Meet table keeps its NULL.
    platform::RowSet::Row row = meet.row(0);
    row[date] = first.row(0).at(0);
    meet.replaceRow(0, std::move(row));
    return meet;
}

void AddSelectionData(platform::ReportData& data, TSqlRunner& sql, const TReportSelection& selection)
{
    data.setRows(QStringLiteral("Meet"), MeetWithItsDate(sql, selection.meetId));
    data.setRows(QStringLiteral("Session"), single(sql, QStringLiteral("Sessions"), selection.sessionId));
    data.setRows(QStringLiteral("Event"), single(sql, QStringLiteral("Event"), selection.eventId));
    data.setRows(QStringLiteral("Heat"), single(sql, QStringLiteral("Heat"), selection.heatId));
}

platform::ReportData ResultReportData(TSqlRunner& sql, const TReportSelection& selection)
{
    platform::ReportData data;
    AddSelectionData(data, sql, selection);
    // ID settles equal times, so tied lanes print in the same order on each run.
    data.setRows(QStringLiteral("PrintResultTable"),
                 sql.Query(QStringLiteral("SELECT * FROM PrintResults ORDER BY EndTimeInt ASC, ID")));
    data.setDetail(QStringLiteral("PrintIntermediates"), sql.Query(QStringLiteral("SELECT * FROM PrintIntermediates ORDER BY ID")),
                   QStringLiteral("PrintResultTable"), QStringLiteral("LaneID"));
    data.setRows(QStringLiteral("PrintResultsOrderedByLaneADOTable"),
                 sql.Query(QStringLiteral("SELECT * FROM PrintResultsOrderedByLane ORDER BY LaneNr ASC, ID")));
    return data;
}

platform::ReportData ProtocolReportData(TSqlRunner& sql, const TReportSelection& selection)
{
    platform::ReportData data;
    AddSelectionData(data, sql, selection);
    data.setRows(QStringLiteral("PrintProtocolTable"), sql.Query(QStringLiteral("SELECT * FROM PrintProtocol ORDER BY ID")));
    return data;
}

QString BackupCellStyle(const QString& backup, const QString& endTime)
{
    // Blank text has to be caught before parsing, since it has a colour of its own.
    if (backup.trimmed().isEmpty())
        return kAqua;
    const TTimeValue a = KeTools::ParseTime(backup.trimmed().toLatin1());
    const TTimeValue b = KeTools::ParseTime(endTime.trimmed().toLatin1());
    // With an end time of 600000, a backup of 602000 differs by 2000 and turns grey, while 603000
    // differs by exactly 3000 and turns red. The sign of the difference does not matter.
    return std::llabs(static_cast<long long>(a) - b) < kBackupTolerance ? kLightGrey : kRed;
}

platform::ReportStyleRules ResultStyleRules()
{
    platform::ReportStyleRules rules;
    rules[QStringLiteral("negative")] = [](const QString& value, const QString&, const auto&) {
        return value.trimmed().startsWith(QLatin1Char('-')) ? kLightRed : QString();
    };
    // The end time comes from the data set the cell itself belongs to, so one rule serves several
    // tables.
    rules[QStringLiteral("backup")] = [](const QString& value, const QString& dataSet, const auto& lookup) {
        return BackupCellStyle(value, lookup(dataSet + QStringLiteral(".EndTime")));
    };
    return rules;
}

platform::ReportStyleRules ProtocolRules()
{
    platform::ReportStyleRules rules;
    rules[QStringLiteral("stripe")] = [](const QString&, const QString&, const auto& lookup) {
        return lookup(QStringLiteral("Line")).toInt() % 2 == 0 ? QStringLiteral("background-color:#F0F0F0") : QString();
    };
    rules[QStringLiteral("lane")] = [](const QString& value, const QString& dataSet, const auto& lookup) {
        const QString channel = lookup(dataSet + QStringLiteral(".Channel"));
        return channel == u"I" || channel == u"E" ? QString() : value;
    };
    rules[QStringLiteral("touch")] = [](const QString& value, const QString&, const auto&) {
        return value == u"0" ? QString() : value;
    };
    rules[QStringLiteral("channel")] = [](const QString& value, const QString&, const auto&) {
        static const std::map<QString, QString> words{
            {QStringLiteral("T"), QStringLiteral("Touchpad")},        {QStringLiteral("B"), QStringLiteral("Startblock")},
            {QStringLiteral("1"), QStringLiteral("Manual Button 1")}, {QStringLiteral("2"), QStringLiteral("Manual Button 2")},
            {QStringLiteral("3"), QStringLiteral("Manual Button 3")}, {QStringLiteral("I"), QStringLiteral("Internal Start")},
            {QStringLiteral("E"), QStringLiteral("External Start")},  {QStringLiteral("C"), QStringLiteral("Corrected Time")},
        };
        // A code without an entry prints as it is.
        const auto found = words.find(value);
        return found == words.end() ? value : found->second;
    };
    rules[QStringLiteral("side")] = [](const QString& value, const QString&, const auto&) {
        if (value == u"T")
            return QStringLiteral("Turn");
        // Only R gives a blank; other values, even an empty one, read as a start.
        return value == u"R" ? QString() : QStringLiteral("Start");
    };
    // Only V counts as valid, so an empty status also prints "Invalid".
    rules[QStringLiteral("status")] = [](const QString& value, const QString&, const auto&) {
        return value == u"V" ? QString() : QStringLiteral("Invalid");
    };
    return rules;
}

QString ReportExportName(const QStringList& parts)
{
    QString name = parts.join(QLatin1Char('-'));
    for (QChar& c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    return name;
}

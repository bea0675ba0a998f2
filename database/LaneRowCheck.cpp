/*
 * Brings the lane rows of one heat in line with the pool's lane range. Run first merges doubled
 * numbers, then compares the row count with the pool, then checks the lowest and the highest lane
 * number. Each step queries the table afresh where it needs the result of the one before. Missing
 * lanes are inserted, while lanes outside the range are deleted only if none of those concerned
 * has a competitor, relay team or time.
 */
#include "database/LaneRowCheck.h"

namespace {

// Text and caption numbers are passed in pairs to the caller's error box, which has to look them
// up.
constexpr int TooManyLanesText = 67;
constexpr int TooManyLanesCaption = 68;
constexpr int LaneBelowPoolText = 69;
constexpr int LaneBelowPoolCaption = 70;
constexpr int LaneAbovePoolText = 71;
constexpr int LaneAbovePoolCaption = 72;

// Decides whether a lane may go. It names the table Lanes in full, so it fits only queries that
// use that table without an alias.
const char* const UsedLane = "(Lanes.CompetitorID IS NOT NULL OR Lanes.RelayTeamID IS NOT NULL "
                             "OR EXISTS (SELECT 1 FROM Times WHERE Times.LaneID = Lanes.ID))";

class LaneRepair {
public:
    // The range is half open: counting from 0 with 10 lanes gives first_ 0 and end_ 10, so the
    // last lane is 9. Options and log are held by reference and must outlive the object.
    LaneRepair(TSqlRunner& sql, int heatId, const TLaneCheckOptions& options, const LogSink& log)
        : sql_(sql)
        , heatId_(heatId)
        , first_(options.countLanesFrom)
        , end_(options.countLanesFrom + options.numberOfLanes)
        , options_(options)
        , log_(log)
    {
    }

    void Log(const QString& line)
    {
        if (log_)
            log_(line);
    }

    // The condition is appended after "HeatID = ? AND", so a top-level OR needs its own
    // parentheses or it would reach other heats. Extra values follow the heat ID in placeholder
    // order.
    int Count(const QString& where, const QVariantList& extra = {})
    {
        QVariantList values { heatId_ };
        values += extra;
        return RowInt(sql_.Query("SELECT COUNT(*) FROM Lanes WHERE HeatID = ? AND " + where, values), 0, 0);
    }

    // Duplicates of one lane number: the row with the most times stays (then
    // the one with a competitor or relay team, then the oldest).
    void RemoveDuplicates(int laneNr)
    {
        // Each pass removes the last row in the ranking. With ID 12 holding four times, 11 only a
        // competitor and 13 nothing, 13 goes first, then 11, and 12 stays.
        for (;;) {
            const auto rows = sql_.Query(
                "SELECT Lanes.ID, (SELECT COUNT(*) FROM Times WHERE Times.LaneID = Lanes.ID) AS TimeCount, "
                "(Lanes.CompetitorID IS NOT NULL OR Lanes.RelayTeamID IS NOT NULL) AS Entered "
                "FROM Lanes WHERE HeatID = ? AND LaneNr = ? ORDER BY TimeCount DESC, Entered DESC, Lanes.ID",
                { heatId_, laneNr });
            if (rows.rowCount() < 2)
                return;
            const int keep = RowInt(rows, 0, 0);
            const int drop = RowInt(rows, rows.rowCount() - 1, 0);
            Log("Double Lane-Numbers found: " + QString::number(laneNr) + " Deleting ID:" + QString::number(drop));
            // Rows of Times are never deleted: they follow the lane row that stays
            if (!sql_.Command("UPDATE Times SET LaneID = ? WHERE LaneID = ?", { keep, drop })
                || !sql_.Command("DELETE FROM Lanes WHERE ID = ?", { drop }))
                return;
            changed_ = true;
        }
    }

    void InsertLane(int laneNr, bool enabledBySetting)
    {
        // Looked up at the first insert only. The answer holds for the rest of the run, because
        // inserted rows carry no entry and deleted ones had none.
        if (!entriesKnown_) {
            heatHasEntries_ = Count("(CompetitorID IS NOT NULL OR RelayTeamID IS NOT NULL)") > 0;
            entriesKnown_ = true;
        }
        const bool enabled = NewLaneRowEnabled(enabledBySetting, heatHasEntries_);
        if (!sql_.Command("INSERT INTO Lanes (HeatID, LaneNr, Enabled) VALUES (?, ?, ?)", { heatId_, laneNr, enabled ? 1 : 0 }))
            return;
        changed_ = true;
        Log("Lane not found in database: created: LaneNr:" + QString::number(laneNr) + " HeatID:" + QString::number(heatId_));
    }

    bool HasLane(int laneNr) { return Count("LaneNr = ?", { laneNr }) > 0; }

    // Callers check with Count and UsedLane first; this method itself does not look at whether a
    // lane is used.
    void DeleteWhere(const QString& where, const QVariantList& extra)
    {
        QVariantList values { heatId_ };
        values += extra;
        if (sql_.Command("DELETE FROM Lanes WHERE HeatID = ? AND " + where, values))
            changed_ = true;
    }

    bool Run(const LaneCheckErrorBox& errorBox)
    {
        const int n = options_.numberOfLanes;
        // With no lanes configured the range is empty and every row would lie outside it, so
        // nothing may be deleted then.
        const bool mayDelete = n > 0 && options_.consoleOperational;
        // The box is optional; a deletion goes ahead without it.
        auto show = [&](int text, int caption) {
            if (errorBox)
                errorBox(text, caption);
        };

        // One query finds the doubled lane numbers, so a heat without any costs no more
        const auto doubled = sql_.Query("SELECT LaneNr FROM Lanes WHERE HeatID = ? AND LaneNr >= ? AND LaneNr < ? "
                                        "GROUP BY LaneNr HAVING COUNT(*) > 1 ORDER BY LaneNr",
            { heatId_, first_, end_ });
        for (int i = 0; i < doubled.rowCount(); ++i)
            RemoveDuplicates(RowInt(doubled, i, 0));

        // Counts all rows of the heat, also those outside the range, and is not refreshed after
        // the deletion below.
        const int c = Count("1 = 1");
        if (options_.warnOnTooManyLanes && c > n) {
            Log("More lanes in Database than in pool: HeatID=" + QString::number(heatId_));
            if (mayDelete) {
                // All or nothing: one used lane outside the range keeps every outside lane.
                if (Count(QString("(LaneNr < ? OR LaneNr >= ?) AND ") + UsedLane, { first_, end_ }) == 0) {
                    Log("Delete too wrong Lanes from Database of this Heat");
                    show(TooManyLanesText, TooManyLanesCaption);
                    DeleteWhere("(LaneNr >= ? OR LaneNr < ?)", { end_, first_ });
                } else {
                    Log("Number of Lanes: Competitors or Times available on this lanes: Lanes not deleted!");
                }
            }
        }

        // Fills gaps as well as missing ends: rows 1, 2 and 4 in a pool of lanes 1 to 4 give a
        // count of 3, and lane 3 is inserted.
        if (c < n) {
            for (int lane = first_; lane < end_; ++lane)
                if (!HasLane(lane))
                    InsertLane(lane, options_.newLanesEnabled);
        }

        // A matching count does not prove matching numbers. Rows 0 to 7 in a pool of lanes 1 to 8
        // pass both checks above; here lane 0 is removed if unused and deletion is allowed, and
        // the check of the maximum adds lane 8.
        const auto lowest = sql_.Query("SELECT MIN(LaneNr) FROM Lanes WHERE HeatID = ?", { heatId_ });
        // MIN gives null when the heat has no lane rows, and there is then no lowest number to
        // compare.
        if (!RowIsNull(lowest, 0, 0)) {
            const int m = RowInt(lowest, 0, 0);
            if (m < first_) {
                Log("Minimum Lane Number:" + QString::number(m) + " (Counting from: " + QString::number(first_) + ")");
                if (mayDelete) {
                    if (Count(QString("LaneNr < ? AND ") + UsedLane, { first_ }) == 0) {
                        Log("Delete wrong Lanes from Database of this Heat");
                        show(LaneBelowPoolText, LaneBelowPoolCaption);
                        DeleteWhere("LaneNr < ?", { first_ });
                    } else {
                        Log("Minimum Lane Number: Competitors or Times available on this lanes: Lanes not deleted!");
                    }
                }
            } else if (m > first_) {
                // Passes true instead of the setting, so these lanes are enabled unless the heat
                // has entries.
                for (int lane = first_; lane < m; ++lane)
                    InsertLane(lane, true);
            }
        }

        // Read only now, since the steps above may have added or removed rows.
        const auto highest = sql_.Query("SELECT MAX(LaneNr) FROM Lanes WHERE HeatID = ?", { heatId_ });
        if (!RowIsNull(highest, 0, 0)) {
            const int top = RowInt(highest, 0, 0);
            if (top >= end_) {
                Log("Maximum Lane Number does not fit");
                if (mayDelete) {
                    if (Count(QString("LaneNr >= ? AND ") + UsedLane, { end_ }) == 0) {
                        Log("Delete wrong Lanes from Database of this Hea");
                        show(LaneAbovePoolText, LaneAbovePoolCaption);
                        DeleteWhere("LaneNr >= ?", { end_ });
                    } else {
                        Log("Maximum Lane Number: Competitors or Times available on this lanes: Lanes not deleted!");
                    }
                }
            } else if (top < end_ - 1) {
                for (int lane = top + 1; lane < end_; ++lane)
                    InsertLane(lane, true);
            }
        }
        // True once a merge, insert or delete went through, which tells the caller that lane rows
        // read earlier may be out of date.
        return changed_;
    }

private:
    TSqlRunner& sql_;
    int heatId_;
    int first_;
    int end_;
    const TLaneCheckOptions& options_;
    const LogSink& log_;
    bool changed_ = false;
    bool entriesKnown_ = false;
    bool heatHasEntries_ = false;
};

} // namespace

bool RepairHeatLanes(TSqlRunner& sql, int heatId, const TLaneCheckOptions& options, const LogSink& log,
    const LaneCheckErrorBox& errorBox)
{
    // IDs of 0 or less stand for no heat, so no query runs and no lane row is written.
    if (heatId <= 0)
        return false;
    return LaneRepair(sql, heatId, options, log).Run(errorBox);
}

bool NewLaneRowEnabled(bool enabledBySetting, bool heatHasEntries)
{
    // In a heat that already has entries a new lane starts disabled, whatever the setting says.
    return enabledBySetting && !heatHasEntries;
}

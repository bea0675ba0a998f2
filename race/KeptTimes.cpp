/*
 * Queues time rows in one deque whose first kept_ entries are the refused ones, with untried rows
 * behind them. Add appends, Store tries the rows only while nothing is kept, and Retry is the way
 * back once something is. Both hand over the whole deque and clear it only on success, so a
 * refusal loses neither rows nor order.
 */
#include "race/KeptTimes.h"

TKeptTimes::TKeptTimes(StoreAll store, Log log)
    : store_(std::move(store))
    , log_(std::move(log))
{
}

void TKeptTimes::Add(TTimeWrite write)
{
    rows_.push_back(std::move(write));
}

TKeptTimes::TOutcome TKeptTimes::Store()
{
    // The new rows join the kept ones untried. No reason is logged, as the database was not asked.
    if (kept_ > 0) {
        keepWaiting(QString());
        return TOutcome::Kept;
    }
    if (rows_.empty())
        return TOutcome::Stored;
    const QString reason = store_(rows_);
    if (!reason.isEmpty()) {
        keepWaiting(reason);
        return TOutcome::FirstKept;
    }
    for (const TTimeWrite& write : rows_)
        if (!write.storedLine.isEmpty())
            log_(write.storedLine);
    rows_.clear();
    return TOutcome::Stored;
}

int TKeptTimes::Retry()
{
    if (rows_.empty())
        return 0;
    if (!store_(rows_).isEmpty()) {
        keepWaiting(QString());
        return 0;
    }
    const int stored = Count();
    for (size_t i = 0; i < rows_.size(); ++i) {
        const TTimeWrite& write = rows_[i];
        // With 3 rows kept, the lines count down 2, 1, 0 still kept; rows that were merely waiting
        // get no such line.
        if (i < kept_)
            log_(QStringLiteral("Kept time stored: %1 (%2 still kept)").arg(describe(write)).arg(kept_ - 1 - i));
        if (!write.storedLine.isEmpty())
            log_(write.storedLine);
    }
    rows_.clear();
    kept_ = 0;
    return stored;
}

void TKeptTimes::GiveUp(const QString& reason)
{
    for (const TTimeWrite& write : rows_)
        log_(QStringLiteral("Kept time given up, %1: %2").arg(reason, describe(write)));
    rows_.clear();
    // The count must return to 0 with the rows, or Store would treat the next row as kept without
    // trying it.
    kept_ = 0;
}

void TKeptTimes::keepWaiting(const QString& reason)
{
    // Starting at kept_ logs each row once: with 2 kept and 3 queued, only the third is named, as
    // "(3 kept)".
    for (; kept_ < rows_.size(); ++kept_) {
        QString line = QStringLiteral("Time not stored, kept in memory: %1 (%2 kept)")
                           .arg(describe(rows_[kept_]))
                           .arg(kept_ + 1);
        if (!reason.isEmpty())
            line += QStringLiteral(" Reason: ") + reason;
        log_(line);
    }
}

QString TKeptTimes::describe(const TTimeWrite& write)
{
    const TTimeRow& r = write.row;
    return QStringLiteral("Lane=%1 Touch=%2 LaneID=%3 DayTime=%4 Channel=%5 Side=%6 Invers=%7 Status=%8")
        .arg(write.lane)
        .arg(r.RelayNr)
        .arg(r.LaneID)
        .arg(r.DayTime)
        .arg(QLatin1Char(r.Channel))
        .arg(QLatin1Char(r.Side))
        .arg(QLatin1Char(r.Invers))
        .arg(QLatin1Char(r.Status));
}

#include "race/KeptTimes.h"

TKeptTimes::TKeptTimes(Insert insert, Log log)
    : insert_(std::move(insert))
    , log_(std::move(log))
{
}

TKeptTimes::TOutcome TKeptTimes::Store(const TTimeRow& row, int lane)
{
    const bool first = kept_.empty();
    const TKept arrived { row, lane };
    if (!first) {
        Retry();
        if (!kept_.empty()) {
            keep(arrived, QString());
            return TOutcome::Kept;
        }
    }
    const QString reason = insert_(row);
    if (reason.isEmpty())
        return TOutcome::Stored;
    keep(arrived, reason);
    return first ? TOutcome::FirstKept : TOutcome::Kept;
}

int TKeptTimes::Retry()
{
    int stored = 0;
    while (!kept_.empty()) {
        if (!insert_(kept_.front().row).isEmpty())
            break;
        const TKept done = kept_.front();
        kept_.pop_front();
        ++stored;
        log_(QStringLiteral("Kept time stored: %1 (%2 still kept)").arg(describe(done)).arg(kept_.size()));
    }
    return stored;
}

void TKeptTimes::GiveUp(const QString& reason)
{
    for (const TKept& kept : kept_)
        log_(QStringLiteral("Kept time given up, %1: %2").arg(reason, describe(kept)));
    kept_.clear();
}

void TKeptTimes::keep(const TKept& kept, const QString& reason)
{
    kept_.push_back(kept);
    QString line = QStringLiteral("Time not stored, kept in memory: %1 (%2 kept)").arg(describe(kept)).arg(kept_.size());
    if (!reason.isEmpty())
        line += QStringLiteral(" Reason: ") + reason;
    log_(line);
}

QString TKeptTimes::describe(const TKept& kept)
{
    const TTimeRow& r = kept.row;
    return QStringLiteral("Lane=%1 Touch=%2 LaneID=%3 DayTime=%4 Channel=%5 Side=%6 Invers=%7 Status=%8")
        .arg(kept.lane)
        .arg(r.RelayNr)
        .arg(r.LaneID)
        .arg(r.DayTime)
        .arg(QLatin1Char(r.Channel))
        .arg(QLatin1Char(r.Side))
        .arg(QLatin1Char(r.Invers))
        .arg(QLatin1Char(r.Status));
}

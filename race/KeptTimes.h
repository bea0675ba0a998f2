#pragma once

#include "timing/TimeRecord.h"

#include <QString>

#include <deque>
#include <functional>

// The rows of Times the database refused (a full disk, a read-only file),
// kept in memory in the order they came and stored, still in that order, as
// soon as the database takes a row again. A new row never passes a kept one:
// while rows are kept, a new row waits behind them. The log names every row
// kept and every kept row stored later.
class TKeptTimes {
public:
    // Stores one row; the reason it was refused, empty when it was stored.
    using Insert = std::function<QString(const TTimeRow&)>;
    using Log = std::function<void(const QString&)>;

    TKeptTimes(Insert insert, Log log);

    enum class TOutcome {
        Stored,
        Kept,
        // Kept, and the first since every row was stored: the operator hears of it.
        FirstKept,
    };
    // Stores the row of this lane after every kept one, or keeps it.
    TOutcome Store(const TTimeRow& row, int lane);
    // Stores the kept rows in order up to the first refusal; the number stored.
    int Retry();
    // Forgets every kept row, each named in the log with the reason.
    void GiveUp(const QString& reason);

    bool Empty() const { return kept_.empty(); }
    int Count() const { return static_cast<int>(kept_.size()); }

private:
    struct TKept {
        TTimeRow row;
        int lane = 0;
    };
    void keep(const TKept& kept, const QString& reason);
    static QString describe(const TKept& kept);

    Insert insert_;
    Log log_;
    std::deque<TKept> kept_;
};

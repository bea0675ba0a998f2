#pragma once

#include "race/TimeStore.h"

#include <QString>

#include <deque>
#include <functional>

// The rows of Times on their way into the database, in the order they came.
// Rows that arrive together wait and are stored together, in one transaction
// (Store); a row counts as stored once that transaction is committed, and
// only then is its log line written. Rows the database refuses (a full disk,
// a read-only file, a lock another program holds) are kept in memory and
// stored, still in that order, as soon as the database takes rows again
// (Retry); meanwhile a new row never passes them and waits behind them
// without being tried. The log names every row kept and every kept row
// stored later.
class TKeptTimes {
public:
    // Stores rows in one transaction; the reason it was refused, empty when committed.
    using StoreAll = std::function<QString(const std::deque<TTimeWrite>&)>;
    using Log = std::function<void(const QString&)>;

    TKeptTimes(StoreAll store, Log log);

    // A row waits for the next Store.
    void Add(TTimeWrite write);

    enum class TOutcome {
        Stored,
        Kept,
        // Kept, and the first since every row was stored: the operator hears of it.
        FirstKept,
    };
    // Stores the waiting rows, unless rows are kept: then they wait behind them.
    TOutcome Store();
    // Stores the kept rows and every row behind them; the number stored.
    int Retry();
    // Forgets every row, each named in the log with the reason.
    void GiveUp(const QString& reason);

    // Nothing waits and nothing is kept.
    bool Empty() const { return rows_.empty(); }
    // The rows kept or waiting.
    int Count() const { return static_cast<int>(rows_.size()); }
    // Rows wait that Store has not tried yet.
    bool Waiting() const { return rows_.size() > kept_; }
    // The oldest row kept or waiting; only when not Empty.
    const TTimeWrite& Front() const { return rows_.front(); }

private:
    // The rows from kept_ on join the kept ones.
    void keepWaiting(const QString& reason);
    static QString describe(const TTimeWrite& write);

    StoreAll store_;
    Log log_;
    std::deque<TTimeWrite> rows_;
    // The first kept_ rows were refused or queued behind refused ones.
    size_t kept_ = 0;
};

#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>

#include <optional>

namespace lenex {

// The events of the meet being imported by their Lenex eventid, read once
// per meet, so that placing an entry costs the same in a meet of 40 events
// as in one of 600 (the eventid column has no index to find it by).
class TMeetEvents {
public:
    struct Row {
        int session = 0;  // Sessions.ID
        int event = 0;    // Event.ID
    };

    // Reads the meet's events. Throws EDatabaseError when the database
    // cannot be read.
    void Load(const QSqlDatabase& connection, int meetId);
    // Every event of the meet with the eventid, in the order of their
    // sessions' rows and then their own.
    QList<Row> All(int lenexEventId) const { return events_.value(lenexEventId); }
    // The first of them.
    std::optional<Row> Find(int lenexEventId) const;
    // An event the import has just added to the meet's last session.
    void Remember(int lenexEventId, Row row) { events_[lenexEventId].append(row); }

private:
    QHash<int, QList<Row>> events_;
};

} // namespace lenex

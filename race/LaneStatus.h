#pragma once

#include <QString>

// The status of the competitor or team of one lane in one heat. A lane with a
// status is shown disabled and gets no place. Stored in Lanes.Status as NULL
// (none), "DSQ", "DNF" or "DNS".
enum LaneStatus : int {
    LaneStatusNone = 0,
    LaneStatusDSQ = 1,
    LaneStatusDNF = 2,
    LaneStatusDNS = 3,
};

// The stored text of a status; empty for none and for any other value.
inline QString LaneStatusText(int status)
{
    switch (status) {
    case LaneStatusDSQ:
        return QStringLiteral("DSQ");
    case LaneStatusDNF:
        return QStringLiteral("DNF");
    case LaneStatusDNS:
        return QStringLiteral("DNS");
    default:
        return {};
    }
}

// The status of a stored text: "DSQ" 1, "DNF" 2, "DNS" 3, else 0.
inline int LaneStatusFromText(const QString& text)
{
    for (int status : { LaneStatusDSQ, LaneStatusDNF, LaneStatusDNS })
        if (text == LaneStatusText(status))
            return status;
    return LaneStatusNone;
}

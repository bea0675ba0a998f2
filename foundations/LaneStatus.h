#pragma once

#include <QString>

// The status of the competitor or team of one lane in one heat. A lane with a
// status is shown disabled and gets no place. Stored in Lanes.Status as NULL
// (none), "DSQ", "DNF" or "DNS".
enum class LaneStatus : int {
    None = 0,
    DSQ = 1,
    DNF = 2,
    DNS = 3,
};

// The stored text of a status; empty for none and for any other value.
inline QString LaneStatusText(LaneStatus status)
{
    switch (status) {
    case LaneStatus::DSQ:
        return QStringLiteral("DSQ");
    case LaneStatus::DNF:
        return QStringLiteral("DNF");
    case LaneStatus::DNS:
        return QStringLiteral("DNS");
    case LaneStatus::None:
        break;
    }
    return {};
}

// The status of a stored text: "DSQ", "DNF" or "DNS"; none for any other text.
inline LaneStatus LaneStatusFromText(const QString& text)
{
    for (LaneStatus status : { LaneStatus::DSQ, LaneStatus::DNF, LaneStatus::DNS })
        if (text == LaneStatusText(status))
            return status;
    return LaneStatus::None;
}

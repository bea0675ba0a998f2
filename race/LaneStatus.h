#pragma once

// The status of the competitor or team of one lane in one heat. A lane with a
// status is shown disabled and gets no place. Stored in Lanes.Status as NULL
// (none), "DSQ", "DNF" or "DNS".
enum LaneStatus : int {
    LaneStatusNone = 0,
    LaneStatusDSQ = 1,
    LaneStatusDNF = 2,
    LaneStatusDNS = 3,
};

#pragma once

// What the navigation uses of the record lists. (The classification window
// is a driver on the board hub, results/ClassificationDriver.h.)
class TRecordsAndClassification {
public:
    virtual ~TRecordsAndClassification() = default;

    // Loads the current event's record of each of the three record lists.
    virtual void LoadCurrentRecords() = 0;
};

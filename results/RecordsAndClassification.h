#pragma once

// What the navigation and the run store use of the record lists and of the
// classification window.
class TRecordsAndClassification {
public:
    virtual ~TRecordsAndClassification() = default;

    // Loads the current event's record of each of the three record lists.
    virtual void LoadCurrentRecords() = 0;
    // Empties the classification window's rows, when the window exists.
    virtual void ClearClassification() = 0;
};

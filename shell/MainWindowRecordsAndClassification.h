#pragma once

#include "results/RecordsAndClassification.h"

class TForm1;

// The record lists and the classification window as the main window provides
// them to the navigation and the run store.
class TMainWindowRecordsAndClassification final : public TRecordsAndClassification {
public:
    explicit TMainWindowRecordsAndClassification(TForm1& form) : form_(form) {}

    void LoadCurrentRecords() override;
    void ClearClassification() override;

private:
    TForm1& form_;
};

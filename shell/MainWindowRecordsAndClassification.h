#pragma once

#include "results/RecordsAndClassification.h"

class TForm1;

// The record lists as the main window provides them to the navigation.
class TMainWindowRecordsAndClassification final : public TRecordsAndClassification {
public:
    explicit TMainWindowRecordsAndClassification(TForm1& form) : form_(form) {}

    void LoadCurrentRecords() override;

private:
    TForm1& form_;
};

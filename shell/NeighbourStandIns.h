#pragma once

#include "exchange/SplashRequests.h"
#include "results/RecordsAndClassification.h"

// The stand-ins of the parts beside the navigation and the heat load that are
// not built yet. Each does nothing: the record lists, the classification and
// Splash are not told anything. (Race control, the level editors, the console
// link, the boards' outputs and the current-messages window are the main
// window's own: race/MainWindowRaceControl.h, database/MainWindowLevelEditors.h,
// timing/MainWindowConsoleLink.h, boards/MainWindowDisplayOutputs.h.) The main window starts
// with these; a part, once built, takes its stand-in's place in TForm1's
// constructor and its class here goes.

class TRecordsAndClassificationStandIn final : public TRecordsAndClassification {
public:
    void LoadCurrentRecords() override {}
    void ClearClassification() override {}
};

class TSplashRequestsStandIn final : public TSplashRequests {
public:
    void AskSplashForNames(int, int) override {}
};

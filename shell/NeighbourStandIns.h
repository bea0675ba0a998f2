#pragma once

#include "boards/DisplayOutputs.h"
#include "exchange/SplashRequests.h"
#include "results/RecordsAndClassification.h"

// The stand-ins of the parts beside the navigation and the heat load that are
// not built yet. Each does nothing: the boards, the display library, the record
// lists, the classification and Splash are not told anything. (Race control,
// the level editors, the console link and the current-messages window are the
// main window's own: race/MainWindowRaceControl.h, database/MainWindowLevelEditors.h,
// timing/MainWindowConsoleLink.h.) The main window starts
// with these; a part, once built, takes its stand-in's place in TForm1's
// constructor and its class here goes.

class TDisplayOutputsStandIn final : public TDisplayOutputs {
public:
    void UpdateVEXL() override {}
    void UpdateCalypso() override {}
    void UpdateColorado() override {}
    void SendHeatToDevices() override {}
    void HeatToDisplay(const TDisplayHeat&) override {}
    void MeetToDisplay(const TDisplayMeet&) override {}
    void CompetitorToDisplay(int, const TDisplayCompetitor&) override {}
};

class TRecordsAndClassificationStandIn final : public TRecordsAndClassification {
public:
    void LoadCurrentRecords() override {}
    void ClearClassification() override {}
};

class TSplashRequestsStandIn final : public TSplashRequests {
public:
    void AskSplashForNames(int, int) override {}
};

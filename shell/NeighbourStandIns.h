#pragma once

#include "boards/DisplayOutputs.h"
#include "exchange/SplashRequests.h"
#include "results/RecordsAndClassification.h"
#include "timing/ConsoleLink.h"
#include "timing/CurrentMessages.h"

// The stand-ins of the parts beside the navigation and the heat load that are
// not built yet. Each does nothing: the console link is never operational and
// no hand-held timer program runs, lines sent go nowhere, and the boards,
// display library, record lists, classification, Splash and the current-messages
// window are not told anything. (Race control and the level editors are the
// main window's own: race/MainWindowRaceControl.h, database/MainWindowLevelEditors.h.) The main window starts
// with these; a part, once built, takes its stand-in's place in TForm1's
// constructor and its class here goes.

class TConsoleLinkStandIn final : public TConsoleLink {
public:
    bool Operational() const override { return false; }
    bool HandTimerRunsProgram() const override { return false; }
    void SendConsoleCommand(const QByteArray&) override {}
};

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

class TCurrentMessagesStandIn final : public TCurrentMessages {
public:
    void ShowCurrentMessage(const QString&) override {}
};

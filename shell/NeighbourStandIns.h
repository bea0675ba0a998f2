#pragma once

#include "exchange/SplashRequests.h"
#include "timing/HandTimerLink.h"

// The stand-ins of the parts beside the navigation and the heat load that are
// not built yet. Each does nothing: Splash and the hand-held timer are not
// told anything. (Race control, the level editors, the console link, the
// devices' outputs and the current-messages window are the main window's own:
// race/MainWindowRaceControl.h, shell/MainWindowLevelEditors.h,
// shell/MainWindowConsoleLink.h, shell/MainWindowDisplayOutputs.h; the boards
// are drivers on the board hub, shell/MainWindowBoards.cpp.) The main window
// starts with these; a part, once built, takes its stand-in's place in
// TForm1's constructor and its class here goes.

class TSplashRequestsStandIn final : public TSplashRequests {
public:
    void AskSplashForNames(int, int) override {}
};

class THandTimerLinkStandIn final : public THandTimerLink {
public:
    void SendString(const QByteArray&) override {}
};

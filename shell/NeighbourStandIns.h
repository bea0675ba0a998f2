#pragma once

#include "timing/HandTimerLink.h"

// The stand-in of the part beside the navigation and the heat load that is
// not built yet: the hand-held timer is not told anything. (Race control, the
// level editors, the console link, the devices' outputs, Splash and the
// current-messages window are the main window's own:
// shell/MainWindowRace.cpp, shell/MainWindowLevelEditors.h,
// shell/MainWindowConsoleLink.h, shell/MainWindowDisplayOutputs.h,
// shell/MainWindowSplash.h; the boards are drivers on the board hub,
// shell/MainWindowBoards.cpp.) Once built, the timer takes its stand-in's
// place in TForm1's constructor and this file goes.

class THandTimerLinkStandIn final : public THandTimerLink {
public:
    void SendString(const QByteArray&) override {}
};

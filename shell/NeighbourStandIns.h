#pragma once

#include "boards/RaceBoards.h"
#include "timing/HandTimerLink.h"

// The stand-ins of the parts beside the navigation and the heat load that are
// not built yet. Each does nothing: the lane boards, the record lists
// and the hand-held timer are not told anything (the classification window is
// fed on top of the boards, results/ClassificationRaceBoards.h). (Race
// control, the level editors, the console link, the boards' outputs and the
// current-messages window are the main window's own: race/MainWindowRaceControl.h,
// database/MainWindowLevelEditors.h, timing/MainWindowConsoleLink.h,
// boards/MainWindowDisplayOutputs.h.) The main window starts
// with these; a part, once built, takes its stand-in's place in TForm1's
// constructor and its class here goes.

class TRaceBoardsStandIn final : public TRaceBoards {
public:
    void ShowHeatResultOnLumar() override {}
    void SendLaneStatusesToLumar() override {}
    void ShowRankingOnLaneBoards(int) override {}
    void ShowLaneOnScoreboards(int, bool, TTimeValue, bool, int) override {}
    void ShowResultOnScoreboards(int, int, bool, int, TTimeValue) override {}
    void ClearCalypsoLine(int) override {}
    void UpdateClassification() override {}
    void SendLaneNamesToVideo(int) override {}
};

class THandTimerLinkStandIn final : public THandTimerLink {
public:
    void SendString(const QByteArray&) override {}
};

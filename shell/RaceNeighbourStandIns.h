#pragma once

#include "boards/RaceBoards.h"
#include "timing/HandTimerLink.h"

// Stand-ins of what race control uses of the boards and the hand-held timer
// until those parts are built: no board is told anything, and no hand-held
// timer is present.

class TRaceBoardsStandIn final : public TRaceBoards {
public:
    void ShowHeatResultOnLumar() override {}
    void SendLaneStatusesToLumar() override {}
    void ShowRankingOnLaneBoards(int) override {}
    void ShowLaneOnScoreboards(int, bool, TTimeValue, bool, int) override {}
    void UpdateClassification() override {}
    void SendLaneNamesToVideo(int) override {}
};

class THandTimerLinkStandIn final : public THandTimerLink {
public:
    bool Present() const override { return false; }
    void SendString(const QByteArray&) override {}
};

#pragma once

#include "boards/RaceBoards.h"

#include <memory>

class TForm1;

// The boards of race control with the classification window added: every
// call goes on to the boards, and a refresh of the classification also
// shows each shown lane's place, time and manual time in the window, when
// the window exists.
class TClassificationRaceBoards final : public TRaceBoards {
public:
    TClassificationRaceBoards(TForm1& form, std::unique_ptr<TRaceBoards> boards);

    void ShowHeatResultOnLumar() override;
    void SendLaneStatusesToLumar() override;
    void ShowRankingOnLaneBoards(int heatId) override;
    void ShowLaneOnScoreboards(int laneNumber, bool withResult, TTimeValue totalTime, bool finished,
                               int place) override;
    void ShowResultOnScoreboards(int line, int laneNumber, bool finished, int place, TTimeValue totalTime) override;
    void ClearCalypsoLine(int line) override;
    void UpdateClassification() override;
    void SendLaneNamesToVideo(int laneNumber) override;

private:
    TForm1& form_;
    std::unique_ptr<TRaceBoards> boards_;
};

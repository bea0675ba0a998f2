#pragma once

#include "foundations/TimeValue.h"

// What race control changes on the boards, the video line and the
// classification window beyond the rebuilt boards: the heat result and the
// lane statuses on the lane boards, one lane on the Calypso and Colorado
// boards, and the names of a lane on the video.
class TRaceBoards {
public:
    virtual ~TRaceBoards() = default;

    // The ranked result of the stopped heat on the lane boards.
    virtual void ShowHeatResultOnLumar() = 0;
    // The statuses (DSQ, DNF, DNS) of every lane on the lane boards.
    virtual void SendLaneStatusesToLumar() = 0;
    // The ranked result of a heat after its end, on the boards the intermission control drives.
    virtual void ShowRankingOnLaneBoards(int heatId) = 0;
    // One lane on the Calypso and Colorado boards: its result, or without one
    // (a lane with a status).
    virtual void ShowLaneOnScoreboards(int laneNumber, bool withResult, TTimeValue totalTime, bool finished,
                                       int place) = 0;
    // One lane's result on a line of the rank-ordered Calypso and Colorado boards.
    virtual void ShowResultOnScoreboards(int line, int laneNumber, bool finished, int place,
                                         TTimeValue totalTime) = 0;
    // Blanks one line of the Calypso board.
    virtual void ClearCalypsoLine(int line) = 0;
    virtual void UpdateClassification() = 0;
    virtual void SendLaneNamesToVideo(int laneNumber) = 0;
};

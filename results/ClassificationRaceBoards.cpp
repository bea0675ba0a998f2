/*
 * Wraps another set of boards: each call is handed on with its arguments unchanged, and
 * UpdateClassification then also fills the classification window. The window's data comes from the
 * form's lane panels, settings and run store, which are read anew at each refresh.
 */
#include "results/ClassificationRaceBoards.h"

#include "race/LaneUnit.h"
#include "results/ClassFormUnit.h"
#include "shell/MainWindowLayout.h"
#include "shell/Unit1.h"

// Takes over ownership of the boards but keeps only a reference to the form, which must outlive
// this object.
TClassificationRaceBoards::TClassificationRaceBoards(TForm1& form, std::unique_ptr<TRaceBoards> boards)
    : form_(form), boards_(std::move(boards))
{
}

void TClassificationRaceBoards::ShowHeatResultOnLumar() { boards_->ShowHeatResultOnLumar(); }
void TClassificationRaceBoards::SendLaneStatusesToLumar() { boards_->SendLaneStatusesToLumar(); }
void TClassificationRaceBoards::ShowRankingOnLaneBoards(int heatId) { boards_->ShowRankingOnLaneBoards(heatId); }

void TClassificationRaceBoards::ShowLaneOnScoreboards(int laneNumber, bool withResult, TTimeValue totalTime,
                                                      bool finished, int place)
{
    boards_->ShowLaneOnScoreboards(laneNumber, withResult, totalTime, finished, place);
}

void TClassificationRaceBoards::ShowResultOnScoreboards(int line, int laneNumber, bool finished, int place,
                                                        TTimeValue totalTime)
{
    boards_->ShowResultOnScoreboards(line, laneNumber, finished, place, totalTime);
}

void TClassificationRaceBoards::ClearCalypsoLine(int line) { boards_->ClearCalypsoLine(line); }
void TClassificationRaceBoards::SendLaneNamesToVideo(int laneNumber) { boards_->SendLaneNamesToVideo(laneNumber); }

void TClassificationRaceBoards::UpdateClassification()
{
    boards_->UpdateClassification();
    if (!ClassForm)
        return;
    for (int lane = 0; lane < static_cast<int>(form_.LanePanels.size()); ++lane) {
        // The index in LanePanels is the lane number; an empty entry or a lane that is not shown
        // is passed over.
        const TLane* panel = form_.LanePanels[static_cast<size_t>(lane)];
        if (!panel || !mainlayout::laneShown(lane, form_.Settings.CountLanesFrom, form_.Settings.NumberOfLanes))
            continue;
        // With 8 touches in the run store, a lane at 7 is still unfinished, so its row may be
        // cleared by the timer.
        ClassForm->UpdateRow(panel->GetRank(), lane, panel->GetTotalTime(), panel->GetManualTime(),
                             panel->GetTouches() == form_.Runs.Touches);
    }
}

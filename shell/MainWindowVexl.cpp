// The network text boards of the main window: their driver on the board hub
// reads the lane panels and the event row through the window; their device
// (boards/VexlBoardsDevice.h) creates, blanks, stops and releases them.
#include "shell/Unit1.h"

#include "boards/BoardHub.h"
#include "boards/VexlBoards.h"
#include "database/CompetitionDatabase.h"
#include "race/LaneUnit.h"
#include "timing/CurrentMessages.h"

namespace {

// Answers the board driver's questions by reading the window at the moment of each call. It keeps
// a reference to the form and copies nothing up front, so it must not be used once the form is
// gone.
class TMainWindowVexlHost final : public TVexlHost {
public:
    explicit TMainWindowVexlHost(TForm1& form)
        : form_(form)
    {
    }

    TVexlLane Lane(int laneNumber) const override
    {
        TVexlLane lane;
        lane.lane = laneNumber;
        // The range test stands before the cast and the lookup: a lane of -1 cast to size_t would
        // index far past the array. Lane 0 passes, RunLaneCount does not.
        const TLane* panel = laneNumber >= 0 && laneNumber < RunLaneCount
            ? form_.LanePanels[static_cast<size_t>(laneNumber)]
            : nullptr;
        // Without a panel the driver gets a record holding its lane number, with the other fields
        // at their TVexlLane defaults.
        if (!panel)
            return lane;
        lane.enabled = panel->GetLaneEnabled();
        lane.place = panel->GetRank();
        lane.status = panel->GetStatus();
        lane.totalTime = panel->GetTotalTime();
        lane.touches = panel->GetTouches();
        lane.name = panel->GetCompetitorName();
        lane.clubNation = panel->GetClubNation();
        lane.timeText = panel->GetTotalTimeText();
        return lane;
    }
    TVexlEvent CurrentEvent() const override
    {
        TVexlEvent event;
        // Fields are read from an active table; otherwise the untouched TVexlEvent goes back, and
        // open is not set.
        if (!form_.Database || !form_.Database->EventADOTable.isActive())
            return event;
        event.open = true;
        event.eventName = form_.Database->EventADOTable.fieldOrEmpty(QStringLiteral("SwimStyleName")).asString();
        event.gender = form_.Database->EventADOTable.fieldOrEmpty(QStringLiteral("Gender")).asString();
        return event;
    }
    bool RaceStopped() const override { return form_.ControllerState == TControllerState::RaceStopped; }
    TVexlTexts Texts() const override
    {
        TVexlTexts texts;
        texts.female = form_.Messages[113];
        texts.male = form_.Messages[114];
        texts.mixed = form_.Messages[115];
        texts.all = form_.Messages[116];
        texts.event = form_.Messages[187];
        return texts;
    }
    void Log(const QString& line) override { form_.DebugLog(line); }
    void ReportError(const QString& text) override
    {
        form_.DebugLog(text);
        // The text is logged first, so it is on record even while there is no CurrentMessages to
        // show it.
        if (form_.CurrentMessages)
            form_.CurrentMessages->ShowCurrentMessage(text);
    }

private:
    TForm1& form_;
};

} // namespace

std::unique_ptr<TVexlBoards> MakeVexlBoards(TForm1& form)
{
    return std::make_unique<TVexlBoards>(std::make_unique<TMainWindowVexlHost>(form), form.Settings, form.Runs);
}

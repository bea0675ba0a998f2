// The heat push of the main window: the current rows of its tables, the
// heat list of the navigation and the lane panels' names, sent to the
// console, its video interface and printer and the boards.
#include "shell/MainWindowHeatPush.h"

#include "boards/BoardHub.h"
#include "boards/HeatPush.h"
#include "database/CompetitionDatabase.h"
#include "database/RowId.h"
#include "database/navigation/NavigationControl.h"
#include "race/LaneUnit.h"
#include "shell/Unit1.h"
#include "timing/ConsoleLink.h"

#include <algorithm>

namespace {

// Belongs to the heat push made by MakeHeatPush and reads the window afresh at each call, so it
// must not outlive the window.
class TMainWindowHeatPushHost final : public THeatPushHost {
public:
    explicit TMainWindowHeatPushHost(TForm1& form)
        : form_(form)
    {
    }

    TSqlRunner* Sql() override { return form_.Database.get(); }
    THeatPushRows CurrentRows() const override
    {
        THeatPushRows rows;
        const CompetitionDatabase* db = form_.Database.get();
        // Without a database the rows go back with their default values, and the navigation is not
        // asked either.
        if (!db)
            return rows;
        rows.meetId = CurrentRowId(db->MeetADOTable);
        rows.sessionId = CurrentRowId(db->SessionADOTable);
        rows.eventId = CurrentRowId(db->EventADOTable);
        rows.eventNr = db->EventADOTable.fieldOrEmpty(QStringLiteral("EventNr")).asInteger();
        rows.swimStyleName = db->EventADOTable.fieldOrEmpty(QStringLiteral("SwimStyleName")).asString();
        rows.relayCount = db->EventADOTable.fieldOrEmpty(QStringLiteral("RelayCount")).asInteger();
        rows.heatNumber = db->HeatADOTable.fieldOrEmpty(QStringLiteral("HeatNumber")).asString();
        if (form_.Navigation) {
            rows.heatIds = form_.Navigation->HeatIDs();
            // The index is the position in the navigation's list, not the heat number: with ids
            // 41, 42, 45 and heat 45 current it is 2. If the current heat is not in the list,
            // heatIndex keeps its default.
            const auto current = std::find(rows.heatIds.begin(), rows.heatIds.end(), CurrentRowId(db->HeatADOTable));
            if (current != rows.heatIds.end())
                rows.heatIndex = static_cast<int>(current - rows.heatIds.begin());
        }
        return rows;
    }
    // The console link is used here without a test, so it must exist before a push runs.
    bool ConsoleOperational() const override { return form_.ConsoleLink->Operational(); }
    void SendConsoleCommand(const QByteArray& line) override { form_.ConsoleLink->SendConsoleCommand(line); }
    QString LaneName(int laneNumber) const override
    {
        // Valid lanes run from 0 to RunLaneCount - 1. Any other number, or a lane without a panel,
        // gives an empty name.
        const TLane* panel = laneNumber >= 0 && laneNumber < RunLaneCount
            ? form_.LanePanels[static_cast<size_t>(laneNumber)]
            : nullptr;
        return panel ? panel->GetCompetitorName() : QString();
    }
    QString TouchesText() const override { return form_.Messages[96]; }
    // Passed on unconditionally; SendHeatToHandTimer decides itself whether the timer takes the
    // lines.
    void SendPrinterHeaderToHandTimer(const QList<QByteArray>& lines) override { form_.SendHeatToHandTimer(lines); }

private:
    TForm1& form_;
};

} // namespace

std::unique_ptr<THeatPush> MakeHeatPush(TForm1& form)
{
    // The boards are dereferenced here, so form.Boards must be set before the push is made.
    return std::make_unique<THeatPush>(std::make_unique<TMainWindowHeatPushHost>(form), form.Settings, form.Runs,
                                       *form.Boards);
}

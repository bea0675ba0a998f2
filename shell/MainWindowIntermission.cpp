// The intermission control and the heat results on the lane boards: the
// main window's methods forward to the lane-board commands
// (boards/LumarCommands.h) and to the intermission dialog
// (boards/LumarControlUnit.h); the window answers what the commands read.
#include "shell/Unit1.h"

#include "boards/CalypsoBoard.h"
#include "boards/ColoradoBoard.h"
#include "boards/DisplayLibraryDriver.h"
#include "boards/LaneBoards.h"
#include "boards/LumarCommands.h"
#include "boards/LumarControlUnit.h"
#include "database/navigation/NavigationControl.h"
#include "timing/ConsoleLink.h"

#include <QCheckBox>
#include <QTimer>

namespace {

// The main window as the lane-board commands see it.
class TMainWindowLumarOutputs final : public TLumarOutputs {
public:
    // Holds a reference only; the window owns this object as LumarOutputs and so outlives its use.
    explicit TMainWindowLumarOutputs(TForm1& form)
        : form_(form)
    {
    }

    TConsoleLink& Console() override { return *form_.ConsoleLink; }
    bool ConsolePortOpen() const override { return form_.ConsolePortOpen(); }
    TSqlRunner* Database() override
    {
        // A database that exists but is not open is reported as null, so callers need a single
        // test before they query.
        return form_.Database && form_.Database->IsOpen() ? form_.Database.get() : nullptr;
    }
    void ClearDisplayBoards() override { form_.ClearDisplayBoards(); }
    void SendLaneStatusesOfHeat(int heatId) override
    {
        // With no open database nothing is sent, and the caller is not told.
        if (form_.Database && form_.Database->IsOpen())
            form_.LaneBoards->SendLaneStatusesOfHeatToLumar(*form_.Database, heatId);
    }
    TARES* Calypso() override { return form_.ARES; }
    TCOLORADO* Colorado() override { return form_.Colorado; }
    const TRaceLane* Lane(int laneNumber) const override
    {
        // Lanes outside 0 to RunLaneCount - 1 give null, as does a lane without a panel, so the
        // result must be tested.
        return laneNumber >= 0 && laneNumber < RunLaneCount ? form_.LanePanels[static_cast<size_t>(laneNumber)]
                                                            : nullptr;
    }
    bool RaceStopped() const override { return form_.ControllerState == TControllerState::RaceStopped; }
    // Read from the menu item at each call, so a change by the operator counts from the next
    // command on.
    bool BoardOutputDeactivated() const override { return form_.Deactivatedisplayboard1->isChecked(); }

    bool SkorvidLoaded() const override { return form_.SkorvidInUse(); }
    void UpdateSkorvidLayout() override { form_.UpdateSkorvidLayout(); }
    int CurrentSkorvidLayout() const override { return form_.DisplayLibrary->Layout(); }
    void SendHeatToSkorvid(const TDisplayHeat& heat) override { form_.SendHeatToSkorvid(heat, true); }
    void SendCompetitorToSkorvid(int index, const TDisplayCompetitor& competitor) override
    {
        form_.SendCompetitorToSkorvid(index, competitor);
    }
    void SkorvidCompetitorTime(int lane, int kind, int time, int rank, int lap, float points) override
    {
        form_.SkorvidCompetitorTime(lane, kind, time, rank, lap, points);
    }

    // A dialog that exists but is hidden counts as closed. The check box below is read even then,
    // since only the dialog's existence is tested there.
    bool IntermissionOpen() const override { return LumarControl && LumarControl->isVisible(); }
    bool OnlyFirst3Checked() const override { return LumarControl && LumarControl->OnlyFirst3CB->isChecked(); }
    void UncheckOnlyFirst3() override
    {
        if (LumarControl)
            LumarControl->OnlyFirst3CB->setChecked(false);
    }

    void Log(const QString& line) override { form_.DebugLog(line); }

private:
    TForm1& form_;
};

// Returns a reference to avoid copying the list; the static empty vector gives it something
// lasting to refer to when there is no navigation. The flag picks event ids when true and heat ids
// when false.
const std::vector<int>& navigationIds(const TForm1& form, bool events)
{
    static const std::vector<int> none;
    if (!form.Navigation)
        return none;
    return events ? form.Navigation->EventIDs() : form.Navigation->HeatIDs();
}

} // namespace

// To be called once per window, as each call would add another pair of connections, and only after
// LaneBoards exists, which is used here without a test.
void TForm1::CreateLumarCommands()
{
    // Made before the commands, which are built on a reference to it.
    LumarOutputs = std::make_unique<TMainWindowLumarOutputs>(*this);
    LumarCommands = std::make_unique<TLumarCommands>(*LumarOutputs, Settings, Runs);
    // The lane boards get a plain pointer while the window keeps ownership, so replacing
    // LumarCommands means setting it here again.
    LaneBoards->SetHeatResults(LumarCommands.get());
    LaneBoards->SetPrinter([this](const QByteArray& line) { SendPrinterLines({line}); });
    connect(IntermissionControl1, &QAction::triggered, this, [this] { IntermissionControl1Click(IntermissionControl1); });
    // Only connects the timer; it is not started here.
    connect(AvoidLumarDayTimeOnRaceStoped, &QTimer::timeout, this,
            [this] { AvoidLumarDayTimeOnRaceStopedTimer(AvoidLumarDayTimeOnRaceStoped); });
}

void TForm1::IntermissionControl1Click(QObject*)
{
    if (!LumarControl)
        return;
    // Hands the dialog the commands, two callbacks into the window, the event and heat boxes, the
    // heat ids of the navigation and the run-time timer. CreateLumarCommands must have run before,
    // since LumarCommands is dereferenced.
    LumarControl->RunIntermission({*LumarCommands,
                                   [this](TLumarCommand command, char address, int heatId, bool clearFirst,
                                          const QByteArray& text) {
                                       // The dialog's choice returns through the window's method,
                                       // which passes it to the lane-board commands unchanged.
                                       ICChangeLumarControlEvent(command, address, heatId, clearFirst, text);
                                   },
                                   [this](QObject* sender, int index) { FillLumarControlHeatList(sender, index); },
                                   *EventComboBox, *HeatComboBox, navigationIds(*this, false), RunTimeTimer});
}

void TForm1::FillLumarControlHeatList(QObject*, int EventIndex)
{
    const std::vector<int>& events = navigationIds(*this, true);
    if (!LumarControl)
        return;
    // The index is a position in the navigation's event list: with ids 5 and 9, index 1 means
    // event 9, while -1 and 2 are unknown. A closed database makes every index unknown.
    const bool known = EventIndex >= 0 && EventIndex < static_cast<int>(events.size()) && LumarOutputs->Database();
    // Only the chosen branch is evaluated, so the list and the database are touched for a known
    // event alone. Otherwise the dialog is handed an empty heat list.
    LumarControl->FillHeatList(known ? HeatResultQuery::HeatsOfEvent(*LumarOutputs->Database(),
                                                                     events[static_cast<size_t>(EventIndex)])
                                     : std::vector<HeatResultQuery::THeatItem>{});
}

void TForm1::ICChangeLumarControlEvent(TLumarCommand Sender, char AddressChar, int HeatID, bool ClearFirst,
                                       const QByteArray& Text)
{
    LumarCommands->ICChangeLumarControlEvent(Sender, AddressChar, HeatID, ClearFirst, Text);
}

void TForm1::ShowHeatResultOnLumar() { LumarCommands->ShowHeatResultOnLumar(); }

// Reached from the timer connected in CreateLumarCommands; whether anything is sent is left to the
// commands, which can ask the window for the race state.
void TForm1::AvoidLumarDayTimeOnRaceStopedTimer(QObject*) { LumarCommands->AvoidLumarDayTimeOnRaceStopedTimer(); }

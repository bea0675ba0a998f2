// The main window's race control: its handlers forward to the program core's
// race controller (race/RaceController.h), which sees the window through
// TRaceWindowView. Showing and hiding the lane panels and locking the
// navigation's controls are the window's own.
#include "shell/MainWindowRace.h"

#include "boards/BoardHub.h"
#include "database/navigation/NavigationControl.h"
#include "database/ui/EditTimesUnit.h"
#include "platform/StatusBar.h"
#include "race/LaneUnit.h"
#include "race/RaceController.h"
#include "race/TimeRecordRules.h"
#include "results/ClassFormUnit.h"
#include "race/LanePanelLayout.h"
#include "shell/StatusPanels.h"
#include "shell/Unit1.h"
#include "shell/MainWindowTimeCorrections.h"
#include "timing/CameraNeighbour.h"
#include "timing/ConsoleLink.h"
#include "timing/CurrentMessages.h"
#include "timing/HandTimerLink.h"
#include "timing/KeCom.h"
#include "timing/TimeRecord.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace {

// Race control as the navigation and the heat load use it.
class TCoreRaceControl final : public TRaceControl {
public:
    explicit TCoreRaceControl(TRaceController& race)
        : race_(race)
    {
    }
    void EndHeat(QObject* sender) override { race_.EndHeat(sender); }
    void EnableNavigation() override { race_.EnableNavigation(); }
    void DisableNavigation() override { race_.DisableNavigation(); }
    void UpdateLaneRanks() override { race_.UpdateLaneRanks(); }
    void UpdateAllLanes() override { race_.UpdateAllLanes(); }
    void BeforeTouchesChanged(int laneNumber, int touches) override { race_.BeforeTouchesChanged(laneNumber, touches); }

private:
    TRaceController& race_;
};

// Shows the index without the box's change handlers running; unblocked, putting a selection back
// would itself look like a new choice.
void selectQuietly(QComboBox* box, int index)
{
    if (box->currentIndex() == index)
        return;
    const QSignalBlocker block(box);
    box->setCurrentIndex(index);
}

} // namespace

// --- the window as race control sees it -------------------------------------------------

TRaceWindowView::TRaceWindowView(TForm1& form)
    : form_(form)
{
}

// The lane is an index into the panel slots, from 0, and is not range-checked here. The slot may
// hold null, so the caller has to test the result.
TRaceLane* TRaceWindowView::Lane(int lane) { return form_.LanePanels[static_cast<size_t>(lane)]; }

void TRaceWindowView::EnableFalseStart(bool enabled)
{
    if (form_.FalseStartB)
        form_.FalseStartB->setEnabled(enabled);
}

void TRaceWindowView::EnableEndHeat(bool enabled)
{
    if (form_.EndHeatB)
        form_.EndHeatB->setEnabled(enabled);
}

void TRaceWindowView::ShowRaceState(const QString& text) { form_.StatusBar1->setPanelText(RaceStatePanel, text); }

void TRaceWindowView::ShowRunTime(const QString& text)
{
    if (text.isEmpty())
        form_.RunTimeL->clear();
    else
        form_.RunTimeL->setText(text);
}

void TRaceWindowView::ShowTouches(const QString& text) { form_.TouchesL->setText(text); }

void TRaceWindowView::LockNavigation(bool locked)
{
    // Both ways end in SetNavigationLocked, which only touches the window's controls and does not
    // call race control back.
    if (locked)
        form_.DisableNavigation();
    else
        form_.EnableNavigation();
}

void TRaceWindowView::TakeBackHeatChange()
{
    if (!form_.Navigation)
        return;
    // Event and heat go back to what the navigator stands on, so a choice that was not carried out
    // no longer shows in the boxes.
    selectQuietly(form_.EventComboBox, form_.Navigation->Navigator().Index(TNavLevel::Event));
    selectQuietly(form_.HeatComboBox, form_.Navigation->Navigator().Index(TNavLevel::Heat));
}

// Takes the same path as a click on the next-heat button, with the window itself as the sender.
void TRaceWindowView::NextHeat() { form_.NHeatButtonClick(&form_); }

void TRaceWindowView::GoToHeat(const std::array<int, 4>& ids) { form_.GoToLastPosition(ids); }

std::array<int, 2> TRaceWindowView::CurrentMeetAndSession() const
{
    return { form_.CurrentMeetID, form_.CurrentSessionID };
}

bool TRaceWindowView::CurrentEventStroke(QString& stroke, int& relayCount) const
{
    // The order matters: the stroke is asked for only when the navigation exists and its database
    // is open. If either is missing the result is false and both output arguments keep their old
    // values.
    return form_.Navigation && form_.Navigation->DatabaseOpen()
        && form_.Navigation->CurrentEventStroke(stroke, relayCount);
}

void TRaceWindowView::BusesApplied(bool laneCountChanged)
{
    // The touches are recalculated on every call. Only a changed lane count needs the panels shown
    // or hidden again, and the resize handler is then called by hand because the window's size has
    // not changed.
    form_.CalculateTouches();
    if (laneCountChanged) {
        form_.ApplyNumberOfLanes();
        form_.FormResize(&form_);
    }
}

std::optional<int> TRaceWindowView::ChooseLaneEntry(bool relay, int currentId)
{
    // Without an editor hook the answer is empty, the same type of result the hook itself can
    // give.
    return form_.LaneEntryEditorHook ? form_.LaneEntryEditorHook(relay, currentId) : std::nullopt;
}

void TRaceWindowView::ReloadLanes(bool forgetLoadedHeat)
{
    // This only leaves a mark; no lane is loaded during the call. Forgetting the heat also sets
    // its remembered ID to -1.
    form_.ReloadLanes = true;
    if (forgetLoadedHeat)
        form_.LoadedLanesHeatID = -1;
}

void TRaceWindowView::ReplaceWithManual(int lane) { form_.OnReplaceWithManualEvent(form_.LanePanels[static_cast<size_t>(lane)], lane); }

// The current-messages window: it appears without being modal and keeps every note.
void TRaceWindowView::ShowNote(const QString& text)
{
    if (form_.CurrentMessages)
        form_.CurrentMessages->ShowCurrentMessage(text);
}

void TRaceWindowView::TimeRowStored(int laneId, char channel)
{
    if (EditTimes)
        EditTimes->TimeStored(laneId, channel);
}

// The parts from here to the cameras are dereferenced without a test, so the window must hold each
// of them whenever race control asks for it.
TConsoleLink& TRaceWindowView::Console() { return *form_.ConsoleLink; }
bool TRaceWindowView::ConsolePortOpen() const { return form_.ConsolePortOpen(); }
TBoardDriver& TRaceWindowView::Boards() { return *form_.Boards; }
TDisplayOutputs& TRaceWindowView::Displays() { return *form_.DisplayOutputs; }
THeatHandOver& TRaceWindowView::HandOver() { return *form_.HeatHandOver; }
THandTimerLink& TRaceWindowView::HandTimer() { return *form_.HandTimer; }
TCameraNeighbour& TRaceWindowView::Cameras() { return *form_.Cameras; }
void TRaceWindowView::SendHeatToDevices() { form_.SendHeatToDevices(); }
void TRaceWindowView::ClearDisplayBoards() { form_.ClearDisplayBoards(); }
void TRaceWindowView::SendCurrentStatusToSplash() { form_.SendCurrentStatusToSplash(); }
bool TRaceWindowView::SkorvidInUse() const { return form_.SkorvidInUse(); }
void TRaceWindowView::StartLaneOrientedLayout() { form_.StartLaneOrientedLayout(); }

void TRaceWindowView::SwitchToStandardLayoutAfter(int milliseconds)
{
    // A negative wait becomes 0, which fires as soon as the event loop runs again. Starting a
    // timer that is already running restarts it, so a second call replaces the earlier wait.
    form_.SwitchToStandardLayoutTimer->setInterval(std::max(0, milliseconds));
    form_.SwitchToStandardLayoutTimer->start();
}

void TRaceWindowView::ShowLaneCompetitor(int lane) { form_.ShowLaneCompetitor(lane); }

bool TRaceWindowView::DayTimeRefreshActive() const
{
    // Before the timer exists this counts as not active.
    return form_.AvoidLumarDayTimeOnRaceStoped && form_.AvoidLumarDayTimeOnRaceStoped->isActive();
}

bool TRaceWindowView::VideoPortOpen() const { return form_.ComVideo && form_.ComVideo->ok(); }
void TRaceWindowView::WriteVideoLog(const QString& line) { form_.VideoLogFile.Write(line); }

// --- attaching ------------------------------------------------------------------------------

std::unique_ptr<TRaceControl> TForm1::RaceControlOfCore(TProgramCore& core)
{
    // The returned object keeps a reference to the core's race controller, so the core must
    // already have one and must keep it for as long as the object is used.
    return std::make_unique<TCoreRaceControl>(*core.Race);
}

void TForm1::AttachRace()
{
    // The view has to exist before it is attached. It is passed twice because the one object
    // serves as both the view and the parts.
    raceView_ = std::make_unique<TRaceWindowView>(*this);
    Race().Attach(*raceView_, *raceView_);
}

void TForm1::DetachRace()
{
    // Detach comes before the reset, so that race control has let go of the view by the time it is
    // destroyed.
    Race().Detach();
    raceView_.reset();
}

// --- forwarders -------------------------------------------------------------------------------

bool TForm1::ProcessTimes(int Lane, int Channel, char Source, int Touchnumber, int Valid, int Time)
{
    return Race().ProcessTimes(Lane, Channel, Source, Touchnumber, Valid, Time);
}
bool TForm1::SaveTimeInDatabase(int LaneID, int RelayNr, int DayTime, char Channel, char Side, char Invers, char Status)
{
    return Race().SaveTimeInDatabase(LaneID, RelayNr, DayTime, Channel, Side, Invers, Status);
}
TRaceEvent TForm1::CurrentRaceEvent() const { return Race().CurrentRaceEvent(); }
void TForm1::UpdateLane(int LaneNr) { Race().UpdateLane(LaneNr); }
void TForm1::UpdateAllLanes() { Race().UpdateAllLanes(); }
void TForm1::UpdateLaneRanks() { Race().UpdateLaneRanks(); }
bool TForm1::AllLanesFinished() { return Race().AllLanesFinished(); }
bool TForm1::SetLaneStatusInDatabase(int LaneNr, LaneStatus Status) { return Race().SetLaneStatusInDatabase(LaneNr, Status); }
void TForm1::RunTimeTimerTimer(QObject*) { Race().RunTimeTick(); }
void TForm1::ManualStartBClick(QObject*) { Race().ManualStart(); }
// Opens the start time editor on the window instead of forwarding to the race controller as its
// neighbours do.
void TForm1::CorrectStarttime1Click(QObject*) { ShowStartTimeEditor(*this); }
void TForm1::EndHeatBClickDelayTimerTimer(QObject*) { Race().EndHeatDelayElapsed(); }
void TForm1::EndHeatBClick(QObject* Sender) { Race().EndHeat(Sender); }
void TForm1::FalseStartBClick(QObject*) { Race().FalseStart(); }
void TForm1::ResetRun() { Race().ResetRun(); }
void TForm1::ClearFirstBlockTimes() { Race().ClearFirstBlockTimes(); }
void TForm1::SendPrinterLines(const QList<QByteArray>& lines) { Race().SendPrinterLines(lines); }

// --- the window's own part ------------------------------------------------------------------

bool TForm1::LaneVisible(int lane) const
{
    return laneShown(lane, Settings.CountLanesFrom, Settings.NumberOfLanes);
}

void TForm1::DisableNavigation()
{
    SetNavigationLocked(true);
}

void TForm1::EnableNavigation()
{
    SetNavigationLocked(false);
}

// Does the work of both DisableNavigation and EnableNavigation. Locking and unlocking are not
// mirror images: locking disables the menu items, the meet and session buttons and the file
// actions, while unlocking also enables the four boxes and the event and heat buttons.
void TForm1::SetNavigationLocked(bool locked)
{
    // Items 1 to 3 of each level's menu: next, prior, add. Unlocked, next and
    // prior follow the position in the level's list, as the navigation sets them.
    const std::array<QMenu*, 4> popups { MeetPopup, SessionPopup, EventPopupPopup, HeatPopup };
    // Same order of levels as the menus above, since one index picks both the menu and its list.
    const std::array<QComboBox*, 4> lists { MeetComboBox, SessionComboBox, EventComboBox, HeatComboBox };
    for (size_t level = 0; level < popups.size(); ++level) {
        const QList<QAction*> items = popups[level]->actions();
        // Items 1 to 3 are indexed below, so a shorter menu is skipped.
        if (items.size() < 4)
            continue;
        const int position = lists[level]->currentIndex();
        // With 5 entries, position 4 gives 5 < 5, so next is off and prior is on; position 0 gives
        // the reverse. An empty list has position -1 and count 0, which turns both off.
        items[1]->setEnabled(!locked && position + 1 < lists[level]->count());
        items[2]->setEnabled(!locked && position > 0);
        items[3]->setEnabled(!locked);
    }
    for (QToolButton* button : { PMeetButton, NMeetButton, PSessionButton, NSessionButton })
        button->setEnabled(!locked);
    for (QAction* item : { Open1, NewFile, File2 })
        item->setEnabled(!locked);
    // Ending the heat must stay possible while navigation is locked. The boxes and the event and
    // heat buttons are left as they are, and TakeBackHeatChange can undo a choice made in the
    // boxes.
    if (locked) {
        EndHeatB->setEnabled(true);
        return;
    }
    for (QComboBox* box : { MeetComboBox, SessionComboBox, EventComboBox, HeatComboBox })
        box->setEnabled(true);
    for (QToolButton* button : { PEventButton, NEventButton, PHeatButton, NHeatButton })
        button->setEnabled(true);
}

void TForm1::ApplyNumberOfLanes()
{
    const int lanes = Settings.NumberOfLanes;
    // A count above 32 is only logged here; the panels and the timer interval stay as they were.
    if (lanes > 32) {
        DebugLog(QStringLiteral("Too much number of Lanes: ") + QString::number(lanes));
    } else {
        for (int lane = 0; lane < RunLaneCount; ++lane) {
            TLane* panel = LanePanels[static_cast<size_t>(lane)];
            if (!panel)
                continue;
            if (LaneVisible(lane)) {
                panel->setVisible(true);
            } else {
                // A hidden lane is also disabled, so it does not stay active out of sight. Showing
                // it again later does not enable it here.
                panel->setVisible(false);
                if (panel->GetLaneEnabled())
                    panel->SetLaneEnabled(false);
            }
        }
        // The interval grows with the lanes from 10 upwards: 9 lanes give 1100 ms, 10 give 110 *
        // 11 = 1210 and 32 give 3630. The two branches meet without a jump, as 110 * 10 is 1100
        // too.
        AvoidLumarDayTimeOnRaceStoped->setInterval(lanes < 10 ? 1100 : 110 * (lanes + 1));
    }
    // The classification window may not exist yet; ShowClassification1Click sets its row count
    // again before showing it.
    if (ClassForm)
        ClassForm->SetRowCount(lanes);
}

// Each handler gets its own control as the sender. Nothing is disconnected first, so this must run
// once per window: a second call would make every click and timer tick act twice.
void TForm1::ConnectRaceControl()
{
    connect(RunTimeTimer, &QTimer::timeout, this, [this] { RunTimeTimerTimer(RunTimeTimer); });
    connect(ManualStartB, &QPushButton::clicked, this, [this] { ManualStartBClick(ManualStartB); });
    connect(CorrectStarttime1, &QAction::triggered, this, [this] { CorrectStarttime1Click(CorrectStarttime1); });
    connect(EndHeatB, &QPushButton::clicked, this, [this] { EndHeatBClick(EndHeatB); });
    connect(FalseStartB, &QPushButton::clicked, this, [this] { FalseStartBClick(FalseStartB); });
}

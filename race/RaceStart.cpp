// The start of a heat: the three start records of the time processing, the
// start sequence, the automatic false-start detection, the manual start, the
// navigation lock while a heat runs, the end-of-heat test and the lane range.
#include "database/CompetitionDatabase.h"
#include "foundations/KeFunctions.h"
#include "foundations/KeTools.h"
#include "platform/StatusBar.h"
#include "shell/StatusPanels.h"
#include "race/LaneRefresh.h"
#include "race/LaneUnit.h"
#include "race/TimeRecordRules.h"
#include "results/ClassFormUnit.h"
#include "shell/MainWindowLayout.h"
#include "shell/MainWindowTimeCorrections.h"
#include "boards/BoardHub.h"
#include "shell/Unit1.h"
#include "timing/ConsoleCommands.h"
#include "timing/ConsoleLink.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <array>

namespace {

// Texts of the main window's table.
constexpr int RunningHeatText = 49;
constexpr int NoValidLaneText = 98;
constexpr int NoLaneEnabledText = 99;

// The race now runs: Splash hears it when it asks to, and so do the boards.
void enterRunningHeat(TForm1& form)
{
    // The state changes before Splash and the boards are told, so whoever reads it back during
    // those calls already finds RunningHeat.
    form.ControllerState = TControllerState::RunningHeat;
    if (form.Settings.SplashSendStatusAutomatic)
        form.SendCurrentStatusToSplash();
    form.Boards->RaceRunning({});
}

} // namespace

// The one lane-range test of the start code: loops run over all RunLaneCount slots and skip those
// this test refuses.
bool TForm1::LaneVisible(int lane) const
{
    return mainlayout::laneShown(lane, Settings.CountLanesFrom, Settings.NumberOfLanes);
}

// A start belongs to the whole heat, but its record needs a lane row, so it borrows one. If lane 1
// is shown with ID 0 and lane 2 with ID 57, the result is 57. The record's own lane is the
// fallback, shown or not, and 0 means that no row was found.
int TForm1::StartLaneRowId(int recordLane) const
{
    for (int lane = 0; lane < RunLaneCount; ++lane)
        if (LaneVisible(lane) && LanePanels[lane] && LanePanels[lane]->GetLaneID() != 0)
            return LanePanels[lane]->GetLaneID();
    const TLane* own = LanePanels[static_cast<size_t>(recordLane)];
    return own ? own->GetLaneID() : 0;
}

// Besides applying the start, this prepares the record for its caller: it fills laneId and
// channel, and sets Touchnumber to 0 for an accepted start. False comes back just when no lane row
// was found, after the operator has been told.
bool TForm1::StartRecord(TTimeRecord& record, int& laneId, char& channel)
{
    const QString time = LogTimeText(record.Time);
    const auto noLaneRow = [this] {
        ShowMessageBox(Messages[NoValidLaneText], Messages[NoLaneEnabledText], 0);
        return false;
    };
    switch (RecordKindOf(record)) {
    case TRecordKind::ExternalStart:
        // The cameras hear an external start before the lane row is looked up, so they are told
        // even when none is found. An internal start reaches them later, once it has a row and is
        // valid.
        Cameras->RaceStarted(record.Time);
        channel = TimeCode::ChannelExternalStart;
        laneId = StartLaneRowId(record.Lane);
        if (laneId == 0)
            return noLaneRow();
        record.Touchnumber = 0;
        DebugLog(QStringLiteral("New External Start Time: ") + time);
        // Valid 1 starts the run anew. Any other value leaves the run's start time alone, because
        // the false-start test compares against it.
        if (record.Valid == 1)
            StartSequence(record.Time, true);
        else
            DetectFalseStart(record.Time);
        return true;
    case TRecordKind::InternalStart:
        DebugLog(QStringLiteral("New Internal Start Time: ") + time);
        channel = TimeCode::ChannelInternalStart;
        laneId = StartLaneRowId(record.Lane);
        if (laneId == 0)
            return noLaneRow();
        record.Touchnumber = 0;
        if (record.Valid == 1) {
            Cameras->RaceStarted(record.Time);
            StartSequence(record.Time, false);
            // Read after StartSequence, which has just set the gauges, and used for the log line
            // alone; a lane without a panel logs 0.
            const TLane* own = LanePanels[static_cast<size_t>(record.Lane)];
            DebugLog(QStringLiteral("Blocktime for all lanes set: ") + LogTimeText(own ? own->GetBlockTimeMain() : 0));
        } else {
            DetectFalseStart(record.Time);
        }
        return true;
    case TRecordKind::CorrectedStart:
        // A correction counts only when it is valid, comes from source C and carries touch 1. It
        // is then turned into an internal start, in both channel and source.
        if (record.Valid == 1 && record.Source == 'C' && record.Touchnumber == 1) {
            channel = TimeCode::ChannelInternalStart;
            record.Source = 'I';
            laneId = StartLaneRowId(record.Lane);
            // A correction may be the first start heard for this heat. The race is then switched
            // to running here, without StartSequence, so neither the run store nor the lanes'
            // gauges and statuses are reset.
            if (ControllerState == TControllerState::ReadyForStart && !Runs.Finished) {
                FalseStartB->setEnabled(true);
                EndHeatB->setEnabled(true);
                enterRunningHeat(*this);
                StatusBar1->setPanelText(RaceStatePanel, Messages[RunningHeatText]);
                DisableNavigation();
            }
            if (laneId == 0)
                return noLaneRow();
            record.Touchnumber = 0;
            // Just the start time is replaced; times already in the run stay, unlike after
            // StartSequence, which resets the run first.
            Runs.StartTime = record.Time;
            DebugLog(QStringLiteral("New Corrected Start Time: Valid:%1 Source%2 Touchnumber:%3 Time:")
                         .arg(record.Valid)
                         .arg(QChar::fromLatin1(record.Source))
                         .arg(record.Touchnumber)
                + time);
        } else {
            // A refused correction still returns true, but with an undetermined channel and with
            // laneId as the caller passed it.
            channel = TimeCode::Undetermined;
            DebugLog(QStringLiteral("Invalid Corrected Start Time: ") + time);
        }
        return true;
    // Records of other kinds are no starts: laneId, channel and the record stay untouched.
    default:
        return true;
    }
}

void TForm1::StartSequence(TTimeValue startTime, bool external)
{
    // The reset must come before the new start time is set, as it clears the run for a new start.
    ResetRun();
    // The start time first: the heat table's refresh below reaches the heat
    // loader, which must see a started heat and not make the console ready
    // for a start again.
    Runs.StartTime = startTime;
    // Without an open database the stored heat is left alone and the rest of the start goes on.
    if (Database && Database->isOpen()) {
        SendSQLCmd(QStringLiteral("UPDATE Heat SET Finished=0 WHERE ID=?"), { Runs.HeatID });
        Database->HeatADOTable.refresh();
    }

    // An internal start reaches us late: the gauges show what is left of the block time.
    TTimeValue gauge = Settings.BlockTimeForStart;
    if (!external) {
        // The PC's time plus the console offset gives the present time on the console's clock,
        // which the start time is measured against. With a block time of 300 and 80 passed, the
        // gauge shows 220; once 300 or more have passed, the full 300 stays.
        const TTimeValue passed = KeTools::DayTimeDiff(KeTools::DayTimeAdd(KeTools::GetDayTime(), ConsoleLink->ConsoleTimeOffset()),
                                                       startTime);
        if (passed < Settings.BlockTimeForStart)
            gauge = Settings.BlockTimeForStart - passed;
    }
    for (int lane = 0; lane < RunLaneCount; ++lane) {
        TLane* panel = LanePanels[static_cast<size_t>(lane)];
        if (!panel || !LaneVisible(lane))
            continue;
        panel->SetBlockTimeMain(gauge);
        panel->SetBlockTimeTurn(gauge);
        if (external)
            DebugLog(QStringLiteral("Blocktime set after start: ") + LogTimeText(gauge));
        // A status left from before the start, such as after a false start, is removed from the
        // panel and from the lane's row. Lanes without one cost no database write.
        if (panel->GetStatus() != LaneStatus {}) {
            panel->SetStatus(LaneStatus::None);
            ClearStoredLaneStatus(*panel);
        }
        panel->StartStartDiffTimer(true);
        panel->StartStartDiffTimer(false);
    }
    FalseStartB->setEnabled(true);
    EndHeatB->setEnabled(true);
    // A start that arrives while the race already runs does not announce the running state again;
    // the boards still get the new start time below.
    if (ControllerState != TControllerState::RunningHeat)
        enterRunningHeat(*this);
    StatusBar1->setPanelText(RaceStatePanel, Messages[RunningHeatText]);
    DisableNavigation();
    Boards->RaceStarted({ startTime });
}


// Writes NULL for this one lane row. A panel with ID 0 has no row, so nothing is sent for it.
void TForm1::ClearStoredLaneStatus(const TLane& panel)
{
    if (Database && Database->isOpen() && panel.GetLaneID() != 0)
        SendSQLCmd(QStringLiteral("UPDATE Lanes SET Status=NULL WHERE ID=?"), { panel.GetLaneID() });
}

// A detected false start takes the same path as the operator's button, so both have the same
// effects.
void TForm1::DetectFalseStart(TTimeValue invalidStart)
{
    if (!IsFalseStartSignal(Runs.StartTime, invalidStart))
        return;
    DebugLog(QStringLiteral("Automatic false start detection"));
    FalseStartBClick(this);
}

// Clears the warnings on every panel, hidden ones included, and then makes sure that somebody
// swims.
void TForm1::ValidStartFollowUp()
{
    for (TLane* panel : LanePanels) {
        if (!panel)
            continue;
        panel->SetTouchesWarning(false);
        panel->SetDiffTimeWarning(false);
    }
    // One enabled lane in use is enough to keep the operator's choice: if just lane 4 of 8 is on,
    // the other seven stay off.
    bool anyEnabled = false;
    for (int lane = 0; lane < RunLaneCount; ++lane)
        if (LaneVisible(lane) && LanePanels[lane] && LanePanels[lane]->GetLaneEnabled())
            anyEnabled = true;
    if (anyEnabled)
        return;
    // Nobody switched a lane on: every lane in use swims.
    for (int lane = 0; lane < RunLaneCount; ++lane) {
        TLane* panel = LanePanels[static_cast<size_t>(lane)];
        if (!panel || !LaneVisible(lane))
            continue;
        panel->SetLaneEnabled(true);
        OnLaneEnabledChanged(panel, lane, true);
        // These lanes get the full block time, not the shortened gauge that StartSequence works
        // out for an internal start.
        panel->SetBlockTimeMain(Settings.BlockTimeForStart);
        panel->SetBlockTimeTurn(Settings.BlockTimeForStart);
    }
}

void TForm1::ManualStartBClick(QObject*)
{
    // With a console, nothing of the run changes here; the button merely sends the start command.
    if (ConsoleLink->DeviceType() != TDeviceType::None) {
        ConsoleLink->SendConsoleCommand(ConsoleCommands::StartRace());
        return;
    }
    // Without a console the program gives itself the start at the PC's time.
    ProcessTimes(0, 0, 'E', 0, 1, KeTools::GetDayTime());
}

void TForm1::DisableNavigation()
{
    SetNavigationLocked(true);
}

void TForm1::EnableNavigation()
{
    SetNavigationLocked(false);
}

// Locking and unlocking are not mirror images. The list boxes and the event and heat buttons are
// switched on when unlocking, but locking leaves them as they are.
void TForm1::SetNavigationLocked(bool locked)
{
    // Items 1 to 3 of each level's menu: next, prior, add. Unlocked, next and
    // prior follow the position in the level's list, as the navigation sets them.
    const std::array<QMenu*, 4> popups { MeetPopup, SessionPopup, EventPopupPopup, HeatPopup };
    // Must keep the order of popups, since both arrays are read with the same level index.
    const std::array<QComboBox*, 4> lists { MeetComboBox, SessionComboBox, EventComboBox, HeatComboBox };
    for (size_t level = 0; level < popups.size(); ++level) {
        const QList<QAction*> items = popups[level]->actions();
        // Items 1 to 3 are indexed below, so a menu with fewer than four actions is skipped.
        if (items.size() < 4)
            continue;
        const int position = lists[level]->currentIndex();
        // In a list of 5, position 0 allows next but not prior, and position 4 the reverse. An
        // empty list, at position -1, allows neither.
        items[1]->setEnabled(!locked && position + 1 < lists[level]->count());
        items[2]->setEnabled(!locked && position > 0);
        items[3]->setEnabled(!locked);
    }
    for (QToolButton* button : { PMeetButton, NMeetButton, PSessionButton, NSessionButton })
        button->setEnabled(!locked);
    for (QAction* item : { Open1, NewFile, File2 })
        item->setEnabled(!locked);
    if (locked) {
        // While navigation is locked the operator must still be able to end the heat.
        EndHeatB->setEnabled(true);
        return;
    }
    for (QComboBox* box : { MeetComboBox, SessionComboBox, EventComboBox, HeatComboBox })
        box->setEnabled(true);
    for (QToolButton* button : { PEventButton, NEventButton, PHeatButton, NHeatButton })
        button->setEnabled(true);
}

bool TForm1::AllLanesFinished()
{
    TRaceLanes lanes {};
    for (int lane = 0; lane < RunLaneCount; ++lane)
        lanes[lane] = LanePanels[lane];
    // The leading :: picks the free rule function; without it the name would find this member,
    // which takes no arguments.
    return ::AllLanesFinished(lanes, Runs.Touches);
}

void TForm1::EndHeatBClickDelayTimerTimer(QObject*)
{
    // Stopped first, so that one delay gives one end of heat even if events are handled while the
    // heat is ending.
    EndHeatBClickDelayTimer->stop();
    EndHeatBClick(this);
}

void TForm1::ApplyNumberOfLanes()
{
    const int lanes = Settings.NumberOfLanes;
    // Above 32 the panels and the timer keep their former state; the class form below still gets
    // the new row count.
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
                panel->setVisible(false);
                // A lane that goes out of use is also switched off, because AllLanesFinished looks
                // at hidden panels too and an enabled one could hold up the end of the heat.
                // Showing the lane again does not switch it back on.
                if (panel->GetLaneEnabled())
                    panel->SetLaneEnabled(false);
            }
        }
        // In milliseconds, growing with the lanes from 10 up: 8 lanes give 1100, 10 give 1210 and
        // 32 give 3630.
        AvoidLumarDayTimeOnRaceStoped->setInterval(lanes < 10 ? 1100 : 110 * (lanes + 1));
    }
    if (ClassForm)
        ClassForm->SetRowCount(lanes);
}

void TForm1::CorrectStarttime1Click(QObject*)
{
    ShowStartTimeEditor(*this);
}

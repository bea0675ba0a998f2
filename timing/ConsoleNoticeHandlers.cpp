// What the console reports of its own accord: times, race state, touches,
// heat numbers, short circuits, power, printer, beeps, a reset, and the
// echoes of settings lines that the program reads back.

#include "shell/Unit1.h"

#include "boards/DisplayOutputs.h"
#include "database/SqlRunner.h"
#include "platform/BeepService.h"
#include "platform/StatusBar.h"
#include "shell/StatusPanels.h"
#include "race/LaneUnit.h"
#include "timing/ComState.h"
#include "timing/ConsoleCommands.h"
#include "timing/ConsoleNotices.h"
#include "timing/NoticeRules.h"
#include "timing/SettingsChain.h"

#include <QAction>
#include <QLabel>
#include <QTimer>

using ConsoleNotices::Kind;

namespace {

constexpr int kFsbBeeps = 6;

} // namespace

// The line is classified once, and each branch relies on the prefix and length checks Classify
// made for its kind. Longer work is passed on to TimeRecordNotice, RaceStateNotice and
// ApplySettingsEcho; the rest is handled here.
void TForm1::HandleConsoleNotice(const QByteArray& line)
{
    const ConsoleNotices::Notice notice = ConsoleNotices::Classify(line);
    switch (notice.kind) {
    case Kind::LogOnly:
        DebugLog(notice.logText);
        break;
    case Kind::TimeRecord:
        TimeRecordNotice(line);
        break;
    case Kind::StartConfirmation:
        // The state is set here already, so a later "SS" report that also yields RunningHeat
        // counts as unchanged in RaceStateNotice and neither informs Splash nor starts the lane
        // layout a second time.
        ControllerState = TControllerState::RunningHeat;
        StatusBar1->setPanelText(RaceStatePanel, Messages[49]);
        DebugLog(QStringLiteral("Automatic Start from PC occoured!") + ConsoleCommands::LogText(line));
        if (Settings.SplashSendStatusAutomatic)
            SendCurrentStatusToSplash();
        StartLaneOrientedLayout();
        break;
    case Kind::RaceState:
        RaceStateNotice(line);
        break;
    case Kind::Touches: {
        // The run's present count goes in for comparison. Without a change nothing is logged or
        // redrawn; with one, the run, the label and the lane panels must all take the same value.
        const NoticeRules::TouchesCorrection correction = NoticeRules::Touches(line, Runs.Touches);
        if (!correction.changed)
            break;
        Runs.Touches = correction.touches;
        DebugLog(QStringLiteral("WARNING: Touches corrected by Controller: ") + QString::number(correction.reported));
        TouchesL->setText(QString::number(correction.touches));
        for (TLane* panel : LanePanels)
            if (panel)
                panel->SetMaxTouches(correction.touches);
        break;
    }
    case Kind::HeatNumber:
        Runs.HeatNr = NoticeRules::HeatNumber(line, Runs.HeatNr);
        break;
    case Kind::LaneTouches: {
        // With the setting off, "SBA" lines are dropped without a log entry.
        if (!Settings.UseSBACommand)
            break;
        const NoticeRules::LaneTouches lane =
            NoticeRules::LaneTouchCount(line, Settings.CountLanesFrom, Settings.NumberOfLanes, Runs.Touches);
        // The lane number serves as an index only after the rule accepted it. A refused line and a
        // lane with an empty panel slot both end as nullptr and share the log text below.
        TLane* panel = lane.accepted ? LanePanels[static_cast<size_t>(lane.lane)] : nullptr;
        if (panel) {
            panel->SetTouches(lane.touches);
            DebugLog(QStringLiteral("Correct amount of touches: ") + ConsoleCommands::LogText(line) + QStringLiteral(" Lane:")
                     + QString::number(lane.lane) + QStringLiteral(" Touches:") + QString::number(lane.touches));
        } else {
            DebugLog(QStringLiteral("Wrong Command: SBA: (Correct amount of touches:) ") + ConsoleCommands::LogText(line));
        }
        break;
    }
    case Kind::ShortCircuit: {
        const NoticeRules::ShortCircuit shortCircuit = NoticeRules::ShortCircuitNotice(line, Messages);
        // A notice that does not begin a short circuit only changes the status panel; beep, log
        // and message are for the beginning.
        if (!shortCircuit.begins) {
            StatusBar1->setPanelText(TimingStatusPanel, Messages[48]);
            break;
        }
        platform::beep(platform::BeepKind::Warning);
        DebugLog(Messages[58] + QStringLiteral(": ") + shortCircuit.text);
        if (shortCircuit.prewarning)
            ShowMessageNB(shortCircuit.text);
        break;
    }
    case Kind::PowerSupply:
        // Only 'B' in the fourth place means an error. Whatever else stands there, even the CR of
        // a bare "MSE", selects the other status text.
        if (line.size() > 3 && line[3] == 'B') {
            StatusBar1->setPanelText(TimingStatusPanel, Messages[45]);
            DebugLog(QStringLiteral("supply error detected: ") + ConsoleCommands::LogText(line));
        } else {
            StatusBar1->setPanelText(TimingStatusPanel, Messages[46]);
        }
        break;
    case Kind::Printer:
        // The console's answer to "PHS": anything but '1' means paper change.
        ChangePaper1->setChecked(line.size() <= 3 || line[3] != '1');
        break;
    case Kind::Beeps:
        // The count returns to zero before the timer starts, so an "FSB" that arrives during a
        // running series begins a full series again.
        FSBBeepCount = 0;
        FSBTimer->start();
        break;
    case Kind::ConsoleReset:
        // Without an open database the reset notice has no effect here.
        if (Database && Database->isOpen())
            ConsoleResetToFirstHeat();
        break;
    case Kind::VersionAnswer:
        ApplyVersionAnswer(line);
        break;
    case Kind::BusReport:
        // Classify gives this kind to "ZRC" and "BRQ" lines only, so the second choice always
        // stands for "BRQ". A nonzero DeviceType also ends the simulator exception in
        // TimeRecordNotice.
        HardwareTypeText = line.startsWith("ZRC") ? Messages[11] : Messages[12];
        DeviceType = line.startsWith("ZRC") ? 1 : 2;
        // During the wait for settings the device type is still recorded, but the report itself is
        // not applied from here.
        if (CurrentComState() != TComState::WaitingForSettings)
            ApplyBusReport(line);
        break;
    case Kind::PrinterEcho:
        PrinterEchoReceived();
        break;
    case Kind::DelayEcho:
    case Kind::BlockTimeEcho:
    case Kind::SignalEcho:
    case Kind::TriggerEcho:
    case Kind::BoardTimeEcho:
    case Kind::PrecisionEcho:
    case Kind::DeviceSettingsEcho:
    case Kind::BusConfigurationEcho:
        ApplySettingsEcho(line);
        break;
    // These kinds need no action here. They are listed instead of covered by a default, so a
    // compiler that checks enum switches can point out a kind added later.
    case Kind::None:
    case Kind::LifeTick:
    case Kind::RaceInfoEcho:
    case Kind::FirmwareReady:
    case Kind::BusModeEcho:
    case Kind::SyncEcho:
        break;
    }
}

// A time record: only on the operational link (or from the simulator while
// no device is known); every record reaches time processing, which stores it.
void TForm1::TimeRecordNotice(const QByteArray& line)
{
    // A record turned away here is only logged: it is neither parsed nor kept for a later attempt.
    if (!(CurrentComState() == TComState::Operational || (Settings.EnableSimulator && DeviceType == 0))) {
        DebugLog(QStringLiteral("Init not finished: Time not added: ") + ConsoleCommands::LogText(line));
        return;
    }
    const ConsoleNotices::TimeRecordFields record = ConsoleNotices::ParseTimeRecord(line);
    // Fields that were not numbers arrive as -1 and are passed on unfiltered, so ProcessTimes
    // decides about them. The beep sounds only for a record it accepted.
    if (!ProcessTimes(record.lane, record.channel, record.source, record.touchNumber, record.valid, record.time))
        DebugLog(QStringLiteral("Wrong or invalid TIM Command: ") + ConsoleCommands::LogText(line));
    else if (Settings.BeepIfTimeReceived)
        platform::beep(platform::BeepKind::Default);
}

// "SS" + letter: the console's race state. A change is told to Splash once;
// the status bar and the menu items follow every report.
void TForm1::RaceStateNotice(const QByteArray& line)
{
    const TControllerState state = NoticeRules::RaceState(line);
    // The comparison must come before the assignment below, because the one-time actions further
    // down depend on it.
    const bool changed = state != ControllerState;
    if (changed)
        ControllerState = state;
    const bool tablesOpen =
        Database && Database->EventADOTable.isActive() && Database->HeatADOTable.isActive();
    if (changed && Settings.SplashSendStatusAutomatic && tablesOpen)
        SendCurrentStatusToSplash();
    switch (state) {
    case TControllerState::RunningHeat:
        if (changed)
            StartLaneOrientedLayout();
        StatusBar1->setPanelText(RaceStatePanel, Messages[49]);
        // A checked item keeps whatever enabled state it has; only an unchecked one is enabled.
        // ReadyForStart differs: it clears the check mark and enables the item in every case.
        if (!Deactivatedisplayboard1->isChecked())
            Deactivatedisplayboard1->setEnabled(true);
        IntermissionControl1->setEnabled(false);
        break;
    case TControllerState::ReadyForStart:
        StatusBar1->setPanelText(RaceStatePanel, Messages[50]);
        Deactivatedisplayboard1->setChecked(false);
        Deactivatedisplayboard1->setEnabled(true);
        IntermissionControl1->setEnabled(false);
        break;
    case TControllerState::RaceStopped:
        // The two boards are updated once on entering the stopped state, not on each repeated
        // report.
        if (changed) {
            DisplayOutputs->UpdateCalypso();
            DisplayOutputs->UpdateColorado();
        }
        StatusBar1->setPanelText(RaceStatePanel, Messages[51]);
        if (!Deactivatedisplayboard1->isChecked())
            Deactivatedisplayboard1->setEnabled(true);
        IntermissionControl1->setEnabled(true);
        break;
    // ControllerState has already taken this value above, while the status text and the menu items
    // stay as the previous state left them.
    case TControllerState::Undefined:
        break;
    }
}

// Read back into the settings in memory (never the store): what the console
// took is what the program uses from now on.
void TForm1::ApplySettingsEcho(const QByteArray& line)
{
    // Apply changes Settings directly and returns its log lines along with a flag for the
    // precisions. The lines are written even when the flag is false.
    const SettingsReadBack::Result result = SettingsReadBack::Apply(line, Settings);
    for (const QString& text : result.log)
        DebugLog(text);
    if (!result.precisionsChanged)
        return;
    // The lane panels hold their own copies of the precisions, so a change in Settings would not
    // reach them without this loop. All three values are copied, whichever one changed.
    for (TLane* panel : LanePanels) {
        if (!panel)
            continue;
        panel->PrecisionTouchpads = Settings.PrecisionTouchpads;
        panel->PrecisionManualButtons = Settings.PrecisionManualButtons;
        panel->PrecisionStartblock = Settings.PrecisionStartblock;
    }
}

// Six short beeps, 100 ms apart, when the console asks for them.
void TForm1::FSBTimerTimer(QObject* Sender)
{
    Q_UNUSED(Sender);
    // The counter is raised after this test, so the limit is one less than the number of beeps:
    // ticks with counts 0 to 4 beep and go on, and the tick with count 5 stops the timer and still
    // gives the sixth beep.
    if (FSBBeepCount >= kFsbBeeps - 1)
        FSBTimer->stop();
    ++FSBBeepCount;
    platform::beep(platform::BeepKind::Simple);
}

// The handshake that brings a freshly opened console to the operational link:
// version, race state (and stored times), bus report, settings, clock, race
// information. What to do with each line is decided in ConsoleHandshake and
// SettingsChain; this file carries it out on the window.

#include "shell/Unit1.h"

#include "database/FirstHeat.h"
#include "foundations/Constants.h"
#include "foundations/KeTools.h"
#include "platform/BeepService.h"
#include "platform/KeepAwake.h"
#include "platform/MessageBoxService.h"
#include "platform/StatusBar.h"
#include "shell/StatusPanels.h"
#include "race/LaneUnit.h"
#include "timing/ComState.h"
#include "timing/CommDialogUnit.h"
#include "timing/ConsoleCommands.h"
#include "timing/ConsoleHandshake.h"
#include "timing/SettingsChain.h"
#include "timing/SyncUnit.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

using ConsoleHandshake::BusFault;
using ConsoleHandshake::Step;

namespace {

constexpr int kSearchIntervalMs = 1000;
// In WaitingForInit a tick of the search timer gives up and goes back to asking for the version,
// so this is the time the device has to send its bus report.
constexpr int kInitSearchIntervalMs = 5000;

// Relies on the declaration order of TComState: whatever is declared between these two counts as
// handshake, and Operational must stay outside.
bool inHandshake(TComState state)
{
    return state >= TComState::WaitingForVersion && state <= TComState::SendingRaceInfo;
}

// Tells the main window when the operator closes the communication window.
class HandshakeWindowWatch final : public QObject {
public:
    // The form is the parent, which lets ShowHandshakeWindow find the watch among the form's
    // children and deletes it with the form.
    HandshakeWindowWatch(TForm1& form, QObject* window)
        : QObject(&form)
        , form_(form)
        , window_(window)
    {
        window->installEventFilter(this);
    }
    ~HandshakeWindowWatch() override
    {
        if (window_)
            window_->removeEventFilter(this);
    }
    bool watches(QObject* window) const { return window_ == window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Spontaneous Hide events come from the window system, for example on minimising, and are
        // passed over. The program's own hide() also arrives here, so the called method has to
        // check the state.
        if (watched == window_ && event->type() == QEvent::Hide && !event->spontaneous())
            form_.HandshakeCancelledByOperator();
        return false;
    }

private:
    TForm1& form_;
    QPointer<QObject> window_;
};

} // namespace

TComState TForm1::CurrentComState() const
{
    return ComState;
}

// Ties keep-awake and the life tick timeout to the Operational state: entering starts both,
// leaving stops both, and moves between other states touch neither. The search timer is left to
// the callers.
void TForm1::SetComState(TComState State)
{
    const TComState before = CurrentComState();
    ComState = State;
    if (State == TComState::Operational) {
        HoldKeepAwake();
        LifeTickTimeout->start();
    } else if (before == TComState::Operational) {
        ReleaseKeepAwake();
        LifeTickTimeout->stop();
    }
}

void TForm1::HoldKeepAwake()
{
    AvoidStandby->start();
    QString reason;
    if (!platform::keepAwakeService().hold(reason))
        DebugLog(QStringLiteral("Keep awake not available, the link works on: ") + reason);
}

void TForm1::ReleaseKeepAwake()
{
    AvoidStandby->stop();
    platform::keepAwakeService().release();
}

void TForm1::SetHandshakeText(const QString& StateText)
{
    if (Commdialog)
        Commdialog->CommStateL->setText(StateText);
}

void TForm1::ShowHandshakeWindow(const QString& StateText)
{
    if (!Commdialog)
        return;
    SetHandshakeText(StateText);
    const auto watches = [this] {
        // Looks for a watch already on this window, because a second event filter would report the
        // same closing twice.
        for (QObject* child : children())
            if (auto* watch = dynamic_cast<HandshakeWindowWatch*>(child); watch && watch->watches(Commdialog))
                return true;
        return false;
    };
    if (!watches())
        new HandshakeWindowWatch(*this, Commdialog);
    Commdialog->show();
    Commdialog->raise();
}

int TForm1::AskDuringHandshake(const QString& Text, const QString& Caption, unsigned Flags)
{
    // The search timer rests while the box is open, or its ticks could repeat commands or change
    // the state behind the question. Callers that stopped it beforehand get it back stopped and
    // must start it themselves.
    const bool searching = SearchForHardwareTimeoutTimer->isActive();
    const bool questionOpen = HandshakeQuestionOpen;
    SearchForHardwareTimeoutTimer->stop();
    HandshakeQuestionOpen = true;
    if (Commdialog)
        Commdialog->lower();
    const int answer = platform::messageBoxService().show(Text, Caption, Flags);
    // Puts back the earlier value instead of false, so an inner question does not clear the flag
    // of an outer one.
    HandshakeQuestionOpen = questionOpen;
    // The state is read again after the answer: if the handshake ended while the box was open, the
    // timer stays off.
    if (searching && inHandshake(CurrentComState()))
        SearchForHardwareTimeoutTimer->start();
    return answer;
}

// The connection step. Lines that a step does not expect leave the state as
// it is: progress comes from the search timer's repeats.
void TForm1::HandshakeStep(const QByteArray& line)
{
    switch (ConsoleHandshake::ConnectionStep(CurrentComState(), line)) {
    case Step::None:
        break;
    case Step::StartHandshake:
        DebugLog(QStringLiteral("ComOXELStringReceived: ComState ComUndefined") + ConsoleCommands::LogText(line));
        if (Settings.EnableSimulator)
            break;
        SetComState(TComState::WaitingForVersion);
        StatusBar1->setPanelText(RaceStatePanel, QStringLiteral("Race state: undefined"));
        SendConsoleCommand(ConsoleCommands::VersionQuery());
        CheckTaktorConnected->stop();
        SearchForHardwareTimeoutTimer->start();
        // The search timer treats a window that is not visible as an abort, so it has to be shown
        // before the first tick.
        ShowHandshakeWindow(Messages[63]);
        break;
    case Step::AskRaceState:
        SearchForHardwareTimeoutTimer->stop();
        SetComState(TComState::WaitingForMode);
        SearchForHardwareTimeoutTimer->start();
        SendConsoleCommand(ConsoleCommands::RaceStateQuery());
        SetHandshakeText(Messages[23]);
        break;
    case Step::BackToVersion:
        // Nothing is sent here; the next tick of the search timer, now in WaitingForVersion, sends
        // the query.
        SetComState(TComState::WaitingForVersion);
        break;
    case Step::RaceStateAnswer:
        RaceStateAnswered(line);
        break;
    case Step::RecallDone:
        SearchForHardwareTimeoutTimer->setInterval(kSearchIntervalMs);
        EnterOperational();
        break;
    case Step::CheckBusReport:
        BusReportChecked(line);
        break;
    case Step::NextSetting: {
        // Only the echo of the line last sent moves the chain on, so a
        // repeated line's second echo does not send the next line twice.
        const int compared = line.startsWith("ZRIS") ? 4 : 3;
        // An echo of "ZRIS" is compared on four characters, so it does not match a last line that
        // shares only "ZRI".
        if (line.left(compared) != LastConsoleCommand.left(compared))
            break;
        for (const QByteArray& next : SettingsChain::AfterEcho(line, Settings, ConsoleVersion).lines)
            SendConsoleCommand(next);
        break;
    }
    case Step::StartClockSync:
        // Once another command is the last one sent, a late second SDM echo no longer starts the
        // synchronisation.
        if (LastConsoleCommand.startsWith("SDM"))
            StartClockSync();
        break;
    case Step::ManualSyncEchoed:
        // From here a SYNA line or a life tick leads on; the search timer repeats nothing and only
        // checks that the window is still open.
        SetComState(TComState::WaitingForSync);
        SetHandshakeText(Messages[89] + QString::fromLatin1(line.mid(4, 13)));
        break;
    case Step::SyncConfirmed:
        EnterRaceInfoOrOperational();
        break;
    case Step::RaceInfoEchoed:
        RaceInfoEchoed();
        break;
    }
}

// "SST" + letter: a running console may hold times (the operator decides
// whether to recall them); valid times of the current heat may be deleted;
// then the console is initialised, or recalls its times.
void TForm1::RaceStateAnswered(const QByteArray& line)
{
    // Stays off through both questions, since AskDuringHandshake restarts only a timer that was
    // running; the two branches at the end start it again.
    SearchForHardwareTimeoutTimer->stop();
    // A line cut off after "SST" gives '\0' and is handled like any letter other than L or R: no
    // questions, then initialisation.
    const char letter = line.size() > 3 ? line[3] : '\0';
    const bool connected = Database && Database->isOpen();
    const int heatId = Runs.HeatID;
    bool recall = false;

    if (letter == 'L') {
        DebugLog(QStringLiteral("Question:There are times stored in timing device, restore times?"));
        if (AskDuringHandshake(Messages[24], Messages[25], platform::MB_YESNO | platform::MB_ICONQUESTION)
            == platform::IDYES) {
            DebugLog(QStringLiteral("restore times: YES"));
            Runs.StartTime = NoRunTime;
            if (connected) {
                InvalidateValidTimes(*Database, heatId);
                Database->TimesADOTable.requery();
            }
            // A recall treats the heat as in progress: it can be ended or called a false start,
            // but not left by navigation. The No branch sets the opposite.
            FalseStartB->setEnabled(true);
            EndHeatB->setEnabled(true);
            DisableNavigation();
            recall = true;
        } else {
            DebugLog(QStringLiteral("restore times: NO"));
            SendConsoleCommand(ConsoleCommands::StopRace());
            Runs.StartTime = NoRunTime;
            FalseStartB->setEnabled(false);
            EnableNavigation();
            EndHeatB->setEnabled(false);
        }
        if (Commdialog)
            Commdialog->raise();
    }

    // Reached by L after either answer, and by R directly. Without an open database nothing is
    // counted and no question comes.
    if (letter == 'L' || letter == 'R') {
        const bool validTimes = connected && ValidTimeCount(*Database, heatId) > 0;
        if (validTimes) {
            DebugLog(QStringLiteral("Question: Valid Times: Delete Times?"));
            if (AskDuringHandshake(Messages[79], Messages[80], platform::MB_YESNO | platform::MB_ICONQUESTION)
                == platform::IDYES) {
                DebugLog(QStringLiteral("Delete Times: YES"));
                // Database rows are changed first, then the tables are read again, and the run and
                // lane panels are reset last, after the reread.
                InvalidateValidTimes(*Database, heatId);
                SendSQLCmd(QStringLiteral("UPDATE Heat SET Finished = 0 WHERE ID = ?"), {heatId});
                Database->HeatADOTable.refresh();
                Database->TimesADOTable.requery();
                ReloadLanes = true;
                Database->LanesADOTable.requery();
                ResetRun();
                ClearFirstBlockTimes();
                UpdateAllLanes();
                for (TLane* panel : LanePanels)
                    if (panel)
                        panel->ClearLane();
            } else {
                // With the flag off, the search timer sends the race information without stop and
                // ready before it. Yes leaves the flag as it was.
                DeleteWrongTimesAtStart = false;
                DebugLog(QStringLiteral("Delete Times: NO"));
            }
            if (Commdialog)
                Commdialog->show();
        }
    } else {
        DeleteWrongTimesAtStart = false;
    }

    // The recall skips bus report, settings and clock: in WaitingForRec the next line handed to
    // HandshakeStep, whatever its kind, makes the link operational.
    if (recall) {
        SetComState(TComState::WaitingForRec);
        SearchForHardwareTimeoutTimer->setInterval(kSearchIntervalMs);
        SendConsoleCommand(ConsoleCommands::Rec());
        SetHandshakeText(Messages[27]);
        SearchForHardwareTimeoutTimer->start();
    } else {
        SetComState(TComState::WaitingForInit);
        SearchForHardwareTimeoutTimer->setInterval(kInitSearchIntervalMs);
        SearchForHardwareTimeoutTimer->start();
        SendInitCommand();
        SetHandshakeText(Messages[26]);
    }
}

// Chooses by the device type that ApplyVersionAnswer stored; any other type falls to InitBoth.
void TForm1::SendInitCommand()
{
    switch (DeviceType) {
    case ConsoleHandshake::ZrcController:
        SendConsoleCommand(ConsoleCommands::InitZrc());
        break;
    case ConsoleHandshake::TaktorBrq:
        SendConsoleCommand(ConsoleCommands::InitBrq());
        break;
    default:
        SendConsoleCommand(ConsoleCommands::InitBoth());
        break;
    }
}

// The bus report while waiting for it: a faulty one asks the operator to
// initialise again (Retry) or to go on with the buses reported (Cancel).
void TForm1::BusReportChecked(const QByteArray& line)
{
    // Off while a question may be open, and back to the short interval for the settings lines;
    // Retry below sets the long one again.
    SearchForHardwareTimeoutTimer->stop();
    SearchForHardwareTimeoutTimer->setInterval(kSearchIntervalMs);
    const ConsoleHandshake::BusReport report = ConsoleHandshake::ReadBusReport(line);
    const BusFault fault = ConsoleHandshake::CheckBusReport(report);
    if (fault != BusFault::None) {
        // 31 and 32 are the texts for NoStartBus, the one fault that reaches the box without
        // choosing its own pair.
        int text = 31;
        int caption = 32;
        switch (fault) {
        case BusFault::StartEndMissing:
            DebugLog(QStringLiteral("HVX END not found at start bus ") + ConsoleCommands::LogText(line));
            text = 18;
            caption = 19;
            break;
        case BusFault::TurnEndMissing:
            DebugLog(QStringLiteral("HVX END not found at turn bus ") + ConsoleCommands::LogText(line));
            text = 20;
            caption = 19;
            break;
        case BusFault::DifferentCounts:
            DebugLog(QStringLiteral("Different count of HVX'Form1 on finish and turn bus:") + ConsoleCommands::LogText(line));
            text = 29;
            caption = 30;
            break;
        case BusFault::TooMany:
            DebugLog(QStringLiteral("Maximum count of HVX'Form1 per bus exceeded") + ConsoleCommands::LogText(line));
            text = 33;
            caption = 34;
            break;
        case BusFault::NoStartBus:
        case BusFault::None:
            break;
        }
        if (AskDuringHandshake(Messages[text], Messages[caption], platform::MB_RETRYCANCEL | platform::MB_ICONQUESTION)
            == platform::IDRETRY) {
            // The state stays WaitingForInit, so the repeated report comes through this method
            // again and may raise the question again.
            SendConsoleCommand(report.initCommand);
            SearchForHardwareTimeoutTimer->setInterval(kInitSearchIntervalMs);
            SearchForHardwareTimeoutTimer->start();
            return;
        }
    }
    SetComState(TComState::WaitingForSettings);
    SetHandshakeText(Messages[28]);
    SendConsoleCommand(SettingsChain::FirstLine(Settings));
    // The chain's lines are repeated every second until their echo comes.
    SearchForHardwareTimeoutTimer->start();
    ApplyBusReport(line);
    Flashupdate1->setEnabled(true);
}

void TForm1::ApplyBusReport(const QByteArray& line)
{
    const ConsoleHandshake::BusReport report = ConsoleHandshake::ReadBusReport(line);
    for (TLane* panel : LanePanels) {
        if (!panel)
            continue;
        panel->SetMainBusEnabled(report.startCount >= 1);
        panel->SetSecondBusEnabled(report.turnCount >= 1);
    }
    CalculateTouches();
    const int lanes = ConsoleHandshake::LanesOfBusReport(report);
    // After Cancel on a report with no start HVX the count is 0 and the configured number of lanes
    // stays. A report of 40 sets 32.
    if (lanes > 0) {
        Settings.NumberOfLanes = lanes;
        if (Tools)
            Tools->WriteInteger(kSettingsKey, kNumberOfLanes, lanes);
        ApplyNumberOfLanes();
        FormResize(this);
    }
}

// The echo of the last settings line: the console's clock is set, to the
// PC's time or to a time the operator types.
void TForm1::StartClockSync()
{
    if (Settings.SyncTimingWithPC) {
        SetComState(TComState::WaitingForSync);
        // Read once, so that the window shows the very time that was sent.
        const TTimeValue now = KeTools::GetDayTime();
        DebugLog(QStringLiteral("Automatic sync"));
        SendConsoleCommand(ConsoleCommands::SyncToPc(now));
        SetHandshakeText(Messages[35] + QLatin1Char(' ') + QString::fromLatin1(ConsoleCommands::DeviceTime(now)));
        return;
    }

    // The same pause as in AskDuringHandshake, done by hand around a dialog. A tick now would
    // resend the last settings line, and its echo could start this method again.
    const bool searching = SearchForHardwareTimeoutTimer->isActive();
    SearchForHardwareTimeoutTimer->stop();
    HandshakeQuestionOpen = true;
    if (Commdialog)
        Commdialog->lower();
    bool accepted = false;
    TTimeValue syncTime = KeTools::GetNextMinute();
    if (SyncForm) {
        SyncForm->SetSyncTime(syncTime);
        DebugLog(QStringLiteral("Start Sync Dialog"));
        accepted = SyncForm->exec() == QDialog::Accepted;
        syncTime = SyncForm->GetSyncTime();
    }
    if (accepted) {
        DebugLog(QStringLiteral("Sync Dialog: MR ok"));
        // The state stays WaitingForSettings until the SYNM echo; if the search timer was running,
        // it is restarted below and repeats the last command until then.
        SendConsoleCommand(ConsoleCommands::SyncManual(syncTime));
        SetHandshakeText(Messages[36] + QLatin1Char(' ') + QString::fromLatin1(ConsoleCommands::DeviceTime(syncTime)));
    } else {
        DebugLog(QStringLiteral("Warning: Sync Dialog: Not ok: Sync to PC Time"));
        // This path does not wait for SYNA but goes straight on to the race information or to
        // Operational.
        SendConsoleCommand(ConsoleCommands::SyncToPc(KeTools::GetDayTime()));
        if (!(Database && Database->isOpen())) {
            // Returns early, so the window that EnterOperational has just hidden is not raised
            // again.
            EnterOperational();
            HandshakeQuestionOpen = false;
            return;
        }
        EnterRaceInfoOrOperational();
    }
    HandshakeQuestionOpen = false;
    if (searching && inHandshake(CurrentComState()))
        SearchForHardwareTimeoutTimer->start();
    if (Commdialog)
        Commdialog->raise();
    for (TLane* panel : LanePanels)
        if (panel)
            panel->update();
}

void TForm1::EnterRaceInfoOrOperational()
{
    if (!(Database && Database->isOpen())) {
        EnterOperational();
        return;
    }
    SetComState(TComState::SendingRaceInfo);
    SetHandshakeText(Messages[76]);
    // No race information is sent here: the first goes out with the next tick, one full interval
    // from now, and again with each tick until an echo arrives.
    SearchForHardwareTimeoutTimer->stop();
    SearchForHardwareTimeoutTimer->setInterval(kSearchIntervalMs);
    SearchForHardwareTimeoutTimer->start();
}

void TForm1::EnterOperational()
{
    // Must come before hide(): hiding the window reaches HandshakeCancelledByOperator, which would
    // take a state still in the handshake for a cancel and drop the link to ComUndefined.
    SetComState(TComState::Operational);
    SearchForHardwareTimeoutTimer->stop();
    if (Commdialog)
        Commdialog->hide();
    for (TLane* panel : LanePanels)
        if (panel)
            panel->update();
}

void TForm1::RaceInfoEchoed()
{
    // The first of the three echoes makes the link operational and later ones are then ignored, so
    // ready for start goes out once per handshake, and only for an unfinished heat in a stopped
    // race.
    if (Database && Database->isOpen() && ControllerState == TControllerState::RaceStopped && !Runs.Finished)
        SendConsoleCommand(ConsoleCommands::ReadyForStart());
    EnterOperational();
}

// Once a second during the handshake: repeats the pending question or falls
// back to the start; a closed communication window ends the search.
void TForm1::SearchForHardwareTimeoutTimerTimer(QObject* Sender)
{
    Q_UNUSED(Sender);
    // Checked before the state, so a closed window sends nothing more. In ComUndefined the next
    // received line can start the handshake again.
    if (!Commdialog || !Commdialog->isVisible()) {
        SearchForHardwareTimeoutTimer->stop();
        SetComState(TComState::ComUndefined);
        DebugLog(QStringLiteral("SearchForHardwareTimeoutTimer: Search aborted by user"));
        return;
    }
    const TComState state = CurrentComState();
    const QString text = ConsoleHandshake::SearchTimerLogText(state);
    DebugLog(text);
    switch (ConsoleHandshake::SearchTimerAction(state)) {
    case ConsoleHandshake::SearchAction::AskOperator:
        AskDuringHandshake(text, QStringLiteral("ComState"), platform::MB_OK);
        break;
    case ConsoleHandshake::SearchAction::ResendVersion:
        SendConsoleCommand(ConsoleCommands::VersionQuery());
        break;
    case ConsoleHandshake::SearchAction::BackToVersion:
        // The version query follows one tick later. The interval is not changed here, so after a
        // missing bus report the long one still applies.
        SetComState(TComState::WaitingForVersion);
        break;
    case ConsoleHandshake::SearchAction::ResendRec:
        SendConsoleCommand(ConsoleCommands::Rec());
        break;
    case ConsoleHandshake::SearchAction::ResendLast:
        SendConsoleCommand(LastConsoleCommand);
        break;
    case ConsoleHandshake::SearchAction::SendRaceInfo:
        // The flag is not cleared here, so stop and ready go out with each repeat until an echo
        // ends the state.
        if (DeleteWrongTimesAtStart) {
            DebugLog(QStringLiteral("Wrong times deleted at startup"));
            SendConsoleCommand(ConsoleCommands::StopRace());
            SendConsoleCommand(ConsoleCommands::ReadyForStart());
        }
        if (Database && Database->isOpen())
            SendHeatToDevices();
        break;
    case ConsoleHandshake::SearchAction::Nothing:
        break;
    }
}

void TForm1::HandshakeCancelledByOperator()
{
    // Also called when the program hides the window itself after reaching Operational; that must
    // not count as a cancel.
    if (!inHandshake(CurrentComState()))
        return;
    SetComState(TComState::ComUndefined);
    SearchForHardwareTimeoutTimer->stop();
    LifeTickTimeout->stop();
    DebugLog(QStringLiteral("User canceled Hardware init"));
    platform::beep(platform::BeepKind::Warning);
}

// The console's life tick: the link is alive, and its clock is known.
void TForm1::ConsoleLifeTick(const QByteArray& line)
{
    // Two states use the tick: Operational, and WaitingForSync with manual time. With PC
    // synchronisation the console has to answer SYNA instead, and a tick while waiting is ignored.
    const TComState state = CurrentComState();
    // 17 characters are a three-character prefix, the 13 of the time and one more. A tick of
    // another length does not restart the timeout, so a run of them ends in the warning.
    if (line.size() == 17 && state == TComState::Operational) {
        LifeTickTimeout->stop();
        const TTimeValue consoleTime = KeTools::ParseDeviceTime(line.mid(3, 13));
        ConsoleTimeOffset = ConsoleHandshake::ClockOffset(consoleTime, KeTools::GetDayTime());
        if (Settings.DebugFilterLifeTicker == 0)
            DebugLog(QStringLiteral("<") + ConsoleCommands::LogText(line));
        ConsoleDayTime = consoleTime;
        LifeTickTimeout->start();
    } else if (state == TComState::WaitingForSync && !Settings.SyncTimingWithPC) {
        // Synchronised by the external start: the console's clock runs.
        OstrabSyncTime = KeTools::ParseDeviceTime(line.mid(3, 13));
        SendTimeDateToOstrabTimer->start();
        EnterRaceInfoOrOperational();
    }
}

void TForm1::LifeTickTimeoutTimer(QObject* Sender)
{
    Q_UNUSED(Sender);
    // Started again below whatever the state, so the warning comes back each period as long as the
    // link is operational and no ticks arrive.
    LifeTickTimeout->stop();
    if (ConsolePortOpen() && CurrentComState() == TComState::Operational) {
        DebugLog(QStringLiteral("Timeout: No Life tick received for 10 sec"));
        ShowMessageNB(Messages[21]);
    }
    LifeTickTimeout->start();
}

// The version answer, in every state: the device, its firmware, and the
// request to update firmware that is too old (once per opening of the port).
void TForm1::ApplyVersionAnswer(const QByteArray& line)
{
    const ConsoleHandshake::VersionAnswer answer = ConsoleHandshake::ReadVersionAnswer(line);
    // Kept for later steps: the version goes into the settings chain and the device type selects
    // the init command.
    ConsoleVersion = answer.version;
    DeviceType = answer.deviceType;
    HardwareVersionText = QStringLiteral("Version V") + QString::fromLatin1(answer.version);
    HardwareTypeText = answer.deviceType == ConsoleHandshake::TaktorBrq ? Messages[12] : Messages[11];
    if (answer.updateNeeded && !FirmwareWarningShown) {
        // Set before the box opens, so another version answer arriving meanwhile does not open a
        // second one.
        FirmwareWarningShown = true;
        AskDuringHandshake(Messages[65], Messages[66], platform::MB_OK | platform::MB_ICONINFORMATION);
        if (Commdialog && inHandshake(CurrentComState()))
            Commdialog->raise();
    }
    switch (answer.storage) {
    case 'F':
        HardwareVersionText += QLatin1Char('\n') + Messages[8];
        break;
    case 'E':
        HardwareVersionText += QLatin1Char('\n') + Messages[9];
        break;
    default:
        // Replaces the text built above; the version and device type read from the line stay
        // stored.
        HardwareVersionText = QStringLiteral("Wrong Info:") + ConsoleCommands::LogText(line);
        break;
    }
}

void TForm1::SendRaceInformation()
{
    // The sign of the event number is dropped: -12 is sent as 12.
    SendConsoleCommand(ConsoleCommands::RaceEvent(std::abs(Runs.EventNr)));
    SendConsoleCommand(ConsoleCommands::RaceHeat(Runs.HeatNr));
    SendConsoleCommand(ConsoleCommands::RaceTouches(Runs.Touches));
}

// The current heat to every device that shows or records it: the console's
// race information; the boards' and the display library's lines join here.
void TForm1::SendHeatToDevices()
{
    SendRaceInformation();
}

// Every line received from the console: the life tick, the connection step
// of the handshake, and the notices, which go to race control or to the window.

#include "timing/ConsoleLinkController.h"

#include "platform/BeepService.h"
#include "platform/MessageBoxService.h"
#include "foundations/Runs.h"
#include "timing/TimeRecord.h"
#include "settings/Settings.h"
#include "foundations/MainTexts.h"
#include "timing/ConsoleCommands.h"
#include "timing/ConsoleNoticeSink.h"
#include "timing/ConsoleNotices.h"
#include "timing/QuibLines.h"
#include "timing/NoticeRules.h"
#include "timing/SettingsChain.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTimer>

using ConsoleNotices::Kind;

namespace {

constexpr int kFsbBeeps = 6;
// At most this many time records from the port are reported together: the
// event loop turns between such groups.
constexpr int kTimeRecordsTogether = 100;

bool isTimeRecord(const QByteArray& line)
{
    return ConsoleNotices::Classify(line).kind == Kind::TimeRecord;
}

} // namespace

// A time record from the port takes the time records already received behind
// it along: race control stores them together.
void TConsoleLinkController::portLineReceived(const QByteArray& line)
{
    if (timeRecordsTogether_ || !isTimeRecord(line)) {
        ComOXELStringReceived(line);
        return;
    }
    const QScopedValueRollback<bool> together(timeRecordsTogether_, true);
    race_.BeginTimeRecords();
    const auto end = qScopeGuard([this] { race_.EndTimeRecords(); });
    ComOXELStringReceived(line);
    for (const QByteArray& next : port_->TakeWaitingLines(isTimeRecord, kTimeRecordsTogether - 1))
        ComOXELStringReceived(next);
}

// A life tick takes its own path and is logged only on request. Every other
// line is logged with "<", passes the connection step of the handshake and is
// then handled as the notice it is, in every state. While a question of the
// handshake is open the step waits; notices and settings echoes still apply.
void TConsoleLinkController::ComOXELStringReceived(const QByteArray& line)
{
    if (ConsoleNotices::Classify(line).kind == Kind::LifeTick) {
        ConsoleLifeTick(line);
    } else {
        log(QStringLiteral("<") + ConsoleCommands::LogText(line));
        if (!questionOpen_)
            HandshakeStep(line);
        HandleConsoleNotice(line);
    }
    // The times kept meanwhile go first: the recall's copies come after them.
    ReleaseHeldTimeRecords();
    // The recall goes out once the race-state answer has been handled in
    // full: its notice may let the message loop run (the display library's
    // layout), and the console's answer must not overtake it there.
    if (recallDue_) {
        recallDue_ = false;
        if (comState_ == TComState::WaitingForRec)
            SendConsoleCommand(ConsoleCommands::Rec());
    }
}

void TConsoleLinkController::HandleConsoleNotice(const QByteArray& line)
{
    const ConsoleNotices::Notice notice = ConsoleNotices::Classify(line);
    switch (notice.kind) {
    case Kind::LogOnly:
        log(notice.logText);
        break;
    case Kind::TimeRecord:
        TimeRecordNotice(line);
        break;
    case Kind::StartConfirmation:
        view_->ShowRaceState(text(49));
        log(QStringLiteral("Automatic Start from PC occoured!") + ConsoleCommands::LogText(line));
        race_.StartConfirmed();
        break;
    case Kind::RaceState:
        RaceStateNotice(line);
        break;
    case Kind::Touches: {
        const NoticeRules::TouchesCorrection correction = NoticeRules::Touches(line, race_.CurrentRun().Touches);
        if (!correction.changed)
            break;
        log(QStringLiteral("WARNING: Touches corrected by Controller: ") + QString::number(correction.reported));
        race_.TouchesReported(correction.touches);
        break;
    }
    case Kind::HeatNumber:
        race_.HeatNumberReported(NoticeRules::HeatNumber(line, race_.CurrentRun().HeatNr));
        break;
    case Kind::LaneTouches: {
        if (!settings_.UseSBACommand)
            break;
        const NoticeRules::LaneTouches lane = NoticeRules::LaneTouchCount(
            line, settings_.CountLanesFrom, settings_.NumberOfLanes, race_.CurrentRun().Touches);
        if (lane.accepted && race_.LaneTouchesReported(lane.lane, lane.touches))
            log(QStringLiteral("Correct amount of touches: ") + ConsoleCommands::LogText(line) + QStringLiteral(" Lane:")
                + QString::number(lane.lane) + QStringLiteral(" Touches:") + QString::number(lane.touches));
        else
            log(QStringLiteral("Wrong Command: SBA: (Correct amount of touches:) ") + ConsoleCommands::LogText(line));
        break;
    }
    case Kind::ShortCircuit: {
        const NoticeRules::ShortCircuit shortCircuit = NoticeRules::ShortCircuitNotice(line, view_->Texts());
        if (!shortCircuit.begins) {
            view_->ShowTimingStatus(text(48));
            break;
        }
        platform::beep(platform::BeepKind::Warning);
        log(text(58) + QStringLiteral(": ") + shortCircuit.text);
        if (shortCircuit.prewarning)
            view_->ShowMessageNB(shortCircuit.text);
        break;
    }
    case Kind::PowerSupply:
        if (line.size() > 3 && line[3] == 'B') {
            view_->ShowTimingStatus(text(45));
            log(QStringLiteral("supply error detected: ") + ConsoleCommands::LogText(line));
        } else {
            view_->ShowTimingStatus(text(46));
        }
        break;
    case Kind::Printer:
        // The console's answer to "PHS": anything but '1' means paper change.
        view_->CheckPaperChange(line.size() <= 3 || line[3] != '1');
        break;
    case Kind::Beeps:
        fsbBeepCount_ = 0;
        FSBTimer->start();
        break;
    case Kind::ConsoleReset:
        if (race_.CompetitionOpen())
            race_.ConsoleResetToFirstHeat([this](const QString& question, const QString& caption) {
                const bool yes = AskDuringHandshake(question, caption, platform::MB_YESNO | platform::MB_ICONQUESTION)
                    == platform::IDYES;
                if (view_->CommWindowVisible())
                    view_->RaiseCommWindow();
                return yes;
            });
        break;
    case Kind::VersionAnswer:
        ApplyVersionAnswer(line);
        break;
    case Kind::BusReport:
        hardwareTypeText_ = line.startsWith("ZRC") ? text(11) : text(12);
        deviceType_ = line.startsWith("ZRC") ? TDeviceType::ZrcController : TDeviceType::TaktorBrq;
        if (comState_ != TComState::WaitingForSettings)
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
    case Kind::FirmwareReady:
        FirmwareReadyAnswered();
        break;
    case Kind::None:
    case Kind::LifeTick:
    case Kind::RaceInfoEcho:
    case Kind::BusModeEcho:
    case Kind::SyncEcho:
        break;
    }
}

// A time record: on the operational link (or from the simulator while no
// device is known) it goes to time processing, which stores it. During the
// handshake, while a question is open, and behind records kept for these
// reasons, it is kept in the order it came (see ReleaseHeldTimeRecords).
void TConsoleLinkController::TimeRecordNotice(const QByteArray& line)
{
    if (!(settings_.EnableSimulator && deviceType_ == TDeviceType::None)) {
        if (InHandshake(comState_) || questionOpen_ || releasingHeldTimeRecords_ || !heldTimeRecords_.empty()) {
            heldTimeRecords_.push_back(line);
            log(QStringLiteral("Init not finished: Time kept for later: ") + ConsoleCommands::LogText(line));
            return;
        }
        if (comState_ != TComState::Operational) {
            log(QStringLiteral("Init not finished: Time not added: ") + ConsoleCommands::LogText(line));
            return;
        }
    }
    passTimeRecord(line);
}

void TConsoleLinkController::passTimeRecord(const QByteArray& line)
{
    const ConsoleNotices::TimeRecordFields fields = ConsoleNotices::ParseTimeRecord(line);
    TTimeRecord record;
    record.Lane = fields.lane;
    record.Channel = fields.channel;
    record.Source = fields.source;
    record.Touchnumber = fields.touchNumber;
    record.Valid = fields.valid;
    record.Time = fields.time;
    if (!race_.TimeReported(record))
        log(QStringLiteral("Wrong or invalid TIM Command: ") + ConsoleCommands::LogText(line));
    else if (settings_.BeepIfTimeReceived)
        platform::beep(platform::BeepKind::Default);
}

// The kept time records go once the race-state answer has been handled (the
// operator has answered its questions) or once the link is operational, and
// never while a question is open. Records that arrive while they are being
// handed on (a box of race control may let the message loop run) join them
// at the end.
void TConsoleLinkController::ReleaseHeldTimeRecords()
{
    if (questionOpen_ || releasingHeldTimeRecords_ || !(heldTimeRecordsDue_ || comState_ == TComState::Operational))
        return;
    heldTimeRecordsDue_ = false;
    if (heldTimeRecords_.empty())
        return;
    const QScopedValueRollback<bool> releasing(releasingHeldTimeRecords_, true);
    log(QStringLiteral("Time records kept for later go to race control: %1").arg(heldTimeRecords_.size()));
    race_.BeginTimeRecords();
    const auto end = qScopeGuard([this] { race_.EndTimeRecords(); });
    while (!heldTimeRecords_.empty()) {
        const QByteArray line = heldTimeRecords_.front();
        heldTimeRecords_.pop_front();
        passTimeRecord(line);
    }
}

// "SS" + letter: the console's race state, to race control; the status bar and
// the menu items follow every report.
void TConsoleLinkController::RaceStateNotice(const QByteArray& line)
{
    const TControllerState state = NoticeRules::RaceState(line);
    pendingRaceStateCommand_.clear();
    race_.RaceStateReported(state);
    switch (state) {
    case TControllerState::RunningHeat:
        view_->ShowRaceState(text(49));
        if (!view_->DisplayBoardOffChecked())
            view_->EnableDisplayBoardOff(true);
        view_->EnableIntermission(false);
        break;
    case TControllerState::ReadyForStart:
        view_->ShowRaceState(text(50));
        view_->CheckDisplayBoardOff(false);
        view_->EnableDisplayBoardOff(true);
        view_->EnableIntermission(false);
        break;
    case TControllerState::RaceStopped:
        view_->ShowRaceState(text(51));
        if (!view_->DisplayBoardOffChecked())
            view_->EnableDisplayBoardOff(true);
        view_->EnableIntermission(true);
        break;
    case TControllerState::Undefined:
        break;
    }
}

// Read back into the settings in memory (never the store): what the console
// took is what the program uses from now on.
void TConsoleLinkController::ApplySettingsEcho(const QByteArray& line)
{
    const SettingsReadBack::Result result = SettingsReadBack::Apply(line, settings_);
    for (const QString& logLine : result.log)
        log(logLine);
    if (result.precisionsChanged)
        race_.PrecisionsReported(settings_.PrecisionTouchpads, settings_.PrecisionManualButtons,
                                 settings_.PrecisionStartblock);
}

// Six short beeps, 100 ms apart, when the console asks for them.
void TConsoleLinkController::FSBTimerTimer()
{
    if (fsbBeepCount_ >= kFsbBeeps - 1)
        FSBTimer->stop();
    ++fsbBeepCount_;
    platform::beep(platform::BeepKind::Simple);
}

// --- the hand-held timer ---------------------------------------------------------------------

void TConsoleLinkController::HandTimerLineReceived(const QByteArray& line)
{
    const TComState saved = comState_;
    comState_ = TComState::Operational;
    ComOXELStringReceived(line);
    comState_ = saved;
    const int program = handTimerProgram_ ? handTimerProgram_() : 0;
    if (program != quib::Korvo && program != quib::Desko)
        LifeTickTimeout->stop();
}

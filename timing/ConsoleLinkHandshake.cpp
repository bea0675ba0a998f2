// The handshake that brings a freshly opened console to the operational link:
// version, race state (and stored times), bus report, settings, clock, race
// information; and the life tick that watches the link. What to do with each
// line is decided in ConsoleHandshake and SettingsChain; this file carries it
// out.

#include "timing/ConsoleLinkController.h"

#include "foundations/Constants.h"
#include "foundations/KeTools.h"
#include "foundations/RegTools.h"
#include "platform/BeepService.h"
#include "platform/MessageBoxService.h"
#include "foundations/Runs.h"
#include "settings/SettingValues.h"
#include "settings/Settings.h"
#include "foundations/MainTexts.h"
#include "timing/ConsoleCommands.h"
#include "timing/ConsoleHandshake.h"
#include "timing/ConsoleNoticeSink.h"
#include "timing/SettingsChain.h"

#include <QTimer>

using ConsoleHandshake::BusFault;
using ConsoleHandshake::Step;

namespace {

constexpr int kSearchIntervalMs = 1000;
constexpr int kInitSearchIntervalMs = 5000;
// The console's last bus report, kept in the settings store across restarts.
const QString kKeptBusReportValue = QStringLiteral("Last bus report");

} // namespace

void TConsoleLinkController::SetComState(TComState State)
{
    const TComState before = comState_;
    comState_ = State;
    if (State == TComState::Operational) {
        HoldKeepAwake();
        LifeTickTimeout->start();
    } else if (before == TComState::Operational) {
        ReleaseKeepAwake();
        LifeTickTimeout->stop();
    }
}

void TConsoleLinkController::SetHandshakeText(const QString& StateText)
{
    view_->SetCommStateText(StateText);
}

void TConsoleLinkController::ShowHandshakeWindow(const QString& StateText)
{
    SetHandshakeText(StateText);
    view_->ShowCommWindow();
}

int TConsoleLinkController::AskDuringHandshake(const QString& Text, const QString& Caption, unsigned Flags)
{
    const bool searching = SearchForHardwareTimeoutTimer->isActive();
    const bool questionOpen = questionOpen_;
    SearchForHardwareTimeoutTimer->stop();
    questionOpen_ = true;
    view_->LowerCommWindow();
    const int answer = platform::messageBoxService().show(Text, Caption, Flags);
    questionOpen_ = questionOpen;
    if (searching && InHandshake(comState_))
        SearchForHardwareTimeoutTimer->start();
    return answer;
}

// The connection step. Lines that a step does not expect leave the state as
// it is: progress comes from the search timer's repeats.
void TConsoleLinkController::HandshakeStep(const QByteArray& line)
{
    switch (ConsoleHandshake::ConnectionStep(comState_, line)) {
    case Step::None:
        break;
    case Step::StartHandshake:
        log(QStringLiteral("ComOXELStringReceived: ComState ComUndefined") + ConsoleCommands::LogText(line));
        if (settings_.EnableSimulator)
            break;
        SetComState(TComState::WaitingForVersion);
        view_->ShowRaceState(QStringLiteral("Race state: undefined"));
        SendConsoleCommand(ConsoleCommands::VersionQuery());
        CheckTaktorConnected->stop();
        SearchForHardwareTimeoutTimer->start();
        ShowHandshakeWindow(text(63));
        break;
    case Step::AskRaceState:
        SearchForHardwareTimeoutTimer->stop();
        SetComState(TComState::WaitingForMode);
        SearchForHardwareTimeoutTimer->start();
        SendConsoleCommand(ConsoleCommands::RaceStateQuery());
        SetHandshakeText(text(23));
        break;
    case Step::BackToVersion:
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
        if (line.left(compared) != lastConsoleCommand_.left(compared))
            break;
        for (const QByteArray& next : SettingsChain::AfterEcho(line, settings_, consoleVersion_).lines)
            SendConsoleCommand(next);
        break;
    }
    case Step::StartClockSync:
        if (lastConsoleCommand_.startsWith("SDM"))
            StartClockSync();
        break;
    case Step::ManualSyncEchoed:
        SetComState(TComState::WaitingForSync);
        SetHandshakeText(text(89) + QString::fromLatin1(line.mid(4, 13)));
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
void TConsoleLinkController::RaceStateAnswered(const QByteArray& line)
{
    SearchForHardwareTimeoutTimer->stop();
    const char letter = line.size() > 3 ? line[3] : '\0';
    bool recall = false;

    if (letter == 'L') {
        log(QStringLiteral("Question:There are times stored in timing device, restore times?"));
        if (AskDuringHandshake(text(24), text(25), platform::MB_YESNO | platform::MB_ICONQUESTION)
            == platform::IDYES) {
            log(QStringLiteral("restore times: YES"));
            race_.StoredTimesRecalled();
            recall = true;
        } else {
            log(QStringLiteral("restore times: NO"));
            SendConsoleCommand(ConsoleCommands::StopRace());
            race_.StoredTimesRefused();
        }
        view_->RaiseCommWindow();
    }

    if (letter == 'L' || letter == 'R') {
        // Recalled times replace their stored copies one by one: nothing to delete then.
        if (!recall && race_.HeatHasValidTimes()) {
            log(QStringLiteral("Question: Valid Times: Delete Times?"));
            if (AskDuringHandshake(text(79), text(80), platform::MB_YESNO | platform::MB_ICONQUESTION)
                == platform::IDYES) {
                log(QStringLiteral("Delete Times: YES"));
                race_.HeatTimesDeleted();
            } else {
                deleteWrongTimesAtStart_ = false;
                log(QStringLiteral("Delete Times: NO"));
            }
            view_->ShowCommWindow();
        }
    } else {
        deleteWrongTimesAtStart_ = false;
    }

    // The time records kept while the operator was asked go to race control
    // when this line has been handled.
    heldTimeRecordsDue_ = true;
    if (recall) {
        // The recalled times are counted by the console's buses: known before
        // the first of them arrives.
        ApplyKeptBusReport();
        SetComState(TComState::WaitingForRec);
        SearchForHardwareTimeoutTimer->setInterval(kSearchIntervalMs);
        recallDue_ = true;
        SetHandshakeText(text(27));
        SearchForHardwareTimeoutTimer->start();
    } else {
        SetComState(TComState::WaitingForInit);
        SearchForHardwareTimeoutTimer->setInterval(kInitSearchIntervalMs);
        SearchForHardwareTimeoutTimer->start();
        SendInitCommand();
        SetHandshakeText(text(26));
    }
}

void TConsoleLinkController::SendInitCommand()
{
    switch (deviceType_) {
    case TDeviceType::ZrcController:
        SendConsoleCommand(ConsoleCommands::InitZrc());
        break;
    case TDeviceType::TaktorBrq:
        SendConsoleCommand(ConsoleCommands::InitBrq());
        break;
    default:
        SendConsoleCommand(ConsoleCommands::InitBoth());
        break;
    }
}

// The bus report while waiting for it: a faulty one asks the operator to
// initialise again (Retry) or to go on with the buses reported (Cancel).
void TConsoleLinkController::BusReportChecked(const QByteArray& line)
{
    SearchForHardwareTimeoutTimer->stop();
    SearchForHardwareTimeoutTimer->setInterval(kSearchIntervalMs);
    const ConsoleHandshake::BusReport report = ConsoleHandshake::ReadBusReport(line);
    const BusFault fault = ConsoleHandshake::CheckBusReport(report);
    if (fault != BusFault::None) {
        int question = 31;
        int caption = 32;
        switch (fault) {
        case BusFault::StartEndMissing:
            log(QStringLiteral("HVX END not found at start bus ") + ConsoleCommands::LogText(line));
            question = 18;
            caption = 19;
            break;
        case BusFault::TurnEndMissing:
            log(QStringLiteral("HVX END not found at turn bus ") + ConsoleCommands::LogText(line));
            question = 20;
            caption = 19;
            break;
        case BusFault::DifferentCounts:
            log(QStringLiteral("Different count of HVX'Form1 on finish and turn bus:") + ConsoleCommands::LogText(line));
            question = 29;
            caption = 30;
            break;
        case BusFault::TooMany:
            log(QStringLiteral("Maximum count of HVX'Form1 per bus exceeded") + ConsoleCommands::LogText(line));
            question = 33;
            caption = 34;
            break;
        case BusFault::NoStartBus:
        case BusFault::None:
            break;
        }
        if (AskDuringHandshake(text(question), text(caption), platform::MB_RETRYCANCEL | platform::MB_ICONQUESTION)
            == platform::IDRETRY) {
            SendConsoleCommand(report.initCommand);
            SearchForHardwareTimeoutTimer->setInterval(kInitSearchIntervalMs);
            SearchForHardwareTimeoutTimer->start();
            return;
        }
    }
    SetComState(TComState::WaitingForSettings);
    SetHandshakeText(text(28));
    SendConsoleCommand(SettingsChain::FirstLine(settings_));
    // The chain's lines are repeated every second until their echo comes.
    SearchForHardwareTimeoutTimer->start();
    ApplyBusReport(line);
    view_->EnableFlashUpdate(true);
}

void TConsoleLinkController::ApplyBusReport(const QByteArray& line)
{
    const ConsoleHandshake::BusReport report = ConsoleHandshake::ReadBusReport(line);
    if (store_ && report.fromDevice) {
        try {
            store_->WriteString(kSettingsKey, kKeptBusReportValue, QString::fromLatin1(line.trimmed()));
        } catch (const std::exception& error) {
            log(QStringLiteral("Bus report not kept: ") + QString::fromLocal8Bit(error.what()));
        }
    }
    applyBuses(report);
}

void TConsoleLinkController::applyBuses(const ConsoleHandshake::BusReport& report)
{
    const int lanes = ConsoleHandshake::LanesOfBusReport(report);
    if (lanes > 0) {
        settings_.NumberOfLanes = lanes;
        if (store_)
            settings::SettingValues(*store_, {}, settings_).writeInteger(kNumberOfLanes, lanes);
    }
    race_.BusesReported(report.startCount >= 1, report.turnCount >= 1, lanes);
}

// The buses of the last bus report the console sent (this run of the program
// or an earlier one); without one race control hears that they are unknown.
void TConsoleLinkController::ApplyKeptBusReport()
{
    QByteArray kept;
    if (store_) {
        try {
            kept = store_->ReadString(kSettingsKey, kKeptBusReportValue, QString()).toLatin1();
        } catch (const std::exception& error) {
            log(QStringLiteral("Bus report not read: ") + QString::fromLocal8Bit(error.what()));
        }
    }
    const ConsoleHandshake::BusReport report = ConsoleHandshake::ReadBusReport(kept);
    if (!report.fromDevice) {
        race_.BusesUnknown();
        return;
    }
    log(QStringLiteral("Buses of the last bus report: ") + QString::fromLatin1(kept));
    applyBuses(report);
}

// The echo of the last settings line: the console's clock is set, to the
// PC's time or to a time the operator types.
void TConsoleLinkController::StartClockSync()
{
    if (settings_.SyncTimingWithPC) {
        SetComState(TComState::WaitingForSync);
        const TTimeValue now = KeTools::GetDayTime();
        log(QStringLiteral("Automatic sync"));
        cameras_->ClockSynchronised(now);
        SendConsoleCommand(ConsoleCommands::SyncToPc(now));
        SendTimeDateToOstrab(now);
        SetHandshakeText(text(35) + QLatin1Char(' ') + QString::fromLatin1(ConsoleCommands::DeviceTime(now)));
        return;
    }

    const bool searching = SearchForHardwareTimeoutTimer->isActive();
    SearchForHardwareTimeoutTimer->stop();
    questionOpen_ = true;
    view_->LowerCommWindow();
    TTimeValue syncTime = KeTools::GetNextMinute();
    const bool accepted = view_->AskSyncTime(syncTime);
    if (accepted) {
        log(QStringLiteral("Sync Dialog: MR ok"));
        cameras_->ClockSynchronised(syncTime);
        SendConsoleCommand(ConsoleCommands::SyncManual(syncTime));
        SetHandshakeText(text(36) + QLatin1Char(' ') + QString::fromLatin1(ConsoleCommands::DeviceTime(syncTime)));
    } else {
        log(QStringLiteral("Warning: Sync Dialog: Not ok: Sync to PC Time"));
        const TTimeValue now = KeTools::GetDayTime();
        cameras_->ClockSynchronised(now);
        SendConsoleCommand(ConsoleCommands::SyncToPc(now));
        SendTimeDateToOstrab(now);
        if (!race_.CompetitionOpen()) {
            EnterOperational();
            questionOpen_ = false;
            return;
        }
        EnterRaceInfoOrOperational();
    }
    questionOpen_ = false;
    if (searching && InHandshake(comState_))
        SearchForHardwareTimeoutTimer->start();
    view_->RaiseCommWindow();
    view_->RepaintLanes();
}

void TConsoleLinkController::EnterRaceInfoOrOperational()
{
    if (!race_.CompetitionOpen()) {
        EnterOperational();
        return;
    }
    SetComState(TComState::SendingRaceInfo);
    SetHandshakeText(text(76));
    SearchForHardwareTimeoutTimer->stop();
    SearchForHardwareTimeoutTimer->setInterval(kSearchIntervalMs);
    SearchForHardwareTimeoutTimer->start();
}

void TConsoleLinkController::EnterOperational()
{
    SetComState(TComState::Operational);
    SearchForHardwareTimeoutTimer->stop();
    view_->HideCommWindow();
    cameras_->ConnectAll();
    view_->RepaintLanes();
}

void TConsoleLinkController::RaceInfoEchoed()
{
    if (race_.CompetitionOpen() && race_.RaceState() == TControllerState::RaceStopped && !race_.CurrentRun().Finished)
        SendConsoleCommand(ConsoleCommands::ReadyForStart());
    EnterOperational();
}

// Once a second during the handshake: repeats the pending question or falls
// back to the start; a closed communication window ends the search.
void TConsoleLinkController::SearchForHardwareTimeoutTimerTimer()
{
    if (!view_->CommWindowVisible()) {
        SearchForHardwareTimeoutTimer->stop();
        SetComState(TComState::ComUndefined);
        log(QStringLiteral("SearchForHardwareTimeoutTimer: Search aborted by user"));
        return;
    }
    const TComState state = comState_;
    const QString logText = ConsoleHandshake::SearchTimerLogText(state);
    log(logText);
    switch (ConsoleHandshake::SearchTimerAction(state)) {
    case ConsoleHandshake::SearchAction::AskOperator:
        AskDuringHandshake(logText, QStringLiteral("ComState"), platform::MB_OK);
        break;
    case ConsoleHandshake::SearchAction::ResendVersion:
        SendConsoleCommand(ConsoleCommands::VersionQuery());
        break;
    case ConsoleHandshake::SearchAction::BackToVersion:
        SetComState(TComState::WaitingForVersion);
        break;
    case ConsoleHandshake::SearchAction::ResendRec:
        SendConsoleCommand(ConsoleCommands::Rec());
        break;
    case ConsoleHandshake::SearchAction::ResendLast:
        SendConsoleCommand(lastConsoleCommand_);
        break;
    case ConsoleHandshake::SearchAction::SendRaceInfo:
        if (deleteWrongTimesAtStart_) {
            log(QStringLiteral("Wrong times deleted at startup"));
            SendConsoleCommand(ConsoleCommands::StopRace());
            SendConsoleCommand(ConsoleCommands::ReadyForStart());
        }
        if (race_.CompetitionOpen())
            race_.RaceInformationDue();
        break;
    case ConsoleHandshake::SearchAction::Nothing:
        break;
    }
}

void TConsoleLinkController::HandshakeCancelledByOperator()
{
    if (!InHandshake(comState_))
        return;
    SetComState(TComState::ComUndefined);
    SearchForHardwareTimeoutTimer->stop();
    LifeTickTimeout->stop();
    log(QStringLiteral("User canceled Hardware init"));
    platform::beep(platform::BeepKind::Warning);
}

void TConsoleLinkController::CheckHandshakeWindow()
{
    if (view_ && !view_->CommWindowVisible())
        HandshakeCancelledByOperator();
}

// The console's life tick: the link is alive, and its clock is known.
void TConsoleLinkController::ConsoleLifeTick(const QByteArray& line)
{
    if (line.size() == 17 && comState_ == TComState::Operational) {
        LifeTickTimeout->stop();
        const TTimeValue consoleTime = KeTools::ParseDeviceTime(line.mid(3, 13));
        consoleTimeOffset_ = ConsoleHandshake::ClockOffset(consoleTime, KeTools::GetDayTime());
        if (settings_.DebugFilterLifeTicker == 0)
            log(QStringLiteral("<") + ConsoleCommands::LogText(line));
        consoleDayTime_ = consoleTime;
        cameras_->LifeTick(consoleTime);
        LifeTickTimeout->start();
    } else if (comState_ == TComState::WaitingForSync && !settings_.SyncTimingWithPC) {
        // Synchronised by the external start: the console's clock runs.
        ostrabSyncTime_ = KeTools::ParseDeviceTime(line.mid(3, 13));
        SendTimeDateToOstrabTimer->start();
        EnterRaceInfoOrOperational();
    }
}

void TConsoleLinkController::LifeTickTimeoutTimer()
{
    LifeTickTimeout->stop();
    if (Operational()) {
        log(QStringLiteral("Timeout: No Life tick received for 10 sec"));
        view_->ShowMessageNB(text(21));
    }
    LifeTickTimeout->start();
}

// The version answer, in every state: the device, its firmware, and the
// request to update firmware that is too old (once per opening of the port).
void TConsoleLinkController::ApplyVersionAnswer(const QByteArray& line)
{
    const ConsoleHandshake::VersionAnswer answer = ConsoleHandshake::ReadVersionAnswer(line);
    consoleVersion_ = answer.version;
    deviceType_ = answer.deviceType;
    hardwareVersionText_ = QStringLiteral("Version V") + QString::fromLatin1(answer.version);
    hardwareTypeText_ = answer.deviceType == TDeviceType::TaktorBrq ? text(12) : text(11);
    if (answer.updateNeeded && !firmwareWarningShown_) {
        firmwareWarningShown_ = true;
        AskDuringHandshake(text(65), text(66), platform::MB_OK | platform::MB_ICONINFORMATION);
        if (InHandshake(comState_))
            view_->RaiseCommWindow();
    }
    switch (answer.storage) {
    case 'F':
        hardwareVersionText_ += QLatin1Char('\n') + text(8);
        break;
    case 'E':
        hardwareVersionText_ += QLatin1Char('\n') + text(9);
        break;
    default:
        hardwareVersionText_ = QStringLiteral("Wrong Info:") + ConsoleCommands::LogText(line);
        break;
    }
}

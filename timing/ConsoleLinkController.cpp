// The console link: its port, chosen, opened and watched, and every line sent
// to the console. The handshake is in ConsoleLinkHandshake.cpp, the received
// lines in ConsoleLinkNotices.cpp.

#include "timing/ConsoleLinkController.h"

#include "foundations/Constants.h"
#include "foundations/KeTools.h"
#include "foundations/RegTools.h"
#include "platform/AppException.h"
#include "platform/BeepService.h"
#include "platform/CodePages.h"
#include "platform/KeepAwake.h"
#include "platform/LocaleService.h"
#include "platform/MessageBoxService.h"
#include "platform/PumpingWait.h"
#include "foundations/Runs.h"
#include "settings/SettingValues.h"
#include "settings/Settings.h"
#include "foundations/MainTexts.h"
#include "timing/ConsoleCommands.h"
#include "timing/ConsoleNoticeSink.h"

#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kLifeTickTimeoutMs = 10100;
constexpr int kKeepAwakeMs = 30000;
constexpr int kFsbBeepMs = 100;
// The wait for a printer line's echo, and the pause that always follows it.
constexpr int kPrinterEchoWaitMs = 100;
constexpr int kPrinterPauseMs = 50;
constexpr char kEscape = 27;
constexpr int kFirmwareRequestRepeatMs = 5000;
// A lost fixed port is tried once a second; the note repeats every ten tries.
constexpr int kReopenPortMs = 1000;
// How long a race-state command waits for the console's answer before it may go out again.
constexpr int kRaceStateAnswerMs = 1000;
constexpr int kPortLostNoteTicks = 10;

} // namespace

TConsoleLinkController::TConsoleLinkController(std::unique_ptr<TLinkView> view, TConsoleNoticeSink& race,
                                               TSettings& settings, TRegTools* store, std::unique_ptr<TByteLink> link)
    : view_(std::move(view))
    , race_(race)
    , settings_(settings)
    , store_(store)
    , port_(std::make_unique<TKComThread>(nullptr, std::move(link)))
    , consoleDayTime_(KeTools::GetDayTime())
{
    setObjectName(QStringLiteral("ConsoleLink"));
    // The line settings the link always uses; the port number is chosen by ComPortChanged.
    port_->setObjectName(QStringLiteral("COMOxel"));
    port_->SetPacketSize(1);
    port_->SetBaud(settings_.TimingComBaudrate);
    port_->OnStringReceived = [this](TKComThread*, const QByteArray& line) { portLineReceived(line); };
    port_->OnError = [this](TKComThread* sender, TKComThread::ErrorKind kind, const QString& message) {
        OnConsolePortError(sender, kind, message);
    };
    port_->OnCTSChange = [this](TKComThread* sender) { OnConsoleCTSChange(sender); };
    port_->OnSendFileComplete = [this](TKComThread*, int percent, int bytes) { OnFirmwareSendProgress(percent, bytes); };
    port_->OnSendFileAborted = [this](TKComThread*, int bytes) { OnFirmwareSendAborted(bytes); };

    CheckTaktorConnected = makeTimer("CheckTaktorConnected", 1000);
    SearchForHardwareTimeoutTimer = makeTimer("SearchForHardwareTimeoutTimer", 1000);
    LifeTickTimeout = makeTimer("LifeTickTimeout", kLifeTickTimeoutMs);
    FSBTimer = makeTimer("FSBTimer", kFsbBeepMs);
    AvoidStandby = makeTimer("AvoidStandby", kKeepAwakeMs);
    SendTimeDateToOstrabTimer = makeTimer("SendTimeDateToOstrabTimer", 1000);
    SendTimeDateToOstrabTimer->setSingleShot(true);
    connect(CheckTaktorConnected, &QTimer::timeout, this, [this] { CheckTaktorConnectedTimer(); });
    connect(SearchForHardwareTimeoutTimer, &QTimer::timeout, this, [this] { SearchForHardwareTimeoutTimerTimer(); });
    connect(LifeTickTimeout, &QTimer::timeout, this, [this] { LifeTickTimeoutTimer(); });
    connect(FSBTimer, &QTimer::timeout, this, [this] { FSBTimerTimer(); });
    connect(AvoidStandby, &QTimer::timeout, this, [this] { AvoidStandbyTimer(); });
    ReopenConsolePort = makeTimer("ReopenConsolePort", kReopenPortMs);
    connect(ReopenConsolePort, &QTimer::timeout, this, [this] { ReopenConsolePortTimer(); });
    BWFTimeout = makeTimer("BWFTimeout", kFirmwareRequestRepeatMs);
    connect(BWFTimeout, &QTimer::timeout, this, [this] { BWFTimeoutTimer(); });
    connect(SendTimeDateToOstrabTimer, &QTimer::timeout, this, [this] { SendTimeDateToOstrab(ostrabSyncTime_); });
}

TConsoleLinkController::~TConsoleLinkController()
{
    ReleaseConsolePort();
}

QTimer* TConsoleLinkController::makeTimer(const char* name, int interval)
{
    auto* timer = new QTimer(this);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    return timer;
}

QString TConsoleLinkController::text(int index) const
{
    return view_->Texts()[index];
}

void TConsoleLinkController::log(const QString& line)
{
    view_->Log(line);
}

bool TConsoleLinkController::Operational() const
{
    return ConsolePortOpen() && comState_ == TComState::Operational;
}

TTimeValue TConsoleLinkController::ConsoleDayTimeNow()
{
    consoleDayTime_ = KeTools::DayTimeAdd(KeTools::GetDayTime(), consoleTimeOffset_);
    return consoleDayTime_;
}

// --- the port ------------------------------------------------------------------------------

bool TConsoleLinkController::ConsolePortOpen() const
{
    return port_ && port_->ok();
}

QString TConsoleLinkController::ConsolePortName() const
{
    return port_ ? port_->LinkName() : QString();
}

void TConsoleLinkController::ReleaseConsolePort()
{
    ReopenConsolePort->stop();
    ReleaseKeepAwake();
    if (!port_ || !port_->ok())
        return;
    port_->SetDTR(false);
    port_->Close();
}

// (Re)opens the console port: a fixed port number, or in automatic mode the
// first console found on the USB bus, else the hand-held timer, else the
// search goes on once a second. An open port starts the handshake with the
// version query.
void TConsoleLinkController::ComPortChanged()
{
    log(QStringLiteral("TConsoleLinkController::ComPortChanged"));
    try {
        CheckTaktorConnected->stop();
        ReopenConsolePort->stop();
        deviceType_ = TDeviceType::None;
        if (port_->ok()) {
            port_->SetDTR(false);
            port_->Close();
        }

        const int setting = settings_.TimingComPort;
        bool usbPortPresent = false;
        if (setting > 0) {
            port_->SetPort(setting);
        } else if (setting < 0) {
            view_->ShowTimingStatus(text(4));
        } else if (store_ && store_->CountUsbComPorts() > 0) {
            usbPortPresent = true;
            port_->SetPort(store_->GetUsbComPort(1));
        } else if (store_ && store_->CountQuibDevices() > 0) {
            // The hand-held timer carries the console's lines.
            view_->ShowTimingStatus(text(192));
            port_->SetPort(0);
            deviceType_ = TDeviceType::HandTimer;
            SearchForHardwareTimeoutTimer->stop();
            return;
        } else {
            view_->ShowTimingStatus(text(4));
            port_->SetPort(0);
        }

        SearchForHardwareTimeoutTimer->stop();
        LifeTickTimeout->stop();

        if (setting < 0 || port_->GetPort() < 1) {
            if (setting == 0 && !usbPortPresent) {
                CheckTaktorConnected->start();
                view_->ShowTimingStatus(text(5));
            }
            return;
        }

        try {
            if (port_->Open()) {
                StartHandshakeOnOpenedPort(setting);
            } else {
                view_->ShowTimingStatus(text(4) + QLatin1Char(' ') + ConsolePortName());
                log(QStringLiteral("Could not open Serial Port: ") + ConsolePortName() + QStringLiteral(" ")
                    + port_->ErrorText());
                view_->EnableFlashUpdate(false);
            }
            OnConsoleCTSChange(port_.get());
        } catch (const EComError& error) {
            // A port number that leads nowhere: automatic search from now on.
            const QString name = ConsolePortName();
            platform::messageBoxService().show(text(4) + QLatin1Char(' ') + name, text(2), platform::MB_OK);
            view_->ShowTimingStatus(text(4) + QLatin1Char(' ') + name);
            settings_.TimingComPort = 0;
            log(QStringLiteral("Serial Port not found: ") + name);
            view_->EnableFlashUpdate(false);
            view_->ReportError(error.standardText(), false);
        }
    } catch (const std::exception& error) {
        view_->ReportError(standardErrorText(error, QStringLiteral("TConsoleLinkController::ComPortChanged")), true);
    }
}

// The port has just opened: the line settings, the port written back, and
// the handshake from the version question.
void TConsoleLinkController::StartHandshakeOnOpenedPort(int setting)
{
    ReopenConsolePort->stop();
    port_->SetDTR(true);
    const int handshake
        = store_ ? settings::SettingValues(*store_, {}, settings_).readInteger(kTimingComHardwareHandshake) : 1;
    port_->SetHWHandshake(handshake != 0);
    view_->ShowTimingStatus(text(3) + QLatin1Char(' ') + QString::number(port_->GetPort()));
    if (store_)
        settings::SettingValues(*store_, {}, settings_).writeInteger(kTimingComPort, setting);
    log(QStringLiteral("Serial Port opend: ") + ConsolePortName());
    if (setting == 0 && store_)
        log(QStringLiteral("Taktor found: bus driver version:") + store_->GetUsbDriverVersion()
            + QStringLiteral(" port driver version:") + store_->GetFtdiDriverVersion());
    firmwareWarningShown_ = false;
    SetComState(TComState::WaitingForVersion);
    SendConsoleCommand(ConsoleCommands::VersionQuery());
    CheckTaktorConnected->stop();
    SearchForHardwareTimeoutTimer->start();
    ShowHandshakeWindow(text(63));
}

// Once a second while the configured port is lost: opened again as soon as it
// is back, and the handshake (with the recall of the times the console held)
// runs anew. While a heat runs the operator is told, now and then, without a
// box. Nothing is asked and no setting changes while the port stays away.
void TConsoleLinkController::ReopenConsolePortTimer()
{
    if (settings_.TimingComPort <= 0 || port_->ok()) {
        ReopenConsolePort->stop();
        return;
    }
    bool opened = false;
    try {
        opened = port_->Open();
    } catch (const EComError&) {
        // The device is not there yet.
    }
    if (opened) {
        log(QStringLiteral("Serial Port back: ") + ConsolePortName());
        StartHandshakeOnOpenedPort(settings_.TimingComPort);
        OnConsoleCTSChange(port_.get());
        return;
    }
    if (++portLostTicks_ % kPortLostNoteTicks == 0)
        NoteLostPortDuringHeat();
}

void TConsoleLinkController::NoteLostPortDuringHeat()
{
    const TRuns& run = race_.CurrentRun();
    if (run.StartTime != NoRunTime && !run.Finished)
        view_->ShowMessageNB(text(7) + QLatin1Char(' ') + ConsolePortName());
}

// Once a second while no console is found: opens the console as soon as one
// is plugged in, else blinks the status text and beeps.
void TConsoleLinkController::CheckTaktorConnectedTimer()
{
    if (settings_.TimingComPort == 0 && store_ && store_->CountUsbComPorts() > 0) {
        CheckTaktorConnected->stop();
        ComPortChanged();
        return;
    }
    const bool shown = !view_->TimingStatus().isEmpty();
    view_->ShowTimingStatus(shown ? QString() : text(5));
    if (settings_.BeepIfTaktorNotConnected)
        platform::beep(platform::BeepKind::Warning);
    log(QStringLiteral("Taktor not connected"));
}

// A failure of the console port. A port that went away (unplugged) is closed
// and, in automatic mode, looked for again; the program goes on without it.
void TConsoleLinkController::OnConsolePortError(TKComThread* Port, TKComThread::ErrorKind Kind,
                                                const QString& Message)
{
    log(QStringLiteral("Error on Com Port occured: ") + Message);
    if (Kind != TKComThread::ErrorKind::Lost || !Port || !Port->ok())
        return;
    Port->SetDTR(false);
    Port->Close();
    ReleaseKeepAwake();
    view_->ShowTimingStatus(text(7) + QLatin1Char(' ') + ConsolePortName());
    log(QStringLiteral("Serial Port lost: ") + ConsolePortName());
    if (settings_.TimingComPort == 0)
        CheckTaktorConnected->start();
    platform::beep(platform::BeepKind::Warning);
    view_->EnableFlashUpdate(false);
    if (settings_.TimingComPort > 0) {
        // A fixed port is tried again until it is back (not from inside its
        // own error report, which closes it after this handler).
        portLostTicks_ = 0;
        NoteLostPortDuringHeat();
        ReopenConsolePort->start();
    }
}

void TConsoleLinkController::OnConsoleCTSChange(TKComThread* Port)
{
    if (Port)
        view_->SetCTS(Port->CTS());
}

// --- sending -------------------------------------------------------------------------------

// A printer line under a German language file goes out in the console
// printer's code page; a line that starts a printer escape sequence does not.
QByteArray TConsoleLinkController::ConsoleLineOnTheWire(const QByteArray& line) const
{
    if (ConsoleCommands::IsPrinterLine(line) && view_->GermanPrinterText() && (line.size() < 4 || line[3] != kEscape))
        return platform::windows1252ToCp850(line);
    return line;
}

// A race-state command the console has not answered yet goes out once: the
// reload of the heat's tables and the end of heat (or the false start) each
// ask for the same state within one operation.
bool TConsoleLinkController::RaceStateCommandPending(const QByteArray& line) const
{
    return !pendingRaceStateCommand_.isEmpty() && line == pendingRaceStateCommand_
        && raceStateCommandSent_.isValid() && raceStateCommandSent_.elapsed() < kRaceStateAnswerMs;
}

void TConsoleLinkController::SendConsoleCommand(const QByteArray& line)
{
    if (ConsolePortOpen() && RaceStateCommandPending(line)) {
        log(QStringLiteral("> ") + ConsoleCommands::LogText(line)
            + QStringLiteral(" not sent again: the console has not answered it yet"));
        return;
    }
    if (!ConsolePortOpen()) {
        if (!HandTimerRunsProgram())
            view_->ShowTimingStatus(text(4));
        log(QStringLiteral("> Could not write data on serial port"));
        return;
    }
    try {
        port_->WriteString(ConsoleLineOnTheWire(line));
        lastConsoleCommand_ = line;
        if (line == ConsoleCommands::StopRace() || line == ConsoleCommands::ReadyForStart()) {
            pendingRaceStateCommand_ = line;
            raceStateCommandSent_.start();
        }
        log(QStringLiteral(">") + ConsoleCommands::LogText(line));
        if (ConsoleCommands::IsPrinterLine(line))
            WaitForDTPAnswer();
    } catch (const std::exception& error) {
        const QString errorText = standardErrorText(error, text(102));
        view_->ReportError(errorText, true);
        if (!errorText.toUpper().contains(QStringLiteral("TIMEOUT")) || !port_)
            return;
        // A stuck port: open it again and repeat the line once.
        try {
            port_->Close();
            port_->Open();
        } catch (const std::exception&) {
        }
        if (port_->ok()) {
            port_->SetDTR(true);
            try {
                port_->WriteString(ConsoleLineOnTheWire(line));
            } catch (const std::exception&) {
            }
        }
    }
}

// Waits up to 100 ms for a printer line's echo and always 50 ms more, with
// the message loop running, so the console's printer keeps up.
void TConsoleLinkController::WaitForDTPAnswer()
{
    ++pendingDTPAnswers_;
    platform::waitPumping(kPrinterEchoWaitMs, [this] { return pendingDTPAnswers_ <= 0; });
    platform::waitPumping(kPrinterPauseMs);
    if (pendingDTPAnswers_ > 0) {
        log(QStringLiteral("Timeout: Did not receive DTP Answer"));
        pendingDTPAnswers_ = 0;
    }
}

// A printer line's echo arrived.
void TConsoleLinkController::PrinterEchoReceived()
{
    // An echo after its wait gave up would otherwise shorten the next wait.
    pendingDTPAnswers_ = std::max(0, pendingDTPAnswers_ - 1);
}

void TConsoleLinkController::SendConsoleText(const QByteArray& text)
{
    SendConsoleCommand(ConsoleCommands::FreeText(text));
}

void TConsoleLinkController::SendBusConfiguration()
{
    SendConsoleCommand(ConsoleCommands::BusConfigurationFor(settings_.CountLanesFrom != 0,
                                                            settings_.FinishBusOnFirstLane,
                                                            settings_.TurnBusOnFirstLane));
}

void TConsoleLinkController::SendRaceInformation()
{
    const TRuns& run = race_.CurrentRun();
    SendConsoleCommand(ConsoleCommands::RaceEvent(std::abs(run.EventNr)));
    SendConsoleCommand(ConsoleCommands::RaceHeat(run.HeatNr));
    SendConsoleCommand(ConsoleCommands::RaceTouches(run.Touches));
}

// The status bar's clock: the PC's time, or while the console link is
// operational the console's time ("Auto: " when it follows the PC, "Ext: "
// when it runs on its own clock).
void TConsoleLinkController::TimeTimerTimer()
{
    const platform::LocaleSeparators separators = platform::localeSeparators();
    const char time = separators.timeSeparator.toLatin1();
    const char decimal = separators.decimalSeparator.toLatin1();
    const TTimeValue now = KeTools::GetDayTime();
    QString clock;
    if (!Operational()) {
        clock = QStringLiteral("PC: ") + QString::fromLatin1(KeTools::FormatTime(now, 0, 8, time, decimal, true));
    } else {
        const qint64 console = ((static_cast<qint64>(now) + consoleTimeOffset_) % kTimeDay + kTimeDay) % kTimeDay;
        clock = (settings_.SyncTimingWithPC ? QStringLiteral("Auto: ") : QStringLiteral("Ext: "))
            + QString::fromLatin1(KeTools::FormatTime(static_cast<TTimeValue>(console), 0, 8, time, decimal, true));
    }
    view_->ShowClock(clock);
}

// Asks the console for the opposite of the printer state it reported last;
// its answer sets the check mark.
void TConsoleLinkController::ChangePaper1Click()
{
    SendConsoleCommand(ConsoleCommands::PrinterPower(view_->PaperChangeChecked()));
}

// --- keeping the computer awake -------------------------------------------------------------

void TConsoleLinkController::HoldKeepAwake()
{
    AvoidStandby->start();
    QString reason;
    if (!platform::keepAwakeService().hold(reason))
        log(QStringLiteral("Keep awake not available, the link works on: ") + reason);
}

void TConsoleLinkController::ReleaseKeepAwake()
{
    AvoidStandby->stop();
    platform::keepAwakeService().release();
}

// Runs every 30 s while the console link is operational, so the computer
// neither sleeps nor stops while a meet is timed.
void TConsoleLinkController::AvoidStandbyTimer()
{
    log(QStringLiteral("Avoid Standby timer"));
    QString reason;
    platform::keepAwakeService().hold(reason);
}

void TConsoleLinkController::SendTimeDateToOstrab(TTimeValue dayTime)
{
    for (const QByteArray& line : ConsoleCommands::OstrabDateTime(dayTime, QDate::currentDate()))
        SendConsoleCommand(line);
}

#pragma once

#include "foundations/TimeValue.h"
#include "timing/CameraNeighbour.h"
#include "timing/ComState.h"
#include "timing/ConsoleLink.h"
#include "timing/DeviceType.h"
#include "timing/KeCom.h"
#include "timing/LinkView.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

class QTimer;
namespace ConsoleHandshake {
struct BusReport;
}
class TByteLink;
class TConsoleNoticeSink;
class TRegTools;
struct TSettings;

// The link to the timing console: its port (COMOxel, a serial port unless a
// link is handed in), the choice and watch of that port, every line sent to
// the console, and every line received: the handshake from the first version
// question to the operational link, the life tick, and the console's notices.
//
// The communication window, the status bar and the menu items are the
// window's (TLinkView); what the notices change of the race is race
// control's (TConsoleNoticeSink). The settings record and the settings store
// belong to the program; the controller reads them, and writes back only the
// console port that opened and the lane count the console's buses report.
// Question boxes go through the message-box service.
//
// Everything runs on the GUI thread. A question box or the wait for a printer
// echo pumps the message loop: lines and timers then run inside it. While a
// question of the handshake is open, the handshake's steps wait; notices and
// settings echoes still apply. Time records that arrive during the handshake
// or while a question is open are kept, in the order they came, and reach
// race control once the race-state answer is known or the link is
// operational. Time records already waiting behind one another reach race
// control together, so that it stores them in one go.
class TConsoleLinkController final : public QObject, public TConsoleLink {
public:
    // store may be null (nothing is written back, automatic search finds nothing).
    TConsoleLinkController(std::unique_ptr<TLinkView> view, TConsoleNoticeSink& race, TSettings& settings,
                           TRegTools* store, std::unique_ptr<TByteLink> link = {});
    ~TConsoleLinkController() override;
    TConsoleLinkController(const TConsoleLinkController&) = delete;
    TConsoleLinkController& operator=(const TConsoleLinkController&) = delete;

    // --- TConsoleLink -------------------------------------------------------------
    bool Operational() const override;
    // The hand-held timer runs one of its programs (its program number is not 0).
    bool HandTimerRunsProgram() const override { return handTimerProgram_ && handTimerProgram_() != 0; }
    // The only way a line (ending in CR) reaches the console. Sends only while
    // the port is open; a printer line then waits for its echo.
    void SendConsoleCommand(const QByteArray& line) override;
    TDeviceType DeviceType() const override { return deviceType_; }
    qint32 ConsoleTimeOffset() const override { return consoleTimeOffset_; }
    TTimeValue ConsoleDayTimeNow() override;
    QByteArray ConsoleVersion() const override { return consoleVersion_; }

    // --- the port -------------------------------------------------------------------
    TKComThread* COMOxel() const { return port_.get(); }
    bool ConsolePortOpen() const;
    // "COM3 (/dev/ttyUSB0)" for the log and the status bar.
    QString ConsolePortName() const;
    // (Re)opens the port from "Timing Com Port" (0: automatic search) and
    // starts the handshake.
    void ComPortChanged();
    void CheckTaktorConnectedTimer();
    // A fixed port that was lost is opened again as soon as it is back.
    void ReopenConsolePortTimer();
    // Drops DTR and closes the port; the keep-awake request is given back.
    void ReleaseConsolePort();
    void OnConsolePortError(TKComThread* Port, TKComThread::ErrorKind Kind, const QString& Message);
    void OnConsoleCTSChange(TKComThread* Port);

    // --- sending ----------------------------------------------------------------------
    // The bytes that go out for a line (printer lines in the printer's code page).
    QByteArray ConsoleLineOnTheWire(const QByteArray& line) const;
    void WaitForDTPAnswer();
    void PrinterEchoReceived();
    // A command typed in the debug window, CR appended.
    void SendConsoleText(const QByteArray& text);
    void SendBusConfiguration();
    // "BEW", "LNR" and "ANS": the run's event, heat and touches.
    void SendRaceInformation();
    // The Ostrab day-time board's clock and calendar: the time of day given
    // and the PC's date, seven lines.
    void SendTimeDateToOstrab(TTimeValue dayTime);
    // The status bar's clock, once a second.
    void TimeTimerTimer();
    void ChangePaper1Click();

    // --- receiving ----------------------------------------------------------------------
    // Every line received from the console, CR included.
    void ComOXELStringReceived(const QByteArray& line);
    void HandleConsoleNotice(const QByteArray& line);
    void RaceStateNotice(const QByteArray& line);
    void TimeRecordNotice(const QByteArray& line);
    // The time records kept during the handshake or a question, to race
    // control in their order, when the time has come (see the class comment).
    void ReleaseHeldTimeRecords();
    int HeldTimeRecords() const { return static_cast<int>(heldTimeRecords_.size()); }
    void ApplyVersionAnswer(const QByteArray& line);
    void ApplySettingsEcho(const QByteArray& line);
    void ConsoleLifeTick(const QByteArray& line);
    void FSBTimerTimer();

    // --- the handshake ---------------------------------------------------------------
    // Entering Operational holds the keep-awake request and starts the
    // life-tick watchdog; leaving it gives both up.
    TComState CurrentComState() const { return comState_; }
    void SetComState(TComState State);
    // The connection step of one received line (not a life tick).
    void HandshakeStep(const QByteArray& line);
    void RaceStateAnswered(const QByteArray& line);
    void BusReportChecked(const QByteArray& line);
    // Lane buses, touches and "Number of Lanes" from a bus report.
    void ApplyBusReport(const QByteArray& line);
    // Before a recall: the buses of the last bus report kept, when there is one.
    void ApplyKeptBusReport();
    void SendInitCommand();
    void StartClockSync();
    void EnterRaceInfoOrOperational();
    void EnterOperational();
    void RaceInfoEchoed();
    // A modal box of the handshake: the search timer waits and the
    // communication window stays behind while it is open.
    int AskDuringHandshake(const QString& Text, const QString& Caption, unsigned Flags);
    void ShowHandshakeWindow(const QString& StateText);
    void SetHandshakeText(const QString& StateText);
    void SearchForHardwareTimeoutTimerTimer();
    void LifeTickTimeoutTimer();
    // The operator closed the communication window during the handshake.
    void HandshakeCancelledByOperator();
    // The same when the communication window is found closed during the handshake.
    void CheckHandshakeWindow();
    void HoldKeepAwake();
    void ReleaseKeepAwake();
    // Every 30 s while operational: the keep-awake request renewed.
    void AvoidStandbyTimer();

    // --- what the link knows -------------------------------------------------------------
    QByteArray LastConsoleCommand() const { return lastConsoleCommand_; }
    int PendingDTPAnswers() const { return pendingDTPAnswers_; }
    // The console's time of day of the last life tick (or advanced since).
    TTimeValue ConsoleDayTime() const { return consoleDayTime_; }
    // The console's time of day at an external synchronisation.
    TTimeValue OstrabSyncTime() const { return ostrabSyncTime_; }
    // What the about box shows of the console: its kind and its version.
    QString HardwareTypeText() const { return hardwareTypeText_; }
    QString HardwareVersionText() const { return hardwareVersionText_; }
    bool QuestionOpen() const { return questionOpen_; }
    // The file a firmware update sends.
    QString FirmwareFileName;

    // --- the hand-held timer in place of the console -----------------------------------
    // The program number of the hand-held timer (0 none); empty while there is no timer.
    void SetHandTimerProgram(std::function<int()> program) { handTimerProgram_ = std::move(program); }
    // A console line the hand-held timer sent (its clock): handled as the
    // operational console's. Only the programs that send their clock all the
    // time keep the life-tick watch running.
    void HandTimerLineReceived(const QByteArray& line);

    // Timers, by the names the program's logs and tests know; all stopped at
    // first. SendTimeDateToOstrabTimer runs once, a second after an external
    // synchronisation: the day-time board's time then comes from OstrabSyncTime.
    QTimer* CheckTaktorConnected = nullptr;
    QTimer* SearchForHardwareTimeoutTimer = nullptr;
    QTimer* LifeTickTimeout = nullptr;
    QTimer* FSBTimer = nullptr;
    QTimer* AvoidStandby = nullptr;
    QTimer* SendTimeDateToOstrabTimer = nullptr;
    // Runs while a fixed console port is lost (ReopenConsolePortTimer).
    QTimer* ReopenConsolePort = nullptr;

    // --- finish cameras ------------------------------------------------------------------
    // The cameras that follow the console's clock and connect with the link;
    // none until set. Not owned: the owner keeps them longer than the link.
    void SetCameras(TCameraNeighbour* cameras) { cameras_ = cameras ? cameras : &noCameras_; }

    // --- the firmware update ------------------------------------------------------------
    // The operator's "&Flash update": refused while a heat runs or the link is
    // not operational; after the question and the choice of a ".bin" image the
    // console is asked ("BWF") to prepare its flash, every 5 s until it answers.
    void Flashupdate1Click();
    void BWFTimeoutTimer();
    // The console's "BWF" answer: the image goes out, once.
    void FirmwareReadyAnswered();
    // Progress of the image; its end rebuilds the link from the version question.
    void OnFirmwareSendProgress(int PercentComplete, int BytesSent);
    void OnFirmwareSendAborted(int BytesSent);
    bool FirmwareTransferRunning() const { return firmwareTransfer_; }
    QTimer* BWFTimeout = nullptr;

private:
    QTimer* makeTimer(const char* name, int interval);
    // A line from the port, with the time records already waiting behind it.
    void portLineReceived(const QByteArray& line);
    // A time record the link takes: to race control.
    void passTimeRecord(const QByteArray& line);
    void StartHandshakeOnOpenedPort(int setting);
    bool RaceStateCommandPending(const QByteArray& line) const;
    // Lane buses, touches and "Number of Lanes" of a bus report read already.
    void applyBuses(const ConsoleHandshake::BusReport& report);
    // The non-modal note that the console is lost, while a heat runs.
    void NoteLostPortDuringHeat();
    QString text(int index) const;
    void log(const QString& line);

    std::unique_ptr<TLinkView> view_;
    TConsoleNoticeSink& race_;
    TSettings& settings_;
    TRegTools* store_;
    std::unique_ptr<TKComThread> port_;

    TComState comState_ = TComState::ComUndefined;
    TDeviceType deviceType_ = TDeviceType::None;
    QByteArray consoleVersion_;
    qint32 consoleTimeOffset_ = 0;
    TTimeValue consoleDayTime_ = 0;
    TTimeValue ostrabSyncTime_ = 0;
    QByteArray lastConsoleCommand_;
    int pendingDTPAnswers_ = 0;
    int fsbBeepCount_ = 0;
    bool questionOpen_ = false;
    bool firmwareWarningShown_ = false;
    // Tries since the fixed port was lost; the note to the operator repeats by them.
    int portLostTicks_ = 0;
    // The last race-state command ("SSTS", "SSTR") until the console reports its state.
    QByteArray pendingRaceStateCommand_;
    QElapsedTimer raceStateCommandSent_;
    // "REC" is sent when the line that asked for it has been handled.
    bool recallDue_ = false;
    // Time records kept until the handshake allows them, oldest first; due
    // once the race-state answer has been handled.
    std::deque<QByteArray> heldTimeRecords_;
    bool heldTimeRecordsDue_ = false;
    bool releasingHeldTimeRecords_ = false;
    // Time records from the port are being reported together.
    bool timeRecordsTogether_ = false;
    // Times found wrong at start-up are cleared (stop, ready) with the race
    // information, unless the operator chose to keep them.
    bool deleteWrongTimesAtStart_ = true;
    QString hardwareTypeText_;
    QString hardwareVersionText_;
    TCamerasStandIn noCameras_;
    TCameraNeighbour* cameras_ = &noCameras_;
    // The image on its way belongs to this update; its progress counts only then.
    bool firmwareTransfer_ = false;
    std::function<int()> handTimerProgram_;
};

// The main window's side of the console link: the window as the link sees it
// (communication window, status bar, menu items, sync dialog) and the
// window's link methods, which forward to the console link controller.

#include "shell/MainWindowConsoleLink.h"

#include "platform/FileDialogs.h"
#include "boards/HeatPush.h"
#include "platform/MessageBoxService.h"
#include "platform/StatusBar.h"
#include "race/LaneUnit.h"
#include "race/RaceController.h"
#include "shell/StatusPanels.h"
#include "shell/Unit1.h"
#include "timing/CommDialogUnit.h"
#include "timing/ConsoleLinkController.h"
#include "timing/LinkView.h"
#include "timing/ShowMessageNBUnit.h"
#include "timing/SyncUnit.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPointer>

namespace {

// Tells the main window when the operator closes the communication window.
class HandshakeWindowWatch final : public QObject {
public:
    // The window is the QObject parent and deletes the watch. The filter goes on the communication
    // window, so its events pass through eventFilter before the window handles them.
    HandshakeWindowWatch(TForm1& form, QObject* window)
        : QObject(&form)
        , form_(form)
        , window_(window)
    {
        window->installEventFilter(this);
    }
    ~HandshakeWindowWatch() override
    {
        // The communication window may have been destroyed first; the QPointer is then null and
        // there is no filter left to remove.
        if (window_)
            window_->removeEventFilter(this);
    }
    bool watches(QObject* window) const { return window_ == window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Spontaneous hides come from the window system, for example on minimising, and do not
        // count as closing. A hide through HideCommWindow is not spontaneous either, so it is
        // reported here in the same way as one by the operator.
        if (watched == window_ && event->type() == QEvent::Hide && !event->spontaneous())
            form_.HandshakeCancelledByOperator();
        // False lets the event go on to the window; the watch only listens and never swallows a
        // hide.
        return false;
    }

private:
    TForm1& form_;
    // Becomes null when the window is destroyed, so an old watch cannot match a communication
    // window created later and ShowCommWindow installs a fresh one.
    QPointer<QObject> window_;
};

// The main window as the console link sees it.
class TFormLinkView final : public TLinkView {
public:
    explicit TFormLinkView(TForm1& form)
        : form_(form)
    {
    }

    const TMainTexts& Texts() const override { return form_.Messages; }
    void Log(const QString& line) override { form_.DebugLog(line); }
    // The text is kept in ErrorText and logged in either case; showBox decides only whether the
    // operator sees a box as well.
    void ReportError(const QString& text, bool showBox) override
    {
        form_.ErrorText = text;
        form_.DebugLog(text);
        if (showBox)
            platform::messageBoxService().show(text, form_.windowTitle(), platform::MB_OK);
    }
    void ShowMessageNB(const QString& text) override { form_.ShowMessageNB(text); }
    bool GermanPrinterText() const override { return form_.GermanPrinterText; }

    void ShowCommWindow() override
    {
        if (!Commdialog)
            return;
        // Looks for an existing watch among the window's children, because this method may run
        // many times for the same window. A second watch would report one hide twice. The
        // dynamic_cast picks out the watch, since the class has no Q_OBJECT for findChildren to go
        // by.
        const auto watched = [this] {
            for (QObject* child : form_.children())
                if (auto* watch = dynamic_cast<HandshakeWindowWatch*>(child); watch && watch->watches(Commdialog))
                    return true;
            return false;
        };
        // The watch must be in place before the window is shown, so that the first hide is already
        // noticed.
        if (!watched())
            new HandshakeWindowWatch(form_, Commdialog);
        Commdialog->show();
        Commdialog->raise();
    }
    void HideCommWindow() override
    {
        if (Commdialog)
            Commdialog->hide();
    }
    bool CommWindowVisible() const override { return Commdialog && Commdialog->isVisible(); }
    void RaiseCommWindow() override
    {
        if (Commdialog)
            Commdialog->raise();
    }
    void LowerCommWindow() override
    {
        if (Commdialog)
            Commdialog->lower();
    }
    void SetCommStateText(const QString& text) override
    {
        if (Commdialog)
            Commdialog->CommStateL->setText(text);
    }
    void SetCTS(bool on) override
    {
        if (Commdialog)
            Commdialog->SetCTS(on);
    }

    void ShowRaceState(const QString& text) override { form_.StatusBar1->setPanelText(RaceStatePanel, text); }
    void ShowTimingStatus(const QString& text) override { form_.StatusBar1->setPanelText(TimingStatusPanel, text); }
    // Reads the text back from the status bar, which is the only place this class keeps it.
    QString TimingStatus() const override { return form_.StatusBar1->panelText(TimingStatusPanel); }
    void ShowClock(const QString& text) override { form_.StatusBar1->setPanelText(ClockPanel, text); }

    void EnableFlashUpdate(bool enabled) override { form_.Flashupdate1->setEnabled(enabled); }
    bool PaperChangeChecked() const override { return form_.ChangePaper1->isChecked(); }
    void CheckPaperChange(bool checked) override { form_.ChangePaper1->setChecked(checked); }
    bool DisplayBoardOffChecked() const override { return form_.Deactivatedisplayboard1->isChecked(); }
    void EnableDisplayBoardOff(bool enabled) override { form_.Deactivatedisplayboard1->setEnabled(enabled); }
    void CheckDisplayBoardOff(bool checked) override { form_.Deactivatedisplayboard1->setChecked(checked); }
    void EnableIntermission(bool enabled) override { form_.IntermissionControl1->setEnabled(enabled); }

    // Runs the sync dialog modally, starting at the given time. The time is overwritten with the
    // dialog's value even when the operator cancels, so the caller must go by the result. Without
    // a dialog the result is false and the time stays as it was.
    bool AskSyncTime(TTimeValue& time) override
    {
        if (!SyncForm)
            return false;
        SyncForm->SetSyncTime(time);
        form_.DebugLog(QStringLiteral("Start Sync Dialog"));
        const bool accepted = SyncForm->exec() == QDialog::Accepted;
        time = SyncForm->GetSyncTime();
        return accepted;
    }
    void RepaintLanes() override
    {
        // The array can hold null entries, hence the check. update() only schedules a repaint, and
        // several calls before the next paint are merged into one.
        for (TLane* panel : form_.LanePanels)
            if (panel)
                panel->update();
    }

    // An empty result means either that the operator cancelled or that there is no dialog; the
    // caller cannot tell the two apart.
    QString ChooseFirmwareFile(const QString& filter) override
    {
        if (!form_.OpenFirmwareDialog)
            return {};
        form_.OpenFirmwareDialog->Filter = filter;
        return form_.OpenFirmwareDialog->Execute() ? form_.OpenFirmwareDialog->FileName : QString();
    }
    void ShowFirmwareProgress(bool visible, int percent) override
    {
        if (!Commdialog)
            return;
        // The value is set before the bar appears, so it does not first show the percentage of an
        // earlier update.
        Commdialog->ProgressBar1->setValue(percent);
        Commdialog->ProgressBar1->setVisible(visible);
    }

private:
    TForm1& form_;
};

} // namespace

// --- the window's neighbours ------------------------------------------------------

TMainWindowConsoleLink::TMainWindowConsoleLink(TForm1& form)
    : form_(form)
{
}

// The const queries look at LinkController directly and give a neutral answer while it is null.
// Asking about the link therefore never creates a controller.
bool TMainWindowConsoleLink::Operational() const
{
    return form_.LinkController && form_.LinkController->Operational();
}

bool TMainWindowConsoleLink::HandTimerRunsProgram() const
{
    return form_.HandTimerRunsProgram();
}

// Ends in Link(), so unlike the queries a command creates the controller if there is none yet.
void TMainWindowConsoleLink::SendConsoleCommand(const QByteArray& line)
{
    form_.SendConsoleCommand(line);
}

TDeviceType TMainWindowConsoleLink::DeviceType() const
{
    return form_.LinkController ? form_.LinkController->DeviceType() : TDeviceType::None;
}

// Zero stands both for a missing controller and for a real offset of zero.
qint32 TMainWindowConsoleLink::ConsoleTimeOffset() const
{
    return form_.LinkController ? form_.LinkController->ConsoleTimeOffset() : 0;
}

// Not const, because Link() may have to create the controller first.
TTimeValue TMainWindowConsoleLink::ConsoleDayTimeNow()
{
    return form_.Link().ConsoleDayTimeNow();
}

QByteArray TMainWindowConsoleLink::ConsoleVersion() const
{
    return form_.LinkController ? form_.LinkController->ConsoleVersion() : QByteArray();
}

void TCurrentMessagesWindow::ShowCurrentMessage(const QString& text)
{
    // The text is lost while the window does not exist; nothing is queued.
    if (ShowMessageNBForm)
        ShowMessageNBForm->AddMessage(text);
}

// --- the controller ---------------------------------------------------------------

std::unique_ptr<TConsoleLinkController> MakeConsoleLinkController(TForm1& form)
{
    // The view keeps a reference to the window, and the controller owns the view. Tools is read
    // once, as a plain pointer, so the controller does not follow a settings store that is
    // replaced later.
    return std::make_unique<TConsoleLinkController>(std::make_unique<TFormLinkView>(form), form.Race(), form.Settings,
                                                    form.Tools.get());
}

// Creates the controller on first use and returns the same one from then on, as long as
// LinkController is not reset. Const methods cannot call it, so they test LinkController
// themselves.
TConsoleLinkController& TForm1::Link()
{
    if (!LinkController)
        LinkController = MakeConsoleLinkController(*this);
    return *LinkController;
}

// --- forwarders ---------------------------------------------------------------------

bool TForm1::ConsolePortOpen() const { return LinkController && LinkController->ConsolePortOpen(); }
QString TForm1::ConsolePortName() const { return LinkController ? LinkController->ConsolePortName() : QString(); }
void TForm1::ComPortChanged() { Link().ComPortChanged(); }
void TForm1::CheckTaktorConnectedTimer() { Link().CheckTaktorConnectedTimer(); }
// The kind of error arrives as a plain int and is cast back unchecked, so the sender must pass a
// value of TKComThread::ErrorKind.
void TForm1::OnConsolePortError(TKComThread* Port, int Kind, const QString& Message)
{
    Link().OnConsolePortError(Port, static_cast<TKComThread::ErrorKind>(Kind), Message);
}
void TForm1::OnConsoleCTSChange(TKComThread* Port) { Link().OnConsoleCTSChange(Port); }
void TForm1::SendConsoleCommand(const QByteArray& line) { Link().SendConsoleCommand(line); }
// Without a controller the line comes back unchanged.
QByteArray TForm1::ConsoleLineOnTheWire(const QByteArray& line) const
{
    return LinkController ? LinkController->ConsoleLineOnTheWire(line) : line;
}
void TForm1::WaitForDTPAnswer() { Link().WaitForDTPAnswer(); }
void TForm1::PrinterEchoReceived() { Link().PrinterEchoReceived(); }
void TForm1::SendConsoleText(QObject*, const QByteArray& text) { Link().SendConsoleText(text); }
void TForm1::SendBusConfiguration() { Link().SendBusConfiguration(); }
void TForm1::TimeTimerTimer() { Link().TimeTimerTimer(); }
void TForm1::ChangePaper1Click(QObject*) { Link().ChangePaper1Click(); }
void TForm1::ComOXELStringReceived(QObject*, const QByteArray& line) { Link().ComOXELStringReceived(line); }
bool TForm1::HandTimerRunsProgram() const { return LinkController && LinkController->HandTimerRunsProgram(); }

// ComUndefined is also the answer while no controller exists.
TComState TForm1::CurrentComState() const
{
    return LinkController ? LinkController->CurrentComState() : TComState::ComUndefined;
}
void TForm1::SetComState(TComState State) { Link().SetComState(State); }
void TForm1::HandshakeStep(const QByteArray& line) { Link().HandshakeStep(line); }
void TForm1::RaceStateAnswered(const QByteArray& line) { Link().RaceStateAnswered(line); }
void TForm1::BusReportChecked(const QByteArray& line) { Link().BusReportChecked(line); }
void TForm1::ApplyBusReport(const QByteArray& line) { Link().ApplyBusReport(line); }
void TForm1::SendInitCommand() { Link().SendInitCommand(); }
void TForm1::StartClockSync() { Link().StartClockSync(); }
void TForm1::EnterRaceInfoOrOperational() { Link().EnterRaceInfoOrOperational(); }
void TForm1::EnterOperational() { Link().EnterOperational(); }
void TForm1::RaceInfoEchoed() { Link().RaceInfoEchoed(); }
int TForm1::AskDuringHandshake(const QString& Text, const QString& Caption, unsigned Flags)
{
    return Link().AskDuringHandshake(Text, Caption, Flags);
}
void TForm1::ShowHandshakeWindow(const QString& StateText) { Link().ShowHandshakeWindow(StateText); }
void TForm1::SetHandshakeText(const QString& StateText) { Link().SetHandshakeText(StateText); }
void TForm1::SearchForHardwareTimeoutTimerTimer(QObject*) { Link().SearchForHardwareTimeoutTimerTimer(); }
void TForm1::LifeTickTimeoutTimer(QObject*) { Link().LifeTickTimeoutTimer(); }
// Called by the watch on a hide of the communication window. It does not go through Link(), since
// a controller created only now would have no handshake to cancel.
void TForm1::HandshakeCancelledByOperator()
{
    if (LinkController)
        LinkController->HandshakeCancelledByOperator();
}
void TForm1::FormPaint(QObject*)
{
    // Painting can happen before the link is set up, and a repaint must not create the controller
    // as a side effect.
    if (LinkController)
        LinkController->CheckHandshakeWindow();
}
void TForm1::ConsoleLifeTick(const QByteArray& line) { Link().ConsoleLifeTick(line); }
void TForm1::ApplyVersionAnswer(const QByteArray& line) { Link().ApplyVersionAnswer(line); }
void TForm1::ApplySettingsEcho(const QByteArray& line) { Link().ApplySettingsEcho(line); }
void TForm1::HandleConsoleNotice(const QByteArray& line) { Link().HandleConsoleNotice(line); }
void TForm1::RaceStateNotice(const QByteArray& line) { Link().RaceStateNotice(line); }
void TForm1::TimeRecordNotice(const QByteArray& line) { Link().TimeRecordNotice(line); }
void TForm1::FSBTimerTimer(QObject*) { Link().FSBTimerTimer(); }
void TForm1::SendRaceInformation() { Link().SendRaceInformation(); }
// The heat to every device: the console, the video, the printer or the
// hand-held timer and the boards (boards/HeatPush), then the cameras.
void TForm1::SendHeatToDevices()
{
    // HeatPush is set in CreateBoards, which must have run before. The cameras come last and are
    // skipped while no database is open; this call is made regardless.
    HeatPush->SendHeatToDevices();
    SendHeatToCameras();
}
void TForm1::HoldKeepAwake() { Link().HoldKeepAwake(); }
void TForm1::ReleaseKeepAwake() { Link().ReleaseKeepAwake(); }

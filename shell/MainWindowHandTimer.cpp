// The hand-held timer's place in the main window: its device
// (timing/HandTimerDevice.h) made with the window's handlers of its five
// events, its heat step in SendHeatToDevices.

#include "shell/MainWindowHandTimer.h"

#include "foundations/KeTools.h"
#include "platform/CodePages.h"
#include "race/HandTimerTimeRules.h"
#include "race/LaneUnit.h"
#include "shell/HandTimerInfo.h"
#include "shell/Unit1.h"
#include "timing/CameraNeighbour.h"
#include "timing/ConsoleCommands.h"
#include "timing/ConsoleLinkController.h"
#include "timing/HandTimerDevice.h"
#include "timing/HandTimerLink.h"
#include "timing/QuibControl.h"
#include "timing/SyncUnit.h"

#include <cstdlib>

namespace {

class TFormHandTimerLink final : public THandTimerLink {
public:
    explicit TFormHandTimerLink(TForm1& form) : form_(form) {}
    // A line sent while the window has no timer is dropped without a log entry.
    void SendString(const QByteArray& line) override
    {
        if (!form_.QuibControl)
            return;
        const quint32 status = form_.QuibControl->SendString(line);
        // The pointer is tested again because the error text is fetched from the timer, which may
        // have been released while the line was being sent.
        if (status != QuibStatus::Success && form_.QuibControl)
            form_.OnQuibError(QStringLiteral("Error writing Command: ") + form_.QuibControl->ErrorText(status));
    }

private:
    TForm1& form_;
};

// Refers to the timer without owning it, so it must be dropped before the timer changes; the
// attached callback in MakeHandTimerDevice does that.
class TQuibInfo final : public THandTimerInfo {
public:
    explicit TQuibInfo(const TQuibControl& quib) : quib_(quib) {}
    int ProgramNumber() const override { return quib_.ProgramMode; }
    QString ProgramVersion() const override { return platform::fromWindows1252(quib_.Version); }

private:
    const TQuibControl& quib_;
};

// A lane outside the panel list, or one without a panel, counts as having 0 touches, so a lane
// number reported by the timer can be passed in unchecked.
int lanePanelTouches(const TForm1& form, int lane)
{
    const TLane* panel = lane >= 0 && lane < static_cast<int>(form.LanePanels.size())
                             ? form.LanePanels[static_cast<size_t>(lane)]
                             : nullptr;
    return panel ? panel->GetTouches() : 0;
}

// Splits the work in two: DecideHandTimerTime judges the reported time from the run store, the
// settings and the lane's touches, and the switch then carries out its verdict on the window.
void handTimerTime(TForm1& form, QObject* sender, const TTimeRecord& reported)
{
    const THandTimerTimeDecision decision =
        DecideHandTimerTime(form.Runs, form.Settings, reported, lanePanelTouches(form, reported.Lane));
    // From here on the decision's record counts, not the reported one, since the touch number
    // arrives from OnQuibTimeEvent as 0.
    const TTimeRecord& r = decision.Record;
    switch (decision.Action) {
    // A false start goes through the window's own button handler, and no time is processed for it.
    case THandTimerTimeAction::FalseStart:
        form.FalseStartBClick(sender);
        form.DebugLog(QStringLiteral("Quib Event: False start"));
        break;
    case THandTimerTimeAction::Process:
        form.ProcessTimes(r.Lane, r.Channel, r.Source, r.Touchnumber, r.Valid, r.Time);
        form.DebugLog(HandTimerTimeLogLine(r));
        break;
    case THandTimerTimeAction::ProcessStart:
        form.ProcessTimes(r.Lane, r.Channel, r.Source, r.Touchnumber, r.Valid, r.Time);
        form.DebugLog(QStringLiteral("Quib Event: start "));
        break;
    // Both verdicts leave the race untouched and write no log line here.
    case THandTimerTimeAction::SecondStartIgnored:
    case THandTimerTimeAction::Drop:
        break;
    }
}

// The timer told its program while it is the timing device: its clock is
// set (to the PC's, or to the time the operator enters), then it learns the
// current heat.
void handTimerInfo(TForm1& form, const QString& text)
{
    form.DebugLog(QStringLiteral("Quib INFO: ") + text);
    TQuibControl* quib = form.QuibControl.get();
    // Goes on only for a line containing "PROG:", with the console port closed, no timing port set
    // and a timer that has a program; other info lines are just logged.
    if (!text.contains(QLatin1String("PROG:")) || form.ConsolePortOpen() || form.Settings.TimingComPort != 0 || !quib
        || quib->ProgramMode == quib::NoProgram)
        return;
    if (form.Settings.SyncTimingWithPC) {
        quib->SendString(ConsoleCommands::SyncToPc(KeTools::GetDayTime()));
    } else if (SyncForm) {
        // The dialog opens with the next minute filled in, which leaves the operator time to
        // confirm it.
        SyncForm->SetSyncTime(KeTools::GetNextMinute());
        form.DebugLog(QStringLiteral("Start Sync Dialog"));
        // The dialog runs its own event loop, in which the timer can be released or replaced. So
        // the window's member is tested and used from here on, and the local quib, which may
        // dangle by now, must not be.
        if (SyncForm->exec() == QDialog::Accepted && form.QuibControl) {
            form.DebugLog(QStringLiteral("Sync Dialog: MR ok"));
            form.QuibControl->SendString(ConsoleCommands::SyncManual(SyncForm->GetSyncTime()));
            // The cameras get the same time as the timer, so both count from one clock setting.
            form.Cameras->ClockSynchronised(SyncForm->GetSyncTime());
        }
    }
    // Reached after a cancelled dialog as well, and when there is no dialog: the heat is sent even
    // if the clock was not set.
    form.SendHeatToDevices();
}

} // namespace

std::unique_ptr<THandTimerLink> MakeFormHandTimerLink(TForm1& form)
{
    return std::make_unique<TFormHandTimerLink>(form);
}

// The timer's five events go to the window's handlers; the about box and the
// console link learn of each timer made.
std::unique_ptr<TDevice> MakeHandTimerDevice(TForm1& form)
{
    THandTimerDevice::Events events;
    events.time = [&form](int lane, int channel, char source, bool valid, int time) {
        form.OnQuibTimeEvent(nullptr, lane, channel, source, valid, time);
    };
    events.error = [&form](const QString& text) { form.OnQuibError(text); };
    events.warning = [&form](const QString& text) { form.OnQuibWarning(text); };
    events.info = [&form](const QString& text) { form.OnQuibInfo(text); };
    events.rawLine = [&form](const QByteArray& line) { form.OnQuibRawLine(line); };
    // Called with the new timer, or with null when there is none. The old info is cleared in both
    // cases, the plain pointer before the object it points to, because it refers to the previous
    // timer.
    const auto attached = [&form](TQuibControl* timer) {
        form.HandTimerInfo = nullptr;
        form.QuibInfo.reset();
        if (!timer)
            return;
        form.QuibInfo = std::make_unique<TQuibInfo>(*timer);
        form.HandTimerInfo = form.QuibInfo.get();
        // Looks the timer up through the window at each call instead of capturing it, so the
        // function stays valid after the timer is gone and then answers 0.
        form.Link().SetHandTimerProgram([&form] { return form.QuibControl ? form.QuibControl->ProgramMode : 0; });
    };
    return std::make_unique<THandTimerDevice>(form.QuibControl, std::move(events), attached, form.ErrorText,
                                              form.Core().Logger());
}

// The timer's step of the heat push: while it is the timing device, its bib
// number becomes the event and heat number (not in its PELAGO program).
void TForm1::SendHeatToHandTimer(const QList<QByteArray>& PrinterHeader)
{
    // An open console port blocks this step only while the link is operational, whereas
    // handTimerInfo stops at any open port.
    if ((ConsolePortOpen() && CurrentComState() == TComState::Operational) || Settings.TimingComPort != 0
        || !QuibControl || QuibControl->ProgramMode == quib::NoProgram)
        return;
    // Event 7, heat 3 gives "#0703" and a carriage return. The sign of the event number is
    // dropped, so -7 gives the same. Padding fills up to two digits but cuts nothing: event 112,
    // heat 3 gives "#11203".
    if (Settings.SetQuibBibFromEventAndHeat && QuibControl->ProgramMode != quib::Pelago)
        QuibControl->SendString(QByteArrayLiteral("#")
                                + QByteArray::number(std::abs(Runs.EventNr)).rightJustified(2, '0')
                                + QByteArray::number(Runs.HeatNr).rightJustified(2, '0') + '\r');
    // The header lines go out whether or not the bib number was sent.
    for (const QByteArray& line : PrinterHeader)
        QuibControl->SendString(line);
}

void TForm1::OnQuibTimeEvent(QObject* Sender, int Lane, int Channel, char Source, bool Valid, int Time)
{
    // The touch number starts as 0 and validity becomes 1 or 0, the form in which the time rules
    // take a record.
    handTimerTime(*this, Sender, TTimeRecord{Lane, Channel, Source, 0, Valid ? 1 : 0, Time});
}
void TForm1::OnQuibRawLine(const QByteArray& Line) { Link().HandTimerLineReceived(Line); }
void TForm1::OnQuibError(const QString& Text) { DebugLog(QStringLiteral("Quib ERROR: ") + Text); }
void TForm1::OnQuibWarning(const QString& Text) { DebugLog(QStringLiteral("Quib WARNING: ") + Text); }
void TForm1::OnQuibInfo(const QString& Text) { handTimerInfo(*this, Text); }
